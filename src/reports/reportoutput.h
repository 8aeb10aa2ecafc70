#pragma once

#include <functional>

#include "reports/reportdatasource.h"
#include "reports/reportfilter.h"
#include "reports/reporthost.h"

#include <QDate>
#include <optional>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QComboBox;
class QWidget;

// The report layer's routines, as every print window calls them. The order of a report-container
// job: LLVorlagePfad, LLVerbindungenSchliessen, LLVerbindungenOeffnen, LLDatenstrukturDefinieren,
// the record variables (LLSatzVariablenDefinieren, at least "Betrieb1"), then LLDrucken in the mode
// of the print command, or for the design mode the engine's designer
// (frmAus9().ListLabel1.defineLayout("Design report", ProjectKind::List, LLVorlage)). A list
// or label job: the template path, the connections, the record variables, the rows into
// frmAus9().datLL1, then LLDruckListe or LLDruckEtiketten.
//
// None of the routines catches a failure: a database error arrives as DbError, a missing row or
// table as NumberedError (3021, 9, ...), and the print window reports it with its own message.
// Values from outside are always bound, never written into SQL.

// --- Template paths and helpers ------------------------------------------------------------------

// Sets `LLVorlage`: "*** Name" is a template of the plant's own report folder (`Auswertungspfad`),
// any other name one of the program folder's "Reporte". An empty extension becomes ".lst", an empty
// name the text of the window's `cboLLFilter`; both are written back. Whether the file exists is
// the job's to find out.
void LLVorlagePfad(const QWidget *fenster, QString &erweiterung, QString &name);
// The order a template carries in its third line ("SORT=Datum DESC, Nummer") as " ORDER BY ..."
// with quoted names; empty for "default", a short line, or an order whose items are not names of
// `felder` with ASC or DESC (without `felder`: the columns of the plant's tables). A template
// that cannot be read is an error (53).
QString SortierungAusVorlage(const QString &vorlage, const QStringList &felder = {});
// The amount spelled digit by digit, the decimals in figures: 123,45 -> "eins zwei drei ,45";
// a negative amount gets "minus " in front.
QString BetragInWorten(double betrag);

// --- Report connections and schema ---------------------------------------------------------------

// Reads the plant's schema into the snapshot; the jobs then read on the plant connection.
void LLVerbindungenOeffnen();
// Lets go of the snapshot's connections; harmless when nothing is open. The plant windows call it
// (through the up-call) before a plant is deleted, compacted, backed up or restored.
void LLVerbindungenSchliessen();
// The user tables by name and the foreign keys by (child, column, parent), the layer's own
// tables and SQLite's left out; read again only when the schema has changed since.
void LLSchemaLesen();
// A copy of the rows of a query on the plant connection.
RowCopy RecordsetOeffnen(const QString &sql, const QVariantList &werte = {});
// The same for the long list of a job, sorted by `sortierung` (an order of the data model) where
// one is given, while the job's box (of frmAus9().ListLabel1, opened with `LLDruckTitel` when none
// is open) counts the rows and reads its "Abbrechen". Where the plant connection holds nothing
// another connection could not see (no open transaction, no TEMP table) the rows are read on a
// read connection of their own, on a thread of their own, so the windows repaint meanwhile and an
// abort stops the statement at once. Nothing when the user aborted; a failure is thrown as in
// RecordsetOeffnen.
std::optional<RowCopy> openRecordsetWatched(const QString &sql, const QVariantList &werte,
                                            const QString &sortierung = {});
// Runs `read` on a thread of its own, on a read connection of its own (named `prefix`_N) to the
// plant file `db` is on, while the job's box `e` takes the events every 25 ms: `tick` shows how far
// the reading is (not in its first `quiet` ms), and an "Abbrechen" on the box calls `stop`, which
// must make `read` end soon. False when the box was aborted (what the reading threw then is
// dropped); a failure of the reading is thrown again.
bool readOnOwnConnection(Report::ReportEngine &e, const QSqlDatabase &db, const QString &prefix,
                         const std::function<void(const QSqlDatabase &)> &read, const std::function<void()> &stop,
                         const std::function<void()> &tick, int quiet = 0);

// --- Data model ----------------------------------------------------------------------------------

void LLDatenstrukturDefinieren(ReportDataSource *quelle);
// Declares the current row of `rs` under `prefix` & field name as fields; with `nurBenutzte` only
// the fields the running job's template prints; then the data source's `rowDeclared`. While a job
// prints, a record set without a current row (a parent that is gone) clears the prefix, so no
// value of an earlier row is printed.
void LLTabellenFelderDefinieren(const RowCopy &rs, const QString &prefix, bool nurBenutzte, ReportDataSource *quelle);
void LLSortierungenDefinieren(const RowCopy &rs, const QString &tabelle);
// The first entry of that exact name or id; -1 when none.
int TabellenIndex(const QString &tabelle);
int RelationIndex(const QString &relationId);
// "Child.Column@Parent.Key:" and the grandparent's prefix after it.
QString ElternPraefix(const LLSchemaEintrag &relation);
QString GrosselternPraefix(const LLSchemaEintrag &relation, const LLSchemaEintrag &zweite);

// --- Jobs ----------------------------------------------------------------------------------------

// The report-container job. `kopien` 0 becomes 1 and is written back; the result is `LLFehler`
// (0, -99 after an abort, -1 for a mode the job does not run, else the engine's code).
int LLDrucken(ReportDataSource *quelle, int modus, const QString &exportName, const ReportFilter &filter, int &kopien);
// Prints the rows of one table with their parent fields and sub-tables; the code of the table's end.
int LLUntertabelleLiefern(bool untertabelle, RowCopy &rs, int index, int tabellenZaehler, ReportDataSource *quelle);

// Declares the row `nummer` (0: the first row) of `tabelle` as "Tabelle_Feld" variables (fields
// with `alsFeld`), with the names in place of "Lagerstelle" and, for "Wiegungen", the driver and the
// three number plates. A missing row raises 3021.
void LLSatzVariablenDefinieren(bool alsFeld, ReportDataSource *quelle, const QString &tabelle, qint64 nummer);

// Mode 0: every non-Null field of the current `datLL1` row under its plain name; modes 1 to 4 one
// value: 1 a number, 2 a date, 3 a yes/no value, 4 a text (always declared as a variable too).
void LLFelderAusRecordset(int modus, bool alsFeld, const QString &name = {}, double zahl = 0, const QDate &datum = {},
                          bool janein = false, const QString &text = {});
// The current `datLL1` row as the fields of a printed row, by the rule of the windows that declare
// their list rows themselves (`DatLagerBestand`, `DatBetriebstagebuch`): Currency and Byte as
// texts, a Null not at all. While a job prints, only the fields its template shows; before it and
// for the designer, every one.
void declareWindowListRow();
int LLDruckListe(ReportDataSource *quelle, int modus, const QString &exportName);
int LLDesignListe(ReportDataSource *quelle);
int LLDruckEtiketten(ReportDataSource *quelle, int modus, const QString &exportName, const QString &praefix);
// The current `datLL1` row as "Praefix_Feld" variables (fields with `alsFeld`); the prefix is
// cleared first, so a Null field never shows the label before's value.
void LLEtikettenFelder(bool alsFeld, ReportDataSource *quelle, const QString &praefix);
void ComboAufklappen(QComboBox *combo);

int LLDruckVertraege(ReportDataSource *quelle, int modus, const QString &exportName);
int LLDesignVertraege(ReportDataSource *quelle);
