#pragma once

#include <QString>

// The activity log: table `Protokoll` of fermo1.dat in the program folder. Writing to it never
// stops the work that writes: every failure is passed over.
namespace Protokoll {
// The setting that held the log database's password. The database engine here has no password;
// the file is kept readable by its owner only. The value is kept for the log viewer.
QString kennwort();
// Creates fermo1.dat with its table when missing (and the table when the file lacks it); the
// file is readable and writable by its owner only. False when that failed.
bool anlegen();
QString pfad();
} // namespace Protokoll

void ProtokollSchreiben(const QString &text);
// Appends one line to Import.txt in the program folder: date, time, the description and the
// data as hexadecimal character codes. False when the line could not be written; the import
// goes on either way.
bool ImportProtokollSchreiben(const QString &bezeichnung, const QString &daten);
