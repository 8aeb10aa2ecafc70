#pragma once

#include "platform/currency.h"

#include <QString>
#include <QStringList>

#include <optional>

// The figures of one weighing, as its save stores them: tare, net weight, dry-matter net weight,
// the quantity its amount is based on, the amount and the costs. Money and weights are exact
// (Currency); nothing here reads the database.
namespace Wiegungsrechnung {

// `Leergewichtverwenden`: where the tare comes from.
enum TareMode {
    NotAssigned = 0,      // no tare: no net weight
    FromVehicles = 1,     // the vehicles' tares from their master data
    FromTareWeighing = 2, // the gross weight of an assigned empty weighing
    IsTareWeighing = 3,   // this weighing is itself an empty weighing: no net weight
};

struct Eingabe
{
    int modus = NotAssigned;
    Currency gewicht;           // gross weight
    QString tareText;           // the tare sum as the field shows it ("8.200")
    Currency leergewicht;       // the tare sum's value
    Currency tm;                // dry matter in percent, as typed
    QString tmText;             // the same as the field shows it (read with two decimals)
    bool verrechnungTM = false; // the article is settled by its dry matter
};

struct WeighingFigures
{
    Currency leergewicht;  // `Leergewicht`
    Currency nettogewicht; // `Nettogewicht`
    Currency ftm;          // `FTM`: the dry matter read with two decimals
    Currency nettoTM;      // `NettoTM` = net weight x FTM / 100
    Currency menge;        // what the amount is based on
};

// Tare modes 1 and 2 subtract the tare sum; 0 and 3 store no tare and no net weight.
WeighingFigures compute(const Eingabe &e);

// The amount: quantity x price / the unit's factor (weight units per price unit), rounded
// commercially to cents. A factor of 0 raises error 11.
Currency betrag(Currency menge, Currency preis, Currency faktor);

// The cost of a driver or vehicle: hours x the hourly rate, not rounded.
Currency kosten(Currency stunden, Currency rate);

// The tare sum of the vehicles (`Berechnen`): each tare as shown, read with two decimals (further
// decimals dropped, thousands points ignored), added up.
Currency tareSum(const QStringList &texte);

// A number typed with a decimal comma, read with two decimals (`ZahlAusText2`), as a Currency.
Currency twoDecimals(const QString &text);

} // namespace Wiegungsrechnung
