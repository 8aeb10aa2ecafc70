#pragma once

#include "currency.h"
#include "rights.h"
#include "sqlfilter.h"

#include <QString>

#include <QtGlobal>
#include <array>

// Key of the built-in row ("nicht zugeordnet") of each master table: the program's as
// StandardwerteLaden read them (in Globals), or a plant's as a store reads them from its
// connection (readBuiltInRows).
struct BuiltInRows
{
    qint64 StdLNrArbeitsbereiche = 0;
    qint64 StdLNrAnalyse = 0;
    qint64 StdLNrAnalyseparameter = 0;
    qint64 StdLNrArtikel = 0;
    qint64 StdLNrKunden = 0;
    qint64 StdLNrFormulare = 0;
    qint64 StdLNrArtikelgruppen = 0;
    qint64 StdLNrBankverbindungen = 0;
    qint64 StdLNrBezirke = 0;
    qint64 StdLNrEinheiten = 0;
    qint64 StdLNrFahrzeuge = 0;
    qint64 StdLNrGebinde = 0;
    qint64 StdLNrKostenstellen = 0;
    qint64 StdLNrKundengruppen = 0;
    qint64 StdLNrLagerstellen = 0;
    qint64 StdLNrLaender = 0;
    qint64 StdLNrMitarbeiter = 0;
    qint64 StdLNrMesswerte = 0;
    qint64 StdLNrPreislisten = 0;
    qint64 StdLNrQualitaetskriterien = 0;
    qint64 StdLNrSaisonen = 0;
    qint64 StdLNrSchlaege = 0;
    qint64 StdLNrSorten = 0;
    qint64 StdLNrStaaten = 0;
    qint64 StdLNrStandorte = 0;
    qint64 StdLNrSteuergruppen = 0;
    qint64 StdLNrSteuersaetze = 0;
    qint64 StdLNrTouren = 0;
    qint64 StdLNrZahlungsziele = 0;
    qint64 StdLNrZeitraeume = 0;
    qint64 StdLNrZuordnungen = 0;
    qint64 StdLNrWartungsarbeit = 0;
    qint64 StdLNrZapfsaeulen = 0;
    qint64 StdLNrKalibrierung = 0;
};

// The program-wide shared values. Each area adds the values it owns; tests reset them.
struct Globals : BuiltInRows
{
    // --- The program ------------------------------------------------------------------------
    // The program's own title, a build option.
    QString ProgramTitle = QStringLiteral(FERMO_TITLE);
    // "Biogas" or "Warenwirtschaft".
    QString Programmtyp = QStringLiteral(FERMO_PROGRAM_TYPE);
    // 3 merchandise management, 7 biogas plant, 0 for any other program title.
    int ProgramTypeNr = 0;
    // The program-data folder in the user's data location (writable): templates, small state
    // files, the activity log, the default data folder.
    QString Programmpfad;
    // The install folder, the program file's folder (read-only): the text database and the
    // shipped templates and demo plant the program-data folder is filled from.
    QString installFolder;
    // The command line, in capitals (its switches are found anywhere in it).
    QString CommandRow;
    // Set once the program has begun to end (a cancelled sign-on or password prompt), so that
    // the code that showed the prompt goes no further.
    bool ProgramEnds = false;
    int IstWin9x = 0;

    // --- Language and messages ----------------------------------------------------------------
    // Interface language: 1 Deutsch, 2 English, 3 Français, 4 Italiano, 5 Magyar.
    int SpracheNr = 1;
    // Message-box titles, set at start-up: 1 field checks, 2 errors, 3 questions,
    // 4 plant/article questions, 5 information, 7 backup and missing templates.
    QString MeldungTitel1;
    QString MeldungTitel2;
    QString MeldungTitel3;
    QString MeldungTitel4;
    QString MeldungTitel5;
    QString MeldungTitel6;
    QString MeldungTitel7;
    // Month names of the start language, index 1 to 12.
    std::array<QString, 13> Monatsnamen{};
    std::array<QString, 13> MonatsnamenKurz{};

    // --- The open plant -----------------------------------------------------------------------
    // Folder of the plant databases.
    QString Datenpfad;
    // File name of the open plant database: name, point, four digits (".0000" template).
    QString Betriebsdatei;
    // 1 once a plant is loaded.
    int BetriebGeladen = 0;
    // Working password of the open plant; set by the password check.
    QString BetriebKennwort;
    // 1 when the plant window is to open the backup as soon as it shows.
    int SicherungStarten = 0;
    // Year range of the year lists (StandardwerteLaden).
    int ErstesJahr = 0;
    int LetztesJahr = 0;

    // --- Settings of the open plant (a Null field keeps the value) --------------------------
    QString Auswertungspfad; // own report folder with closing separator, empty = none
    int EnterAlsTab = 0;
    int FilterArtikel = 0;
    int FilterKunde = 0;
    QString Waehrung;
    QString Waehrungskuerzel;
    Currency Waehrungsfaktor;
    int Druckendatum = 0;
    std::array<int, 5> Zusatzansicht{};
    int JournalTag = 0;
    int JournalMonat = 0; // 0 = the whole period
    int JournalJahr = 0;
    int Kontrollesicherung = 0;

    // --- The signed-on user -------------------------------------------------------------------
    // Key in Kunden, name ("-1" = the plant has no user accounts).
    qint64 BenutzerNr = 0;
    QString BenutzerName;
    // The password typed at the last successful sign-on of this run; never written anywhere.
    QString BenutzerKennwort;
    // The user's rights (the account's `Anmerkung`), read at sign-on; the empty value while
    // nobody has signed on (a plant without user accounts). Each window asks for its own right
    // and keeps the answer: no window acts on a right that another window checked.
    Rights Rechte;

    // --- Windows ------------------------------------------------------------------------------
    // Arms the leave checks of the record windows (1 = armed) and holds their last outcome.
    int KontrolleGlobal = 0;
    int FehlerGlobal = 0;
    // 1 while an Escape key press is being handled.
    int EscapeAktiv = 0;
    // Back colour of disabled position rows (0xC0C0C0 as RGB).
    quint32 Feldfarbe = 0xC0C0C0;
    // The folder in which the text editors' picture dialog opens; empty: the user's picture folder.
    QString GrafikOrdner;
    // Set by the main window while it must not open the journal by itself.
    bool SperreVorgaengeFensterStart = false;
    // Nodes at which the master-data tree and the settings navigator open.
    QString StammdatenKnoten;
    QString EinstellungenKnoten;
    // What the journal opens on ("" = its last kind), and whether it starts that kind's import.
    QString Eingabeart;
    int ImportStarten = 0;
    // The evaluation tree's node to open.
    QString Auswertungsart;

    // --- The journal --------------------------------------------------------------------------
    // The record kind the journal lists and the key of its tree's node that chose it.
    int JournalArt = 0;
    QString JournalKnoten;
    // The condition of the journal's list on show; the column filters and sum rows build on it.
    SqlFilter JournalFilter;
    // The ORDER BY column lists of the journal's lists, per table (set when the journal loads).
    QString SortierungVorgaenge;
    QString SortierungMesswerte;
    QString SortierungWiegungen;
    QString SortierungVertraege;
    QString SortierungAnalysen;
    QString SortierungArbeitszeit;
    // The action the journal hands to an editor (3 change, 4 new, 5 copy, 6 cancel).
    int JournalAktion = 0;
    // 1 while the hand-over waits for its editor's next activation (the editors' names for it:
    // `ErsteAktivierung`, `LadenBeiAktivierung`, `JournalUebernahme`).
    int JournalAktionOffen = 0;
    // What the hand-over captured: the editor (window name) it is for, the record kind and the
    // record's key (`lnummer`; 0 for a new record). The editor loads and saves by this key.
    QString JournalEditor;
    int JournalHandoverKind = 0;
    qint64 JournalKey = 0;
    // The key of the record the journal stands on (the row the user stood on last, or the one a
    // store's notice named), written by the journal alone: it lives for the program run, as the
    // kind on show does, so that a journal opened again stands where the one before it stood.
    qint64 journalStandOn = 0;

    // --- Reports and devices ------------------------------------------------------------------
    // Printer a report job writes into its template.
    QString Druckername;
    // 1 once an unreachable report folder has been reported; the journal load clears it.
    int ReportFehlerGezeigt = 0;
    // Calibration factor of the measuring amplifier; nothing sets it.
    double Normfaktor = 0;
    // Key of the built-in row of `MesswerteTM` (date and time "0"; StandardwerteLaden).
    qint64 StdLNrMesswerteTM = 0;
};

Globals &g();
void resetGlobals();
