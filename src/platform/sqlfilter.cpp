/*
 * Builds the condition of an SQL statement piece by piece, with its bound values beside it, and
 * writes out column lists for joined tables. The filter methods phrase a condition with ? marks
 * and hand it to add, which joins it with "and" and appends the values, so marks and values stay
 * in the same order. Those methods quote the column name and bind the values instead of writing
 * them into the text.
 */
#include "sqlfilter.h"

#include "db.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

SqlFilter::SqlFilter(const QString &condition, const QVariantList &binds) : m_sql(condition), m_binds(binds) {}

SqlFilter &SqlFilter::add(const QString &clause, const QVariantList &binds)
{
    if (clause.isEmpty())
        return *this;
    // No brackets are added, so a clause with an outer "or" has to bring its own.
    m_sql = m_sql.isEmpty() ? clause : m_sql + QStringLiteral(" and ") + clause;
    m_binds += binds;
    return *this;
}

SqlFilter &SqlFilter::in(const QString &column, const QVariantList &values)
{
    if (values.isEmpty()) {
        m_nothing = true;
        // An empty list matches no row; leaving the condition out would let every row through.
        return add(QStringLiteral("0 = 1"));
    }
    QStringList marks(values.size(), QStringLiteral("?"));
    return add(QStringLiteral("%1 in (%2)").arg(Db::quotedName(column), marks.join(u',')), values);
}

SqlFilter &SqlFilter::datePart(const QString &column, DatePart part, int value)
{
    // Positions in yyyymmdd, counted from 1: in "20240315" the month is characters 5 and 6, the
    // day 7 and 8. The cast turns "03" into 3, so value is a plain number.
    const int start = part == DatePart::Year ? 1 : part == DatePart::Month ? 5 : 7;
    const int length = part == DatePart::Year ? 4 : 2;
    return add(
        QStringLiteral("CAST(substr(%1, %2, %3) AS INTEGER) = ?").arg(Db::quotedName(column)).arg(start).arg(length),
        {value});
}

SqlFilter &SqlFilter::datePrefix(const QString &column, const QString &prefix)
{
    // Every text that begins with the prefix and goes on with digits sorts before prefix + ":",
    // the character after "9".
    const QString c = Db::quotedName(column);
    // With "202403" the range takes in "20240331" and leaves out "20240401".
    return add(QStringLiteral("%1 >= ? and %1 < ?").arg(c), {prefix, prefix + u':'});
}

SqlFilter &SqlFilter::dateFrom(const QString &column, const QString &yyyymmdd)
{
    return add(QStringLiteral("%1 >= ?").arg(Db::quotedName(column)), {yyyymmdd});
}

SqlFilter &SqlFilter::dateTo(const QString &column, const QString &yyyymmdd)
{
    return add(QStringLiteral("%1 <= ?").arg(Db::quotedName(column)), {yyyymmdd});
}

QString SqlFilter::whereClause() const
{
    return m_sql.isEmpty() ? QString() : QStringLiteral(" where ") + m_sql;
}

namespace Db {

QString quotedName(const QString &name)
{
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

// Works in two passes, since a name is known to be shared only once all tables are read. If A and
// B both have Nr, A's comes out as "A"."Nr" AS "A.Nr"; a name found once gets no AS. A failed
// query, a table without columns or an unknown chosen column gives an empty text.
QString expandStars(const QSqlDatabase &db, const QList<TableAlias> &tables)
{
    QList<QStringList> columns;
    QHash<QString, int> seen; // column name folded -> number of tables that have it
    for (const TableAlias &t : tables) {
        QSqlQuery q(db);
        if (Db::query(q, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {t.table}))
            return {};
        QStringList names;
        while (q.next())
            names << q.value(0).toString();
        if (names.isEmpty())
            return {};
        if (!t.columns.isEmpty()) {
            QStringList chosen;
            for (const QString &c : t.columns) {
                const auto it = std::find_if(names.begin(), names.end(),
                                             [&](const QString &n) { return n.compare(c, Qt::CaseInsensitive) == 0; });
                if (it == names.end())
                    return {};
                // Keeps the table's own spelling, in the order the caller chose.
                chosen << *it;
            }
            names = chosen;
        }
        for (const QString &n : names)
            ++seen[n.toCaseFolded()];
        columns << names;
    }
    QStringList out;
    for (int i = 0; i < tables.size(); ++i) {
        const TableAlias &t = tables[i];
        const QString prefix = quotedName(t.alias.isEmpty() ? t.table : t.alias) + u'.';
        for (const QString &n : columns[i]) {
            if (seen.value(n.toCaseFolded()) > 1)
                out << prefix + quotedName(n) + QStringLiteral(" AS ") + quotedName(t.table + u'.' + n);
            else
                out << prefix + quotedName(n);
        }
    }
    return out.join(QStringLiteral(", "));
}

QStringList expandedNames(const QSqlDatabase &db, const QList<TableAlias> &tables)
{
    QStringList out;
    for (const TableAlias &t : tables) {
        QSqlQuery q(db);
        if (Db::query(q, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {t.table}))
            continue;
        while (q.next()) {
            const QString n = q.value(0).toString();
            if (!t.columns.isEmpty() && !t.columns.contains(n, Qt::CaseInsensitive))
                continue;
            // Both forms are listed, because whether expandStars puts the table in the name
            // depends on the other tables.
            out << n << t.table + u'.' + n;
        }
    }
    return out;
}

} // namespace Db
