/*
 * Reads four bytes, highest first: 0, 0, 1, 44 gives 300.
 */
#include "zahlermitteln.h"

Currency zahlermitteln(const QByteArray &antwort)
{
    if (antwort.size() < 4)
        return {};
    // Through quint8 first, because a signed char would turn 200 negative.
    const auto b = [&](int i) { return quint64(quint8(antwort.at(i))); };
    if (b(0) == 255 || b(1) == 255)
        return {};
    return Currency::fromInt(qint64((b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3)));
}
