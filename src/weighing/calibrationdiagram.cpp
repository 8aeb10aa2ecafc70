/*
 * Draws moisture against reading as a curve with labelled axes. zeichnen takes the plot area and
 * value ranges from skala and the label distances from the two step functions, then places labels
 * and points with them. The order of the pairs matters: the curve joins them as they come, and the
 * first one sets the left end of the reading axis.
 */
#include "calibrationdiagram.h"

#include "platform/format.h"
#include "ui/picturebox.h"

#include <cmath>

namespace CalibrationDiagram {

// A bound belongs to the smaller step: a largest moisture of 25 gives 2, anything just above it 3.
double feuchteSchritt(double f)
{
    if (f <= 20)
        return 1;
    if (f <= 25)
        return 2;
    if (f <= 50)
        return 3;
    if (f <= 75)
        return 5;
    return 10;
}

double messSchritt(double gross, double erster)
{
    if (gross <= 100) {
        if (gross <= 10)
            return 1;
        if (gross <= 25)
            return 3;
        if (gross <= 50)
            return 4;
        return 25;
    }
    // Above 100 the span from the first reading decides, not the size: 800 to 1000 spans 200 and
    // gives 75.
    const double spanne = gross - erster;
    if (spanne <= 10)
        return 10;
    if (spanne <= 25)
        return 15;
    if (spanne <= 50)
        return 25;
    if (spanne <= 100)
        return 50;
    if (spanne <= 500)
        return 75;
    if (spanne <= 700)
        return 100;
    if (spanne <= 900)
        return 150;
    if (spanne <= 1500)
        return 200;
    return 250;
}

namespace {

double groesster(const QVector<Paar> &paare, double Paar::*wert)
{
    // Starting from 0 means the result is never negative.
    double m = 0;
    for (const Paar &p : paare)
        m = std::max(m, p.*wert);
    return m;
}

} // namespace

Skala skala(const QVector<Paar> &paare, double bildBreite, double bildHoehe)
{
    Skala s;
    s.breite = bildBreite - RandLinks - RandRechts - 30;
    s.hoehe = bildHoehe - RandOben - RandUnten;
    s.basis = bildHoehe - RandUnten;
    // Has to come before first(), which needs a non-empty list.
    if (paare.isEmpty())
        return s;
    s.y1 = 1.05 * groesster(paare, &Paar::feuchtigkeit);
    s.x1 = 1.05 * groesster(paare, &Paar::messwert);
    // A first reading of 110 and a largest of 200 give a range from 100 to 210, which leaves room
    // at both ends.
    s.x0 = paare.first().messwert / 1.1;
    return s;
}

void zeichnen(PictureBox &bild, const QVector<Paar> &paare)
{
    bild.clearPicture();
    bild.setPictureFont(QStringLiteral("Arial"), 7);
    if (paare.size() < 2)
        return;
    const Skala s = skala(paare, bild.breite(), bild.pictureHeightTwips());
    bild.linie(RandLinks, s.basis, RandLinks + s.breite, s.basis, Qt::black);
    bild.linie(RandLinks, s.basis, RandLinks, s.basis - s.hoehe, Qt::black);
    // Stops with the axes alone, ahead of the divisions by the ranges.
    if (!s.gueltig())
        return;
    const double halb = bild.textHeight(QStringLiteral("1")) / 2;
    const double fs = feuchteSchritt(groesster(paare, &Paar::feuchtigkeit));
    for (double f = 0; f <= s.y1; f += fs)
        bild.text(RandLinks - 30 - bild.textWidth(Format::muster(f, QStringLiteral("##0"))), s.y(f) - halb,
                  Format::muster(f, QStringLiteral("###,##0")));
    const double ms = messSchritt(groesster(paare, &Paar::messwert), paare.first().messwert);
    const auto x = [&](double v) { return RandLinks + 10 + (v - s.x0) / (s.x1 - s.x0) * s.breite; };
    // Labels count from the range's start, not from a round number: 100 to 210 with step 50 gives
    // 100, 150 and 200.
    for (double v = s.x0; v <= s.x1; v += ms)
        bild.text(x(v) - bild.textWidth(Format::muster(v, QStringLiteral("#,##0"))) / 2,
                  bild.pictureHeightTwips() - 300, Format::muster(v, QStringLiteral("###,##0")));
    const QColor blau(0, 0, 255), rot(255, 0, 0);
    double vx = 0, vy = 0;
    for (qsizetype i = 0; i < paare.size(); ++i) {
        const double px = RandLinks + 40 + (paare[i].messwert - s.x0) / (s.x1 - s.x0) * s.breite -
                          bild.textWidth(Format::muster(paare[i].messwert, QStringLiteral("#,##0"))) / 2;
        const double py = s.y(paare[i].feuchtigkeit);
        if (i > 0) {
            bild.linie(vx, vy, px, py, blau);
            // Painted once both adjoining lines are there, so the dot stays on top; the last point
            // gets its dot after the loop.
            bild.linie(vx, vy, vx, vy, rot, 4);
        }
        vx = px, vy = py;
    }
    bild.linie(vx, vy, vx, vy, rot, 4);
}

} // namespace CalibrationDiagram
