/*
 * Works out count, quantity, price and amount of a position from one another, in integers on the
 * raw values of `Currency`. `leaveField` is the main path: count or quantity yields the other, an
 * empty price is looked up, and then the amount follows from the price or the price from the
 * amount. Products are formed in 128 bits and divided once at the end, so intermediate steps lose
 * nothing. An overflow leaves the helpers as `CurrencyError`, which `leaveField` turns into the
 * name of the refused field.
 */
#include "positionpricing.h"

#include <algorithm>

namespace {

using i128 = __int128;
using Feld = PositionPricing::Feld;

// The chains below multiply up to four raw values; within the fields' ranges they stay far
// inside 128 bits, but a derived value fed back in could leave them, which must not wrap.
i128 times(i128 a, i128 b)
{
    i128 r;
    if (__builtin_mul_overflow(a, b, &r))
        throw CurrencyError::overflow();
    return r;
}

// 100 percent in raw units, 1,000,000. A discount of 20 is 200,000 raw, which leaves 800,000.
constexpr i128 HundredRaw = 100 * Currency::Scale;

Currency amountOf(const char *text)
{
    // The parse result is used unchecked, so only well-formed literals with a decimal comma may be
    // passed.
    return *Currency::parse(QString::fromLatin1(text));
}

struct Range
{
    Currency von, bis;
};

Range rangeOf(Feld feld)
{
    switch (feld) {
    case Feld::Anzahl:
    case Feld::Preis:
        return {amountOf("-99999"), amountOf("99999")};
    case Feld::Menge:
    case Feld::Betrag:
        return {amountOf("-99999999,99"), amountOf("999999999,99")};
    case Feld::TM:
        return {Currency(), amountOf("999,99")};
    case Feld::Discount:
        return {Currency(), amountOf("99,99")};
    }
    return {};
}

} // namespace

Currency PositionPricing::lowerLimit(Feld feld)
{
    return rangeOf(feld).von;
}

Currency PositionPricing::upperBound(Feld feld)
{
    return rangeOf(feld).bis;
}

bool PositionPricing::inRange(Feld feld, Currency wert)
{
    const Range b = rangeOf(feld);
    return wert >= b.von && wert <= b.bis;
}

int PositionPricing::kommastellenPreis(int gespeichert)
{
    return std::clamp(gespeichert, 0, 4);
}

Currency PositionPricing::basis(const PositionRow &row, const PositionCharging &charging)
{
    // A count of 0 alone does not switch to the quantity: unless `withoutContent` is set, the
    // basis is then 0 and so is the amount.
    if (charging.verrechnungEinheit || (charging.withoutContent && row.anzahl == Currency()))
        return row.menge;
    return row.anzahl;
}

void PositionPricing::quantityFromCount(PositionRow &row, const PricingArticle &artikel)
{
    if (artikel.inhalt1 == Currency())
        return;
    // With `fix1` the quantity is overwritten every time, otherwise only an empty one is filled.
    // Count 3 and content 2,5 give 7,5; without `fix1` a quantity of 8 already entered stays 8.
    if (artikel.fix1 || (row.menge == Currency() && row.anzahl != Currency()))
        row.menge = row.anzahl * artikel.inhalt1;
}

void PositionPricing::countFromQuantity(PositionRow &row, const PricingArticle &artikel)
{
    // Without a content there is nothing to convert by, and the division below would have a
    // divisor of 0.
    if (artikel.inhalt1 == Currency())
        return;
    if (artikel.fix1 || (row.anzahl == Currency() && row.menge != Currency()))
        row.anzahl = row.menge / artikel.inhalt1;
}

Currency PositionPricing::tieredPrice(Currency basis, const PricingArticle &artikel, const PriceRow &preise)
{
    const Currency null;
    // From the highest tier down; a tier without a price is passed over. With tiers from 10, 50
    // and 100 and no third price, a basis of 120 gets the second price.
    if (basis >= artikel.menge3 && preise.preis3 != null)
        return preise.preis3;
    if (basis >= artikel.menge2 && preise.preis2 != null)
        return preise.preis2;
    if (basis >= artikel.menge1 && preise.preis1 != null)
        return preise.preis1;
    return preise.preis;
}

Currency PositionPricing::tmBasisPrice(Currency preis, Currency tm, const PricingArticle &artikel)
{
    // A basis of 0 would be the divisor below. At `tm` equal to the basis the formula gives the
    // price itself, so it is skipped.
    if (!artikel.verrechnungTmBasis || artikel.tmBasis == Currency() || tm == artikel.tmBasis)
        return preis;
    // P / M * (T + (T - M) * (factor - 1)), the factor the surcharge above the basis and the
    // deduction below it; the bracket is held in 1/10^8.
    const Currency faktor = tm > artikel.tmBasis ? artikel.zuschlagTmBasis : artikel.abschlagTmBasis;
    const i128 t = tm.raw();
    const i128 m = artikel.tmBasis.raw();
    // Price 20, basis 80, factor 1,5: at `tm` 90 the bracket is 90 + 10 * 0,5 = 95 and the price
    // 23,75; at `tm` 70 it is 70 - 10 * 0,5 = 65 and the price 16,25.
    const i128 klammer = times(t, Currency::Scale) + times(t - m, i128(faktor.raw()) - Currency::Scale);
    return Currency::fromRawQuotient(times(preis.raw(), klammer), times(m, Currency::Scale));
}

Currency PositionPricing::amountFromPrice(const PositionRow &row, const PositionCharging &charging)
{
    // P * B / 100 * (100 - D) [* T / 100] in raw units, divided once at the end.
    i128 zaehler = times(times(row.preis.raw(), basis(row, charging).raw()), HundredRaw - row.discount.raw());
    // Three raw factors carry 10^12 and the percent another 100, while the result keeps 10^4; that
    // leaves 10^10. Price 2,50, basis 4 and discount 10 give 25,000 * 40,000 * 900,000 / 10^10 =
    // 90,000 raw, which is 9,00.
    i128 nenner = i128(10'000'000'000LL);
    if (charging.verrechnungTm) {
        zaehler = times(zaehler, row.tm.raw());
        nenner = times(nenner, 1'000'000);
    }
    return Currency::fromRawQuotient(zaehler, nenner).rounded(2);
}

std::optional<Currency> PositionPricing::priceFromAmount(const PositionRow &row, const PositionCharging &charging,
                                                         int kommastellen)
{
    const Currency b = basis(row, charging);
    // Either value would be a factor of the divisor; the price becomes 0 instead.
    if (b == Currency() || (charging.verrechnungTm && row.tm == Currency()))
        return Currency();
    // No value means that no price was worked out; both callers then keep the price the row had.
    if (kommastellen < 0 || kommastellen > 4)
        return std::nullopt;
    // A / B * 100 / (100 - D) [* 100 / T] in raw units.
    i128 zaehler = times(row.betrag.raw(), 10'000'000'000LL);
    // The discount's upper limit of 99,99 keeps this factor above 0. Amount 9,00, basis 4 and
    // discount 10 lead back to 2,50.
    i128 nenner = times(b.raw(), HundredRaw - row.discount.raw());
    if (charging.verrechnungTm) {
        zaehler = times(zaehler, HundredRaw);
        nenner = times(nenner, row.tm.raw());
    }
    return Currency::fromRawQuotient(zaehler, nenner).rounded(kommastellen);
}

void PositionPricing::convert(PositionRow &row, const PositionCharging &charging, Currency mal, Currency durch,
                              int kommastellen)
{
    // The side that was entered is converted and the other derived from it, so price and amount
    // still belong together after rounding.
    if (charging.preiseingabe) {
        row.preis = Currency::mulDivRounded(row.preis, mal, durch, kommastellen);
        row.betrag = amountFromPrice(row, charging);
    } else {
        row.betrag = Currency::mulDivRounded(row.betrag, mal, durch, 2);
        row.preis = priceFromAmount(row, charging, kommastellen).value_or(row.preis);
    }
}

std::optional<Feld> PositionPricing::leaveField(Feld feld, PositionRow &row, const PositionCharging &charging,
                                                const PricingArticle &artikel, const PriceLookup &preiszeile,
                                                int kommastellenPreis, const RangeCheck &rangeOf)
{
    // The steps work on a copy, so a refusal at any of them leaves the caller's row as it was.
    PositionRow neu = row;
    Feld rechnet = feld;
    // Each derived value is checked where it is written, so a refused row names the field whose
    // range it would have left.
    auto pruefen = [&](Feld f, Currency wert) {
        // Also set before each calculation below, because an overflow can be thrown before there
        // is a value to check.
        rechnet = f;
        // The parameter `rangeOf` hides the function of that name here; when it is empty, the
        // built-in limits apply. The throw leads to the same exit as an overflow.
        if (!(rangeOf ? rangeOf(f, wert) : inRange(f, wert)))
            throw CurrencyError::overflow();
    };
    try {
        const bool mitArtikel = feld == Feld::Anzahl || feld == Feld::Menge;
        if (feld == Feld::Anzahl) {
            rechnet = Feld::Menge;
            quantityFromCount(neu, artikel);
            // Checked even if the quantity was not recalculated, so a value already out of range
            // is refused as well.
            pruefen(Feld::Menge, neu.menge);
        } else if (feld == Feld::Menge) {
            rechnet = Feld::Anzahl;
            countFromQuantity(neu, artikel);
            pruefen(Feld::Anzahl, neu.anzahl);
        }
        // A price already in the row is never replaced by the looked-up one. The lookup runs only
        // when all these conditions hold, and without a price row the price stays 0.
        if (mitArtikel && charging.preiseingabe && neu.preis == Currency() && basis(neu, charging) != Currency()) {
            if (const std::optional<PriceRow> preise = preiszeile ? preiszeile() : std::nullopt) {
                rechnet = Feld::Preis;
                const Currency p = tieredPrice(basis(neu, charging), artikel, *preise);
                neu.preis = tmBasisPrice(p, neu.tm, artikel);
                pruefen(Feld::Preis, neu.preis);
            }
        }
        // Leaving the price or the amount decides the direction by itself; after the other fields
        // it depends on which of the two was entered.
        bool betragFolgt = charging.preiseingabe;
        if (feld == Feld::Preis)
            betragFolgt = true;
        else if (feld == Feld::Betrag)
            betragFolgt = false;
        if (betragFolgt) {
            rechnet = Feld::Betrag;
            neu.betrag = amountFromPrice(neu, charging);
            pruefen(Feld::Betrag, neu.betrag);
        } else {
            rechnet = Feld::Preis;
            if (const std::optional<Currency> p = priceFromAmount(neu, charging, kommastellenPreis)) {
                neu.preis = *p;
                pruefen(Feld::Preis, neu.preis);
            }
        }
    } catch (const CurrencyError &) {
        return rechnet;
    }
    // Reached only when no step was refused, so the caller sees either all the new values or none.
    row = neu;
    return std::nullopt;
}
