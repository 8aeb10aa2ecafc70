#include "masterrows.h"

#include "platform/db.h"

#include <QSqlQuery>

QList<Stammauswahl::Eintrag> masterRowsUsedBy(const QSqlDatabase &db, const QString &table, const QString &nameColumn,
                                              const QString &order, const QString &refTable, const QString &refColumn,
                                              const SqlFilter &condition, const SqlFilter &masterCondition)
{
    QList<Stammauswahl::Eintrag> out;
    if (condition.matchesNothing() || masterCondition.matchesNothing())
        return out;
    // Inside the subquery an unqualified column is the naming table's, outside it the master's.
    // The naming rows are read once as a set: a probe per master row reads the naming table once
    // for each of them where no index serves the probe.
    QString sql = QStringLiteral("SELECT k.lnummer, k.%2 FROM %1 k WHERE ")
                      .arg(Db::quotedName(table), Db::quotedName(nameColumn));
    if (!masterCondition.isEmpty())
        sql += u'(' + masterCondition.sql() + QStringLiteral(") AND ");
    sql += QStringLiteral("k.lnummer IN (SELECT m.%2 FROM %1 m WHERE m.%2 IS NOT NULL")
               .arg(Db::quotedName(refTable), Db::quotedName(refColumn));
    if (!condition.isEmpty())
        sql += QStringLiteral(" AND (") + condition.sql() + u')';
    sql += QStringLiteral(") ORDER BY k.%1").arg(Db::quotedName(order));
    QSqlQuery q(db);
    if (const DbError e = Db::query(q, sql, masterCondition.binds() + condition.binds()))
        throw e;
    while (q.next())
        out.append({q.value(1).toString().trimmed(), q.value(0).toLongLong()});
    return out;
}
