/*
 * Turns actions on look-up families into free functions, so that a window names family and action
 * in one identifier. A call obtains the family from its accessor in Families at that moment, hands
 * over the window and returns the family's result unchanged where there is one. Nothing is
 * remembered here between calls. The macro covers families that need no selector; the functions
 * written out below it either choose a Vorgang accessor or settle on a number that picks the
 * family.
 */
#pragma once

#include "lookupfamily.h"

// The look-up routines under the names the windows call them by; each forwards to its family.
// Keys of a record's reference are passed in (the caller reads them from its data control).

#define FERMO_LOOKUP_ROUTINEN(Name, Familie)                                                                           \
    inline void Name##ListeNeu(WindowBase &frm)                                                                      \
    {                                                                                                                  \
        Familie.ListeNeu(frm);                                                                                         \
    }                                                                                                                  \
    inline void Name##ListeLaden(WindowBase &frm, qint64 lnummer)                                                    \
    {                                                                                                                  \
        Familie.ListeLaden(frm, lnummer);                                                                              \
    }                                                                                                                  \
    inline void Name##ListeOeffnen(WindowBase &frm)                                                                  \
    {                                                                                                                  \
        Familie.ListeOeffnen(frm);                                                                                     \
    }                                                                                                                  \
    inline void Name##Suchen(WindowBase &frm)                                                                        \
    {                                                                                                                  \
        Familie.Suchen(frm);                                                                                           \
    }                                                                                                                  \
    inline void Name##Uebernehmen(WindowBase &frm)                                                                   \
    {                                                                                                                  \
        Familie.Uebernehmen(frm);                                                                                      \
    }                                                                                                                  \
    inline int Name##Anzeigen(qint64 lnummer, WindowBase &frm)                                                       \
    {                                                                                                                  \
        return Familie.Anzeigen(lnummer, frm);                                                                         \
    }                                                                                                                  \
    inline int Name##Pruefen(WindowBase &frm, const QString &tabOderFenster = {})                                    \
    {                                                                                                                  \
        return Familie.Pruefen(frm, tabOderFenster);                                                                   \
    }

// Each line defines seven inline functions by pasting the first argument in front of the action,
// here LieferantListeNeu to LieferantPruefen. The second argument is pasted as an expression, so
// Families::Lieferant() is evaluated at each call, not when the header is included. A further
// family of this shape needs its line before the #undef.
FERMO_LOOKUP_ROUTINEN(Lieferant, Families::Lieferant())
FERMO_LOOKUP_ROUTINEN(Einheit, Families::Einheit())
FERMO_LOOKUP_ROUTINEN(Lagerstelle, Families::Lagerstelle())
FERMO_LOOKUP_ROUTINEN(Analyse, Families::Analyse())
FERMO_LOOKUP_ROUTINEN(Arbeitsbereich, Families::Arbeitsbereich())
FERMO_LOOKUP_ROUTINEN(Fahrzeug, Families::Fahrzeug())
FERMO_LOOKUP_ROUTINEN(Katastralgemeinde, Families::Katastralgemeinde())
#undef FERMO_LOOKUP_ROUTINEN

// The record windows' variants, armed by the program-wide flags.
inline void EinheitListeOeffnenVorgang(WindowBase &frm)
{
    Families::EinheitVorgang().ListeOeffnen(frm);
}
// Differs from the macro's EinheitPruefen only in the family it asks; the tab is passed on in the
// same way.
inline int EinheitPruefenVorgang(WindowBase &frm, const QString &tab = {})
{
    return Families::EinheitVorgang().Pruefen(frm, tab);
}
inline void AnalyseListeOeffnenVorgang(WindowBase &frm)
{
    Families::AnalyseVorgang().ListeOeffnen(frm);
}
inline void AnalyseSuchenVorgang(WindowBase &frm)
{
    Families::AnalyseVorgang().Suchen(frm);
}
// The second parameter has no name and is not passed on: callers may give a tab as they do for
// EinheitPruefenVorgang, but it does not affect the check.
inline int AnalysePruefenVorgang(WindowBase &frm, const QString & = {})
{
    return Families::AnalyseVorgang().Pruefen(frm);
}
inline void ArbeitsbereichListeOeffnenVorgang(WindowBase &frm)
{
    Families::ArbeitsbereichVorgang().ListeOeffnen(frm);
}
inline void ArbeitsbereichSuchenVorgang(WindowBase &frm)
{
    Families::ArbeitsbereichVorgang().Suchen(frm);
}
inline void ArbeitsbereichUebernehmenVorgang(WindowBase &frm)
{
    Families::ArbeitsbereichVorgang().Uebernehmen(frm);
}
// Takes no tab, so Pruefen runs as it does when given the window alone.
inline int ArbeitsbereichPruefenVorgang(WindowBase &frm)
{
    return Families::ArbeitsbereichVorgang().Pruefen(frm);
}

// Articles (kind 0 all, 1 contract articles) and addresses (role 0 all, 1 employees, 2
// customers and suppliers).
inline void ArtikelListeNeu(WindowBase &frm, int rolle = 0)
{
    // The number goes to the accessor, not to ListeNeu: ArtikelListeNeu(frm, 1) runs on
    // Families::Artikel(1), and without it on Artikel(0). A window working with contract articles
    // has to pass 1 again on each later call to reach the same family.
    Families::Artikel(rolle).ListeNeu(frm);
}
// The key comes before the role, and an int converts to qint64 silently: ArtikelListeLaden(frm, 1)
// loads key 1 with role 0, not role 1.
inline void ArtikelListeLaden(WindowBase &frm, qint64 lnummer, int rolle = 0)
{
    Families::Artikel(rolle).ListeLaden(frm, lnummer);
}
inline void ArtikelListeOeffnen(WindowBase &frm, int rolle = 0)
{
    Families::Artikel(rolle).ListeOeffnen(frm);
}
inline void ArtikelSuchen(WindowBase &frm, int rolle = 0)
{
    Families::Artikel(rolle).Suchen(frm);
}
inline void ArtikelUebernehmen(WindowBase &frm, int rolle = 0)
{
    Families::Artikel(rolle).Uebernehmen(frm);
}
// Here the key comes first and the window second, the reverse of ArtikelListeLaden.
inline int ArtikelAnzeigen(qint64 lnummer, WindowBase &frm, int rolle = 0)
{
    return Families::Artikel(rolle).Anzeigen(lnummer, frm);
}
inline int ArtikelPruefen(WindowBase &frm)
{
    return Families::Artikel(0).Pruefen(frm);
}
// The check for contract articles has its own name instead of a role argument, so ArtikelPruefen
// stays fixed to kind 0.
inline int ArtikelVertragPruefen(WindowBase &frm)
{
    return Families::Artikel(1).Pruefen(frm);
}
inline void KundeListeNeu(WindowBase &frm, int rolle = 0)
{
    Families::Kunde(rolle).ListeNeu(frm);
}
inline void KundeListeLaden(WindowBase &frm, qint64 lnummer, int rolle = 0)
{
    Families::Kunde(rolle).ListeLaden(frm, lnummer);
}
inline void KundeListeOeffnen(WindowBase &frm, int rolle = 0)
{
    Families::Kunde(rolle).ListeOeffnen(frm);
}
inline void KundeSuchen(WindowBase &frm, int rolle = 0)
{
    Families::Kunde(rolle).Suchen(frm);
}
// Has no role argument: after KundeListeOeffnen(frm, 2), which runs on Kunde(2), this still runs
// on Kunde(0).
inline void KundeUebernehmen(WindowBase &frm)
{
    Families::Kunde(0).Uebernehmen(frm);
}
inline int KundeAnzeigen(qint64 lnummer, WindowBase &frm)
{
    return Families::Kunde(0).Anzeigen(lnummer, frm);
}
// The window name takes the place that the macro's functions call tabOderFenster; it is empty when
// the caller gives none.
inline int KundePruefen(WindowBase &frm, const QString &fenster = {})
{
    return Families::Kunde(0).Pruefen(frm, fenster);
}
