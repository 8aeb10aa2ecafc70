/*
 * Gives the steps of the look-up families plain names a window can call. Two templates take a
 * function that returns a family, call it anew in each step and pass the arguments on; most names
 * below are references to those static functions, so LieferantSuchen(b) lands in
 * Families::Lieferant().Suchen(b). No state is kept here: what a step works on comes in with the
 * binding. A family with several forms either takes the form as a role number or has a second
 * family whose names end in Vorgang.
 */
#pragma once

#include "lookupfamily.h"

// The look-up routines under the names the windows call them by, each running its family's step
// of the same name on the window's binding of the field: `EinheitPruefen(b)` is
// `Families::Einheit().Pruefen(b)`. Keys of a record's reference are passed in (the caller reads
// them from its data control).

// The steps of a family that has one form.
template <const LookupFamily &(*Familie)()> struct LookupRoutines
{
    // Familie is a template argument, so each family gets its own set of functions with addresses
    // fixed at compile time; the constexpr references below need that.
    static void ListeNeu(const LookupBinding &b) { Familie().ListeNeu(b); }
    // The key is the second argument here but the first in Anzeigen.
    static void ListeLaden(const LookupBinding &b, qint64 lnummer) { Familie().ListeLaden(b, lnummer); }
    static void ListeOeffnen(const LookupBinding &b) { Familie().ListeOeffnen(b); }
    static void Suchen(const LookupBinding &b) { Familie().Suchen(b); }
    static void Uebernehmen(const LookupBinding &b) { Familie().Uebernehmen(b); }
    // The family's result is handed back as it is; the steps above return nothing.
    static int Anzeigen(qint64 lnummer, const LookupBinding &b) { return Familie().Anzeigen(lnummer, b); }
    // LookupFeld::verlassen goes on only at a result of 1, so compare with 1 instead of testing
    // for non-zero.
    static int Pruefen(const LookupBinding &b) { return Familie().Pruefen(b); }
};

// The steps of the article and address families, whose form the caller picks by role (articles:
// 0 all, 1 contract articles; addresses: 0 all, 1 employees, 2 customers and suppliers). The
// check takes role 0.
template <const LookupFamily &(*Familie)(int)> struct LookupRoutinesByRole
{
    // The role picks the family on each call and is not remembered, so a caller has to pass the
    // same rolle to the steps of one field; opening with 1 and searching with 0 would use two
    // forms.
    static void ListeNeu(const LookupBinding &b, int rolle) { Familie(rolle).ListeNeu(b); }
    // Key and role are both integers, so swapping them compiles: ListeLaden(b, 1, 57) loads key 1
    // with role 57, not key 57 with role 1.
    static void ListeLaden(const LookupBinding &b, qint64 lnummer, int rolle) { Familie(rolle).ListeLaden(b, lnummer); }
    static void ListeOeffnen(const LookupBinding &b, int rolle) { Familie(rolle).ListeOeffnen(b); }
    static void Suchen(const LookupBinding &b, int rolle) { Familie(rolle).Suchen(b); }
    static void Uebernehmen(const LookupBinding &b, int rolle) { Familie(rolle).Uebernehmen(b); }
    // The key comes before the binding here too, and the role stays last.
    static int Anzeigen(qint64 lnummer, const LookupBinding &b, int rolle)
    {
        return Familie(rolle).Anzeigen(lnummer, b);
    }
    // Has no rolle parameter: a field opened with role 2 is checked by the form for role 0. A
    // check in another form needs a function of its own, as ArtikelVertragPruefen is.
    static int Pruefen(const LookupBinding &b) { return Familie(0).Pruefen(b); }
};

// References to functions are called like the functions themselves, and inline lets many source
// files include the header with one definition. Such a name cannot be overloaded, so a second form
// of a step needs a second name.
inline constexpr auto &LieferantListeNeu = LookupRoutines<Families::Lieferant>::ListeNeu;
inline constexpr auto &LieferantListeLaden = LookupRoutines<Families::Lieferant>::ListeLaden;
inline constexpr auto &LieferantListeOeffnen = LookupRoutines<Families::Lieferant>::ListeOeffnen;
inline constexpr auto &LieferantSuchen = LookupRoutines<Families::Lieferant>::Suchen;
inline constexpr auto &LieferantUebernehmen = LookupRoutines<Families::Lieferant>::Uebernehmen;
inline constexpr auto &LieferantAnzeigen = LookupRoutines<Families::Lieferant>::Anzeigen;
inline constexpr auto &LieferantPruefen = LookupRoutines<Families::Lieferant>::Pruefen;

// The catalogues' units ("stamm" messages, the window's flags) and the record windows' ones
// (program-wide flags).
inline constexpr auto &EinheitListeNeu = LookupRoutines<Families::Einheit>::ListeNeu;
inline constexpr auto &EinheitListeLaden = LookupRoutines<Families::Einheit>::ListeLaden;
inline constexpr auto &EinheitListeOeffnen = LookupRoutines<Families::Einheit>::ListeOeffnen;
inline constexpr auto &EinheitSuchen = LookupRoutines<Families::Einheit>::Suchen;
inline constexpr auto &EinheitUebernehmen = LookupRoutines<Families::Einheit>::Uebernehmen;
inline constexpr auto &EinheitAnzeigen = LookupRoutines<Families::Einheit>::Anzeigen;
inline constexpr auto &EinheitPruefen = LookupRoutines<Families::Einheit>::Pruefen;
// Opening and checking are the two steps named for EinheitVorgang; the other unit names run
// Families::Einheit. A field opened with this one belongs with EinheitPruefenVorgang, since the
// two families go by different flags.
inline constexpr auto &EinheitListeOeffnenVorgang = LookupRoutines<Families::EinheitVorgang>::ListeOeffnen;
inline constexpr auto &EinheitPruefenVorgang = LookupRoutines<Families::EinheitVorgang>::Pruefen;

inline constexpr auto &LagerstelleListeNeu = LookupRoutines<Families::Lagerstelle>::ListeNeu;
inline constexpr auto &LagerstelleListeLaden = LookupRoutines<Families::Lagerstelle>::ListeLaden;
inline constexpr auto &LagerstelleListeOeffnen = LookupRoutines<Families::Lagerstelle>::ListeOeffnen;
inline constexpr auto &LagerstelleSuchen = LookupRoutines<Families::Lagerstelle>::Suchen;
inline constexpr auto &LagerstelleUebernehmen = LookupRoutines<Families::Lagerstelle>::Uebernehmen;
inline constexpr auto &LagerstelleAnzeigen = LookupRoutines<Families::Lagerstelle>::Anzeigen;
inline constexpr auto &LagerstellePruefen = LookupRoutines<Families::Lagerstelle>::Pruefen;

inline constexpr auto &AnalyseListeNeu = LookupRoutines<Families::Analyse>::ListeNeu;
inline constexpr auto &AnalyseListeLaden = LookupRoutines<Families::Analyse>::ListeLaden;
inline constexpr auto &AnalyseListeOeffnen = LookupRoutines<Families::Analyse>::ListeOeffnen;
inline constexpr auto &AnalyseSuchen = LookupRoutines<Families::Analyse>::Suchen;
inline constexpr auto &AnalyseUebernehmen = LookupRoutines<Families::Analyse>::Uebernehmen;
inline constexpr auto &AnalyseAnzeigen = LookupRoutines<Families::Analyse>::Anzeigen;
inline constexpr auto &AnalysePruefen = LookupRoutines<Families::Analyse>::Pruefen;
// Searching has a name for the second family here too, so a window using it opens, searches and
// checks with the Vorgang names and takes the remaining steps from the plain ones.
inline constexpr auto &AnalyseListeOeffnenVorgang = LookupRoutines<Families::AnalyseVorgang>::ListeOeffnen;
inline constexpr auto &AnalyseSuchenVorgang = LookupRoutines<Families::AnalyseVorgang>::Suchen;
inline constexpr auto &AnalysePruefenVorgang = LookupRoutines<Families::AnalyseVorgang>::Pruefen;

inline constexpr auto &ArbeitsbereichListeNeu = LookupRoutines<Families::Arbeitsbereich>::ListeNeu;
inline constexpr auto &ArbeitsbereichListeLaden = LookupRoutines<Families::Arbeitsbereich>::ListeLaden;
inline constexpr auto &ArbeitsbereichListeOeffnen = LookupRoutines<Families::Arbeitsbereich>::ListeOeffnen;
inline constexpr auto &ArbeitsbereichSuchen = LookupRoutines<Families::Arbeitsbereich>::Suchen;
inline constexpr auto &ArbeitsbereichUebernehmen = LookupRoutines<Families::Arbeitsbereich>::Uebernehmen;
inline constexpr auto &ArbeitsbereichAnzeigen = LookupRoutines<Families::Arbeitsbereich>::Anzeigen;
inline constexpr auto &ArbeitsbereichPruefen = LookupRoutines<Families::Arbeitsbereich>::Pruefen;
inline constexpr auto &ArbeitsbereichListeOeffnenVorgang =
    LookupRoutines<Families::ArbeitsbereichVorgang>::ListeOeffnen;
inline constexpr auto &ArbeitsbereichSuchenVorgang = LookupRoutines<Families::ArbeitsbereichVorgang>::Suchen;
// Taking over is bound to the second family as well; with the plain ArbeitsbereichUebernehmen the
// row would go through Families::Arbeitsbereich instead.
inline constexpr auto &ArbeitsbereichUebernehmenVorgang = LookupRoutines<Families::ArbeitsbereichVorgang>::Uebernehmen;
inline constexpr auto &ArbeitsbereichPruefenVorgang = LookupRoutines<Families::ArbeitsbereichVorgang>::Pruefen;

inline constexpr auto &FahrzeugListeNeu = LookupRoutines<Families::Fahrzeug>::ListeNeu;
inline constexpr auto &FahrzeugListeLaden = LookupRoutines<Families::Fahrzeug>::ListeLaden;
inline constexpr auto &FahrzeugListeOeffnen = LookupRoutines<Families::Fahrzeug>::ListeOeffnen;
inline constexpr auto &FahrzeugSuchen = LookupRoutines<Families::Fahrzeug>::Suchen;
inline constexpr auto &FahrzeugUebernehmen = LookupRoutines<Families::Fahrzeug>::Uebernehmen;
// FahrzeugAnzeigen(12, b) runs Families::Fahrzeug().Anzeigen(12, b) and returns its int.
inline constexpr auto &FahrzeugAnzeigen = LookupRoutines<Families::Fahrzeug>::Anzeigen;
inline constexpr auto &FahrzeugPruefen = LookupRoutines<Families::Fahrzeug>::Pruefen;

inline constexpr auto &KatastralgemeindeListeNeu = LookupRoutines<Families::Katastralgemeinde>::ListeNeu;
inline constexpr auto &KatastralgemeindeListeLaden = LookupRoutines<Families::Katastralgemeinde>::ListeLaden;
inline constexpr auto &KatastralgemeindeListeOeffnen = LookupRoutines<Families::Katastralgemeinde>::ListeOeffnen;
inline constexpr auto &KatastralgemeindeSuchen = LookupRoutines<Families::Katastralgemeinde>::Suchen;
inline constexpr auto &KatastralgemeindeUebernehmen = LookupRoutines<Families::Katastralgemeinde>::Uebernehmen;
inline constexpr auto &KatastralgemeindeAnzeigen = LookupRoutines<Families::Katastralgemeinde>::Anzeigen;
inline constexpr auto &KatastralgemeindePruefen = LookupRoutines<Families::Katastralgemeinde>::Pruefen;

// The role has no default, and a reference to a function could not carry one, so it is written out
// at the call: ArtikelSuchen(b, 1) searches with the form for contract articles.
inline constexpr auto &ArtikelListeNeu = LookupRoutinesByRole<Families::Artikel>::ListeNeu;
inline constexpr auto &ArtikelListeLaden = LookupRoutinesByRole<Families::Artikel>::ListeLaden;
inline constexpr auto &ArtikelListeOeffnen = LookupRoutinesByRole<Families::Artikel>::ListeOeffnen;
inline constexpr auto &ArtikelSuchen = LookupRoutinesByRole<Families::Artikel>::Suchen;
inline constexpr auto &ArtikelUebernehmen = LookupRoutinesByRole<Families::Artikel>::Uebernehmen;
inline constexpr auto &ArtikelAnzeigen = LookupRoutinesByRole<Families::Artikel>::Anzeigen;
// Uses role 0, whatever role the list was opened with.
inline constexpr auto &ArtikelPruefen = LookupRoutinesByRole<Families::Artikel>::Pruefen;
// The check for role 1. It is a plain function because the template's check is fixed to role 0; a
// field offering contract articles needs this one to be checked in the form it was opened in.
inline int ArtikelVertragPruefen(const LookupBinding &b)
{
    return Families::Artikel(1).Pruefen(b);
}

// Every role shows an address alike, so taking over and showing need none.
inline constexpr auto &KundeListeNeu = LookupRoutinesByRole<Families::Kunde>::ListeNeu;
// Loading still wants a role: KundeListeLaden(b, 57, 2) loads key 57 in the form for customers and
// suppliers.
inline constexpr auto &KundeListeLaden = LookupRoutinesByRole<Families::Kunde>::ListeLaden;
inline constexpr auto &KundeListeOeffnen = LookupRoutinesByRole<Families::Kunde>::ListeOeffnen;
inline constexpr auto &KundeSuchen = LookupRoutinesByRole<Families::Kunde>::Suchen;
inline constexpr auto &KundePruefen = LookupRoutinesByRole<Families::Kunde>::Pruefen;
// A function and not a reference, because the template's step would demand a role argument; role 0
// stands in for the others.
inline void KundeUebernehmen(const LookupBinding &b)
{
    Families::Kunde(0).Uebernehmen(b);
}
// Keeps the order of the other Anzeigen names, key before binding, and fills in the role itself.
inline int KundeAnzeigen(qint64 lnummer, const LookupBinding &b)
{
    return Families::Kunde(0).Anzeigen(lnummer, b);
}
