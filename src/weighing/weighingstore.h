#pragma once

#include "common/loadedrecord.h"
#include "common/steps.h"
#include "common/wiegungsrechnung.h"
#include "axlediagram.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <utility>

class QSqlDatabase;

// The save of a weighing without its window: the number check, the figures that come from the
// master rows (price and amount from the address's price list, driver and vehicle costs) and the
// row with its record stamps, all in one transaction on the plant connection.
namespace WeighingStore {

inline constexpr int Art = 44;

// A change on the axle page of a stored weighing: one axle's method, its points marked by it, or
// the marks of some of its points. The axle's weight and the weighing's `Gesamtgewicht` follow
// from the points.
struct AxleRequest
{
    qint64 achse = 0; // the axle's row in `Gewichte`
    // A new method: the points are marked by it.
    std::optional<int> verfahren;
    // Else the marks: a point's key and its status.
    QList<std::pair<qint64, int>> status;
};

struct SaveRequest
{
    int aktion = 4;            // 3 change, 4 new, 5 copy, 6 cancel
    qint64 schluessel = 0;     // the weighing a change writes
    qint64 loadedNumber = 0; // the number a change was loaded with
    qint64 nummer = 0;
    // The values taken from the window and the chosen look-up rows; a Null value (a row whose
    // field holds none) leaves its column as it was: its default for a new weighing.
    QList<std::pair<QString, QVariant>> felder;
    Wiegungsrechnung::Eingabe rechnung; // `verrechnungTM` is read from the article
    Currency stunden;
    qint64 adresse = 0;
    qint64 artikel = 0;
    qint64 fahrer = 0;
    qint64 fahrzeug[3] = {};
    // The changes made on the axle page of a change, written first: they
    // belong to this save and to no other.
    QList<AxleRequest> achsen;
    // The quality figures the curves of the weighing's axles showed with those changes (by the
    // axle's row): stored with them, since they follow from the points the changes marked.
    QList<std::pair<qint64, AxleDiagram::Figuren>> axleFigures;
    // The record a change was loaded as (see StoreSave::ChangeGuard); none checks nothing. A
    // change writes only the columns whose value differs from its own row, so that a change in
    // which no column differs writes nothing and the change stamp stays as it was; a change
    // given none writes every column given.
    LoadedRecord *loadedRecord = nullptr;
};

struct SaveResult
{
    enum class Outcome {
        Saved,
        NumberTaken, // a new weighing, or a changed number, that another weighing has
        RecordGone,  // the weighing to change was deleted meanwhile
        Failed,
    };
    Outcome outcome = Outcome::Failed;
    qint64 schluessel = 0;
    StepError fehler;
    // What the weighing's columns hold after the save, by lower-case name (the values given and
    // computed; columns left as they were are not in it).
    QVariantMap gespeichert;
};

// The rule a save checks before it writes anything (the save runs it inside its transaction):
// the number is free (a change only when its number was edited; else NumberTaken).
// Saved when nothing stands in the way, Failed when the plant could not be read. Shows
// nothing and writes nothing.
SaveResult checkSave(const QSqlDatabase &db, const SaveRequest &a);

// Nothing is written unless everything is.
SaveResult save(const QSqlDatabase &db, const SaveRequest &a);

// The axle changes of the weighing `wiegung`, in the order they were made, written inside the
// caller's transaction (the weighing's save, or a look at them that is rolled back): Saved with
// the gross weight ("gesamtgewicht") and the last axle's weight ("gewicht") in `gespeichert`;
// RecordGone when an axle is no longer the weighing's. Throws DbError.
SaveResult applyAxles(const QSqlDatabase &db, qint64 wiegung, const QList<AxleRequest> &aenderungen);

// The quality figures of an axle as its curve shows them, stored where they differ; they follow
// from the points, so they are no change of the weighing. Throws DbError.
void storeAxleFigures(const QSqlDatabase &db, qint64 achse, const AxleDiagram::Figuren &f);

// The dry matter a calibration curve gives a weighing.
struct DryMatter
{
    qint64 lnummer = 0;
    Currency ftm, nettoTM;
};
// Writes `FTM` and `NettoTM` of the weighings given, in one transaction (joined with the
// caller's, which read what they were computed from). With `curve` (the calibration curve as its
// window saved it, row and pairs) the curve is checked first to be still stored so: a curve
// another workstation changed or deleted meanwhile writes nothing and throws SaveConflict's error.
// Throws DbError; nothing is written then.
void storeDryMatter(const QSqlDatabase &db, const QList<DryMatter> &zeilen, const LoadedRecord *curve = nullptr);

// The parts a weighing is loaded as for the changed-elsewhere check: its row, its axles and their
// points (the figures an axle's curve stores are not compared).
QList<LoadedRecord::Part> recordParts();

// Deletes the weighing `lnummer` with its axle weights and their measured points in one
// transaction; the error of a refused delete. Its picture files are the caller's, to delete once
// the rows are gone.
DbError remove(const QSqlDatabase &db, qint64 lnummer);

} // namespace WeighingStore
