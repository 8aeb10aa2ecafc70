#include "measuredvaluestore.h"

#include "common/satzschreiben.h"
#include "platform/db.h"

#include <QSqlQuery>

namespace MeasuredValueStore {

namespace {

void run(QSqlQuery &q, const QString &sql, const QVariantList &werte = {})
{
    if (DbError e = Db::query(q, sql, werte))
        throw e;
}

} // namespace

QList<Definition> definitionen(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    run(q, QStringLiteral("select m.Nummer, m.Kurzbezeichnung, m.Dezimalstellen, m.Aktiv, e.Lnummer, "
                          "e.Kurzbezeichnung from Messwerte m left join Einheiten e on e.Lnummer = m.Einheit "
                          "where m.Aktiv >= 0 order by m.Nummer, m.Lnummer"));
    QList<Definition> l;
    while (q.next()) {
        Definition d;
        d.nummer = q.value(0).toInt();
        d.kurzbezeichnung = q.value(1).toString();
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
    for (int i = 0; i < MesswerteAnzahl; ++i)
        if (!q.value(2 + i).isNull())
            s.werte[i] = Currency::fromSql(q.value(2 + i));
    return s;
}

bool belegt(const QSqlDatabase &db, const QString &datum, int stunde, qint64 ausser)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    run(q, QStringLiteral("select 1 from MesswerteStunde where Datum = ? and Stunde = ? and Lnummer <> ? limit 1"),
        {datum, stunde, ausser});
    return q.next();
}

SaveResult save(const QSqlDatabase &db, int aktion, qint64 lnummer, const Stunde &s)
{
    SaveResult e;
    TransactionGuard tx(db);
    if (tx.beginError()) {
        e.fehler = tx.beginError();
        return e;
    }
    const bool aendern = aktion == 3;
    try {
        if (belegt(db, s.datum, s.stunde.value_or(0), aendern ? lnummer : 0)) {
            e.outcome = SaveResult::SlotTaken;
            return e;
        }
    } catch (const DbError &f) {
        e.outcome = SaveResult::CheckFailed;
        e.fehler = f;
        return e;
    }
    try {
        QStringList namen{QStringLiteral("Stunde"), QStringLiteral("Datum")};
        namen << messwertSpalten();
        QVariantList werte{s.stunde ? QVariant(*s.stunde) : QVariant(), s.datum};
        for (const std::optional<Currency> &w : s.werte)
            werte << (w ? w->toSql() : QVariant());
        e.lnummer = lnummer;
        if (!SatzSchreiben(db, QStringLiteral("MesswerteStunde"), aktion, e.lnummer, namen, werte)) {
            e.outcome = SaveResult::RecordGone;
            e.lnummer = 0;
            return e;
        }
        if (DbError f = tx.commit())
            throw f;
        e.outcome = SaveResult::Saved;
    } catch (const DbError &f) {
        e.outcome = SaveResult::Failed;
        e.fehler = f;
        e.lnummer = 0;
    }
    return e;
}

} // namespace MeasuredValueStore
