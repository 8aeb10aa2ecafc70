#pragma once

#include "plant/upgrade.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// Small reads for the tests of plant databases.
namespace PlantTest {

// The first value of the first row; "<none>" without a row, the error's text on an error.
QVariant value(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
// The first value of every row, as text ("NULL" for Null).
QStringList column(const QSqlDatabase &db, const QString &sql);
// Every field of every row of a table in key order, as one text.
QString rows(const QSqlDatabase &db, const QString &table);
// The SQL of every table and index and the names of the relations: equal texts, equal structure.
QString structure(const QSqlDatabase &db);
// Runs the upgrade chain on the file as a plant opening does (on its own connection, with the
// test's connection closed), then reopens the test's connection.
Upgrade::Outcome openAsPlant(const QString &path, const QString &connectionName);

} // namespace PlantTest
