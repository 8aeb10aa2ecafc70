/*
 * Builds the fifty column names once, on first use, and serves them from that list; number 50
 * reads index 49.
 */
#include "messwertspalte.h"

const QStringList &messwertSpalten()
{
    static const QStringList spalten = [] {
        QStringList s;
        for (int n = 1; n <= MesswerteAnzahl; ++n)
            s << QStringLiteral("Messwert%1").arg(n);
        return s;
    }();
    return spalten;
}

QString messwertSpalte(int n)
{
    if (n < 1 || n > MesswerteAnzahl)
        return {};
    return messwertSpalten().at(n - 1);
}
