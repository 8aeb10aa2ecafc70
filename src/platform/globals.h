#pragma once

#include <QString>

// The program-wide shared values. Each area adds the values it owns; tests reset them.
struct Globals
{
    // The program's own title, a build option.
    QString Programmtitel = QStringLiteral(FERMO_TITLE);
    // "Biogas" or "Warenwirtschaft".
    QString Programmtyp = QStringLiteral(FERMO_PROGRAM_TYPE);
    // Folder of the program file; the program keeps templates and small state files there.
    QString Programmpfad;
    // Folder of the plant databases.
    QString Datenpfad;
};

Globals &g();
void resetGlobals();
