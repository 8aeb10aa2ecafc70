#pragma once

#include "platform/dberror.h"

#include <QString>
#include <QVariantList>

class QSqlQuery;

// The single row of `Einstellungen` on the open plant, as the settings pages read and write it:
// the first row by rowid. A plant without that row gives error 3021, as a record set without a
// current row did.
namespace SettingRow {
// Reads `columns` (a fixed list of column names); on success `q` stands on the row.
DbError readSetting(QSqlQuery &q, const QString &columns);
// Sets the fixed `zuweisungen` ("a = ?, b = ?") with the bound `werte`.
DbError writeSetting(const QString &zuweisungen, const QVariantList &werte);
} // namespace SettingRow
