#pragma once

#include <QString>

#include <optional>

// The hours of a working-time record. Both writers (the record window and the key sign-on) use
// these, so a record reads the same whichever of them wrote it.
namespace WorkingHours {

// Hundredths of an hour from two times "hhmmss" (or "hhmm"): whole minutes only, rounded half
// away from zero to two decimals; 0 when either time is empty or unreadable, or when both fall in
// the same minute. An end earlier than the start runs over midnight (22:00 to 06:00 is 8 hours);
// a record opened on an earlier day is closed with the times of day alone, so a span is never
// longer than a day.
int hundredths(const QString &von, const QString &bis);

// The stored form of `Arbeitszeit`: two decimals with a decimal comma ("8,42"). The column
// holds at most six characters, so values beyond 999,99 are cut to that.
QString toText(int hundredths);
// Reads the stored form back without the locale: digits with an optional comma (or point) and
// at most two decimals; nothing for anything else.
std::optional<int> fromText(const QString &text);

} // namespace WorkingHours
