#pragma once

#include "operations/chartdrawing.h"

#include <QVector>

#include <optional>

// What the read-out panel shows for a pointer position on the surface.
struct ChartAblesung
{
    // The pointer is outside the period (or nothing is drawn): date and hour are cleared, as are
    // the values of measured values; the other rows and every bold state stay as they are.
    bool ausserhalb = true;
    QString datum;
    QString zeit;
    struct Zeile
    {
        std::optional<QString> wert; // empty: the row keeps its text
        bool fett = false;
    };
    QVector<Zeile> zeilen; // series 1 .. min(LinienAnzahl, 20)
    // At least one row is bold: the pointer turns into an arrow.
    bool pfeil = false;
};

class ChartReadout
{
public:
    // The read-out for the pointer at (x, y) twips on the surface last drawn with `g`.
    static ChartAblesung ablesen(const Chart &chart, const ChartGeometrie &g, double x, double y);
    // The slot under the pointer's x (rounded to the nearest hour, halves to even).
    static int zeigerstunde(const Chart &chart, const ChartGeometrie &g, double x);
    // The value slot read for the slot under the pointer: the next slot, or in daily mode the
    // noon slot of the nearest day.
    static int werteslot(int zeigerstunde, bool tageswerte);
    // A value as its series' decimals show it.
    static QString wertText(Currency wert, int dezimalstellen);
};
