#pragma once

#include "documentstore.h"
#include "documenttotals.h"

#include "platform/dberror.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>

class PositionArray;
struct Belegposition;

// What the parts of the document store share: its failures, the head's columns, the conversion
// record of its rows and the rows routine. The store's public face is documentstore.h; this is
// for its own files alone (reading, writing rows, converting, removing).
namespace DocumentStore::Parts {

// ---- Failures ------------------------------------------------------------------------------

// A failure inside a store transaction; everything written so far is rolled back.
struct Abort
{
    DocumentError fehler;
};

DocumentError fromDb(const DbError &e);
// Throws Abort where `e` is an error.
void check(const DbError &e);
void run(QSqlQuery &q, const QString &sql, const QVariantList &values);
// A statement every save asks again with other values: kept prepared on the connection.
void runKept(
    const QSqlDatabase &db, const QString &sql, const QVariantList &values,
    const std::function<void(QSqlQuery &)> &read = [](QSqlQuery &) {});

// ---- The head ------------------------------------------------------------------------------

// A column of the head with the member it is read into and written from.
struct HeadColumn
{
    QString name;
    std::function<QVariant(const DocumentHead &)> get;
    std::function<void(DocumentHead &, const QVariant &)> set;
};

// The stored totals: written by every save, recomputed for a conversion's source.
const QList<HeadColumn> &totalColumns();
// The columns the editor writes.
const QList<HeadColumn> &writtenColumns();
// Every column a load reads: the key, the written ones and the stamps.
const QList<HeadColumn> &readColumns();
QString quotedList(const QList<HeadColumn> &cols, const QString &separator, const QString &suffix = {});

// The head row by key on the connection; nothing when there is no such row.
std::optional<DocumentHead> headOn(const QSqlDatabase &db, qint64 lnummer);
// A row's article, dry matter, storage place, VAT rate, count, quantity, price and value, read
// from columns 1 to 8 of a query of `Bewegungen`.
void rowAmounts(const QSqlQuery &q, Belegposition &p);
DocumentError tooManyPositions();
// Whether the plant's heads have the column `name` (one the opening adds).
DbError hasHeadColumn(const QSqlDatabase &db, const char *name, bool *has);
// Whether the stored document `lnummer` is a cancellation that names the document it reverses.
bool isCancellation(const QSqlDatabase &db, qint64 lnummer);

// ---- The conversion record of the rows -----------------------------------------------------

// Whether the plant's rows keep where they came from (the conversion record).
bool keepsRecord(const QSqlDatabase &db);

// The condition that the row `b` names is not of a document a credit note reverses: such a row
// holds nothing of its source while the credit note stands.
QString notCancelled(const QString &b);

// What a row took off its source row and what its movement carries from there.
struct Taken
{
    qint64 fromRow = 0;
    qint64 sourceDocument = 0;
    // Empty where nothing was taken.
    std::optional<std::array<Currency, 3>> amounts;
    // The moment a movement passed on from the source row counts at; empty where none passed.
    QString datum, zeit;
    bool marked = false;
    // The row's own stock mark, decided by its source row; empty: the head's.
    std::optional<int> lagerbewegung;
};

// A row of a document that a conversion copied, as stored: what it took and carries.
struct CopiedRow
{
    Taken taken;
    qint64 artikel = 0;
    Currency menge, anzahl;
};
QList<CopiedRow> copiedRows(const QSqlDatabase &db, qint64 vorgang);

// Gives the source row back what a row took off it; whether there was anything to give.
bool giveBackTaken(const QSqlDatabase &db, const Taken &t);

// A source row as a conversion finds it: its document and article, what it holds, and whether
// and from which moment it moves stock.
struct SourceRow
{
    qint64 vorgang = 0;
    qint64 artikel = 0;
    Currency menge, anzahl, wert;
    bool moves = false;
    QString datum, zeit;
};
// The source rows a conversion read already, by key.
using SourceRowsRead = QHash<qint64, SourceRow>;

// The columns of a source row as `sourceRowAt` reads them from column `i` on; `b.` in front of
// each where the query names its table so.
QString sourceRowColumns(const QString &b, bool aufzeichnen);
SourceRow sourceRowAt(const QSqlQuery &q, int i);

// ---- Totals and sources --------------------------------------------------------------------

// The document's totals from its rows as they now stand; nothing without the head or a row.
std::optional<DocumentTotals::StoredTotals> reckonTotals(const QSqlDatabase &db, qint64 vorgang,
                                                         const SumTables &tabellen);
// The document's stored totals from its rows as they now stand.
void recomputeSource(const QSqlDatabase &db, qint64 quelle, const SumTables &tabellen);

// A source document after its rows were taken from or given back: its totals from its rows, and
// while conversions marked it processed, its mark by what is left: open while a row holds a
// quantity that no conversion took, processed otherwise, and open again once no row of another
// document that marked it comes from it any more. Given quantities back (`givenBack`), it is
// judged so whatever marked it: holding them, it is open again.
void settleSource(const QSqlDatabase &db, qint64 vorgang, bool marked, const SumTables &tabellen,
                  bool givenBack = false);

// ---- The rows routine ----------------------------------------------------------------------

// A row of the document as it is stored before a change: its key and what decides whether a
// position keeps it as it is, what it took (where a conversion copied it) and every written
// column with the article's current containers and unit beside, to tell an unchanged row.
struct SavedRow
{
    qint64 key = 0;
    qint64 artikel = 0;
    Currency menge, anzahl;
    qint64 lagerstelle = 0;
    QString datum, zeit;
    int lagerbewegung = 0;
    std::optional<Taken> link;
    QVariantList values;
    // The article's gebinde1-3 and Einheit now; null when the article has no row.
    std::array<QVariant, 4> article;
};

// A changed document as it is stored: its rows, whether it is a cancellation, and its date.
struct StoredDocument
{
    QList<SavedRow> rows;
    bool cancellation = false;
    QString datum;
};

// Reads the stored document a change (action 3) of `kopf` writes over, and what stands in the way
// of writing it: rows later documents hold quantities of that it would remove or give another
// article (RowTakenFrom), or a change of what it bills while credit notes reverse it (Reversed),
// each with `takenBy`; Saved where nothing does.
SaveResult readForChange(const QSqlDatabase &db, const DocumentHead &kopf, const PositionArray &positions,
                         StoredDocument *stored);

// What the rows routine writes: the save asked for, the head as it is written with its key, the
// positions and the time of saving.
struct RowsRequest
{
    const SaveRequest &save;
    const DocumentHead &head;
    qint64 key = 0;
    const PositionArray &positions;
    QString zeit;
    const SumTables &tables;
    // A changed document as stored (none for a new one).
    StoredDocument stored;
    // A conversion: its sources, each settled after, and their rows as it read them.
    QList<qint64> conversionSources;
    const SourceRowsRead *known = nullptr;
    // A cancellation: the key of the invoice it reverses.
    qint64 reverses = 0;
};

// Writes the document's rows: one per position, in order and numbered 1 to n, with the head's
// date, kind and sum discounts. A changed document's position that names its stored row writes
// that row in place (an unchanged row is not written at all, and keeps its moment), a new position
// adds a row, and a stored row no position names any more is removed. A position a conversion
// copied keeps its source row and takes off it as asked; the source documents are settled after.
//
// A row's moment is when its goods moved: the document's date with the time of the row's first
// save (the end of an earlier date, the start of a later one, as a count's), kept through later
// changes of its quantity, article or price; only a new document date moves the rows to that
// date. A credit note's rows move at the moment the credit note is made, whatever date its head
// takes from its invoice.
void writeRows(const QSqlDatabase &db, const RowsRequest &request);

// A cancellation undoes the invoice, not the delivery: each source row gets back what the
// invoice's rows took from it, and a source they marked processed is judged again (the rows of a
// cancelled invoice hold nothing while its credit note stands).
void returnToSources(const QSqlDatabase &db, qint64 rechnung, const SumTables &tabellen);

// After a document's date changed: the movements that passed from its rows to later rows (and
// on along the chain, and to the credit notes of those) count at its rows' new moment.
void followRedated(const QSqlDatabase &db, qint64 vorgang);

} // namespace DocumentStore::Parts
