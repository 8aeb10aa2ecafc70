/*
 * Reads an axle's measured points, decides which of them count, and computes the weight from
 * those. punkte loads them in recording order; markieren (by method) and ziehenMarkieren (by mouse
 * range) return a new status list and leave the points as they were. The caller has to copy that
 * list into the points before gewicht, which reads each point's own status.
 */
#include "axleweights.h"

#include "axlediagram.h"

#include "common/numbers.h"
#include "common/storesave.h"
#include "platform/db.h"

#include <QSqlQuery>

namespace AxleWeights {

int fenstergroesse(int verfahren)
{
    static const int groessen[] = {4, 6, 8, 10, 12, 14, 16, 18, 20, 24, 28, 32, 36, 40, 48, 56, 64, 72, 80};
    return verfahren >= 1 && verfahren <= 19 ? groessen[verfahren - 1] : 0;
}

QStringList verfahrenTexte()
{
    // The index of a text is its method plus 1: -1 stands at 0, the window methods 1 to 19 at 2 to
    // 20, the light barriers at 21.
    QStringList t{QStringLiteral("statische Wiegung"), QStringLiteral("manuell")};
    for (int v = 1; v <= 19; ++v)
        t << QStringLiteral("mittlere %1 Messwerte").arg(fenstergroesse(v));
    t << QStringLiteral("Erkennung mit Lichtschranken");
    return t;
}

QVector<int> markieren(const QVector<Punkt> &punkte, int verfahren)
{
    const qsizetype n = punkte.size();
    QVector<int> status(n);
    // Methods without a rule of their own, such as Manuell, keep these existing marks and go
    // straight to the outlier pass.
    for (qsizetype i = 0; i < n; ++i)
        status[i] = punkte[i].status;
    if (const int N = fenstergroesse(verfahren); N > 0 && n > 0) {
        // Positions count from 1; the window may start at 0 or below on a short recording.
        const qsizetype anfang = n / 2 - N / 2;
        for (qsizetype i = 1; i <= n; ++i)
            status[i - 1] = anfang <= i && i < anfang + N ? 1 : 0;
    } else if (verfahren == Lichtschranken && n > 0) {
        // Runs of free and of blocked points; with three free runs only the middle one counts.
        const auto frei = [&](qsizetype i) { return punkte[i].l1 != 1 && punkte[i].l2 != 1; };
        int F = 0, B = 0;
        // -1 matches neither state, so the first point always opens a run.
        int vorher = -1;
        const auto zaehlen = [&](qsizetype i) {
            const int s = frei(i) ? 1 : 0;
            if (s != vorher)
                ++(s ? F : B);
            vorher = s;
        };
        for (qsizetype i = 0; i < n; ++i) {
            zaehlen(i);
            status[i] = frei(i) ? 1 : 0;
        }
        // The number of free runs is known only after a full pass, so the counters restart and a
        // second pass marks while F is 2. With one, two or more than three free runs, the marks of
        // the first pass stay.
        if (F == 3) {
            F = B = 0;
            vorher = -1;
            for (qsizetype i = 0; i < n; ++i) {
                zaehlen(i);
                status[i] = frei(i) && F == 2 ? 1 : 0;
            }
        }
        // The barriers were never blocked, so nothing is marked.
        if (F == 1 && B == 0)
            status.fill(0);
    }
    // Outliers: the mean of the marked points is taken once, then the far ones are dropped.
    double summe = 0;
    int k = 0;
    for (qsizetype i = 0; i < n; ++i)
        if (status[i] == 1) {
            summe += punkte[i].messwert;
            ++k;
        }
    // Readings 100, 1000, 1000 and 1000 have mean 775; 100 lies below 387.5 and is dropped. The
    // mean is not taken again afterwards.
    const double m = k > 0 ? summe / k : 0;
    for (qsizetype i = 0; i < n; ++i)
        if (status[i] == 1 && (punkte[i].messwert < 0.5 * m || punkte[i].messwert > 1.5 * m))
            status[i] = 0;
    return status;
}

Currency gewicht(const QVector<Punkt> &punkte, int messverfahren)
{
    int k = 0, laeufe = 0, vorher = -1;
    double s = 0;
    for (const Punkt &p : punkte) {
        if (p.status > 0) {
            ++k;
            s += p.messwert;
        }
        if (p.status != vorher && p.status == 1)
            ++laeufe;
        vorher = p.status;
    }
    // Manual example: 1000, 1000, an unmarked point, then 2000, 2000 give mean 1500 times 2
    // stretches, so 3000. With one marked point s already is its reading.
    if (k > 1)
        s = s / k * (messverfahren != Manuell ? 1 : laeufe);
    Currency c = Currency::fromDouble(s);
    return KaufmRunden2(c);
}

QVector<Punkt> punkte(const QSqlDatabase &db, qint64 gewichtlnummer)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    StoreSave::run(
        q,
        QStringLiteral("SELECT Lnummer, Messwert, status, l1, l2, Zeit FROM MesswerteWaage WHERE Gewicht = ? "
                       "ORDER BY Lnummer"),
        {gewichtlnummer});
    QVector<Punkt> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), Currency::fromSql(q.value(1)).toDouble(), q.value(2).toInt(),
                    q.value(3).toInt(), q.value(4).toInt(), q.value(5).toLongLong()});
    return out;
}

QVector<int> ziehenMarkieren(const QVector<Punkt> &punkte, double breite, double von, double bis, bool hinzufuegen)
{
    QVector<int> status(punkte.size());
    for (qsizetype i = 0; i < punkte.size(); ++i)
        status[i] = punkte[i].status;
    if (punkte.size() < 2)
        return status;
    // Only x is used, and it depends on breite and the number of points alone, so height and
    // barriers may be anything. breite must be that of the drawn picture. At 5580 with 11 points,
    // a drag from 900 to 1500 marks the points at 950 and 1450.
    const AxleDiagram::Raster r(breite, 0, int(punkte.size()), false);
    for (qsizetype i = 0; i < punkte.size(); ++i) {
        const double x = r.x(int(i));
        // von must not exceed bis, or no point lies in the range.
        if (von <= x && x <= bis)
            status[i] = 1;
        else if (!hinzufuegen)
            status[i] = 0;
    }
    return status;
}

} // namespace AxleWeights
