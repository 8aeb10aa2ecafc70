/*
 * Saves a business document in one transaction and supplies the numbering, stock-mark and totals
 * helpers around it. A save prepares a copy of the requested head, runs the rules inside the
 * transaction, reckons the totals as a test, then writes the head, the rows that need its key and,
 * for a cancellation, the link to the reversed document. Inside, database errors travel as thrown
 * Abort values that the entry points turn into results, so a helper that throws needs a caller
 * that catches. The kind pairs of numberRange decide both which numbers collide and which number
 * comes next.
 */
#include "documentstore.h"

#include "datacontrol.h"
#include "documentstoreparts.h"
#include "positionarray.h"
#include "recordnotice.h"
#include "stampvalues.h"
#include "storesave.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "platform/numberederror.h"

#include <QSqlError>
#include <QSqlQuery>

// The document store's public face: the save with its rules, the numbers and kinds, the stock
// mark a new document starts with. Its parts: documentreading.cpp (heads, positions and what the
// plant keeps), documentrows.cpp (the rows routine and the sources it takes from),
// documentconversion.cpp (the conversion), documentremoval.cpp (the delete and what refuses it).

namespace DocumentStore::Parts {

DocumentError fromDb(const DbError &e)
{
    // A foreign key failure gets its own number and a sentence for the user with the database text
    // in brackets; other kinds keep their text unchanged.
    if (e.kind == DbError::Kind::ForeignKey)
        return {Fehlernummer::LinkedRecordMissing,
                QStringLiteral("Der Datensatz kann nicht geschrieben werden, da ein Datensatz, auf den er verweist, "
                               "fehlt (%1).")
                    .arg(e.text)};
    return {Fehlernummer::von(e), e.text};
}

// Turns a returned error into an exception, so that a chain of steps stops at the first failure.
// Call it only below a try that catches Abort, as in save, checkSave and withSumTables.
void check(const DbError &e)
{
    if (e)
        throw Abort{fromDb(e)};
}

void run(QSqlQuery &q, const QString &sql, const QVariantList &values)
{
    check(Db::query(q, sql, values));
}

// The result can be read only inside `read`; what the caller needs later has to be copied out
// there, as writeHead does with the row count and the new key.
void runKept(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
             const std::function<void(QSqlQuery &)> &read)
{
    check(Db::queryKept(db, sql, values, read));
}

} // namespace DocumentStore::Parts

namespace {

using namespace DocumentStore::Parts;

QString stored(const QString &date)
{
    return date.isEmpty() ? QStringLiteral("0") : date;
}

// Kundenkürzel and the name line: surname, first name and title joined by single blanks, cut
// to 60 characters.
void copyAddress(const QSqlDatabase &db, DocumentHead &kopf)
{
    std::optional<StoreSave::CustomerNames> adresse;
    check(StoreSave::customerNames(db, kopf.Kunde, &adresse));
    // Without the address row the save is aborted, so a document is not written with whatever name
    // the window last held.
    if (!adresse)
        throw Abort{DocumentErrors::noSuchRecord(QStringLiteral("Adresse %1").arg(kopf.Kunde))};
    kopf.Kundenkuerzel = adresse->shortName;
    kopf.Kundenname = adresse->nameLine;
}

bool numberTaken(const QSqlDatabase &db, const DocumentHead &kopf)
{
    // Both kinds of a shared sequence are searched: a number used by kind 7 is taken for kind 8 as
    // well. A kind with its own sequence binds the same value twice, which keeps the statement the
    // same.
    const std::array<int, 2> kreis = DocumentStore::numberRange(kopf.Art);
    bool vergeben = false;
    check(Db::rowExistsKept(
        db, QStringLiteral("select 1 from \"Vorgänge\" where Art in (?, ?) and nummer = ? and Lnummer <> ? limit 1"),
        {kreis[0], kreis[1], kopf.nummer, kopf.lnummer}, &vergeben));
    return vergeben;
}

// Updates the head for action 3 and inserts it otherwise, returning its key, or 0 when the update
// did not hit exactly one row. The advertising text is judged by the request, not by `kopf`,
// because save has already trimmed that copy and blanks could no longer be told from an empty
// field.
qint64 writeHead(const QSqlDatabase &db, const DocumentStore::SaveRequest &req, const DocumentHead &kopf)
{
    // An empty advertising field leaves the stored text as it is; blanks store an empty text.
    const bool werbetext = !req.head.werbetext.isEmpty();
    QList<HeadColumn> cols;
    QVariantList values;
    for (const HeadColumn &c : writtenColumns()) {
        if (c.name == u"werbetext" && !werbetext)
            continue;
        // Column and value are added together, so that the nth placeholder receives the nth value
        // even when a column was skipped.
        cols << c;
        values << c.get(kopf);
    }
    if (req.aktion == 3) {
        AenderungStempeln(db, QStringLiteral("Vorgänge"), kopf.lnummer, 3);
        // The key goes in last because the where clause holds the last placeholder.
        values << kopf.lnummer;
        int geaendert = 0;
        runKept(db, QStringLiteral("update \"Vorgänge\" set %1 where Lnummer = ?").arg(quotedList(cols, ", ", " = ?")),
                values, [&](QSqlQuery &q) { geaendert = q.numRowsAffected(); });
        return geaendert == 1 ? kopf.lnummer : 0;
    }
    QStringList marks;
    for (qsizetype i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    qint64 key = 0;
    runKept(db,
            QStringLiteral("insert into \"Vorgänge\" (%1) values (%2)").arg(quotedList(cols, ", "), marks.join(", ")),
            values, [&](QSqlQuery &q) { key = q.lastInsertId().toLongLong(); });
    // Creation and change stamps for new and copied rows; a cancellation gets none.
    AenderungStempeln(db, QStringLiteral("Vorgänge"), key, req.aktion);
    return key;
}

} // namespace

void DocumentHead::takeTotals(const DocumentTotals &s)
{
    // The four VAT slots are copied index by index under differing names: `grossAmount` becomes
    // the assessment base and `tara` the tax amount.
    for (int n = 0; n < 4; ++n) {
        Bemessungsgrundlage[n] = s.ust[n].grossAmount;
        UstWert[n] = s.ust[n].tara;
        UstLn[n] = s.ust[n].schluessel;
    }
    ZwSumme1 = s.subtotal1;
    ZwSumme2 = s.subtotal2;
    WertRabatt1 = s.sumDiscountAmount1;
    WertRabatt2 = s.sumDiscountAmount2;
    EndSumme = s.remainingAmount;
    Nettosumme = s.nettosumme;
    ustsumme = s.ustsumme;
    Bruttosumme = s.bruttosumme;
    Mengensumme = s.quantitySum;
    mengensumme2 = s.summeTM;
}

namespace DocumentStore {

using namespace Parts;

// Returns two kinds in every case, so that callers can bind both without a special case: 8 gives
// {7, 8}, 3 gives {3, 3}.
std::array<int, 2> numberRange(int art)
{
    if (art == 7 || art == 8)
        return {7, 8};
    if (art == 17 || art == 18)
        return {17, 18};
    return {art, art};
}

int belegeart(int art)
{
    // The first of the pair stands for both: 8 becomes 7, 18 becomes 17, and 4 stays 4.
    return numberRange(art)[0];
}

int richtung(int art)
{
    return art >= 13 ? 1 : 0;
}

DbError stockMarkPreset(const QSqlDatabase &db, int art, std::optional<int> *mark)
{
    *mark = std::nullopt;
    // The first group gets 0 without a query, the second depends on the settings row, and any
    // other kind leaves the mark empty with no error.
    switch (art) {
    case 1:
    case 2:
    case 3:
    case 13:
        *mark = 0;
        return {};
    case 4:
    case 7:
    case 8:
    case 14:
    case 17:
    case 18:
        break;
    default:
        return {};
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (const DbError e = Db::query(q, QStringLiteral("select LagerbewegungVerkaufRechnung, "
                                                      "LagerbewegungVerkaufLieferschein, LagerbewegungZukaufRechnung, "
                                                      "LagerbewegungZukaufLieferschein from Einstellungen limit 1")))
        return e;
    if (!q.next())
        return {};
    // The select lists the two sale switches first and the two purchase switches after them: kind
    // 14 starts at column 2 and reads columns 2 and 3, kind 4 reads 0 and 1. Reordering the select
    // breaks this.
    const int seite = art >= 13 ? 2 : 0;
    const bool rechnung = q.value(seite).toInt() == 1;
    const bool lieferschein = q.value(seite + 1).toInt() == 1;
    // A delivery note or an invoice typed directly (a cash sale has no note) moves the goods where
    // either switch of its side is set: they leave (or enter) the stock once.
    *mark = (rechnung || lieferschein) ? 1 : 0;
    return {};
}

DbError writeReversal(const QSqlDatabase &db, qint64 reverses, qint64 lnummer)
{
    bool spalte = false;
    // A missing column returns the empty error, which the caller sees as success: the cancellation
    // is saved without its reference.
    if (const DbError e = hasReversalColumn(db, &spalte); e || !spalte)
        return e;
    bool nummer = false;
    if (const DbError e = hasHeadColumn(db, ReversalNumberColumn, &nummer))
        return e;
    if (!nummer)
        return Db::exec(
            db,
            QStringLiteral("update \"Vorgänge\" set \"%1\" = ? where Lnummer = ?").arg(QLatin1String(ReversalColumn)),
            {reverses, lnummer});
    // The number is fetched by the same statement that stores the key, which is why `reverses` is
    // bound twice. If the reversed head no longer exists, the subselect yields null.
    return Db::exec(db,
                    QStringLiteral("update \"Vorgänge\" set \"%1\" = ?, \"%2\" = (select nummer from \"Vorgänge\" "
                                   "where Lnummer = ?) where Lnummer = ?")
                        .arg(QLatin1String(ReversalColumn), QLatin1String(ReversalNumberColumn)),
                    {reverses, reverses, lnummer});
}

namespace {

// Runs `step` with the tables of the totals, its failure as the result.
DocumentError withSumTables(const QSqlDatabase &db, const std::function<void(const SumTables &)> &step)
{
    DocumentError fehler;
    const SumTables tabellen = SumTables::read(db, &fehler);
    if (fehler)
        return fehler;
    // The steps report failure by throwing; here an Abort gives up the error it carries and a
    // currency overflow is translated into one.
    try {
        step(tabellen);
    } catch (const Abort &a) {
        return a.fehler;
    } catch (const CurrencyError &e) {
        return DocumentErrors::overflowError(e);
    }
    return {};
}

} // namespace

DocumentError totalsOfRows(const QSqlDatabase &db, qint64 lnummer, std::optional<DocumentTotals::StoredTotals> *sums)
{
    // Emptied first, so that a failure does not leave the caller with totals from an earlier call.
    sums->reset();
    return withSumTables(db, [&](const SumTables &t) { *sums = reckonTotals(db, lnummer, t); });
}

DocumentError recomputeTotals(const QSqlDatabase &db, qint64 lnummer)
{
    return withSumTables(db, [&](const SumTables &t) { recomputeSource(db, lnummer, t); });
}

// The rules run in a fixed order and the first one broken decides the outcome: a document with a
// missing article and a taken number reports NoArticle.
SaveResult checkSave(const QSqlDatabase &db, const SaveRequest &req, const PositionArray &positions)
{
    using Outcome = SaveResult::Outcome;
    SaveResult r;
    // Positions count from 1, and `zeile` reports that same count.
    for (int i = 1; i <= positions.PositionenAnzahl(); ++i)
        if (positions[i].artikel == 0) {
            r.outcome = Outcome::NoArticle;
            r.zeile = i;
            return r;
        }
    DocumentHead kopf;
    kopf.Art = req.head.Art;
    kopf.nummer = req.head.nummer;
    // Only a change may exclude its own row from the number search. A copy whose head still held
    // its source's key would otherwise overlook the source's number.
    kopf.lnummer = req.aktion == 3 ? req.head.lnummer : 0;
    try {
        // A change that keeps its loaded number skips the query; edited from 105 to 106, it is
        // tested like a new document.
        if ((req.aktion != 3 || kopf.nummer != req.loadedNumber) && numberTaken(db, kopf)) {
            r.outcome = Outcome::NumberTaken;
            return r;
        }
        if (req.aktion == 6 && req.reverses != 0) {
            std::optional<double> storno;
            check(reversalOf(db, req.reverses, &storno));
            if (storno) {
                r.outcome = Outcome::AlreadyReversed;
                r.reversalNumber = *storno;
                return r;
            }
        }
    } catch (const Abort &a) {
        // The outcome keeps its initial Failed, so only the error has to be filled in.
        r.fehler = a.fehler;
        return r;
    }
    r.outcome = Outcome::Saved;
    return r;
}

SaveResult save(const QSqlDatabase &db, const SaveRequest &req, const PositionArray &positions)
{
    using Outcome = SaveResult::Outcome;
    SaveResult r;
    // Read once, so that the time of saving and a cash payment's date come from the same moment.
    const QDateTime jetzt = Clock::now();
    DocumentHead kopf = req.head;
    kopf.status = 0;
    kopf.weitergeleitet = 0;
    // A document without a delivery date of its own is delivered on its date, and prints,
    // lists and filters so.
    if (kopf.Datum2.isEmpty() || kopf.Datum2 == u"0")
        kopf.Datum2 = kopf.Datum1;
    // These keys replace whatever the head brought along, also on a change.
    const Defaults &std = req.defaults;
    kopf.lagerstelle = std.lagerstelle;
    kopf.Formular = {std.formular, std.formular, std.formular};
    kopf.Wartungsarbeit = std.wartungsarbeit;
    kopf.Fahrzeug = std.fahrzeug;
    kopf.Bh = Currency();
    kopf.Zapfsaeule = std.zapfsaeule;
    kopf.Zeit = jetzt.toString(QStringLiteral("HHmmss"));
    kopf.werbetext = kopf.werbetext.trimmed();
    if (kopf.werbetext.isEmpty())
        kopf.werbetext = QStringLiteral("");
    // A cash document is settled in full: the amount paid equals the final sum, the payment is
    // closed and dunning is off.
    if (req.bar) {
        kopf.Bezahlt = kopf.EndSumme;
        kopf.BezahltAm = jetzt.toString(QStringLiteral("yyyyMMdd"));
        kopf.BezahltAbgeschlossen = 1;
        kopf.Mahnen = 0;
    }
    // Has to follow the cash branch, which may just have set the date. The result reports the same
    // text that is stored.
    kopf.BezahltAm = stored(kopf.BezahltAm);
    r.BezahltAm = kopf.BezahltAm;
    if (req.aktion != 3)
        kopf.lnummer = 0;

    try {
        TransactionGuard tx(db);
        check(tx.beginError());
        // The guard's calls keep their order around the write: begin before anything is read or
        // written, beforeCommit after the last write, committed only once the commit has
        // succeeded.
        StoreSave::ChangeGuard changeGuard(db, req.loadedRecord);
        changeGuard.begin();
        // Checked inside the transaction, which holds the write lock, so that no other save of
        // the same number can come between the check and the write.
        if (const SaveResult geprueft = checkSave(db, req, positions); !geprueft.ok())
            return geprueft;
        DocumentError fehler;
        const SumTables tabellen = SumTables::read(db, &fehler);
        if (fehler)
            throw Abort{fehler};
        // The totals over the positions must be computable: at most ten VAT percentages, every
        // unit known; otherwise the shown totals are not those of the positions.
        const DocumentTotals sums = DocumentTotals::berechnen(DocumentTotals::positionsOf(positions), tabellen,
                                                              {kopf.netto != 0, {}, {}, tabellen.builtInRate, {}});
        // `sums` serves only as a test here; the head is stored with the totals it came with.
        if (sums.fehler)
            throw Abort{sums.fehler};
        copyAddress(db, kopf);
        // A change writes its rows in place; a row that later documents hold quantities of stays.
        StoredDocument gespeichert;
        // For other actions `gespeichert` stays empty, so the date comparison further down does
        // not apply to them.
        if (req.aktion == 3)
            if (const SaveResult geaendert = readForChange(db, kopf, positions, &gespeichert); !geaendert.ok()) {
                r.outcome = geaendert.outcome;
                r.takenBy = geaendert.takenBy;
                return r;
            }
        // The head goes first because the rows are written under its key, which for a new document
        // exists only after the insert.
        const qint64 key = writeHead(db, req, kopf);
        if (key == 0) {
            r.outcome = Outcome::RecordGone;
            return r;
        }
        writeRows(db, {.save = req,
                       .head = kopf,
                       .key = key,
                       .positions = positions,
                       .zeit = kopf.Zeit,
                       .tables = tabellen,
                       .stored = gespeichert,
                       .conversionSources = {},
                       .known = nullptr,
                       .reverses = req.aktion == 6 ? req.reverses : 0});
        // Runs only when a change moved the document to another date and the plant keeps the
        // conversion record.
        if (!gespeichert.datum.isEmpty() && gespeichert.datum != kopf.Datum1 && keepsRecord(db))
            followRedated(db, key);
        // Follows the rows: the new document's key is stored as the reversal first, then the
        // reversed document's quantities go back to their sources where the plant keeps that
        // record.
        if (req.aktion == 6 && req.reverses != 0) {
            check(writeReversal(db, req.reverses, key));
            if (keepsRecord(db))
                returnToSources(db, req.reverses, tabellen);
        }
        changeGuard.beforeCommit();
        // Set up before the commit, while the key and the weighings are at hand; a non-empty
        // weighing list makes it Invoiced instead of Saved.
        RecordNotice::afterCommit(db, {req.invoicedFrom.isEmpty() ? RecordChange::What::Saved : RecordChange::What::Invoiced,
                                       kopf.Art, key, req.invoicedFrom});
        // A failed commit throws, so the outcome and the key are set only for a document that was
        // really stored.
        check(tx.commit());
        changeGuard.committed();
        r.outcome = Outcome::Saved;
        r.lnummer = key;
    } catch (const Abort &a) {
        r.fehler = a.fehler;
        return r;
    } catch (const DbError &e) {
        r.fehler = fromDb(e);
        return r;
    } catch (const CurrencyError &e) {
        r.fehler = DocumentErrors::overflowError(e);
        return r;
    }
    return r;
}

Defaults Defaults::ofOpenPlant()
{
    const Globals &gl = g();
    // The values are matched to the members of Defaults by position. All are plain keys, so a
    // swapped pair would compile and store the wrong row.
    return {gl.StdLNrLagerstellen, gl.StdLNrFormulare,   gl.StdLNrWartungsarbeit,
            gl.StdLNrFahrzeuge,    gl.StdLNrZapfsaeulen, gl.StdLNrKostenstellen};
}

// Takes the highest number over both kinds of the sequence: if kind 8 holds 120 as the highest, a
// new document of kind 7 gets 121 with `lastKind` 8.
NextNumber nextNumber(const QSqlDatabase &db, int art, DocumentError *error)
{
    const std::array<int, 2> kreis = numberRange(art);
    DbError failure;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!failure)
        failure = Db::query(q,
                            QStringLiteral("select nummer, Art from \"Vorgänge\" where Art in (?, ?) "
                                           "order by nummer desc limit 1"),
                            {kreis[0], kreis[1]});
    // A failed read returns the same 1 and 0 as an empty sequence; only `error`, which may be
    // null, tells the two apart.
    if (failure) {
        if (error)
            *error = fromDb(failure);
        return {};
    }
    if (!q.next())
        return {};
    // The stored number read as text and trimmed, as it shows.
    return {q.value(0).toString().trimmed().toDouble() + 1, q.value(1).toInt()};
}

} // namespace DocumentStore
