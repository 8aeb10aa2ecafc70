/*
 * Computes on ten-thousandths held in a 64-bit integer: operands are widened to 128 bits, divided
 * with one rounding step where needed, and brought back through checked(), which throws instead of
 * wrapping. divideRounded is the one division behind products, quotients and mulDiv; rounded() has
 * its own half-away-from-zero step, and toString prints what rounded() returns. The readers differ
 * in how they treat bad input: parse answers with no value, while fromDouble throws.
 */
#include "currency.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using i128 = __int128;

constexpr qint64 Max = std::numeric_limits<qint64>::max();
constexpr qint64 Min = std::numeric_limits<qint64>::min();

qint64 checked(i128 v)
{
    if (v > i128(Max) || v < i128(Min))
        throw CurrencyError::overflow();
    return qint64(v);
}

// num / den rounded to the nearest integer, an exact half to even or away from zero.
i128 divideRounded(i128 num, i128 den, bool halfEven)
{
    if (den == 0)
        throw CurrencyError::divisionByZero();
    // The sign moves to the numerator, so the remainder below is compared with a positive divisor.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    i128 q = num / den;
    i128 r = num % den;
    if (r < 0)
        r = -r;
    const i128 twice = r * 2;
    // Division truncates toward zero, so rounding moves one step away from zero. With 25 / 10 the
    // remainder is exactly half: half-even keeps 2, half-away gives 3. The direction comes from
    // num because q may be 0: -7 / 10 truncates to 0 and must become -1.
    if (twice > den || (twice == den && (!halfEven || q % 2 != 0)))
        q += num < 0 ? -1 : 1;
    return q;
}

i128 divideHalfEven(i128 num, i128 den)
{
    return divideRounded(num, den, true);
}

constexpr qint64 pow10(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

} // namespace

Currency Currency::fromInt(qint64 units)
{
    return fromRaw(checked(i128(units) * Scale));
}

Currency Currency::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw CurrencyError::overflow();
    const long double scaled = static_cast<long double>(value) * 10000.0L;
    // Checked before the cast, since converting a floating value outside the integer's range is
    // undefined in C++.
    if (scaled >= 9223372036854775807.0L || scaled <= -9223372036854775808.0L)
        throw CurrencyError::overflow();
    // nearbyint rounds an exact half to even in the default rounding mode
    return fromRaw(static_cast<qint64>(std::nearbyintl(scaled)));
}

std::optional<Currency> Currency::parse(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (text.front() == u'-' || text.front() == u'+') {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    i128 intPart = 0;
    i128 frac = 0;
    int fracDigits = 0;
    bool anyDigit = false;
    bool inFraction = false;
    int extraDigits = 0; // digits beyond the fourth decimal, kept for rounding
    i128 extra = 0;
    for (const QChar c : text) {
        if (c.isDigit() && c.unicode() < 128) {
            anyDigit = true;
            const int d = c.unicode() - '0';
            if (!inFraction) {
                intPart = intPart * 10 + d;
                // Stopping here also keeps the next multiplication by ten far inside 128 bits.
                if (intPart > i128(Max))
                    return std::nullopt;
            } else if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (extraDigits < 30) {
                extra = extra * 10 + d;
                ++extraDigits;
            }
        } else if (c == u'.' && !inFraction) {
            // Points are skipped wherever they stand before the comma: "1.234,5" reads as 1234.5.
            // After the comma a point ends the parse without a value.
            continue; // thousands point
        } else if (c == u',' && !inFraction) {
            inFraction = true;
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    i128 raw = intPart * Scale + frac;
    if (extraDigits > 0) {
        i128 unit = 1;
        for (int i = 0; i < extraDigits; ++i)
            unit *= 10;
        // "0,00015" leaves raw 1 and extra 5 of unit 10, an exact half; raw is odd, so it becomes
        // 2. "0,00005" stays 0. The sign is applied afterwards, so both signs round alike.
        const i128 twice = extra * 2;
        if (twice > unit || (twice == unit && raw % 2 != 0))
            raw += 1;
    }
    if (negative)
        raw = -raw;
    if (raw > i128(Max) || raw < i128(Min))
        return std::nullopt;
    return fromRaw(qint64(raw));
}

Currency Currency::fromSql(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // The number is already in ten-thousandths and is not scaled again: 12500.0 becomes 1.25.
        const double d = value.toDouble();
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            throw CurrencyError::overflow();
        return fromRaw(static_cast<qint64>(std::nearbyint(d)));
    }
    default:
        if (value.metaType() == QMetaType::fromType<Currency>())
            return value.value<Currency>();
        bool ok = false;
        const qint64 raw = value.toLongLong(&ok);
        if (!ok) {
            const double d = value.toDouble(&ok);
            if (ok && std::isfinite(d) && std::fabs(d) < 9.2e18)
                return fromRaw(static_cast<qint64>(std::nearbyint(d)));
            return {};
        }
        return fromRaw(raw);
    }
}

Currency Currency::rounded(int decimals) const
{
    if (decimals >= 4)
        return *this;
    if (decimals < 0)
        decimals = 0;
    // For 2 decimals the factor is 100. Raw -10050 gives q -100 and r -50; twice 50 reaches 100,
    // so q becomes -101 and the result is -1.01.
    const qint64 factor = pow10(4 - decimals);
    i128 q = m_raw / factor;
    const i128 r = m_raw % factor;
    if ((r < 0 ? -r : r) * 2 >= factor)
        q += m_raw < 0 ? -1 : 1;
    return fromRaw(checked(q * factor));
}

QString Currency::toString(int decimals, bool grouping) const
{
    decimals = std::clamp(decimals, 0, 4);
    const Currency r = rounded(decimals);
    // The sign is taken after rounding, so -0.004 with two decimals prints "0,00" without a minus.
    const bool negative = r.m_raw < 0;
    const unsigned __int128 absRaw = negative ? (unsigned __int128)(-(i128)r.m_raw) : (unsigned __int128)r.m_raw;
    const unsigned __int128 whole = absRaw / Scale;
    const unsigned __int128 frac = absRaw % Scale;
    QString digits = QString::number(qulonglong(whole));
    if (grouping) {
        // Working from the right leaves the positions still to come unshifted: 1234567 becomes
        // 1234.567, then 1.234.567.
        for (int i = int(digits.size()) - 3; i > 0; i -= 3)
            digits.insert(i, u'.');
    }
    QString out = negative ? QStringLiteral("-") + digits : digits;
    if (decimals > 0) {
        // The four decimals with their leading zeros, of which the first `decimals`.
        char16_t f[4];
        unsigned v = unsigned(frac);
        for (int i = 3; i >= 0; --i, v /= 10)
            f[i] = char16_t(u'0' + v % 10);
        out += u',';
        out.append(reinterpret_cast<const QChar *>(f), decimals);
    }
    return out;
}

Currency Currency::operator-() const
{
    return fromRaw(checked(-i128(m_raw)));
}

Currency Currency::operator+(Currency o) const
{
    return fromRaw(checked(i128(m_raw) + o.m_raw));
}

Currency Currency::operator-(Currency o) const
{
    return fromRaw(checked(i128(m_raw) - o.m_raw));
}

Currency Currency::operator*(Currency o) const
{
    return fromRaw(checked(divideHalfEven(i128(m_raw) * o.m_raw, Scale)));
}

Currency Currency::operator/(Currency o) const
{
    return fromRaw(checked(divideHalfEven(i128(m_raw) * Scale, o.m_raw)));
}

Currency Currency::operator*(qint64 factor) const
{
    return fromRaw(checked(i128(m_raw) * factor));
}

Currency Currency::mulDiv(Currency a, Currency b, Currency c)
{
    return fromRaw(checked(divideHalfEven(i128(a.m_raw) * b.m_raw, c.m_raw)));
}

Currency Currency::mulDivRounded(Currency a, Currency b, Currency c, int decimals)
{
    // Dividing by c * step rounds once, straight to the wanted decimals. 0.50 * 19 / 100 is 0.095:
    // the quotient is 9.5 steps of 100, rounds to 10, and gives raw 1000, which is 0.10.
    const qint64 step = pow10(4 - std::clamp(decimals, 0, 4));
    return fromRaw(checked(divideRounded(i128(a.m_raw) * b.m_raw, i128(c.m_raw) * step, false) * step));
}

Currency Currency::fromRawQuotient(__int128 num, __int128 den)
{
    return fromRaw(checked(divideHalfEven(num, den)));
}

Currency Currency::operator/(qint64 divisor) const
{
    return fromRaw(checked(divideHalfEven(i128(m_raw), divisor)));
}
