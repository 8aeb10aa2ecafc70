#include "period.h"

#include "platform/clock.h"
#include "platform/globals.h"

#include <QDate>

namespace Period {

const QStringList &monatsnamen()
{
    static const QStringList n{"Jänner", "Februar", "März",      "April",   "Mai",      "Juni",
                               "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    return n;
}

QString nameOfMonth(int month)
{
    return month >= 1 && month <= 12 ? monatsnamen()[month - 1] : QString();
}

Range month(int year, int month)
{
    if (month < 1 || month > 12)
        return {};
    const QString prefix = QStringLiteral("%1%2").arg(year, 4, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0'));
    const int tage = QDate(year, month, 1).daysInMonth();
    return {prefix + QStringLiteral("01"), prefix + QStringLiteral("%1").arg(tage, 2, 10, QChar(u'0'))};
}

Range calendarYear(int year)
{
    const QString j = QStringLiteral("%1").arg(year, 4, 10, QChar(u'0'));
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

} // namespace Period
