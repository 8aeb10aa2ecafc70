#pragma once

#include "common/datacontrol.h"

#include "preiszeile.h"

#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <optional>

class DataControl;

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
    // The same list held by its parts.
    RecordSource source;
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

// The number proposed for a new article: the greatest number in text order, read as a number
// (its leading digits with a point as decimal mark), plus one; "1" without any article of the
// user's (the built-in article "0" would otherwise block the first proposal); nothing when that
// number reads as 0 (it begins with a letter).
std::optional<QString> proposedNumber(const QSqlDatabase &db);

// How a save writes the article: the list's current row changed, or a new row appended to the
// list (stamped as made; 4 new, 5 copy).
enum class Save { Change = 3, New = 4, Copy = 5 };
// The columns of `Artikel` as the window sets them, in its order.
using Fields = QList<QPair<QString, QVariant>>;

// Writes the article in one transaction on the list's connection: the change stamp of a changed
// row, the row, the stamps of a new one, and in place of its `Preise` rows of the price lists in
// `prices` one row per entry; rows of other price lists stay. The list shows the row as stored,
// a new one at its end. Returns the article's key. On any failure nothing is stored, the list
// shows what it showed before and the DbError goes on to the caller. `loaded`, when given, holds
// the article's row as the window loaded it: a change is written only while the stored row is
// still that one (else the error of SaveConflict), and it holds the row as stored afterwards.
qint64 save(DataControl &list, Save mode, const Fields &fields, const QVector<Preiszeile> &prices,
            DataControl *loaded = nullptr);

// How many documents' positions and weighings name the article.
struct References
{
    qint64 movements = 0;
    qint64 weighings = 0;
    bool any() const { return movements > 0 || weighings > 0; }
};
References references(const QSqlDatabase &db, qint64 artikel);

// Deletes the list's current article with its prices in one transaction: a row of another table
// that refers to it (fuel pumps, contracts, analyses, varieties) refuses the delete and keeps
// both. Throws DbError.
void remove(DataControl &list);

} // namespace ArticleTable
