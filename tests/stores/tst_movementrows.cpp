// The movement rows each store writes into `Bewegungen`, column by column, with the type SQLite
// stored each value as: one record of each kind saved through its store, every column of its rows
// read back with quote() (so 1, 1.0, '1' and NULL differ) and compared with the row the kind has
// always written. A value that moved into a neighbouring column, a column left out, or a number
// written as text fails.
#include "common/defaults.h"
#include "common/movementrow.h"
#include "common/positionarray.h"
#include "common/voucherstore.h"
#include "feeding/feedingstore.h"
#include "operations/fuellingstore.h"
#include "stock/productionstore.h"
#include "support/windowfixture.h"

#include <QMap>
#include <QTest>

#include <functional>

namespace {

// A position with a distinct value in every field a store may write from it.
Belegposition position(const BuiltInRows &s)
{
    Belegposition p;
    p.position = 3;
    p.artikel = s.StdLNrArtikel;
    p.anzahl = Currency::fromInt(3);
    p.mengeist = Currency::fromInt(5);
    p.preis = Currency::fromDouble(2.5);
    p.wert = Currency::fromDouble(12.5);
    p.anzahleingabe = 1;
    p.preiseingabe = 2;
    p.ustsatz = 4;
    p.tm = Currency::fromDouble(88.5);
    p.lagerstelle = 7;
    return p;
}

qint64 voucher(const QSqlDatabase &db, const BuiltInRows &s, bool tm)
{
    PositionArray p;
    p.setCount(1);
    p[1] = position(s);
    VoucherStore::SaveRequest r;
    r.switches.art = 20;
    r.switches.richtung = 1;
    r.switches.tmColumn = tm;
    r.switches.ustColumn = tm;
    r.head.art = 20;
    r.head.nummer = 1;
    r.head.datum1 = QStringLiteral("20240305");
    r.head.preisliste = s.StdLNrPreislisten;
    const VoucherStore::SaveResult e = VoucherStore::save(db, r, p);
    return e.outcome == VoucherStore::SaveResult::Outcome::Saved ? e.lnummer : 0;
}

qint64 feeding(const QSqlDatabase &db, const BuiltInRows &s)
{
    FeedingStore::Feeding f = FeedingStore::ausFenster(4, 0);
    f.nummer = 1;
    f.datum1 = QStringLiteral("20240305");
    f.zeilenZeit = QStringLiteral("071500");
    f.mischer = s.StdLNrLagerstellen;
    FeedingStore::Component c;
    c.position = 2;
    c.artikel = s.StdLNrArtikel;
    c.gebinde1 = 11;
    c.gebinde2 = 12;
    c.gebinde3 = 13;
    c.einheit = 14;
    c.tm = Currency::fromDouble(31.5);
    c.mengesoll = Currency::fromInt(400);
    c.mengeist = Currency::fromInt(398);
    c.lagerstelle = 15;
    f.components = {c};
    const FeedingStore::SaveResult e = FeedingStore::save(db, {f, 1});
    return e.outcome == FeedingStore::SaveResult::Outcome::Saved ? e.lnummer : 0;
}

qint64 production(const QSqlDatabase &db, const BuiltInRows &s)
{
    PositionArray tage(31);
    tage.setCount(1);
    tage[1].position = 1;
    tage[1].zeit1 = QStringLiteral("060000");
    tage[1].zeit2 = QStringLiteral("061500");
    tage[1].zaehlerstand1 = Currency::fromInt(1010);
    tage[1].zaehlerstand2 = Currency::fromInt(2020);
    tage[1].mengesoll = Currency::fromInt(10);
    tage[1].mengeist1 = Currency::fromInt(11);
    tage[1].mengeist = Currency::fromInt(20);
    tage[1].mengeist2 = Currency::fromInt(21);
    ProductionStore::Kopf kopf{1, 2024, 3, 2, s.StdLNrArtikel, s.StdLNrArtikel, {}, {}, 0};
    std::tie(kopf.summe1, kopf.summe2) = ProductionStore::summen(tage);
    const ProductionStore::SaveResult e = ProductionStore::save(db, {4, 0, kopf, 1}, tage);
    return e.outcome == ProductionStore::SaveResult::Outcome::Saved ? e.lnummer : 0;
}

qint64 fuelling(const QSqlDatabase &db, const BuiltInRows &s, bool pump)
{
    FuellingStore::Kopf kopf;
    kopf.nummer = 1;
    kopf.datum = QStringLiteral("20240305");
    kopf.zeit = QStringLiteral("101500");
    kopf.zapfsaeule = s.StdLNrZapfsaeulen;
    kopf.fahrzeug = s.StdLNrFahrzeuge;
    kopf.preisliste = s.StdLNrPreislisten;
    if (pump)
        kopf.pumpPrice = Currency::fromDouble(1.5);
    PositionArray p;
    p.setCount(1);
    p[1] = position(s);
    const FuellingStore::SaveResult e = FuellingStore::save(db, {4, 0, kopf}, p);
    return e.outcome == FuellingStore::SaveResult::Outcome::Saved ? e.lnummer : 0;
}

// What every kind writes alike.
const QString Alike = QStringLiteral("Vorgang=<Vorgang>, Art=1, artikel=1, charge='', Anreise='', Abreise='', "
                                     "zeilenrabattprozent1=0, zeilenrabattprozent2=0, summenrabattprozent1=0, "
                                     "summenrabattprozent2=0, summenrabattfähig1=0, summenrabattfähig2=0, erledigt=0, "
                                     "Text='', kostenstelle=31, Lagerbewegung=1, Artikeltext=NULL, Ursprung=NULL, "
                                     "UrsprungMenge=NULL, UrsprungAnzahl=NULL, UrsprungWert=NULL, UrsprungDatum=NULL, "
                                     "UrsprungZeit=NULL, UrsprungVerarbeitet=NULL");

// The columns of `Bewegungen` but its own key, in the table's order.
QStringList columns()
{
    QStringList spalten;
    QSqlQuery q(PlantDb::plantDatabase());
    Db::query(q, QStringLiteral("select name from pragma_table_info('Bewegungen') order by cid"));
    while (q.next())
        if (q.value(0).toString() != QLatin1String("Lnummer"))
            spalten << q.value(0).toString();
    return spalten;
}

QMap<QString, QString> parsed(const QString &zeile)
{
    QMap<QString, QString> out;
    for (const QString &teil : zeile.split(QStringLiteral(", "))) {
        const qsizetype gleich = teil.indexOf(u'=');
        out.insert(teil.left(gleich), teil.mid(gleich + 1));
    }
    return out;
}

// A kind's row: its own values over what every kind writes alike, every column named.
QString expanded(const QStringList &spalten, const QString &eigene)
{
    const QMap<QString, QString> e = parsed(eigene), a = parsed(Alike);
    QStringList z;
    for (const QString &c : spalten)
        z << c + u'=' + e.value(c, a.value(c, QStringLiteral("<unchecked>")));
    return z.join(QStringLiteral(", "));
}

// Every column of the record's movements but their own key, as "name=quoted value", in the order
// the rows were written.
QStringList rows(const QStringList &spalten, qint64 vorgang)
{
    QStringList ausdruecke;
    for (const QString &c : spalten)
        ausdruecke << QStringLiteral("quote(\"%1\")").arg(c);
    QSqlQuery q(PlantDb::plantDatabase());
    Db::query(q,
              QStringLiteral("select %1 from Bewegungen where Vorgang = ? order by rowid").arg(ausdruecke.join(u',')),
              {vorgang});
    QStringList out;
    while (q.next()) {
        QStringList z;
        for (int i = 0; i < spalten.size(); ++i)
            z << spalten[i] + u'=' +
                     (spalten[i] == QLatin1String("Vorgang") && q.value(i).toLongLong() == vorgang
                          ? QStringLiteral("<Vorgang>")
                          : q.value(i).toString());
        out << z.join(QStringLiteral(", "));
    }
    return out;
}

// A row with every value its store must give, of head `vorgang` and article `artikel`.
MovementRow complete(qint64 vorgang, qint64 artikel, const BuiltInRows &s)
{
    using C = MovementColumn;
    MovementRow m;
    m.set(C::Vorgang, vorgang)
        .set(C::Richtung, 1)
        .set(C::laufnummer, 9)
        .set(C::Datum, QStringLiteral("20240305"))
        .set(C::Zeit, QStringLiteral("000000"))
        .set(C::position, 9)
        .set(C::Belegeart, 20)
        .set(C::artikel, artikel)
        .set(C::mengesoll, 0)
        .set(C::mengeist, 0)
        .set(C::ustsatz, s.StdLNrSteuersaetze)
        .set(C::kostenstelle, s.StdLNrKostenstellen)
        .set(C::lagerstelle, s.StdLNrLagerstellen)
        .set(C::Lagerbewegung, 1);
    return m;
}

int count(qint64 vorgang)
{
    QSqlQuery q(PlantDb::plantDatabase());
    Db::query(q, QStringLiteral("select count(*) from Bewegungen where Vorgang = ?"), {vorgang});
    return q.next() ? q.value(0).toInt() : -1;
}

using Save = std::function<qint64(const QSqlDatabase &, const BuiltInRows &)>;

} // namespace

Q_DECLARE_METATYPE(Save)

class tst_movementrows : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { g() = Globals(); }
    void eachStoreWritesItsRow_data()
    {
        QTest::addColumn<Save>("save");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("voucher with dry matter")
            << Save([](const QSqlDatabase &db, const BuiltInRows &s) { return voucher(db, s, true); })
            << QStringList{QStringLiteral("Richtung=1, laufnummer=1, Datum='20240305', Zeit='083000', position=3, "
                                          "Belegeart=20, Anzahl=30000, gebinde1=21, gebinde2=22, gebinde3=23, "
                                          "Zählerstand=0, mengesoll=50000, mengeist=50000, preis=25000, "
                                          "wert=125000, anzahleingabe=1, preiseingabe=2, ustsatz=4, Einheit=24, "
                                          "lagerstelle=7, effektivpreis=25000, effektivwert=125000, TM=885000")};
        QTest::newRow("voucher")
            << Save([](const QSqlDatabase &db, const BuiltInRows &s) { return voucher(db, s, false); })
            << QStringList{QStringLiteral("Richtung=1, laufnummer=1, Datum='20240305', Zeit='083000', position=3, "
                                          "Belegeart=20, Anzahl=30000, gebinde1=21, gebinde2=22, gebinde3=23, "
                                          "Zählerstand=0, mengesoll=50000, mengeist=50000, preis=25000, "
                                          "wert=125000, anzahleingabe=1, preiseingabe=2, ustsatz=32, Einheit=24, "
                                          "lagerstelle=7, effektivpreis=25000, effektivwert=125000, TM=NULL")};
        QTest::newRow("feeding")
            << Save(feeding)
            << QStringList{QStringLiteral("Richtung=1, laufnummer=1, Datum='20240305', Zeit='071500', position=2, "
                                          "Belegeart=25, Anzahl=0, gebinde1=11, gebinde2=12, gebinde3=13, "
                                          "Zählerstand=0, mengesoll=4000000, mengeist=3980000, preis=0, wert=0, "
                                          "anzahleingabe=0, preiseingabe=0, ustsatz=32, Einheit=14, lagerstelle=33, "
                                          "effektivpreis=0, effektivwert=0, TM=315000"),
                           QStringLiteral("Richtung=0, laufnummer=1, Datum='20240305', Zeit='071500', position=2, "
                                          "Belegeart=25, Anzahl=0, gebinde1=11, gebinde2=12, gebinde3=13, "
                                          "Zählerstand=0, mengesoll=4000000, mengeist=3980000, preis=0, wert=0, "
                                          "anzahleingabe=0, preiseingabe=0, ustsatz=32, Einheit=14, lagerstelle=15, "
                                          "effektivpreis=0, effektivwert=0, TM=315000")};
        QTest::newRow("production")
            << Save(production)
            << QStringList{QStringLiteral("Richtung=1, laufnummer=1, Datum='20240301', Zeit='060000', position=1, "
                                          "Belegeart=40, Anzahl=0, gebinde1=21, gebinde2=22, gebinde3=23, "
                                          "Zählerstand=10100000, mengesoll=100000, mengeist=110000, preis=0, "
                                          "wert=0, anzahleingabe=0, preiseingabe=0, ustsatz=32, Einheit=24, "
                                          "lagerstelle=33, effektivpreis=0, effektivwert=0, TM=0"),
                           QStringLiteral("Richtung=1, laufnummer=32, Datum='20240301', Zeit='061500', position=32, "
                                          "Belegeart=40, Anzahl=0, gebinde1=21, gebinde2=22, gebinde3=23, "
                                          "Zählerstand=20200000, mengesoll=200000, mengeist=210000, preis=0, "
                                          "wert=0, anzahleingabe=0, preiseingabe=0, ustsatz=32, Einheit=24, "
                                          "lagerstelle=33, effektivpreis=0, effektivwert=0, TM=0")};
        QTest::newRow("fuelling")
            << Save([](const QSqlDatabase &db, const BuiltInRows &s) { return fuelling(db, s, false); })
            << QStringList{QStringLiteral("Richtung=0, laufnummer=1, Datum='20240305', Zeit='101500', position=3, "
                                          "Belegeart=42, Anzahl=0, gebinde1=21, gebinde2=22, gebinde3=23, "
                                          "Zählerstand=0, mengesoll=50000, mengeist=50000, preis=25000, "
                                          "wert=125000, anzahleingabe=1, preiseingabe=2, ustsatz=32, Einheit=24, "
                                          "lagerstelle=7, effektivpreis=25000, effektivwert=125000, TM=0")};
        QTest::newRow("fuelling by the dispenser")
            << Save([](const QSqlDatabase &db, const BuiltInRows &s) { return fuelling(db, s, true); })
            << QStringList{QStringLiteral("Richtung=0, laufnummer=1, Datum='20240305', Zeit='101500', position=3, "
                                          "Belegeart=42, Anzahl=0, gebinde1=21, gebinde2=22, gebinde3=23, "
                                          "Zählerstand=0, mengesoll=50000, mengeist=50000, preis=25000, "
                                          "wert=125000, anzahleingabe=1, preiseingabe=2, ustsatz=32, Einheit=24, "
                                          "lagerstelle=7, effektivpreis=0, effektivwert=0, TM=0")};
    }
    void eachStoreWritesItsRow()
    {
        QFETCH(Save, save);
        QFETCH(QStringList, expected);
        WindowFixture f;
        // Built-in rows and article columns each of its own value, so that no two columns a
        // store fills from them read alike.
        for (const QString &sql : {QStringLiteral("update Kostenstellen set Lnummer = 31 where aktiv = -1"),
                                   QStringLiteral("update \"Steuersätze\" set Lnummer = 32 where aktiv = -1"),
                                   QStringLiteral("update Lagerstellen set Lnummer = 33 where aktiv = -1"),
                                   QStringLiteral("update Artikel set gebinde1 = 21, gebinde2 = 22, gebinde3 = 23, "
                                                  "Einheit = 24 where aktiv = -1")})
            if (const DbError e = Db::exec(PlantDb::plantDatabase(), sql))
                QFAIL(qPrintable(sql + u' ' + e.text));
        const BuiltInRows s = readBuiltInRows(PlantDb::plantDatabase());
        const qint64 key = save(PlantDb::plantDatabase(), s);
        QVERIFY(key != 0);
        const QStringList spalten = columns();
        const QStringList got = rows(spalten, key);
        QCOMPARE(got.size(), expected.size());
        for (qsizetype i = 0; i < got.size(); ++i)
            QCOMPARE(got[i], expanded(spalten, expected[i]));
    }
    // What a store gets back where its row cannot be written as it stands.
    void refusesWhatCannotBeWritten()
    {
        WindowFixture f;
        const BuiltInRows s = g();
        const QSqlDatabase db = PlantDb::plantDatabase();
        const qint64 key = voucher(db, s, true);
        QVERIFY(key != 0);
        MovementInsert insert(db, QStringLiteral("insert into Bewegungen %1"));
        // A value its store must give is named where it is missing, and nothing is written.
        MovementRow ohne = complete(key, s.StdLNrArtikel, s);
        ohne.leaveOut(MovementColumn::lagerstelle);
        try {
            insert.write(ohne);
            QFAIL("a row without its storage place was written");
        } catch (const DbError &e) {
            QVERIFY2(e.text.contains(QStringLiteral("lagerstelle")), qPrintable(e.text));
        }
        // Containers and unit from an article that has no row: nothing is written.
        QCOMPARE(insert.write(complete(key, 987654, s)), 0);
        QCOMPARE(insert.write(complete(key, s.StdLNrArtikel, s)), 1);
        QCOMPARE(count(key), 2);
    }
};

QTEST_MAIN(tst_movementrows)
#include "tst_movementrows.moc"
