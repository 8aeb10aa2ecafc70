#pragma once

#include "platform/currency.h"
#include "platform/dberror.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

class Progress;

// The import of a fuel dispenser's file: blocks of eleven lines, the eleventh the TAB-separated
// data line of one dispensing, each booked as a fuelling of its own (kind 42). A dispensing that
// is already booked (same date, time, pump, vehicle tag and quantity) is booked again in place,
// so reading a file twice adds nothing.
namespace Tankungimport {

// One dispensing as the data line gives it.
struct Abgabe
{
    QString datum;      // yyyyMMdd
    QString zeit;       // hhmm00
    QString zapfsaeule; // the pump's number as the file writes it
    Currency bh;        // operating hours
    QString fahrzeug;   // the vehicle's tag
    Currency menge;     // in fuel units
};

// The cut of one data line: the dispensing, or why the line cannot be booked. Every value comes
// from this line alone; date, time, pump and quantity must be there.
struct Schnitt
{
    std::optional<Abgabe> abgabe;
    int fehlernummer = 0;
    QString grund;
};
Schnitt schneiden(const QString &zeile);

// The search for a dispensing booked before: its fuellings of that kind, date, time, pump,
// vehicle, remark and quantity, each with its key and number.
QString duplikatSuche();

// The booking of one dispensing, in one transaction of its own. Throws DbError.
struct Buchung
{
    enum Art { Neu, Wiederholt, NummerVergeben } art = Neu;
    qint64 lnummer = 0;
};
Buchung buchen(const QSqlDatabase &db, const Abgabe &a);

// A run over a whole file. It stops at the first line that cannot be cut; what was booked before
// stays. A booking that fails is reported through `buchungsfehler` and the run goes on. With
// `fortschritt` it tells which dispensing it books and may be stopped before any of them: every
// dispensing booked so far is booked whole, and a rerun of the file books the rest.
struct Lauf
{
    int gebucht = 0;
    bool fehler = false; // the file could not be read, or a data line could not be cut
    int fehlernummer = 0;
    QString grund;
    bool gestoppt = false; // the user stopped the run
};
Lauf importieren(const QSqlDatabase &db, const QString &pfad, const std::function<void(const Buchung &)> &gebucht = {},
                 const std::function<void(const DbError &)> &buchungsfehler = {}, Progress *fortschritt = nullptr);

// The journal's import command on the fuelling list: the fuelling right, the file picker in the
// program folder, the run with its messages, then the journal's list queried again.
void Tankung_Importieren();

// Registers the import for the fuellings with the journal.
void registrieren();

} // namespace Tankungimport
