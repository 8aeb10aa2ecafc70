#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

// A WHERE condition (without the word WHERE) with its bound values, built clause by clause. What
// comes from outside (a typed text, a chosen year, a key) is always a bound value and never part
// of the text; column names come from the program's fixed lists. A list of chosen entries that
// turns out empty makes the filter match nothing: the caller then runs no query at all.
class SqlFilter
{
public:
    enum class DatePart { Year, Month, Day };

    SqlFilter() = default;
    explicit SqlFilter(const QString &condition, const QVariantList &binds = {});

    const QString &sql() const { return m_sql; }
    const QVariantList &binds() const { return m_binds; }
    bool isEmpty() const { return m_sql.isEmpty(); }
    // True once a list of values was empty: no row can match.
    bool matchesNothing() const { return m_nothing; }

    // Appends " and " and the clause (the clause alone when the filter is still empty). A clause
    // holding "or" is joined as it is: the caller writes its parentheses.
    SqlFilter &add(const QString &clause, const QVariantList &binds = {});
    // column IN (?, ...) with the values bound; an empty list matches nothing.
    SqlFilter &in(const QString &column, const QVariantList &values);

    // Clauses on the eight-digit date texts year, month, day. A part compares as the number it
    // spells ("03" is month 3), as the older engine compared a cut-out part with a number.
    SqlFilter &datePart(const QString &column, DatePart part, int value);
    // The dates whose text begins with `prefix` (a year, year and month, or a whole date): a range
    // on the zero-padded text, so that an index on the column serves it.
    SqlFilter &datePrefix(const QString &column, const QString &prefix);
    // From and to an eight-digit date, both included.
    SqlFilter &dateFrom(const QString &column, const QString &yyyymmdd);
    SqlFilter &dateTo(const QString &column, const QString &yyyymmdd);

    // " where " and the condition, or "" for an empty filter.
    QString whereClause() const;

    bool operator==(const SqlFilter &other) const = default;

private:
    QString m_sql;
    QVariantList m_binds;
    bool m_nothing = false;
};

namespace Db {

// An SQL name in double quotes.
QString quotedName(const QString &name);

// A table of a joined query, the alias it goes by ("" = its own name) and the columns taken from
// it (none: every column).
struct TableAlias
{
    QString table;
    QString alias;
    QStringList columns;
};
// The select list that stands for "T1.*, T2.*, ...": every column of each table in turn, and a
// name that more than one of the tables has, named "Table.Field" as the older engine named it,
// so that a reader of the joined rows finds each column under one name. Empty when a table is
// missing.
QString expandStars(const QSqlDatabase &db, const QList<TableAlias> &tables);
// The names by which an order may name the columns of that list: each column plain and as
// "Table.Field".
QStringList expandedNames(const QSqlDatabase &db, const QList<TableAlias> &tables);

} // namespace Db
