#pragma once

#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <QTime>

// German formats for numbers, amounts, dates and times. The program formats for itself and never
// changes the system's settings: decimal comma, thousands point, "dd.MM.yyyy", "HH:mm:ss".
namespace Format {

// A number with `decimals` decimals, optionally with thousands points; read to 15 significant
// digits and rounded half away from zero, so 1.005 shows as 1,01.
QString number(double value, int decimals, bool grouping = false);
// A money value, rounded commercially (half away from zero) to `decimals` decimals.
QString betrag(Currency value, int decimals = 2, bool grouping = true);
// A money value with the decimals it has, up to four, and no grouping ("1,5", "12", "0,0001"), as
// the old engine turned a value into text without a format.
QString shortText(Currency value);
// The old number patterns. "0" is a digit always shown, "#" a digit shown when there is one, a
// "," among the whole digits groups them by thousands, the first "." is the decimal comma; text
// before and after the digits is shown as it stands ("###,##0.00 €"). So "###,###,##0.00" groups
// and shows two decimals, "##0" none, "000000" at least six digits, "###,###,##0.####" up to
// four decimals and no comma when there are none. A value is rounded half away from zero to the
// decimals the pattern can show, and at least one whole digit is shown ("#.##" shows 0,5).
// The Currency form is the fast one: exact, and no double on the way.
QString muster(double value, const QString &pattern);
QString muster(Currency value, const QString &pattern);

// What a pattern shows, for fields that read back the text they show.
struct PatternInfo
{
    QString prefix;
    QString suffix;
    int wholeDigits = 1; // whole digits always shown
    bool grouping = false;
    int minDecimals = 0; // decimals always shown
    int maxDecimals = 0; // decimals shown when they are not 0
};
PatternInfo patternInfo(const QString &pattern);

QString datum(const QDate &date);
QString zeit(const QTime &time);
// A day written with digits alone in the order of `pattern` ("yyyyMMdd", "dd.MM.yyyy": its
// letters stand for digits, every other character for itself), as QDate::fromString reads it;
// an invalid date where the text is not such a day. Reads a text that is one without the
// general parser.
QDate dateOfDigits(QStringView text, QStringView pattern);
// Stored forms "yyyymmdd" and "hhmmss" shown as "dd.MM.yyyy" and "HH:mm:ss"; a text that is not
// such a value comes back unchanged.
QString dateFromText(const QString &yyyymmdd);
QString timeFromText(const QString &hhmmss);
// Stored forms of a date and a time.
QString datumText(const QDate &date);
QString timeText(const QTime &time);

} // namespace Format
