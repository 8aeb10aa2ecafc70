/*
 * Forwards calls made under per-family names to the matching LookupFamily. The templates carry
 * English step names while the constants keep German ones: ListeNeu is NewList, ListeLaden
 * LoadList, ListeOeffnen OpenList, Suchen Search and Uebernehmen Take; Anzeigen and Pruefen are
 * spelled alike in both. The family is obtained by calling the template argument at each step, and
 * the rest a step needs arrives as arguments, so nothing is stored between calls. Articles and
 * addresses add a role number that selects the form of the family.
 */
#pragma once

#include "lookupfamily.h"

// The look-up routines under the names the windows call them by, each running its family's step
// of the same name on the window's binding of the field: `EinheitPruefen(b)` is
// `Families::Einheit().Pruefen(b)`. Keys of a record's reference are passed in (the caller reads
// them from its data control).

// The steps of a family that has one form.
template <const LookupFamily &(*Family)()> struct LookupRoutines
{
    // The family is fetched when the step is called, not when the constants below are set up, so
    // those constants do not depend on the order in which static objects are initialised.
    static void NewList(const LookupBinding &b) { Family().NewList(b); }
    static void LoadList(const LookupBinding &b, qint64 lnummer) { Family().LoadList(b, lnummer); }
    static void OpenList(const LookupBinding &b) { Family().OpenList(b); }
    static void Search(const LookupBinding &b) { Family().Search(b); }
    static void Take(const LookupBinding &b) { Family().Take(b); }
    // Takes the key before the binding, the reverse of LoadList, and passes the family's int back
    // unchanged.
    static int Anzeigen(qint64 lnummer, const LookupBinding &b) { return Family().Anzeigen(lnummer, b); }
    // LookupField::leaveLookupField reads 1 as passed and stops before its hooks at another value,
    // so the result must reach the caller unaltered.
    static int Pruefen(const LookupBinding &b) { return Family().Pruefen(b); }
};

// The steps of the article and address families, whose form the caller picks by role (articles:
// 0 all, 1 contract articles; addresses: 0 all, 1 employees, 2 customers and suppliers). The
// check takes role 0.
template <const LookupFamily &(*Family)(int)> struct LookupRoutinesByRole
{
    // The role is used up in choosing the family and is not handed to the step: the LookupFamily
    // returned for it already stands for the form. Steps of one field therefore fit together only
    // when they get the same rolle.
    static void NewList(const LookupBinding &b, int rolle) { Family(rolle).NewList(b); }
    // Mind the order of the two integers, which the compiler does not tell apart: LoadList(b, 300,
    // 2) loads key 300 with role 2, while LoadList(b, 2, 300) would ask for role 300.
    static void LoadList(const LookupBinding &b, qint64 lnummer, int rolle) { Family(rolle).LoadList(b, lnummer); }
    static void OpenList(const LookupBinding &b, int rolle) { Family(rolle).OpenList(b); }
    static void Search(const LookupBinding &b, int rolle) { Family(rolle).Search(b); }
    static void Take(const LookupBinding &b, int rolle) { Family(rolle).Take(b); }
    static int Anzeigen(qint64 lnummer, const LookupBinding &b, int rolle)
    {
        return Family(rolle).Anzeigen(lnummer, b);
    }
    // One parameter fewer than the other steps, so a role given by mistake does not compile. The
    // form is the one for role 0 even if the list was opened with 1 or 2.
    static int Pruefen(const LookupBinding &b) { return Family(0).Pruefen(b); }
};

// Each constant names one instantiation of the template: LieferantListeNeu(b) calls
// LookupRoutines<Families::Lieferant>::NewList(b), which calls NewList(b) on the family. A new
// family needs its own block of such names, and inline keeps them a single definition across
// source files.
inline constexpr auto &LieferantListeNeu = LookupRoutines<Families::Lieferant>::NewList;
inline constexpr auto &LieferantListeLaden = LookupRoutines<Families::Lieferant>::LoadList;
inline constexpr auto &LieferantListeOeffnen = LookupRoutines<Families::Lieferant>::OpenList;
inline constexpr auto &LieferantSuchen = LookupRoutines<Families::Lieferant>::Search;
inline constexpr auto &LieferantUebernehmen = LookupRoutines<Families::Lieferant>::Take;
inline constexpr auto &LieferantAnzeigen = LookupRoutines<Families::Lieferant>::Anzeigen;
inline constexpr auto &LieferantPruefen = LookupRoutines<Families::Lieferant>::Pruefen;

// The catalogues' units ("stamm" messages, the window's flags) and the record windows' ones
// (program-wide flags).
inline constexpr auto &EinheitListeNeu = LookupRoutines<Families::Einheit>::NewList;
inline constexpr auto &EinheitListeLaden = LookupRoutines<Families::Einheit>::LoadList;
inline constexpr auto &EinheitListeOeffnen = LookupRoutines<Families::Einheit>::OpenList;
inline constexpr auto &EinheitSuchen = LookupRoutines<Families::Einheit>::Search;
inline constexpr auto &EinheitUebernehmen = LookupRoutines<Families::Einheit>::Take;
inline constexpr auto &EinheitAnzeigen = LookupRoutines<Families::Einheit>::Anzeigen;
inline constexpr auto &EinheitPruefen = LookupRoutines<Families::Einheit>::Pruefen;
// These two names reach the EinheitVorgang family, which goes by other flags than
// Families::Einheit. Opening with one family and checking with the other would mix the two sets of
// flags.
inline constexpr auto &EinheitListeOeffnenVorgang = LookupRoutines<Families::EinheitVorgang>::OpenList;
inline constexpr auto &EinheitPruefenVorgang = LookupRoutines<Families::EinheitVorgang>::Pruefen;

inline constexpr auto &LagerstelleListeNeu = LookupRoutines<Families::Lagerstelle>::NewList;
inline constexpr auto &LagerstelleListeLaden = LookupRoutines<Families::Lagerstelle>::LoadList;
inline constexpr auto &LagerstelleListeOeffnen = LookupRoutines<Families::Lagerstelle>::OpenList;
inline constexpr auto &LagerstelleSuchen = LookupRoutines<Families::Lagerstelle>::Search;
inline constexpr auto &LagerstelleUebernehmen = LookupRoutines<Families::Lagerstelle>::Take;
inline constexpr auto &LagerstelleAnzeigen = LookupRoutines<Families::Lagerstelle>::Anzeigen;
inline constexpr auto &LagerstellePruefen = LookupRoutines<Families::Lagerstelle>::Pruefen;

inline constexpr auto &AnalyseListeNeu = LookupRoutines<Families::Analyse>::NewList;
inline constexpr auto &AnalyseListeLaden = LookupRoutines<Families::Analyse>::LoadList;
inline constexpr auto &AnalyseListeOeffnen = LookupRoutines<Families::Analyse>::OpenList;
inline constexpr auto &AnalyseSuchen = LookupRoutines<Families::Analyse>::Search;
inline constexpr auto &AnalyseUebernehmen = LookupRoutines<Families::Analyse>::Take;
inline constexpr auto &AnalyseAnzeigen = LookupRoutines<Families::Analyse>::Anzeigen;
inline constexpr auto &AnalysePruefen = LookupRoutines<Families::Analyse>::Pruefen;
// Opening, searching and checking have a second name here; creating and loading the list, taking
// and showing have just the plain one, which runs Families::Analyse.
inline constexpr auto &AnalyseListeOeffnenVorgang = LookupRoutines<Families::AnalyseVorgang>::OpenList;
inline constexpr auto &AnalyseSuchenVorgang = LookupRoutines<Families::AnalyseVorgang>::Search;
inline constexpr auto &AnalysePruefenVorgang = LookupRoutines<Families::AnalyseVorgang>::Pruefen;

inline constexpr auto &ArbeitsbereichListeNeu = LookupRoutines<Families::Arbeitsbereich>::NewList;
inline constexpr auto &ArbeitsbereichListeLaden = LookupRoutines<Families::Arbeitsbereich>::LoadList;
inline constexpr auto &ArbeitsbereichListeOeffnen = LookupRoutines<Families::Arbeitsbereich>::OpenList;
inline constexpr auto &ArbeitsbereichSuchen = LookupRoutines<Families::Arbeitsbereich>::Search;
inline constexpr auto &ArbeitsbereichUebernehmen = LookupRoutines<Families::Arbeitsbereich>::Take;
inline constexpr auto &ArbeitsbereichAnzeigen = LookupRoutines<Families::Arbeitsbereich>::Anzeigen;
inline constexpr auto &ArbeitsbereichPruefen = LookupRoutines<Families::Arbeitsbereich>::Pruefen;
inline constexpr auto &ArbeitsbereichListeOeffnenVorgang = LookupRoutines<Families::ArbeitsbereichVorgang>::OpenList;
inline constexpr auto &ArbeitsbereichSuchenVorgang = LookupRoutines<Families::ArbeitsbereichVorgang>::Search;
// Besides opening, searching and checking, taking a row is also bound to the second family, so a
// window using ArbeitsbereichVorgang has to call this name and not ArbeitsbereichUebernehmen.
inline constexpr auto &ArbeitsbereichUebernehmenVorgang = LookupRoutines<Families::ArbeitsbereichVorgang>::Take;
inline constexpr auto &ArbeitsbereichPruefenVorgang = LookupRoutines<Families::ArbeitsbereichVorgang>::Pruefen;

inline constexpr auto &FahrzeugListeNeu = LookupRoutines<Families::Fahrzeug>::NewList;
inline constexpr auto &FahrzeugListeLaden = LookupRoutines<Families::Fahrzeug>::LoadList;
inline constexpr auto &FahrzeugListeOeffnen = LookupRoutines<Families::Fahrzeug>::OpenList;
inline constexpr auto &FahrzeugSuchen = LookupRoutines<Families::Fahrzeug>::Search;
inline constexpr auto &FahrzeugUebernehmen = LookupRoutines<Families::Fahrzeug>::Take;
inline constexpr auto &FahrzeugAnzeigen = LookupRoutines<Families::Fahrzeug>::Anzeigen;
inline constexpr auto &FahrzeugPruefen = LookupRoutines<Families::Fahrzeug>::Pruefen;

inline constexpr auto &KatastralgemeindeListeNeu = LookupRoutines<Families::Katastralgemeinde>::NewList;
// The key is passed in by the caller: KatastralgemeindeListeLaden(b, 8) ends in LoadList(b, 8) of
// that family.
inline constexpr auto &KatastralgemeindeListeLaden = LookupRoutines<Families::Katastralgemeinde>::LoadList;
inline constexpr auto &KatastralgemeindeListeOeffnen = LookupRoutines<Families::Katastralgemeinde>::OpenList;
inline constexpr auto &KatastralgemeindeSuchen = LookupRoutines<Families::Katastralgemeinde>::Search;
inline constexpr auto &KatastralgemeindeUebernehmen = LookupRoutines<Families::Katastralgemeinde>::Take;
inline constexpr auto &KatastralgemeindeAnzeigen = LookupRoutines<Families::Katastralgemeinde>::Anzeigen;
inline constexpr auto &KatastralgemeindePruefen = LookupRoutines<Families::Katastralgemeinde>::Pruefen;

// These come from the template with roles, so a call names the form as its last argument, as in
// ArtikelListeNeu(b, 0) for all articles; ArtikelPruefen alone takes none.
inline constexpr auto &ArtikelListeNeu = LookupRoutinesByRole<Families::Artikel>::NewList;
inline constexpr auto &ArtikelListeLaden = LookupRoutinesByRole<Families::Artikel>::LoadList;
inline constexpr auto &ArtikelListeOeffnen = LookupRoutinesByRole<Families::Artikel>::OpenList;
inline constexpr auto &ArtikelSuchen = LookupRoutinesByRole<Families::Artikel>::Search;
inline constexpr auto &ArtikelUebernehmen = LookupRoutinesByRole<Families::Artikel>::Take;
inline constexpr auto &ArtikelAnzeigen = LookupRoutinesByRole<Families::Artikel>::Anzeigen;
inline constexpr auto &ArtikelPruefen = LookupRoutinesByRole<Families::Artikel>::Pruefen;
// Counterpart of ArtikelPruefen for role 1, which the template's check cannot reach. A field whose
// list was opened with role 1 is checked in that same form only through this function.
inline int ArtikelVertragPruefen(const LookupBinding &b)
{
    return Families::Artikel(1).Pruefen(b);
}

// Every role shows an address alike, so taking over and showing need none.
inline constexpr auto &KundeListeNeu = LookupRoutinesByRole<Families::Kunde>::NewList;
// Creating, loading, opening and searching depend on the role, so the caller states it:
// KundeSuchen(b, 1) searches with the form for employees.
inline constexpr auto &KundeListeLaden = LookupRoutinesByRole<Families::Kunde>::LoadList;
inline constexpr auto &KundeListeOeffnen = LookupRoutinesByRole<Families::Kunde>::OpenList;
inline constexpr auto &KundeSuchen = LookupRoutinesByRole<Families::Kunde>::Search;
inline constexpr auto &KundePruefen = LookupRoutinesByRole<Families::Kunde>::Pruefen;
// Hides the role, which a reference to the template's Take would force on the caller.
inline void KundeUebernehmen(const LookupBinding &b)
{
    Families::Kunde(0).Take(b);
}
// Role 0 is filled in here, so a caller showing a stored key need not know in which role the
// address was picked.
inline int KundeAnzeigen(qint64 lnummer, const LookupBinding &b)
{
    return Families::Kunde(0).Anzeigen(lnummer, b);
}
