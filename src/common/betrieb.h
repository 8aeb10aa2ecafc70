#pragma once

#include "platform/dberror.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The open plant database: `Datenpfad` / `Betriebsdatei`, one connection shared by everything that
// works on it.
namespace Betrieb {
inline const QString Verbindung = QStringLiteral("betrieb");
// Full path of the open plant file (its real name when it differs in case).
QString pfad();
// The plant connection, opened on first use and reopened when the plant changed. Never creates
// a file: a missing plant is an error.
QSqlDatabase datenbank(DbError *error = nullptr);
void schliessen();
// True for a master-data template (extension ".0000").
bool istStammbetrieb(const QString &datei);
// The name without its five-character extension.
QString nameOhneErweiterung(const QString &datei);
} // namespace Betrieb

// Opens the plant: upgrade chain, plant settings into the shared values, built-in rows, plant
// password. Reports its failures itself; false when the plant could not be opened.
bool BetriebOeffnen();
// The plant-password check; `kennwort` is the working password (`BetriebKennwort`). A failure of
// the check is reported and the caller goes on.
void KennwortAbfragen(const QString &datei, const QString &gespeichert, QString &kennwort);

// The plants of the data folder, as the plant window lists them.
struct PlantEntry
{
    QString text;   // file name less its extension
    int nummer = 0; // the extension's number; 0 = master-data template
    QString datei;  // real file name
};
struct PlantList
{
    QList<PlantEntry> eintraege;
    int ausgewaehlt = -1; // the open plant, else the first entry; -1 when empty
};
// `mitStamm`: the plant window's `chkstamm` (templates, examples and the demo plant shown).
// A data folder that cannot be searched is reported, and the program folder is listed and used
// as the data folder for this run.
PlantList BetriebeAuflisten(bool mitStamm);
// Whether the selected entry may be deleted (`cmdbetrieblöschen`): never a template.
bool BetriebLoeschenFreigeben(const PlantList &liste);

// The main window's caption for the open plant and user; also set on the main window.
QString TitelzeileSetzen();
void InfoStammbetrieb();
void LeiderStammbetrieb();

// Compacts the open plant in place. Every connection on the file is closed first; the copy is
// made with the engine's own online copy into DATEN.SIC and then renamed over the plant, so a
// failure at any point leaves the plant as it was. `fehler` is 0 on success, else 1.
void DatenbankReorganisieren(int &fehler);
// The same without messages (the backup reports in its own words); the error, if any.
DbError DatenbankKompaktieren();

// Ends the program. With `sicherungPruefen` 1 a due backup is offered first; when the user wants
// it the plant window opens the backup and the function returns false: the program goes on
// (a main window being closed must ignore its close event). Otherwise it marks the clean end,
// saves the main window's place, removes the report engine's temporary files, closes the plant
// and ends; true.
bool ProgrammBeenden(int sicherungPruefen);
