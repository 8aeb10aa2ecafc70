#pragma once

#include "platform/globals.h"

#include <QSqlDatabase>

// Refreshes the shared defaults from the open plant: the year range of the year lists and the key
// of the built-in row ("nicht zugeordnet", aktiv = -1) of every master table. A table without
// such a row, or whose reading fails, leaves its value as it was; nothing is reported.
void StandardwerteLaden();
// Back to 0 / no year range: a plant switch must not hand the old plant's keys to the new one.
void ResetDefaults();

// The keys of the built-in rows of the plant on `db`, read there and then (0 for a table without
// such a row): what a store writes where its request names no row of a catalogue. Throws DbError.
BuiltInRows readBuiltInRows(const QSqlDatabase &db);
