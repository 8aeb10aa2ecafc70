#include "operations/chartreadout.h"

#include "platform/format.h"

#include <cmath>

namespace {

// Nearest whole number, an exact half to the even neighbour.
double roundHalfEven(double v)
{
    return std::nearbyint(v);
}

QString datumText(const QString &d)
{
    return d.mid(6, 2) + QLatin1Char('.') + d.mid(4, 2) + QLatin1Char('.') + d.left(4);
}

} // namespace

int ChartReadout::zeigerstunde(const Chart &chart, const ChartGeometrie &g, double x)
{
    const double stundenbreite = g.DiagrammBreite.toDouble() / chart.Tage / 24;
    if (!(stundenbreite > 0))
        return 0;
    const double s = roundHalfEven((Currency::fromDouble(x) - chart.RandLinks).toDouble() / stundenbreite);
    // Far outside the plot: any slot beyond the period will do.
    if (s > 1e6)
        return 1000000;
    if (s < -1e6)
        return -1000000;
    return int(s);
}

int ChartReadout::werteslot(int zeigerstunde, bool tageswerte)
{
    if (!tageswerte)
        return zeigerstunde + 1;
    const int d = int(roundHalfEven((zeigerstunde - 12) / 24.0));
    return d * 24 + 13;
}

QString ChartReadout::wertText(Currency wert, int dezimalstellen)
{
    if (dezimalstellen >= 1 && dezimalstellen <= 4)
        return Format::muster(wert, QStringLiteral("###,##0.") + QString(dezimalstellen, QLatin1Char('0')));
    return Format::muster(wert, QStringLiteral("###,##0"));
}

ChartAblesung ChartReadout::ablesen(const Chart &chart, const ChartGeometrie &g, double x, double y)
{
    ChartAblesung a;
    const int n = std::min(chart.LinienAnzahl(), Legende::Eintraege);
    a.zeilen.resize(n);
    for (int i = 1; i <= n; ++i)
        if (chart.Linien[i].Art == 1)
            a.zeilen[i - 1].wert = QString();

    // Nothing drawn, or a grid that is not the drawn period's: nothing to read.
    if (!g.gezeichnet || chart.Tage < 1 || chart.Zeitpunkte.size() != chart.Tage * 24 + 1)
        return a;
    const int zeiger = zeigerstunde(chart, g, x);
    if (zeiger >= chart.Tage * 24 || zeiger < 1)
        return a;

    bool tageswerte = false;
    for (int i = 1; i <= n && !tageswerte; ++i)
        tageswerte = chart.Linien[i].Tageswerte == 1;
    const int q = werteslot(zeiger, tageswerte);
    const double t = tageswerte ? 150 : 100;
    const double zeigerhoehe = roundHalfEven((g.DiagrammHoehe - Currency::fromDouble(y) + g.RandOben).toDouble());
    const double dh = g.DiagrammHoehe.toDouble();

    a.ausserhalb = false;
    // The date and hour of the values shown: their own slot's stamp, stored hour = slot hour - 1.
    const Zeitpunkt &z = chart.Zeitpunkte[q];
    if (z.datum.isEmpty()) {
        a.datum = QStringLiteral("-");
        a.zeit = tageswerte ? QString() : QStringLiteral("-");
    } else {
        a.datum = datumText(z.datum);
        a.zeit = tageswerte ? QString() : QString::number(z.stunde - 1) + QStringLiteral(" Uhr");
    }

    for (int i = 1; i <= n; ++i) {
        const Linie &l = chart.Linien[i];
        ChartAblesung::Zeile &zeile = a.zeilen[i - 1];
        const bool hatWert = chart.hatWert(q, i);
        if (l.Art != 2)
            zeile.wert = hatWert ? wertText(chart.Werte(q, i), l.Dezimalstellen) : QStringLiteral("-");
        else
            zeile.wert.reset();
        if (!hatWert || l.Skala < 1 || l.Skala > chart.SkalenAnzahl() || !(dh > 0))
            continue;
        const double m = chart.Skalen[l.Skala].Maximum;
        if (m == 0)
            continue;
        const double r = chart.Werte(q, i).toDouble() / m;
        if ((zeigerhoehe - t) / dh < r && r < (zeigerhoehe + t) / dh) {
            zeile.fett = true;
            a.pfeil = true;
        }
    }
    return a;
}
