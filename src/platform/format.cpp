#include "format.h"

#include <algorithm>
#include <cmath>

namespace Format {

namespace {

// More decimals than this no pattern asks for; it bounds the buffers below.
constexpr int MaxDecimals = 30;
// A pattern without digits shows the number as it is.
constexpr int GeneralDecimals = 15;

PatternInfo parsePattern(const QString &pattern)
{
    PatternInfo p;
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'#' || pattern[i] == u'0') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        p.maxDecimals = GeneralDecimals;
        return p;
    }
    p.prefix = pattern.left(first);
    p.suffix = pattern.mid(last + 1);
    int wholeZeros = 0;
    bool inFraction = false;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = pattern[i];
        if (c == u'.' && !inFraction) {
            inFraction = true;
        } else if (!inFraction) {
            if (c == u',')
                p.grouping = true;
            else if (c == u'0')
                ++wholeZeros;
        } else if (c == u'0') {
            ++p.minDecimals;
            ++p.maxDecimals;
        } else if (c == u'#') {
            ++p.maxDecimals;
        }
    }
    p.wholeDigits = std::max(1, wholeZeros);
    p.maxDecimals = std::min(p.maxDecimals, MaxDecimals);
    p.minDecimals = std::min(p.minDecimals, p.maxDecimals);
    return p;
}

// Windows format the same few patterns again and again: the last one is kept per thread.
const PatternInfo &cachedPattern(const QString &pattern)
{
    thread_local QString last;
    thread_local PatternInfo info = parsePattern(QString());
    if (pattern != last) {
        info = parsePattern(pattern);
        last = pattern;
    }
    return info;
}

// The shown text of a number given as its whole digits and `fracLen` decimal digits, already
// rounded: the pattern's zeros, thousands points, decimals and text around it. Written into one
// string of the right size, since amounts are formatted by the million in lists and reports.
QString layout(bool negative, const char16_t *whole, qsizetype wholeLen, const char16_t *frac, qsizetype fracLen,
               const PatternInfo &p)
{
    while (wholeLen > 0 && *whole == u'0') {
        ++whole;
        --wholeLen;
    }
    qsizetype fracShown = fracLen;
    while (fracShown > p.minDecimals && frac[fracShown - 1] == u'0')
        --fracShown;
    if (negative && wholeLen == 0) {
        // "-0,00" is shown as "0,00": only digits that are shown count.
        negative = false;
        for (qsizetype i = 0; i < fracLen && !negative; ++i)
            negative = frac[i] != u'0';
    }
    const qsizetype digits = std::max<qsizetype>(wholeLen, p.wholeDigits);
    const qsizetype points = p.grouping ? (digits - 1) / 3 : 0;
    const qsizetype size =
        (negative ? 1 : 0) + p.prefix.size() + digits + points + (fracShown > 0 ? 1 + fracShown : 0) + p.suffix.size();
    QString out(size, Qt::Uninitialized);
    QChar *o = out.data();
    if (negative)
        *o++ = u'-';
    for (QChar c : p.prefix)
        *o++ = c;
    for (qsizetype i = 0; i < digits; ++i) {
        if (points > 0 && i > 0 && (digits - i) % 3 == 0)
            *o++ = u'.';
        const qsizetype fromWhole = i - (digits - wholeLen);
        *o++ = fromWhole < 0 ? QChar(u'0') : QChar(whole[fromWhole]);
    }
    if (fracShown > 0) {
        *o++ = u',';
        for (qsizetype i = 0; i < fracShown; ++i)
            *o++ = QChar(frac[i]);
    }
    for (QChar c : p.suffix)
        *o++ = c;
    return out;
}

QString layoutDouble(double value, const PatternInfo &p)
{
    if (!std::isfinite(value))
        return QString();
    const int decimals = p.maxDecimals;
    // The value as it was typed or shown: 15 significant digits, so 1.005 (stored just below) is
    // 1.005. Those decimal digits are then rounded half away from zero, as amounts are.
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const qsizetype ePos = e.indexOf(u'e');
    QString digits = e.left(ePos).remove(u'.');
    int point = e.mid(ePos + 1).toInt() + 1;
    if (point < 0) {
        digits.prepend(QString(-point, u'0'));
        point = 0;
    }
    if (point > digits.size())
        digits.append(QString(point - digits.size(), u'0'));
    const qsizetype keep = point + decimals;
    const bool up = keep < digits.size() && digits[keep] >= u'5';
    digits = digits.left(keep).leftJustified(keep, u'0');
    if (up) {
        qsizetype i = digits.size() - 1;
        while (i >= 0 && digits[i] == u'9')
            digits[i--] = u'0';
        if (i >= 0)
            digits[i] = QChar(digits[i].unicode() + 1);
        else
            digits.prepend(u'1');
    }
    const auto *d = reinterpret_cast<const char16_t *>(digits.constData());
    const qsizetype wholeLen = digits.size() - decimals;
    return layout(value < 0, d, wholeLen, d + wholeLen, decimals, p);
}

QString layoutCurrency(qint64 raw, const PatternInfo &p)
{
    static constexpr quint64 Pow10[] = {1, 10, 100, 1000, 10000};
    const int exact = std::min(p.maxDecimals, 4);
    const quint64 unit = Pow10[4 - exact];
    const bool negative = raw < 0;
    const quint64 a = negative ? quint64(0) - quint64(raw) : quint64(raw);
    // Half away from zero on the magnitude, as KaufmRunden does.
    quint64 q = a / unit;
    if ((a % unit) * 2 >= unit)
        ++q;
    quint64 whole = q / Pow10[exact];
    quint64 fraction = q % Pow10[exact];

    char16_t wholeDigits[24];
    qsizetype wholeLen = 0;
    char16_t reversed[24];
    while (whole > 0) {
        reversed[wholeLen++] = char16_t(u'0' + whole % 10);
        whole /= 10;
    }
    for (qsizetype i = 0; i < wholeLen; ++i)
        wholeDigits[i] = reversed[wholeLen - 1 - i];
    char16_t frac[MaxDecimals];
    for (int i = exact - 1; i >= 0; --i) {
        frac[i] = char16_t(u'0' + fraction % 10);
        fraction /= 10;
    }
    for (int i = exact; i < p.maxDecimals; ++i)
        frac[i] = u'0';
    return layout(negative, wholeDigits, wholeLen, frac, p.maxDecimals, p);
}

} // namespace

PatternInfo patternInfo(const QString &pattern)
{
    return parsePattern(pattern);
}

QString number(double value, int decimals, bool grouping)
{
    PatternInfo p;
    p.grouping = grouping;
    p.minDecimals = p.maxDecimals = std::clamp(decimals, 0, 15);
    return layoutDouble(value, p);
}

QString betrag(Currency value, int decimals, bool grouping)
{
    return value.toString(decimals, grouping);
}

QString shortText(Currency value)
{
    QString t = value.toString(4);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u','))
        t.chop(1);
    return t;
}

QString muster(double value, const QString &pattern)
{
    return layoutDouble(value, cachedPattern(pattern));
}

QString muster(Currency value, const QString &pattern)
{
    return layoutCurrency(value.raw(), cachedPattern(pattern));
}

QString datum(const QDate &date)
{
    if (!date.isValid())
        return QString();
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    if (y < 1000 || y > 9999)
        return date.toString(QStringLiteral("dd.MM.yyyy"));
    // Written digit by digit: the lists write this for every dated cell of every row.
    const char16_t out[10] = {char16_t(u'0' + d / 10), char16_t(u'0' + d % 10),         u'.',
                              char16_t(u'0' + m / 10), char16_t(u'0' + m % 10),         u'.',
                              char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                              char16_t(u'0' + y % 10)};
    return QString(reinterpret_cast<const QChar *>(out), 10);
}

QDate dateOfDigits(QStringView text, QStringView pattern)
{
    if (text.size() != pattern.size())
        return QDate();
    int y = 0, m = 0, d = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar p = pattern[i];
        const char16_t c = text[i].unicode();
        if (p != u'y' && p != u'M' && p != u'd') {
            if (text[i] != p)
                return QDate();
            continue;
        }
        if (c < u'0' || c > u'9')
            return QDate();
        int &part = p == u'y' ? y : p == u'M' ? m : d;
        part = part * 10 + (c - u'0');
    }
    return QDate(y, m, d);
}

QString zeit(const QTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString dateFromText(const QString &yyyymmdd)
{
    QDate d = dateOfDigits(yyyymmdd, u"yyyyMMdd");
    if (!d.isValid())
        d = QDate::fromString(yyyymmdd, QStringLiteral("yyyyMMdd"));
    return d.isValid() && yyyymmdd.size() == 8 ? datum(d) : yyyymmdd;
}

QString timeFromText(const QString &hhmmss)
{
    // Six digits of a valid time are written digit by digit, as datum() does: the lists write
    // this for every timed cell of every row.
    if (hhmmss.size() == 6) {
        char16_t d[6];
        bool digits = true;
        for (int i = 0; i < 6 && digits; ++i) {
            d[i] = hhmmss[i].unicode();
            digits = d[i] >= u'0' && d[i] <= u'9';
        }
        if (digits && (d[0] - u'0') * 10 + (d[1] - u'0') < 24 && d[2] < u'6' && d[4] < u'6') {
            const char16_t out[8] = {d[0], d[1], u':', d[2], d[3], u':', d[4], d[5]};
            return QString(reinterpret_cast<const QChar *>(out), 8);
        }
    }
    const QTime t = QTime::fromString(hhmmss, QStringLiteral("HHmmss"));
    return t.isValid() && hhmmss.size() == 6 ? zeit(t) : hhmmss;
}

QString datumText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
}

QString timeText(const QTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("HHmmss")) : QString();
}

} // namespace Format
