#pragma once

#include "common/datacontrol.h"
#include "platform/sqlfilter.h"
#include "ui/column.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

// What the journal's list of a record kind is made of, and the query built from it: table,
// kind condition, period column, sort order, grid, caption. No widgets: the window fills its
// controls from this and runs the query.
namespace Journalliste {

// The journal's names for the parts of a grid column.
using Anzeige = CellDisplay;
using Filter = ColumnFilter;

struct Grid
{
    QString name; // objectName, as stored (umlauts included)
    QList<Column> spalten;
    // The fields of the columns that stand in the pane on the left that does not scroll sideways.
    QStringList fest;
    // The table whose sort list the header click sets.
    QString tabelle;
    // A header click stores the sort list under the grid's name, and the list set-up takes the
    // stored one back.
    bool sortierungSpeichern = true;
    // A double click sets the change command back to change before it runs it.
    bool aendernZuruecksetzen = true;
    // A failing step of the double click or the row change is reported.
    bool reportError = false;

    // The index of the column that shows `feld` (compared without regard to case); -1 for none.
    int spalte(const QString &feld) const;
};
// The 22 grids of the journal, in the order they are declared.
const QList<Grid> &grids();
const Grid *grid(const QString &name);

// The text a cell of that display shows for the stored value; nothing keeps the stored value's
// own text. A missing value shows as an empty cell.
std::optional<QString> anzeigen(const Anzeige &a, const QVariant &wert);

// What a column holds, as its declared type says, for the clause of its filter cell.
enum class Wertart {
    Text,    // text affinity: every value stored is a text, a blob or Null
    Zahl,    // anything else: numbers too
    Waehrung // an amount stored in ten-thousandths
};
// The kind of a column of that declared type ("TEXT(255)", "NONEMPTY TEXT(8)", "CURRENCY").
Wertart wertart(const QString &deklariert);

// The clause a filter cell adds for the typed text (nothing for an empty cell or a column without
// a filter): the typed text is bound, never part of the SQL. A number column is compared as the
// text a user types for it (jettext), an amount as that of a Currency; a text column holds that
// text already and is compared as it is, which selects the same rows.
void filterAnhaengen(SqlFilter &filter, const Column &spalte, const QString &text, Wertart art);

// A sort list as stored for a grid, checked against the columns of its table: the list, each name
// in the table's own spelling where the engine would not find it as written (it folds ASCII
// letters only), or nothing when a name is no column of the table (or the text is no list of
// names with an optional ASC or DESC).
std::optional<QString> sortierungPruefen(const QString &sortierung, const QStringList &spalten);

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
    // The kinds (`Art`) of the table's rows the list holds; none for a table without kinds.
    QList<int> kinds = {};

    bool inVorgaengen() const { return tabelle == QStringLiteral("Vorgänge"); }
};
Art art(int journalArt);

// The caption of the editor a command opens for a kind: the text of the key (`vorgänge`, action
// word, "", `schluessel`), written to the activity log when `protokoll`, or a fixed text.
struct EditorTitel
{
    QString schluessel;
    QString fest;
    bool protokoll = false;
};
// Action 4 new ("neu"), 3 change ("ändern"), 6 cancel ("stornieren"), 5 copy ("kopieren"). Nothing
// for a kind without an editor.
std::optional<EditorTitel> editorTitel(int art, int aktion);
// The action word of an action's caption key.
QString aktionswort(int aktion);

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
SqlFilter bedingung(int journalArt, int onlyKind);
// Appends the period's clauses on the column: the range when a date of it is set, otherwise year,
// month and day where chosen. The dates compare as the numbers they spell: a year alone, or with
// its month, or with month and day, is a range on the zero-padded text; a month or day chosen
// without what stands before it compares its part.
void periodeAnhaengen(SqlFilter &filter, const QString &spalte, const Periode &p);
// The clause that bounds a list of the period's condition, in the order of its numbers, by the
// period's smallest and largest number, so that the number index serves the order; empty when
// the order does not begin with the number or a row of the period has none. `periode` is the
// list's condition with the period, `period` the period's clauses alone and `kinds` the kinds
// the list holds (none: a table without kinds): the numbers of a period of kinds are read from
// the period's rows by kind and date, whatever the plant's other years hold.
SqlFilter nummernbereich(const SqlFilter &periode, const SqlFilter &period, const QList<int> &kinds,
                         const QString &tabelle, const QString &sortierung, const QSqlDatabase &db);
// The active-state choice: entry 1 active records, entry 2 inactive ones, else all.
void aktivAnhaengen(SqlFilter &filter, int eintrag);

// The columns a list reads of its table (`tabellenspalten`, as the table spells them): the key,
// the number and the kind where the table has them, the grid's columns and those its order names,
// each once. The table's other columns of a row are read by its key when a step needs them.
QStringList listColumns(const Grid &grid, const QString &sortierung, const QStringList &tabellenspalten);

// "select <columns> from <table> where <condition> order by <sort>"; every column without any.
QString abfrage(const QString &tabelle, const SqlFilter &filter, const QString &sortierung,
                const QStringList &spalten = {});
// The same list held by its parts; a sort of more than columns with their directions is one term,
// as it is written.
RecordSource recordSource(const QString &tabelle, const SqlFilter &filter, const QString &sortierung,
                          const QStringList &spalten = {});

} // namespace Journalliste
