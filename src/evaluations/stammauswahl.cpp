#include "stammauswahl.h"

#include "masterrows.h"

#include "platform/db.h"

#include <QSqlQuery>

namespace Stammauswahl {

QList<Eintrag> verwendeteZeilen(const QSqlDatabase &db, const QString &katalog, const QString &nameSpalte,
                                const QString &ordnung, const QString &master, const QString &referenz,
                                bool jedeZeile, int limit)
{
    return masterRowsUsedBy(db, katalog, nameSpalte, ordnung, master, referenz, {}, {},
                            jedeZeile ? KeyScan::EveryRow : KeyScan::PickedRows, limit);
}

QStringList verwendeteTexte(const QSqlDatabase &db, const QString &master, const QString &spalte)
{
    const QString sql = QStringLiteral("SELECT DISTINCT TRIM(%2) AS t FROM %1 WHERE aktiv = 1 AND TRIM(%2) <> '' "
                                       "ORDER BY t")
                            .arg(Db::quotedName(master), Db::quotedName(spalte));
    QSqlQuery q(db);
    if (const DbError e = Db::query(q, sql))
        throw e;
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

DbError uebernehmen(const QSqlDatabase &db, const QString &tabelle, const SqlFilter &auswahl)
{
    TransactionGuard t(db);
    if (t.beginError())
        return t.beginError();
    const QString t_ = Db::quotedName(tabelle);
    if (const DbError e = Db::exec(db, QStringLiteral("UPDATE %1 SET Status = 0").arg(t_)))
        return e;
    if (!auswahl.matchesNothing()) {
        const QString where = auswahl.isEmpty() ? QString() : QStringLiteral(" WHERE ") + auswahl.sql();
        if (const DbError e = Db::exec(db, QStringLiteral("UPDATE %1 SET Status = 1").arg(t_) + where, auswahl.binds()))
            return e;
    }
    return t.commit();
}

DbError markieren(const QSqlDatabase &db, const QString &tabelle, const SqlFilter &liste, int von, int nach)
{
    if (liste.matchesNothing())
        return {};
    SqlFilter f(QStringLiteral("Status = ?"), {von});
    if (!liste.isEmpty())
        f.add(u'(' + liste.sql() + u')', liste.binds());
    return Db::exec(db, QStringLiteral("UPDATE %1 SET Status = ?").arg(Db::quotedName(tabelle)) + f.whereClause(),
                    QVariantList{nach} + f.binds());
}

bool zeileMarkieren(const QSqlDatabase &db, const QString &tabelle, qint64 lnummer, int von, int nach, DbError &fehler)
{
    QSqlQuery q(db);
    fehler = Db::query(
        q, QStringLiteral("UPDATE %1 SET Status = ? WHERE lnummer = ? AND Status = ?").arg(Db::quotedName(tabelle)),
        {nach, lnummer, von});
    return !fehler && q.numRowsAffected() > 0;
}

SqlFilter &beginntMit(SqlFilter &f, const QString &spalte, const QString &getippt)
{
    return f.add(Db::quotedName(spalte) + QStringLiteral(" LIKE ? ESCAPE '\\'"), {Db::jetLikePattern(getippt + u'*')});
}

} // namespace Stammauswahl
