#pragma once

#include "stammauswahl.h"

#include "platform/sqlfilter.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

// How the keys that the naming rows hold are found. All give the same keys; they differ in what
// they read.
enum class KeyScan {
    // The rows the condition picks (a period through its date index), read once; without a
    // condition, where an index leads with the key, a step from each distinct key to the next.
    PickedRows,
    // For few keys over many rows, where an index leads with the key and the condition's column:
    // each distinct key asked whether it has a row the condition picks. A condition that picks
    // few rows (a day, a month; served by an index of its own) has them read instead.
    ProbeEachKey,
    // For few keys among the many rows an equality condition picks ("Art = 42"), where an index
    // leads with the condition's column and then the key: a step from each key to the next
    // within the condition.
    StepWithinCondition,
    // Every naming row read even where an index leads with the key: when nearly every row names
    // a key of its own (each article its own supplier), a step per key costs more than the read.
    EveryRow,
};

// The rows of the master table `table` that at least one row of `refTable` names through
// `refColumn` (a key of `table`'s `lnummer`), each shown by its `nameColumn` trimmed and carrying
// its key, in the order of the column `order`, equal names by key. `condition` narrows the
// naming rows (its columns are `refTable`'s: the period, the record kind), `masterCondition` the
// master rows ("aktiv <> 0"); `limit` keeps the first rows of that order (-1: all). One set query driven from the naming rows, whatever the number of
// master rows; names come from the callers' fixed lists, values are bound. Throws DbError.
QList<Stammauswahl::Eintrag> masterRowsUsedBy(const QSqlDatabase &db, const QString &table, const QString &nameColumn,
                                              const QString &order, const QString &refTable, const QString &refColumn,
                                              const SqlFilter &condition = {}, const SqlFilter &masterCondition = {},
                                              KeyScan scan = KeyScan::PickedRows, int limit = -1);

// A subquery of the distinct non-Null values of `refColumn` among the rows of `refTable` (alias m)
// that `condition` picks, with its binds. `fewRows` keeps, for several columns of one table under
// one condition, whether the condition picks few rows: asked of the first, known to the rest.
// Throws DbError.
struct KeySubquery
{
    QString sql;
    QVariantList binds;
};
KeySubquery usedKeys(const QSqlDatabase &db, const QString &refTable, const QString &refColumn,
                     const SqlFilter &condition = {}, KeyScan scan = KeyScan::PickedRows,
                     std::optional<bool> *fewRows = nullptr);

// The entries `read` gives, kept with the connection's change stamp and schema version: asked
// again under the same stamp and version (nothing written since, by any connection), with the
// same `names` and conditions (their texts and values), they are given without a read. An
// evaluation refills its lists whenever its period is set or left, mostly with nothing changed.
// Throws what `read` throws.
QList<Stammauswahl::Eintrag> keptEntries(const QSqlDatabase &db, const QStringList &names,
                                         const QList<const SqlFilter *> &conditions,
                                         const std::function<QList<Stammauswahl::Eintrag>()> &read);
