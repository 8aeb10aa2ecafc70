/*
 * Builds month captions and date ranges as eight-digit text, and falls back on the clock where the
 * journal has no month or year set. A caption goes from the built-in name through the text lookup;
 * the plant database is asked only for January. The ranges depend on their arguments alone and
 * read no shared state.
 */
#include "period.h"

#include "plantdb.h"
#include "texte.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"

#include <QDate>
#include <QSqlQuery>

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

namespace {

// Whether the open plant lies in Austria; false where no plant can be read.
bool plantInAustria()
{
    // A failed opening, a failed query and an empty result all end in false, so the caption then
    // becomes "Januar".
    DbError fehler;
    const QSqlDatabase db = PlantDb::plantDatabase(&fehler);
    if (fehler || !db.isOpen())
        return false;
    QSqlQuery q(db);
    return !Db::query(q, QStringLiteral("SELECT \"kürzel\" FROM Staaten WHERE Nummer = 1")) && q.next() &&
           q.value(0).toString().trimmed().compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString monthCaption(int month)
{
    const QString name = nameOfMonth(month);
    if (name.isEmpty())
        return {};
    const QString text = Texte::textOrEmpty(QStringLiteral("Monat"), name);
    // A text that differs from the built-in name wins over the country test, and the plant is not
    // queried for it.
    if (month == 1 && text == name && !plantInAustria())
        return QStringLiteral("Januar");
    return text;
}

Range month(int year, int month)
{
    if (month < 1 || month > 12)
        return {};
    // Padded with zeros so that the ends compare correctly as text: year 2024 and month 2 give
    // "202402", then "20240201" and "20240229".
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
