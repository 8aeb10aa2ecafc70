#pragma once

#include "platform/dberror.h"
#include "platform/sqlfilter.h"

#include <QSqlDatabase>
#include <QString>

// The work table `AusTankungen` of the fuelling lists: one row per fuelling (record kind 42) of
// the period and the chosen owners, vehicles and pumps, with its pump, vehicle, owner and the
// quantity and price of its first movement. Each connection fills a TEMP table of that name,
// which hides the plant's table from every reader on the same connection (the report job reads
// there), so two workstations never print each other's rows. A fill is one transaction: a failure
// leaves the rows of the previous fill as they were.
namespace Tankungsaufbau {

// The connection's own work table, made like the plant's when missing.
DbError arbeitstabelle(const QSqlDatabase &db);

// `SpeichernAusTankungen`: `auswahl` narrows the fuellings (columns of `Vorgänge` written
// v."Column"); the period `von` to `bis` ("yyyymmdd", both included) decides which of them get a
// row, while the decimal places of quantities and prices are the largest of every fuelling of
// `auswahl`, whatever its date. Texts are cut to their work-table width. A selection that matches
// nothing touches nothing. `zeilen` is the number of rows written.
DbError aufbauen(const QSqlDatabase &db, const SqlFilter &auswahl, const QString &von, const QString &bis, int &zeilen);

} // namespace Tankungsaufbau
