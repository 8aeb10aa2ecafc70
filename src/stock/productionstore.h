#pragma once

#include "common/positionarray.h"
#include "common/loadedrecord.h"
#include "platform/currency.h"
#include "platform/dberror.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

// A production month as it is stored: one head of kind 40 dated the month's first day, and per
// product one movement per day (product 1 at position d, product 2 at d + 31). In memory one
// element per day holds both products: `zeit1`, `zaehlerstand1`, `mengeist1` (the day's
// quantity) and `mengesoll` (units per hour) for product 1; `zeit2`, `zaehlerstand2`,
// `mengeist2` and `mengeist` for product 2.
namespace ProductionStore {

inline constexpr int Art = 40;
inline constexpr int Produkt2Versatz = 31;

// Days of the month in that year (Gregorian).
int tageImMonat(int monat, int jahr);

// "hhmmss" as hours; an empty or blank part counts 0.
double stunden(const QString &zeit);

// What a reading gives: the day's quantity, and the rates per hour and per day (0 when no time
// lies between the readings).
struct Tageswerte
{
    Currency menge;
    Currency proStunde;
    Currency proTag;
};
// `vorher` read at `t0` `tage` days before the reading `stand` at `t1`.
Tageswerte ablesen(Currency stand, Currency vorher, const QString &t0, const QString &t1, int tage = 1);

// The newest non-zero reading of a product in the month before (jahr, monat).
struct Ablesung
{
    Currency stand;
    QString zeit;
    int tag = 0; // day of that month
};
std::optional<Ablesung> letzteAblesungVormonat(const QSqlDatabase &db, qint64 artikel, int jahr, int monat);

// The month's lowest-numbered document: its key and number.
struct Fund
{
    qint64 lnummer = 0;
    double nummer = 0;
};
std::optional<Fund> monatSuchen(const QSqlDatabase &db, int jahr, int monat);

// The highest-numbered document's number and month, for the next new one.
struct Last
{
    double nummer = 0;
    int monat = 0;
    int jahr = 0;
};
std::optional<Last> letzterBeleg(const QSqlDatabase &db);

struct Kopf
{
    double nummer = 0;
    int jahr = 0;
    int monat = 0;
    int kommastellen = 0;
    qint64 artikel1 = 0;
    qint64 artikel2 = 0;
    Currency summe1;
    Currency summe2;
    // The storage place both products are booked into; 0 is the built-in place, where the
    // production window books them.
    qint64 lagerstelle = 0;
};

// A stored month: its head and, per day, both products (position d = element d).
struct Geladen
{
    Kopf head;
    bool gefunden = false;
};
// Reads the head and fills `tage`; `storniert` negates the quantities. Throws DbError.
Geladen load(const QSqlDatabase &db, qint64 lnummer, PositionArray &tage, bool storniert);

// Month totals of the day quantities, in Currency.
std::pair<Currency, Currency> summen(const PositionArray &tage);

struct SaveResult
{
    enum class Outcome { Saved, NumberTaken, RecordGone, Failed };
    Outcome outcome = Outcome::Failed;
    qint64 lnummer = 0;
    DbError fehler;
};
// The rule a save checks before it writes anything (the save runs it inside its transaction):
// the number is free among the production documents (a change only when its number was edited;
// else NumberTaken). Saved when nothing stands in the way, Failed when the plant could
// not be read. Shows nothing and writes nothing.
struct SaveRequest
{
    // The journal's action: 3 change, 4 new, 5 copy, 6 cancel.
    int aktion = 4;
    // The head a change rewrites.
    qint64 lnummer = 0;
    Kopf head;
    // The number a change was loaded with.
    double loadedNumber = 0;
    // The record a change was loaded as (see StoreSave::ChangeGuard); none checks nothing.
    LoadedRecord *loadedRecord = nullptr;
};
SaveResult checkSave(const QSqlDatabase &db, const SaveRequest &request);

// Writes the month in one transaction: for action 3 the head `lnummer` rewritten and its
// movements replaced, else a new head; one movement per product and day up to the month's
// length. A number used by another production document refuses before anything is written.
SaveResult save(const QSqlDatabase &db, const SaveRequest &request, const PositionArray &tage);

} // namespace ProductionStore
