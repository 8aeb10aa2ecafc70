#include "masterrows.h"

#include "platform/db.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>

namespace {

// Whether an index of `table` leads with `column`. The answer is kept for the file and its schema
// version: the lists of an evaluation ask it of the same columns each time they are filled. It
// only chooses how keys are read, never which keys.
bool leadingIndex(const QSqlDatabase &db, const QString &table, const QString &column)
{
    const int version = Db::schemaVersion(db);
    const QString key =
        QStringList{db.databaseName(), QString::number(version), table.toLower(), column.toLower()}.join(QChar(0x1f));
    static QHash<QString, bool> bekannt;
    if (const auto it = bekannt.constFind(key); version >= 0 && it != bekannt.constEnd())
        return *it;
    QSqlQuery q(db);
    if (const DbError e = Db::query(q,
                                    QStringLiteral("SELECT 1 FROM pragma_index_list(?) l JOIN pragma_index_info(l.name) "
                                                   "i WHERE i.seqno = 0 AND i.name = ? COLLATE NOCASE LIMIT 1"),
                                    {table, column}))
        throw e;
    const bool da = q.next();
    // Files and schema versions come and go: a long session keeps a bounded number of answers.
    if (bekannt.size() >= 256)
        bekannt.clear();
    if (version >= 0)
        bekannt.insert(key, da);
    return da;
}

// Whether `condition` picks at most `limit` rows of `table` (quoted): reads up to one more.
bool picksFew(const QSqlDatabase &db, const QString &table, const SqlFilter &condition, int limit)
{
    QSqlQuery q(db);
    if (const DbError e = Db::query(q,
                                    QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 m WHERE ").arg(table) +
                                        condition.sql() + QStringLiteral(" LIMIT %1)").arg(limit + 1),
                                    condition.binds()))
        throw e;
    return q.next() && q.value(0).toInt() <= limit;
}

} // namespace

KeySubquery usedKeys(const QSqlDatabase &db, const QString &refTable, const QString &refColumn, const SqlFilter &condition,
                     KeyScan scan, std::optional<bool> *fewRows)
{
    const QString t = Db::quotedName(refTable);
    const QString c = Db::quotedName(refColumn);
    // A step from one distinct key to the next (where an index leads with the key, or with the
    // condition's column and then the key) instead of a read of every row.
    const auto steps = [&](const QString &within, const QVariantList &binds) {
        return KeySubquery{QStringLiteral("WITH RECURSIVE used(x) AS (SELECT (SELECT min(m.%2) FROM %1 m%3) UNION ALL "
                                          "SELECT (SELECT min(m.%2) FROM %1 m WHERE %4m.%2 > used.x) FROM used WHERE "
                                          "used.x IS NOT NULL) SELECT x FROM used WHERE x IS NOT NULL")
                               .arg(t, c, within.isEmpty() ? QString() : QStringLiteral(" WHERE (") + within + u')',
                                    within.isEmpty() ? QString() : u'(' + within + QStringLiteral(") AND ")),
                           binds + binds};
    };
    // Reading a few hundred picked rows costs less than asking each of thousands of keys.
    constexpr int FewRows = 1024;
    if (scan == KeyScan::StepWithinCondition && !condition.isEmpty())
        return steps(condition.sql(), condition.binds());
    const auto few = [&] {
        std::optional<bool> eigene;
        std::optional<bool> &f = fewRows ? *fewRows : eigene;
        if (!f)
            f = picksFew(db, t, condition, FewRows);
        return *f;
    };
    if (((condition.isEmpty() && scan != KeyScan::EveryRow) || (scan == KeyScan::ProbeEachKey && !few())) &&
        leadingIndex(db, refTable, refColumn)) {
        KeySubquery k = steps(QString(), {});
        if (!condition.isEmpty()) {
            k.sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 m WHERE m.%2 = used.x AND (").arg(t, c) +
                     condition.sql() + QStringLiteral("))");
            k.binds = condition.binds();
        }
        return k;
    }
    // Otherwise the rows the condition picks (a period through its date index), read once.
    QString sql = QStringLiteral("SELECT m.%2 FROM %1 m WHERE m.%2 IS NOT NULL").arg(t, c);
    if (!condition.isEmpty())
        sql += QStringLiteral(" AND (") + condition.sql() + u')';
    return {sql, condition.binds()};
}

namespace {

// The lists read last, each with the connection's change stamp and schema version it was read
// under.
struct KeptList
{
    Db::ChangeStamp stamp;
    int schema = -1;
    QList<Stammauswahl::Eintrag> entries;
};

QHash<QString, KeptList> &keptLists()
{
    static QHash<QString, KeptList> lists;
    return lists;
}

} // namespace

QList<Stammauswahl::Eintrag> keptEntries(const QSqlDatabase &db, const QStringList &names,
                                         const QList<const SqlFilter *> &conditions,
                                         const std::function<QList<Stammauswahl::Eintrag>()> &read)
{
    QStringList k{db.connectionName(), db.databaseName()};
    k << names;
    for (const SqlFilter *c : conditions) {
        k << c->sql();
        for (const QVariant &v : c->binds())
            k << QString::fromLatin1(v.metaType().name()) << (v.isNull() ? QStringLiteral("\\N") : v.toString());
    }
    const QString key = k.join(QChar(0x1f));
    const Db::ChangeStamp stamp = Db::changeStamp(db);
    const int schema = Db::schemaVersion(db);
    if (const auto it = keptLists().constFind(key);
        it != keptLists().constEnd() && it->stamp == stamp && it->schema == schema && schema >= 0)
        return it->entries;
    QList<Stammauswahl::Eintrag> out = read();
    // A long session keeps a bounded number of lists.
    if (keptLists().size() >= 64)
        keptLists().clear();
    keptLists().insert(key, KeptList{stamp, schema, out});
    return out;
}

namespace {

// The rows of masterRowsUsedBy, read.
QList<Stammauswahl::Eintrag> masterRowsRead(const QSqlDatabase &db, const QString &table, const QString &nameColumn,
                                            const QString &order, const QString &refTable, const QString &refColumn,
                                            const SqlFilter &condition, const SqlFilter &masterCondition, KeyScan scan,
                                            int limit)
{
    QList<Stammauswahl::Eintrag> out;
    const auto lesen = [&](const QString &sql, const QVariantList &binds) {
        QSqlQuery q(db);
        q.setForwardOnly(true); // thousands of rows are read once: no cache of them
        if (const DbError e = Db::query(q, sql, binds))
            throw e;
        while (q.next())
            out.append({q.value(1).toString().trimmed(), q.value(0).toLongLong()});
    };
    // The first entries of a list of nearly every master (suppliers as many as the articles):
    // the first masters in their order, through the index on it, each asked whether a row
    // names it, instead of every named master looked up and sorted. When the first of them do
    // not give enough entries, the masters named are few and are read as below. Without an index
    // on either side the walk would read far more than the set query.
    if (scan == KeyScan::EveryRow && limit > 0 && condition.isEmpty() && masterCondition.isEmpty() &&
        leadingIndex(db, table, order) && leadingIndex(db, refTable, refColumn)) {
        constexpr int Window = 1024;
        const QString n = Db::quotedName(nameColumn);
        const QString o = Db::quotedName(order);
        const QString spalten = nameColumn.compare(order, Qt::CaseInsensitive) == 0 ? n : n + u',' + o;
        lesen(QStringLiteral("SELECT k.lnummer, k.%2 FROM (SELECT lnummer, %3 FROM %1 ORDER BY %4, lnummer LIMIT %5) "
                             "k WHERE EXISTS (SELECT 1 FROM %6 m WHERE m.%7 = k.lnummer) ORDER BY k.%4, k.lnummer "
                             "LIMIT %8")
                  .arg(Db::quotedName(table), n, spalten, o, QString::number(Window), Db::quotedName(refTable),
                       Db::quotedName(refColumn), QString::number(limit)),
              {});
        if (out.size() >= limit)
            return out;
        out.clear();
    }
    // Inside the subquery an unqualified column is the naming table's, outside it the master's.
    // The master rows are looked up by key from the used keys, never probed one by one: a probe
    // per master row reads the naming rows again for each of them. Equal names keep the order
    // of their keys.
    QString sql = QStringLiteral("SELECT k.lnummer, k.%2 FROM %1 k WHERE ")
                      .arg(Db::quotedName(table), Db::quotedName(nameColumn));
    if (!masterCondition.isEmpty())
        sql += u'(' + masterCondition.sql() + QStringLiteral(") AND ");
    const KeySubquery keys = usedKeys(db, refTable, refColumn, condition, scan);
    sql += QStringLiteral("k.lnummer IN (") + keys.sql + QStringLiteral(") ORDER BY k.%1, k.lnummer").arg(Db::quotedName(order));
    if (limit >= 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    lesen(sql, masterCondition.binds() + keys.binds);
    return out;
}

} // namespace

QList<Stammauswahl::Eintrag> masterRowsUsedBy(const QSqlDatabase &db, const QString &table, const QString &nameColumn,
                                              const QString &order, const QString &refTable, const QString &refColumn,
                                              const SqlFilter &condition, const SqlFilter &masterCondition,
                                              KeyScan scan, int limit)
{
    if (condition.matchesNothing() || masterCondition.matchesNothing())
        return {};
    return keptEntries(db,
                       {QStringLiteral("masterRowsUsedBy"), table, nameColumn, order, refTable, refColumn,
                        QString::number(int(scan)), QString::number(limit)},
                       {&condition, &masterCondition}, [&] {
                           return masterRowsRead(db, table, nameColumn, order, refTable, refColumn, condition,
                                                 masterCondition, scan, limit);
                       });
}
