#pragma once

// Checks that a list read through a new index gives the rows in the order it gave before.

#include "common/datacontrol.h"
#include "plant/upgrade.h"
#include "platform/db.h"

#include <QSqlQuery>
#include <QStringList>

namespace Listenvergleich {

// The keys of every row of the list in its order; unread chunks are read as they are asked for.
inline QList<qint64> schluessel(const DataControl &d, const QString &feld = QStringLiteral("lnummer"))
{
    QList<qint64> k;
    for (int r = 0; r < d.recordCount(); ++r)
        k << d.value(r, feld).toLongLong();
    return k;
}

// The steps of the plan of the list's first chunk, joined by '|'.
inline QString plan(const DataControl &d)
{
    QSqlQuery q(d.database());
    if (Db::query(q, QStringLiteral("EXPLAIN QUERY PLAN ") + d.recordSource() + QStringLiteral(" LIMIT 257 OFFSET 0"),
                  d.binds()))
        return QStringLiteral("(no plan)");
    QStringList details;
    while (q.next())
        details << q.value(3).toString();
    return details.join(u'|');
}

// The keys the list's statement gives, read in chunks, with that index dropped; the speed
// indexes are made again afterwards.
inline QList<qint64> schluesselOhne(const DataControl &d, const QString &index,
                                    const QString &feld = QStringLiteral("lnummer"))
{
    QSqlQuery drop(d.database());
    if (Db::query(drop, QStringLiteral("DROP INDEX \"%1\"").arg(index)))
        return {};
    DataControl vorher;
    vorher.setDatabase(d.database());
    vorher.setRecordSource(d.recordSource(), d.binds());
    vorher.setChunked(true);
    QList<qint64> k;
    if (vorher.refresh())
        k = schluessel(vorher, feld);
    vorher.release();
    Upgrade::ensureSpeedIndexes(d.database());
    return k;
}

} // namespace Listenvergleich
