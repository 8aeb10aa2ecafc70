/*
 * Picks the unit price for a quantity by trying the tiers from the third down to the first and
 * returning at the first that holds, with the list price as fallback.
 */
#include "preiszeile.h"

Currency tierPrice(Currency quantity, const TierThresholds &thresholds, const TierPrices &prices)
{
    const auto reached = [quantity](const std::optional<Currency> &threshold, const std::optional<Currency> &price) {
        return threshold && price && quantity >= *threshold && *price != Currency();
    };
    if (reached(thresholds.menge3, prices.preis3))
        return *prices.preis3;
    if (reached(thresholds.menge2, prices.preis2))
        return *prices.preis2;
    if (reached(thresholds.menge1, prices.preis1))
        return *prices.preis1;
    return prices.preis.value_or(Currency());
}
