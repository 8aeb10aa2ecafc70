/*
 * Reads the definitions of the measured values and loads, checks, writes and deletes the rows of
 * MesswerteStunde. Reading and writing both take their column list from messwertSpalten, so an
 * index in the array of values means the same column in both directions. A save hands its check
 * and its write step to StoreSave::inTransaction as callbacks, while checkSave can also be called
 * alone. The plain readers let a DbError through; checkSave turns it into an outcome.
 */
#include "measuredvaluestore.h"

#include "common/storesave.h"
#include "common/writerecord.h"
#include "platform/db.h"

#include <QSqlQuery>

namespace MeasuredValueStore {

namespace {

using StoreSave::run;

} // namespace

QList<Definition> definitionen(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The left join keeps a definition whose unit row is missing. e.Lnummer is selected to tell
    // that case from a unit that merely has no short name.
    run(q, QStringLiteral("select m.Nummer, m.Kurzbezeichnung, m.Dezimalstellen, m.Aktiv, e.Lnummer, "
                          "e.Kurzbezeichnung from Messwerte m left join Einheiten e on e.Lnummer = m.Einheit "
                          "where m.Aktiv >= 0 order by m.Nummer, m.Lnummer"));
    QList<Definition> l;
    while (q.next()) {
        Definition d;
        d.nummer = q.value(0).toInt();
        d.kurzbezeichnung = q.value(1).toString();
        // -1 marks a Null, which would otherwise look like a definition with 0 decimals.
        d.dezimalstellen = q.value(2).isNull() ? -1 : q.value(2).toInt();
        d.aktiv = q.value(3).toInt();
        if (!q.value(4).isNull())
            d.einheit = q.value(5).toString();
        l << d;
    }
    return l;
}

std::optional<Stunde> load(const QSqlDatabase &db, qint64 lnummer)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    run(q,
        QStringLiteral("select Datum, Stunde, %1 from MesswerteStunde where Lnummer = ?")
            .arg(messwertSpalten().join(QStringLiteral(", "))),
        {lnummer});
    if (!q.next())
        return std::nullopt;
    Stunde s;
    s.datum = q.value(0).toString();
    if (!q.value(1).isNull())
        s.stunde = q.value(1).toInt();
    // The offset 2 skips Datum and Stunde: i = 0 reads Messwert1 from index 2, i = 49 reads
    // Messwert50 from index 51. A Null stays without a value and does not become 0.
    for (int i = 0; i < MesswerteAnzahl; ++i)
        if (!q.value(2 + i).isNull())
            s.werte[i] = Currency::fromSql(q.value(2 + i));
    return s;
}

bool belegt(const QSqlDatabase &db, const QString &datum, int stunde, qint64 ausser)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // A row whose Stunde is Null never matches, as Null equals no bound hour.
    run(q, QStringLiteral("select 1 from MesswerteStunde where Datum = ? and Stunde = ? and Lnummer <> ? limit 1"),
        {datum, stunde, ausser});
    return q.next();
}

SaveResult checkSave(const QSqlDatabase &db, const SaveRequest &request)
{
    SaveResult e;
    const Stunde &s = request.record;
    try {
        // Only a change leaves its own row out of the search; otherwise 0 is passed as the key to
        // except. Saved means here just that the slot is free.
        e.outcome = belegt(db, s.datum, s.stunde.value_or(0), request.aktion == 3 ? request.lnummer : 0)
                        ? SaveResult::Outcome::SlotTaken
                        : SaveResult::Outcome::Saved;
    } catch (const DbError &f) {
        e.outcome = SaveResult::Outcome::CheckFailed;
        e.fehler = f;
    }
    return e;
}

SaveResult save(const QSqlDatabase &db, const SaveRequest &request)
{
    const int aktion = request.aktion;
    const qint64 lnummer = request.lnummer;
    const Stunde &s = request.record;
    const auto pruefen = [&] { return checkSave(db, request); };
    const auto schreiben = [&]() -> std::optional<qint64> {
        // Names and values are paired by position: Stunde, Datum, then the fifty readings. Both
        // lists must keep this order.
        QStringList namen{QStringLiteral("Stunde"), QStringLiteral("Datum")};
        namen << messwertSpalten();
        QVariantList werte{s.stunde ? QVariant(*s.stunde) : QVariant(), s.datum};
        for (const std::optional<Currency> &w : s.werte)
            werte << (w ? w->toSql() : QVariant());
        qint64 schluessel = lnummer;
        if (!WriteRecord(db, QStringLiteral("MesswerteStunde"), aktion, schluessel, namen, werte))
            return std::nullopt;
        return schluessel;
    };
    return StoreSave::inTransaction<SaveResult>(db, Art, pruefen, schreiben, request.loadedRecord);
}

DbError remove(const QSqlDatabase &db, qint64 lnummer)
{
    return StoreSave::removeInTransaction(db, {QStringLiteral("DELETE FROM MesswerteStunde WHERE Lnummer = ?")}, lnummer);
}

} // namespace MeasuredValueStore
