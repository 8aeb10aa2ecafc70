#pragma once

#include "platform/currency.h"

#include <QString>

#include <optional>

// One price list of an article as the article window keeps it while the article is shown: the
// list's number, name and net mark, the article and the list, and the four prices of the pair
// (0 where the pair has no row).
struct Preiszeile
{
    int nummer = 0;
    QString bezeichnung;
    int netto = 0;
    qint64 artikel = 0;
    qint64 preisliste = 0;
    Currency preis;
    Currency preis1;
    Currency preis2;
    Currency preis3;
    bool operator==(const Preiszeile &) const = default;
};

// The quantities from which an article's tier prices apply, and the four prices of one price list;
// an empty column (Null) stays empty.
struct TierThresholds
{
    std::optional<Currency> menge1;
    std::optional<Currency> menge2;
    std::optional<Currency> menge3;
};
struct TierPrices
{
    std::optional<Currency> preis;
    std::optional<Currency> preis1;
    std::optional<Currency> preis2;
    std::optional<Currency> preis3;
};

// The price of a quantity: tier 3 from its threshold on when tier 3 has a price, else tier 2, then
// tier 1 under the same rule, else the list price. A threshold met exactly counts as reached; a
// tier price of 0 passes its tier over whatever the quantity; a test that meets an empty column
// does not hold. An empty list price is 0.
Currency tierPrice(Currency quantity, const TierThresholds &thresholds, const TierPrices &prices);
