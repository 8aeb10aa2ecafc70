#pragma once

#include <QString>

#include <optional>

// The files and folders of the program folder and the data folder. Each file name is one
// constant; files are found without regard to case and then used under their real name, and the
// folders keep the case they were given.
namespace Datei {
inline const QString PfadDat = QStringLiteral("PFAD.DAT");
inline const QString FermoDat = QStringLiteral("FERMO.DAT");
inline const QString StatusDat = QStringLiteral("STATUS.DAT");
inline const QString SpracheDat = QStringLiteral("SPRACHE.DAT");
inline const QString DatenSic = QStringLiteral("DATEN.SIC");
inline const QString Protokoll = QStringLiteral("fermo1.dat");
inline const QString ImportProtokoll = QStringLiteral("Import.txt");
inline const QString StammdatenAllgemein = QStringLiteral("Stammdaten allgemein.0000");
inline const QString Demobetrieb = QStringLiteral("Demobetrieb.0001");
inline const QString Leerdatenbank = QStringLiteral("Leerdatenbank.0000");
inline const QString Reporte = QStringLiteral("Reporte");
inline const QString EigeneReporte = QStringLiteral("Eigene Reporte");
inline const QString Exporte = QStringLiteral("Exporte");
inline const QString Schemen = QStringLiteral("Schemen");

// The real path of a file or folder of the program folder (the given name when none exists yet).
QString imProgrammordner(const QString &name);
// The real path of a file of the data folder.
QString imDatenordner(const QString &name);
// The first line of a small text file, trimmed; nothing when the file cannot be read.
std::optional<QString> ersteZeile(const QString &path);
// Writes `line` as the only line of a small file of the program folder, in one step.
bool zeileSchreiben(const QString &name, const QString &line, QString *error = nullptr);
// A folder without its closing separator.
QString ohneSchlussTrenner(QString folder);
} // namespace Datei

// True when `ordner` holds a file named `datei`, both trimmed and compared without regard to case;
// false otherwise and on any failure (a missing folder included).
bool DateiVorhanden(const QString &ordner, const QString &datei);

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
namespace Programmstatus {
// True when the last run ended cleanly: no marker, or its first field is "0" or "2".
bool sauberBeendet();
bool startMarkieren(QString *error = nullptr);
bool endeMarkieren();
} // namespace Programmstatus
