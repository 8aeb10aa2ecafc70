#pragma once

#include "platform/dberror.h"
#include "platform/sqlfilter.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The work table `AusPreisliste` of the price-list prints: one row per selected article with its
// unit and up to three price lists side by side (list mode) or one price list with its quantity
// tiers (graduated mode). Each connection fills a TEMP table of that name, which hides the plant's
// table from every reader on the same connection, so two workstations never print each other's
// rows. A fill is one transaction: it is all there, or the table is as before and the caller is
// told why.
namespace PreislistenAufbau {

enum class Art { Liste, Staffel };

// The connection's own work table, made like the plant's when missing.
DbError arbeitstabelle(const QSqlDatabase &db);
// `AusPreislisteLeeren`.
DbError leeren(const QSqlDatabase &db);

// `PreislisteAufbauen`: the articles of `auswahl` (columns written "Artikel".col) in the order
// `ordnung` (a checked ORDER BY list, or empty), `schluessel` the chosen price lists with key 1
// first (graduated mode uses key 1 only). An article whose unit row is missing fails the fill,
// as does a value longer than its work-table field. `zeilen` is the number of rows written.
DbError aufbauen(const QSqlDatabase &db, const SqlFilter &auswahl, const QString &ordnung,
                 const QList<qint64> &schluessel, Art art, int &zeilen);

} // namespace PreislistenAufbau
