#include "stampvalues.h"

#include "plantdb.h"
#include "sqlidentifier.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"

#include <QDateTime>
#include <QSqlQuery>

#include <optional>

namespace {

// The stored name of a table of the database; a name the database does not hold is refused,
// so that no text from elsewhere ever becomes part of a statement.
QString storedTableName(const QSqlDatabase &db, const QString &tabelle)
{
    std::optional<QString> name;
    if (const DbError e = Db::queryKept(
            db, QStringLiteral("select name from sqlite_master where type = 'table' and name = ? collate nocase"),
            {tabelle.trimmed()}, [&](QSqlQuery &q) {
                if (q.next())
                    name = q.value(0).toString();
            }))
        throw e;
    if (!name)
        throw DbError::make(DbError::Kind::Other, 0, QStringLiteral("Die Tabelle '%1' gibt es nicht").arg(tabelle));
    return quoted(*name);
}

void stampRow(const QSqlDatabase &db, const QString &tabelle, qint64 key, int modus)
{
    if (modus != 3 && modus != 4 && modus != 5)
        return;
    const auto [benutzer, datum, zeit] = stampValuesNow();
    QString sql = QStringLiteral("update %1 set LNrAenderung = ?, DatumAenderung = ?, UhrzeitAenderung = ?");
    QVariantList werte{benutzer, datum, zeit};
    if (modus != 3) {
        sql += QStringLiteral(", LNrAnlage = ?, DatumAnlage = ?, UhrzeitAnlage = ?");
        werte << benutzer << datum << zeit;
    }
    sql += QStringLiteral(" where lnummer = ?");
    werte << key;
    TransactionGuard guard(db);
    if (guard.beginError())
        throw guard.beginError();
    // Every save stamps its row: the statement of each table is kept, only the values bound anew.
    if (const DbError e = Db::queryKept(db, sql.arg(tabelle), werte, [](QSqlQuery &) {}))
        throw e;
    if (const DbError e = guard.commit())
        throw e;
}

} // namespace

StampValues stampValuesNow()
{
    const QDateTime jetzt = Clock::now();
    return {g().BenutzerNr, jetzt.toString(QStringLiteral("yyyyMMdd")), jetzt.toString(QStringLiteral("HHmmss"))};
}

void AenderungStempeln(const QString &tabelle, qint64 lnummer, int modus)
{
    DbError e;
    const QSqlDatabase db = PlantDb::plantDatabase(&e);
    if (e)
        throw e;
    stampRow(db, storedTableName(db, tabelle), lnummer, modus);
}

void AenderungStempeln(const QSqlDatabase &db, const QString &tabelle, qint64 lnummer, int modus)
{
    stampRow(db, storedTableName(db, tabelle), lnummer, modus);
}
