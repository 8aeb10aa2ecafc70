#pragma once

#include "operations/chart.h"

#include <QColor>
#include <QString>

// What the chart is drawn on: twips, origin top left, y down; line widths in pixels. The window
// hands over its picture box, tests a surface that records what is drawn.
class ChartSurface
{
public:
    virtual ~ChartSurface() = default;
    virtual double breite() const = 0;
    virtual double hoehe() const = 0;
    virtual void leeren() = 0;
    virtual void setSchrift(const QString &name, double punkte) = 0;
    virtual double textBreite(const QString &text) const = 0;
    virtual double textHoehe(const QString &text) const = 0;
    // Text with its top left corner at (x, y).
    virtual void text(double x, double y, const QString &text, const QColor &farbe) = 0;
    // End points included: a line from a point to itself is a dot as wide as the line.
    virtual void linie(double x1, double y1, double x2, double y2, const QColor &farbe, int breite) = 0;
};

// The plot geometry of the last drawing; the read-out under the pointer works on it.
struct ChartGeometrie
{
    bool gezeichnet = false;
    int Tagesschritt = 0;
    Currency RandOben;
    Currency RandUnten;
    Currency DiagrammBreite;
    Currency DiagrammHoehe;
    Currency TagBreite;
    Currency XTagNull;
};

// Draws a computed chart: frame and value axes, the time axis and the series. All positions are
// worked out here in the chart's fixed-point arithmetic; the surface only executes them.
class ChartDrawing
{
public:
    // Draws `chart` on `flaeche` and returns the geometry used. A chart without days leaves the
    // surface untouched (and `gezeichnet` false). An axis top of 0 becomes 1 in the chart.
    static ChartGeometrie Anzeige(Chart &chart, ChartSurface &flaeche);

    // Days between two date labels of the time axis.
    static int tagesschritt(int tage);
    // The offset of hour h (0..23) from the middle of its day, in day widths.
    static Currency stundenfaktor(int h);
    // The height of value `v` on an axis with top `maximum`.
    static double y(double hoehe, const ChartGeometrie &g, double v, double maximum);
    // The x of slot `stunde` (1..24) of day `tag` (1..Tage).
    static double x(const ChartGeometrie &g, int tag, int stunde);
};
