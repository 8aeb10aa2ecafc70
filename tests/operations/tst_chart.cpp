// The chart's computed state: series from a definition, the value grid of a period and the
// value axes, on a reader fed from small tables and on a real plant database.

#include "common/plantdb.h"
#include "operations/chart.h"
#include "operations/chartplantreader.h"
#include "platform/db.h"
#include "platform/format.h"
#include "platform/numberederror.h"
#include "support/testenvironment.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QTest>

namespace {

// Builds a record with one field for each map entry, named by its key and typed by its value.
// Fields come out in key order, not table order, so whatever reads the record has to look fields
// up by name.
QSqlRecord satz(const QVariantMap &felder)
{
    QSqlRecord r;
    for (auto it = felder.begin(); it != felder.end(); ++it) {
        QSqlField f(it.key(), it.value().metaType());
        f.setValue(it.value());
        r.append(f);
    }
    return r;
}

// One stored row of hourly readings. Readings are raw amounts in ten-thousandths, so 100000 is
// 10,0000. A null reading is a row that exists but was left empty, which differs from an hour with
// no row at all.
struct Stunde
{
    QString datum;
    QVariant stunde;
    QVariant m3; // column Messwert3
    QVariant m4; // column Messwert4
};

// One movement row. Amounts are raw ten-thousandths as in Stunde, and the null variants stand for
// empty columns.
struct Bewegung
{
    // FakeReader serves 25 as a feeding and 40 as a production.
    int belegeart;
    QString datum;
    int position;
    qint64 artikel;
    QVariant mengeist;
    // Series 8 sums this column for the product: the production row has mengeist 0 and mengesoll
    // 120000, and the grid shows 12,0000.
    QVariant mengesoll;
    // Dry matter in percent, also raw: 200000 is 20 percent.
    QVariant tm;
    // Unit of this row's amount. The sums count a row without one at factor 1, even if its article
    // is kept in tonnes.
    QVariant einheit;
};

// Built-in rows of the tables: a measured value numbered 0 and the article "0".
constexpr qint64 KeinMesswert = 1;
constexpr qint64 KeinArtikel = 1;

// A small plant: units, two measured values (a temperature and a gas counter), two feedstock
// articles, one product, and a definition that uses them all.
struct Anlage
{
    // The factor is raw too: 10000000 is 1000 for tonnes and 10000 is 1 for kilograms, so the sums
    // can bring rows of different units together.
    QMap<qint64, QVariantMap> einheiten{
        {9901, {{"lnummer", 9901}, {"bezeichnung", "Tonnen"}, {"kurzbezeichnung", "t"}, {"faktor", 10000000}}},
        {9902, {{"lnummer", 9902}, {"bezeichnung", "Kilogramm"}, {"kurzbezeichnung", "kg"}, {"faktor", 10000}}},
        {9903,
         {{"lnummer", 9903}, {"bezeichnung", "Grad Celsius"}, {"kurzbezeichnung", "°Celsius"}, {"faktor", 10000}}},
        {9904, {{"lnummer", 9904}, {"bezeichnung", "Kubikmeter"}, {"kurzbezeichnung", "m³"}, {"faktor", 10000}}},
    };
    QMap<qint64, QVariantMap> messwerte{
        {KeinMesswert, {{"Lnummer", KeinMesswert}, {"Nummer", 0}, {"Einheit", 9903}}},
        {9101,
         {{"Lnummer", 9101},
          {"Nummer", 3},
          {"Bezeichnung", "  Temperatur im Hauptfermenter, Messstelle oben  "},
          {"Kurzbezeichnung", "Temp"},
          {"Einheit", 9903},
          {"Summierung", 0},
          {"Sollwert", 38},
          {"Dezimalstellen", 1},
          {"Nullwerteanzeigen", 1},
          {"Punktgröße", 2},
          {"Strichstärke", 1},
          {"Punktgrößesoll", 0},
          {"Strichstärkesoll", 3}}},
        {9102,
         {{"Lnummer", 9102},
          {"Nummer", 4},
          {"Bezeichnung", "Gaszähler"},
          {"Kurzbezeichnung", "Gas"},
          {"Einheit", 9904},
          {"Summierung", 1},
          {"Sollwert", 0},
          {"Dezimalstellen", 0},
          {"Nullwerteanzeigen", 0},
          {"Punktgröße", 1},
          {"Strichstärke", 1},
          {"Punktgrößesoll", 0},
          {"Strichstärkesoll", 0}}},
        // Its unit is gone: only the small tables can hold it.
        {9103, {{"Lnummer", 9103}, {"Nummer", 5}, {"Bezeichnung", "Druck"}, {"Einheit", 7777}}},
    };
    // One article row. The display columns are the same for all articles, and the target's point
    // size and line width (4 and 5) differ from the series' own (1 and 2), so a mix-up of the two
    // pairs would show.
    static QVariantMap artikelZeile(qint64 key, const char *kuerzel, const char *bez, const char *shortText,
                                    qint64 einheit, int sollwert)
    {
        return {{"Lnummer", key},
                {"kürzel", kuerzel},
                {"bezeichnung", bez},
                {"Kurzbezeichnung", shortText},
                {"Einheit", einheit},
                {"GrafikAufsumWert", 0},
                {"GrafikSollwert", sollwert},
                {"kommamenge", 2},
                {"Nullwerteanzeigen", 0},
                {"Punktgröße", 1},
                {"Strichstärke", 2},
                {"Punktgrößesoll", 4},
                {"Strichstärkesoll", 5}};
    }
    QMap<qint64, QVariantMap> artikel{
        {KeinArtikel, artikelZeile(KeinArtikel, "0", "nicht zugeordnet", "", 9901, 0)},
        {9010, artikelZeile(9010, "MAIS", "Maissilage Ernte", "Mais", 9901, 0)},
        {9011, artikelZeile(9011, "GUELLE", "Rindergülle", "Gülle", 9901, 0)},
        {9020, artikelZeile(9020, "STROM", "Strom eingespeist", "Strom", 9902, 40)},
    };
    QVariantMap grafik = leereGrafik();

    // A definition with nothing chosen. Empty places hold the key of a built-in row, not null, and
    // colours and flags are 0. Measured values and dry-matter flags have ten places, articles and
    // targets twelve.
    static QVariantMap leereGrafik()
    {
        QVariantMap g;
        for (int n = 1; n <= 12; ++n) {
            if (n <= 10) {
                g[QStringLiteral("Wert%1").arg(n)] = KeinMesswert;
                g[QStringLiteral("FarbeMesswert%1").arg(n)] = 0;
                g[QStringLiteral("TM%1").arg(n)] = 0;
            }
            g[QStringLiteral("Artikel%1").arg(n)] = KeinArtikel;
            g[QStringLiteral("FarbeArtikel%1").arg(n)] = 0;
            g[QStringLiteral("Sollwert%1").arg(n)] = 0;
            g[QStringLiteral("FarbeSollwert%1").arg(n)] = 0;
        }
        for (const char *f : {"SummeFM", "SummeTM", "FarbeFM", "FarbeTM"})
            g[QString::fromUtf8(f)] = 0;
        return g;
    }

    // Everything: temperature with target, gas counter, maize fresh, slurry dry matter, both
    // sums, power with target.
    void alles()
    {
        // Inserting a map replaces the values of keys already there, so places not named here keep
        // what they had, normally the empty defaults from leereGrafik().
        grafik.insert(QVariantMap{{"Wert1", 9101},
                                  {"FarbeMesswert1", 11},
                                  {"Sollwert1", 1},
                                  {"FarbeSollwert1", 12},
                                  {"Wert2", 9102},
                                  {"FarbeMesswert2", 21},
                                  {"Artikel1", 9010},
                                  {"FarbeArtikel1", 31},
                                  {"Artikel2", 9011},
                                  {"TM2", 1},
                                  {"SummeFM", 1},
                                  {"FarbeFM", 41},
                                  {"SummeTM", 1},
                                  {"FarbeTM", 42},
                                  {"Artikel11", 9020},
                                  {"FarbeArtikel11", 51},
                                  {"Sollwert11", 1},
                                  {"FarbeSollwert11", 52}});
    }

    // 29 Feb and 1 Mar 2024: a gap, an empty reading, a duplicate hour, feedings in three units
    // (one missing), one production row.
    QVector<Stunde> stunden{
        {"20240229", 0, 100000, 1000000}, {"20240229", 5, QVariant(), QVariant()}, {"20240229", 23, 300000, 1300000},
        {"20240301", 2, 50000, 1500000},  {"20240301", 2, 990000, 9990000},        {"20240301", 4, 60000, 1600000},
    };
    // Row order matters, because the tonnes axis takes its range from running totals. The first
    // row alone gives 5 kg at 20 percent, that is 1 kg or 0.001 t of dry matter, and this is the
    // axis minimum expected in achsenUndRaender().
    QVector<Bewegung> bewegungen{
        {25, "20240229", 1, 9010, 50000, QVariant(), 200000, QVariant()},
        {25, "20240229", 2, 9010, 100000, QVariant(), QVariant(), 9902},
        {25, "20240229", 3, 9011, 2000000, QVariant(), 250000, 9901},
        {25, "20240229", 4, 9011, 10000, QVariant(), 500000, 5555},
        {40, "20240301", 1, 9020, 0, 120000, QVariant(), QVariant()},
    };
};

// Serves both reader interfaces from the tables of an Anlage: the source side for LinienLaden()
// and the data side for berechnen(). It keeps a reference, so the Anlage must outlive it, and
// changes made to the tables later are seen by the next call.
class FakeReader : public ChartSourceReader, public ChartDataReader
{
public:
    explicit FakeReader(const Anlage &a) : m_a(a) {}

    // A key that is not in the table gives nullopt, which is how the chart meets a deleted row.
    std::optional<QSqlRecord> nachschlagen(const QMap<qint64, QVariantMap> &t, qint64 key)
    {
        if (!t.contains(key))
            return std::nullopt;
        return satz(t.value(key));
    }
    std::optional<QSqlRecord> messwert(qint64 k) override { return nachschlagen(m_a.messwerte, k); }
    std::optional<QSqlRecord> artikel(qint64 k) override { return nachschlagen(m_a.artikel, k); }
    std::optional<QSqlRecord> einheit(qint64 k) override { return nachschlagen(m_a.einheiten, k); }

    // Must run before stunden(): the numbers kept here decide which readings a row delivers and in
    // which order. The dates are not needed, since the other calls name their day.
    void periode(const QString &, const QString &, const QVector<int> &nummern) override { m_nummern = nummern; }
    std::vector<ChartStundenZeile> stunden(const QString &datum) override
    {
        std::vector<ChartStundenZeile> r;
        for (const Stunde &s : m_a.stunden) {
            if (s.datum != datum)
                continue;
            ChartStundenZeile z;
            if (!s.stunde.isNull())
                z.stunde = s.stunde.toInt();
            for (int n : m_nummern) {
                // Only the numbers 3 and 4 have a column in the small tables. Any other number
                // yields an empty reading, so werte stays as long as the list of numbers and the
                // positions of both match.
                const QVariant v = n == 3 ? s.m3 : n == 4 ? s.m4 : QVariant();
                z.werte.push_back(v.isNull() ? std::nullopt : std::optional(Currency::fromRaw(v.toLongLong())));
            }
            r.push_back(z);
        }
        // The sort has to be stable. The two rows for hour 2 on 1 March compare equal, and the
        // test expects 5,0000 from the one entered first; if they swapped, 99,0000 would come
        // first.
        std::stable_sort(r.begin(), r.end(), [](const auto &a, const auto &b) { return a.stunde < b.stunde; });
        return r;
    }
    // Keeps the order of the list, so running totals build up in the order the rows were entered.
    // Empty columns become nullopt, not zero.
    std::vector<ChartBewegung> bewegungen(int art, const QString &datum)
    {
        auto betrag = [](const QVariant &v) {
            return v.isNull() ? std::nullopt : std::optional(Currency::fromRaw(v.toLongLong()));
        };
        std::vector<ChartBewegung> r;
        for (const Bewegung &b : m_a.bewegungen)
            if (b.belegeart == art && b.datum == datum)
                r.push_back({b.artikel, betrag(b.mengeist), betrag(b.mengesoll), betrag(b.tm),
                             b.einheit.isNull() ? std::nullopt : std::optional(b.einheit.toLongLong())});
        return r;
    }
    std::vector<ChartBewegung> fuetterungen(const QString &d) override { return bewegungen(25, d); }
    std::vector<ChartBewegung> erzeugungen(const QString &d) override { return bewegungen(40, d); }
    std::optional<Currency> einheitFaktor(qint64 k) override
    {
        // Unit 5555 of the fourth feeding ends here, and the chart reports it as
        // ZeileEinheitFehlt.
        if (!m_a.einheiten.contains(k))
            return std::nullopt;
        return Currency::fromRaw(m_a.einheiten.value(k).value("faktor").toLongLong());
    }

private:
    const Anlage &m_a;
    QVector<int> m_nummern;
};

// Stands in for font measuring: ten twips a character, whatever the character. Label widths and
// margins can then be worked out by hand and do not depend on installed fonts.
double zehnJeZeichen(const QString &s)
{
    return 10.0 * s.size();
}

// "Art:Quelle:Skala:Tageswerte" of every series.
QStringList reihen(const Chart &c)
{
    QStringList r;
    // Series count from 1; index 0 of Linien is a placeholder that LinienAnzahl() leaves out.
    // Skalen is walked the same way in achsen().
    for (int j = 1; j <= c.LinienAnzahl(); ++j) {
        const Linie &l = c.Linien[j];
        r << QStringLiteral("%1:%2:%3:%4").arg(l.Art).arg(l.Quelle).arg(l.Skala).arg(l.Tageswerte);
    }
    return r;
}

QStringList achsen(const Chart &c)
{
    QStringList r;
    for (int k = 1; k <= c.SkalenAnzahl(); ++k)
        r << QStringLiteral("%1 %2").arg(c.Skalen[k].EinheitLnummer).arg(c.Skalen[k].EinheitKurzbezeichnung);
    return r;
}

// The grid value of a slot as text, "-" for none.
QString wert(const Chart &c, int slot, int linie)
{
    // Asks hatWert() first, so a slot without a value shows as "-" and stays distinct from a
    // stored 0,0000. The raster rows depend on that difference.
    return c.hatWert(slot, linie) ? c.Werte(slot, linie).toString(4) : QStringLiteral("-");
}

// The chart of `a` over `tage` days ending `versatz` days before `bezug`, loaded and computed.
void rechnen(Chart &c, FakeReader &r, const Anlage &a, int tage, const char *bezug, int tageswerteAb = 99,
             int versatz = 0)
{
    // The period length and threshold must be set before LinienLaden(), because loading already
    // decides which series carry daily values. The default threshold of 99 keeps the short test
    // periods hourly.
    c.Tage = tage;
    c.TageswerteAb = tageswerteAb;
    c.Bezugsdatum = QString::fromLatin1(bezug);
    c.Versatz = versatz;
    c.LinienLaden(satz(a.grafik), r);
    c.berechnen(r, zehnJeZeichen);
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data. Each test
// builds its own Anlage, so changes to its tables do not reach other tests.
class tst_chart : public QObject
{
    Q_OBJECT

    TestEnvironment env;

private slots:
    void achse_data();
    void achse();
    void laden_data();
    void laden();
    void sollLinieErbtVonIhrerReihe();
    void legende_data();
    void legende();
    void raster_data();
    void raster();
    void achsenUndRaender();
    void fehlerLassenDenZustand_data();
    void fehlerLassenDenZustand();
    void faktorNullUebergehtDieSumme();
    void echteAnlageGibtDasselbeRaster();
};

void tst_chart::achse_data()
{
    // The top is a round number that the maximum may exceed slightly: 208 is 200 times 1.04 and
    // still gives 200, and 1.04 gives 1 while 1.05 gives 2. The margin of 500 is wider: 540.8
    // still fits, 540.81 moves on to 800.
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("top");
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("breite"); // label column at ten twips a character

    const QString zwei = QStringLiteral("##0.00");
    const QString ganz = QStringLiteral("###,###,###,##0");
    // Without a positive maximum the axis still gets a usable top of 1. Its label "1,00" has four
    // characters, which makes 150 + 40 = 190.
    QTest::newRow("no value") << -99999999.0 << 1.0 << zwei << 190.0;
    QTest::newRow("negative") << -3.0 << 1.0 << zwei << 190.0;
    QTest::newRow("zero") << 0.0 << 1.0 << zwei << 190.0;
    QTest::newRow("tiny") << 0.0001 << 0.001 << QStringLiteral("##0.00000") << 220.0;
    QTest::newRow("lower bound of 0.001") << 0.000832 << 0.001 << QStringLiteral("##0.00000") << 220.0;
    QTest::newRow("0.52 is 0.5") << 0.52 << 0.5 << QStringLiteral("##0.000") << 200.0;
    QTest::newRow("1.04 on the bound") << 1.04 << 1.0 << zwei << 190.0;
    QTest::newRow("1.05") << 1.05 << 2.0 << QStringLiteral("##0.0") << 180.0;
    QTest::newRow("9 is 10") << 9.0 << 10.0 << QStringLiteral("##0.0") << 190.0;
    QTest::newRow("208 is 200") << 208.0 << 200.0 << ganz << 180.0;
    QTest::newRow("530 is 500") << 530.0 << 500.0 << ganz << 180.0;
    QTest::newRow("540.8 still 500") << 540.8 << 500.0 << ganz << 180.0;
    QTest::newRow("540.81 is 800") << 540.81 << 800.0 << ganz << 180.0;
    // Group separators count towards the width: "1.000" has five characters, so the column is 200
    // wide, against 180 for "200".
    QTest::newRow("900 groups") << 900.0 << 1000.0 << ganz << 200.0;
    QTest::newRow("1.04e9") << 1.04e9 << 1e9 << ganz << 280.0;
    QTest::newRow("beyond 1e9") << 1.5e9 << 2e9 << ganz << 280.0;
}

// The axis top, its format and its label width, through a whole computation of one axis.
void tst_chart::achse()
{
    QFETCH(double, maximum);
    QFETCH(double, top);
    QFETCH(QString, format);
    QFETCH(double, breite);

    QCOMPARE(Chart::achsenobergrenze(maximum), top);
    // The decimals do not simply shrink as the top grows: achsenUndRaender() expects ##0.0 for a
    // top of 50 but whole numbers for 20.
    QCOMPARE(Chart::achsenformat(top), format);
    QCOMPARE(150 + zehnJeZeichen(Format::muster(top, format)), breite);
}

void tst_chart::laden_data()
{
    QTest::addColumn<bool>("alles");
    QTest::addColumn<QVariantMap>("aenderung");
    QTest::addColumn<int>("tage");
    QTest::addColumn<QStringList>("reihen");
    QTest::addColumn<QStringList>("achsen");
    QTest::addColumn<int>("probleme");

    // Targets and sums hang on their series. With all places empty, the flags for them alone
    // create neither a series nor an axis.
    QTest::newRow("nothing chosen") << false << QVariantMap{{"Sollwert1", 1}, {"SummeFM", 1}, {"Sollwert11", 1}} << 7
                                    << QStringList{} << QStringList{} << 0;

    // Axes are numbered in the order their units first appear, and series with the same unit share
    // one. Both articles and both sums therefore sit on axis 3 (tonnes), and the target uses the
    // axis of its series.
    const QStringList alles{"1:9101:1:0", "2:9101:1:0", "1:9102:2:0", "3:9010:3:1", "4:9011:3:1",
                            "5:0:3:1",    "6:0:3:1",    "7:9020:4:1", "8:9020:4:1"};
    const QStringList achsenAlles{"9903 °Cels", "9904 m³", "9901 t", "9902 kg"};
    QTest::newRow("everything, short period") << true << QVariantMap{} << 29 << alles << achsenAlles << 0;
    // The threshold is 30 and inclusive: 29 days stay hourly, 30 days turn daily. Only the
    // measured values and their target change, as the article and sum series are daily in both
    // cases.
    QStringList taeglich = alles;
    taeglich[0] = "1:9101:1:1";
    taeglich[1] = "2:9101:1:1";
    taeglich[2] = "1:9102:2:1";
    QTest::newRow("period reaches Periodenr") << true << QVariantMap{} << 30 << taeglich << achsenAlles << 0;

    // Places 4 and 7 hold the same measured value and give two series on one axis, numbered
    // without gaps. The target flags at the emptied places 1 and 11 have no effect.
    QTest::newRow("members in gaps, same value twice")
        << true << QVariantMap{{"Wert1", KeinMesswert},   {"Sollwert1", 1},          {"Wert2", KeinMesswert},
                               {"Wert4", 9101},           {"Wert7", 9101},           {"Sollwert7", 1},
                               {"Artikel1", KeinArtikel}, {"Artikel2", KeinArtikel}, {"Artikel11", KeinArtikel}}
        << 7 << QStringList{"1:9101:1:0", "1:9101:1:0", "2:9101:1:0"} << QStringList{"9903 °Cels"} << 0;

    // The three reports are measured value 4711, unit 7777 of measured value 9103, and article
    // 4712, which counts once although two places name it. Just one feedstock is left, and both
    // sums disappear although their flags are still set.
    QTest::newRow("deleted rows are left out, reported once")
        << true << QVariantMap{{"Wert2", 4711},    {"Wert3", 9103}, {"Artikel1", 4712},
                               {"Artikel2", 9010}, {"TM2", 0},      {"Artikel12", 4712}}
        << 29 << QStringList{"1:9101:1:0", "2:9101:1:0", "3:9010:2:1", "7:9020:3:1", "8:9020:3:1"}
        << QStringList{"9903 °Cels", "9901 t", "9902 kg"} << 3;
}

void tst_chart::laden()
{
    QFETCH(bool, alles);
    QFETCH(QVariantMap, aenderung);
    QFETCH(int, tage);

    Anlage a;
    if (alles)
        a.alles();
    a.grafik.insert(aenderung);
    FakeReader r(a);
    Chart c;
    c.Tage = tage;
    c.TageswerteAb = 30;
    // A previous, larger loading leaves nothing behind.
    Anlage gross;
    gross.alles();
    FakeReader rg(gross);
    c.LinienLaden(satz(gross.grafik), rg);
    // Loading again must start afresh: series, axes and problems of the first definition would
    // otherwise show up in the counts below.
    c.LinienLaden(satz(a.grafik), r);

    QTEST(reihen(c), "reihen");
    QTEST(achsen(c), "achsen");
    QTEST(int(c.probleme().size()), "probleme");
}

void tst_chart::sollLinieErbtVonIhrerReihe()
{
    Anlage a;
    a.alles();
    FakeReader r(a);
    Chart c;
    c.LinienLaden(satz(a.grafik), r);

    const Linie &m = c.Linien[1];
    // The blanks in front go before the cut. The first 30 characters then end in the blank after
    // the comma, which is dropped as well; cutting first would have lost the comma.
    QCOMPARE(m.Bezeichnung, QStringLiteral("Temperatur im Hauptfermenter,")); // cut to 30
    QCOMPARE(m.EinheitKurzbezeichnung, QStringLiteral("°Cels"));
    QCOMPARE(m.Sollwert, 38.0);
    // A target is a copy of its series that differs in four fields. The colour comes from
    // FarbeSollwert1, point size and line width from the measured value's two columns for the
    // target; the rest, axis and target value included, has to stay equal.
    Linie erwartet = m;
    erwartet.Art = 2;
    erwartet.Farbe = 12;
    erwartet.Punktgroesse = 0;
    erwartet.Strichstaerke = 3;
    QCOMPARE(c.Linien[2], erwartet);

    // A feedstock article's short name is the start of its name, a product's its own short name.
    QCOMPARE(c.Linien[4].Kurzbezeichnung, QStringLiteral("Maissilage"));
    QCOMPARE(c.Linien[8].Kurzbezeichnung, QStringLiteral("Strom"));
    QCOMPARE(c.Linien[6].Kurzbezeichnung, QStringLiteral("Befüllung"));
    const Linie &summe = c.Linien[7];
    QCOMPARE(summe.Bezeichnung, QStringLiteral("TM Befüllung"));
    QCOMPARE(summe.Kurzbezeichnung, QStringLiteral("TM Befüll."));
    // The factor of tonnes. A sum adds its rows in the base unit and divides by this for display:
    // 200015 kg become 200,0150 t.
    QCOMPARE(summe.Faktor, Currency::fromInt(1000));
    QCOMPARE(summe.Strichstaerke, 2);
    QCOMPARE(c.Linien[9].Punktgroesse, 4);
    QCOMPARE(c.Linien[9].Sollwert, 40.0);
}

void tst_chart::legende_data()
{
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<int>("sichtbar");
    QTest::addColumn<int>("hoehe");

    // The legend has three heights: up to 10 entries, up to 15, and more. At most 20 entries are
    // shown, so 36 series need no more room than 16.
    QTest::newRow("none") << 0 << 0 << 550;
    QTest::newRow("10") << 10 << 10 << 550;
    QTest::newRow("11") << 11 << 11 << 760;
    QTest::newRow("15") << 15 << 15 << 760;
    QTest::newRow("16") << 16 << 16 << 1000;
    QTest::newRow("36") << 36 << 20 << 1000;
}

void tst_chart::legende()
{
    QFETCH(int, anzahl);

    Anlage a;
    a.alles();
    FakeReader r(a);
    Chart c;
    c.LinienLaden(satz(a.grafik), r);
    // A copy is needed, because the next line empties c.Linien down to the placeholder at index 0
    // before it is refilled by repeating these nine series.
    const QVector<Linie> geladen = c.Linien;
    c.Linien.resize(1);
    for (int j = 0; j < anzahl; ++j)
        c.Linien << geladen[1 + j % 9];

    const Legende l = c.legende();
    QTEST(int(l.sichtbar.size()), "sichtbar");
    QTEST(l.hoehe, "hoehe");
    if (anzahl < 9)
        return;
    // The legend counts from 0 and the series from 1, so entry 1 belongs to series 2, the
    // temperature target.
    const LegendenEintrag &soll = l.sichtbar[1];
    QCOMPARE(soll.kurzbezeichnung, QStringLiteral("Soll Temp"));
    QCOMPARE(soll.tooltip, QStringLiteral("Sollwert Temperatur im Hauptfermenter,"));
    // One decimal, from the measured value's Dezimalstellen of 1. The product target in entry 8
    // shows two, from the article's kommamenge.
    QCOMPARE(soll.wert, QStringLiteral("38,0"));
    QCOMPARE(soll.farbe, 12);
    QCOMPARE(soll.einheit, QStringLiteral("°Cels"));
    QCOMPARE(soll.einheitTooltip, QStringLiteral("Grad Celsius"));
    QVERIFY(!l.sichtbar[0].wertGesetzt);
    QCOMPARE(l.sichtbar[4].kurzbezeichnung, QStringLiteral("TM Rindergüll"));
    QCOMPARE(l.sichtbar[6].kurzbezeichnung, QStringLiteral("TM Befüll."));
    QCOMPARE(l.sichtbar[8].wert, QStringLiteral("40,00"));
}

void tst_chart::raster_data()
{
    // A slot is 24 times the days before it, plus the hour, plus 1: hour 2 of day 2 is 24 + 2 + 1
    // = 27. Daily values sit at hour 12, in slots 13 and 37.
    QTest::addColumn<int>("tageswerteAb");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("linie");
    QTest::addColumn<QString>("wert");

    // Series: 1 temperature, 2 its target, 3 gas counter, 4 maize, 5 slurry TM, 6 fill sum,
    // 7 TM fill sum, 8 power, 9 its target. Day 1 is 29 Feb, day 2 is 1 Mar.
    QTest::newRow("hour 0") << 99 << 1 << 1 << "10,0000";
    QTest::newRow("target at a stored hour") << 99 << 1 << 2 << "38,0000";
    QTest::newRow("first counter reading has no difference") << 99 << 1 << 3 << "-";
    // No row is stored for hour 1, so even the constant target has no value there. At hour 5 the
    // row exists with empty readings, and the target is drawn.
    QTest::newRow("gap hour") << 99 << 2 << 2 << "-";
    QTest::newRow("empty reading") << 99 << 6 << 1 << "-";
    QTest::newRow("target at the empty reading") << 99 << 6 << 2 << "38,0000";
    QTest::newRow("hour 23") << 99 << 24 << 1 << "30,0000";
    // Counters show the difference to the last reading, however long ago: 130 - 100 = 30 over the
    // gap and the empty row, then 150 - 130 = 20 across midnight.
    QTest::newRow("counter difference over the gap") << 99 << 24 << 3 << "30,0000";
    QTest::newRow("next day, hour 2") << 99 << 27 << 1 << "5,0000";
    QTest::newRow("counter across midnight") << 99 << 27 << 3 << "20,0000";
    // The second row for hour 2 stops the matching for the rest of that day, so the reading stored
    // for hour 4 does not reach the grid.
    QTest::newRow("after a duplicate hour") << 99 << 29 << 1 << "-";
    QTest::newRow("maize fed twice") << 99 << 13 << 4 << "15,0000";
    // 200 at 25 percent plus 1 at 50 percent is 50 + 0.5. The row with the missing unit counts
    // here, as a single article is summed without conversion.
    QTest::newRow("slurry as dry matter") << 99 << 13 << 5 << "50,5000";
    // In kilograms: 5 without a unit, 10 in kg, and 200 t as 200000, together 200015, divided by
    // 1000. The row with unit 5555 is left out.
    QTest::newRow("fill sum over units") << 99 << 13 << 6 << "200,0150";
    // 5 kg at 20 percent is 1 kg, the row without a dry-matter value adds nothing, and 200 t at 25
    // percent is 50000 kg. 50001 divided by 1000 is 50,0010.
    QTest::newRow("dry-matter fill sum") << 99 << 13 << 7 << "50,0010";
    // A day without feeding is a real zero at noon, while the other slots of a daily series stay
    // without a value.
    QTest::newRow("no feeding on day 2") << 99 << 37 << 4 << "0,0000";
    QTest::newRow("daily series off noon") << 99 << 12 << 4 << "-";
    QTest::newRow("product sums mengesoll") << 99 << 37 << 8 << "12,0000";
    QTest::newRow("product target on a production day") << 99 << 37 << 9 << "40,0000";
    QTest::newRow("no product target without production") << 99 << 13 << 9 << "0,0000";
    // (10 + 30) / 2 = 20: the empty reading at hour 5 is not counted, neither as a zero nor in the
    // divisor.
    QTest::newRow("daily mean") << 1 << 13 << 1 << "20,0000";
    QTest::newRow("daily mean moves off the hours") << 1 << 1 << 1 << "-";
    // Daily counters compare the means of the days. Day 1 is (100 + 130) / 2 = 115, day 2 is 150
    // because reading stops at the duplicate hour, and 150 - 115 = 35.
    QTest::newRow("daily counter difference") << 1 << 37 << 3 << "35,0000";
    QTest::newRow("first daily counter") << 1 << 13 << 3 << "-";
    QTest::newRow("target keeps hourly slots") << 1 << 24 << 2 << "38,0000";
}

void tst_chart::raster()
{
    QFETCH(int, tageswerteAb);
    QFETCH(int, slot);
    QFETCH(int, linie);

    Anlage a;
    a.alles();
    FakeReader r(a);
    Chart c;
    // Two days ending two days before 3 March are 29 February and 1 March, across the leap day.
    // Arbeitsdatum ends up on the day before the first.
    rechnen(c, r, a, 2, "20240303", tageswerteAb, 2);

    QTEST(wert(c, slot, linie), "wert");
    QCOMPARE(c.Arbeitsdatum, QStringLiteral("20240228"));
    // Both sums meet the row with the missing unit, yet it is reported once.
    QCOMPARE(c.probleme(), (QVector<ChartProblem>{{ChartProblem::ZeileEinheitFehlt, 5555}}));
}

void tst_chart::achsenUndRaender()
{
    Anlage a;
    a.alles();
    FakeReader r(a);
    Chart c;
    // The kilogram axis ends at 20 although the power target is 40: targets do not raise an axis.
    rechnen(c, r, a, 2, "20240301");

    // °C: 5..30 -> 50; m³: 20..30 -> 50; t: running totals 0.001..200.015 -> 200; kg: 12 -> 20.
    QStringList tops;
    for (int k = 1; k <= c.SkalenAnzahl(); ++k) {
        const Skala &s = c.Skalen[k];
        tops << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(s.Minimum)
                    .arg(s.Maximum)
                    .arg(s.Format)
                    .arg(s.Beschriftungsbreite)
                    .arg(s.Position);
    }
    QCOMPARE(tops, (QStringList{"5 50 ##0.0 190 240", "20 50 ##0.0 190 430", "0.001 200 ###,###,###,##0 180 610",
                                "12 20 ###,###,###,##0 170 780"}));
    // Each axis ends where its label column does: 50 + 190 = 240, then 430, 610 and 780. The left
    // margin equals the position of the last axis.
    QCOMPARE(c.RandLinks, Currency::fromInt(50 + 190 + 190 + 180 + 170));
    QCOMPARE(c.RandRechts, Currency::fromInt(100));
    // The stamp is not the hour of the reading. Slot 24 holds hour 23 and is stamped 24, slot 27
    // holds hour 2 and is stamped 3, and the first slot of a day is stamped 0.
    QCOMPARE(c.Zeitpunkte[24].datum, QStringLiteral("20240229"));
    QCOMPARE(c.Zeitpunkte[24].stunde, 24);
    QCOMPARE(c.Zeitpunkte[25].stunde, 0);
    QCOMPARE(c.Zeitpunkte[27].stunde, 3);
}

void tst_chart::fehlerLassenDenZustand_data()
{
    QTest::addColumn<int>("tage");
    QTest::addColumn<int>("sollwert");

    QTest::newRow("period beyond 999 days") << 1000 << 38;
    QTest::newRow("target too large for the grid") << 2 << 2000000000;
}

void tst_chart::fehlerLassenDenZustand()
{
    QFETCH(int, tage);
    QFETCH(int, sollwert);

    Anlage a;
    a.alles();
    FakeReader r(a);
    Chart c;
    rechnen(c, r, a, 2, "20240301");
    // Samples one hourly value, one daily sum and one axis format, so a computation that fails
    // halfway would show in the grid or the axes.
    const QString vorher = wert(c, 1, 1) + wert(c, 13, 6) + c.Skalen[1].Format;

    c.Tage = tage;
    // Changes the loaded series directly. 2000000000 times 1e6 is 2e15, or 2e19 ten-thousandths,
    // beyond the 9.2e18 of a signed 64-bit number. The 38e6 of the other row fits, so there the
    // 1000 days alone cause the error.
    c.Linien[2].Sollwert = double(sollwert) * 1e6;
    QVERIFY_THROWS_EXCEPTION(NumberedError, c.berechnen(r, zehnJeZeichen));
    QCOMPARE(wert(c, 1, 1) + wert(c, 13, 6) + c.Skalen[1].Format, vorher);
    QCOMPARE(c.Zeitpunkte.size(), 2 * 24 + 1);
}

void tst_chart::faktorNullUebergehtDieSumme()
{
    Anlage a;
    a.alles();
    // Has to happen before rechnen(), because the series take over the factor of their unit when
    // they are loaded.
    a.einheiten[9901]["faktor"] = 0;
    FakeReader r(a);
    Chart c;
    rechnen(c, r, a, 1, "20240229");

    QCOMPARE(wert(c, 13, 4), QStringLiteral("15,0000"));
    // The sums would divide by this factor, so they are skipped and stay at zero, while maize,
    // which needs no conversion, keeps its 15. Unit 5555 is not reported this time, as the sums
    // never get to its row.
    QCOMPARE(wert(c, 13, 6), QStringLiteral("0,0000"));
    QCOMPARE(wert(c, 13, 7), QStringLiteral("0,0000"));
    QCOMPARE(c.probleme(), (QVector<ChartProblem>{{ChartProblem::FaktorNull, 9901}}));
}

// The same plant in a real database gives the same grid, axes and stamps as the small tables.
void tst_chart::echteAnlageGibtDasselbeRaster()
{
    QVERIFY(env.plantFromTemplate());
    const QSqlDatabase db = PlantDb::plantDatabase();
    Anlage a;
    a.alles();
    // The table's unique index keeps an hour of a day once.
    a.stunden.removeAt(4);
    // A failed QVERIFY inside a lambda would only leave the lambda. qFatal ends the whole run
    // instead and names the statement.
    auto exec = [&](const QString &sql, const QVariantList &v) {
        if (const DbError e = Db::exec(db, sql, v))
            qFatal("%s: %s", qPrintable(sql), qPrintable(e.text));
    };
    // Placeholders cannot stand for table or column names, so those go into the text and the
    // values are bound. Both lists come from one pass over the map, which keeps each value with
    // its column.
    auto einfuegen = [&](const QString &tabelle, const QVariantMap &zeile) {
        QStringList spalten;
        QVariantList werte;
        for (auto it = zeile.begin(); it != zeile.end(); ++it) {
            spalten << it.key();
            werte << it.value();
        }
        exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(tabelle, spalten.join(','), QStringList(spalten.size(), QStringLiteral("?")).join(',')),
             werte);
    };
    auto wert0 = [&](const char *sql) {
        QSqlQuery q(db);
        if (Db::query(q, QString::fromUtf8(sql)) || !q.next())
            qFatal("%s", sql);
        return q.value(0).toLongLong();
    };
    // The database has its own keys for the built-in rows, which need not be the 1 of the small
    // tables. They are looked up by their content and put into the definition further down.
    const qint64 keinMesswert = wert0("SELECT Lnummer FROM Messwerte WHERE Nummer = 0 LIMIT 1");
    const qint64 keinArtikel = wert0("SELECT Lnummer FROM Artikel WHERE kürzel = '0' LIMIT 1");
    const qint64 grafik = wert0("SELECT Lnummer FROM Grafiken LIMIT 1");
    for (const QVariantMap &e : a.einheiten)
        einfuegen(QStringLiteral("Einheiten"), e);
    // Leaves out the built-in row, which the database already has, and the measured value whose
    // unit does not exist.
    for (const QVariantMap &m : a.messwerte)
        if (m.value("Lnummer") != KeinMesswert && a.einheiten.contains(m.value("Einheit").toLongLong()))
            einfuegen(QStringLiteral("Messwerte"), m);
    for (const QVariantMap &ar : a.artikel)
        if (ar.value("Lnummer") != KeinArtikel)
            einfuegen(QStringLiteral("Artikel"), ar);
    for (const Stunde &s : a.stunden)
        exec(QStringLiteral("INSERT INTO MesswerteStunde (Datum, Stunde, Messwert3, Messwert4) VALUES (?, ?, ?, ?)"),
             {s.datum, s.stunde, s.m3, s.m4});
    for (const Bewegung &b : a.bewegungen)
        exec(QStringLiteral("INSERT INTO Bewegungen (Belegeart, Richtung, Datum, position, artikel, mengeist, "
                            "mengesoll, TM, Einheit) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?)"),
             {b.belegeart, b.datum, b.position, b.artikel, b.mengeist, b.mengesoll, b.tm, b.einheit});
    // A feeding in the other direction and one outside the period are not read.
    exec(QStringLiteral("INSERT INTO Bewegungen (Belegeart, Richtung, Datum, position, artikel, mengeist) "
                        "VALUES (25, 2, '20240229', 9, 9010, 990000), (25, 1, '20240226', 1, 9010, 990000)"),
         {});
    QVariantMap g = a.grafik;
    for (auto it = g.begin(); it != g.end(); ++it) {
        // The name has to be checked along with the value: flags such as Sollwert1 and TM2 also
        // hold 1 and must stay as they are.
        if (it.value() == KeinMesswert && it.key().startsWith("Wert"))
            it.value() = keinMesswert;
        else if (it.value() == KeinArtikel && it.key().startsWith("Artikel"))
            it.value() = keinArtikel;
    }
    QStringList setzen;
    QVariantList werte;
    for (auto it = g.begin(); it != g.end(); ++it) {
        setzen << it.key() + QStringLiteral(" = ?");
        werte << it.value();
    }
    // The key goes last, for the placeholder in the WHERE clause, after the values in the order of
    // the SET list.
    werte << grafik;
    exec(QStringLiteral("UPDATE Grafiken SET %1 WHERE Lnummer = ?").arg(setzen.join(',')), werte);
    QSqlQuery q(db);
    QVERIFY(!Db::query(q, QStringLiteral("SELECT * FROM Grafiken WHERE Lnummer = ?"), {grafik}) && q.next());

    // Runs once hourly and once daily: three days stay below 99 and reach 1.
    for (int tageswerteAb : {99, 1}) {
        Chart echt;
        Chart klein;
        for (Chart *c : {&echt, &klein}) {
            c->Tage = 3;
            c->TageswerteAb = tageswerteAb;
            c->Bezugsdatum = QStringLiteral("20240301");
        }
        ChartPlantReader pr(db);
        echt.LinienLaden(q.record(), pr);
        echt.berechnen(pr, zehnJeZeichen);
        FakeReader fr(a);
        klein.LinienLaden(satz(a.grafik), fr);
        klein.berechnen(fr, zehnJeZeichen);

        // These comparisons come first because a failed QCOMPARE leaves the test. The loops below
        // can then use the counts of one chart to index both.
        QCOMPARE(reihen(echt), reihen(klein));
        QCOMPARE(achsen(echt), achsen(klein));
        for (int j = 1; j <= klein.LinienAnzahl(); ++j)
            for (int s = 1; s <= 3 * 24; ++s)
                QCOMPARE(wert(echt, s, j), wert(klein, s, j));
        for (int s = 1; s <= 3 * 24; ++s)
            QCOMPARE(echt.Zeitpunkte[s].stunde, klein.Zeitpunkte[s].stunde);
        for (int k = 1; k <= klein.SkalenAnzahl(); ++k)
            QCOMPARE(echt.Skalen[k].Maximum, klein.Skalen[k].Maximum);
        QCOMPARE(echt.RandLinks, klein.RandLinks);
        QCOMPARE(echt.probleme(), klein.probleme());
    }

    // The days with data; a production row kept for a later day without amount or reading does
    // not move the last day.
    ChartPlantReader pr(db);
    // The amount is 0 and the counter column is NULL, so this day must not count. Once the update
    // below fills in the counter, it becomes the last day, still without an amount.
    exec(QStringLiteral("INSERT INTO Bewegungen (Belegeart, Richtung, Datum, position, artikel, mengeist, "
                        "\"Zählerstand\") VALUES (40, 1, '20240315', 1, 9020, 0, NULL)"),
         {});
    QCOMPARE(pr.lastDate(), std::optional<QString>(QStringLiteral("20240301")));
    QCOMPARE(pr.erstesDatum(), std::optional<QString>(QStringLiteral("20240226")));
    exec(QStringLiteral("UPDATE Bewegungen SET \"Zählerstand\" = 10000 WHERE Datum = '20240315'"), {});
    QCOMPARE(pr.lastDate(), std::optional<QString>(QStringLiteral("20240315")));
}

// Provides main() for the test. The moc include after it is needed because the class with Q_OBJECT
// is declared in this source file and not in a header.
QTEST_MAIN(tst_chart)
#include "tst_chart.moc"
