#pragma once

#include "reports/reporthost.h"

#include <QHash>
#include <QSqlQuery>
#include <QVector>

#include <map>

// What a running report-container job asks again for every row: the prepared look-ups and
// sub-table queries, which columns of a prefix the template prints, whether it prints anything
// of a prefix, and the relations of each child table. Filled as the job goes, emptied when the
// next job starts and when it ends, so no statement outlives the job on the plant connection.
struct ReportHost::JobCache
{
    struct Statement
    {
        QSqlQuery query;
        QList<RowColumn> columns;
    };
    std::map<QString, Statement> statements;
    // Where a key column stands in the rows last seen: the rows of one query share their column
    // list, so the place is looked up again only for another list.
    struct ColumnSlot
    {
        const void *of = nullptr;
        int index = -1;
    };
    // Per relation entry: the prefixes and look-ups of its parent and grandparents, its sub-table
    // query, and its two key columns.
    struct Grandparent
    {
        QString prefix;
        QString sql;
    };
    struct Relation
    {
        QString parentPrefix;
        QString parentSql;
        QString subTableSql;
        QList<Grandparent> grandparents;
        ColumnSlot foreignKey; // in the child's rows
        ColumnSlot key;        // in the parent's rows
    };
    QHash<int, Relation> relations;
    // Per prefix, the columns of its rows that the template prints, with their declared names.
    struct UsedColumn
    {
        int column = -1;
        QString name; // the prefix and the column's name
    };
    QHash<QString, QVector<UsedColumn>> usedColumns;
    QHash<QString, bool> prefixUsed;
    QHash<QString, QList<int>> relationsByChild;
    bool relationsIndexed = false;

    // The rows of a keyed query, prepared once per job.
    RowCopy rows(const QString &sql, const QVariantList &values);
    // The same for a parent's look-up by its key: the rows a job looked up are kept for the job,
    // as the positions of a document name the same articles again and again (at most
    // `GemerkteZeilen` keys per look-up, then it starts afresh).
    const RowCopy &parentRows(const QString &sql, const QVariant &key);
    static constexpr int GemerkteZeilen = 4096;
    std::map<QString, QHash<QString, RowCopy>> parents;
    // Whether the running job's template uses any name beginning with `prefix`.
    bool uses(const QString &prefix);
    // The relation entries whose child is `table`, in schema order.
    const QList<int> &relationsOf(const QString &table);
    Relation &relation(int j);
    // Where `name` stands among the columns of `rows`; a column the rows lack raises 3265.
    static int columnOf(ColumnSlot &slot, const RowCopy &rows, const QString &name);
};
