#pragma once

#include "messwertspalte.h"

#include "platform/currency.h"
#include "common/storesave.h"
#include "platform/dberror.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <optional>

// One row of hourly readings as it is stored in `MesswerteStunde`, and the definitions that give
// the hourly window its rows: the SQL of that window, apart from its widgets.
namespace MeasuredValueStore {

inline constexpr int Art = 43;

// A definition with a row in the hourly window (active or inactive, never the built-in one).
struct Definition
{
    int nummer = 0;
    QString kurzbezeichnung;
    // The unit's short name; no value when the unit row is missing.
    std::optional<QString> einheit;
    int dezimalstellen = 0;
    int aktiv = 0;
};

// Every definition with `Aktiv` 0 or 1, by number (two of one number by key). Throws DbError.
QList<Definition> definitionen(const QSqlDatabase &db);

struct Stunde
{
    QString datum; // yyyymmdd
    std::optional<int> stunde;
    // Value n-1 is column Messwert<n>; no value stands for Null.
    std::array<std::optional<Currency>, MesswerteAnzahl> werte{};
};

// The row with this key; none when it is gone. Throws DbError.
std::optional<Stunde> load(const QSqlDatabase &db, qint64 lnummer);

struct SaveResult
{
    enum class Outcome {
        Saved,
        RecordGone,  // the row to change is gone
        Failed,
        SlotTaken,   // another row holds this date and hour
        CheckFailed, // the look for such a row failed: nothing written
    };
    Outcome outcome = Outcome::Failed;
    qint64 lnummer = 0;
    DbError fehler;
};

using SaveRequest = StoreSave::Request<Stunde>;

// The rule a save checks before it writes anything (the save runs it inside its transaction):
// no other row holds the date and hour, the changed row's own excepted (else SlotTaken; an
// hour not given counts as 0). CheckFailed with the error when that could not be looked up.
// Shows nothing and writes nothing.
SaveResult checkSave(const QSqlDatabase &db, const SaveRequest &request);

// Writes the row in one transaction: for action 3 (change) the row `lnummer`, stamped as changed
// before it is written; for 4, 5 and 6 a new row, stamped after (creation and change for 4 and 5,
// nothing for 6). The check runs first, inside the same transaction. All fifty columns are
// written.
SaveResult save(const QSqlDatabase &db, const SaveRequest &request);

// The bare look-up whether another row holds date and hour. Throws DbError.
bool belegt(const QSqlDatabase &db, const QString &datum, int stunde, qint64 ausser);

// Deletes the row `lnummer` in one transaction; the error of a refused delete.
DbError remove(const QSqlDatabase &db, qint64 lnummer);

} // namespace MeasuredValueStore
