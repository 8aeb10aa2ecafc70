// Drawing a computed chart and reading values under the pointer, on a surface that records what
// is drawn (text ten twips wide per character, one hundred high) and on a real picture box.

#include "operations/chartdrawing.h"
#include "operations/chartreadout.h"
#include "operations/grafik.h"
#include "operations/pictureboxsurface.h"
#include "ui/picturebox.h"

#include <QDate>
#include <QTest>

namespace {

// One recorded line. The series dots reach the surface as lines whose two ends coincide, so
// punkt() is what tells a dot from a segment.
struct Strich
{
    double x1, y1, x2, y2;
    QColor farbe;
    int breite;
    bool punkt() const { return x1 == x2 && y1 == y2; }
};

// One recorded text, its x and y as handed to the surface. punkte is the font size in force when
// it was drawn, which lets a test check the size of each label.
struct Schrift
{
    double x, y;
    QString text;
    double punkte;
};

// Stands in for a real surface: the drawing code asks it for sizes and text measures and leaves
// its strokes in two public lists. Because the measures are fixed, the tests can work out every
// expected position by hand.
class Aufzeichnung : public ChartSurface
{
public:
    // With the margins of achsenChart, 500 left and 100 right, this width leaves 11550 for the
    // plot, or 385 a day over 30 days.
    double w = 12150;
    double h = 8000;
    double punkte = 0;
    QVector<Strich> striche;
    QVector<Schrift> texte;

    double breite() const override { return w; }
    double hoehe() const override { return h; }
    // Drops the strokes of the previous drawing, so a chart drawn twice is not counted twice. It
    // also means a drawing that cleared the surface and then stopped would show up as empty lists.
    void leeren() override
    {
        striche.clear();
        texte.clear();
    }
    // Only the size is kept; the font name plays no part in the measures or the checks.
    void setSchrift(const QString &, double p) override { punkte = p; }
    double textBreite(const QString &t) const override { return 10.0 * t.size(); }
    double textHoehe(const QString &) const override { return 100; }
    void text(double x, double y, const QString &t, const QColor &) override { texte << Schrift{x, y, t, punkte}; }
    void linie(double x1, double y1, double x2, double y2, const QColor &farbe, int breite) override
    {
        striche << Strich{x1, y1, x2, y2, farbe, breite};
    }

    // Matches y exactly and keeps the drawing order. Tests rely on that order when they take the
    // first entry as the first label drawn.
    QVector<Schrift> textZeile(double y) const
    {
        QVector<Schrift> r;
        for (const Schrift &s : texte)
            if (s.y == y)
                r << s;
        return r;
    }
    // Ticks hanging from the baseline y0 with the given length.
    int haken(double y0, double laenge) const
    {
        // The start must equal y0 exactly, while the length is compared with tolerance, since it
        // comes from a subtraction of two doubles.
        int n = 0;
        for (const Strich &s : striche)
            if (s.x1 == s.x2 && s.y1 == y0 && qFuzzyCompare(s.y2 - s.y1, laenge))
                ++n;
        return n;
    }
};

// Hourly rows of measured value 3, by date; nothing else is stored.
class Stunden : public ChartDataReader
{
public:
    // Keyed by the date as yyyyMMdd. A date without an entry yields an empty list, which is how a
    // day with no measurements looks to the chart.
    QMap<QString, std::vector<ChartStundenZeile>> tage;
    void periode(const QString &, const QString &, const QVector<int> &) override {}
    std::vector<ChartStundenZeile> stunden(const QString &datum) override { return tage.value(datum); }
    std::vector<ChartBewegung> fuetterungen(const QString &) override { return {}; }
    std::vector<ChartBewegung> erzeugungen(const QString &) override { return {}; }
    std::optional<Currency> einheitFaktor(qint64) override { return Currency::fromInt(1); }
    // Hours may be set in any order because the day is sorted after each insertion. Setting the
    // same hour twice keeps both rows, and their order is then not defined.
    void setze(const QString &datum, int stunde, double wert)
    {
        auto &zeilen = tage[datum];
        zeilen.push_back({stunde, {Currency::fromDouble(wert)}});
        // The comparison dereferences stunde, so a row without an hour must not get into the list.
        std::sort(zeilen.begin(), zeilen.end(), [](const auto &a, const auto &b) { return *a.stunde < *b.stunde; });
    }
};

// The same ten per character as Aufzeichnung::textBreite, so text measured while the chart is
// computed agrees with text measured while it is drawn.
double zehnJeZeichen(const QString &s)
{
    return 10.0 * s.size();
}

// A chart with one axis at the left edge of the plot and no series.
Chart achsenChart(int tage, double maximum = 100, const QString &format = QStringLiteral("###,###,###,##0"))
{
    Chart c;
    c.Tage = tage;
    c.Bezugsdatum = QStringLiteral("20240301");
    c.RandLinks = Currency::fromInt(500);
    c.RandRechts = Currency::fromInt(100);
    Skala s;
    // The trailing blanks are deliberate input: the value axis test looks for the unit as "kg"
    // without them.
    s.EinheitKurzbezeichnung = QStringLiteral("kg   ");
    s.Maximum = maximum;
    s.Format = format;
    // Equal to RandLinks, which puts the axis exactly on the left edge of the plot.
    s.Position = 500;
    // The appended scale is number 1, not 0, because Skalen already holds an entry in a new chart.
    // The tests therefore read Skalen[1].
    c.Skalen << s;
    return c;
}

// One measured value over `tage` days ending 1 March 2024, drawn with dots of 3 and lines of 1.
Chart reihenChart(Stunden &r, int nullwerte, int tage = 1)
{
    Chart c;
    c.Tage = tage;
    // Far above the day count used here, for which the tests expect one point per stored hour.
    c.TageswerteAb = 999;
    c.Bezugsdatum = QStringLiteral("20240301");
    Linie l;
    l.Art = 1;
    l.Messwertnummer = 3;
    // Red sits in the lowest byte, so this value comes out as QColor(255, 0, 0), the colour by
    // which the tests pick out the series.
    l.Farbe = 0x0000FF;
    l.Dezimalstellen = 1;
    // Index into Skalen; it names the scale appended a few lines below, which lands at position 1.
    l.Skala = 1;
    l.Punktgroesse = 3;
    l.Strichstaerke = 1;
    l.Nullwerteanzeigen = nullwerte;
    c.Linien << l;
    Skala s;
    s.EinheitKurzbezeichnung = QStringLiteral("kg");
    c.Skalen << s;
    // Runs last because it works on the lines and scales added above. It also fills in the scale's
    // maximum from the data, so a test that wants another maximum has to set it after this
    // function returns.
    c.berechnen(r, zehnJeZeichen);
    return c;
}

// A plot 12000 wide (hours 500 wide) and 5000 high, from 350 below the top.
ChartGeometrie ablesegeometrie()
{
    // Built by hand instead of taken from a drawing, so the reading tests depend on round numbers
    // and not on the margins Anzeige works out.
    ChartGeometrie g;
    g.gezeichnet = true;
    g.DiagrammBreite = Currency::fromInt(12000);
    g.DiagrammHoehe = Currency::fromInt(5000);
    g.RandOben = Currency::fromInt(350);
    return g;
}

// Counts back from the charts' reference date across a leap day: tagVor(1) is 20240229. A chart of
// n days begins at tagVor(n - 1).
QString tagVor(int tage)
{
    return QDate(2024, 3, 1).addDays(-tage).toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

// Qt Test runs the private slots in the order declared and pairs a test with the slot of the same
// name plus _data, so the two must be renamed together.
class tst_chartdrawing : public QObject
{
    Q_OBJECT

private slots:
    void tagesschrittRaenderUndTagesbeschriftung_data();
    void tagesschrittRaenderUndTagesbeschriftung();
    void stundenstufenNachTagesbreite_data();
    void stundenstufenNachTagesbreite();
    void stundenbeschriftungSitztAufIhrerStunde();
    void wertachse_data();
    void wertachse();
    void ohneTageBleibtDasBildStehen();
    void reihenPunkteUndStriche_data();
    void reihenPunkteUndStriche();
    void reiheAufEchterFlaeche();
    void ablesung_data();
    void ablesung();
    void fettInnerhalbDesBandes_data();
    void fettInnerhalbDesBandes();
    void tageswertSlot_data();
    void tageswertSlot();
    void wertformat_data();
    void wertformat();
    void layoutNachFenstergroesse();
};

// The step doubles each time the day count passes 30, 60, 120 and 240, and the number of labels is
// the day count divided by the step, rounded down. For 365 days the step is 16: 22 labels reach
// day 352, which lies 13 days before 1 March, on 17 February.
void tst_chartdrawing::tagesschrittRaenderUndTagesbeschriftung_data()
{
    QTest::addColumn<int>("tage");
    QTest::addColumn<int>("schritt");
    QTest::addColumn<int>("randUnten");
    QTest::addColumn<int>("beschriftet");
    QTest::addColumn<QString>("rechts"); // the rightmost label
    QTest::newRow("30 days: hours") << 30 << 1 << 500 << 30 << "1.3";
    QTest::newRow("31 days: every 2nd, not the last") << 31 << 2 << 350 << 15 << "29.2";
    QTest::newRow("60") << 60 << 2 << 350 << 30 << "1.3";
    QTest::newRow("61") << 61 << 4 << 350 << 15 << "29.2";
    QTest::newRow("120") << 120 << 4 << 350 << 30 << "1.3";
    QTest::newRow("121") << 121 << 8 << 350 << 15 << "29.2";
    QTest::newRow("240") << 240 << 8 << 350 << 30 << "1.3";
    QTest::newRow("241") << 241 << 16 << 350 << 15 << "29.2";
    QTest::newRow("365: last 13 days unlabelled") << 365 << 16 << 350 << 22 << "17.2";
}

void tst_chartdrawing::tagesschrittRaenderUndTagesbeschriftung()
{
    QFETCH(int, tage);
    QFETCH(int, schritt);
    QFETCH(int, randUnten);
    QFETCH(int, beschriftet);
    QFETCH(QString, rechts);
    Chart c = achsenChart(tage);
    Aufzeichnung f;
    // The chart goes in by reference and is changed by the drawing; Arbeitsdatum, checked further
    // down, is the date its walk stopped at.
    const ChartGeometrie g = ChartDrawing::Anzeige(c, f);
    QCOMPARE(g.Tagesschritt, schritt);
    QCOMPARE(g.RandUnten, Currency::fromInt(randUnten));
    // What remains of the height of 8000 after the top margin of 350 and the bottom margin, which
    // is larger when hours are labelled too.
    QCOMPARE(g.DiagrammHoehe, Currency::fromInt(8000 - 350 - randUnten));
    const QVector<Schrift> tagestexte = f.textZeile(f.h - 250);
    QCOMPARE(tagestexte.size(), beschriftet);
    // Drawn from the right: the first label printed is the rightmost one.
    QCOMPARE(tagestexte.first().text, rechts);
    for (const Schrift &s : tagestexte)
        QCOMPARE(s.punkte, 7.0);
    // The walk ends one day before the first day shown.
    QCOMPARE(c.Arbeitsdatum, tagVor(tage));
    // The rightmost labelled day's middle.
    const int tag = tage - tage % schritt;
    // Days count from 1 at the left, so the middle of day n is n - 0.5 day widths from the margin.
    // With 30 days that is 500 + 29.5 * 385 = 11857.5.
    const double mitte = 500 + (tag - 0.5) * g.TagBreite.toDouble();
    // Half a label is 5 per character, so adding it to the left edge gives the label's centre:
    // "1.3" starts at 11842.5.
    QVERIFY(qAbs(tagestexte.first().x + 5.0 * rechts.size() - mitte) < 0.01);
}

// Each limit is tested at its value and just above it, where the next finer level begins. Ticks
// get denser above 800 and 1500, labels above 1200 and 3500, so the two change independently.
// Seven ticks fit a spacing of three hours, and eight labels the same spacing with the "0"
// included.
void tst_chartdrawing::stundenstufenNachTagesbreite_data()
{
    QTest::addColumn<double>("tagbreite");
    QTest::addColumn<int>("stundenhaken");
    QTest::addColumn<int>("stundentexte");
    QTest::newRow("800") << 800.0 << 3 << 3;
    QTest::newRow("800.0001") << 800.0001 << 7 << 3;
    QTest::newRow("1200") << 1200.0 << 7 << 3;
    QTest::newRow("1200.0001") << 1200.0001 << 7 << 8;
    QTest::newRow("1500") << 1500.0 << 7 << 8;
    QTest::newRow("1500.0001") << 1500.0001 << 23 << 8;
    QTest::newRow("3500") << 3500.0 << 23 << 8;
    QTest::newRow("3500.0001") << 3500.0001 << 23 << 24;
}

void tst_chartdrawing::stundenstufenNachTagesbreite()
{
    QFETCH(double, tagbreite);
    QFETCH(int, stundenhaken);
    QFETCH(int, stundentexte);
    Chart c = achsenChart(1);
    // Removes the appended axis and leaves only entry 0, so no axis strokes or labels mix with the
    // hour marks counted below.
    c.Skalen.resize(1);
    Aufzeichnung f;
    // Adds the two side margins to the wanted width; with a single day the plot width is the day
    // width.
    f.w = 500 + 100 + tagbreite;
    ChartDrawing::Anzeige(c, f);
    const double y0 = f.h - 500;
    // Ticks are told apart by length alone. Those of 40 vary with the day width, while one of 240
    // and one of 60 must be there at every width.
    QCOMPARE(f.haken(y0, 40), stundenhaken);
    QCOMPARE(f.haken(y0, 240), 1);
    QCOMPARE(f.haken(y0, 60), 1);
    const QVector<Schrift> stunden = f.textZeile(f.h - 450);
    QCOMPARE(stunden.size(), stundentexte);
    for (const Schrift &s : stunden)
        QCOMPARE(s.punkte, 6.0);
    // "0" stands left-aligned just right of the day start, the others centred.
    const bool null = std::any_of(stunden.begin(), stunden.end(), [](const Schrift &s) {
        return s.text == QLatin1String("0") && qAbs(s.x - 510) < 0.01;
    });
    // With three labels there is no "0"; it appears from eight labels on.
    QCOMPARE(null, stundentexte > 3);
}

void tst_chartdrawing::stundenbeschriftungSitztAufIhrerStunde()
{
    Chart c = achsenChart(1);
    Aufzeichnung f;
    f.w = 500 + 100 + 10000;
    const ChartGeometrie g = ChartDrawing::Anzeige(c, f);
    QCOMPARE(g.TagBreite, Currency::fromInt(10000));
    // Day 0 would have its middle here, half a day left of the margin, so adding n day widths
    // gives the middle of day n: -4500 + 10000 = 5500.
    QCOMPARE(g.XTagNull, Currency::fromInt(500 - 5000));
    // Returns the centre of the label with the given text, or -1 if it was not drawn, which
    // matches none of the expected positions.
    auto mitte = [&](const QString &t) {
        for (const Schrift &s : f.textZeile(f.h - 450))
            if (s.text == t)
                return s.x + 5.0 * t.size();
        return -1.0;
    };
    QCOMPARE(mitte("6"), 500 + 2500.0);
    QCOMPARE(mitte("12"), 500 + 5000.0);
    // The hour offsets are three significant digits, not exact 24ths.
    QCOMPARE(mitte("13"), 500 + 5000 + 417.0);
    // Offsets run from the middle of the day. Hour 1 lies 11/24 before it, 0.4583, cut to 0.458
    // and so 4580 instead of 4583.3.
    QCOMPARE(mitte("1"), 500 + 5000 - 4580.0);
}

// The counts fit a label step of a twentieth and a tick step of a fortieth of the maximum, each
// rounded half to even to four decimals. For 0.05 the tick step 0.00125 becomes 0.0012, so 42
// ticks end at 0.0492. For 0.002 it becomes 0, and no tick is drawn. For 0.001 the label step is 0
// as well.
void tst_chartdrawing::wertachse_data()
{
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("beschriftungen");
    QTest::addColumn<int>("teilstriche");
    QTest::addColumn<QString>("oben");
    QTest::newRow("100") << 100.0 << "###,###,###,##0" << 21 << 41 << "100";
    QTest::newRow("0 is drawn as 1") << 0.0 << "##0.00" << 21 << 41 << "1,00";
    QTest::newRow("0.005") << 0.005 << "##0.00000" << 26 << 51 << "0,00500";
    QTest::newRow("0.01") << 0.01 << "##0.0000" << 21 << 51 << "0,0100";
    QTest::newRow("0.05: ticks stop short") << 0.05 << "##0.0000" << 21 << 42 << "0,0500";
    QTest::newRow("0.002: no ticks") << 0.002 << "##0.0000" << 21 << 0 << "0,0020";
    QTest::newRow("0.001: nothing, and the drawing ends") << 0.001 << "##0.00000" << 0 << 0 << "";
}

void tst_chartdrawing::wertachse()
{
    QFETCH(double, maximum);
    QFETCH(QString, format);
    QFETCH(int, beschriftungen);
    QFETCH(int, teilstriche);
    QFETCH(QString, oben);
    Chart c = achsenChart(40, maximum, format);
    Aufzeichnung f;
    ChartDrawing::Anzeige(c, f);
    // The replacement of 0 by 1 is written back into the chart, not just used for the drawing.
    QCOMPARE(c.Skalen[1].Maximum, maximum == 0 ? 1.0 : maximum);

    QVector<Schrift> labels;
    // Axis labels are recognised by their right edge, 30 left of the axis; "100" starts at 440 and
    // ends at 470.
    for (const Schrift &s : f.texte)
        if (qFuzzyCompare(s.x + 10.0 * s.text.size(), 500.0 - 30))
            labels << s;
    int ticks = 0;
    // A tick is a horizontal stroke reaching 15 to each side of the axis, which keeps other
    // horizontal lines out of the count.
    for (const Strich &s : f.striche)
        if (s.x1 == 500 - 15 && s.x2 == 500 + 15 && s.y1 == s.y2)
            ++ticks;
    QCOMPARE(labels.size(), beschriftungen);
    QCOMPARE(ticks, teilstriche);
    // Forty days are too many for hour labels, so the bottom margin is 350 here and not 500.
    const double basis = 8000 - 350;
    // The row with maximum 0.001 has no labels, and first() and last() must not be called on an
    // empty list.
    if (!labels.isEmpty()) {
        // Labels sit centred on their value's height: 0 on the baseline, the top on the plot's top.
        QCOMPARE(labels.first().y, basis - 50);
        QCOMPARE(labels.last().text, oben);
        QCOMPARE(labels.last().y, 350.0 - 50);
    }
    // The unit stands right-aligned on the axis above the top label.
    const auto einheit = std::find_if(f.texte.begin(), f.texte.end(), [](const Schrift &s) { return s.text == "kg"; });
    // Checked outside the condition above: the unit is expected even where the drawing ends
    // without labels.
    QVERIFY(einheit != f.texte.end());
    QCOMPARE(einheit->x, 500.0 - 20);
    QCOMPARE(einheit->y, 350.0 - 50 - 100);
}

// With no days, Anzeige must return before it clears the surface. The unchanged stroke count shows
// that nothing was wiped or added, and gezeichnet tells the caller that the geometry is not
// usable.
void tst_chartdrawing::ohneTageBleibtDasBildStehen()
{
    Chart c = achsenChart(7);
    Aufzeichnung f;
    ChartDrawing::Anzeige(c, f);
    const int vorher = f.striche.size();
    c.Tage = 0;
    const ChartGeometrie g = ChartDrawing::Anzeige(c, f);
    QVERIFY(!g.gezeichnet);
    QCOMPARE(f.striche.size(), vorher);
}

// The stored hours are 0, 2, 5 and 7 with the values 10, 0, 20 and -5. Hour 0 is included to show
// that a point on the left edge counts like the others.
void tst_chartdrawing::reihenPunkteUndStriche_data()
{
    QTest::addColumn<int>("nullwerte");
    QTest::addColumn<QList<int>>("punkte"); // stored hours with a dot
    QTest::newRow("only values above 0") << 0 << QList<int>{0, 5};
    QTest::newRow("zero and below too") << 1 << QList<int>{0, 2, 5, 7};
}

void tst_chartdrawing::reihenPunkteUndStriche()
{
    QFETCH(int, nullwerte);
    QFETCH(QList<int>, punkte);
    Stunden r;
    r.setze(QStringLiteral("20240301"), 0, 10);
    r.setze(QStringLiteral("20240301"), 2, 0);
    r.setze(QStringLiteral("20240301"), 5, 20);
    r.setze(QStringLiteral("20240301"), 7, -5);
    Chart c = reihenChart(r, nullwerte);
    // The highest value sets the axis; the negative one does not extend it.
    QCOMPARE(c.Skalen[1].Maximum, 20.0);
    Aufzeichnung f;
    const ChartGeometrie g = ChartDrawing::Anzeige(c, f);

    QVector<Strich> dots;
    QVector<Strich> segmente;
    for (const Strich &s : f.striche)
        if (s.farbe == QColor(255, 0, 0))
            (s.punkt() ? dots : segmente) << s;
    // The sizes are settled first because a failed QCOMPARE leaves the function, so the loops
    // below can index dots and segmente without running past the end.
    QCOMPARE(dots.size(), punkte.size());
    QCOMPARE(segmente.size(), punkte.size() - 1);
    const double links = c.RandLinks.toDouble();
    const double stunde = g.TagBreite.toDouble() / 24;
    for (int i = 0; i < punkte.size(); ++i) {
        QCOMPARE(dots[i].breite, 3);
        QVERIFY(qAbs(dots[i].x1 - (links + punkte[i] * stunde)) < 0.01);
    }
    // 0 on the baseline, the axis top on the plot's top edge, negatives below the plot.
    const double basis = f.h - 500;
    // Heights pass through single precision, hence the cast. The plot is 7150 high, so 10 of 20
    // lies at 7500 - 3575 = 3925.
    QCOMPARE(dots.first().y1, double(float(basis - 10.0 / 20 * g.DiagrammHoehe.toDouble())));
    // Dots are found by position because their number depends on the row: when zero and negative
    // values are left out, the checks for hours 2 and 7 never apply.
    for (const Strich &d : dots) {
        if (qAbs(d.x1 - (links + 5 * stunde)) < 0.01)
            QCOMPARE(d.y1, 350.0);
        if (qAbs(d.x1 - (links + 2 * stunde)) < 0.01)
            QCOMPARE(d.y1, basis);
        if (qAbs(d.x1 - (links + 7 * stunde)) < 0.01)
            QVERIFY(d.y1 > basis);
    }
    // Each segment joins two neighbouring dots, bridging what was left out.
    for (int i = 0; i < segmente.size(); ++i) {
        QCOMPARE(segmente[i].breite, 1);
        QCOMPARE(QPointF(segmente[i].x1, segmente[i].y1), QPointF(dots[i].x1, dots[i].y1));
        QCOMPARE(QPointF(segmente[i].x2, segmente[i].y2), QPointF(dots[i + 1].x1, dots[i + 1].y1));
    }
}

void tst_chartdrawing::reiheAufEchterFlaeche()
{
    Stunden r;
    r.setze(QStringLiteral("20240301"), 3, 10);
    r.setze(QStringLiteral("20240301"), 15, 20);
    Chart c = reihenChart(r, 0);
    PictureBox box;
    // The size has to be set before drawing, since the surface takes its dimensions from the box.
    box.resize(900, 500);
    PictureBoxSurface f(box);
    const ChartGeometrie g = ChartDrawing::Anzeige(c, f);
    const QImage &bild = box.bild();
    const QColor rot(255, 0, 0);
    auto farbe = [&](double x, double y) { return QColor(bild.pixel(box.pixel(x, y))); };
    // An aliased line may fall on either pixel next to its exact position.
    auto nahe = [&](double x, double y, const QColor &c) {
        const QPoint p = box.pixel(x, y);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (QColor(bild.pixel(p + QPoint(dx, dy))) == c)
                    return true;
        return false;
    };
    // Slots count from 1, so the row stored for hour 3 is slot 4 of day 1, and hour 15 is slot 16.
    const double x3 = ChartDrawing::x(g, 1, 4);
    const double x15 = ChartDrawing::x(g, 1, 16);
    const double yOben = ChartDrawing::y(f.hoehe(), g, 20, 20);
    const double yMitte = ChartDrawing::y(f.hoehe(), g, 10, 20);
    QCOMPARE(yOben, 350.0);
    QCOMPARE(farbe(x3, yMitte), rot);
    QCOMPARE(farbe(x15, yOben), rot);
    // Halfway along the segment between the two dots.
    QVERIFY(nahe((x3 + x15) / 2, (yMitte + yOben) / 2, rot));
    // The baseline is black, the plot above it empty.
    const double basis = f.hoehe() - 500;
    QVERIFY(nahe((x3 + x15) / 2, basis, Qt::black));
    // Halfway in time the series runs well above this point, so only the box's background colour
    // may be found 300 above the baseline.
    QCOMPARE(farbe((x3 + x15) / 2, basis - 300), box.palette().color(QPalette::Window));
}

void tst_chartdrawing::ablesung_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("zeit");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<bool>("ausserhalb");
    // Hour width 500 from x = 50: 3300 is slot 6.5 -> 6, 3800 is 7.5 -> 8; the values of the next slot.
    QTest::newRow("3300 reads slot 7") << 3300.0 << "01.03.2024"
                                       << "6 Uhr"
                                       << "7,0" << false;
    QTest::newRow("3800 reads slot 9") << 3800.0 << "01.03.2024"
                                       << "8 Uhr"
                                       << "9,0" << false;
    // (4550 - 50) / 500 is 9, the one hour the test leaves out.
    QTest::newRow("hour without a stored row") << 4550.0 << "-"
                                               << "-"
                                               << "-" << false;
    QTest::newRow("slot 23 reads the last hour") << 50.0 + 23 * 500 << "01.03.2024"
                                                 << "23 Uhr"
                                                 << "24,0" << false;
    // 250 / 500 is 0.5, which rounds to the even 0, and pointer hour 0 already counts as outside.
    // Together with the "last slot" row this limits the readable hours of one day to 1 to 23.
    QTest::newRow("half an hour right of the edge") << 300.0 << ""
                                                    << ""
                                                    << "" << true;
    QTest::newRow("left of the plot") << -2000.0 << ""
                                      << ""
                                      << "" << true;
    QTest::newRow("last slot") << 50.0 + 24 * 500 << ""
                               << ""
                               << "" << true;
    // A position so far off that using it as an index unchecked would leave the data by a wide
    // margin.
    QTest::newRow("far right") << 1e9 << ""
                               << ""
                               << "" << true;
}

void tst_chartdrawing::ablesung()
{
    QFETCH(double, x);
    QFETCH(QString, datum);
    QFETCH(QString, zeit);
    QFETCH(QString, wert);
    QFETCH(bool, ausserhalb);
    Stunden r;
    // Hour h holds h + 1, which is its slot number, so the text read back names the slot it came
    // from.
    for (int h = 0; h < 24; ++h)
        if (h != 9)
            r.setze(QStringLiteral("20240301"), h, h + 1);
    Chart c = reihenChart(r, 1);
    // Copied rather than referenced, because appending to the same list can move its elements.
    Linie futter = c.Linien[1];
    futter.Art = 3;
    c.Linien << futter;
    // Computed again because a line was added after reihenChart had finished.
    c.berechnen(r, zehnJeZeichen);
    c.RandLinks = Currency::fromInt(50);
    const ChartGeometrie g = ablesegeometrie();
    const ChartAblesung a = ChartReadout::ablesen(c, g, x, 1000);
    QCOMPARE(a.ausserhalb, ausserhalb);
    QCOMPARE(a.datum, datum);
    QCOMPARE(a.zeit, zeit);
    QCOMPARE(a.zeilen.size(), 2);
    // The measured row carries a text in every case, even outside the plot. The feeding row's
    // optional stays unset there, which means "leave the display alone".
    QCOMPARE(a.zeilen[0].wert, std::optional<QString>(wert));
    // Outside the period a feeding row keeps its last text.
    if (ausserhalb)
        QVERIFY(!a.zeilen[1].wert);
}

// The band is open at both ends: a distance of exactly 100 no longer counts. The point's height
// from the top is 350 + 5000 - 2500 = 2850.
void tst_chartdrawing::fettInnerhalbDesBandes_data()
{
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("fett");
    // Plot height 5000 from 350; the value 7 on an axis to 14 lies at 2500 above the bottom edge.
    QTest::newRow("on the point") << 2850.0 << true;
    QTest::newRow("just inside above") << 2751.0 << true;
    QTest::newRow("100 above: not") << 2750.0 << false;
    QTest::newRow("just inside below") << 2949.0 << true;
    QTest::newRow("100 below: not") << 2950.0 << false;
}

void tst_chartdrawing::fettInnerhalbDesBandes()
{
    QFETCH(double, y);
    QFETCH(bool, fett);
    Stunden r;
    r.setze(QStringLiteral("20240301"), 6, 7);
    Chart c = reihenChart(r, 1);
    // Overrides the maximum computed from the data, so the value 7 sits at half height instead of
    // at the top.
    c.Skalen[1].Maximum = 14;
    c.RandLinks = Currency::fromInt(50);
    const ChartGeometrie g = ablesegeometrie();
    const ChartAblesung a = ChartReadout::ablesen(c, g, 50 + 6 * 500, y);
    QCOMPARE(a.zeilen[0].wert, std::optional<QString>("7,0"));
    QCOMPARE(a.zeilen[0].fett, fett);
    // With a single series the arrow must show exactly when its row is bold.
    QCOMPARE(a.pfeil, fett);
}

// The daily rows fit this rule: divide by 24, subtract 0.5, round half to even, then take slot 13
// of that day. For 48 this gives 1.5, so day index 2 and 2 * 24 + 13 = 61; for 24 it gives 0.5, so
// index 0 and slot 13.
void tst_chartdrawing::tageswertSlot_data()
{
    QTest::addColumn<int>("zeigerstunde");
    QTest::addColumn<bool>("tageswerte");
    QTest::addColumn<int>("slot");
    QTest::newRow("hourly: the next slot") << 6 << false << 7;
    QTest::newRow("daily 40") << 40 << true << 37;
    QTest::newRow("daily 36") << 36 << true << 37;
    QTest::newRow("daily 24: half to even, down") << 24 << true << 13;
    QTest::newRow("daily 48: half to even, up") << 48 << true << 61;
    QTest::newRow("daily 1") << 1 << true << 13;
}

void tst_chartdrawing::tageswertSlot()
{
    QFETCH(int, zeigerstunde);
    QFETCH(bool, tageswerte);
    QFETCH(int, slot);
    QCOMPARE(ChartReadout::werteslot(zeigerstunde, tageswerte), slot);
}

// German separators, with rounding to the wanted places. Five places is outside the supported
// range and falls back to whole numbers instead of to four.
void tst_chartdrawing::wertformat_data()
{
    QTest::addColumn<int>("dezimalstellen");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "1.235";
    QTest::newRow("2") << 2 << "1.234,57";
    QTest::newRow("4") << 4 << "1.234,5678";
    QTest::newRow("5 is none") << 5 << "1.235";
}

void tst_chartdrawing::wertformat()
{
    QFETCH(int, dezimalstellen);
    QFETCH(QString, text);
    QCOMPARE(ChartReadout::wertText(Currency::fromDouble(1234.5678), dezimalstellen), text);
}

void tst_chartdrawing::layoutNachFenstergroesse()
{
    const GrafikLayout l = grafik::layoutBerechnen(12000, 8000, 550);
    QCOMPARE(l.picBreite, 11760.0);
    QCOMPARE(l.picHoehe, 6490.0);
    QCOMPARE(l.paninfoBreite, 10155.0);
    QCOMPARE(l.paninfoTop, 6970.0);
    QCOMPARE(l.Spaltenbreite, 1828);
    QCOMPARE(l.Knopfbreite, 548);
    // Neighbouring buttons are one button width plus a gap of 30 apart: 548 + 30 = 578.
    QCOMPARE(l.knopfLeft, (std::array<double, 6>{8355, 8933, 9511, 10089, 10667, 11245}));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(l.farbeLeft[std::size_t(i)], 1015.0 + i * 1828);
    // These three widths are 45, 35 and 18 percent of 1633, the column width less 195.
    QCOMPARE(l.kurzBreite, 734.85);
    QCOMPARE(l.wertBreite, 571.55);
    QCOMPARE(l.einheitBreite, 293.94);
    QCOMPARE(l.schliessenLeft, 10245.0);
    QCOMPARE(l.schliessenTop, 6970.0);
    QCOMPARE(l.schliessenHoehe, 550.0);
    // Element 17 stands in the fourth line, third column.
    QCOMPARE(l.farbeTop[17], 780.0);
    QCOMPARE(l.zeileTop[17], 735.0);
    QCOMPARE(l.farbeLeft[17], 1015.0 + 2 * 1828);

    // Below the minimum the layout works at the minimum.
    const GrafikLayout klein = grafik::layoutBerechnen(5000, 1000, 1000);
    // The width is raised to 9000. The picture height fits a minimum height of 4000: 4000 - 1000 -
    // 960 = 2040, just as 8000 - 550 - 960 gives 6490 above.
    QCOMPARE(klein.W, 9000.0);
    QCOMPARE(klein.Knopfbreite, 48);
    QCOMPARE(klein.picHoehe, 2040.0);
}

QTEST_MAIN(tst_chartdrawing)
#include "tst_chartdrawing.moc"
