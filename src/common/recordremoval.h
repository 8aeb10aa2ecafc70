#pragma once

#include "platform/dberror.h"

#include <QSqlDatabase>

// Deleting one journal record through the store of its kind. The kinds kept in a table of their
// own (hourly measured values 43, weighings 44, contracts 45, analyses 46, working times 47) have
// their stores in the areas above the journal's, which register their remove at start-up; every
// other kind is a head in `Vorgänge` with its movements, removed by DocumentStore::remove.
namespace RecordRemoval {

using Remove = DbError (*)(const QSqlDatabase &db, qint64 lnummer);

// The remove of kind `art`, replacing one registered before.
void registerStore(int art, Remove remove);

// Deletes the record `lnummer` of kind `art` with its dependants in one transaction. A kind kept
// in a table of its own whose store has not registered is refused with an error, and nothing is
// deleted.
DbError remove(const QSqlDatabase &db, int art, qint64 lnummer);

} // namespace RecordRemoval
