/*
 * Formats numbers, amounts, dates and times for display in German notation, and turns dates and
 * times into compact digit texts and back into display form. A pattern serves only to find the
 * number of decimals and the grouping, which then go to the ordinary number formatting. Numbers
 * that are not finite and invalid dates give an empty text, whereas a digit text that cannot be
 * parsed is returned unchanged.
 */
#include "formatierung.h"

#include <QLocale>

#include <cmath>

namespace Format {

namespace {

const QLocale &german()
{
    // Fixed to German whatever the system is set to, and built only once.
    static const QLocale locale = [] {
        QLocale l(QLocale::German, QLocale::Germany);
        l.setNumberOptions(QLocale::DefaultNumberOptions);
        return l;
    }();
    return locale;
}

struct Pattern
{
    int decimals = 0;
    bool grouping = false;
};

// Of "#,##0.00" the part before the point contains a comma, so grouping is on, and two digits
// follow, so there are two decimals. Other characters are ignored.
Pattern parsePattern(const QString &pattern)
{
    Pattern p;
    const qsizetype point = pattern.indexOf(u'.');
    const QString whole = point < 0 ? pattern : pattern.left(point);
    p.grouping = whole.contains(u',');
    if (point >= 0) {
        for (qsizetype i = point + 1; i < pattern.size(); ++i) {
            if (pattern[i] == u'0' || pattern[i] == u'#')
                ++p.decimals;
        }
    }
    return p;
}

} // namespace

QString zahl(double value, int decimals, bool grouping)
{
    if (!std::isfinite(value))
        return QString();
    // With two decimals 1234.5 gives "1.234,50"; without grouping the separators are taken out
    // again, leaving "1234,50".
    QString s = german().toString(value, 'f', decimals);
    if (!grouping)
        s.remove(german().groupSeparator());
    // "-0,00" is shown as "0,00".
    if (s.startsWith(u'-') && s.mid(1).remove(u'0').remove(u',').remove(u'.').isEmpty())
        s.remove(0, 1);
    return s;
}

QString betrag(Currency value, int decimals, bool grouping)
{
    return value.toString(decimals, grouping);
}

QString muster(double value, const QString &pattern)
{
    const Pattern p = parsePattern(pattern);
    return zahl(value, p.decimals, p.grouping);
}

QString muster(Currency value, const QString &pattern)
{
    const Pattern p = parsePattern(pattern);
    // Amounts are limited to four decimals, however many the pattern asks for; the double variant
    // has no such limit.
    return value.toString(std::min(p.decimals, 4), p.grouping);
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
    return d.isValid() && yyyymmdd.size() == 8 ? datum(d) : yyyymmdd;
}

QString zeitAusText(const QString &hhmmss)
{
    const QTime t = QTime::fromString(hhmmss, QStringLiteral("HHmmss"));
    // "083005" becomes "08:30:05", while "8305" comes back as it is because of its length.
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
