#pragma once

#include "common/positionarray.h"
#include "common/stockdocumenthead.h"
#include "common/storesave.h"
#include "platform/currency.h"
#include "platform/dberror.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

// A fuelling as it is stored: one head of kind 42 and one movement out of stock per fuel line.
// Widget-free, so the window and the dispenser import book the same record.
namespace FuellingStore {

inline constexpr int Art = 42;

// The start of a statement that writes movement rows: every column a movement row writes, in the
// order of the movement-row table, for the values that follow ("select ..." or "values (...)").
QString bewegungEinfuegen();

// The proposed operating hours of a vehicle: the largest positive reading of the measured value
// its vehicle row names, on any date (also one after the fuelling's). 0 when the vehicle names
// no definition, the definition's number lies outside the hourly table's columns, or there is
// no positive reading. Throws DbError.
Currency BetriebsstundenVorbelegen(const QSqlDatabase &db, qint64 fahrzeug);

// The highest number of the kind plus one; 1 for the first.
double nextNumber(const QSqlDatabase &db);

// The average unit price of the head: 0 when the amount sum or the quantity sum is 0, else
// their quotient rounded commercially to two decimals.
Currency mengensumme2(Currency betragssumme, Currency mengensumme);

struct Kopf
{
    double nummer = 0;
    QString datum; // yyyyMMdd
    QString zeit;  // hhmmss
    qint64 zapfsaeule = 0;
    qint64 fahrzeug = 0;
    Currency bh;
    qint64 preisliste = 0;
    QString werbetext;
    int mengenStellen = 0;
    int preisStellen = 0;
    Currency betragssumme;
    Currency mengensumme; // kg
    // Booked by the dispenser, not a user: no record stamps, the head's average price is the
    // pump's unit price given here, and each line's effective price and amount stay 0.
    std::optional<Currency> pumpPrice;
};

// The head's columns of a fuelling: the built-in address as customer and the other catalogues'
// built-in rows of `standard`, the pump's and the vehicle's names copied, the rest from `k`.
// Throws DbError.
ColumnValues headColumns(const QSqlDatabase &db, const Kopf &k, const BuiltInRows &standard);

struct Geladen
{
    bool gefunden = false;
    Kopf head;
};
// Reads the head `lnummer` and its lines into `positionen` (after `neu`); `storniert` negates
// quantity and amount, never the price. Throws DbError.
Geladen load(const QSqlDatabase &db, qint64 lnummer, PositionArray &positionen, bool storniert);

struct SaveResult
{
    enum class Outcome { Saved, NumberTaken, RecordGone, Failed };
    Outcome outcome = Outcome::Failed;
    qint64 lnummer = 0;
    DbError fehler;
};
// The rule a save checks before it writes anything (the save runs it inside its transaction):
// a new fuelling's number is free in the kind (else NumberTaken); a change keeps its row.
// Saved when nothing stands in the way, Failed when the plant could not be read. Shows
// nothing and writes nothing.
using SaveRequest = StoreSave::Request<Kopf>;
SaveResult checkSave(const QSqlDatabase &db, const SaveRequest &request);

// Writes the fuelling in one transaction: for action 3 the head `lnummer` rewritten and its
// movements replaced, else a new head (stamped unless it cancels) after the number was found
// free in the kind. Each line's containers and unit are read from its article; a line whose
// article does not exist fails the whole save.
SaveResult save(const QSqlDatabase &db, const SaveRequest &request, const PositionArray &positionen);

} // namespace FuellingStore
