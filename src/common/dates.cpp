/*
 * Steps and subtracts "yyyymmdd" texts through QDate, with parse turning malformed input into an
 * invalid date.
 */
#include "dates.h"

#include <QDate>

namespace {

QDate parse(const QString &text)
{
    if (text.size() != 8)
        return {};
    for (QChar c : text) {
        // toInt alone would also accept a sign or leading blanks, as in "+123".
        if (c < u'0' || c > u'9')
            return {};
    }
    const int y = text.left(4).toInt();
    if (y < 1)
        return {};
    return QDate(y, text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
}

QString format(const QDate &d)
{
    return QStringLiteral("%1%2%3")
        .arg(d.year(), 4, 10, QChar(u'0'))
        .arg(d.month(), 2, 10, QChar(u'0'))
        .arg(d.day(), 2, 10, QChar(u'0'));
}

void step(QString &datum, int days)
{
    const QDate d = parse(datum);
    if (!d.isValid())
        return;
    const QDate n = d.addDays(days);
    // Stepping on from "99991231" or back from "00010101" leaves the text unchanged, so years keep
    // four digits.
    if (n.isValid() && n.year() >= 1 && n.year() <= 9999)
        datum = format(n);
}

} // namespace

void NaechsterTag(QString &datum)
{
    step(datum, 1);
}

void VorigerTag(QString &datum)
{
    step(datum, -1);
}

qint64 DatumDifferenz(const QString &d1, const QString &d2)
{
    const QDate a = parse(d1);
    const QDate b = parse(d2);
    if (!a.isValid() || !b.isValid())
        return 0;
    // Counts from b to a: "20240301" and "20240228" give 2, across the leap day.
    return b.daysTo(a);
}
