#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <utility>

// The head columns that a journal record which is no business document (production, fuelling)
// writes alike: the built-in address as its customer, the built-in rows where a document names a
// catalogue row, and empty or neutral values for addresses, VAT, payment and discounts.
namespace FesterKopf {

using Felder = QList<std::pair<QString, QVariant>>;

// Those columns; the caller adds its own. Throws DbError.
Felder felder(const QSqlDatabase &db);

// Writes a head with its movements replaced: for action 3 the row `lnummer` after its change
// stamp, its movements deleted (0 when the row no longer exists, nothing written), else a new
// row stamped by the action. The key of the row written. Throws DbError.
qint64 schreiben(const QSqlDatabase &db, int aktion, qint64 lnummer, const Felder &felder);

} // namespace FesterKopf
