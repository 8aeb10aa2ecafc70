#pragma once

#include "platform/currency.h"

#include <functional>
#include <optional>

// The values of one position row as its fields hold them. A row derives one of a linked pair
// from the other: quantity and count through the content of the article's first container,
// price and amount through the basis, the line discount and, where charged, the dry matter.
// Widget-free so that every voucher with priced rows computes the same way; the caller reads
// its fields into a `PositionRow`, lets a field be left and writes the row back.
struct PositionRow
{
    Currency anzahl; // count of containers
    Currency menge;  // quantity in the article's unit
    Currency tm;     // dry matter in percent
    Currency preis;  // unit price
    Currency betrag; // amount of the row
    Currency discount; // line discount in percent
};

// The position's flags that choose how a row is valued.
struct PositionCharging
{
    bool preiseingabe = true;        // the price was typed last (else the amount)
    bool verrechnungEinheit = false; // priced per unit of quantity (else per container)
    bool verrechnungTm = false;      // charged on the dry-matter share
    // The article gives no content of a container, so no count follows from the quantity: a row
    // priced per container without a count is reckoned on its quantity.
    bool withoutContent = false;
};

// What of the article row prices a position.
struct PricingArticle
{
    bool fix1 = false; // the content of container 1 is fixed
    Currency inhalt1;
    Currency menge1, menge2, menge3; // tier thresholds
    bool verrechnungTmBasis = false;
    Currency tmBasis;
    Currency zuschlagTmBasis; // factor per point above the basis
    Currency abschlagTmBasis; // factor per point below it
};

// One row of `Preise`: the base price and the three tier prices (0 = tier not used).
struct PriceRow
{
    Currency preis, preis1, preis2, preis3;
};

class PositionPricing
{
public:
    enum class Feld { Anzahl, Menge, TM, Preis, Betrag, Discount };

    // The range a field accepts, both bounds included.
    static Currency lowerLimit(Feld feld);
    static Currency upperBound(Feld feld);
    static bool inRange(Feld feld, Currency wert);

    // Price decimals as loaded with a document: anything outside 0-4 becomes the nearest bound.
    static int kommastellenPreis(int gespeichert);

    // The basis the tiers and the row value are reckoned on.
    static Currency basis(const PositionRow &row, const PositionCharging &charging);

    // Quantity from count (and count from quantity) through `inhalt1`. Without a fixed content
    // only an empty partner is filled; a content of 0 derives nothing. Exact, rounded once to
    // four decimals.
    static void quantityFromCount(PositionRow &row, const PricingArticle &artikel);
    static void countFromQuantity(PositionRow &row, const PricingArticle &artikel);

    // The highest tier whose threshold the basis reaches and whose price is not 0, else the base
    // price.
    static Currency tieredPrice(Currency basis, const PricingArticle &artikel, const PriceRow &preise);
    // The price moved to the row's dry matter when the article is priced on a dry-matter basis.
    static Currency tmBasisPrice(Currency preis, Currency tm, const PricingArticle &artikel);

    // The amount from price and basis: exact, then commercially rounded to two decimals.
    static Currency amountFromPrice(const PositionRow &row, const PositionCharging &charging);
    // The price from amount and basis, commercially rounded to `kommastellen` decimals; 0 for a
    // basis of 0 (or a dry matter of 0 when charged on it); no value for decimals outside 0-4.
    static std::optional<Currency> priceFromAmount(const PositionRow &row, const PositionCharging &charging,
                                                   int kommastellen);

    // The row moved between net and gross prices (times `mal`, divided by `durch`: a VAT rate):
    // the value that leads the row (its price, or its amount where the amount was typed) is
    // converted and rounded once, the price to `kommastellen` decimals and the amount to the cent,
    // and the other one derived from it as leaving its field derives it.
    static void convert(PositionRow &row, const PositionCharging &charging, Currency mal, Currency durch,
                        int kommastellen);

    // The computation after `feld` was left with a value in its range: the container derivation
    // and the price finding (count and quantity only, once the basis is not 0, so that the tier
    // of the basis still to be typed is found; the price row is read only when it is needed and
    // no row means no price), then the row value rule. The field left is never
    // rewritten. A derived value outside its field's range, or beyond what a money value holds,
    // leaves the row as it was and names that field. A window whose fields take other ranges
    // than the documents' gives them as `bereich`.
    using PriceLookup = std::function<std::optional<PriceRow>()>;
    using RangeCheck = std::function<bool(Feld, Currency)>;
    static std::optional<Feld> leaveField(Feld feld, PositionRow &row, const PositionCharging &charging,
                                          const PricingArticle &artikel, const PriceLookup &preiszeile,
                                          int kommastellenPreis, const RangeCheck &bereich = {});
};
