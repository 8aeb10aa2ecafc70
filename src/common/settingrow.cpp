/*
 * Reads and updates the settings row with SQL built around the caller's column text. Both
 * functions report a missing row themselves, because a SELECT or UPDATE that matches nothing is no
 * error in SQL.
 */
#include "common/settingrow.h"

#include "common/plantdb.h"
#include "platform/db.h"
#include "platform/numberederror.h"

#include <QSqlQuery>

namespace {

DbError noRowError()
{
    return DbError::make(DbError::Kind::Other, Fehlernummer::NoCurrentRecord,
                         QStringLiteral("Kein aktueller Datensatz."));
}

} // namespace

namespace SettingRow {

DbError readSetting(QSqlQuery &q, const QString &columns)
{
    // Replaces the caller's query object, so any result it still held is gone.
    q = QSqlQuery(PlantDb::plantDatabase());
    DbError f = Db::query(q, QStringLiteral("SELECT %1 FROM Einstellungen ORDER BY rowid LIMIT 1").arg(columns));
    // Moves onto the row; the caller reads values without calling next() again.
    if (!f && !q.next())
        f = noRowError();
    return f;
}

DbError writeSetting(const QString &zuweisungen, const QVariantList &werte)
{
    QSqlQuery q(PlantDb::plantDatabase());
    DbError f = Db::query(q,
                          QStringLiteral("UPDATE Einstellungen SET %1 "
                                         "WHERE rowid = (SELECT rowid FROM Einstellungen ORDER BY rowid LIMIT 1)")
                              .arg(zuweisungen),
                          werte);
    // Rewriting equal values still counts as one row.
    if (!f && q.numRowsAffected() != 1)
        f = noRowError();
    return f;
}

} // namespace SettingRow
