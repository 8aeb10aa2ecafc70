#pragma once

#include "common/storesave.h"
#include "platform/dberror.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// A working time as it is stored in `Arbeitszeit`: the employee and the working area with the
// names copied beside their keys, the day, from and to, the hours and a remark. Widget-free, so
// the window and the tests write the same row.
namespace WorkingTimeStore {

inline constexpr int Art = 47;

struct Satz
{
    qint64 mitarbeiter = 0;
    QVariant mitarbeiterKuerzel, mitarbeiterNamenszeile;
    qint64 arbeitsbereich = 0;
    QVariant arbeitsbereichNummer, arbeitsbereichBezeichnung;
    QString datum; // yyyyMMdd
    // hhmmss, or Null for a time not given (the key sign-on then finds the record still open).
    QVariant uhrzeitVon, uhrzeitBis;
    QString arbeitszeit; // the hours as stored text
    // Written only when not empty: emptying the remark keeps a stored one.
    QString anmerkung;
};

struct SaveResult
{
    enum class Outcome { Saved, RecordGone, Failed };
    Outcome outcome = Outcome::Failed;
    qint64 lnummer = 0;
    DbError fehler;
};

using SaveRequest = StoreSave::Request<Satz>;

// A working time has no rule of its own beyond the structure's (an employee's short name must
// not be empty, which the write itself refuses): Saved. Shows nothing and writes nothing.
SaveResult checkSave(const QSqlDatabase &db, const SaveRequest &request);

// Writes the row in one transaction: for action 3 the row `lnummer`, stamped as changed before it
// is written; for 4, 5 and 6 a new row, stamped after (creation and change for 4 and 5, nothing
// for 6). Marked as entered by hand.
SaveResult save(const QSqlDatabase &db, const SaveRequest &request);

// The key sign-on's rows, booked by the key reader, not entered by hand (`manuell` 0, no record
// stamps), each in one transaction after the save's check: a new open row of `s` (its end
// time and remark empty)...
SaveResult keyOpen(const QSqlDatabase &db, const Satz &s);
// ...and the close of the open row `lnummer` at `bis` with its hours; RecordGone when the row is
// no longer stored.
SaveResult keyClose(const QSqlDatabase &db, qint64 lnummer, const QString &bis, const QString &arbeitszeit);

// Deletes the row `lnummer` in one transaction. Throws nothing; the error of a refused delete.
DbError remove(const QSqlDatabase &db, qint64 lnummer);

} // namespace WorkingTimeStore
