#pragma once

#include <QString>

// The fixed messages of the shrinkage voucher's row fields, letter for letter as users know them:
// count, quantity and amount share one range, the lower bounds are written with a point before
// their decimals, and the price's message speaks of a net amount. They are not translated.
namespace SchwundMeldungen {
inline const QString ohneArtikel = QStringLiteral("Geben Sie zuerst einen Artikel ein.");
inline const QString anzahl = QStringLiteral("Sie haben eine ungültige Anzahl eingegeben.");
inline const QString menge = QStringLiteral("Sie haben eine ungültige Menge eingegeben.");
inline const QString bereich = QStringLiteral("Geben Sie eine Zahl zwischen -99.999.999.99 und 999.999.999,99 ein.");
inline const QString betrag = QStringLiteral("Sie haben einen ungültigen Bruttobetrag eingegeben.");
inline const QString preis = QStringLiteral("Sie haben einen ungültigen Nettobetrag eingegeben.");
inline const QString preisBereich =
    QStringLiteral("Geben Sie eine Zahl zwischen -999.999.999.99 und 999.999.999,99 ein.");
} // namespace SchwundMeldungen
