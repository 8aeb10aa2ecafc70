#pragma once

#include <QString>

// The fixed messages of the row fields of the vouchers that take goods out of stock (shrinkage,
// own consumption, representation), letter for letter as users know them: count, quantity and
// amount share one range, the lower bounds are written with a point before their decimals, and
// the price's message speaks of a net amount. They are not translated.
namespace SchwundMeldungen {
inline const QString withoutArticle = QStringLiteral("Geben Sie zuerst einen Artikel ein.");
inline const QString anzahl = QStringLiteral("Sie haben eine ungültige Anzahl eingegeben.");
inline const QString menge = QStringLiteral("Sie haben eine ungültige Menge eingegeben.");
inline const QString bereich = QStringLiteral("Geben Sie eine Zahl zwischen -99.999.999.99 und 999.999.999,99 ein.");
inline const QString betrag = QStringLiteral("Sie haben einen ungültigen Bruttobetrag eingegeben.");
inline const QString preis = QStringLiteral("Sie haben einen ungültigen Nettobetrag eingegeben.");
inline const QString preisBereich =
    QStringLiteral("Geben Sie eine Zahl zwischen -999.999.999.99 und 999.999.999,99 ein.");

// The message of a row field's element; empty for the head fields and look-ups, whose messages
// come from the text table.
inline QString fuerElement(const QString &element)
{
    const auto zweiteilig = [](const QString &a, const QString &b) { return a + QStringLiteral("\n\n") + b; };
    if (element == u"ohneArtikel")
        return withoutArticle;
    if (element == u"txtAnzahl" || element == u"txtanzahl")
        return zweiteilig(anzahl, bereich);
    if (element == u"txtMenge")
        return zweiteilig(menge, bereich);
    if (element == u"txtPreis")
        return zweiteilig(preis, preisBereich);
    if (element == u"txtbetrag")
        return zweiteilig(betrag, bereich);
    return {};
}
} // namespace SchwundMeldungen
