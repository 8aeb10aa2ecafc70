#pragma once

#include "stammauswahl.h"

#include "platform/sqlfilter.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The widget-free part of the turnover evaluation: which master rows its lists offer and the
// rows of its report. A customer has turnover when a head of the direction's kinds is dated
// (`Datum1`) in the period, an article when a position of those kinds is (`Datum`). Every list is
// one set query; the period is bound. Throws DbError.
namespace Umsatzauswahl {

struct Period
{
    bool eingang = false; // kinds 17, 18; otherwise 7, 8
    QString von;
    QString bis;
};

// Customer groups some customer holds in any of its three group fields and that customer has
// turnover, by name.
QList<Stammauswahl::Eintrag> kundengruppen(const QSqlDatabase &db, const Period &z);
// Active customers (and the built-in row) with turnover, by name line.
QList<Stammauswahl::Eintrag> kunden(const QSqlDatabase &db, const Period &z);
// Article groups of which some article, of any activity, has turnover, by name.
QList<Stammauswahl::Eintrag> artikelgruppen(const QSqlDatabase &db, const Period &z);
// Active articles with turnover by name, of every group or of the group `gruppe` only.
QList<Stammauswahl::Eintrag> artikel(const QSqlDatabase &db, const Period &z, std::optional<qint64> gruppe = {});

// The report rows: one per position whose head has the kinds and is dated in the period, with
// the columns of head, position, unit, address, first container and some of the article's, a
// name shared by several tables written "Table.Field". References that name no row leave their
// columns empty: the position is still listed. `auswahl` adds conditions on those columns;
// `ordnung` is a checked ORDER BY list or empty.
QString abfrage(const QSqlDatabase &db, const SqlFilter &auswahl, const QString &ordnung);
// The condition of the period and the kinds, on the head.
SqlFilter kopfbedingung(const Period &z);
// The columns the report rows offer, plain and as "Table.Field", for checking a template's order.
QStringList spalten(const QSqlDatabase &db);

} // namespace Umsatzauswahl
