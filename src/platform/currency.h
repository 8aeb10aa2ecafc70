#pragma once

#include "platform/numberederror.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <compare>
#include <optional>

// Raised when a money value leaves the range of the type (6) or is divided by zero (11); a value
// is never wrapped or silently clamped.
class CurrencyError : public NumberedError
{
public:
    using NumberedError::NumberedError;
    static CurrencyError overflow() { return {Fehlernummer::Overflow, QStringLiteral("Überlauf")}; }
    static CurrencyError divisionByZero()
    {
        return {Fehlernummer::DivisionByZero, QStringLiteral("Division durch Null")};
    }
};

// Exact fixed-point money and quantity: ten-thousandths in an int64, as the database stores
// them. Rules, written once here:
//  - a double becomes a Currency by rounding to the nearest ten-thousandth, an exact half to
//    even (the old engine's conversion);
//  - products and quotients are computed exactly in 128 bits and rounded to four decimals,
//    an exact half to even;
//  - commercial rounding (`rounded`) rounds half away from zero: 1.005 -> 1.01, 2.5 -> 3.
class Currency
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 raw)
    {
        Currency c;
        c.m_raw = raw;
        return c;
    }
    static Currency fromInt(qint64 units);
    static Currency fromDouble(double value);
    // German text: optional sign, digits with optional thousands points, decimal comma.
    // More than four decimals round half to even. Nothing else is accepted.
    static std::optional<Currency> parse(QStringView text);
    // Reads a value stored as the scaled integer (NULL reads as 0).
    static Currency fromSql(const QVariant &value);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(Scale); }
    QVariant toSql() const { return QVariant(qint64(m_raw)); }
    // German text with exactly `decimals` decimals (commercially rounded), optionally grouped.
    QString toString(int decimals = 2, bool grouping = false) const;

    // Commercial rounding to 0..4 decimals, half away from zero.
    Currency rounded(int decimals) const;

    Currency operator-() const;
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator*(Currency o) const;
    Currency operator/(Currency o) const;
    Currency operator*(qint64 factor) const;
    // a * b / c computed exactly and rounded once to four decimals, an exact half to even: a
    // percentage of an amount or a share of a value loses nothing to a rounded intermediate.
    static Currency mulDiv(Currency a, Currency b, Currency c);
    // a * b / c computed exactly and rounded once, commercially (half away from zero), to
    // `decimals` (0..4): a tax worked out from its base with no rounded intermediate.
    static Currency mulDivRounded(Currency a, Currency b, Currency c, int decimals);
    // The raw value num / den, rounded once to the nearest ten-thousandth, an exact half to even:
    // for longer exact chains (several factors and divisors) that are multiplied out by the caller.
    static Currency fromRawQuotient(__int128 num, __int128 den);
    // A mean: the sum divided by a count, rounded as the quotient of two values.
    Currency operator/(qint64 divisor) const;
    Currency &operator+=(Currency o) { return *this = *this + o; }
    Currency &operator-=(Currency o) { return *this = *this - o; }

    constexpr bool operator==(const Currency &) const = default;
    constexpr std::strong_ordering operator<=>(const Currency &) const = default;

private:
    qint64 m_raw = 0;
};

Q_DECLARE_METATYPE(Currency)
