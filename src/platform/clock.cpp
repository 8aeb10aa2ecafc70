/*
 * Answers now and today from one shared optional fixed time, or from the system clock while none
 * is set.
 */
#include "clock.h"

std::optional<QDateTime> &Clock::fixedTime()
{
    static std::optional<QDateTime> t;
    return t;
}

QDateTime Clock::now()
{
    return fixedTime() ? *fixedTime() : QDateTime::currentDateTime();
}

QDate Clock::today()
{
    return now().date();
}

void Clock::set(const QDateTime &fixed)
{
    fixedTime() = fixed;
}

void Clock::reset()
{
    fixedTime().reset();
}
