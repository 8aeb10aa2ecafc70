#pragma once

#include <QDate>
#include <QDateTime>

#include <optional>

// "Today" and "now" for the whole program; tests set a fixed time.
class Clock
{
public:
    static QDateTime now();
    static QDate today();
    static void set(const QDateTime &fixed);
    static void reset();

private:
    static std::optional<QDateTime> &fixedTime();
};
