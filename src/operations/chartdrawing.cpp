/*
 * Turns a computed `Chart` into line and text calls on a `ChartSurface`. `Anzeige` turns away a
 * chart without days; otherwise one `Painter` fixes the geometry, then draws frame, value axes,
 * time axis and series in that order. Geometry is kept in `Currency`, and positions are rounded to
 * single precision just before they reach the surface. The chart itself changes on the way:
 * `Arbeitsdatum` is walked back through the period, and an axis top of 0 is replaced by 1, which
 * the series then divide by.
 */
#include "operations/chartdrawing.h"

#include "common/dates.h"
#include "platform/format.h"
#include "platform/vbcolor.h"

#include <array>

namespace {

const QString FontName = QStringLiteral("Arial");
constexpr double DayFontSize = 7;
constexpr double HourFontSize = 6;

// Coordinates reach the surface in single precision.
double asSingle(double v)
{
    return double(float(v));
}

double asSingle(Currency v)
{
    return asSingle(v.toDouble());
}

// The offsets of the hours before noon, as three significant digits (not exact 24ths).
const std::array<Currency, 13> &morningHours()
{
    // The index is the hour: entry 0 lies half a day before noon, entry 12 is noon itself. Hour 1
    // would be -11/24 = -0.45833 and is held as -0.458.
    static const std::array<Currency, 13> f = {
        Currency::fromRaw(-5000), Currency::fromRaw(-4580), Currency::fromRaw(-4170), Currency::fromRaw(-3750),
        Currency::fromRaw(-3330), Currency::fromRaw(-2920), Currency::fromRaw(-2500), Currency::fromRaw(-2080),
        Currency::fromRaw(-1670), Currency::fromRaw(-1250), Currency::fromRaw(-833),  Currency::fromRaw(-417),
        Currency::fromRaw(0)};
    return f;
}

class Painter
{
public:
    Painter(Chart &c, ChartSurface &f) : m_c(c), m_f(f) {}

    ChartGeometrie zeichnen()
    {
        ChartGeometrie &g = m_g;
        m_f.leeren();
        m_f.setSchrift(FontName, DayFontSize);
        g.Tagesschritt = ChartDrawing::tagesschritt(m_c.Tage);
        g.RandOben = Currency::fromInt(350);
        // With a step of 1 the axis has two rows of text, hours at 450 and dates at 250 above the
        // lower edge, so it needs the larger margin. The step must therefore be known first.
        g.RandUnten = Currency::fromInt(g.Tagesschritt == 1 ? 500 : 350);
        m_h = m_f.hoehe();
        g.DiagrammBreite = Currency::fromDouble(m_f.breite()) - m_c.RandLinks - m_c.RandRechts;
        g.DiagrammHoehe = Currency::fromDouble(m_h) - g.RandOben - g.RandUnten;
        g.TagBreite = g.DiagrammBreite / Currency::fromInt(m_c.Tage);
        // Middle of an imaginary day 0, so that adding `TagBreite` times the day number gives that
        // day's middle. With `RandLinks` 600 and `TagBreite` 1000 it is 100; day 1 is centred on
        // 1100 and runs from 600 to 1600.
        g.XTagNull = m_c.RandLinks - g.TagBreite / 2;
        g.gezeichnet = true;

        rahmen();
        // The axes come before the series because `achse` may raise a top of 0 to 1, and `reihe`
        // divides by that top.
        for (int k = 1; k <= m_c.SkalenAnzahl(); ++k)
            achse(m_c.Skalen[k]);

        // Goes to the last day of the period. The time axis then runs from right to left, stepping
        // this date back once per day, so it ends on the day before the period.
        m_c.Arbeitsdatum = m_c.Bezugsdatum;
        for (int i = 0; i < m_c.Versatz; ++i)
            VorigerTag(m_c.Arbeitsdatum);
        if (g.Tagesschritt == 1)
            drawHourAxis();
        else
            drawDayAxis();
        // A grid from before the last computation (a failed one) has no slots for these days.
        if (m_c.Zeitpunkte.size() == m_c.Tage * 24 + 1)
            for (int j = 1; j <= m_c.LinienAnzahl(); ++j)
                reihe(m_c.Linien[j], j);
        return g;
    }

private:
    double y0() const { return asSingle(Currency::fromDouble(m_h) - m_g.RandUnten); }
    double xm(int tag) const { return (m_g.XTagNull + m_g.TagBreite * qint64(tag)).toDouble(); }
    // Left edge of the day; called with `Tage` + 1 it gives the right edge of the last day.
    double dayStart(int tag) const
    {
        return (m_g.XTagNull + m_g.TagBreite * qint64(tag) - m_g.TagBreite / 2).toDouble();
    }
    double stunde(int tag, int h) const
    {
        return (m_g.XTagNull + m_g.TagBreite * qint64(tag) + ChartDrawing::stundenfaktor(h) * m_g.TagBreite).toDouble();
    }

    void linie(double x1, double y1, double x2, double y2)
    {
        m_f.linie(asSingle(x1), asSingle(y1), asSingle(x2), asSingle(y2), Qt::black, 1);
    }
    void text(double x, double y, const QString &t) { m_f.text(asSingle(x), asSingle(y), t, Qt::black); }
    void centeredText(double x, double y, const QString &t) { text(x - m_f.textBreite(t) / 2, y, t); }

    void rahmen()
    {
        const double links = m_c.RandLinks.toDouble();
        const double rechts = (m_c.RandLinks + m_g.DiagrammBreite).toDouble();
        // Works out to `RandOben`, because `DiagrammHoehe` is the surface height less both
        // margins.
        const double oben = (Currency::fromDouble(m_h) - m_g.RandUnten - m_g.DiagrammHoehe).toDouble();
        linie(links, y0(), rechts, y0());
        linie(rechts, y0(), rechts, oben);
    }

    void achse(Skala &s)
    {
        // Written to the chart's own axis, not to a copy, so `reihe` scales its points by the same
        // top as the labels drawn here.
        if (s.Maximum == 0)
            s.Maximum = 1;
        const double m = s.Maximum;
        const double x = s.Position;
        const double oben = (Currency::fromDouble(m_h) - m_g.RandUnten - m_g.DiagrammHoehe).toDouble();
        linie(x, y0(), x, oben);
        const Currency grenze = Currency::fromDouble(m);
        // Text is placed by its top left corner; lifting it by half a line centres the label on
        // its tick.
        const double halbeHoehe = m_f.textHoehe(QStringLiteral("1")) / 2;
        // Steps are taken in whole multiples, so a long axis gathers no rounding; a step that
        // rounds to nothing (the smallest tops) is left out, so the drawing always ends.
        const Currency schritt = grenze / 20;
        // A top of 10 gives steps of 0.5 and 21 labels, from 0 to 10. A top of 0.0004 gives a step
        // below the fourth decimal, hence 0 and no labels.
        if (schritt > Currency())
            for (qint64 i = 0; schritt * i <= grenze; ++i) {
                const Currency v = schritt * i;
                const QString t = Format::muster(v, s.Format);
                const double y = hoehe(v.toDouble(), m, halbeHoehe);
                text(x - 30 - m_f.textBreite(t), y, t);
            }
        const Currency teil = schritt / 2;
        // Ticks stand at half the label step: 41 of them for a top of 10. This step can round to 0
        // on its own, so it has its own check.
        if (teil > Currency())
            for (qint64 i = 0; teil * i <= grenze; ++i) {
                const double y = hoehe((teil * i).toDouble(), m, 0);
                linie(x - 15, y, x + 15, y);
            }
        const QString einheit = s.EinheitKurzbezeichnung.trimmed();
        // Only the height of this padded text is used; an empty unit is thus measured as five
        // blanks. The width comes from the trimmed text, which ends at the axis.
        const QString volle = s.EinheitKurzbezeichnung.leftJustified(5, QLatin1Char(' '), true);
        text(x - m_f.textBreite(einheit), oben - halbeHoehe - m_f.textHoehe(volle), einheit);
    }

    // H - DiagrammHoehe * v / M (less a lift) in four decimals, then less the bottom margin.
    double hoehe(double v, double m, double abzug) const { return ChartDrawing::y(m_h - abzug, m_g, v, m); }

    // Reads month and day by position from a date stored as year, month, day without separators;
    // the conversion to numbers drops leading zeros, so "20240305" becomes "5.3".
    QString tagestext() const
    {
        return QString::number(m_c.Arbeitsdatum.mid(6, 2).toInt()) + QLatin1Char('.') +
               QString::number(m_c.Arbeitsdatum.mid(4, 2).toInt());
    }

    void drawHourAxis()
    {
        const double breite = m_g.TagBreite.toDouble();
        const double unten = y0();
        const double stundenzeile = m_h - 450;
        auto striche = [&](int tag, std::initializer_list<int> stunden) {
            for (int h : stunden)
                linie(stunde(tag, h), unten, stunde(tag, h), unten + 40);
        };
        auto beschriften = [&](int tag, std::initializer_list<int> stunden) {
            for (int h : stunden)
                centeredText(stunde(tag, h), stundenzeile, QString::number(h));
        };
        for (int tag = m_c.Tage; tag >= 1; --tag) {
            centeredText(xm(tag), m_h - 250, tagestext());
            linie(dayStart(tag), unten, dayStart(tag), unten + 240);
            // The font has to be set before the hours are written, since centring measures the
            // text; the day size is restored below for the next date.
            m_f.setSchrift(FontName, HourFontSize);
            striche(tag, {6, 18, 12});
            beschriften(tag, {6, 12, 18});
            // Detail grows with the day width. At 1000 there are ticks every three hours but
            // labels only at 6, 12 and 18; at 1300 the labels are three-hourly too; at 1600 every
            // hour has a tick; above 3500 every hour has a label.
            if (breite > 800) {
                striche(tag, {3, 21, 9, 15});
                if (breite > 1200) {
                    text(dayStart(tag) + 10, stundenzeile, QStringLiteral("0"));
                    beschriften(tag, {3, 21, 9, 15});
                    if (breite > 1500) {
                        striche(tag, {11, 13, 10, 14, 8, 16, 7, 17, 5, 19, 4, 20, 2, 22, 1, 23});
                        if (breite > 3500)
                            beschriften(tag, {11, 10, 8, 7, 5, 4, 2, 1, 13, 14, 16, 17, 19, 20, 22, 23});
                    }
                }
            }
            m_f.setSchrift(FontName, DayFontSize);
            VorigerTag(m_c.Arbeitsdatum);
        }
        // The loop marks only left edges, so the right edge of the last day is closed here.
        const double ende = dayStart(m_c.Tage + 1);
        linie(ende, unten, ende, unten + 60);
    }

    void drawDayAxis()
    {
        const double unten = y0();
        for (int tag = m_c.Tage; tag >= 1; --tag) {
            const double x = xm(tag);
            // Counted from the first day of the period: 45 days with step 2 label days 2, 4 to 44,
            // and day 45 gets a short tick.
            if (tag % m_g.Tagesschritt == 0) {
                centeredText(x, m_h - 250, tagestext());
                linie(x, unten, x, unten + 60);
            } else {
                linie(x, unten, x, unten + 40);
            }
            // Must also run for unlabelled days, or the later labels would show wrong dates.
            VorigerTag(m_c.Arbeitsdatum);
        }
    }

    void reihe(const Linie &l, int j)
    {
        // A series without a valid axis has no scale and is not drawn.
        if (l.Skala < 1 || l.Skala > m_c.SkalenAnzahl())
            return;
        const QColor farbe = fromVbColor(l.Farbe);
        const double m = m_c.Skalen[l.Skala].Maximum;
        const bool auchNull = l.Nullwerteanzeigen == 1;
        // Not reset at a gap: values in slots 3 and 7 with nothing between are joined by one
        // straight line, also across days.
        bool vorher = false;
        double xVorher = 0;
        double yVorher = 0;
        for (int tag = 1; tag <= m_c.Tage; ++tag) {
            for (int h = 1; h <= 24; ++h) {
                // Slot 0 is not drawn; hour 1 of day 2 is slot 25.
                const int slot = (tag - 1) * 24 + h;
                if (!m_c.hatWert(slot, j))
                    continue;
                const Currency v = m_c.Werte(slot, j);
                // Unless zero values are switched on, negative values are left out along with
                // zeros, and the line bridges them like a gap.
                if (!auchNull && v <= Currency())
                    continue;
                const double x = asSingle(ChartDrawing::x(m_g, tag, h));
                const double y = asSingle(ChartDrawing::y(m_h, m_g, v.toDouble(), m));
                if (l.Punktgroesse > 0)
                    m_f.linie(x, y, x, y, farbe, l.Punktgroesse);
                if (l.Strichstaerke > 0 && vorher)
                    m_f.linie(xVorher, yVorher, x, y, farbe, l.Strichstaerke);
                vorher = true;
                xVorher = x;
                yVorher = y;
            }
        }
    }

    Chart &m_c;
    ChartSurface &m_f;
    ChartGeometrie m_g;
    double m_h = 0;
};

} // namespace

// Keeps the labels to 30 at most up to 240 days (240 / 8 = 30); 999 days give 62. A count below 1
// also yields 16.
int ChartDrawing::tagesschritt(int tage)
{
    if (tage >= 1 && tage <= 30)
        return 1;
    if (tage >= 31 && tage <= 60)
        return 2;
    if (tage >= 61 && tage <= 120)
        return 4;
    if (tage >= 121 && tage <= 240)
        return 8;
    return 16;
}

Currency ChartDrawing::stundenfaktor(int h)
{
    const std::array<Currency, 13> &f = morningHours();
    if (h >= 0 && h <= 12)
        return f[std::size_t(h)];
    // The afternoon mirrors the morning: hour 18 takes entry 6 and becomes +0.25.
    if (h > 12 && h <= 24)
        return -f[std::size_t(24 - h)];
    return Currency();
}

double ChartDrawing::y(double hoehe, const ChartGeometrie &g, double v, double maximum)
{
    // With height 5000, bottom margin 500 and plot height 4150, half the top lands at 5000 - 2075
    // - 500 = 2425, and the top itself at 350. `maximum` must not be 0.
    return (Currency::fromDouble(hoehe - g.DiagrammHoehe.toDouble() * (v / maximum)) - g.RandUnten).toDouble();
}

double ChartDrawing::x(const ChartGeometrie &g, int tag, int stunde)
{
    const Currency tb = g.TagBreite;
    // Slot 1 sits on the day's left edge, slot 13 on its middle. Multiplying in 128 bits before
    // dividing by 24 avoids both overflow and an early rounding of the hour width.
    return (g.XTagNull + tb * qint64(tag) - tb / 2 + Currency::fromRawQuotient(__int128(tb.raw()) * (stunde - 1), 24))
        .toDouble();
}

ChartGeometrie ChartDrawing::Anzeige(Chart &chart, ChartSurface &flaeche)
{
    // `zeichnen` divides the plot width by `Tage`, so 0 must not get there.
    if (chart.Tage < 1)
        return {};
    return Painter(chart, flaeche).zeichnen();
}
