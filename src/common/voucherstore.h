#pragma once

#include "loadedrecord.h"
#include "positionarray.h"
#include "stockdocumenthead.h"
#include "voucherswitches.h"

#include "platform/dberror.h"

#include <QSqlDatabase>

#include <functional>
#include <optional>

// Reading and writing a stock voucher: one head of `Vorgänge` and one movement of `Bewegungen`
// per position. Shows nothing; the voucher window turns each result into its message.
namespace VoucherStore {

// The next number of the kind: the highest plus 1, or 1. Throws DbError.
double nextNumber(const QSqlDatabase &db, int art);
// The date of the highest-numbered voucher of the kind whose month is a month; nothing without
// one. Throws DbError.
std::optional<QString> lastDate(const QSqlDatabase &db, int art);

// The head values a window shows of a stored voucher.
struct LoadedHead
{
    double nummer = 0;
    int kommastellenmenge = 0;
    int kommastellenPreis = 0;
    QString datum1;
    qint64 preisliste = 0;
    qint64 steuergruppe = 0;
    QString info;
};

// The head `lnummer` and its movements in `position` order into `positions` (after its `neu`),
// each with its VAT rate and how its article is priced now; a cancellation negates count, quantity and amount,
// not the price. Nothing when the head does not exist. Throws DbError.
std::optional<LoadedHead> load(const QSqlDatabase &db, qint64 lnummer, bool storno, PositionArray &positions);
// The statements `load` reads the head and the movements with (bound: the head's key).
extern const QString HeadSql;
extern const QString RowsSql;

struct SaveRequest
{
    VoucherSwitches switches;
    // The journal's action: 3 change, else a new voucher (4 new, 5 copy, 6 cancel).
    int aktion = 4;
    // The key of a changed voucher, and the number it was loaded with.
    qint64 lnummer = 0;
    double loadedNumber = 0;
    StockDocumentHead::Werte head;
    // Columns an instance adds to the head and to each movement; one named as a column the
    // voucher writes anyway takes that column's place.
    ColumnValues headExtra;
    std::function<ColumnValues(const Belegposition &)> movementExtra;
    // The record a change was loaded as (see StoreSave::ChangeGuard); none checks nothing.
    LoadedRecord *loadedRecord = nullptr;
};

struct SaveResult
{
    enum class Outcome {
        Saved,
        // Another voucher of the kind has the number.
        NumberTaken,
        // The changed voucher no longer exists.
        RecordGone,
        Failed,
        // Element `zeile` has no article.
        NoArticle,
    };
    Outcome outcome = Outcome::Failed;
    qint64 lnummer = 0;
    int zeile = 0;
    DbError fehler;
};

// The rules a save checks before it writes anything (the save runs it inside its transaction):
// every position names an article (else NoArticle with the first such position), and the
// number is free in the kind (a changed voucher only when its number was edited; else
// NumberTaken). Saved when nothing stands in the way, Failed when the plant could not be
// read. Shows nothing and writes nothing.
SaveResult checkSave(const QSqlDatabase &db, const SaveRequest &a, const PositionArray &positions);

// Writes the voucher in one transaction, or nothing: the number check (a new voucher, or a
// changed one whose number was edited), the head with its stamps, a changed voucher's movements
// replaced, one movement per position with containers and unit from its article as it is now,
// each with the time of this save (`Zeit`, "hhmmss"); a stock-taking's rows with the moment of its
// count instead: the time of this save when it is dated today, "235959" when it is dated on an
// earlier day, "000000" on a later one, and a changed count's stored time while its date stays.
// A position whose article does not exist fails the whole save.
SaveResult save(const QSqlDatabase &db, const SaveRequest &a, const PositionArray &positions);
// The same with the plant's built-in rows as the caller read them on `db` (readBuiltInRows).
SaveResult save(const QSqlDatabase &db, const SaveRequest &a, const PositionArray &positions,
                const BuiltInRows &standard);

} // namespace VoucherStore
