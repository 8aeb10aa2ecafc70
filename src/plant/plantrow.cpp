/*
 * Reads and updates the first row of one of two known tables, with SQL text built around the table
 * name. Both database functions check that name before anything else, and the record that `lesen`
 * fills is what `wert` looks fields up in. `schreiben` first asks the table which columns it has
 * and builds its UPDATE from those alone.
 */
#include "plantrow.h"

#include "platform/db.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QStringList>

namespace PlantRow {

namespace {
// A table name cannot be bound as an SQL parameter, so only these two exact spellings get into the
// statements.
bool isKnownTable(const QString &tabelle)
{
    return tabelle == u"Betrieb1" || tabelle == u"Betrieb2";
}
} // namespace

DbError lesen(const QSqlDatabase &db, const QString &tabelle, QSqlRecord &zeile)
{
    if (!isKnownTable(tabelle))
        return DbError::make(DbError::Kind::Other, 0, QStringLiteral("Unbekannte Tabelle %1").arg(tabelle));
    QSqlQuery q(db);
    if (DbError e = Db::query(q, QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(tabelle)))
        return e;
    zeile = q.next() ? q.record() : QSqlRecord();
    return {};
}

DbError schreiben(const QSqlDatabase &db, const QString &tabelle, const QList<QPair<QString, QVariant>> &werte)
{
    if (!isKnownTable(tabelle))
        return DbError::make(DbError::Kind::Other, 0, QStringLiteral("Unbekannte Tabelle %1").arg(tabelle));
    QSqlQuery q(db);
    if (DbError e = Db::query(q, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(tabelle)))
        return e;
    const QSqlRecord felder = q.record();
    q.finish();
    QStringList zuweisungen;
    QVariantList binds;
    for (const auto &[feld, wert] : werte) {
        if (felder.indexOf(feld) < 0)
            continue;
        zuweisungen << QStringLiteral("\"%1\" = ?").arg(feld);
        binds << wert;
    }
    // With no known field left the SET list would be empty, so the call ends as a success without
    // writing.
    if (zuweisungen.isEmpty())
        return {};
    return Db::exec(db,
                    QStringLiteral("UPDATE %1 SET %2 WHERE rowid = (SELECT rowid FROM %1 LIMIT 1)")
                        .arg(tabelle, zuweisungen.join(QStringLiteral(", "))),
                    binds);
}

std::optional<QVariant> wert(const QSqlRecord &zeile, const QString &feld)
{
    const int i = zeile.indexOf(feld);
    if (i < 0 || zeile.isNull(i))
        return std::nullopt;
    return zeile.value(i);
}

} // namespace PlantRow
