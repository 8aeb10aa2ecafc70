#pragma once

#include "axleweights.h"

#include <QVector>

#include <optional>

class PictureBox;

// The curve of one axle's measured points and its quality figures. Points are spaced evenly by
// their order over the plot; the height of a reading is its share of 1.1 times the largest one.
// Everything is in twips of the picture, y down.
namespace AxleDiagram {

inline constexpr double RandLinks = 450;
inline constexpr double RandRechts = 100;
inline constexpr double RandOben = 100;

// Where n points stand on a picture of the given size.
struct Raster
{
    Raster(double breite, double hoehe, int n, bool lichtschranken);
    double breite, hoehe;
    double randUnten;
    double plotBreite, plotHoehe;
    double basis; // y of the value 0
    double abstand;
    double x(int i) const { return RandLinks + i * abstand; }
};

struct Einstellungen
{
    int lichtschranken = 0;
    int abstand = 0; // millimetres between the light barriers
    int q1 = 0;      // least number of marked points
    Currency q2, q3, q4;
};

// The quality figures of an axle as its row stores them.
struct Figuren
{
    Currency standardabweichung; // percent of the mean
    Currency steigung;           // degrees
    Currency geschwindigkeit;    // km/h, at most 15
    int anzahl = 0;
    int ok = 0;
    bool operator==(const Figuren &) const = default;
};

struct DiagramLayout
{
    bool zeichnen = false; // at least two points
    double skalaOben = 0;  // 1.1 times the largest reading
    double schritt = 0;    // of the scale labels
    // The figures; none when nothing can be scaled (no reading above 0).
    std::optional<Figuren> figuren;
    // The trend line from x 0 to the picture's width.
    double trendLinks = 0, trendRechts = 0;
};

// The label step for the largest reading.
double schritt(double groessterWert);
DiagramLayout berechnen(const QVector<AxleWeights::Punkt> &punkte, double breite, double hoehe,
                           const Einstellungen &e, int achse);
// Clears the picture and draws the curve (nothing more with fewer than two points; the axes
// alone when nothing can be scaled). Returns what it computed.
DiagramLayout zeichnen(PictureBox &bild, const QVector<AxleWeights::Punkt> &punkte, const Einstellungen &e,
                          int achse);

} // namespace AxleDiagram
