#pragma once

#include <QString>

#include <QtGlobal>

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

    // --- Form support, texts and languages ---
    // Interface language: 1 Deutsch, 2 English, 3 Français, 4 Italiano, 5 Magyar.
    int SpracheNr = 1;
    // Arms the leave checks of the record windows (1 = armed) and holds their last outcome.
    int KontrolleGlobal = 0;
    int FehlerGlobal = 0;
    // 1 while a window carries out Escape as its close or cancel command.
    int EscapeAktiv = 0;
    int IstWin9x = 0;
    // 1: Enter moves on like Tab.
    int EnterAlsTab = 0;
    // 1: typing in the article or address look-ups searches the short name.
    int FilterArtikel = 0;
    int FilterKunde = 0;
    // Write right of the catalogue tested last: -1 read only, 0 may write.
    int NurLesenRecht = 0;
    int NurLesen = 0;
    // The signed-on user: address key, rights string, and whether anyone signed on at all
    // (a plant without user accounts has no sign-on and no rights string).
    qint64 BenutzerNr = 0;
    QString Rechte;
    bool BenutzerAngemeldet = false;
    // Set by the main window while it must not open the journal by itself.
    bool SperreVorgaengeFensterStart = false;
};

Globals &g();
void resetGlobals();
