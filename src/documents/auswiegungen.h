#pragma once

#include "platform/dberror.h"

#include <QList>
#include <QSqlDatabase>

// The rows of one weighing ticket: which chosen weighings make a ticket, which of two comes
// first, and the work table `AusWiegungen` the ticket template reads. The work table is a
// temporary table of that name on the plant connection, so two workstations printing tickets
// at once never see each other's rows, and the report layer (same connection) reads it in place
// of the plant's table.
namespace AusWiegungen {

// Result codes of the check.
inline constexpr int Ok = 0;
inline constexpr int WithoutTare = 1;
inline constexpr int VehicleTare = 2;
inline constexpr int Anzahl = 3;
inline constexpr int Leerverwiegung = 10;

// The code for the weighings `auswahl` (their `lnummer`): one weighing needs a tare (mode 1 or
// 2) and may not be an empty weighing itself; of two none may take its tare from the vehicles.
// A weighing that is gone is a failure (3021).
DbError kontrolle(const QSqlDatabase &db, const QList<qint64> &auswahl, int *code);
// Of two weighings the heavier, the gross weighing, comes first; equal weights change places, a
// first weighing of 0 or less keeps the order.
DbError reihenfolge(const QSqlDatabase &db, QList<qint64> &auswahl);
// Rewrites the work table from the chosen weighings in one transaction: a failure leaves it
// empty, so no earlier ticket's rows are ever printed.
DbError speichern(const QSqlDatabase &db, const QList<qint64> &auswahl);
// Creates the temporary work table when the connection has none yet.
DbError anlegen(const QSqlDatabase &db);

} // namespace AusWiegungen
