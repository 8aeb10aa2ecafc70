/*
 * Turns numbers, money values, dates and times into German display text. Doubles are rounded here
 * on their decimal digits, held as text, while Currency values get their text from
 * Currency::toString. A pattern is first reduced to decimals, grouping and whole digits; the
 * number is then formatted and padded with zeros last.
 */
#include "formatierung.h"

#include <algorithm>
#include <cmath>

namespace Format {

namespace {

struct Pattern
{
    int decimals = 0;
    bool grouping = false;
    int wholeDigits = 1; // "000000" shows a time of day with its leading zero
};

// Only the part before the point decides on grouping and whole digits: "###,##0.00" gives two
// decimals, grouping and one whole digit. After the point "0" and "#" count alike.
Pattern parsePattern(const QString &pattern)
{
    Pattern p;
    const qsizetype point = pattern.indexOf(u'.');
    const QString whole = point < 0 ? pattern : pattern.left(point);
    p.grouping = whole.contains(u',');
    p.wholeDigits = std::max<int>(1, int(whole.count(u'0')));
    if (point >= 0) {
        for (qsizetype i = point + 1; i < pattern.size(); ++i) {
            if (pattern[i] == u'0' || pattern[i] == u'#')
                ++p.decimals;
        }
    }
    return p;
}

// Pads the whole part of a formatted number with zeros to `digits` digits.
QString mitNullen(QString s, int digits)
{
    // The sign stays in front and grouping points do not count as digits: "-5" padded to three
    // digits becomes "-005".
    const qsizetype start = s.startsWith(u'-') ? 1 : 0;
    qsizetype end = s.indexOf(u',');
    if (end < 0)
        end = s.size();
    const qsizetype have = end - start - s.mid(start, end - start).count(u'.');
    if (have < digits)
        s.insert(start, QString(digits - have, u'0'));
    return s;
}

} // namespace

QString zahl(double value, int decimals, bool grouping)
{
    if (!std::isfinite(value))
        return QString();
    decimals = std::clamp(decimals, 0, 15);
    // The value as it was typed or shown: 15 significant digits, so 1.005 (stored just below) is
    // 1.005. Those decimal digits are then rounded half away from zero, as amounts are.
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const qsizetype ePos = e.indexOf(u'e');
    QString digits = e.left(ePos).remove(u'.');
    int point = e.mid(ePos + 1).toInt() + 1;
    // A value below 0.1 gets its leading zeros here: 0.05 arrives with point -1 and leaves as
    // digits "05..." with point 0.
    if (point < 0) {
        digits.prepend(QString(-point, u'0'));
        point = 0;
    }
    if (point > digits.size())
        digits.append(QString(point - digits.size(), u'0'));
    const qsizetype keep = point + decimals;
    // The first dropped digit alone decides: 1.005 to two decimals keeps 100, sees a 5 and becomes
    // 101, shown as 1,01.
    const bool up = keep < digits.size() && digits[keep] >= u'5';
    digits = digits.left(keep).leftJustified(keep, u'0');
    if (up) {
        qsizetype i = digits.size() - 1;
        while (i >= 0 && digits[i] == u'9')
            digits[i--] = u'0';
        // A carry through nines alone needs one more digit: 9.995 to two decimals goes from 999 to
        // 1000, shown as 10,00. With no digit kept, as for 0.5 to no decimals, the 1 is the whole
        // result.
        if (i >= 0)
            digits[i] = QChar(digits[i].unicode() + 1);
        else
            digits.prepend(u'1');
    }
    QString whole = digits.left(digits.size() - decimals);
    const QString frac = digits.right(decimals);
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    if (grouping) {
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, u'.');
    }
    // "-0,00" is shown as "0,00".
    const bool negative = value < 0 && (whole != u"0" || frac.count(u'0') != frac.size());
    return (negative ? QStringLiteral("-") : QString()) + whole + (decimals > 0 ? u',' + frac : QString());
}

QString betrag(Currency value, int decimals, bool grouping)
{
    return value.toString(decimals, grouping);
}

QString kurz(Currency value)
{
    QString t = value.toString(4);
    // Stripping stops at the comma, so "100,0000" becomes "100" and keeps its own zeros.
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u','))
        t.chop(1);
    return t;
}

QString muster(double value, const QString &pattern)
{
    const Pattern p = parsePattern(pattern);
    return mitNullen(zahl(value, p.decimals, p.grouping), p.wholeDigits);
}

QString muster(Currency value, const QString &pattern)
{
    const Pattern p = parsePattern(pattern);
    // A pattern with more than four decimals shows four here.
    return mitNullen(value.toString(std::min(p.decimals, 4), p.grouping), p.wholeDigits);
}

QString datum(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString zeit(const QTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString datumAusText(const QString &yyyymmdd)
{
    const QDate d = QDate::fromString(yyyymmdd, QStringLiteral("yyyyMMdd"));
    // Only a full eight-character day is rewritten, "20240305" to "05.03.2024".
    return d.isValid() && yyyymmdd.size() == 8 ? datum(d) : yyyymmdd;
}

QString zeitAusText(const QString &hhmmss)
{
    const QTime t = QTime::fromString(hhmmss, QStringLiteral("HHmmss"));
    return t.isValid() && hhmmss.size() == 6 ? zeit(t) : hhmmss;
}

QString datumText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
}

QString zeitText(const QTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("HHmmss")) : QString();
}

} // namespace Format
