// The fuel pumps and the maintenance jobs, two catalogue editors of the biogas plant opened from
// the master-data window: the pumps' list (numbers kept as text, a number filter with wildcards),
// the number proposals, the checks of both catalogues, what a save stores, and deletes that the
// records naming a row refuse.
#include "masterdata/eingabe.h"
#include "masterdata/vorlagenanlage.h"

#include "common/datacontrol.h"
#include "common/defaults.h"
#include "operations/stammwartungsarbeit.h"
#include "operations/stammzapfsaeulen.h"
#include "ui/filtergrid.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The biogas template with the fuel article Diesel (number 4711), a lubricant that is no
// fuel-station article, pumps 1, 2 and 10 (2 inactive) and the jobs 1 and 2.
class KatalogAnlage : public Anlage
{
public:
    KatalogAnlage() : Anlage(true)
    {
        StandardwerteLaden();
        exec(
            "insert into Artikel (aktiv, \"kürzel\", bezeichnung, TankstellenArtikel) values (1, '4711', 'Diesel', 1)");
        diesel = wert("select lnummer from Artikel where \"kürzel\" = '4711'").toLongLong();
        exec("insert into Artikel (aktiv, \"kürzel\", bezeichnung, TankstellenArtikel) values (1, '900', 'Öl', 0)");
        for (const auto &[n, name, aktiv] :
             {std::tuple{"1", "Hof", 1}, std::tuple{"2", "Alt", 0}, std::tuple{"10", "Halle", 1}})
            exec("insert into \"Zapfsäulen\" (Status, Aktiv, \"Kürzel\", Bezeichnung, Artikel, Anmerkung) values "
                 "(0, ?, ?, ?, ?, 'alt')",
                 {aktiv, QString::fromUtf8(n), QString::fromUtf8(name), diesel});
        for (int n : {1, 2})
            exec("insert into Wartungsarbeit (Status, Aktiv, Nummer, Bezeichnung, Arbeitsbereich, Mitarbeiter, "
                 "Fahrzeug, Analyse, Intervall, Anmerkung) values (0, 1, ?, ?, ?, ?, ?, ?, 30, 'alt')",
                 {n, QStringLiteral("Ölwechsel %1").arg(n), g().StdLNrArbeitsbereiche, g().StdLNrKunden,
                  g().StdLNrFahrzeuge, g().StdLNrAnalyse});
        StammZapfsaeulen::registrieren();
        StammWartungsarbeit::registrieren();
    }

    Katalogformular *oeffnenKatalog(const QString &knoten)
    {
        Katalogformular *ed = editor<Katalogformular>(knoten);
        if (!ed)
            qFatal("fixture: no editor for %s", qPrintable(knoten));
        return ed;
    }
    // The numbers the list shows, in its order.
    static QString liste(Katalogformular *ed)
    {
        QStringList n;
        for (int r = 0; r < ed->dat->recordCount(); ++r)
            n << ed->dat->value(r, ed->parameter().nummerSpalte.name).toString();
        return n.join(u',');
    }

    qint64 diesel = 0;
};

QLineEdit *zeile(Katalogformular *ed, const QString &feld)
{
    auto *w = ed->findChild<QWidget *>(feld);
    if (!w)
        qFatal("no field %s", qPrintable(feld));
    auto *l = qobject_cast<QLineEdit *>(w);
    return l ? l : w->findChild<QLineEdit *>();
}

} // namespace

class TestBetriebskataloge : public QObject
{
    Q_OBJECT
private slots:
    void pumpenliste_data();
    void pumpenliste();
    void neueNummer_data();
    void neueNummer();
    void pruefungen_data();
    void pruefungen();
    void pumpeSpeichern();
    void wartungsarbeitSpeichern();
    void langeMitarbeiterliste();
    void loeschen_data();
    void loeschen();
};

void TestBetriebskataloge::pumpenliste_data()
{
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("eintrag");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("active, sorted as text") << ""
                                            << "" << 0 << "1,10";
    QTest::newRow("all") << ""
                         << "" << 2 << "1,10,2";
    QTest::newRow("inactive") << ""
                              << "" << 1 << "2";
    QTest::newRow("a number matches itself only") << "1"
                                                  << "" << 2 << "1";
    QTest::newRow("wildcards of the old engine") << "1*"
                                                 << "" << 2 << "1,10";
    QTest::newRow("one-character wildcard") << "?"
                                            << "" << 2 << "1,2";
    QTest::newRow("percent is literal") << "1%"
                                        << "" << 2 << "";
    QTest::newRow("the built-in row's number lists nothing") << "0"
                                                             << "" << 2 << "";
    QTest::newRow("name as a prefix") << ""
                                      << "ha" << 2 << "10";
    QTest::newRow("name inside does not match") << ""
                                                << "alle" << 2 << "";
    QTest::newRow("both") << "1*"
                          << "H" << 0 << "1,10";
}

// The list never shows the built-in row; the number filter is a pattern of the old engine with
// nothing added, the name filter a prefix; numbers sort as text.
void TestBetriebskataloge::pumpenliste()
{
    QFETCH(QString, nummer);
    QFETCH(QString, name);
    QFETCH(int, eintrag);
    QFETCH(QString, erwartet);
    KatalogAnlage a;
    Katalogformular *ed = a.oeffnenKatalog(QStringLiteral("Zapfsäulen"));
    ed->cbo->setCurrentIndex(eintrag);
    ed->grd->filterCell(0)->setText(nummer);
    ed->grd->filterCell(1)->setText(name);
    ed->Anzeige();
    QCOMPARE(KatalogAnlage::liste(ed), erwartet);
}

void TestBetriebskataloge::neueNummer_data()
{
    QTest::addColumn<QString>("knoten");
    QTest::addColumn<QString>("vorher");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("pumps: one above the largest value") << "Zapfsäulen"
                                                        << ""
                                                        << "11";
    QTest::newRow("pumps: only the built-in row") << "Zapfsäulen"
                                                  << "delete from \"Zapfsäulen\" where aktiv <> -1"
                                                  << "1";
    QTest::newRow("pumps: 999 wraps to 0") << "Zapfsäulen"
                                           << "update \"Zapfsäulen\" set \"Kürzel\" = '999' where "
                                              "\"Kürzel\" = '2'"
                                           << "0";
    QTest::newRow("jobs") << "Wartungsarbeit"
                          << ""
                          << "3";
    QTest::newRow("jobs: 998 gives 999") << "Wartungsarbeit"
                                         << "update Wartungsarbeit set Nummer = 998 where Nummer = 2"
                                         << "999";
    QTest::newRow("jobs: 999 wraps to 0") << "Wartungsarbeit"
                                          << "update Wartungsarbeit set Nummer = 999 where Nummer = 2"
                                          << "0";
}

void TestBetriebskataloge::neueNummer()
{
    QFETCH(QString, knoten);
    QFETCH(QString, vorher);
    QFETCH(QString, erwartet);
    KatalogAnlage a;
    if (!vorher.isEmpty())
        a.exec(vorher);
    Katalogformular *ed = a.oeffnenKatalog(knoten);
    ed->cmdneu->click();
    QCOMPARE(ed->txtnummer->text(), erwartet);
}

void TestBetriebskataloge::pruefungen_data()
{
    QTest::addColumn<QString>("knoten");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("meldung"); // empty: accepted
    QTest::newRow("pump number 1000") << "Zapfsäulen"
                                      << "txtKürzel"
                                      << "1000"
                                      << "höchstens 999";
    QTest::newRow("pump number 999") << "Zapfsäulen"
                                     << "txtKürzel"
                                     << "999"
                                     << "";
    QTest::newRow("pump number in use") << "Zapfsäulen"
                                        << "txtKürzel"
                                        << "10"
                                        << "bereits einer anderen";
    QTest::newRow("pump number in use by an inactive pump") << "Zapfsäulen"
                                                            << "txtKürzel"
                                                            << "2"
                                                            << "bereits einer anderen";
    QTest::newRow("pump number of the built-in row") << "Zapfsäulen"
                                                     << "txtKürzel"
                                                     << "0"
                                                     << "";
    QTest::newRow("pump name empty") << "Zapfsäulen"
                                     << "txtbezeichnung"
                                     << ""
                                     << "Bezeichnung";
    QTest::newRow("pump name starting with a number") << "Zapfsäulen"
                                                      << "txtbezeichnung"
                                                      << "12 Diesel"
                                                      << "Bezeichnung";
    QTest::newRow("pump name starting with 0") << "Zapfsäulen"
                                               << "txtbezeichnung"
                                               << "0-Diesel"
                                               << "";
    QTest::newRow("pump article not at the station") << "Zapfsäulen"
                                                     << "cboArtikel"
                                                     << "Öl"
                                                     << "Tankstellenartikel";
    QTest::newRow("pump article empty") << "Zapfsäulen"
                                        << "cboArtikel"
                                        << ""
                                        << "Tankstellenartikel";
    QTest::newRow("pump article by its number") << "Zapfsäulen"
                                                << "cboArtikel"
                                                << "4711 Dies"
                                                << "";
    QTest::newRow("job number 1000") << "Wartungsarbeit"
                                     << "txtnummer"
                                     << "1000"
                                     << "zwischen 0 und 999";
    QTest::newRow("job number in use") << "Wartungsarbeit"
                                       << "txtnummer"
                                       << "1"
                                       << "";
    QTest::newRow("job name with digit and hyphen") << "Wartungsarbeit"
                                                    << "txtbezeichnung"
                                                    << "3-Achser"
                                                    << "Bezeichnung";
    QTest::newRow("job name with digits after") << "Wartungsarbeit"
                                                << "txtbezeichnung"
                                                << "Achser 3"
                                                << "";
    QTest::newRow("job interval 1000") << "Wartungsarbeit"
                                       << "txtIntervall"
                                       << "1000"
                                       << "Intervall";
    QTest::newRow("job vehicle emptied") << "Wartungsarbeit"
                                         << "cboFahrzeug"
                                         << ""
                                         << "Fahrzeug";
    QTest::newRow("job analysis unknown") << "Wartungsarbeit"
                                          << "cboAnalyse"
                                          << "Gülle"
                                          << "Analyse";
    QTest::newRow("job working area unknown") << "Wartungsarbeit"
                                              << "cboArbeitsbereich"
                                              << "Stall"
                                              << "Arbeitsbereich";
    QTest::newRow("job employee unknown") << "Wartungsarbeit"
                                          << "cboKunde"
                                          << "Niemand"
                                          << "Person";
}

// A refused field says why and keeps the new row from being stored; an accepted one is stored.
void TestBetriebskataloge::pruefungen()
{
    QFETCH(QString, knoten);
    QFETCH(QString, feld);
    QFETCH(QString, eingabe);
    QFETCH(QString, meldung);
    KatalogAnlage a;
    Katalogformular *ed = a.oeffnenKatalog(knoten);
    const QString tabelle = ed->parameter().tabelle;
    const int vorher = a.wert(QStringLiteral("select count(*) from \"%1\"").arg(tabelle)).toInt();
    ed->cmdneu->click();
    ed->txtbezeichnung->setText(QStringLiteral("Neu"));
    if (auto *p = qobject_cast<StammZapfsaeulen *>(ed))
        WindowFixture::tippen(p->artikel.cbo->lineEdit(), QStringLiteral("Diesel"), nullptr,
                              WindowFixture::zeichenweise());
    ScriptedDialogs &d = a.dialoge();
    if (!meldung.isEmpty())
        d.expectMessage(Dialogs::Answer::Ok, meldung);
    WindowFixture::tippen(zeile(ed, feld), eingabe, nullptr, WindowFixture::zeichenweise());
    WindowFixture::betreten(ed->txtbezeichnung == zeile(ed, feld) ? ed->txtnummer : ed->txtbezeichnung,
                            WindowFixture::Eingabe::Maus);
    if (meldung.isEmpty() || d.pending() > 0)
        ed->cmdok->click();
    QCoreApplication::processEvents();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(d.shown().size(), meldung.isEmpty() ? 0 : 1);
    QCOMPARE(ed->Modus, meldung.isEmpty() ? WindowMode::Change : WindowMode::New);
    QCOMPARE(a.wert(QStringLiteral("select count(*) from \"%1\"").arg(tabelle)).toInt(),
             vorher + (meldung.isEmpty() ? 1 : 0));
}

// A new pump stores its number as text and its article; a copy keeps the remark; a remark
// emptied on a stored pump is stored as nothing.
void TestBetriebskataloge::pumpeSpeichern()
{
    KatalogAnlage a;
    auto *ed = qobject_cast<StammZapfsaeulen *>(a.oeffnenKatalog(QStringLiteral("Zapfsäulen")));
    QVERIFY(ed);
    ed->cmdneu->click();
    QCOMPARE(ed->txtKuerzel->text(), QStringLiteral("11"));
    WindowFixture::tippen(ed->txtKuerzel, QStringLiteral("7"), nullptr, WindowFixture::zeichenweise());
    WindowFixture::tippen(ed->txtbezeichnung, QStringLiteral("Feld"), nullptr, WindowFixture::zeichenweise());
    WindowFixture::tippen(ed->artikel.cbo->lineEdit(), QStringLiteral("4711"), nullptr, WindowFixture::zeichenweise());
    WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
    ed->cmdok->click();
    QCOMPARE(a.dialoge().shown().size(), 0);
    QCOMPARE(a.wert("select \"Kürzel\" || '/' || typeof(\"Kürzel\") || '/' || Artikel || '/' || "
                    "ifnull(Anmerkung, 'null') || '/' || (LNrAnlage is not null) from \"Zapfsäulen\" where "
                    "Bezeichnung = 'Feld'")
                 .toString(),
             QStringLiteral("7/text/%1/null/1").arg(a.diesel));

    ed->cbo->setCurrentIndex(2);
    QVERIFY(ed->dat->moveTo(0));
    QCOMPARE(ed->txtanmerkung->toPlainText(), QStringLiteral("alt"));
    WindowFixture::betreten(ed->txtanmerkung, WindowFixture::Eingabe::Maus);
    ed->txtanmerkung->clear();
    QVERIFY(ed->dat->moveTo(1));
    QCOMPARE(a.wert("select count(*) from \"Zapfsäulen\" where Anmerkung is null and \"Kürzel\" = '1'").toInt(), 1);
}

// A new job shows the built-in rows in its four look-ups and interval 0, and is stored so; the
// look-ups and the interval of a stored job show again.
void TestBetriebskataloge::wartungsarbeitSpeichern()
{
    KatalogAnlage a;
    auto *ed = qobject_cast<StammWartungsarbeit *>(a.oeffnenKatalog(QStringLiteral("Wartungsarbeit")));
    QVERIFY(ed);
    a.exec("insert into Fahrzeuge (aktiv, nummer, bezeichnung) values (1, 3, 'Traktor')");
    const qint64 traktor = a.wert("select lnummer from Fahrzeuge where nummer = 3").toLongLong();
    ed->cmdneu->click();
    for (ParentLookup *l : {&ed->analyse, &ed->arbeitsbereich, &ed->fahrzeug})
        QVERIFY2(l->cbo->text().endsWith(QStringLiteral("nicht zugeordnet")), qPrintable(l->cbo->text()));
    QCOMPARE(ed->txtIntervall->text(), QStringLiteral("0"));
    WindowFixture::tippen(ed->txtbezeichnung, QStringLiteral("Filter"), nullptr, WindowFixture::zeichenweise());
    WindowFixture::tippen(ed->fahrzeug.cbo->lineEdit(), QStringLiteral("3"), nullptr, WindowFixture::zeichenweise());
    WindowFixture::tippen(ed->txtIntervall, QStringLiteral("90"), nullptr, WindowFixture::zeichenweise());
    WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
    ed->cmdok->click();
    QCOMPARE(a.dialoge().shown().size(), 0);
    QCOMPARE(a.wert("select Nummer || '/' || Fahrzeug || '/' || Intervall || '/' || (Analyse = ?) || (Arbeitsbereich = "
                    "?) || (Mitarbeiter = ?) || '/' || ifnull(Anmerkung, 'null') from Wartungsarbeit where "
                    "Bezeichnung = 'Filter'",
                    {g().StdLNrAnalyse, g().StdLNrArbeitsbereiche, g().StdLNrKunden})
                 .toString(),
             QStringLiteral("3/%1/90/111/null").arg(traktor));
    QCOMPARE(ed->fahrzeug.cbo->text(), QStringLiteral("  3 Traktor"));
    QCOMPARE(ed->txtIntervall->text(), QStringLiteral("90"));
}

// Over 150 employees and vehicles the job's lists are read as they are shown: a new job reads
// the built-in vehicle it shows alone, and the list, once shown, holds every vehicle in order of
// numbers; an employee and a vehicle far down the lists of entering are found by the name line
// and the number as they stand, saved, and shown when the job loads.
void TestBetriebskataloge::langeMitarbeiterliste()
{
    KatalogAnlage a;
    auto *ed = qobject_cast<StammWartungsarbeit *>(a.oeffnenKatalog(QStringLiteral("Wartungsarbeit")));
    QVERIFY(ed);
    adressenAnlegen(150, {QStringLiteral("ZuordnungMitarbeiter")});
    for (int i = 10; i < 160; ++i)
        a.exec("insert into Fahrzeuge (aktiv, nummer, bezeichnung) values (1, ?, ?)", {i, QStringLiteral("Wagen %1").arg(i)});
    const qint64 weit = a.wert("select lnummer from Kunden where kürzel = 'Z140'").toLongLong();
    const qint64 wagen = a.wert("select lnummer from Fahrzeuge where nummer = 140").toLongLong();
    ed->cmdneu->click();
    QVERIFY(ed->kunde.dat->rowCount() < 150);
    QCOMPARE(ed->fahrzeug.schluessel().toLongLong(), g().StdLNrFahrzeuge);
    QCOMPARE(ed->fahrzeug.dat->rowCount(), 1);
    const QList<qint64> fahrzeuge = a.ids("select lnummer from Fahrzeuge where aktiv = -1 or aktiv > 0 order by nummer");
    QCOMPARE(angeboteneListe(ed->fahrzeug.cbo), fahrzeuge);
    QCOMPARE(ed->fahrzeug.dat->currentRow(), fahrzeuge.indexOf(g().StdLNrFahrzeuge));
    WindowFixture::tippen(ed->txtbezeichnung, QStringLiteral("Filter"), nullptr, WindowFixture::zeichenweise());
    textNachschlagen(ed->kunde.cbo->lineEdit(), QStringLiteral("Zeile 140"), ed->txtbezeichnung);
    textNachschlagen(ed->fahrzeug.cbo->lineEdit(), QStringLiteral("140"), ed->txtbezeichnung);
    QCOMPARE(ed->kunde.cbo->text(), QStringLiteral("Z140 Zeile 140"));
    QCOMPARE(ed->fahrzeug.cbo->text(), QStringLiteral("140 Wagen 140"));
    ed->cmdok->click();
    QCOMPARE(a.dialoge().shown().size(), 0);
    QCOMPARE(a.wert("select Mitarbeiter from Wartungsarbeit where Bezeichnung = 'Filter'").toLongLong(), weit);
    QCOMPARE(a.wert("select Fahrzeug from Wartungsarbeit where Bezeichnung = 'Filter'").toLongLong(), wagen);

    ed->kunde.cbo->setText({});
    ed->Laden();
    QCOMPARE(ed->kunde.cbo->text(), QStringLiteral("Z140 Zeile 140"));
}

void TestBetriebskataloge::loeschen_data()
{
    QTest::addColumn<QString>("knoten");
    QTest::addColumn<QString>("verwendung"); // a record naming the first listed row, or none
    QTest::newRow("unused pump") << "Zapfsäulen"
                                 << "";
    QTest::newRow("pump of a fuelling") << "Zapfsäulen"
                                        << "Zapfsäule";
    QTest::newRow("unused job") << "Wartungsarbeit"
                                << "";
    QTest::newRow("job of a maintenance") << "Wartungsarbeit"
                                          << "Wartungsarbeit";
}

// The database refuses to delete a row that a record names: the delete message, nothing gone.
void TestBetriebskataloge::loeschen()
{
    QFETCH(QString, knoten);
    QFETCH(QString, verwendung);
    KatalogAnlage a;
    Katalogformular *ed = a.oeffnenKatalog(knoten);
    const QString tabelle = ed->parameter().tabelle;
    const qint64 erste = ed->dat->value(0, QStringLiteral("lnummer")).toLongLong();
    if (!verwendung.isEmpty())
        a.exec(QStringLiteral("insert into \"Vorgänge\" (Art, nummer, Datum1, \"%1\") values (42, 1, '20240101', ?)")
                   .arg(verwendung),
               {erste});
    ScriptedDialogs &d = a.dialoge();
    d.expectMessage(Dialogs::Answer::Yes, QStringLiteral("wirklich gelöscht"));
    if (!verwendung.isEmpty())
        d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("nicht gelöscht"));
    ed->cmdloeschen->click();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(a.wert(QStringLiteral("select count(*) from \"%1\" where lnummer = ?").arg(tabelle), {erste}).toInt(),
             verwendung.isEmpty() ? 0 : 1);
}

QTEST_MAIN(TestBetriebskataloge)
#include "tst_betriebskataloge.moc"
