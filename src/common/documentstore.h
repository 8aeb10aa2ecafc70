#pragma once

#include "documenttotals.h"
#include "loadedrecord.h"

#include "platform/currency.h"
#include "platform/dberror.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class PositionArray;
class QSqlDatabase;

// One head row of `Vorgänge` as the document editor reads and writes it; members are named as
// the columns. A date that is not given is "" here and stored as "0", but the delivery date: a
// document without one is delivered on its own date, which is stored there. The stored totals are
// the base: a save writes them as the window shows them, a conversion recomputes its source's.
struct DocumentHead : DocumentTotals::StoredTotals
{
    qint64 lnummer = 0;
    int status = 0;
    int Aktiv = 1;
    int Art = 0;
    double nummer = 0;
    QString Datum1;
    QString Datum2;
    qint64 Kunde = 0;
    // Copied from the address when the document is saved.
    QString Kundenkuerzel;
    QString Kundenname;
    std::array<QString, 6> InvoiceAddress;
    std::array<QString, 6> DeliveryAddress;
    int kommastellenmenge = 0;
    int KommastellenPreis = 0;
    int netto = 0;
    Currency Rabattprozent1;
    Currency Rabattprozent2;
    Currency Anzahlung;
    qint64 steuergruppe = 0;
    qint64 preisliste = 0;
    qint64 Standort = 0;
    qint64 Mitarbeiter = 0;
    qint64 Tour = 0;
    qint64 Bankverbindung = 0;
    qint64 zahlungsziel = 0;
    // The save writes the built-in rows into these five keys and 0 into `Bh`.
    qint64 lagerstelle = 0;
    int weitergeleitet = 0;
    std::array<qint64, 3> Formular{};
    std::array<int, 3> Kopien{};
    std::array<int, 3> Vorschau{};
    std::array<QString, 3> FormularName;
    QString info;
    QString info2;
    // The field's text: the save stores it trimmed, and only when it is not empty.
    QString werbetext;
    qint64 Wartungsarbeit = 0;
    qint64 Fahrzeug = 0;
    Currency Bh;
    qint64 Zapfsaeule = 0;
    // The time of saving.
    QString Zeit;
    int Lagerbewegung = 0;
    Currency Bezahlt;
    QString BezahltAm;
    int BezahltAbgeschlossen = 0;
    int Mahnen = 0;
    // Record stamps, read only: the save stamps through `AenderungStempeln`.
    qint64 LNrAnlage = 0;
    QString DatumAnlage;
    QString UhrzeitAnlage;
    qint64 LNrAenderung = 0;
    QString DatumAenderung;
    QString UhrzeitAenderung;

    // The totals as the window shows them after its last computation.
    void takeTotals(const DocumentTotals &sums);

    bool operator==(const DocumentHead &) const = default;
};

// Reads and writes a business document (offer, reservation, order, delivery note, invoice and
// their purchase counterparts) by its key: the head row and its positions, the movement rows of
// `Bewegungen`. A save is one transaction: the number check, the head with its stamps, the rows
// replaced, and for a conversion the source's rows reduced and its head recomputed. It shows
// nothing; the editor turns each result into its message.
namespace DocumentStore {

// The keys of the plant's built-in rows that a save writes where the window names none; the
// caller hands them in (by default those of the open plant, read at its opening).
struct Defaults
{
    qint64 lagerstelle = 0;
    qint64 formular = 0;
    qint64 wartungsarbeit = 0;
    qint64 fahrzeug = 0;
    qint64 zapfsaeule = 0;
    qint64 kostenstelle = 0;

    static Defaults ofOpenPlant();
};

struct SaveRequest
{
    // The journal's action: 3 change, 4 new, 5 copy, 6 cancel.
    int aktion = 4;
    // The head as the window shows it; `lnummer` is the key of a changed document.
    DocumentHead head;
    // The number a changed document was loaded with: a changed number is checked too.
    double loadedNumber = 0;
    // The cash option is set: the amount due is paid today.
    bool bar = false;
    // A cancellation (action 6): the key of the document it reverses, which the new document
    // keeps; 0 for none.
    qint64 reverses = 0;
    // The record a change was loaded as (see StoreSave::ChangeGuard); none checks nothing.
    LoadedRecord *loadedRecord = nullptr;
    // The positions' texts are stored without the blanks that fill them (the weighing invoicing).
    bool textsTrimmed = false;
    // The weighings a new invoice is made of: the save is announced as their invoicing.
    QList<qint64> invoicedFrom;
    Defaults defaults = Defaults::ofOpenPlant();
    // A change writes each position that names its stored row (`Belegposition::storedRow`) in place;
    // a position a conversion copied keeps what it took off its source row, and a changed quantity
    // or a removed position gives that row back the difference.
};

struct SaveResult
{
    enum class Outcome {
        Saved,
        // The number is held by another document of its number sequence.
        NumberTaken,
        // The changed document's row no longer exists.
        RecordGone,
        // `fehler` says why; nothing was written.
        Failed,
        // Position `zeile` has no article; nothing was written.
        NoArticle,
        // The document a cancellation reverses has its cancellation already, the document
        // `reversalNumber`; nothing was written.
        AlreadyReversed,
        // A row that later documents took quantities from would be removed or given another
        // article; `takenBy` names them; nothing was written.
        RowTakenFrom,
        // A conversion whose sources hold nothing left to take; nothing was written.
        NothingLeft,
        // A change of what the rows of a document bill (rows, quantities, prices, discounts)
        // while credit notes reverse it; `takenBy` names them; nothing was written.
        Reversed,
    };
    Outcome outcome = Outcome::Failed;
    qint64 lnummer = 0;
    int zeile = 0;
    double reversalNumber = 0;
    // The later documents of RowTakenFrom, each as its reference line names it; the credit notes
    // of Reversed.
    QStringList takenBy;
    DocumentError fehler;
    // The last-payment date stored ("0" when none): a cash document is paid today.
    QString BezahltAm;

    bool ok() const { return outcome == Outcome::Saved; }
};

// The rules a save checks before it writes anything, on the connection `db` (the save runs it
// inside its transaction): every position names an article (else NoArticle with the first such
// row), the number is free in its sequence (for a change only when the number was edited;
// else NumberTaken), and a cancellation's document has no cancellation yet (else
// AlreadyReversed). Saved when nothing stands in the way, Failed with the error when the plant
// could not be read. Shows nothing and writes nothing.
SaveResult checkSave(const QSqlDatabase &db, const SaveRequest &request, const PositionArray &positions);

// Writes the document in one transaction (joining the caller's, if any) on `db`. The positions
// are elements 1 to PositionenAnzahl, all of them; each must name an article. A position copied
// from another document's row by a conversion takes off that row what the request or its earlier
// save says, and its row then moves stock in place of the source's (at the source row's moment)
// or not at all; any other position moves stock by the head's mark.
SaveResult save(const QSqlDatabase &db, const SaveRequest &request, const PositionArray &positions);

// A conversion of documents into one new document of another kind, as the journal's conversion
// dialog asks for it.
struct ConvertRequest
{
    int zielArt = 0;
    // Head keys in order; the first gives the new head.
    QList<qint64> sources;
    // The sources get `Aktiv` 0.
    bool processed = false;
    // The first position of each source names that source in front of its text.
    bool reference = false;
    // "Mengen abziehen": each new row's quantities are taken off the source row it copies.
    bool subtract = false;
    // The day of the conversion (yyyymmdd): the new head's date and its rows'.
    QString today;
    // The sources as the dialog read them, in the order of `sources` (none: not checked): a
    // source another workstation changed since is refused with SaveConflict's error.
    QList<LoadedRecord> loaded;
    // The report forms, copies and printer slots of the new head, as a new document of the target
    // kind gets them; none keeps the first source's.
    struct Forms
    {
        // The heads' FormularName1-3, Kopien1-3 and Vorschau1-3.
        std::array<QString, 3> names;
        std::array<int, 3> copies{};
        std::array<int, 3> printers{};
    };
    std::optional<Forms> forms;
    Defaults defaults = Defaults::ofOpenPlant();
};

struct ConvertResult : SaveResult
{
    // The new document's number.
    double nummer = 0;
};

// Makes the new document in one transaction (joining the caller's, if any) on `db`: the head a
// copy of the first source's with its sum-discount percentages and the target kind's forms, the
// rows copies of every source's in stored order, numbered on and written by the save's own rows
// routine (the target kind, the head's sum discounts where their article takes them), each
// keeping the source row it came from; the quantities taken off those rows when asked, the
// sources marked and the reference lines set as asked. The save's rules (`checkSave`) run on the
// new head and rows first; the head's totals are reckoned from the rows. Its stock mark is its
// kind's preset; a row whose source row moved stock moves it exactly when its quantities were
// taken off that row. The first source gone is RecordGone, a source changed since it was loaded
// Failed with SaveConflict's error; on any outcome but Saved nothing is written.
ConvertResult convert(const QSqlDatabase &db, const ConvertRequest &request);

// The head row by key on `db`; nothing, without an error, when there is no such row.
std::optional<DocumentHead> readHead(const QSqlDatabase &db, qint64 lnummer, DocumentError *error = nullptr);

// The document's positions into an array on which `neu` has run: one element per movement row in
// the order of their numbers, the article's flags read from the article, the head's sum
// discounts (to two decimals) where the article takes them; a cancellation (action 6) negates
// counts, quantities and values. `withoutArticle` receives the positions whose article has no row
// (their flags stay 0). A document of more positions than an array holds is refused whole.
// The statement `readPositions` reads a document's rows with (bound: the head's key).
extern const QString PositionsSql;
// A change (action 3) keeps each position's own row (`storedRow`) and what a conversion copied it
// from; a cancellation (action 6) names the reversed row of each position (`reversedRow`).
DocumentError readPositions(const QSqlDatabase &db, const DocumentHead &head, int aktion, PositionArray &positions,
                            QList<int> *withoutArticle = nullptr);

// The number a new document of a kind gets: the highest of its sequence plus 1 (1 for an empty
// sequence; gaps are not filled), and the kind of that highest document (0 for none), which
// decides whether a new invoice starts as cash or credit.
struct NextNumber
{
    double nummer = 1;
    int lastKind = 0;
};
NextNumber nextNumber(const QSqlDatabase &db, int art, DocumentError *error = nullptr);

// The stock-movement mark a new document of a kind starts with, from the settings row: delivery
// notes and invoices move stock when either switch of their side is set (the invoice's or the
// delivery note's), offers, reservations and orders never. Nothing for any other
// kind, and when the plant has no settings row.
DbError stockMarkPreset(const QSqlDatabase &db, int art, std::optional<int> *mark);

// The six address lines of a document as they are copied from address `kunde`: salutation and
// title, surname and first name (each pair joined by one blank, as stored), the name addition,
// the street, postcode and town, and the name of the address's country. Every line is a text,
// never null; a country key without its row leaves the last line empty and is named in
// `missingCountry`. Nothing, without an error, when there is no such address.
struct AddressLines
{
    std::array<QString, 6> lines;
    std::optional<qint64> missingCountry;
};
DbError addressLines(const QSqlDatabase &db, qint64 kunde, std::optional<AddressLines> *out);

// Whether any row of the documents `vorgaenge` moves stock (its `Lagerbewegung` is 1).
DbError rowsMoveStock(const QSqlDatabase &db, const QList<qint64> &vorgaenge, bool *moves);

// The head column in which a cancellation keeps the key of the document it reverses. It is not
// part of the plant's original structure: the opening adds it, nullable, and a plant without it
// (or a cancellation stored before it) has no reference.
inline constexpr char ReversalColumn[] = "StornoZu";
// Beside it, added the same way, the number that document had when it was cancelled: the
// cancellation names it after that document was deleted.
inline constexpr char ReversalNumberColumn[] = "StornoZuNummer";
// Whether the plant's heads have that column.
DbError hasReversalColumn(const QSqlDatabase &db, bool *has);
// Stores in the cancellation `lnummer` which document it reverses, and that document's number,
// where the plant has the columns.
DbError writeReversal(const QSqlDatabase &db, qint64 reverses, qint64 lnummer);
// The number of the cancellation that names `lnummer` as the document it reverses; nothing when
// none does.
DbError reversalOf(const QSqlDatabase &db, qint64 lnummer, std::optional<double> *nummer);

// The document's totals reckoned from its stored rows as a conversion's source gets them, on the
// caller's connection; nothing without the head or a row.
DocumentError totalsOfRows(const QSqlDatabase &db, qint64 lnummer, std::optional<DocumentTotals::StoredTotals> *sums);

// Those totals written into the head, on the caller's connection (and inside its transaction, if
// any); a document without rows keeps its head as it is.
DocumentError recomputeTotals(const QSqlDatabase &db, qint64 lnummer);

// The sequence of a kind: credit and cash invoices share one, so do the incoming ones.
std::array<int, 2> numberRange(int art);
// Kind 7 and 17 on the rows of every invoice, whether cash or credit.
int belegeart(int art);
// 1 for the purchase kinds, whose rows move into stock.
int richtung(int art);

// Deletes the head `lnummer` with its movements in one transaction, for every record kept in
// `Vorgänge` (documents, vouchers, feedings, fuellings, maintenance, production); rows a
// conversion took off other documents' rows give those rows back what they took, and a source the
// conversion marked processed is open again. The error of a refused delete (a relation that still
// holds rows: kind ForeignKey; a document later documents were made from, or a cancellation
// reverses: kind Constraint, its text naming them as `removalBlockers` finds them).
DbError remove(const QSqlDatabase &db, qint64 lnummer);

// What keeps the document `lnummer` from being deleted: the later documents a conversion made
// from its rows, and the cancellations that reverse it, each as its reference line names it (the
// message that says so: `DocumentTexts::removalRefused`). A chain is taken apart from its end.
struct RemovalBlockers
{
    QStringList laterDocuments;
    QStringList cancellations;
    // A credit note whose invoice cannot take its sources again: the later documents made from
    // those sources since, or else the sources that hold less now.
    QStringList retakeLater;
    QStringList retakeLess;
    bool isEmpty() const
    {
        return laterDocuments.isEmpty() && cancellations.isEmpty() && retakeLater.isEmpty() && retakeLess.isEmpty();
    }
};
DbError removalBlockers(const QSqlDatabase &db, qint64 lnummer, RemovalBlockers *blockers);

// The documents (kind, number, date) a conversion made the document `lnummer` from and took
// quantities off or marked processed, which its delete gives back and opens again, in the order
// of their numbers; none for any other document.
DbError takenFrom(const QSqlDatabase &db, qint64 lnummer, QList<DocumentHead> *sources);

// The row columns in which a conversion keeps where a row came from: the source row's key, what
// was taken off it (quantity, count, value; empty when nothing was), the moment of a movement
// passed on from it, and whether the conversion marked its document processed. Not part of the
// plant's original structure: the opening adds them, nullable, and a plant without them keeps no
// conversion record.
inline constexpr char SourceRowColumn[] = "Ursprung";
inline constexpr char SourceQuantityColumn[] = "UrsprungMenge";
inline constexpr char SourceCountColumn[] = "UrsprungAnzahl";
inline constexpr char SourceValueColumn[] = "UrsprungWert";
inline constexpr char SourceDateColumn[] = "UrsprungDatum";
inline constexpr char SourceTimeColumn[] = "UrsprungZeit";
inline constexpr char SourceMarkColumn[] = "UrsprungVerarbeitet";
// Whether the plant's rows have those columns.
DbError hasSourceColumns(const QSqlDatabase &db, bool *has);

} // namespace DocumentStore
