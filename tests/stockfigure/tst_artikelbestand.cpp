// The stock of an article on a key date on a real plant: stock-takings as bases per storage place,
// the movements that count from the base's time up to the key date, and the dry matter of every
// row rounded half to even before it is summed; and the figures' text in the report rows.
#include "common/plantdb.h"
#include "platform/db.h"
#include "stock/figure/artikelbestand.h"
#include "support/testenvironment.h"

#include <QSqlQuery>
#include <QTest>

#include <limits>

namespace {

Currency c(const QString &text)
{
    return *Currency::parse(text);
}

QVariant feld(const QString &text, bool geld)
{
    if (text == QLatin1String("-"))
        return {};
    return geld ? c(text).toSql() : QVariant(text);
}

} // namespace

class tst_artikelbestand : public QObject
{
    Q_OBJECT

    TestEnvironment env;
    qint64 mais = 0;
    qint64 einheit = 0;
    int artikelzahl = 0;
    QHash<QString, qint64> lager;

    qint64 insert(const QString &sql, const QVariantList &v = {})
    {
        QSqlQuery q(PlantDb::plantDatabase());
        if (const DbError e = Db::query(q, sql, v))
            qFatal("%s: %s", qPrintable(sql), qPrintable(e.text));
        return q.lastInsertId().toLongLong();
    }

    // One movement as "kind place date time direction counts quantity-count quantity dry-matter";
    // kind I is a stock-taking, "-" an empty field.
    void bewegung(const QString &zeile, qint64 artikel = 0)
    {
        const QStringList f = zeile.split(QLatin1Char(' '));
        QCOMPARE(f.size(), 9);
        insert(QStringLiteral("INSERT INTO Bewegungen (Belegeart, artikel, lagerstelle, Datum, Zeit, Richtung, "
                              "Lagerbewegung, Anzahl, mengeist, TM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {f[0] == QLatin1String("I") ? 20 : 11, artikel ? artikel : mais, lager.value(f[1]), f[2],
                feld(f[3], false), feld(f[4], false), feld(f[5], false), feld(f[6], true), feld(f[7], true),
                feld(f[8], true)});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(env.plantFromTemplate());
        einheit = insert(QStringLiteral("INSERT INTO Einheiten (nummer, kurzbezeichnung, bezeichnung, aktiv) "
                                        "VALUES (61, 't', 'Tonne', 1)"));
        for (const QString &name : {QStringLiteral("A"), QStringLiteral("B")})
            lager.insert(name, insert(QStringLiteral("INSERT INTO Lagerstellen (nummer, bezeichnung, aktiv) "
                                                     "VALUES (?, ?, 1)"),
                                      {60 + lager.size(), name}));
    }

    void init()
    {
        // A fresh article for every case keeps the cases' movements apart.
        mais = insert(QStringLiteral("INSERT INTO Artikel (\"kürzel\", bezeichnung, aktiv, Einheit) "
                                     "VALUES (?, 'Mais', 1, ?)"),
                      {QStringLiteral("MAIS%1").arg(++artikelzahl), einheit});
    }

    void bestand_data()
    {
        QTest::addColumn<QStringList>("bewegungen");
        QTest::addColumn<QString>("stichtag");
        QTest::addColumn<QStringList>("lagerstellen");
        QTest::addColumn<QStringList>("erwartet"); // count, quantity, dry matter

        QTest::newRow("stock-taking alone, dry matter from its percentage")
            << QStringList{"I A 20240301 080000 - - 10 1000 30"} << "20240301" << QStringList{}
            << QStringList{"10", "1000", "300"};
        QTest::newRow("an outgoing movement after the base")
            << QStringList{"I A 20240301 080000 - - 10 1000 30", "L A 20240302 090000 0 1 2 200 25"} << "20240310"
            << QStringList{} << QStringList{"8", "800", "250"};
        QTest::newRow("key day of the stock-taking: earlier time ignored, same time and later counted")
            << QStringList{"I A 20240301 080000 - - 10 1000 30", "L A 20240301 070000 0 1 1 100 30",
                           "L A 20240301 080000 1 1 1 50 30", "L A 20240301 235959 1 1 1 10 30"}
            << "20240301" << QStringList{} << QStringList{"12", "1060", "318"};
        QTest::newRow("a short time on the base day is compared with leading zeros")
            << QStringList{"I A 20240301 80000 - - 0 1000 0", "L A 20240301 090000 1 1 0 5 0"} << "20240301"
            << QStringList{} << QStringList{"0", "1005", "0"};
        QTest::newRow("the later of two stock-takings wins; movements before it are in it")
            << QStringList{"I A 20240201 080000 - - 5 500 20", "L A 20240215 080000 1 1 1 70 20",
                           "I A 20240301 080000 - - 10 1000 30", "L A 20240305 080000 1 1 1 10 30"}
            << "20240310" << QStringList{} << QStringList{"11", "1010", "303"};
        QTest::newRow("a stock-taking after the key date is ignored")
            << QStringList{"L A 20240201 080000 1 1 3 300 20", "I A 20240301 080000 - - 10 1000 30",
                           "L A 20240210 080000 0 1 1 100 20"}
            << "20240228" << QStringList{} << QStringList{"2", "200", "40"};
        QTest::newRow("key date before anything") << QStringList{"I A 20240301 080000 - - 10 1000 30"} << "20231231"
                                                  << QStringList{} << QStringList{"0", "0", "0"};
        QTest::newRow("only rows that count for stock; no direction adds; after the key date nothing")
            << QStringList{"L A 20240201 080000 1 0 9 900 20", "L A 20240202 080000 - 1 1 100 20",
                           "L A 20240310 000000 1 1 1 100 20", "L A 20240311 000000 1 1 1 999 20"}
            << "20240310" << QStringList{} << QStringList{"2", "200", "40"};
        QTest::newRow("a missing dry matter adds quantity only")
            << QStringList{"L A 20240201 080000 1 1 1 100 -", "L A 20240202 080000 1 1 - 100 20"} << "20240310"
            << QStringList{} << QStringList{"1", "200", "20"};
        QTest::newRow("one base per storage place, then the sum")
            << QStringList{"I A 20240301 080000 - - 10 1000 30", "I B 20240201 080000 - - 5 500 20",
                           "L B 20240215 080000 1 1 1 100 20", "L A 20240215 080000 1 1 1 100 20"}
            << "20240310" << QStringList{} << QStringList{"16", "1600", "420"};
        QTest::newRow("the deselected place counts nothing")
            << QStringList{"I A 20240301 080000 - - 10 1000 30", "I B 20240201 080000 - - 5 500 20",
                           "L B 20240215 080000 1 1 1 100 20", "L A 20240305 080000 1 1 1 100 20"}
            << "20240310" << QStringList{"B"} << QStringList{"6", "600", "120"};
        QTest::newRow("dry matter of each row rounded half to even before the sum")
            << QStringList{"L A 20240201 080000 1 1 0 0,0125 50", "L A 20240202 080000 1 1 0 0,0125 50",
                           "L A 20240203 080000 1 1 0 0,0375 50", "L A 20240204 080000 0 1 0 0,0003 50"}
            << "20240310" << QStringList{} << QStringList{"0", "0,0622", "0,0310"};
    }

    void bestand()
    {
        QFETCH(QStringList, bewegungen);
        QFETCH(QString, stichtag);
        QFETCH(QStringList, lagerstellen);
        QFETCH(QStringList, erwartet);
        for (const QString &b : bewegungen)
            bewegung(b);
        QList<qint64> keys;
        for (const QString &l : lagerstellen)
            keys << lager.value(l);

        std::optional<Lagerbestand::Stand> s;
        const DbError e = Lagerbestand::ArtikelBestand(PlantDb::plantDatabase(), mais, stichtag, keys, s);
        QVERIFY2(!e, qPrintable(e.text));
        QVERIFY(s);
        QCOMPARE(s->anzahl, c(erwartet[0]));
        QCOMPARE(s->menge, c(erwartet[1]));
        QCOMPARE(s->mengeTM, c(erwartet[2]));
        QCOMPARE(s->einheit, einheit);
    }

    // Many articles in one read: each keeps its own bases and movements, and a key without its
    // article row (deleted meanwhile) gives no figure.
    void mehrereArtikel()
    {
        const qint64 gras = mais;
        bewegung(QStringLiteral("I A 20240301 080000 - - 10 1000 30"), gras);
        bewegung(QStringLiteral("L A 20240302 080000 0 1 1 100 30"), gras);
        init();
        const qint64 rueben = mais;
        bewegung(QStringLiteral("L A 20240201 080000 1 1 4 400 20"), rueben);
        bewegung(QStringLiteral("L B 20240302 080000 1 1 1 100 20"), rueben);

        QHash<qint64, Lagerbestand::Stand> staende;
        QVERIFY(!Lagerbestand::ArtikelBestaende(PlantDb::plantDatabase(), {gras, rueben, rueben + 1000},
                                                QStringLiteral("20240310"), {}, staende));
        QCOMPARE(staende.size(), 2);
        QCOMPARE(staende.value(gras).menge, c(QStringLiteral("900")));
        QCOMPARE(staende.value(gras).mengeTM, c(QStringLiteral("270")));
        QCOMPARE(staende.value(rueben).anzahl, c(QStringLiteral("5")));
        QCOMPARE(staende.value(rueben).menge, c(QStringLiteral("500")));
        QCOMPARE(staende.value(rueben).mengeTM, c(QStringLiteral("100")));
    }

    void berichtszahl_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("komma");
        QTest::addColumn<QString>("punkt");
        QTest::newRow("whole, no grouping") << qint64(12345670000) << "1234567"
                                            << "1234567";
        QTest::newRow("trailing zeros dropped") << qint64(-125000) << "-12,5"
                                                << "-12.5";
        QTest::newRow("four decimals") << qint64(622) << "0,0622"
                                       << "0.0622";
        QTest::newRow("below one, negative") << qint64(-1) << "-0,0001"
                                             << "-0.0001";
        QTest::newRow("zero") << qint64(0) << "0"
                              << "0";
        QTest::newRow("lowest value") << std::numeric_limits<qint64>::min() << "-922337203685477,5808"
                                      << "-922337203685477.5808";
    }

    void berichtszahl()
    {
        QFETCH(qint64, raw);
        QFETCH(QString, komma);
        QFETCH(QString, punkt);
        QCOMPARE(Lagerbestand::berichtszahl(Currency::fromRaw(raw), QLatin1Char(',')), komma);
        QCOMPARE(Lagerbestand::berichtszahl(Currency::fromRaw(raw), QLatin1Char('.')), punkt);
    }

    void ohneArtikelKeinBestand()
    {
        std::optional<Lagerbestand::Stand> s = Lagerbestand::Stand{};
        QVERIFY(
            !Lagerbestand::ArtikelBestand(PlantDb::plantDatabase(), mais + 1000, QStringLiteral("20240310"), {}, s));
        QVERIFY(!s);
    }
};

QTEST_MAIN(tst_artikelbestand)
#include "tst_artikelbestand.moc"
