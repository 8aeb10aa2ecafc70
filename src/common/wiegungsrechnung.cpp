/*
 * Works out one weighing in a fixed order: tare, net weight, settled quantity, then the dry-matter
 * weight from the net. In tare modes 0 and 3 the net weight and quantity stay 0.
 */
#include "wiegungsrechnung.h"

#include "numbers.h"

namespace Wiegungsrechnung {

Currency twoDecimals(const QString &text)
{
    QString t = text;
    return Currency::fromDouble(ZahlAusText2(t));
}

WeighingFigures compute(const Eingabe &e)
{
    WeighingFigures r;
    r.ftm = twoDecimals(e.tmText);
    if (e.modus == FromVehicles || e.modus == FromTareWeighing) {
        r.leergewicht = twoDecimals(e.tareText);
        r.nettogewicht = e.gewicht - e.leergewicht;
        if (e.verrechnungTM) {
            // A net weight of 8210 at 88.5 percent is 7265.85 and settles as 7266.
            Currency m = Currency::mulDiv(r.nettogewicht, e.tm, Currency::fromInt(100));
            r.menge = KaufmRunden0(m);
        } else {
            r.menge = r.nettogewicht;
        }
    }
    // Uses the two-decimal ftm, not e.tm: 86.125 percent counts as 86.12 here, but in full for the
    // quantity.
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

Currency kosten(Currency stunden, Currency rate)
{
    return stunden * rate;
}

Currency tareSum(const QStringList &texte)
{
    Currency sum;
    for (const QString &t : texte)
        sum += twoDecimals(t);
    return sum;
}

} // namespace Wiegungsrechnung
