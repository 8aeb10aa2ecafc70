// The movement rows each store writes into `Bewegungen`, column by column, with the type SQLite
// stored each value as: one record of each kind saved through its store, every column of its rows
// read back with quote() (so 1, 1.0, '1' and NULL differ) and compared with the row the kind has
// always written. A value that moved into a neighbouring column, a column left out, or a number
// written as text fails.
#include "common/defaults.h"
#include "common/documentstore.h"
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

// A document of kind `art` with one position that gives every field a row of it is written from,
// saved as new.
DocumentStore::SaveResult newDocument(const QSqlDatabase &db, const BuiltInRows &s, int art)
{
    PositionArray p;
    p.setCount(1);
    p[1] = position(s);
    p[1].zeilenrabattprozent1 = Currency::fromDouble(1.5);
    p[1].zeilenrabattprozent2 = Currency::fromDouble(0.5);
    p[1].summenrabattfaehig1 = 1;
    p[1].einheit = s.StdLNrEinheiten;
    p[1].text = QStringLiteral("Kiste");
    p[1].artikeltext = QStringLiteral("{\\rtf1 Zeile}");
    DocumentStore::SaveRequest r;
    r.aktion = 4;
    r.head.Art = art;
    r.head.nummer = 1;
    r.head.Datum1 = QStringLiteral("20240305");
    r.head.Kunde = s.StdLNrKunden;
    r.head.Rabattprozent1 = Currency::fromDouble(2.5);
    r.head.Rabattprozent2 = Currency::fromDouble(1);
    r.head.Lagerbewegung = 1;
    r.head.steuergruppe = s.StdLNrSteuergruppen;
    r.head.preisliste = s.StdLNrPreislisten;
    r.head.Standort = s.StdLNrStandorte;
    r.head.Mitarbeiter = s.StdLNrKunden;
    r.head.Tour = s.StdLNrTouren;
    r.head.Bankverbindung = s.StdLNrBankverbindungen;
    r.head.zahlungsziel = s.StdLNrZahlungsziele;
    r.head.UstLn = {s.StdLNrSteuersaetze, s.StdLNrSteuersaetze, s.StdLNrSteuersaetze, s.StdLNrSteuersaetze};
    r.defaults = {s.StdLNrLagerstellen, s.StdLNrFormulare,   s.StdLNrWartungsarbeit,
                  s.StdLNrFahrzeuge,    s.StdLNrZapfsaeulen, s.StdLNrKostenstellen};
    return DocumentStore::save(db, r, p);
}

qint64 document(const QSqlDatabase &db, const BuiltInRows &s, int art)
{
    const DocumentStore::SaveResult e = newDocument(db, s, art);
    return e.ok() ? e.lnummer : 0;
}

// A delivery note saved, then changed: its row written in place with a new quantity; 0 where the
// row was written anew.
qint64 changedDocument(const QSqlDatabase &db, const BuiltInRows &s)
{
    const qint64 key = document(db, s, 4);
    const auto rowKey = [&] {
        QSqlQuery q(db);
        Db::query(q, QStringLiteral("select Lnummer from Bewegungen where Vorgang = ?"), {key});
        return q.next() ? q.value(0).toLongLong() : 0;
    };
    const qint64 row = rowKey();
    const std::optional<DocumentHead> head = DocumentStore::readHead(db, key);
    if (!head)
        return 0;
    PositionArray p;
    p.neu(s.StdLNrEinheiten);
    if (DocumentStore::readPositions(db, *head, 3, p))
        return 0;
    p[1].mengeist = Currency::fromInt(7);
    p[1].wert = Currency::fromDouble(17.5);
    DocumentStore::SaveRequest r;
    r.aktion = 3;
    r.head = *head;
    r.loadedNumber = head->nummer;
    r.defaults = {s.StdLNrLagerstellen, s.StdLNrFormulare,   s.StdLNrWartungsarbeit,
                  s.StdLNrFahrzeuge,    s.StdLNrZapfsaeulen, s.StdLNrKostenstellen};
    const DocumentStore::SaveResult e = DocumentStore::save(db, r, p);
    return e.ok() && rowKey() == row ? key : 0;
}

// An order turned into a delivery note that takes the order's quantities off its row.
qint64 convertedDocument(const QSqlDatabase &db, const BuiltInRows &s)
{
    const qint64 order = document(db, s, 3);
    DocumentStore::ConvertRequest r;
    r.zielArt = 4;
    r.sources = {order};
    r.subtract = true;
    r.today = QStringLiteral("20240306");
    r.defaults = {s.StdLNrLagerstellen, s.StdLNrFormulare,   s.StdLNrWartungsarbeit,
                  s.StdLNrFahrzeuge,    s.StdLNrZapfsaeulen, s.StdLNrKostenstellen};
    const DocumentStore::ConvertResult e = DocumentStore::convert(db, r);
    return order && e.ok() ? e.lnummer : 0;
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
        // A document's row as the editor's save writes it: the position's text at its full width,
        // the head's first sum discount on a row whose article takes it, the conversion record empty.
        const auto documentRow = [](const QString &own) {
            return QStringLiteral("laufnummer=1, Datum='20240305', Zeit='083000', position=3, Anzahl=30000, "
                                  "gebinde1=21, gebinde2=22, gebinde3=23, Zählerstand=0, mengesoll=50000, "
                                  "mengeist=50000, preis=25000, wert=125000, anzahleingabe=1, preiseingabe=2, "
                                  "ustsatz=4, zeilenrabattprozent1=15000, zeilenrabattprozent2=5000, "
                                  "summenrabattprozent1=25000, summenrabattfähig1=1, Text='%1', Einheit=24, "
                                  "lagerstelle=7, effektivpreis=25000, effektivwert=125000, TM=885000, "
                                  "Artikeltext='{\\rtf1 Zeile}', ")
                       .arg(QStringLiteral("Kiste").leftJustified(60)) +
                   own;
        };
        QTest::newRow("delivery note") << Save([](const QSqlDatabase &db, const BuiltInRows &s) {
            return document(db, s, 4);
        }) << QStringList{documentRow(QStringLiteral("Richtung=0, Belegeart=4"))};
        QTest::newRow("cash invoice") << Save([](const QSqlDatabase &db, const BuiltInRows &s) {
            return document(db, s, 8);
        }) << QStringList{documentRow(QStringLiteral("Richtung=0, Belegeart=7"))};
        QTest::newRow("incoming delivery note")
            << Save([](const QSqlDatabase &db, const BuiltInRows &s) { return document(db, s, 14); })
            << QStringList{documentRow(QStringLiteral("Richtung=1, Belegeart=14"))};
        // Loaded again, the position takes its article's sum-discount flags (none) and no second
        // line discount; its row keeps its moment.
        QTest::newRow("delivery note changed in place")
            << Save(changedDocument)
            << QStringList{documentRow(QStringLiteral("Richtung=0, Belegeart=4, mengesoll=70000, mengeist=70000, "
                                                      "wert=175000, effektivwert=175000, zeilenrabattprozent2=0, "
                                                      "summenrabattprozent1=0, summenrabattfähig1=0"))};
        // The row of the day of the conversion, at its start, with what it took off the order's row
        // and that row's moment.
        QTest::newRow("order converted, quantities taken")
            << Save(convertedDocument)
            << QStringList{documentRow(QStringLiteral(
                   "Richtung=0, Belegeart=4, Datum='20240306', Zeit='000000', position=1, summenrabattprozent1=0, "
                   "summenrabattfähig1=0, Ursprung=1, UrsprungMenge=50000, UrsprungAnzahl=30000, "
                   "UrsprungWert=125000, UrsprungDatum='20240305', UrsprungZeit='083000', UrsprungVerarbeitet=0"))};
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
                                   // The unit the articles name, a copy of the built-in one.
                                   QStringLiteral("create temp table e as select * from Einheiten where aktiv = -1"),
                                   QStringLiteral("update e set Lnummer = 24, aktiv = 1, nummer = 24"),
                                   QStringLiteral("insert into Einheiten select * from e"),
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
