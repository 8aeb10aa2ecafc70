#include "numbers.h"

#include "platform/numberederror.h"

#include <charconv>
#include <cmath>

namespace {

// Reads the longest prefix of the form [-]digits[.digits] as the old runtime's Val did; anything
// else stops the reading, and a text without such a prefix is 0.
double readPrefix(const QString &s)
{
    int i = 0;
    QString out;
    if (i < s.size() && s[i] == u'-')
        out += s[i++];
    const int digitsStart = i;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128)
        out += s[i++];
    bool anyDigit = i > digitsStart;
    if (i < s.size() && s[i] == u'.') {
        out += s[i++];
        const int fracStart = i;
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128)
            out += s[i++];
        anyDigit = anyDigit || i > fracStart;
    }
    if (!anyDigit)
        return 0.0;
    bool ok = false;
    const double v = out.toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace

double numberFromText(QString &text, int decimals)
{
    text = text.trimmed();
    int comma = int(text.indexOf(u','));
    if (comma < 0) {
        comma = int(text.size());
        text += u',';
    }
    while (int(text.size()) - comma - 1 < decimals)
        text += u'0';
    text.truncate(comma + 1 + decimals);

    QString whole;
    for (int i = 0; i < comma; ++i) {
        const QChar c = text[i];
        if ((c.isDigit() && c.unicode() < 128) || c == u'-')
            whole += c;
    }
    return readPrefix(whole + u'.' + text.mid(comma + 1));
}

double ZahlAusText2(QString &text)
{
    return numberFromText(text, 2);
}

double ZahlAusText4(QString &text)
{
    return numberFromText(text, 4);
}

double ZahlAusText8(QString &text)
{
    return numberFromText(text, 8);
}

Currency KaufmRunden0(Currency &wert)
{
    return wert = wert.rounded(0);
}

Currency KaufmRunden1(Currency &wert)
{
    return wert = wert.rounded(1);
}

Currency KaufmRunden2(Currency &wert)
{
    return wert = wert.rounded(2);
}

Currency KaufmRunden3(Currency &wert)
{
    return wert = wert.rounded(3);
}

Currency KaufmRunden4(Currency &wert)
{
    return wert = wert.rounded(4);
}

Currency KaufmRunden10(Currency &wert)
{
    // Exact on the ten-thousandths: dividing first and holding four decimals, as the old routine
    // did, could round a value just below a half upwards.
    constexpr qint64 unit = 10 * Currency::Scale;
    const qint64 raw = wert.raw();
    qint64 q = raw / unit;
    const qint64 r = raw % unit;
    if ((r < 0 ? -r : r) * 2 >= unit)
        q += raw < 0 ? -1 : 1;
    qint64 result = 0;
    if (__builtin_mul_overflow(q, unit, &result))
        throw CurrencyError::overflow();
    return wert = Currency::fromRaw(result);
}

double Val(const QString &text)
{
    QByteArray s;
    s.reserve(text.size());
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        s.append(c.unicode() < 128 ? char(c.unicode()) : '\x01');
    }
    const auto digit = [&](qsizetype i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
    qsizetype i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;
    const qsizetype mantissa = i;
    while (digit(i))
        ++i;
    if (i < s.size() && s[i] == '.')
        ++i;
    while (digit(i))
        ++i;
    if (i == mantissa || (i == mantissa + 1 && s[mantissa] == '.'))
        return 0.0;
    QByteArray number = s.left(i);
    bool negativeExponent = false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == '-' || s[j] == '+'))
            ++j;
        if (digit(j)) {
            while (digit(j))
                ++j;
            negativeExponent = s[i + 1] == '-';
            number = s.left(i) + 'e' + s.mid(i + 1, j - i - 1);
        }
    }
    // from_chars reads without regard to the locale and tells a value beyond the range of a
    // double; it takes no "+".
    const char *begin = number.constData() + (number.startsWith('+') ? 1 : 0);
    double v = 0.0;
    const auto r = std::from_chars(begin, number.constData() + number.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        if (negativeExponent)
            return 0.0; // too small to be told from 0
        throw NumberedError::overflow();
    }
    return r.ec == std::errc() ? v : 0.0;
}

qint64 CIntChecked(double value)
{
    // nearbyint rounds an exact half to even in the default rounding mode.
    const double r = std::nearbyint(value);
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        throw NumberedError::overflow();
    return qint64(r);
}
