#pragma once

#include "lookupfamilie.h"

// The look-up routines under the names the windows call them by; each forwards to its family.
// Keys of a record's reference are passed in (the caller reads them from its data control).

#define FERMO_LOOKUP_ROUTINEN(Name, Familie)                                                                           \
    inline void Name##ListeNeu(FensterBasis &frm)                                                                      \
    {                                                                                                                  \
        Familie.ListeNeu(frm);                                                                                         \
    }                                                                                                                  \
    inline void Name##ListeLaden(FensterBasis &frm, qint64 lnummer)                                                    \
    {                                                                                                                  \
        Familie.ListeLaden(frm, lnummer);                                                                              \
    }                                                                                                                  \
    inline void Name##ListeOeffnen(FensterBasis &frm)                                                                  \
    {                                                                                                                  \
        Familie.ListeOeffnen(frm);                                                                                     \
    }                                                                                                                  \
    inline void Name##Suchen(FensterBasis &frm)                                                                        \
    {                                                                                                                  \
        Familie.Suchen(frm);                                                                                           \
    }                                                                                                                  \
    inline void Name##Uebernehmen(FensterBasis &frm)                                                                   \
    {                                                                                                                  \
        Familie.Uebernehmen(frm);                                                                                      \
    }                                                                                                                  \
    inline int Name##Anzeigen(qint64 lnummer, FensterBasis &frm)                                                       \
    {                                                                                                                  \
        return Familie.Anzeigen(lnummer, frm);                                                                         \
    }                                                                                                                  \
    inline int Name##Pruefen(FensterBasis &frm, const QString &tabOderFenster = {})                                    \
    {                                                                                                                  \
        return Familie.Pruefen(frm, tabOderFenster);                                                                   \
    }

FERMO_LOOKUP_ROUTINEN(Lieferant, Familien::Lieferant())
FERMO_LOOKUP_ROUTINEN(Einheit, Familien::Einheit())
FERMO_LOOKUP_ROUTINEN(Lagerstelle, Familien::Lagerstelle())
FERMO_LOOKUP_ROUTINEN(Analyse, Familien::Analyse())
FERMO_LOOKUP_ROUTINEN(Arbeitsbereich, Familien::Arbeitsbereich())
FERMO_LOOKUP_ROUTINEN(Fahrzeug, Familien::Fahrzeug())
FERMO_LOOKUP_ROUTINEN(Katastralgemeinde, Familien::Katastralgemeinde())
#undef FERMO_LOOKUP_ROUTINEN

// The record windows' variants, armed by the program-wide flags.
inline void EinheitListeOeffnenVorgang(FensterBasis &frm)
{
    Familien::EinheitVorgang().ListeOeffnen(frm);
}
inline int EinheitPruefenVorgang(FensterBasis &frm, const QString &tab = {})
{
    return Familien::EinheitVorgang().Pruefen(frm, tab);
}
inline void AnalyseListeOeffnenVorgang(FensterBasis &frm)
{
    Familien::AnalyseVorgang().ListeOeffnen(frm);
}
inline void AnalyseSuchenVorgang(FensterBasis &frm)
{
    Familien::AnalyseVorgang().Suchen(frm);
}
inline int AnalysePruefenVorgang(FensterBasis &frm, const QString & = {})
{
    return Familien::AnalyseVorgang().Pruefen(frm);
}
inline void ArbeitsbereichListeOeffnenVorgang(FensterBasis &frm)
{
    Familien::ArbeitsbereichVorgang().ListeOeffnen(frm);
}
inline void ArbeitsbereichSuchenVorgang(FensterBasis &frm)
{
    Familien::ArbeitsbereichVorgang().Suchen(frm);
}
inline void ArbeitsbereichUebernehmenVorgang(FensterBasis &frm)
{
    Familien::ArbeitsbereichVorgang().Uebernehmen(frm);
}
inline int ArbeitsbereichPruefenVorgang(FensterBasis &frm)
{
    return Familien::ArbeitsbereichVorgang().Pruefen(frm);
}

// Articles (kind 0 all, 1 contract articles) and addresses (role 0 all, 1 employees, 2
// customers and suppliers).
inline void ArtikelListeNeu(FensterBasis &frm, int rolle = 0)
{
    Familien::Artikel(rolle).ListeNeu(frm);
}
inline void ArtikelListeLaden(FensterBasis &frm, qint64 lnummer, int rolle = 0)
{
    Familien::Artikel(rolle).ListeLaden(frm, lnummer);
}
inline void ArtikelListeOeffnen(FensterBasis &frm, int rolle = 0)
{
    Familien::Artikel(rolle).ListeOeffnen(frm);
}
inline void ArtikelSuchen(FensterBasis &frm, int rolle = 0)
{
    Familien::Artikel(rolle).Suchen(frm);
}
inline void ArtikelUebernehmen(FensterBasis &frm, int rolle = 0)
{
    Familien::Artikel(rolle).Uebernehmen(frm);
}
inline int ArtikelAnzeigen(qint64 lnummer, FensterBasis &frm, int rolle = 0)
{
    return Familien::Artikel(rolle).Anzeigen(lnummer, frm);
}
inline int ArtikelPruefen(FensterBasis &frm)
{
    return Familien::Artikel(0).Pruefen(frm);
}
inline int ArtikelVertragPruefen(FensterBasis &frm)
{
    return Familien::Artikel(1).Pruefen(frm);
}
inline void KundeListeNeu(FensterBasis &frm, int rolle = 0)
{
    Familien::Kunde(rolle).ListeNeu(frm);
}
inline void KundeListeLaden(FensterBasis &frm, qint64 lnummer, int rolle = 0)
{
    Familien::Kunde(rolle).ListeLaden(frm, lnummer);
}
inline void KundeListeOeffnen(FensterBasis &frm, int rolle = 0)
{
    Familien::Kunde(rolle).ListeOeffnen(frm);
}
inline void KundeSuchen(FensterBasis &frm, int rolle = 0)
{
    Familien::Kunde(rolle).Suchen(frm);
}
inline void KundeUebernehmen(FensterBasis &frm)
{
    Familien::Kunde(0).Uebernehmen(frm);
}
inline int KundeAnzeigen(qint64 lnummer, FensterBasis &frm)
{
    return Familien::Kunde(0).Anzeigen(lnummer, frm);
}
inline int KundePruefen(FensterBasis &frm, const QString &fenster = {})
{
    return Familien::Kunde(0).Pruefen(frm, fenster);
}
