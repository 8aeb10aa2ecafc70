/*
 * Turns two clock times into a span in hundredths of an hour and moves such spans to and from
 * their text form. Integers are used throughout, so no binary fraction reaches the stored text,
 * and `fromText` gives back exactly what `toText` wrote.
 */
#include "arbeitszeitstunden.h"

#include <QRegularExpression>

#include <algorithm>

namespace WorkingHours {

namespace {

// Minutes since midnight from the first four characters; seconds are ignored, so "220059" gives
// 1320.
std::optional<int> minutes(const QString &zeit)
{
    if (zeit.size() < 4)
        return std::nullopt;
    bool okH = false;
    bool okM = false;
    const int h = zeit.left(2).toInt(&okH);
    const int m = zeit.mid(2, 2).toInt(&okM);
    if (!okH || !okM || h < 0 || m < 0)
        return std::nullopt;
    return h * 60 + m;
}

} // namespace

// 08:00 to 16:25 is 505 minutes: (5050 + 3) / 6 = 842, that is 8,42 hours. Adding 3, half the
// divisor, does the rounding.
int hundredths(const QString &von, const QString &bis)
{
    const auto a = minutes(von.trimmed());
    const auto b = minutes(bis.trimmed());
    if (!a || !b)
        return 0;
    // An end earlier than the start is on the next day: a night shift.
    const int d = *b >= *a ? *b - *a : *b + 24 * 60 - *a;
    // minutes * 100 / 60, half away from zero; the remainder of a third never sits on a half.
    return (d * 10 + 3) / 6;
}

QString toText(int hundredths)
{
    hundredths = std::clamp(hundredths, -9999, 99999);
    // The sign is taken off before dividing: -50 / 100 is 0 and would lose its minus.
    const bool negativ = hundredths < 0;
    const int v = negativ ? -hundredths : hundredths;
    return (negativ ? QStringLiteral("-") : QString()) + QString::number(v / 100) + u',' +
           QStringLiteral("%1").arg(v % 100, 2, 10, QLatin1Char('0'));
}

std::optional<int> fromText(const QString &text)
{
    QString t = text.trimmed();
    bool negativ = false;
    if (t.startsWith(u'-')) {
        negativ = true;
        t.remove(0, 1);
    }
    const qsizetype komma = t.indexOf(QRegularExpression(QStringLiteral("[,.]")));
    const QString ganz = komma < 0 ? t : t.left(komma);
    const QString bruch = komma < 0 ? QString() : t.mid(komma + 1);
    auto ziffern = [](const QString &s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    // Six whole digits at most keep the result within an int; a lone "-" or "," is refused, while
    // ",5" passes as 50.
    if ((ganz.isEmpty() && bruch.isEmpty()) || ganz.size() > 6 || bruch.size() > 2 || !ziffern(ganz) ||
        !ziffern(bruch) || (komma >= 0 && bruch.isEmpty() && ganz.isEmpty()))
        return std::nullopt;
    // A single decimal means tenths: "8,5" is padded to "50" and gives 850.
    const int wert = ganz.toInt() * 100 + (bruch.isEmpty() ? 0 : bruch.leftJustified(2, u'0').toInt());
    return negativ ? -wert : wert;
}

} // namespace WorkingHours
