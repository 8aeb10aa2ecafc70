#pragma once

#include "common/positionarray.h"
#include "common/voucherstore.h"
#include "common/voucherswitches.h"
#include "platform/currency.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

// A maintenance record as it is stored: one head of kind 41 naming the job, the vehicle and its
// operating hours, and one movement out of stock per consumable, without any price. Widget-free,
// so the window, the evaluations and the tests read and write the same record.
namespace MaintenanceStore {

inline constexpr int Art = 41;

// The voucher switches of the maintenance window: out of stock, stamped, a kg total, no entry
// row of its own, and its last row may be deleted.
VoucherSwitches schalterwerte();

struct Kopf
{
    double nummer = 0;
    QString datum; // yyyyMMdd
    qint64 wartungsarbeit = 0;
    qint64 fahrzeug = 0;
    Currency bh;
    QString anmerkung;
    int mengenStellen = 0;
    Currency mengensumme; // kg
};

// The defaults of a new record: the first job that is not switched off, by number (the built-in
// row where the table has it), and the built-in vehicle or else the first one marked for
// maintenance. 0 when there is none. Throws DbError.
qint64 ersteWartungsarbeit(const QSqlDatabase &db);
qint64 erstesFahrzeug(const QSqlDatabase &db);

// The head `lnummer` and its consumables into `positionen` (after its `neu`); a cancellation
// negates count and quantity. Nothing when the head does not exist. Throws DbError.
std::optional<Kopf> load(const QSqlDatabase &db, qint64 lnummer, bool storno, PositionArray &positionen);
// The statement `load` reads the record's own head fields with, after the voucher's (bound: the
// head's key).
extern const QString HeadSql;

struct SaveRequest
{
    // The journal's action: 3 change, else a new record.
    int aktion = 4;
    // The key of a changed record, and the number it was loaded with.
    qint64 lnummer = 0;
    double loadedNumber = 0;
    Kopf head;
    // The record a change was loaded as (see StoreSave::ChangeGuard); none checks nothing.
    LoadedRecord *loadedRecord = nullptr;
};

using SaveResult = VoucherStore::SaveResult;

// The rules a save checks before it writes anything, those of a stock voucher (see
// VoucherStore::checkSave): every consumable names an article (else NoArticle), and the number
// is free in the kind (a change only when its number was edited; else NumberTaken). Shows
// nothing and writes nothing.
SaveResult checkSave(const QSqlDatabase &db, const SaveRequest &request, const PositionArray &positionen);

// Writes the record in one transaction, or nothing (see VoucherStore::save): for action 3
// the head `lnummer` rewritten and its movements replaced, else a new head under a number that
// must be free in the kind.
SaveResult save(const QSqlDatabase &db, const SaveRequest &request, const PositionArray &positionen);

} // namespace MaintenanceStore
