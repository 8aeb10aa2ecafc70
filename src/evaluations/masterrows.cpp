#include "masterrows.h"

#include "platform/db.h"

#include <QSqlQuery>

namespace {

// Whether an index of `table` leads with `column`.
bool leadingIndex(const QSqlDatabase &db, const QString &table, const QString &column)
{
    QSqlQuery q(db);
    if (const DbError e = Db::query(q,
                                    QStringLiteral("SELECT 1 FROM pragma_index_list(?) l JOIN pragma_index_info(l.name) "
                                                   "i WHERE i.seqno = 0 AND i.name = ? COLLATE NOCASE LIMIT 1"),
                                    {table, column}))
        throw e;
    return q.next();
}

} // namespace

QString usedKeys(const QSqlDatabase &db, const QString &refTable, const QString &refColumn, const SqlFilter &condition,
                 KeyScan scan)
{
    const QString t = Db::quotedName(refTable);
    const QString c = Db::quotedName(refColumn);
    // Where an index leads with the key, its distinct values are found by seeking from one to the
    // next, a step per value instead of a read of every row: when every naming row counts, or
    // when the caller knows an index of the key and the condition's column answers whether a
    // value has a row the condition picks.
    if ((condition.isEmpty() || scan == KeyScan::ProbeEachKey) && leadingIndex(db, refTable, refColumn)) {
        QString sql = QStringLiteral("WITH RECURSIVE used(x) AS (SELECT (SELECT min(m.%2) FROM %1 m) UNION ALL SELECT "
                                     "(SELECT min(m.%2) FROM %1 m WHERE m.%2 > used.x) FROM used WHERE used.x IS NOT "
                                     "NULL) SELECT x FROM used WHERE x IS NOT NULL")
                          .arg(t, c);
        if (!condition.isEmpty())
            sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 m WHERE m.%2 = used.x AND (").arg(t, c) +
                   condition.sql() + QStringLiteral("))");
        return sql;
    }
    // Otherwise the rows the condition picks (a period through its date index), read once.
    QString sql = QStringLiteral("SELECT m.%2 FROM %1 m WHERE m.%2 IS NOT NULL").arg(t, c);
    if (!condition.isEmpty())
        sql += QStringLiteral(" AND (") + condition.sql() + u')';
    return sql;
}

QList<Stammauswahl::Eintrag> masterRowsUsedBy(const QSqlDatabase &db, const QString &table, const QString &nameColumn,
                                              const QString &order, const QString &refTable, const QString &refColumn,
                                              const SqlFilter &condition, const SqlFilter &masterCondition)
{
    QList<Stammauswahl::Eintrag> out;
    if (condition.matchesNothing() || masterCondition.matchesNothing())
        return out;
    // Inside the subquery an unqualified column is the naming table's, outside it the master's.
    // The master rows are looked up by key from the used keys, never probed one by one: a probe
    // per master row reads the naming rows again for each of them. Equal names keep the order
    // of their keys.
    QString sql = QStringLiteral("SELECT k.lnummer, k.%2 FROM %1 k WHERE ")
                      .arg(Db::quotedName(table), Db::quotedName(nameColumn));
    if (!masterCondition.isEmpty())
        sql += u'(' + masterCondition.sql() + QStringLiteral(") AND ");
    sql += QStringLiteral("k.lnummer IN (") + usedKeys(db, refTable, refColumn, condition) +
           QStringLiteral(") ORDER BY k.%1, k.lnummer").arg(Db::quotedName(order));
    QSqlQuery q(db);
    if (const DbError e = Db::query(q, sql, masterCondition.binds() + condition.binds()))
        throw e;
    while (q.next())
        out.append({q.value(1).toString().trimmed(), q.value(0).toLongLong()});
    return out;
}
