/*
 * Deletes a document with its rows and puts the documents it was converted from back in order, in
 * one transaction that is committed as the last step. `remove` first asks `removalBlockers` what
 * stands in the way, then returns quantities to the source rows, deletes, and settles each source
 * once. The order matters: the rows must be read before the delete, as they hold the record of
 * what was taken, and the sources settled after it, as settling counts the rows that still refer
 * to them. `takeAgain` covers credit notes, once as a mere question and once for real. `takenFrom`
 * looks the other way, from a document to its sources.
 */
#include "documentstore.h"

#include "datacontrol.h"
#include "documentconversion.h"
#include "documentstoreparts.h"
#include "documenttexts.h"

#include "platform/db.h"

#include <QDate>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

// The document store's removal: the delete of a head with its movements, what a converted
// document gives back to its sources, and what keeps a document from being deleted.

namespace {

using namespace DocumentStore::Parts;
using DocumentStore::ReversalColumn;

// A credit note deleted: its invoice takes again what its cancellation gave back to the invoice's
// sources, and marks them again (`quellen`, settled after the delete). Refused, with what refuses
// it in `refused` and nothing written, where another document has taken from such a source since
// or the source holds less now. Only asks where `quellen` is null.
void takeAgain(const QSqlDatabase &db, qint64 gutschrift, QHash<qint64, bool> *quellen,
               DocumentStore::RemovalBlockers *refused)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    run(q,
        QStringLiteral("select \"%1\" from \"Vorgänge\" where Lnummer = ? and \"%1\" is not null")
            .arg(QLatin1String(ReversalColumn)),
        {gutschrift});
    // The document reverses nothing, so there is nothing to take again.
    if (!q.next())
        return;
    const qint64 rechnung = q.value(0).toLongLong();
    q.finish();
    // Another credit note of the same invoice keeps the sources as they are.
    run(q,
        QStringLiteral("select 1 from \"Vorgänge\" where \"%1\" = ? and Lnummer <> ?")
            .arg(QLatin1String(ReversalColumn)),
        {rechnung, gutschrift});
    // With two credit notes on one invoice, deleting the first leaves the invoice cancelled by the
    // second, so what was given back stays given back.
    if (q.next())
        return;
    q.finish();
    const QList<CopiedRow> zeilen = copiedRows(db, rechnung);
    QStringList spaeter, geaendert;
    // Uses a query of its own because it is called while `q` is still being stepped through. Gives
    // an empty text when the document does not exist.
    const auto name = [&](qint64 vorgang) {
        QSqlQuery k(db);
        run(k, QStringLiteral("select Art, nummer, Datum1 from \"Vorgänge\" where Lnummer = ?"), {vorgang});
        return k.next() ? DocumentConversion::referenceLine(k.value(0).toInt(), k.value(1).toLongLong(),
                                                            k.value(2).toString())
                        : QString();
    };
    for (const CopiedRow &o : zeilen) {
        // 0 means that the source row is gone, and a row copied within the invoice itself has no
        // other document to settle.
        if (o.taken.sourceDocument == 0 || o.taken.sourceDocument == rechnung)
            continue;
        // What the invoice took must still be on the source row, and what it marked whole may be
        // held by no other document.
        bool knapp = false;
        // Index 0 is the quantity and 1 the count; the value is not compared. If the invoice took
        // 5 and the source row now holds 3, then 3 < 5 and the row falls short.
        if (o.taken.amounts) {
            run(q, QStringLiteral("select mengeist, Anzahl from Bewegungen where Lnummer = ?"), {o.taken.fromRow});
            knapp = q.next() && (Currency::fromSql(q.value(0)) < (*o.taken.amounts)[0] ||
                                 Currency::fromSql(q.value(1)) < (*o.taken.amounts)[1]);
        } else {
            // The invoice copied this row without taking quantities, so there is no amount to
            // compare. What counts is whether another document that is not cancelled took from the
            // row or marked it.
            run(q,
                QStringLiteral("select 1 from Bewegungen r where r.Ursprung = ? and r.Vorgang <> ? and "
                               "(r.UrsprungMenge is not null or r.UrsprungVerarbeitet = 1) and %1 limit 1")
                    .arg(notCancelled(QStringLiteral("r"))),
                {o.taken.fromRow, rechnung});
            knapp = q.next();
        }
        q.finish();
        if (!knapp)
            continue;
        // Finds out whom to name for the shortage: other documents whose copies of the row still
        // hold something. If none can be named, the source document itself is reported as changed.
        run(q,
            QStringLiteral("select distinct r.Vorgang from Bewegungen r where r.Ursprung = ? and r.Vorgang <> ? and "
                           "(r.mengeist <> 0 or r.Anzahl <> 0) and %1")
                .arg(notCancelled(QStringLiteral("r"))),
            {o.taken.fromRow, rechnung});
        bool genannt = false;
        while (q.next())
            if (const QString n = name(q.value(0).toLongLong()); !n.isEmpty()) {
                genannt = true;
                if (!spaeter.contains(n))
                    spaeter << n;
            }
        if (const QString n = name(o.taken.sourceDocument); !genannt && !geaendert.contains(n))
            geaendert << n;
    }
    // All rows have been checked before this point and nothing is written yet, so a refusal leaves
    // the sources untouched. Later documents take precedence: `retakeLess` stays unset when there
    // are any.
    if (!spaeter.isEmpty()) {
        refused->retakeLater = spaeter;
        return;
    }
    if (!geaendert.isEmpty()) {
        refused->retakeLess = geaendert;
        return;
    }
    if (!quellen)
        return;
    // Works on a copy, as the amounts are negated for `giveBackTaken`, which adds what it is
    // given: a source row holding 8 of which the invoice had taken 5 gets -5 and is left with 3.
    for (CopiedRow o : zeilen) {
        if (o.taken.sourceDocument == 0 || o.taken.sourceDocument == rechnung)
            continue;
        if (o.taken.amounts)
            for (Currency &c : *o.taken.amounts)
                c = -c;
        // The entry is created even when the row marked nothing, so the source is still settled
        // after the delete.
        giveBackTaken(db, o.taken);
        (*quellen)[o.taken.sourceDocument] |= o.taken.marked;
    }
    return;
}

} // namespace

namespace DocumentStore {

using namespace Parts;

DbError removalBlockers(const QSqlDatabase &db, qint64 lnummer, RemovalBlockers *blockers)
{
    *blockers = {};
    bool spalten = false;
    if (const DbError e = hasSourceColumns(db, &spalten))
        return e;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Without the record columns no row tells where it came from, so later documents cannot be
    // found and the list stays empty. Copies in cancelled documents do not block.
    if (spalten) {
        // Through the index of the copied rows: a row of another document that came from this one.
        if (const DbError e = Db::query(q,
                                        QStringLiteral("select distinct v.Art, v.nummer, v.Datum1 from Bewegungen s "
                                                       "join Bewegungen r on r.Ursprung = s.Lnummer join \"Vorgänge\" "
                                                       "v on v.Lnummer = r.Vorgang where s.Vorgang = ? and r.Vorgang "
                                                       "<> ? and %1 order by v.nummer")
                                            .arg(notCancelled(QStringLiteral("r"))),
                                        {lnummer, lnummer}))
            return e;
        while (q.next())
            if (const QString n = DocumentConversion::referenceLine(q.value(0).toInt(), q.value(1).toLongLong(),
                                                                    q.value(2).toString());
                !blockers->laterDocuments.contains(n))
                blockers->laterDocuments << n;
    }
    bool storno = false;
    // Without the reversal column there are no credit notes to look for, and `e` is then no error.
    if (const DbError e = hasReversalColumn(db, &storno); e || !storno)
        return e;
    if (spalten) {
        try {
            // The null pointer makes this a question only: `blockers` may be filled, but no row is
            // changed.
            takeAgain(db, lnummer, nullptr, blockers);
        } catch (const Abort &a) {
            return DbError::make(DbError::Kind::Other, a.fehler.nummer, a.fehler.text);
        }
    }
    if (const DbError e = Db::query(q,
                                    QStringLiteral("select nummer, Datum1 from \"Vorgänge\" where \"%1\" = ? and "
                                                   "Lnummer <> ? order by nummer")
                                        .arg(QLatin1String(ReversalColumn)),
                                    {lnummer, lnummer}))
        return e;
    // The stored date "20070305" is shown as "05.03.2007"; a text that is no such date gives an
    // empty one.
    while (q.next())
        blockers->cancellations << QStringLiteral("Gutschrift %1 vom %2")
                                       .arg(q.value(0).toLongLong())
                                       .arg(QDate::fromString(q.value(1).toString(), QStringLiteral("yyyyMMdd"))
                                                .toString(QStringLiteral("dd.MM.yyyy")));
    return {};
}

DbError remove(const QSqlDatabase &db, qint64 lnummer)
{
    TransactionGuard tx(db);
    if (tx.beginError())
        return tx.beginError();
    // A chain is taken apart from its end, and a cancelled document goes after its cancellation.
    RemovalBlockers sperren;
    // Asked inside the transaction, so the answer and the delete rest on the same state of the
    // data.
    if (const DbError e = removalBlockers(db, lnummer, &sperren))
        return e;
    if (!sperren.isEmpty())
        return DbError::make(DbError::Kind::Constraint, 19, DocumentTexts::removalRefused(sperren));
    try {
        // What the rows took goes back to their source rows, with its movement.
        QHash<qint64, bool> quellen;
        // `quellen` holds the documents to settle, with whether a row had marked them processed;
        // `zurueck` holds those that got quantities back. `settleSource` needs both to decide
        // whether a source is opened again.
        QSet<qint64> zurueck;
        if (keepsRecord(db)) {
            RemovalBlockers nein;
            // Deleting a credit note makes its invoice valid again, so the invoice's share leaves
            // the sources once more. For other documents this does nothing.
            takeAgain(db, lnummer, &quellen, &nein);
            if (!nein.isEmpty())
                return DbError::make(DbError::Kind::Constraint, 19, DocumentTexts::removalRefused(nein));
        }
        if (keepsRecord(db))
            for (const CopiedRow &o : copiedRows(db, lnummer)) {
                // Must run before the delete, which removes the record along with the rows. If 5
                // were taken and the source row holds 3, it holds 8 again.
                if (giveBackTaken(db, o.taken))
                    zurueck.insert(o.taken.sourceDocument);
                // The document itself is left out, as it no longer exists when the sources are
                // settled.
                if (o.taken.sourceDocument != 0 && o.taken.sourceDocument != lnummer)
                    quellen[o.taken.sourceDocument] |= o.taken.marked;
            }
        // A refused delete keeps its own error (a relation that still holds rows).
        for (const QString &sql : {QStringLiteral("DELETE FROM Bewegungen WHERE Vorgang = ?"),
                                   QStringLiteral("DELETE FROM \"Vorgänge\" WHERE lnummer = ?")})
            if (const DbError e = Db::exec(db, sql, {lnummer}))
                return e;
        // The deleted rows must be gone by now: `settleSource` counts rows that marked a source,
        // and those would keep it processed. The tables for the totals are read only if there is a
        // source to settle.
        if (!quellen.isEmpty()) {
            DocumentError fehler;
            const SumTables tabellen = SumTables::read(db, &fehler);
            if (fehler)
                return DbError::make(DbError::Kind::Other, fehler.nummer, fehler.text);
            for (auto it = quellen.cbegin(); it != quellen.cend(); ++it)
                settleSource(db, it.key(), it.value(), tabellen, zurueck.contains(it.key()));
        }
    } catch (const Abort &a) {
        // Like the other early returns, this one leaves before the commit.
        return DbError::make(DbError::Kind::Other, a.fehler.nummer, a.fehler.text);
    } catch (const CurrencyError &e) {
        const DocumentError f = DocumentErrors::overflowError(e);
        return DbError::make(DbError::Kind::Other, f.nummer, f.text);
    }
    return tx.commit();
}

// Lists the documents this one took quantities from or marked as processed; a row that merely
// refers to its source does not count. The result is empty without an error where the table keeps
// no record.
DbError takenFrom(const QSqlDatabase &db, qint64 lnummer, QList<DocumentHead> *sources)
{
    sources->clear();
    bool spalten = false;
    if (const DbError e = hasSourceColumns(db, &spalten); e || !spalten)
        return e;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (const DbError e = Db::query(q,
                                    QStringLiteral("select distinct v.Art, v.nummer, v.Datum1 from Bewegungen b "
                                                   "join Bewegungen s on s.Lnummer = b.Ursprung join \"Vorgänge\" v "
                                                   "on v.Lnummer = s.Vorgang where b.Vorgang = ? and (b.UrsprungMenge "
                                                   "is not null or b.UrsprungVerarbeitet = 1) and v.Lnummer <> ? "
                                                   "order by v.nummer"),
                                    {lnummer, lnummer}))
        return e;
    while (q.next()) {
        // Only kind, number and date are filled, enough to name the source. The key stays unset,
        // so these heads cannot be used to load or save a document.
        DocumentHead k;
        k.Art = q.value(0).toInt();
        k.nummer = q.value(1).toDouble();
        k.Datum1 = q.value(2).toString();
        *sources << k;
    }
    return {};
}

} // namespace DocumentStore
