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
    // Titles of critical messages, questions and warnings (set from the texts at start-up).
    QString MeldungTitel2;
    QString MeldungTitel3;
    QString MeldungTitel5;
    // `Lnummer` of the open plant's built-in article (`Artikel` with `aktiv` -1); 0 until set.
    qlonglong StdLNrArtikel = 0;
};

Globals &g();
void resetGlobals();
