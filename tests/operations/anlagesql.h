#pragma once

#include "common/plantdb.h"
#include "platform/db.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

// Statements of a fixture on the open plant: a failing one ends the test run at once.
struct AnlageSql
{
    void exec(const char *sql, const QVariantList &v = {}) const
    {
        if (const DbError e = Db::exec(PlantDb::plantDatabase(), QString::fromUtf8(sql), v))
            qFatal("%s: %s", sql, qPrintable(e.text));
    }
    // The first value of the first row; Null when there is none.
    QVariant wert(const QString &sql, const QVariantList &v = {}) const
    {
        QSqlQuery q(PlantDb::plantDatabase());
        if (Db::query(q, sql, v) || !q.next())
            return {};
        return q.value(0);
    }
    qint64 id(const char *sql, const QVariantList &v = {}) const
    {
        return wert(QString::fromUtf8(sql), v).toLongLong();
    }
};
