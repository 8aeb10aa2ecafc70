#pragma once

#include <QString>
#include <QStringList>

// Periods as the evaluations' quick buttons set them, in the stored form "yyyymmdd".
namespace Period {

// The German month names, January first; they are the text keys of the form "Monat" too.
const QStringList &monatsnamen();
// The month's name for 1 to 12; empty for any other value.
QString nameOfMonth(int month);
// What a month button shows for 1 to 12: the text of form "Monat" for the month's German name.
// January is "Jänner" in a plant in Austria (its own state, number 1 of `Staaten`, is "A") and
// "Januar" elsewhere, as the journal's month list names it.
QString monthCaption(int month);

struct Range
{
    QString von;
    QString bis;
};

// From the first to the last day of the month, by the Gregorian calendar (29 February in a leap
// year). A month outside 1 to 12 is no period: both ends empty.
Range month(int year, int month);
// From 1 January to 31 December.
Range calendarYear(int year);

// The month and year that the quick buttons "month" and "year" stand for: the journal's, or the
// current one while the journal shows its whole period (0).
int journalMonat();
int journalJahr();

} // namespace Period
