#pragma once

#include "platform/dberror.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <optional>

// The single rows of `Betrieb1` and `Betrieb2` of a plant. Each table holds one row; every reader
// and writer works on the first row. Field names come from the callers' fixed lists; a field the
// plant does not have (yet) is left out, so that a plant of an older structure still loads.
namespace PlantRow {

// The first row of the table; an empty record when the table has no row.
DbError lesen(const QSqlDatabase &db, const QString &tabelle, QSqlRecord &zeile);
// Writes the values into the first row, in the caller's transaction.
DbError schreiben(const QSqlDatabase &db, const QString &tabelle, const QList<QPair<QString, QVariant>> &werte);
// The value of a field, nothing when the field is missing or Null.
std::optional<QVariant> wert(const QSqlRecord &zeile, const QString &feld);

} // namespace PlantRow
