/*
 * Turns the measured points of one axle into quality figures and a picture. berechnen does the
 * arithmetic without touching a picture; zeichnen calls it with the picture's size and paints from
 * the result. Both build their Raster from the same values, so curve, labels and trend line share
 * one set of coordinates. Only points with status 1 enter the count, mean, deviation and trend,
 * while the scale follows the largest reading of all points.
 */
#include "axlediagram.h"

#include "platform/format.h"
#include "ui/picturebox.h"

#include <cmath>

namespace AxleDiagram {

namespace {

const QColor Blau(0, 0, 255);
const QColor Gruen(0, 255, 0);
const QColor Rot(255, 0, 0);

Currency betrag(Currency c)
{
    return c < Currency() ? -c : c;
}

} // namespace

// Members are set in the order the struct declares them, so randUnten has to stay ahead of
// plotHoehe and basis, and plotBreite ahead of abstand. A width of 5580 with 11 points gives
// plotBreite 5000 and abstand 500: the points run from x 450 to 5450.
Raster::Raster(double b, double h, int n, bool lichtschranken)
    : breite(b), hoehe(h), randUnten(lichtschranken ? 600 : 100), plotBreite(b - RandLinks - RandRechts - 30),
      plotHoehe(h - RandOben - randUnten), basis(h - randUnten), abstand(n > 1 ? plotBreite / (n - 1) : 0)
{
}

// Each bound belongs to the smaller step: 200 gives 10, 201 gives 100. The result is at least 1,
// so the label loop in zeichnen always advances.
double schritt(double m)
{
    if (m <= 20)
        return 1;
    if (m <= 200)
        return 10;
    if (m <= 2000)
        return 100;
    if (m <= 20000)
        return 1000;
    if (m <= 200000)
        return 10000;
    return 100000;
}

DiagramLayout berechnen(const QVector<AxleWeights::Punkt> &punkte, double breite, double hoehe,
                           const Einstellungen &e, int achse)
{
    DiagramLayout out;
    const int n = int(punkte.size());
    int k = 0;
    double summe = 0, groesster = 0;
    qint64 t1 = 0, t2 = 0;
    for (const AxleWeights::Punkt &p : punkte) {
        if (p.status == 1) {
            ++k;
            summe += p.messwert;
        }
        groesster = std::max(groesster, p.messwert);
        // A time of 0 stands for "not seen yet"; the first point with the barrier at 1 fixes it.
        if (t1 == 0 && p.l1 == 1)
            t1 = p.zeit;
        if (t2 == 0 && p.l2 == 1)
            t2 = p.zeit;
    }
    out.zeichnen = n >= 2;
    out.schritt = schritt(groesster);
    out.skalaOben = 1.1 * groesster;
    // Leaves figuren empty, which zeichnen tests before it divides by skalaOben.
    if (!out.zeichnen || out.skalaOben <= 0)
        return out;
    const double mittel = k >= 1 ? summe / k : 0;
    const Raster r(breite, hoehe, n, e.lichtschranken == 1);
    double quadrate = 0, sx = 0;
    for (int i = 0; i < n; ++i)
        if (punkte[i].status == 1) {
            quadrate += (punkte[i].messwert - mittel) * (punkte[i].messwert - mittel);
            sx += r.x(i);
        }
    // Sample deviation: readings 90 and 110 have mean 100 and squares summing to 200, so sd is
    // about 14.14. For k below 2 the sum is already 0.
    const double sd = std::sqrt(k > 1 ? quadrate / (k - 1) : quadrate);
    const double mittelX = k > 0 ? sx / k : 0;
    // The trend line joins the centroids of the marked points left and right of their mean x.
    double lx = 0, lh = 0, rx = 0, rh = 0;
    int ln = 0, rn = 0;
    for (int i = 0; i < n; ++i) {
        if (punkte[i].status != 1)
            continue;
        const double h = punkte[i].messwert / out.skalaOben * r.plotHoehe;
        if (r.x(i) < mittelX) {
            lx += r.x(i), lh += h, ++ln;
        } else {
            rx += r.x(i), rh += h, ++rn;
        }
    }
    if (ln > 0)
        lx /= ln, lh /= ln;
    if (rn > 0)
        rx /= rn, rh /= rn;
    // Heights are in twips above basis, so slope and angle are those of the drawn line and change
    // with the picture's size.
    const double steigung = lx == rx ? 0 : (rh - lh) / (rx - lx);
    const double winkel = lx == rx ? 0 : std::atan(steigung) / 2 / 3.1415 * 360;
    out.trendLinks = r.basis - (lh - steigung * lx);
    out.trendRechts = r.basis - (rh + steigung * (breite - rx));

    Figuren f;
    f.anzahl = k;
    f.standardabweichung = mittel == 0 ? Currency() : Currency::fromDouble(sd * 100 / mittel);
    f.steigung = Currency::fromDouble(winkel);
    // Millimetres per millisecond are metres per second, and 3.6 makes km/h of them: 1000 mm in
    // 400 ms give 9. Equal times leave the speed at 0.
    if (t2 != t1) {
        const double v = double(e.abstand) / std::abs(double(t2 - t1)) * 3.6;
        f.geschwindigkeit = Currency::fromDouble(std::min(v, 15.0));
    }
    // A value equal to its limit passes. The speed limit is not applied when achse is 1, and the
    // slope counts by magnitude, rising or falling.
    const bool schlecht = k < e.q1 || (f.geschwindigkeit > e.q2 && achse != 1) || betrag(f.standardabweichung) > e.q3 ||
                          betrag(f.steigung) > e.q4;
    f.ok = schlecht ? 0 : 1;
    out.figuren = f;
    return out;
}

DiagramLayout zeichnen(PictureBox &bild, const QVector<AxleWeights::Punkt> &punkte, const Einstellungen &e,
                          int achse)
{
    const DiagramLayout erg = berechnen(punkte, bild.breite(), bild.pictureHeightTwips(), e, achse);
    bild.clearPicture();
    bild.setPictureFont(QStringLiteral("Arial"), 7);
    if (!erg.zeichnen)
        return erg;
    const int n = int(punkte.size());
    const Raster r(bild.breite(), bild.pictureHeightTwips(), n, e.lichtschranken == 1);
    bild.linie(RandLinks, r.basis, RandLinks + r.plotBreite, r.basis, Qt::black);
    bild.linie(RandLinks, r.basis, RandLinks, r.basis - r.plotHoehe, Qt::black);
    if (!erg.figuren)
        return erg;
    const double halb = bild.textHeight(QStringLiteral("1")) / 2;
    for (double v = 0; v <= erg.skalaOben; v += erg.schritt) {
        const QString t = Format::muster(v, QStringLiteral("###,##0"));
        bild.text(RandLinks - 30 - bild.textWidth(t), r.basis - v / erg.skalaOben * r.plotHoehe - halb, t);
    }
    const double h = r.hoehe;
    if (e.lichtschranken == 1) {
        for (const auto &[t, y] : {std::pair{QStringLiteral("L1"), h - 500}, std::pair{QStringLiteral("L2"), h - 300}})
            bild.text(RandLinks - 30 - bild.textWidth(t), y, t);
    }
    const auto punktFarbe = [](int status) { return status == 1 ? Gruen : Rot; };
    double vx = 0, vy = 0;
    int vs = 0;
    for (int i = 0; i < n; ++i) {
        const double x = r.x(i);
        const double y = r.basis - punkte[i].messwert / erg.skalaOben * r.plotHoehe;
        if (i > 0) {
            // The previous point's dot is painted after both lines that meet in it, so they do not
            // cover it; the last dot therefore follows the loop.
            bild.linie(vx, vy, x, y, Blau);
            bild.linie(vx, vy, vx, vy, punktFarbe(vs), 4);
        }
        if (e.lichtschranken == 1) {
            if (punkte[i].l1 == 1)
                bild.linie(x, h - 420, x, h - 420, Blau, 4);
            if (punkte[i].l2 == 1)
                bild.linie(x, h - 220, x, h - 220, Blau, 4);
        }
        vx = x, vy = y, vs = punkte[i].status;
    }
    bild.linie(vx, vy, vx, vy, punktFarbe(vs), 4);
    bild.linie(0, erg.trendLinks, bild.breite(), erg.trendRechts, Blau);
    return erg;
}

} // namespace AxleDiagram
