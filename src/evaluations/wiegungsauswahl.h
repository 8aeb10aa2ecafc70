#pragma once

#include "stammauswahl.h"

#include "platform/currency.h"
#include "platform/sqlfilter.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The widget-free part of the weighing evaluation: the master rows that weighings of a period use,
// the dry-matter range and directions of the period, and the joined report rows. Every list is one
// set query; values are bound. Throws DbError.
namespace Wiegungsauswahl {

// A selection list: master table, the column shown, its order and the weighings' column naming it.
struct Liste
{
    const char *name;
    const char *rahmen;
    const char *knopf;
    const char *tabelle;
    const char *textSpalte;
    const char *referenz;
};
// The seven lists in their order: articles, addresses, fields, allocations, storage places,
// tractors, drivers.
const QList<Liste> &listen();

// The weighings of the period on `Wiegungen`.`Datum`; an empty end matches nothing.
SqlFilter zeitraum(const QString &von, const QString &bis);

// The rows of list `liste` that weighings of `zeitraum` use, any activity, by the list's order.
QList<Stammauswahl::Eintrag> verwendet(const QSqlDatabase &db, const Liste &liste, const SqlFilter &zeitraum);

// The lowest and highest dry matter `TM` of the period's weighings; 0 for none.
struct Range
{
    Currency von;
    Currency bis;
};
Range tmBereich(const QSqlDatabase &db, const SqlFilter &zeitraum);

// How the scale in use counts the directions: the settings of the axle-load scale, or of the
// second scale while that is not in use (`Feroviaverwenden` 0). 0 counts as in ("Ein"), 1 as
// out; null when the settings row has no value.
struct Richtungseinstellung
{
    std::optional<int> links;
    std::optional<int> rechts;
};
Richtungseinstellung richtungen(const QSqlDatabase &db);

// Which of "Ein" and "Aus" the period's weighings have, through the settings.
struct Richtungen
{
    bool ein = false;
    bool aus = false;
};
Richtungen vorhandeneRichtungen(const QSqlDatabase &db, const SqlFilter &zeitraum, const Richtungseinstellung &e);

// The condition on `Richtung` for the ticked boxes; empty for both. Neither ticked is not asked.
QString richtungsbedingung(bool ein, bool aus, const Richtungseinstellung &e);

// The report rows: each weighing of `auswahl` (columns qualified "Wiegungen".col and the list
// columns) with its article, address, field, storage place, allocation, the names of its three
// vehicles and the article's unit; a name several tables share is "Table.Field". A reference that
// names no row leaves its columns empty and the weighing listed. `ordnung` is a checked ORDER BY
// list or empty.
QString abfrage(const QSqlDatabase &db, const SqlFilter &auswahl, const QString &ordnung);
// The names the report rows offer, for checking a template's order.
QStringList spalten(const QSqlDatabase &db);

} // namespace Wiegungsauswahl
