#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// What a key at the reader books: the owner's open working time is closed, or a new one is
// opened. Kept apart from the sign-on window so the booking can be checked without it.
struct KeyBooking
{
    enum class Art { Keine, Start, Stop };
    Art art = Art::Keine;
    bool gefunden = false; // an address carries the key
    QString name;          // `Name` + " " + `Vorname`
    int hundredths = 0;    // hours of a closed record
    // A database failure: nothing was booked.
    QString fehler;

    // The booking for `code` (the reader's 16 characters) at `jetzt`, in one transaction. A
    // blank code belongs to no one; of several addresses with the code the lowest key wins.
    static KeyBooking book(const QSqlDatabase &db, const QString &code, const QDateTime &jetzt);
    // The sign-on duration in seconds; nothing when the setting is missing.
    static std::optional<int> dauer(const QSqlDatabase &db);
};
