#pragma once

#include <QVector>

class PictureBox;

// The diagram of a calibration curve: meter reading along, moisture up, the pairs in the order
// given joined by lines. In twips of the picture, y down.
namespace CalibrationDiagram {

inline constexpr double RandLinks = 300;
inline constexpr double RandRechts = 100;
inline constexpr double RandOben = 100;
inline constexpr double RandUnten = 400;

struct Paar
{
    double messwert = 0;
    double feuchtigkeit = 0;
};

// The label steps: of the moisture by its largest value, of the meter by its largest reading
// (up to 100) or by the range from the first pair's reading.
double feuchteSchritt(double groessteFeuchte);
double messSchritt(double groessterMesswert, double ersterMesswert);

struct Skala
{
    double x0 = 0, x1 = 0, y1 = 0;
    double breite = 0, hoehe = 0, basis = 0;
    // Whether positions can be computed on both scales.
    bool gueltig() const { return y1 > 0 && x1 != x0; }
    double y(double feuchtigkeit) const { return basis - feuchtigkeit / y1 * hoehe; }
};
Skala skala(const QVector<Paar> &paare, double bildBreite, double bildHoehe);

// Clears the picture and draws the curve; fewer than two pairs leave it empty, a scale that
// cannot place anything leaves the axes alone.
void zeichnen(PictureBox &bild, const QVector<Paar> &paare);

} // namespace CalibrationDiagram
