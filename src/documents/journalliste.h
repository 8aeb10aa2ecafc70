#pragma once

#include "platform/sqlfilter.h"

#include <QList>
#include <QString>

// What the journal's list of a record kind is made of, and the query built from it: table,
// kind condition, period column, sort order, grid, caption. No widgets: the window fills its
// controls from this and runs the query.
namespace Journalliste {

// The column set of one journal grid, and the columns its fixed left pane shows.
struct Spalte
{
    QString caption;
    QString feld;
};
struct Grid
{
    QString name; // objectName, as stored (umlauts included)
    QList<Spalte> spalten;
    QList<int> fest;
};
// The 22 grids of the journal, in the order they are declared.
const QList<Grid> &grids();
const Grid *grid(const QString &name);

// The kind's list.
struct Art
{
    QString tabelle;
    // The kind's condition, the first text of the list condition.
    QString bedingung;
    // The date column the period limits.
    QString datumsspalte;
    // The grid that shows the list.
    QString grid;
    // The text element of the window caption; "Vorgänge" for the kinds without a list of their own.
    QString titel;
    // The caption look-up also writes the caption to the activity log.
    bool titelProtokollieren = false;
    // A kind with a list of its own; for the others the list panel is hidden and new is disabled.
    bool eigeneListe = false;
    // The convert controls are shown.
    bool konvertieren = false;
    // The active-state list offers all, active and inactive records.
    bool aktivAuswahl = false;
    // The list looks for the record that was first before (kinds of table `Vorgänge`).
    bool erstenSuchen = false;

    bool inVorgaengen() const { return tabelle == QStringLiteral("Vorgänge"); }
};
Art art(int journalArt);

// The journal period: year, month, day (0 = all), or a date range (yyyymmdd, "" = open).
struct Periode
{
    int jahr = 0;
    int monat = 0;
    int tag = 0;
    QString von;
    QString bis;
    bool bereich() const { return !von.isEmpty() || !bis.isEmpty(); }
};

// The kind's condition, narrowed to one stored `Art` when `nurArt` is not 0.
SqlFilter bedingung(int journalArt, int nurArt);
// Appends the period's clauses on the column: the range when a date of it is set, otherwise year,
// month and day where chosen. The dates compare as the numbers they spell: a year alone, or with
// its month, or with month and day, is a range on the zero-padded text; a month or day chosen
// without what stands before it compares its part.
void periodeAnhaengen(SqlFilter &filter, const QString &spalte, const Periode &p);
// The active-state choice: entry 1 active records, entry 2 inactive ones, else all.
void aktivAnhaengen(SqlFilter &filter, int eintrag);

// "select * from <table> where <condition> order by <sort>".
QString abfrage(const QString &tabelle, const SqlFilter &filter, const QString &sortierung);

} // namespace Journalliste
