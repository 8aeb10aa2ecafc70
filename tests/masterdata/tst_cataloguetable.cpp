#include "catalogueplant.h"
#include "support/planttest.h"

#include "common/datacontrol.h"
#include "masterdata/cataloguetable.h"
#include "platform/clock.h"
#include "platform/globals.h"

#include <QTest>

using Activity = CatalogueTable::Activity;
using Sort = CatalogueTable::Sort;
using Save = CatalogueTable::Save;

Q_DECLARE_METATYPE(Activity)
Q_DECLARE_METATYPE(Sort)

// The catalogue editor's SQL without its window.
class TestCatalogueTable : public QObject
{
    Q_OBJECT
private slots:
    void liste_data();
    void liste();
    void zahlFilterMitBuchstaben();
    void nextNumber_data();
    void nextNumber();
    void speichern_data();
    void speichern();
    void doppelteNummer_data();
    void doppelteNummer();
    void allesOderNichts_data();
    void allesOderNichts();
};

namespace {

// The list as the window shows it: every listed row of the catalogue, by number.
void alleZeilen(const CatalogueTable &t, DataControl &dat, const CataloguePlant &p)
{
    const auto l = t.listing({{}, {}, Activity::All}, Sort::ByNumber);
    dat.setDatabase(p.db());
    dat.setRecordSource(l.sql, l.binds);
    QVERIFY(dat.refresh());
}

QStringList namen(const DataControl &dat)
{
    QStringList n;
    for (int r = 0; r < dat.recordCount(); ++r)
        n << dat.value(r, QStringLiteral("bezeichnung")).toString();
    return n;
}

} // namespace

void TestCatalogueTable::liste_data()
{
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Activity>("aktivitaet");
    QTest::addColumn<Sort>("sortierung");
    QTest::addColumn<QStringList>("erwartet"); // names in list order

    const QStringList aktiveNachNummer{"Öl", "apfel", "Zwiebel", "Äpfel", "Ober", "Be'ton", "%ig", "ÖL", "öl"};
    QTest::newRow("active by number") << ""
                                      << "" << Activity::Active << Sort::ByNumber << aktiveNachNummer;
    // In German order without case, umlauts beside their letters; names equal but for case by number.
    QTest::newRow("active by name") << ""
                                    << "" << Activity::Active << Sort::ByName
                                    << QStringList{"%ig", "apfel", "Äpfel", "Be'ton", "Ober",
                                                   "Öl",  "ÖL",    "öl",    "Zwiebel"};
    QTest::newRow("inactive") << ""
                              << "" << Activity::Inactive << Sort::ByNumber << QStringList{"Birne"};
    QTest::newRow("all, never the built-in row")
        << ""
        << "" << Activity::All << Sort::ByName
        << QStringList{"%ig", "apfel", "Äpfel", "Be'ton", "Birne", "Ober", "Öl", "ÖL", "öl", "Zwiebel"};
    // The name is a literal prefix, compared without case; an umlaut is its own letter.
    QTest::newRow("prefix without case") << ""
                                         << "äP" << Activity::Active << Sort::ByNumber << QStringList{"Äpfel"};
    QTest::newRow("a is not ä") << ""
                                << "A" << Activity::Active << Sort::ByNumber << QStringList{"apfel"};
    QTest::newRow("quote") << ""
                           << "be'" << Activity::Active << Sort::ByNumber << QStringList{"Be'ton"};
    QTest::newRow("percent literal") << ""
                                     << "%" << Activity::Active << Sort::ByNumber << QStringList{"%ig"};
    QTest::newRow("percent not a wildcard") << ""
                                            << "a%" << Activity::Active << Sort::ByNumber << QStringList{};
    QTest::newRow("underscore not a wildcard") << ""
                                               << "_" << Activity::Active << Sort::ByNumber << QStringList{};
    QTest::newRow("blanks around the name")
        << ""
        << " b " << Activity::All << Sort::ByNumber << QStringList{"Birne", "Be'ton"};
    QTest::newRow("number") << " 5 "
                            << "" << Activity::Active << Sort::ByNumber << QStringList{"Ober"};
    QTest::newRow("number of an inactive row") << "6"
                                               << "" << Activity::Active << Sort::ByNumber << QStringList{};
    QTest::newRow("number of the built-in row") << "0"
                                                << "" << Activity::All << Sort::ByNumber << QStringList{};
    QTest::newRow("number and name") << "5"
                                     << "Z" << Activity::All << Sort::ByNumber << QStringList{};
}

void TestCatalogueTable::liste()
{
    QFETCH(QString, nummer);
    QFETCH(QString, name);
    QFETCH(Activity, aktivitaet);
    QFETCH(Sort, sortierung);
    QFETCH(QStringList, erwartet);
    CataloguePlant p;
    p.fuellen("Lagerstellen", {"Öl", "apfel", "Zwiebel", "Äpfel", "Ober", "-Birne", "Be'ton", "%ig"});
    // Stored out of number order, so that only the sort puts them in it.
    p.exec("insert into Lagerstellen (nummer, bezeichnung, aktiv, status) values (20, 'öl', 1, 0), "
           "(9, 'ÖL', 1, 0)");
    const CatalogueTable t("Lagerstellen", true);
    const auto l = t.listing({nummer, name, aktivitaet}, sortierung);
    QVERIFY(!l.refusal);
    DataControl dat("dat");
    dat.setDatabase(p.db());
    dat.setRecordSource(l.sql, l.binds);
    QVERIFY(dat.refresh());
    QCOMPARE(namen(dat), erwartet);
}

// A number filter with letters is refused as the old engine refused it, before anything is read.
void TestCatalogueTable::zahlFilterMitBuchstaben()
{
    const auto l = CatalogueTable("Gebinde", true).listing({"1a", "S", Activity::Active}, Sort::ByNumber);
    QCOMPARE(l.refusal.code, 3464);
    QCOMPARE(l.refusal.text, QStringLiteral("Datentypen im Kriterienausdruck unverträglich."));
}

void TestCatalogueTable::nextNumber_data()
{
    QTest::addColumn<QList<int>>("nummern"); // besides the built-in row 0; negative: inactive
    QTest::addColumn<bool>("eingebaut");
    QTest::addColumn<qint64>("erwartet");
    QTest::newRow("empty table") << QList<int>{} << false << qint64(1);
    QTest::newRow("built-in row only") << QList<int>{} << true << qint64(1);
    QTest::newRow("one above the highest") << QList<int>{1, 7, 3} << true << qint64(8);
    QTest::newRow("inactive rows count") << QList<int>{1, -12} << true << qint64(13);
    QTest::newRow("998") << QList<int>{998} << true << qint64(999);
    QTest::newRow("999 proposes 0") << QList<int>{999} << true << qint64(0);
    QTest::newRow("above 999 proposes 0") << QList<int>{1500} << true << qint64(0);
}

void TestCatalogueTable::nextNumber()
{
    QFETCH(QList<int>, nummern);
    QFETCH(bool, eingebaut);
    QFETCH(qint64, erwartet);
    CataloguePlant p;
    if (!eingebaut)
        p.exec("delete from Kostenstellen");
    for (const int n : nummern)
        p.exec("insert into Kostenstellen (nummer, bezeichnung, aktiv) values (?, 'x', ?)", {qAbs(n), n < 0 ? 0 : 1});
    QCOMPARE(CatalogueTable("Kostenstellen", true).nextNumber(p.db()), erwartet);
}

// A new row or a change of the second of two rows, with an instance's further field and the
// record stamps.
void TestCatalogueTable::speichern_data()
{
    QTest::addColumn<bool>("neu");
    QTest::addColumn<bool>("stempel");
    QTest::addColumn<QString>("anmerkung");
    QTest::addColumn<QVariant>("aktiv");
    QTest::newRow("new, stamped") << true << true << "Notiz" << QVariant(1);
    QTest::newRow("new, unstamped") << true << false << "Notiz" << QVariant(0);
    QTest::newRow("change, stamped") << false << true << "Notiz" << QVariant(0);
    QTest::newRow("change, remark emptied is Null") << false << true << "" << QVariant(1);
    QTest::newRow("change, other activity written back") << false << false << "Notiz" << QVariant(2);
}

void TestCatalogueTable::speichern()
{
    QFETCH(bool, neu);
    QFETCH(bool, stempel);
    QFETCH(QString, anmerkung);
    QFETCH(QVariant, aktiv);
    CataloguePlant p;
    Clock::set(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    g().BenutzerNr = 7;
    p.fuellen("Lagerstellen", {"Silo", "Halle"});
    p.exec("update Lagerstellen set Anmerkung = 'alt', Art = 1 where nummer = 2");
    const CatalogueTable t("Lagerstellen", stempel);
    DataControl dat("dat");
    alleZeilen(t, dat, p);
    QVERIFY(dat.moveTo(1));
    const qint64 schluessel = t.save(dat, neu ? Save::Insert : Save::Change, {7, "Scheune", aktiv, anmerkung},
                                     [&] { dat.setField(QStringLiteral("Art"), 3); });

    QCOMPARE(p.zeilen("Lagerstellen"), neu ? 4 : 3);
    QCOMPARE(schluessel, neu ? 4 : 3);
    QCOMPARE(p.wert("select nummer || '|' || bezeichnung || '|' || aktiv || '|' || status || '|' || Art || '|' || "
                    "ifnull(Anmerkung, 'NULL') from Lagerstellen where lnummer = ?",
                    {schluessel})
                 .toString(),
             QStringLiteral("7|Scheune|%1|0|3|%2").arg(aktiv.toInt()).arg(anmerkung.isEmpty() ? "NULL" : anmerkung));
    const QString stempelText = QStringLiteral("7|20260304|050607");
    QCOMPARE(p.wert("select LNrAenderung || '|' || DatumAenderung || '|' || UhrzeitAenderung from Lagerstellen "
                    "where lnummer = ?",
                    {schluessel})
                 .toString(),
             stempel ? stempelText : QString());
    QCOMPARE(p.wert("select LNrAnlage || '|' || DatumAnlage || '|' || UhrzeitAnlage from Lagerstellen "
                    "where lnummer = ?",
                    {schluessel})
                 .toString(),
             stempel && neu ? stempelText : QString());
    // The row it came from is untouched by a new row.
    if (neu)
        QCOMPARE(p.wert("select bezeichnung || Art || Anmerkung from Lagerstellen where nummer = 2").toString(),
                 QStringLiteral("Halle1alt"));

    // The list shows the saved row: a new one at the end, a change in its place, with the stamp
    // written before it (the row is read again when it is edited).
    QCOMPARE(dat.modus(), DataControl::Modus::Browse);
    QCOMPARE(dat.recordCount(), neu ? 3 : 2);
    const int zeile = neu ? 2 : 1;
    QCOMPARE(dat.value(zeile, "bezeichnung").toString(), QStringLiteral("Scheune"));
    QCOMPARE(dat.value(zeile, "lnummer").toLongLong(), schluessel);
    if (!neu)
        QCOMPARE(dat.value(zeile, "LNrAenderung").isNull(), !stempel);
}

// A number another row holds is refused on a new row and on a change; a row keeps its own.
void TestCatalogueTable::doppelteNummer_data()
{
    QTest::addColumn<bool>("neu");
    QTest::addColumn<int>("zeile"); // the current row of the list
    QTest::addColumn<qint64>("nummer");
    QTest::addColumn<bool>("abgelehnt");
    QTest::newRow("new with a used number") << true << 1 << qint64(2) << true;
    QTest::newRow("new with the built-in row's 0") << true << 1 << qint64(0) << true;
    QTest::newRow("new with a free number") << true << 1 << qint64(3) << false;
    QTest::newRow("change to another row's number") << false << 0 << qint64(2) << true;
    QTest::newRow("change keeping its own number") << false << 1 << qint64(2) << false;
}

void TestCatalogueTable::doppelteNummer()
{
    QFETCH(bool, neu);
    QFETCH(int, zeile);
    QFETCH(qint64, nummer);
    QFETCH(bool, abgelehnt);
    CataloguePlant p;
    p.fuellen("Gebinde", {"Sack", "Kiste"});
    const QString vorher = PlantTest::rows(p.db(), "Gebinde");
    const CatalogueTable t("Gebinde", true);
    DataControl dat("dat");
    alleZeilen(t, dat, p);
    QVERIFY(dat.moveTo(zeile));
    const CatalogueTable::Row r{nummer, "Palette", 1, {}};
    if (!abgelehnt) {
        t.save(dat, neu ? Save::Insert : Save::Change, r);
        QCOMPARE(p.wert("select count(*) from Gebinde where nummer = ? and bezeichnung = 'Palette'", {nummer}).toInt(),
                 1);
        return;
    }
    try {
        t.save(dat, neu ? Save::Insert : Save::Change, r);
        QFAIL("saved a used number");
    } catch (const DbError &e) {
        QCOMPARE(e.kind, DbError::Kind::DuplicateKey);
    }
    QCOMPARE(PlantTest::rows(p.db(), "Gebinde"), vorher); // no stamp either
    QCOMPARE(dat.recordCount(), 2);
    QCOMPARE(dat.modus(), DataControl::Modus::Browse);
}

// A failure after the row was written (the engine refusing the change, the stamp of a new row, an
// instance's field) leaves the table and the list as they were.
void TestCatalogueTable::allesOderNichts_data()
{
    QTest::addColumn<bool>("neu");
    QTest::addColumn<QString>("feld"); // the instance's further field
    QTest::newRow("change refused after its stamp") << false << "Art";
    QTest::newRow("stamp of the new row refused") << true << "Art";
    QTest::newRow("change, instance field fails") << false << "gibtsnicht";
    QTest::newRow("new, instance field fails") << true << "gibtsnicht";
}

void TestCatalogueTable::allesOderNichts()
{
    QFETCH(bool, neu);
    QFETCH(QString, feld);
    CataloguePlant p;
    g().BenutzerNr = 7;
    p.fuellen("Lagerstellen", {"Silo", "Halle"});
    // Any update that leaves a row named "Fehler" fails: the write of a change, the stamp of a new row.
    p.exec("create trigger nein before update on Lagerstellen when new.bezeichnung = 'Fehler' "
           "begin select raise(abort, 'nein'); end");
    const QString vorher = PlantTest::rows(p.db(), "Lagerstellen");
    const CatalogueTable t("Lagerstellen", true);
    DataControl dat("dat");
    alleZeilen(t, dat, p);
    QVERIFY(dat.moveTo(1));
    const CatalogueTable::Row r{neu ? 3 : 2, "Fehler", 1, "Notiz"};
    QVERIFY_THROWS_EXCEPTION(DbError,
                             t.save(dat, neu ? Save::Insert : Save::Change, r, [&] { dat.setField(feld, 3); }));
    QCOMPARE(PlantTest::rows(p.db(), "Lagerstellen"), vorher);
    QCOMPARE(dat.modus(), DataControl::Modus::Browse);
    QCOMPARE(namen(dat), (QStringList{"Silo", "Halle"}));
    // Nothing is left open: the next save goes through.
    t.save(dat, Save::Insert, {3, "Scheune", 1, {}});
    QCOMPARE(p.zeilen("Lagerstellen"), 4);
}

QTEST_MAIN(TestCatalogueTable)
#include "tst_cataloguetable.moc"
