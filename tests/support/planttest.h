#pragma once

#include "plant/upgrade.h"
#include "support/testenvironment.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// Small reads for the tests of plant databases.
namespace PlantTest {

// The world of a test of the upgrade chain: the message titles the tests recognise ("Titel2",
// "Titel3", "Titel5") and a fixed version of the running program, undone at the end.
class UpgradeEnvironment : public TestEnvironment
{
public:
    explicit UpgradeEnvironment(const Upgrade::ProgramVersion &running);
    ~UpgradeEnvironment();
};

// The first value of the first row; "<none>" without a row, the error's text on an error.
QVariant value(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
// The first value of every row, as text ("NULL" for Null).
QStringList column(const QSqlDatabase &db, const QString &sql);
// Every field of every row of a table in key order, as one text.
QString rows(const QSqlDatabase &db, const QString &table);
// The SQL of every table and index and the names of the relations: equal texts, equal structure.
QString structure(const QSqlDatabase &db);
// Gives fields of `table` another type, as an older plant declared them; their values are kept.
DbError declareAs(const QSqlDatabase &db, const QString &table, const QStringList &fields, Schema::Type type);
// Runs the upgrade chain on the file as a plant opening does (on its own connection, with the
// test's connection closed), then reopens the test's connection.
Upgrade::Outcome openAsPlant(const QString &path, const QString &connectionName);

} // namespace PlantTest
