#pragma once

#include "common/positionarray.h"
#include "platform/currency.h"
#include "common/storesave.h"
#include "platform/dberror.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

// A supply contract as it is stored: its head in `Vertraege` and one `VertraegeDetails` row per
// position. The SQL of the contract window, apart from its widgets.
namespace ContractStore {

inline constexpr int Art = 45;
// `Position` is a Byte column: a contract holds at most this many positions.
inline constexpr int MaxPositionen = 255;

struct Kopf
{
    int aktiv = 1;
    double nummer = 0;
    QString datum; // yyyyMMdd
    int erntejahr = 0;
    qint64 lieferant = 0;
    qint64 artikel = 0;
    qint64 einheit = 0;
    Currency preis;
    int verrechnungTM = 0;
    int verrechnungTMBasis = 0;
    Currency tmBasis;
    Currency zuschlagTMBasis;
    Currency abschlagTMBasis;
    Currency vertragsflaeche;
    Currency vertragsmenge;
    int kommastellenMenge = 0;
    int kommastellenPreis = 0;
    // Written only when not empty: emptying either text keeps a stored one.
    QString anmerkung;
    QString vertragsbedingungen;
    QString formularName;
    int kopien = 0;
};

// The head `lnummer`, its positions appended to `positionen` (after its `beginLoad`) in the order
// of their numbers; none when the head is gone. Throws DbError.
std::optional<Kopf> load(const QSqlDatabase &db, qint64 lnummer, PositionArray &positionen);

// The highest contract number plus 1, or 1 without contracts. Throws DbError.
double nextNumber(const QSqlDatabase &db);

// The print settings of the contract slot: the report template and the copies. Empty and 0
// without the row. Throws DbError.
struct Druckvorgabe
{
    QString formular;
    int kopien = 0;
};
Druckvorgabe druckvorgabe(const QSqlDatabase &db);

// The base price of the article in the price list; none without a row. Throws DbError.
std::optional<Currency> lieferantenpreis(const QSqlDatabase &db, qint64 artikel, qint64 preisliste);

struct SaveResult
{
    enum class Outcome {
        Saved,
        NumberTaken, // another contract holds the number
        RecordGone,  // the contract to change is gone
        Failed,
    };
    Outcome outcome = Outcome::Failed;
    qint64 lnummer = 0;
    DbError fehler;
};

// The rule a save checks before it writes anything (the save runs it inside its transaction):
// the number is free among the contracts (a change may keep its own; else NumberTaken).
// Saved when nothing stands in the way, Failed when the plant could not be read. Shows
// nothing and writes nothing.
using SaveRequest = StoreSave::Request<Kopf>;
SaveResult checkSave(const QSqlDatabase &db, const SaveRequest &request);

// Writes head and positions in one transaction. The number must be free among the other
// contracts, checked inside the transaction also for a change. Action 3 rewrites the head
// `lnummer` (stamped as changed first) and replaces its positions; 4, 5 and 6 add a head
// (stamped for 4 and 5) and its positions under the key the insert gave. The name copies of
// supplier, article, unit, fields and varieties are read from their rows; a missing row fails the
// whole save.
SaveResult save(const QSqlDatabase &db, const SaveRequest &request, const PositionArray &positionen);

// Deletes the contract `lnummer` with its positions in one transaction; the error of a refused
// delete.
DbError remove(const QSqlDatabase &db, qint64 lnummer);

} // namespace ContractStore
