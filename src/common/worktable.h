#pragma once

#include "platform/dberror.h"

#include <QSqlDatabase>
#include <QString>

// The work tables of the evaluations are the plant's tables of the same name made again as TEMP
// tables on the connection: an unqualified name then means the connection's own copy, so the
// report job (same connection) reads it and two workstations never print each other's rows.
namespace WorkTable {

// Makes the TEMP copy of the plant's table `name` (its declaration, length checks included) when
// the connection has none yet. `name` comes from the program's fixed names.
DbError anlegen(const QSqlDatabase &db, const QString &name);

} // namespace WorkTable
