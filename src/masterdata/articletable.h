#pragma once

#include "preiszeile.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <optional>

// The SQL of the article window, apart from its widgets: the filtered and sorted list, the query of
// one article, its price rows, the validity of a price list and the plant's setting the window
// reads. Every typed or stored value is bound. The reads throw DbError.
namespace ArticleTable {

// The list's activity filter, in the order of the window's filter entries.
enum class Activity { Active, Inactive, All };
enum class Sort { ByNumber, ByName };

// What was typed into the filter cells of the number and the name column, as typed. Each is a
// prefix in which "*" and "?" are the old wildcards; every other character, "%", "_", quotes and
// brackets included, matches itself, without regard to case.
struct Filter
{
    QString kuerzel;
    QString bezeichnung;
    Activity activity = Activity::Active;
};

// The list query for a data control: key, number, name and activity of every article the filter
// lets through, never the built-in one. `condition` is the condition with its placeholders.
struct Listing
{
    QString condition;
    QString sql;
    QVariantList binds;
};
Listing listing(const Filter &filter, Sort sort);

// All fields of one article, the key bound.
QString rowSql();

// One row per active price list in the order of its number, with the article's prices in that
// list (0 where the article has none there).
QVector<Preiszeile> priceRows(const QSqlDatabase &db, qint64 artikel);

// The validity of the first price list with that number, as stored ("yyyymmdd").
struct Validity
{
    QVariant von;
    QVariant bis;
};
std::optional<Validity> validity(const QSqlDatabase &db, int nummer);

// Whether the plant's settings row says that a feeding controller is in use.
bool feedingControllerInUse(const QSqlDatabase &db);

} // namespace ArticleTable
