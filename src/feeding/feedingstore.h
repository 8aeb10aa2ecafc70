#pragma once

#include "common/loadedrecord.h"
#include "platform/currency.h"
#include "platform/dberror.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

// The one writer of a feeding document: a head of kind 25 that names the mixer and, per component
// with an actual quantity, two movements with the same running number: first the one into the
// mixer (`Richtung` 1), then the one out of the component's storage place (`Richtung` 0). The
// feeding window, the import from the feeding controller and the loading run of the radio
// display write the same document and differ only in the values of `Feeding`; each of them
// starts from its own preset (`ausFenster`, `ausImport`, `ausLadelauf`).
//
// It runs inside the caller's transaction (a guard of its own joins it, or stands alone when the
// caller has none): the head and all its movements are stored together or not at all.
namespace FeedingStore {

struct Component
{
    int position = 0;
    qint64 artikel = 0;
    qint64 gebinde1 = 0;
    qint64 gebinde2 = 0;
    qint64 gebinde3 = 0;
    qint64 einheit = 0;
    Currency tm;
    Currency mengesoll;
    Currency mengeist;
    // The storage place the component is taken from.
    qint64 lagerstelle = 0;
};

// The head's record stamps.
enum class Stamps {
    ByAction,     // as the journal's action says: change, or creation and change (none for a cancel)
    None,         // the controller import writes none
    CreationOnly, // the loading run: the creation stamp only, written with the head
};

// How the movements are numbered.
enum class Laufnummer {
    Index,     // the component's index in the list, so that passed-over components leave gaps
    Continuous // 1, 2, 3 over the components that are booked
};

struct Feeding
{
    int art = 25;
    // 3 rewrites the head `lnummer` and replaces its movements; 4, 5 and 6 add a new one.
    int aktion = 4;
    qint64 lnummer = 0;

    double nummer = 0;
    QString datum1;
    qint64 mischer = 0;
    int kommastellenmenge = 0;
    Currency mengensumme;
    Currency mengensumme2;

    Stamps stamps = Stamps::ByAction;
    // The head's `BezahltAm`; `FormularName1..3` are written (empty) only when asked.
    QString bezahltAm = QStringLiteral("0");
    bool formularNamen = false;
    QString kopfZeit = QStringLiteral("000000");
    // Date and time of the movements; an empty date takes the head's.
    QString zeilenDatum;
    QString zeilenZeit = QStringLiteral("000000");
    // Whether the movements carry the component's target quantity, or 0.
    bool mengesoll = true;
    Laufnummer laufnummer = Laufnummer::Index;

    // Components with an actual quantity of 0 are passed over, unless the caller chose its
    // components by another rule.
    bool ohneMengeUebergehen = true;
    QList<Component> components;
};

// The variants of the three callers, with the number, date, mixer and sums still to be set.
Feeding ausFenster(int aktion, qint64 lnummer);
Feeding ausImport();
Feeding ausLadelauf();

// What a booking takes from an article; an empty `tm` is an article without dry matter.
struct Artikelzeile
{
    qint64 lnummer = 0;
    int kommamenge = 0;
    qint64 gebinde[3] = {};
    qint64 einheit = 0;
    qint64 lagerstelle = 0;
    QVariant tm;
};
// The key an article is found by: its own, or the name the feeding controller knows it by.
enum class ArtikelNach { Lnummer, Bezeichnungbiovorlux };
// The article whose key is `wert` (the first by `Lnummer` when names repeat); nothing when none.
// Throws DbError.
std::optional<Artikelzeile> artikelzeile(const QSqlDatabase &db, ArtikelNach nach, const QVariant &wert);

// The component of that article at `position`, its quantities still to be set.
Component komponente(const Artikelzeile &a, int position);

// An actual quantity rounded half away from zero to the document's quantity decimals (0 to 4;
// more keep all four).
Currency mengeGerundet(Currency wert, int kommastellen);

// Writes the document without the save's rules (for the demo plant's generator, which numbers
// its feedings itself; every record write goes through `save`) and returns the head's key; nothing when a changed head no longer exists
// (then nothing is written). Throws DbError: a head without its movements is never left behind.
std::optional<qint64> write(const QSqlDatabase &db, const Feeding &f);

// The feeding window's save: the document, and the number a changed one was loaded with.
struct SaveRequest
{
    Feeding feeding;
    double loadedNumber = 0;
    // The record a change was loaded as (see StoreSave::ChangeGuard); none checks nothing.
    LoadedRecord *loadedRecord = nullptr;
};

struct SaveResult
{
    enum class Outcome { Saved, NumberTaken, RecordGone, Failed };
    Outcome outcome = Outcome::Failed;
    qint64 lnummer = 0;
    DbError fehler;
};

// The rule the feeding window's save checks before it writes (inside its transaction): the
// number is free in the kind (a change only when its number was edited; else NumberTaken).
// Saved when nothing stands in the way, Failed with the error when the plant could not be
// read. Shows nothing and writes nothing.
SaveResult checkSave(const QSqlDatabase &db, const SaveRequest &request);

// The check, then `write`, in one transaction (joining the caller's, if any): RecordGone when a
// changed head no longer exists, Failed with the error when anything could not be written; then
// nothing is.
SaveResult save(const QSqlDatabase &db, const SaveRequest &request);

// An import's booking of a new feeding (the feeding controller's day, the loading run): `save`
// with nothing loaded, inside the caller's transaction, and its key. Any outcome but Saved throws
// as a DbError (a number taken as one that says so), so that the caller's transaction books
// nothing.
qint64 saveImported(const QSqlDatabase &db, const Feeding &f);

} // namespace FeedingStore
