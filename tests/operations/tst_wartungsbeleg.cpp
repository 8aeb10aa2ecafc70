// The stored maintenance record on a real plant: what each action of the journal writes (new,
// change, copy, cancel), stamps included; a failure part-way keeps the record as it was; the
// number is free only once per kind; the defaults of a new record.
#include "anlagesql.h"
#include "common/defaults.h"
#include "common/journallink.h"
#include "common/plantdb.h"
#include "operations/maintenancestore.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "support/testenvironment.h"

#include <QSqlQuery>
#include <QTest>

using VoucherStore::SaveResult;

namespace {

// A plant with the job "Ölwechsel", the vehicle "Traktor" marked for maintenance and the
// consumable "Öl" (unit and first container of its own), kept in the place "Werkstatt".
class Anlage : public AnlageSql
{
public:
    Anlage()
    {
        if (!env.plantFromTemplate())
            qFatal("fixture: no template");
        g().BenutzerNr = 7;
        StandardwerteLaden();
        Clock::set(QDateTime(QDate(2024, 3, 5), QTime(8, 30, 15)));
        const Globals &gl = g();
        exec("insert into Wartungsarbeit (Status, Aktiv, Nummer, Bezeichnung, Arbeitsbereich, Mitarbeiter, Fahrzeug, "
             "Analyse, Intervall) values (0, 1, 4, 'Ölwechsel', ?, ?, ?, ?, 0)",
             {gl.StdLNrArbeitsbereiche, gl.StdLNrKunden, gl.StdLNrFahrzeuge, gl.StdLNrAnalyse});
        job = id("select lnummer from Wartungsarbeit where Nummer = 4");
        exec("insert into Fahrzeuge (aktiv, nummer, bezeichnung, warten) values (1, 5, 'Traktor', 1)");
        traktor = id("select lnummer from Fahrzeuge where nummer = 5");
        exec("insert into Einheiten (nummer, kurzbezeichnung, bezeichnung, aktiv, faktor) values (95, 'l', 'Liter', 1, "
             "9000)");
        liter = id("select lnummer from Einheiten where nummer = 95");
        exec("insert into Gebinde (nummer, bezeichnung, aktiv) values (90, 'Kanister', 1)");
        kanister = id("select lnummer from Gebinde where nummer = 90");
        exec("insert into Lagerstellen (nummer, bezeichnung, aktiv) values (93, 'Werkstatt', 1)");
        werkstatt = id("select lnummer from Lagerstellen where nummer = 93");
        exec("insert into Artikel (aktiv, \"kürzel\", bezeichnung, Einheit, gebinde1, gebinde2, gebinde3, "
             "VerbrauchsArtikel) values (1, 'OEL', 'Öl', ?, ?, ?, ?, 1)",
             {liter, kanister, gl.StdLNrGebinde, gl.StdLNrGebinde});
        oel = id("select lnummer from Artikel where \"kürzel\" = 'OEL'");
    }
    ~Anlage()
    {
        Clock::reset();
        PlantDb::schliessen();
    }

    MaintenanceStore::Kopf kopf(double nummer) const
    {
        MaintenanceStore::Kopf k;
        k.nummer = nummer;
        k.datum = QStringLiteral("20240301");
        k.wartungsarbeit = job;
        k.fahrzeug = traktor;
        k.bh = Currency::fromInt(812);
        k.anmerkung = QStringLiteral(" Filter neu ");
        k.mengenStellen = 2;
        k.mengensumme = Currency::fromInt(9);
        return k;
    }
    // Positions of `anzahl` cans and `menge` litres each.
    static void positionen(PositionArray &p, const QList<std::pair<int, int>> &zeilen, qint64 artikel,
                           qint64 lagerstelle)
    {
        p.setCount(int(zeilen.size()));
        for (int i = 1; i <= zeilen.size(); ++i) {
            p[i].position = i;
            p[i].artikel = artikel;
            p[i].anzahl = Currency::fromInt(zeilen[i - 1].first);
            p[i].mengeist = Currency::fromInt(zeilen[i - 1].second);
            p[i].anzahleingabe = i % 2;
            p[i].lagerstelle = lagerstelle;
        }
    }

    // The head (number, job, vehicle, hours, remark, info, info2, customer, prices, stamps), then its
    // movements.
    QString gespeichert(qint64 lnummer) const
    {
        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(q,
                  QStringLiteral("select cast(nummer as integer), Datum1, Wartungsarbeit = ?, Fahrzeug = ?, Bh, "
                                 "'[' || werbetext || ']', info, info2, Kunde = ?, Nettosumme + mengensumme2 + "
                                 "KommastellenPreis, kommastellenmenge, Mengensumme, preisliste = ?, "
                                 "(LNrAnlage is not null) || (LNrAenderung is not null), Lagerbewegung from "
                                 "\"Vorgänge\" where Lnummer = ?"),
                  {job, traktor, g().StdLNrKunden, g().StdLNrPreislisten, lnummer});
        if (!q.next())
            return QStringLiteral("(kein Kopf)");
        QStringList k;
        for (int i = 0; i < 15; ++i)
            k << (i == 4 || i == 11 ? Currency::fromSql(q.value(i)).toString(0) : q.value(i).toString());
        Db::query(q,
                  QStringLiteral("select laufnummer, position, Richtung, Anzahl, mengesoll, mengeist, preis + wert + "
                                 "effektivpreis + effektivwert + preiseingabe, anzahleingabe, gebinde1 = ?, "
                                 "Einheit = ?, lagerstelle = ?, Datum, Belegeart from Bewegungen where Vorgang = ? "
                                 "order by laufnummer"),
                  {kanister, liter, werkstatt, lnummer});
        QStringList b;
        while (q.next()) {
            QStringList z;
            for (int i = 0; i < 13; ++i)
                z << (i >= 3 && i <= 5 ? Currency::fromSql(q.value(i)).toString(0) : q.value(i).toString());
            b << z.join(u'/');
        }
        return k.join(u'|') + QStringLiteral(" # ") + b.join(QStringLiteral(" # "));
    }

    TestEnvironment env;
    qint64 job = 0, traktor = 0, liter = 0, kanister = 0, werkstatt = 0, oel = 0;
};

} // namespace

class TestWartungsbeleg : public QObject
{
    Q_OBJECT
private slots:
    void speichern_data();
    void speichern();
    void fehlerNimmtZurueck();
    void nummer();
    void pruefen_data();
    void pruefen();
    void neueWerte();
};

void TestWartungsbeleg::speichern_data()
{
    QTest::addColumn<int>("aktion");
    QTest::addColumn<QString>("erwartet");
    const QString kopf = "|20240301|1|1|812|[ Filter neu ]|Ölwechsel|Traktor|1|0|2|9|1|";
    QTest::newRow("new") << int(JournalLink::Neu)
                         << "1" + kopf + "11|1 # 1/1/0/2/5/5/0/1/1/1/1/20240301/41 # 2/2/0/3/4/4/0/0/1/1/1/20240301/41";
    QTest::newRow("change: one row fewer, same key")
        << int(JournalLink::Aendern) << "1" + kopf + "11|1 # 1/1/0/2/5/5/0/1/1/1/1/20240301/41";
    QTest::newRow("copy") << int(JournalLink::Kopieren)
                          << "2" + kopf +
                                 "11|1 # 1/1/0/2/5/5/0/1/1/1/1/20240301/41 # 2/2/0/3/4/4/0/0/1/1/1/20240301/41";
    QTest::newRow("cancel: negated, no stamps")
        << int(JournalLink::Stornieren)
        << "2" + kopf + "00|1 # 1/1/0/-2/-5/-5/0/1/1/1/1/20240301/41 # 2/2/0/-3/-4/-4/0/0/1/1/1/20240301/41";
}

// What each action of the journal stores: the head as the other stock vouchers write it with the
// job, vehicle, hours and remark of the record and no price, one movement out of stock per
// consumable with the article's container and unit as they are now.
void TestWartungsbeleg::speichern()
{
    QFETCH(int, aktion);
    QFETCH(QString, erwartet);
    Anlage a;
    const QSqlDatabase db = PlantDb::plantDatabase();
    PositionArray p;
    Anlage::positionen(p, {{2, 5}, {3, 4}}, a.oel, a.werkstatt);
    const SaveResult erste = MaintenanceStore::save(db, {JournalLink::Neu, 0, 0, a.kopf(1)}, p);
    QCOMPARE(erste.outcome, SaveResult::Outcome::Saved);
    qint64 schluessel = erste.lnummer;
    if (aktion != JournalLink::Neu) {
        PositionArray geladen;
        const std::optional<MaintenanceStore::Kopf> k =
            MaintenanceStore::load(db, erste.lnummer, aktion == JournalLink::Stornieren, geladen);
        QVERIFY(k);
        QCOMPARE(k->anmerkung, QStringLiteral(" Filter neu "));
        QCOMPARE(k->bh, Currency::fromInt(812));
        QCOMPARE(geladen.PositionenAnzahl(), 2);
        if (aktion == JournalLink::Aendern)
            geladen.setCount(1);
        MaintenanceStore::Kopf neu = *k;
        if (aktion != JournalLink::Aendern)
            neu.nummer = 2;
        const SaveResult r = MaintenanceStore::save(db, {aktion, erste.lnummer, k->nummer, neu}, geladen);
        QCOMPARE(r.outcome, SaveResult::Outcome::Saved);
        QCOMPARE(r.lnummer == erste.lnummer, aktion == JournalLink::Aendern);
        schluessel = r.lnummer;
    }
    QCOMPARE(a.gespeichert(schluessel), erwartet);
}

// A changed record whose save fails part-way (an article gone meanwhile) keeps its head and its
// old rows.
void TestWartungsbeleg::fehlerNimmtZurueck()
{
    Anlage a;
    const QSqlDatabase db = PlantDb::plantDatabase();
    PositionArray p;
    Anlage::positionen(p, {{2, 5}, {3, 4}}, a.oel, a.werkstatt);
    const SaveResult erste = MaintenanceStore::save(db, {JournalLink::Neu, 0, 0, a.kopf(1)}, p);
    const QString vorher = a.gespeichert(erste.lnummer);
    MaintenanceStore::Kopf k = a.kopf(1);
    k.anmerkung = QStringLiteral("geändert");
    p[2].artikel = 999999;
    const SaveResult r = MaintenanceStore::save(db, {JournalLink::Aendern, erste.lnummer, 1, k}, p);
    QCOMPARE(r.outcome, SaveResult::Outcome::Failed);
    QCOMPARE(a.gespeichert(erste.lnummer), vorher);
    k.wartungsarbeit = 999999;
    p[2].artikel = a.oel;
    QCOMPARE(MaintenanceStore::save(db, {JournalLink::Aendern, erste.lnummer, 1, k}, p).outcome, SaveResult::Outcome::Failed);
    QCOMPARE(a.gespeichert(erste.lnummer), vorher);
}

// A number is taken only by a record of the same kind; a change keeps its own number.
void TestWartungsbeleg::nummer()
{
    Anlage a;
    const QSqlDatabase db = PlantDb::plantDatabase();
    PositionArray p;
    a.exec("insert into \"Vorgänge\" (Art, nummer, Datum1) values (42, 1, '20240101')");
    const SaveResult erste = MaintenanceStore::save(db, {JournalLink::Neu, 0, 0, a.kopf(1)}, p);
    QCOMPARE(erste.outcome, SaveResult::Outcome::Saved);
    QCOMPARE(MaintenanceStore::save(db, {JournalLink::Kopieren, 0, 0, a.kopf(1)}, p).outcome, SaveResult::Outcome::NumberTaken);
    QCOMPARE(MaintenanceStore::save(db, {JournalLink::Aendern, erste.lnummer, 1, a.kopf(1)}, p).outcome,
             SaveResult::Outcome::Saved);
    QCOMPARE(a.wert("select count(*) from Bewegungen where Vorgang = ?", {erste.lnummer}).toInt(), 0);
}

void TestWartungsbeleg::pruefen_data()
{
    using O = SaveResult::Outcome;
    QTest::addColumn<int>("aktion");
    QTest::addColumn<int>("eigener"); // number of the stored record a change writes, 0 none
    QTest::addColumn<double>("nummer");
    QTest::addColumn<int>("ohneArtikel"); // the consumable left without an article, 0 none
    QTest::addColumn<bool>("lesbar");
    QTest::addColumn<int>("erwartet");
    QTest::newRow("new, free number") << int(JournalLink::Neu) << 0 << 3.0 << 0 << true << int(O::Saved);
    QTest::newRow("new, number taken") << int(JournalLink::Neu) << 0 << 1.0 << 0 << true << int(O::NumberTaken);
    QTest::newRow("new, number of another kind") << int(JournalLink::Neu) << 0 << 7.0 << 0 << true << int(O::Saved);
    QTest::newRow("cancel, number taken") << int(JournalLink::Stornieren) << 0 << 2.0 << 0 << true
                                          << int(O::NumberTaken);
    QTest::newRow("change under its number") << int(JournalLink::Aendern) << 1 << 1.0 << 0 << true << int(O::Saved);
    QTest::newRow("change to a taken number") << int(JournalLink::Aendern) << 2 << 1.0 << 0 << true
                                              << int(O::NumberTaken);
    QTest::newRow("consumable without an article") << int(JournalLink::Neu) << 0 << 3.0 << 2 << true
                                                   << int(O::NoArticle);
    QTest::newRow("plant unreadable") << int(JournalLink::Neu) << 0 << 3.0 << 0 << false << int(O::Failed);
}

// The save's own check, apart from the write: a free number in the kind (a change only when its
// number was edited) and an article on every consumable; nothing is written.
void TestWartungsbeleg::pruefen()
{
    QFETCH(int, aktion);
    QFETCH(int, eigener);
    QFETCH(double, nummer);
    QFETCH(int, ohneArtikel);
    QFETCH(bool, lesbar);
    QFETCH(int, erwartet);
    Anlage a;
    const QSqlDatabase db = PlantDb::plantDatabase();
    PositionArray leer;
    a.exec("insert into \"Vorgänge\" (Art, nummer, Datum1) values (42, 7, '20240101')");
    const qint64 gespeichert[] = {MaintenanceStore::save(db, {JournalLink::Neu, 0, 0, a.kopf(1)}, leer).lnummer,
                                  MaintenanceStore::save(db, {JournalLink::Neu, 0, 0, a.kopf(2)}, leer).lnummer};
    if (!lesbar)
        a.exec("alter table \"Vorgänge\" rename to Weg");
    PositionArray p;
    Anlage::positionen(p, {{2, 5}, {3, 4}}, a.oel, a.werkstatt);
    if (ohneArtikel)
        p[ohneArtikel].artikel = 0;
    MaintenanceStore::Kopf k = a.kopf(nummer);
    const SaveResult e = MaintenanceStore::checkSave(
        db, {aktion, eigener ? gespeichert[eigener - 1] : 0, eigener ? double(eigener) : 0, k}, p);
    QCOMPARE(int(e.outcome), erwartet);
    QCOMPARE(e.zeile, ohneArtikel);
    QCOMPARE(bool(e.fehler), !lesbar);
    if (lesbar)
        QCOMPARE(a.wert("select count(*) from Bewegungen").toInt(), 0);
}

// A new record proposes the built-in job and vehicle; without them the first job by number and
// the first vehicle marked for maintenance.
void TestWartungsbeleg::neueWerte()
{
    Anlage a;
    const QSqlDatabase db = PlantDb::plantDatabase();
    QCOMPARE(MaintenanceStore::ersteWartungsarbeit(db), g().StdLNrWartungsarbeit);
    QCOMPARE(MaintenanceStore::erstesFahrzeug(db), g().StdLNrFahrzeuge);
    a.exec("update Wartungsarbeit set aktiv = 0 where aktiv = -1");
    a.exec("update Fahrzeuge set aktiv = 0 where aktiv = -1");
    a.exec("insert into Fahrzeuge (aktiv, nummer, bezeichnung, warten) values (1, 2, 'Lader', 0)");
    QCOMPARE(MaintenanceStore::ersteWartungsarbeit(db), a.job);
    QCOMPARE(MaintenanceStore::erstesFahrzeug(db), a.traktor);
}

QTEST_MAIN(TestWartungsbeleg)
#include "tst_wartungsbeleg.moc"
