/*
 * Gives the first and last day of a month or year as eight-digit texts, year first, so that
 * comparing them as text follows the calendar. Also supplies the journal's month and year, each
 * falling back to today's on its own when its global is not set.
 */
#include "zeitraum.h"

#include "platform/clock.h"
#include "platform/globals.h"

#include <QDate>

namespace Zeitraum {

const QStringList &monatsnamen()
{
    static const QStringList n{"Jänner", "Februar", "März",      "April",   "Mai",      "Juni",
                               "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    return n;
}

QString monatsname(int monat)
{
    return monat >= 1 && monat <= 12 ? monatsnamen()[monat - 1] : QString();
}

Bereich monat(int jahr, int monat)
{
    if (monat < 1 || monat > 12)
        return {};
    const QString praefix = QStringLiteral("%1%2").arg(jahr, 4, 10, QChar(u'0')).arg(monat, 2, 10, QChar(u'0'));
    // The length comes from the calendar, leap years included: month 2 of 2024 gives 20240201 to
    // 20240229.
    const int tage = QDate(jahr, monat, 1).daysInMonth();
    return {praefix + QStringLiteral("01"), praefix + QStringLiteral("%1").arg(tage, 2, 10, QChar(u'0'))};
}

Bereich jahr(int jahr)
{
    const QString j = QStringLiteral("%1").arg(jahr, 4, 10, QChar(u'0'));
    return {j + QStringLiteral("0101"), j + QStringLiteral("1231")};
}

int journalMonat()
{
    return g().JournalMonat != 0 ? g().JournalMonat : Clock::today().month();
}

int journalJahr()
{
    return g().JournalJahr > 0 ? g().JournalJahr : Clock::today().year();
}

} // namespace Zeitraum
