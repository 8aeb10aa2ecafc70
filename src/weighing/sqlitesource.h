#pragma once

#include "sourcedatabase.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <functional>

// The two reads of a source on a SQLite connection: the stand-in's own file, or the working copy
// that the reader of the older engine's files fills. Names are resolved once per table.
class SqliteSource : public SourceDatabase
{
public:
    // `ensureTable` runs before a table is first looked for (the working copy fills it then),
    // telling `watch` the rows it has copied; `indexed` makes an index for each column a `wo`
    // reads by, which only a working copy may.
    using EnsureTable = std::function<SourceError(const QString &table, const std::function<bool(qint64)> &watch)>;
    SqliteSource(const QString &connectionName, bool indexed, EnsureTable ensureTable = {});
    ~SqliteSource() override;

    SourceError alle(const QString &table, const QStringList &columns, const QStringList &orderBy,
                     SourceRows &out) override;
    SourceError wo(const QString &table, const QStringList &columns, const QString &column, const QVariant &value,
                   SourceRows &out) override;

private:
    struct Table
    {
        QString name;
        QHash<QString, QString> columns; // lower case -> real name
    };
    SourceError table(const QString &name, const Table *&out);
    SourceError columnList(const Table &t, const QStringList &columns, QString &out);
    SourceError run(QSqlQuery &q, const QString &table, int columns, SourceRows &out);

    QString m_connection;
    bool m_indexed;
    EnsureTable m_ensureTable;
    QHash<QString, Table> m_tables;      // lower case -> table
    QHash<QString, QSqlQuery> m_queries; // prepared once per text
};
