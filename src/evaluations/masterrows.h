#pragma once

#include "stammauswahl.h"

#include "platform/sqlfilter.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The rows of the master table `table` that at least one row of `refTable` names through
// `refColumn` (a key of `table`'s `lnummer`), each shown by its `nameColumn` trimmed and carrying
// its key, in the order of the column `order`. `condition` narrows the naming rows (its columns are
// `refTable`'s: the period, the record kind), `masterCondition` the master rows ("aktiv <> 0").
// One set query driven from the naming rows, whatever the number of master rows; names come from
// the callers' fixed lists, values are bound. Throws DbError.
QList<Stammauswahl::Eintrag> masterRowsUsedBy(const QSqlDatabase &db, const QString &table, const QString &nameColumn,
                                              const QString &order, const QString &refTable, const QString &refColumn,
                                              const SqlFilter &condition = {}, const SqlFilter &masterCondition = {});

// How the keys a condition picks are found: from the rows the condition picks, or, for few keys
// over many rows where an index leads with the key and the condition's column, by asking for
// each distinct key whether it has such a row.
enum class KeyScan { PickedRows, ProbeEachKey };

// A subquery of the distinct non-Null values of `refColumn` among the rows of `refTable` (alias m)
// that `condition` picks, its binds those of `condition`. Throws DbError.
QString usedKeys(const QSqlDatabase &db, const QString &refTable, const QString &refColumn,
                 const SqlFilter &condition = {}, KeyScan scan = KeyScan::PickedRows);
