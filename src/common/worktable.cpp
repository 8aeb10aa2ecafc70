/*
 * Takes a table's declaration from the main schema and runs it again for the temp schema, so the
 * copy starts without rows. Indexes and triggers are separate schema entries and are not copied.
 */
#include "worktable.h"

#include "platform/db.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace WorkTable {

DbError anlegen(const QSqlDatabase &db, const QString &name)
{
    QSqlQuery q(db);
    if (const DbError e = Db::query(q, QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE name = ?"), {name}))
        return e;
    if (q.next())
        return {};
    if (const DbError e = Db::query(
            q, QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type = 'table' AND name = ?"), {name}))
        return e;
    if (!q.next())
        return DbError::make(DbError::Kind::Other, 0, QStringLiteral("no such table: ") + name);
    QString sql = q.value(0).toString();
    // Anchored at the start, so only the leading keywords change and the column declarations stay
    // as they are.
    sql.replace(QRegularExpression(QStringLiteral("^CREATE TABLE"), QRegularExpression::CaseInsensitiveOption),
                QStringLiteral("CREATE TEMP TABLE"));
    return Db::exec(db, sql);
}

} // namespace WorkTable
