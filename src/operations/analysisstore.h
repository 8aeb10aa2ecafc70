#pragma once

#include "platform/currency.h"
#include "common/storesave.h"
#include "platform/dberror.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <array>
#include <optional>

// One laboratory analysis as it is stored in `Analysen`: the SQL of the analysis window, apart
// from its widgets.
namespace AnalysisStore {

inline constexpr int Art = 46;
inline constexpr int Slots = 10;

// A referenced row as the window's look-up stands on it: its key and the number (or short name)
// and name copied beside the key.
struct Verweis
{
    qint64 lnummer = 0;
    QVariant nummer;
    QString bezeichnung;
};

struct Satz
{
    int aktiv = 1;
    qint64 nummer = 0;
    Verweis analyse, artikel, lagerstelle, probenehmer, untersucher;
    // Digits as stored: yyyymmdd and hhmmss; an empty field stores zeros.
    QString datumProbennahme, uhrzeitProbennahme, datumUntersuchung, uhrzeitUntersuchung;
    int stundenUntersuchung = 0;
    int minutenUntersuchung = 0;
    std::array<Verweis, Slots> parameter{};
    std::array<Currency, Slots> werte{};
    // Written only when not empty: emptying the remark keeps a stored one.
    QString anmerkung;
};

// The stored row with this key by column name; none when it is gone. Throws DbError.
std::optional<QVariantMap> load(const QSqlDatabase &db, qint64 lnummer);

// The highest number plus 1, or 1 in an empty table. Throws DbError.
qint64 nextNumber(const QSqlDatabase &db);

// Whether a row holds this number. Throws DbError.
bool nummerVorhanden(const QSqlDatabase &db, qint64 nummer);

struct SaveResult
{
    enum class Outcome {
        Saved,
        NumberTaken, // a new record's number is taken
        RecordGone,  // the row to change is gone
        Failed,
    };
    Outcome outcome = Outcome::Failed;
    qint64 lnummer = 0;
    DbError fehler;
};

using SaveRequest = StoreSave::Request<Satz>;

// The rule a save checks before it writes anything (the save runs it inside its transaction):
// a new record's number is free (else NumberTaken); a change keeps its number, which only the
// unique index guards. Saved when nothing stands in the way, Failed when the plant could not
// be read. Shows nothing and writes nothing.
SaveResult checkSave(const QSqlDatabase &db, const SaveRequest &request);

// Writes the record in one transaction: for action 3 the row `lnummer`, stamped as changed before
// it is written; for 4, 5 and 6 a new row, whose number must be free (checked in the same
// transaction), stamped after (creation and change for 4 and 5, nothing for 6).
SaveResult save(const QSqlDatabase &db, const SaveRequest &request);

// The target values of these parameters, by key (0 where a row is missing). Throws DbError.
std::array<Currency, Slots> sollwerte(const QSqlDatabase &db, const std::array<qint64, Slots> &parameter);

// Deletes the row `lnummer` in one transaction; the error of a refused delete.
DbError remove(const QSqlDatabase &db, qint64 lnummer);

} // namespace AnalysisStore
