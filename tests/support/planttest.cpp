/*
 * Sets up, reads and reshapes plant databases for tests. value, column and rows turn a failed
 * query into ordinary result text, so a broken statement surfaces in the comparison the test makes
 * anyway. declareAs and openAsPlant change the database itself, the first within one transaction,
 * the second by running the upgrade chain while the named connection is closed.
 */
#include "planttest.h"

#include "platform/db.h"
#include "platform/globals.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace PlantTest {

UpgradeEnvironment::UpgradeEnvironment(const Upgrade::ProgramVersion &running)
{
    g().MeldungTitel2 = QStringLiteral("Titel2");
    g().MeldungTitel3 = QStringLiteral("Titel3");
    g().MeldungTitel5 = QStringLiteral("Titel5");
    Upgrade::setRunningVersion(running);
}

UpgradeEnvironment::~UpgradeEnvironment()
{
    Upgrade::setRunningVersion(std::nullopt);
}

QVariant value(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    if (DbError e = Db::query(q, sql, values))
        return e.text;
    return q.next() ? q.value(0) : QVariant(QStringLiteral("<none>"));
}

QStringList column(const QSqlDatabase &db, const QString &sql)
{
    QStringList out;
    QSqlQuery q(db);
    if (DbError e = Db::query(q, sql))
        return {e.text};
    while (q.next())
        out << (q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString());
    return out;
}

QString rows(const QSqlDatabase &db, const QString &table)
{
    QStringList out;
    QSqlQuery q(db);
    // The table needs a field Lnummer, or the error's text is the result. Rows run on without a
    // mark between them: two rows give "Lnummer=1,X=a,Lnummer=2,X=b". A Null reads like an empty
    // text.
    if (DbError e = Db::query(q, QStringLiteral("SELECT * FROM %1 ORDER BY Lnummer").arg(Schema::quoted(table))))
        return e.text;
    while (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            out << q.record().fieldName(i) + QLatin1Char('=') + q.value(i).toString();
    return out.join(QLatin1Char(','));
}

QString structure(const QSqlDatabase &db)
{
    QStringList out;
    QSqlQuery q(db);
    // SQLite keeps no SQL for the indexes it makes itself. Ordering by name hides the order of
    // creation.
    Db::query(q, QStringLiteral("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY name"));
    while (q.next())
        out << q.value(0).toString();
    for (const auto &r : Schema::readRelations(db))
        out << r.name;
    return out.join(QLatin1Char('\n'));
}

DbError declareAs(const QSqlDatabase &db, const QString &table, const QStringList &fields, Schema::Type type)
{
    Schema::Transaction t(db);
    if (t.beginError())
        return t.beginError();
    for (const QString &name : fields) {
        // Read anew in each pass, as the change before has altered the table's definition.
        const auto def = Schema::readTable(db, table);
        const Schema::Field *f = def ? def->field(name) : nullptr;
        if (!f)
            return DbError::make(DbError::Kind::Other, -1, name + QStringLiteral(" not found"));
        Schema::Field changed = *f;
        changed.type = type;
        if (DbError e = Schema::apply(db, Schema::Change::alterField(table, changed)))
            return e;
    }
    return t.commit();
}

Upgrade::Outcome openAsPlant(const QString &path, const QString &connectionName)
{
    Db::close(connectionName);
    const auto o = Upgrade::DatenbankAnpassen1(path);
    Db::openExisting(path, connectionName);
    return o;
}

} // namespace PlantTest
