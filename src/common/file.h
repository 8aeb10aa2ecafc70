#pragma once

#include "platform/settingsstore.h"

#include <QString>

#include <optional>

// The files and folders of the program folder and the data folder. The program folder
// (`Programmpfad`) is the writable program-data folder; the read-only files the program ships
// stay in the install folder and fill the program-data folder where they are missing there. Each file name is one
// constant; files are found without regard to case and then used under their real name, and the
// folders keep the case they were given.
namespace File {
inline const QString PfadDat = QStringLiteral("PFAD.DAT");
inline const QString FermoDat = QStringLiteral("FERMO.DAT");
inline const QString StatusDat = QStringLiteral("STATUS.DAT");
inline const QString SpracheDat = QStringLiteral("SPRACHE.DAT");
inline const QString DatenSic = QStringLiteral("DATEN.SIC");
inline const QString Protokoll = QStringLiteral("fermo1.dat");
inline const QString ImportLog = QStringLiteral("Import.txt");
inline const QString MasterDataGeneral = QStringLiteral("Stammdaten allgemein.0000");
inline const QString DemoPlant = QStringLiteral("Demobetrieb.0001");
inline const QString Leerdatenbank = QStringLiteral("Leerdatenbank.0000");
inline const QString Reporte = QStringLiteral("Reporte");
inline const QString OwnReports = QStringLiteral("Eigene Reporte");
inline const QString Exporte = QStringLiteral("Exporte");
inline const QString Schemen = QStringLiteral("Schemen");

// The program-data folder: the folder `SettingsStore::DataFolderVariable` (`FERMO_DATA_DIR`) names
// when set (tests, the bench, a second set of plants), else the program's folder
// in the user's data location.
QString programDataFolder();
// The user's folder where the program offers to put what the user keeps (a backup) and where a
// chooser starts: the home folder, or the program-data folder where `FERMO_DATA_DIR` names one,
// so that a trial writes nothing outside that folder.
QString userFolder();
// Makes the program folder and copies each of `names` from the install folder into it where it
// is missing there (a folder: each of its files). An existing file is never overwritten, so the
// user's changes stay and a new program brings only what is new. The copies are writable by
// their owner. Does nothing when both folders are one.
void fillFromInstallFolder(const QStringList &names);

// The real path of a file or folder of the program folder (the given name when none exists yet).
QString inProgramFolder(const QString &name);
// The real path of a file of the data folder.
QString inDataFolder(const QString &name);
// The first line of a small text file, trimmed; nothing when the file cannot be read.
std::optional<QString> ersteZeile(const QString &path);
// Writes `line` as the only line of a small file of the program folder, in one step.
bool writeLine(const QString &name, const QString &line, QString *error = nullptr);
// A folder without its closing separator.
QString withoutFinalSeparator(QString folder);

// The files a run writes on its way (copies of a restore, the archive of a backup and its check,
// the compacted copy) live in a folder of the run's own below this folder of the data folder: on
// the data folder's file system, so that a finished file takes its place by a rename in one
// step, and never where a user or another workstation looks for plants or backups. The run
// holds its folder's lock while it runs; a start empties the folders of runs that ended.
inline const QString TemporaryFolder = QStringLiteral(".fermo-temp");
// This run's folder in the data folder, made on first use; empty when it cannot be made.
QString temporaryFolder();
// Removes the folders of the data folder's runs that ended (this run's own included); the folder
// of a run still going on, on this or another workstation, stays.
void clearTemporaryFolder();
} // namespace File

// True when `ordner` holds a file named `file`, both trimmed and compared without regard to case;
// false otherwise and on any failure (a missing folder included).
bool DateiVorhanden(const QString &ordner, const QString &file);

// Reads the data folder from PFAD.DAT; a missing or empty file is first written with the program
// folder. A failure keeps `Datenpfad` and says so.
void DatenpfadLaden();

// Reads FERMO.DAT: the plant to open at start. A plant that is missing falls back to the first
// master-data template of the program folder for this run only, so that a share that is not yet
// mounted does not lose the user's choice.
void LetztenBetriebLaden();
// Writes `Betriebsdatei` as the only line of FERMO.DAT.
void LetztenBetriebSpeichern();

// The crash marker: every start writes "1", a clean end "0".
namespace ProgramState {
// True when the last run ended cleanly: no marker, or its first field is "0" or "2".
bool cleanlyEnded();
bool markStart(QString *error = nullptr);
bool markEnd();
} // namespace ProgramState
