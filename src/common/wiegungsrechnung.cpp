#include "wiegungsrechnung.h"

#include "zahlen.h"

namespace Wiegungsrechnung {

Currency zweiStellen(const QString &text)
{
    QString t = text;
    return Currency::fromDouble(ZahlAusText2(t));
}

Ergebnis rechnen(const Eingabe &e)
{
    Ergebnis r;
    r.ftm = zweiStellen(e.tmText);
    if (e.modus == AusFahrzeugen || e.modus == AusLeerverwiegung) {
        r.leergewicht = zweiStellen(e.leergewichtText);
        r.nettogewicht = e.gewicht - e.leergewicht;
        if (e.verrechnungTM) {
            Currency m = Currency::mulDiv(r.nettogewicht, e.tm, Currency::fromInt(100));
            r.menge = KaufmRunden0(m);
        } else {
            r.menge = r.nettogewicht;
        }
    }
    r.nettoTM = Currency::mulDiv(r.nettogewicht, r.ftm, Currency::fromInt(100));
    return r;
}

Currency betrag(Currency menge, Currency preis, Currency faktor)
{
    if (faktor == Currency())
        throw CurrencyError::divisionByZero();
    Currency b = Currency::mulDiv(menge, preis, faktor);
    return KaufmRunden2(b);
}

Currency kosten(Currency stunden, Currency satz)
{
    return stunden * satz;
}

Currency leergewichtsumme(const QStringList &texte)
{
    Currency summe;
    for (const QString &t : texte)
        summe += zweiStellen(t);
    return summe;
}

} // namespace Wiegungsrechnung
