#include "artikelfixture.h"
#include "ui/accesskeys.h"
#include "katalogfixture.h"

#include "common/datacontrol.h"
#include "common/texte.h"
#include "masterdata/preiszeile.h"
#include "platform/settingsstore.h"
#include "platform/vbcolor.h"
#include "support/anderswo.h"
#include "ui/colorswatch.h"
#include "ui/datefield.h"
#include "ui/filtergrid.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/windows.h"

#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTextEdit>

// Takes the address of a file the window asks the desktop to open.
class UrlFang : public QObject
{
    Q_OBJECT
public slots:
    void oeffnen(const QUrl &u) { url = u; }

public:
    QUrl url;
};

class TestArtikel : public QObject
{
    Q_OBJECT
private slots:
    void staffelpreis_data();
    void staffelpreis();
    void listenfilter_data();
    void listenfilter();
    void filterZeigtAenderungAnderswo_data();
    void filterZeigtAenderungAnderswo();
    void nachschlagen_data();
    void nachschlagen();
    void abgelehntMitTaste_data();
    void abgelehntMitTaste();
    void satzpruefungSeiteUndReihenfolge();
    void beschriftungen_data();
    void beschriftungen();
    void preiszeilen_data();
    void preiszeilen();
    void preiseBleibenBeimBlaettern();
    void blaetternMitEingabefehler();
    void formate_data();
    void formate();
    void laden();
    void ladenOhnePreisliste();
    void ladenUngueltigeWerte();
    void zeilenwechsel();
    void abbrechenTrotzAbgelehnterEingabe_data();
    void abbrechenTrotzAbgelehnterEingabe();
    void fenster();
    void tabUndEnter();
    void enterInNachschlagefeld();
    void schliessenSchreibtNurAenderungen_data();
    void schliessenSchreibtNurAenderungen();
    void okNurNachAenderung_data();
    void okNurNachAenderung();
};

namespace {

Currency c(double v)
{
    return Currency::fromDouble(v);
}

// A money or quantity column's value for the fixture.
QVariant cv(double v)
{
    return QVariant::fromValue(c(v));
}

QStringList liste(artikel *w)
{
    QStringList out;
    for (int r = 0; r < w->datArtikel->recordCount(); ++r)
        out << w->datArtikel->value(r, QStringLiteral("kürzel")).toString();
    return out;
}

LookupCombo *combo(artikel *w, const QString &name)
{
    return w->findChild<LookupCombo *>(name);
}

QString meldung(const QString &element)
{
    return textlesen(QStringLiteral("artikel"), element, {}, QStringLiteral("fehler1"));
}

// Moves to the list's row as a click does.
void zeileWaehlen(artikel *w, int zeile)
{
    WindowFixture::betreten(w->grdArtikel, WindowFixture::Eingabe::Maus);
    w->grdArtikel->setCurrentIndex(w->grdArtikel->model()->index(zeile, 0));
    QCoreApplication::processEvents();
}

} // namespace

// ---- the tier rule beside the window -----------------------------------------------------------

void TestArtikel::staffelpreis_data()
{
    QTest::addColumn<double>("menge");
    QTest::addColumn<double>("preis2");
    QTest::addColumn<double>("preis3");
    QTest::addColumn<double>("erwartet");
    // Thresholds 10, 50, 100; prices 12 (list), 11, preis2, preis3.
    QTest::newRow("unter der ersten Stufe") << 5.0 << 10.0 << 9.0 << 12.0;
    QTest::newRow("Stufe 1 genau erreicht") << 10.0 << 10.0 << 9.0 << 11.0;
    QTest::newRow("Stufe 2") << 50.0 << 10.0 << 9.0 << 10.0;
    QTest::newRow("Stufe 3") << 100.0 << 10.0 << 9.0 << 9.0;
    QTest::newRow("Stufe 3 ohne Preis: Stufe 2") << 100.0 << 10.0 << 0.0 << 10.0;
    QTest::newRow("Stufen 2 und 3 ohne Preis") << 100.0 << 0.0 << 0.0 << 11.0;
    QTest::newRow("negative Menge") << -5.0 << 10.0 << 9.0 << 12.0;
}

void TestArtikel::staffelpreis()
{
    QFETCH(double, menge);
    QFETCH(double, preis2);
    QFETCH(double, preis3);
    QFETCH(double, erwartet);
    const TierThresholds s{c(10), c(50), c(100)};
    QCOMPARE(::tierPrice(c(menge), s, {c(12), c(11), c(preis2), c(preis3)}), c(erwartet));
    // An empty threshold or price never holds; an empty list price is 0.
    QCOMPARE(::tierPrice(c(500), {c(10), std::nullopt, c(100)}, {std::nullopt, c(11), c(10), std::nullopt}), c(11));
    QCOMPARE(::tierPrice(c(1), s, {}), Currency());
}

// ---- list, filter, sort ---------------------------------------------------------------------------

void TestArtikel::listenfilter_data()
{
    QTest::addColumn<QString>("kuerzel");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("eintrag");
    QTest::addColumn<int>("sortierspalte");
    QTest::addColumn<QStringList>("erwartet");
    const QStringList aktive{"A1", "a2", "B11", "B_1", "C'1"};
    QTest::newRow("alle aktiven nach Kürzel") << ""
                                              << "" << 0 << 0 << aktive;
    QTest::newRow("nach Bezeichnung") << ""
                                      << "" << 0 << 1 << QStringList{"A1", "a2", "B_1", "B11", "C'1"};
    QTest::newRow("Kürzel ohne Groß und Klein") << "a"
                                                << "" << 0 << 0 << QStringList{"A1", "a2"};
    QTest::newRow("Kürzel mit Leerzeichen") << "  b1 "
                                            << "" << 0 << 0 << QStringList{"B11"};
    QTest::newRow("Unterstrich wörtlich") << "b_"
                                          << "" << 0 << 0 << QStringList{"B_1"};
    QTest::newRow("Prozent wörtlich") << ""
                                      << "birne 5%" << 0 << 0 << QStringList{};
    QTest::newRow("Prozent getroffen") << ""
                                       << "birne 50%" << 0 << 0 << QStringList{"B_1"};
    QTest::newRow("Stern: enthält") << ""
                                    << "*rot" << 0 << 0 << QStringList{"B11"};
    QTest::newRow("Fragezeichen: ein Zeichen") << ""
                                               << "?pfel" << 0 << 0 << QStringList{"A1", "a2"};
    QTest::newRow("Klammer wörtlich") << ""
                                      << "Birne [" << 0 << 0 << QStringList{"B11"};
    QTest::newRow("Anführungszeichen") << "c'"
                                       << "O'B" << 0 << 0 << QStringList{"C'1"};
    QTest::newRow("Umlaut ohne Groß und Klein") << ""
                                                << "ä" << 0 << 0 << QStringList{"a2"};
    QTest::newRow("nur Blanks") << "   "
                                << "  " << 0 << 0 << aktive;
    QTest::newRow("beide Zellen") << "a"
                                  << "äp" << 0 << 0 << QStringList{"a2"};
    QTest::newRow("inaktive") << ""
                              << "" << 1 << 0 << QStringList{"X1"};
    QTest::newRow("alle") << ""
                          << "" << 2 << 0 << aktive + QStringList{"X1"};
    QTest::newRow("nichts") << "zz"
                            << "" << 0 << 0 << QStringList{};
}

void TestArtikel::listenfilter()
{
    QFETCH(QString, kuerzel);
    QFETCH(QString, name);
    QFETCH(int, eintrag);
    QFETCH(int, sortierspalte);
    QFETCH(QStringList, erwartet);
    ArtikelAnlage a;
    a.artikelAnlegen("A1", "Apfel");
    a.artikelAnlegen("a2", "Äpfel grün");
    a.artikelAnlegen("B_1", "Birne 50%");
    a.artikelAnlegen("B11", "Birne [rot]");
    a.artikelAnlegen("C'1", "O'Brien Saat");
    a.artikelAnlegen("X1", "Xylit", {{"Aktiv", 0}});
    artikel *w = a.oeffnen();
    QVERIFY(w);
    QCOMPARE(liste(w), (QStringList{"A1", "a2", "B11", "B_1", "C'1"}));
    QCOMPARE(w->txtKuerzel->text(), QStringLiteral("A1"));

    QHeaderView *kopf = w->grdArtikel->horizontalHeader();
    QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {},
                      QPoint(kopf->sectionViewportPosition(sortierspalte) + 5, 5));
    QCOMPARE(w->SortierSpalte, sortierspalte == 1 ? QStringLiteral("Bezeichnung") : QStringLiteral("Kürzel"));
    w->cboArtikel->setCurrentIndex(eintrag);
    schreiben(w->grdArtikel->filterCell(0), kuerzel);
    schreiben(w->grdArtikel->filterCell(1), name);
    QCOMPARE(liste(w), erwartet);
    // The typed text is bound, never part of the query.
    QString bedingung = QStringLiteral("aktiv <> -1");
    if (!kuerzel.trimmed().isEmpty())
        bedingung += QStringLiteral(" and \"kürzel\" like ? escape '\\'");
    if (!name.trimmed().isEmpty())
        bedingung += QStringLiteral(" and \"bezeichnung\" like ? escape '\\'");
    if (eintrag < 2)
        bedingung += QStringLiteral(" and aktiv = %1").arg(1 - eintrag);
    QCOMPARE(w->Filterbedingung, bedingung);
    // The first article listed is shown; with none, the fields are empty and off.
    QCOMPARE(w->txtKuerzel->text(), erwartet.value(0));
    QCOMPARE(w->txtKuerzel->isEnabled(), !erwartet.isEmpty());
    QCOMPARE(w->cboEinheit->isEnabled(), !erwartet.isEmpty());
    QCOMPARE(w->txtanmerkung->isEnabled(), !erwartet.isEmpty());
    QCOMPARE(a.env.dialogs().shown().size(), 0);
}

// A keystroke in the filter that keeps the shown article first shows it as stored now: what
// another workstation changed in its row or its prices since it was loaded.
void TestArtikel::filterZeigtAenderungAnderswo_data()
{
    QTest::addColumn<QString>("anderswo");
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<QString>("preis");
    QTest::newRow("nothing changed") << "" << "111" << "2,50";
    QTest::newRow("its row") << "update Artikel set barcode = '999' where lnummer = ?" << "999" << "2,50";
    QTest::newRow("a price") << "update Preise set preis = 35000 where artikel = ?" << "111" << "3,50";
}

void TestArtikel::filterZeigtAenderungAnderswo()
{
    QFETCH(QString, anderswo);
    QFETCH(QString, barcode);
    QFETCH(QString, preis);
    ArtikelAnlage a;
    const qint64 apfel = a.artikelAnlegen("A1", "Apfel", {{"barcode", "111"}});
    a.artikelAnlegen("B1", "Birne");
    a.preis(apfel, 1, 2.5);
    artikel *w = a.oeffnen();
    QVERIFY(w);
    QCOMPARE(w->txtBarCode->text(), QStringLiteral("111"));
    if (!anderswo.isEmpty())
        Anderswo::ausfuehren({anderswo}, {apfel});
    schreiben(w->grdArtikel->filterCell(1), QStringLiteral("Ap"));
    QCOMPARE(liste(w), QStringList{"A1"});
    QCOMPARE(w->txtKuerzel->text(), QStringLiteral("A1"));
    QCOMPARE(w->txtBarCode->text(), barcode);
    QCOMPARE(w->txtPreis[0]->text(), preis);
    QCOMPARE(a.env.dialogs().shown().size(), 0);
}

// ---- look-up fields ------------------------------------------------------------------------------

void TestArtikel::nachschlagen_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<int>("seite");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("anzeige"); // the resolved row, else empty
    QTest::addColumn<QString>("element"); // the refusal's message element, else empty
    QTest::newRow("Einheit nach Name") << "cboEinheit" << 0 << "Tonne"
                                       << "  3 Tonne"
                                       << "";
    QTest::newRow("Einheit nach Nummer") << "cboEinheit" << 0 << "2"
                                         << "  2 Kilogramm"
                                         << "";
    QTest::newRow("Einheit wie angezeigt") << "cboEinheit" << 0 << "  5 Liter"
                                           << "  5 Liter"
                                           << "";
    QTest::newRow("Einheit: Name gefiltert, Schreibung falsch") << "cboEinheit" << 0 << "tonne"
                                                                << ""
                                                                << "cboeinheit";
    QTest::newRow("Einheit: vier Ziffern, die ersten drei zählen") << "cboEinheit" << 0 << "1234"
                                                                   << ""
                                                                   << "cboeinheit";
    QTest::newRow("Einheit leer") << "cboEinheit" << 0 << ""
                                  << ""
                                  << "cboeinheit";
    QTest::newRow("Artikelgruppe") << "cboartikelgruppe" << 0 << "3"
                                   << "  3 Saatgut"
                                   << "";
    QTest::newRow("Lagerstelle") << "cbolagerstelle" << 0 << "Hauptlager"
                                 << "  1 Hauptlager"
                                 << "";
    QTest::newRow("Gebinde 2 nach Name") << "cbogebinde2" << 0 << "Sack"
                                         << "  1 Sack"
                                         << "";
    QTest::newRow("Gebinde inaktiv") << "cbogebinde1" << 0 << "5"
                                     << ""
                                     << "cbogebinde";
    QTest::newRow("Gebinde 3 unbekannt") << "cbogebinde3" << 0 << "9"
                                         << ""
                                         << "cbogebinde";
    QTest::newRow("Standort") << "cbostandort" << 2 << "Hof"
                              << "  1 Hof"
                              << "";
    QTest::newRow("Standort unbekannt") << "cbostandort" << 2 << "7"
                                        << ""
                                        << "cbostandort";
    QTest::newRow("Lieferant nach Namenszeile") << "cboLieferant" << 2 << "Landhandel Meier"
                                                << "L1 Landhandel Meier"
                                                << "";
    // A letter typed first filters by name line, which no short name passes.
    QTest::newRow("Lieferant: Kürzel getippt") << "cboLieferant" << 2 << "L1"
                                               << ""
                                               << "cbolieferant";
    QTest::newRow("Lieferant eingebaut") << "cboLieferant" << 2 << "0"
                                         << "0 nicht zugeordnet"
                                         << "";
    QTest::newRow("Lieferant inaktiv") << "cboLieferant" << 2 << "L2"
                                       << ""
                                       << "cbolieferant";
    QTest::newRow("Kunde ist kein Lieferant") << "cboLieferant" << 2 << "K1"
                                              << ""
                                              << "cbolieferant";
}

// Typed into the field as a user types, then left for the list: the row it names, or the field's
// message with the focus back in the field.
void TestArtikel::nachschlagen()
{
    QFETCH(QString, feld);
    QFETCH(int, seite);
    QFETCH(QString, getippt);
    QFETCH(QString, anzeige);
    QFETCH(QString, element);
    ArtikelAnlage a;
    a.artikelAnlegen("A1", "Apfel");
    artikel *w = a.oeffnen();
    QVERIFY(w);
    LookupCombo *cbo = combo(w, feld);
    QVERIFY(cbo);
    w->tabArtikel->setCurrentIndex(seite);
    WindowFixture::betreten(cbo, WindowFixture::Eingabe::Maus);
    const QString vorher = cbo->tag();
    cbo->lineEdit()->selectAll();
    QTest::keyClick(cbo->lineEdit(), Qt::Key_Backspace);
    schreiben(cbo->lineEdit(), getippt);
    if (!element.isEmpty())
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung(element));
    WindowFixture::betreten(w->grdArtikel, WindowFixture::Eingabe::Maus);
    QCOMPARE(a.env.dialogs().pending(), 0);
    if (element.isEmpty()) {
        QCOMPARE(cbo->text(), anzeige);
        QCOMPARE(cbo->tag(), QString::number(cbo->dataControl()->field(QStringLiteral("lnummer")).toLongLong()));
        QCOMPARE(w->EingabeFehler, 0);
        QCOMPARE(a.env.dialogs().shown().size(), 0);
    } else {
        QCOMPARE(a.env.dialogs().shown().size(), 1);
        QCOMPARE(a.env.dialogs().shown().first().title, MessageTitle(1));
        QVERIFY(a.env.dialogs().shown().first().text.endsWith(
            textlesen(QStringLiteral("artikel"), element, {}, QStringLiteral("fehler2"))));
        QCOMPARE(cbo->tag(), vorher);
        QCOMPARE(w->EingabeFehler, 1);
        QCOMPARE(w->tabArtikel->currentIndex(), seite);
        QTRY_VERIFY(cbo->isAncestorOf(QApplication::focusWidget()));
    }
}

// A refused entry left by a real key (Tab, or Enter stepping on) with a real message box over
// the main window, which takes the activation and gives it back: the focus is back in the field
// with the refused text, not in the next one, and the next key goes there.
void TestArtikel::abgelehntMitTaste_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<int>("enterAlsTab");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("element");
    QTest::newRow("Einheit, Tab") << "cboEinheit" << 0 << "1234"
                                  << "cboeinheit";
    QTest::newRow("Einheit, Enter") << "cboEinheit" << 1 << "1234"
                                    << "cboeinheit";
    QTest::newRow("Gebinde 3, Tab") << "cbogebinde3" << 0 << "9"
                                    << "cbogebinde";
    QTest::newRow("Gebinde 3, Enter") << "cbogebinde3" << 1 << "9"
                                      << "cbogebinde";
}

void TestArtikel::abgelehntMitTaste()
{
    QFETCH(QString, feld);
    QFETCH(int, enterAlsTab);
    QFETCH(QString, getippt);
    QFETCH(QString, element);
    ArtikelAnlage a;
    a.artikelAnlegen("A1", "Apfel");
    artikel *w = a.oeffnen();
    QVERIFY(w);
    LookupCombo *cbo = combo(w, feld);
    QVERIFY(cbo);
    WindowFixture::betreten(cbo, WindowFixture::Eingabe::Maus);
    g().EnterAlsTab = enterAlsTab;
    a.echteMeldungen();
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung(element));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    schreiben(QApplication::focusWidget(), getippt);
    QTest::keyClick(QApplication::focusWidget(), enterAlsTab == 1 ? Qt::Key_Return : Qt::Key_Tab);
    QTRY_COMPARE(a.env.dialogs().shown().size(), 1);
    QTest::qWait(300); // whatever the activation and the focus events still do
    g().EnterAlsTab = 0;
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(QApplication::focusWidget(), cbo->lineEdit());
    QCOMPARE(cbo->text(), getippt);
    QCOMPARE(w->EingabeFehler, 1);
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QStringLiteral("x"),
                        Qt::NoModifier);
    QCOMPARE(cbo->text(), getippt + u'x');
}

// The record check stops at the first wrong field of its order, brings that field's page to the
// front and gives it the focus; the supplier comes after the unit.
void TestArtikel::satzpruefungSeiteUndReihenfolge()
{
    ArtikelAnlage a;
    a.artikelAnlegen("A1", "Apfel");
    artikel *w = a.oeffnen();
    QVERIFY(w);
    w->cboLieferant->setText(QStringLiteral("niemand"));
    w->tabArtikel->setCurrentIndex(1);
    w->FeldPruefung = 1;
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung("cbolieferant"));
    w->kontrollierenartikel();
    QCOMPARE(w->EingabeFehler, 1);
    QCOMPARE(w->tabArtikel->currentIndex(), 2);
    QTRY_VERIFY(w->cboLieferant->isAncestorOf(QApplication::focusWidget()));

    w->cboEinheit->setText(QString());
    w->tabArtikel->setCurrentIndex(1);
    w->FeldPruefung = 1;
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung("cboeinheit"));
    w->kontrollierenartikel();
    QCOMPARE(a.env.dialogs().shown().size(), 2);
    QCOMPARE(w->tabArtikel->currentIndex(), 0);
    QTRY_VERIFY(w->cboEinheit->isAncestorOf(QApplication::focusWidget()));
    // A disarmed check skips its field and rearms; the chain stops on the earlier failure.
    w->FeldPruefung = 0;
    w->kontrollierenartikel();
    QCOMPARE(a.env.dialogs().shown().size(), 2);
    QCOMPARE(w->FeldPruefung, 1);
}

// What the unit and the first two containers write on a match, by the price basis chosen and the
// dry-matter settlement.
void TestArtikel::beschriftungen_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<bool>("proEinheit");
    QTest::addColumn<bool>("tm");
    // content of unit, container 1, container 2; option 1, option 2; tier label; price heading
    QTest::addColumn<QStringList>("erwartet");
    QTest::newRow("Einheit, Preis pro Einheit")
        << "cboEinheit"
        << "3" << true << false << QStringList{"Tonne", "", "", "pro Tonne", "", " Tonne", "Preis pro Tonne"};
    QTest::newRow("Einheit eingebaut") << "cboEinheit"
                                       << "0" << true << false << QStringList{"", "", "", "", "", "", "Preis"};
    QTest::newRow("Einheit, Preis pro Gebinde")
        << "cboEinheit"
        << "3" << false << false << QStringList{"Tonne", "", "", "pro Tonne", "", "", "Preis"};
    QTest::newRow("Gebinde 1, Preis pro Gebinde")
        << "cbogebinde1"
        << "Sack" << false << false
        << QStringList{"", "Sack", "", "pro Kilogramm", "pro Sack", " Sack", "Preis pro Sack"};
    QTest::newRow("Gebinde 2") << "cbogebinde2"
                               << "Palette" << true << false
                               << QStringList{
                                      "", "", "Palette", "pro Kilogramm", "", " Kilogramm", "Preis pro Kilogramm"};
    QTest::newRow("Einheit, nach Trockenmasse")
        << "cboEinheit"
        << "3" << true << true
        << QStringList{"Tonne TM", "", "", "pro Tonne TM", "", " Tonne TM", "Preis pro Tonne TM"};
}

void TestArtikel::beschriftungen()
{
    QFETCH(QString, feld);
    QFETCH(QString, getippt);
    QFETCH(bool, proEinheit);
    QFETCH(bool, tm);
    QFETCH(QStringList, erwartet);
    ArtikelAnlage a;
    a.artikelAnlegen("A1", "Apfel", {{"Verrechnungeinheit", proEinheit ? 1 : 0}, {"verrechnungtm", tm ? 1 : 0}});
    artikel *w = a.oeffnen();
    QVERIFY(w);
    // Kilogram, no container: as loaded.
    QCOMPARE(w->optverrechnung1->text(), tm ? QStringLiteral("pro Kilogramm TM") : QStringLiteral("pro Kilogramm"));
    LookupCombo *cbo = combo(w, feld);
    WindowFixture::betreten(cbo, WindowFixture::Eingabe::Maus);
    cbo->lineEdit()->selectAll();
    QTest::keyClicks(cbo->lineEdit(), getippt);
    WindowFixture::betreten(w->grdArtikel, WindowFixture::Eingabe::Maus);
    QCOMPARE(a.env.dialogs().shown().size(), 0);
    const QStringList ist{w->txtinhalteinheit1->text(), w->txtinhalteinheit2->text(), w->txtinhalteinheit3->text(),
                          w->optverrechnung1->text(),   w->optverrechnung2->text(),   w->txtmenge1bezeichnung->text(),
                          w->panPreis->text()};
    QCOMPARE(ist, erwartet);
    QCOMPARE(w->txtmenge3bezeichnung->text(), w->txtmenge1bezeichnung->text());
}

// ---- price rows ---------------------------------------------------------------------------------

void TestArtikel::preiszeilen_data()
{
    QTest::addColumn<QList<int>>("weitere"); // lists besides the template's list 1
    QTest::addColumn<int>("maximum");
    QTest::newRow("3 Listen") << QList<int>{3, 2} << 1;
    QTest::newRow("5 Listen") << QList<int>{2, 3, 4, 5} << 1;
    QTest::newRow("7 Listen") << QList<int>{7, 2, 3, 4, 5, 6} << 3;
}

void TestArtikel::preiszeilen()
{
    QFETCH(QList<int>, weitere);
    QFETCH(int, maximum);
    ArtikelAnlage a;
    a.preislisten(weitere);
    a.preislisten({9}, false);
    a.exec("update Preislisten set aktiv = 0 where nummer = 9");
    const qint64 id = a.artikelAnlegen("A1", "Apfel");
    a.preis(id, 2, 4.5, 4.25);
    artikel *w = a.oeffnen();
    QVERIFY(w);
    const int n = int(weitere.size()) + 1;
    QCOMPARE(w->PreiszeilenAnzahl, n);
    QCOMPARE(w->vsbpreislisten->minimum(), 1);
    QCOMPARE(w->vsbpreislisten->maximum(), maximum);
    QCOMPARE(w->vsbpreislisten->focusPolicy() == Qt::NoFocus, n <= 5);
    // In the order of their numbers; the inactive list has no row; a missing price is 0.
    QCOMPARE(w->panpreisliste[0]->text(), QStringLiteral("  1 Standardpreisliste"));
    QCOMPARE(w->panpreisliste[1]->text(), QStringLiteral("  2 Liste 2"));
    QCOMPARE(w->panbn[1]->text(), QStringLiteral("netto"));
    QCOMPARE(w->txtPreis[1]->value(), c(4.5));
    QCOMPARE(w->txtpreis1[1]->value(), c(4.25));
    QCOMPARE(w->txtPreis[0]->value(), Currency());
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(w->txtPreis[i]->isEnabled(), i < n);
        QCOMPARE(w->txtpreis3[i]->isEnabled(), i < n);
        QCOMPARE(w->panpreisliste[i]->text().isEmpty(), i >= n);
        if (i >= n) {
            QVERIFY(!w->txtPreis[i]->value());
            QCOMPARE(w->txtPreis[i]->palette().color(QPalette::Base), fromVbColor(g().Feldfarbe));
        }
    }
    if (n == 7) {
        w->vsbpreislisten->setValue(3);
        QCOMPARE(w->ErstePreiszeile, 3);
        QCOMPARE(w->panpreisliste[0]->text(), QStringLiteral("  3 Liste 3"));
        QCOMPARE(w->panpreisliste[4]->text(), QStringLiteral("  7 Liste 7"));
        // The validity shown is that of the list in the row entered.
        w->tabArtikel->setCurrentIndex(1);
        WindowFixture::betreten(w->txtpreis2[1], WindowFixture::Eingabe::Maus);
        QCOMPARE(w->AktuellePreiszeile, 2);
        QCOMPARE(w->txtDatumVon->value(), QStringLiteral("20240104"));
        QCOMPARE(w->panDatum->text(), QStringLiteral("Gültigkeit der Preisliste 4"));
    }
    QCOMPARE(a.env.dialogs().shown().size(), 0);
}

// A price entered in a row stays with its list when the rows are scrolled away and back.
void TestArtikel::preiseBleibenBeimBlaettern()
{
    ArtikelAnlage a;
    a.preislisten({2, 3, 4, 5, 6, 7});
    a.artikelAnlegen("A1", "Apfel");
    artikel *w = a.oeffnen();
    QVERIFY(w);
    w->tabArtikel->setCurrentIndex(1);
    WindowFixture::betreten(w->txtpreis1[1], WindowFixture::Eingabe::Maus);
    w->txtpreis1[1]->selectAll();
    QTest::keyClicks(w->txtpreis1[1], QStringLiteral("12,5"));
    w->vsbpreislisten->setValue(2);
    QCOMPARE(w->Preiszeilen[1].preis1, c(12.5));
    QCOMPARE(w->panpreisliste[0]->text(), QStringLiteral("  2 Liste 2"));
    QCOMPARE(w->txtpreis1[0]->value(), c(12.5));
    QCOMPARE(w->txtpreis1[1]->value(), Currency());
    w->vsbpreislisten->setValue(1);
    QCOMPARE(w->txtpreis1[1]->value(), c(12.5));
    QCOMPARE(a.env.dialogs().shown().size(), 0);
}

// A wrong field stops the scroll: its message once, the rows where they were.
void TestArtikel::blaetternMitEingabefehler()
{
    ArtikelAnlage a;
    a.preislisten({2, 3, 4, 5, 6, 7});
    a.artikelAnlegen("A1", "Apfel");
    artikel *w = a.oeffnen();
    QVERIFY(w);
    w->cbogebinde2->setText(QStringLiteral("9"));
    w->FeldPruefung = 1;
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung("cbogebinde"));
    w->vsbpreislisten->setValue(3);
    QCOMPARE(a.env.dialogs().shown().size(), 1);
    QCOMPARE(w->vsbpreislisten->value(), 1);
    QCOMPARE(w->ErstePreiszeile, 1);
    QCOMPARE(w->panpreisliste[0]->text(), QStringLiteral("  1 Standardpreisliste"));
    QVERIFY(w->vsbpreislisten->isEnabled());
}

// ---- formats ------------------------------------------------------------------------------------

void TestArtikel::formate_data()
{
    QTest::addColumn<int>("stellen");
    QTest::addColumn<QString>("menge");
    QTest::addColumn<QString>("preis");
    QTest::newRow("0") << 0 << "1.235"
                       << "1.235";
    QTest::newRow("1") << 1 << "1.234,6"
                       << "1.234,6";
    QTest::newRow("2") << 2 << "1.234,57"
                       << "1.234,57";
    QTest::newRow("3") << 3 << "1.234,568"
                       << "1.234,568";
    QTest::newRow("4") << 4 << "1.234,5678"
                       << "1.234,5678";
    QTest::newRow("5: unverändert") << 5 << "1.234,57"
                                    << "1.234,5678";
    QTest::newRow("-1: unverändert") << -1 << "1.234,57"
                                     << "1.234,5678";
}

// The decimals of quantities and prices change how a value shows, never the value; an empty field
// stays empty, and price rows without a list take the format too.
void TestArtikel::formate()
{
    QFETCH(int, stellen);
    QFETCH(QString, menge);
    QFETCH(QString, preis);
    ArtikelAnlage a;
    const qint64 id =
        a.artikelAnlegen("A1", "Apfel", {{"Inhalt1", cv(1234.5678)}, {"Inhalt3", cv(7)}, {"kommapreis", 4}});
    a.preis(id, 1, 1234.5678);
    artikel *w = a.oeffnen();
    QVERIFY(w);
    QCOMPARE(w->txtinhalt1->text(), QStringLiteral("1.234,57"));
    w->MengenFormat(stellen);
    w->PreisFormat(stellen);
    QCOMPARE(w->txtinhalt1->text(), menge);
    QCOMPARE(w->txtinhalt1->value(), c(1234.5678));
    QCOMPARE(w->txtinhalt2->text(), QString());
    QVERIFY(!w->txtinhalt2->value());
    QCOMPARE(w->txtPreis[0]->text(), preis);
    QCOMPARE(w->txtPreis[0]->value(), c(1234.5678));
    if (stellen >= 0 && stellen <= 4)
        QCOMPARE(w->txtpreis2[4]->displayFormat(), w->txtPreis[0]->displayFormat());
}

// ---- load ---------------------------------------------------------------------------------------

// The load's cases with everything stored: captions of kg and a sack, the tier headings, the
// dry-matter boxes that exclude each other, the cash-desk font, the chart, the article text.
void TestArtikel::laden()
{
    ArtikelAnlage a;
    a.preislisten({2});
    const qint64 gebinde1 = a.schluessel("Gebinde", 1);
    a.artikelAnlegen("A1", "Apfel",
                     {{"gebinde1", gebinde1},
                      {"gebinde2", a.schluessel("Gebinde", 2)},
                      {"Verrechnungeinheit", 0},
                      {"menge1", cv(0)},
                      {"menge2", cv(2.5)},
                      {"Menge3", cv(1000)},
                      {"verrechnungtm", 1},
                      {"Verrechnungtmbasis", 1},
                      {"Text", "Apfel"},
                      {"Schriftname", "DejaVu Serif"},
                      {"Schriftgröße", cv(14)},
                      {"Schriftfett", -1},
                      {"Schriftkursiv", 0},
                      {"Schriftfarbe", 255},
                      {"Hintergrundfarbe", 0xFF0000},
                      {"GrafikFarbe", 0x00FF00},
                      {"punktgröße", 4},
                      {"strichstärke", 1},
                      {"Standort", a.schluessel("Standorte", 1)},
                      {"artikeltext",
                       "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\viewkind4\\uc1\\pard\\b Hallo\\b0  Welt\\par }"},
                      {"Anmerkung", QVariant()}});
    // An article shown before: none of its values may stay.
    a.artikelAnlegen("00", "Vorher", {{"Anmerkung", "alt"}, {"bild", "alt.bmp"}, {"punktgröße", 9}});
    artikel *w = a.oeffnen();
    QVERIFY(w);
    QCOMPARE(w->txtKuerzel->text(), QStringLiteral("00"));
    zeileWaehlen(w, 1);
    QCOMPARE(w->txtKuerzel->text(), QStringLiteral("A1"));
    QVERIFY(w->LoadComplete);

    QVERIFY(w->optverrechnung2->isChecked());
    QCOMPARE(w->optverrechnung1->text(), QStringLiteral("pro Kilogramm"));
    QCOMPARE(w->optverrechnung2->text(), QStringLiteral("pro Sack"));
    QCOMPARE(w->txtmenge2bezeichnung->text(), QStringLiteral(" Sack"));
    QCOMPARE(w->panPreis->text(), QStringLiteral("Preis pro Sack"));
    QCOMPARE(w->txtinhalteinheit1->text(), QStringLiteral("Kilogramm"));
    QCOMPARE(w->txtinhalteinheit2->text(), QStringLiteral("Sack"));
    QCOMPARE(w->txtinhalteinheit3->text(), QStringLiteral("Palette"));
    // Tiers: unused, 2.5, 1000 written plainly.
    QCOMPARE(w->panpreis1->text(), textlesen("artikel", "txtmenge1", {}, "staffel"));
    QCOMPARE(w->panpreis2->text(), textlesen("artikel", "txtmenge", {}, "preis") + "\n2.5");
    QCOMPARE(w->panpreis3->text(), textlesen("artikel", "txtmenge", {}, "preis") + "\n1000");
    // Both dry-matter boxes stored: the basis wins.
    QVERIFY(w->chktmbasis->isChecked());
    QVERIFY(!w->chkTM->isChecked());
    QCOMPARE(w->cbostandort->text(), QStringLiteral("  1 Hof"));
    QCOMPARE(w->cbogebinde1->tag(), QString::number(gebinde1));
    QCOMPARE(w->txtText->font().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(w->txtText->font().pointSizeF(), 14.0);
    QVERIFY(w->txtText->font().bold());
    QCOMPARE(w->txtschrift->text(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(w->txtText->palette().color(QPalette::Text), QColor(255, 0, 0));
    QCOMPARE(w->txthintergrund->color(), QColor(0, 0, 255));
    QCOMPARE(w->txtFarbe->color(), QColor(0, 255, 0));
    QCOMPARE(w->cbopunktgroesse->currentIndex(), 4);
    QCOMPARE(w->rtfArtikelText->toPlainText(), QStringLiteral("Hallo Welt"));
    QTextCursor t(w->rtfArtikelText->document());
    t.movePosition(QTextCursor::NextCharacter);
    QVERIFY(t.charFormat().font().bold());
    QCOMPARE(w->txtanmerkung->toPlainText(), QString());
    QCOMPARE(w->txtbild->text(), QString());
    QCOMPARE(a.env.dialogs().shown().size(), 0);

    // Back to the first: its font name is empty, so the design's font comes back.
    zeileWaehlen(w, 0);
    QVERIFY(w->txtText->font().family() != QLatin1String("DejaVu Serif"));
    QVERIFY(!w->txtText->font().bold());
    QCOMPARE(w->cbopunktgroesse->currentIndex(), 9);
    QCOMPARE(w->txtanmerkung->toPlainText(), QStringLiteral("alt"));

    // A load while the save holds the lock changes nothing and frees the lock.
    w->LadenSperre = 1;
    zeileWaehlen(w, 1);
    QCOMPARE(w->txtKuerzel->text(), QStringLiteral("00"));
    w->ladenartikel();
    QCOMPARE(w->txtKuerzel->text(), QStringLiteral("00"));
    QCOMPARE(w->LadenSperre, 0);
    w->ladenartikel();
    QCOMPARE(w->txtKuerzel->text(), QStringLiteral("A1"));
}

// Without an active price list the load stops with its message; nothing of the article before
// stays, and the article is marked as not completely loaded.
void TestArtikel::ladenOhnePreisliste()
{
    ArtikelAnlage a;
    a.artikelAnlegen("A1", "Apfel", {{"Standort", a.schluessel("Standorte", 1)}, {"Anmerkung", "eins"}});
    artikel *w = a.oeffnen();
    QVERIFY(w);
    QVERIFY(w->LoadComplete);
    a.exec("update Preislisten set aktiv = 0");
    a.env.dialogs().expectMessage(
        Dialogs::Answer::Ok, textlesen("artikel", "Allgemein", "laden", "fehler", 3021, "Kein aktueller Datensatz."));
    w->ladenartikel();
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(a.env.dialogs().shown().first().title, MessageTitle(2));
    QVERIFY(!w->LoadComplete);
    QCOMPARE(w->PreiszeilenAnzahl, 0);
    QVERIFY(!w->txtPreis[0]->isEnabled());
    // Steps before the price rows were done, those after were not.
    QCOMPARE(w->txtKuerzel->text(), QStringLiteral("A1"));
    QCOMPARE(w->cbostandort->text(), QString());
    QCOMPARE(w->txtanmerkung->toPlainText(), QString());
}

// Stored values a field cannot take, and references that name nothing: the step is passed over,
// the field stays empty (never the article before), no message.
void TestArtikel::ladenUngueltigeWerte()
{
    ArtikelAnlage a;
    a.artikelAnlegen("A1", "Apfel",
                     {{"Standort", a.schluessel("Standorte", 1)},
                      {"Lieferant", a.wert("select lnummer from Kunden where \"kürzel\" = 'L1'")},
                      {"kommamenge", 4},
                      {"Inhalt1", cv(1.5)}});
    a.artikelAnlegen("B1", "Birne",
                     {{"Standort", 999},
                      {"Lieferant", QVariant()},
                      {"kommamenge", 7},
                      {"Inhalt1", cv(1.5)},
                      {"Aktiv", 5},
                      {"strichstärke", 6},
                      {"Verrechnungeinheit", QVariant()}});
    artikel *w = a.oeffnen();
    QVERIFY(w);
    QCOMPARE(w->cboLieferant->text(), QStringLiteral("L1 Landhandel Meier"));
    QCOMPARE(w->txtinhalt1->text(), QStringLiteral("1,5000"));
    // The record check resolves each field as shown: the supplier by its short name.
    w->FeldPruefung = 1;
    w->kontrollierenartikel();
    QCOMPARE(w->EingabeFehler, 0);
    QCOMPARE(w->FeldPruefung, 1);
    w->cboArtikel->setCurrentIndex(2);
    zeileWaehlen(w, 1);
    QCOMPARE(w->txtKuerzel->text(), QStringLiteral("B1"));
    QCOMPARE(a.env.dialogs().shown().size(), 0);
    QVERIFY(w->LoadComplete);
    QCOMPARE(w->cbostandort->text(), QString());
    QCOMPARE(w->cbostandort->tag(), QString());
    QCOMPARE(w->cboLieferant->text(), QString());
    QCOMPARE(w->cboLieferant->tag(), QString());
    // Decimals outside 0 to 4 show as stored and leave the patterns alone.
    QCOMPARE(w->txtkommamenge->value(), c(7));
    QCOMPARE(w->txtinhalt1->text(), QStringLiteral("1,5000"));
    QVERIFY(!w->chkaktiv->isChecked());
    QCOMPARE(w->cbostrichstaerke->currentIndex(), -1);
    QVERIFY(w->optverrechnung2->isChecked());
}

// ---- frame --------------------------------------------------------------------------------------

// Leaving an article whose field was changed checks it: a wrong field keeps the list on it with
// one message; an article left untouched is passed over whatever it holds.
void TestArtikel::zeilenwechsel()
{
    ArtikelAnlage a;
    a.artikelAnlegen("A1", "Apfel");
    a.artikelAnlegen("B1", "Birne");
    artikel *w = a.oeffnen();
    QVERIFY(w);
    WindowFixture::betreten(w->cboEinheit, WindowFixture::Eingabe::Maus);
    w->cboEinheit->lineEdit()->selectAll();
    QTest::keyClicks(w->cboEinheit->lineEdit(), QStringLiteral("999"));
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung("cboeinheit"));
    QTest::mouseClick(w->grdArtikel->viewport(), Qt::LeftButton, {},
                      w->grdArtikel->visualRect(w->grdArtikel->model()->index(1, 0)).center());
    QTRY_COMPARE(a.env.dialogs().shown().size(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(w->datArtikel->currentRow(), 0);
    QCOMPARE(w->txtKuerzel->text(), QStringLiteral("A1"));
    QTRY_VERIFY(w->cboEinheit->isAncestorOf(QApplication::focusWidget()));

    w->cboEinheit->lineEdit()->selectAll();
    QTest::keyClicks(w->cboEinheit->lineEdit(), QStringLiteral("3"));
    QTest::mouseClick(w->grdArtikel->viewport(), Qt::LeftButton, {},
                      w->grdArtikel->visualRect(w->grdArtikel->model()->index(1, 0)).center());
    QTRY_COMPARE(w->txtKuerzel->text(), QStringLiteral("B1"));
    QCOMPARE(a.env.dialogs().shown().size(), 1);
    QCOMPARE(w->cboEinheit->text(), QStringLiteral("  2 Kilogramm"));
}

// "Abbrechen" of a new article gives it up while a field still holds an entry it refused: the
// click reaches the button, no message comes again, nothing is stored and the list's article is
// shown.
void TestArtikel::abbrechenTrotzAbgelehnterEingabe_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("element");
    QTest::newRow("a unit that is none") << "cboEinheit" << "999" << "cboeinheit";
    QTest::newRow("decimals out of range") << "txtkommamenge" << "9" << "txtkommamenge";
    QTest::newRow("a content that is no number") << "txtinhalt1" << "1.2" << "txtinhalt";
}

void TestArtikel::abbrechenTrotzAbgelehnterEingabe()
{
    QFETCH(QString, feld);
    QFETCH(QString, getippt);
    QFETCH(QString, element);
    ArtikelAnlage a;
    a.artikelAnlegen("A1", "Apfel");
    artikel *w = a.oeffnen();
    QVERIFY(w);
    const int vorher = a.wert("select count(*) from Artikel").toInt();
    QTest::mouseClick(w->cmdneu, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(w->Bearbeitungsmodus, WindowMode::New);
    // The new article's number first, which the window enters with the focus.
    schreiben(w->txtKuerzel, QStringLiteral("N1"));
    QWidget *f = w->findChild<QWidget *>(feld);
    QVERIFY(f);
    QWidget *zeile = qobject_cast<LookupCombo *>(f) ? static_cast<QWidget *>(static_cast<LookupCombo *>(f)->lineEdit()) : f;
    WindowFixture::betreten(zeile, WindowFixture::Eingabe::Maus);
    QTest::keyClick(zeile, Qt::Key_A, Qt::ControlModifier);
    schreiben(zeile, getippt);
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung(element));
    QTest::keyClick(zeile, Qt::Key_Tab);
    QTRY_COMPARE(a.env.dialogs().shown().size(), 1);
    QTRY_VERIFY(f->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == f);
    QCOMPARE(a.env.dialogs().pending(), 0);
    QTest::mouseClick(w->cmdschliessen, Qt::LeftButton);
    QTest::qWait(100);
    QCOMPARE(a.env.dialogs().shown().size(), 1);
    QCOMPARE(w->Bearbeitungsmodus, WindowMode::Change);
    QCOMPARE(w->txtKuerzel->text(), QStringLiteral("A1"));
    QCOMPARE(a.wert("select count(*) from Artikel").toInt(), vorher);
    QVERIFY(w->isVisible());
}

// Opened by name, the window shows the active articles, the first page and the caption for
// changing; the read-only right and the settings it reads; F1, the stored sort, Escape and the
// frame.
void TestArtikel::fenster()
{
    ArtikelAnlage a;
    a.artikelAnlegen("B1", "Apfel");
    a.artikelAnlegen("A1", "Birne");
    a.exec("update Einstellungen set BioVorluxVerwenden = 1");
    g().Rechte = Rights(QString(24, u'1'), true);
    artikel *w = a.oeffnen();
    QVERIFY(w);
    QCOMPARE(TestEnvironment::activityLog().last(), QStringLiteral("Artikel bearbeiten"));
    QCOMPARE(w->tabArtikel->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->grdArtikel));
    QCOMPARE(w->nurLesenRecht(), -1);
    QVERIFY(!w->cmdneu->isEnabled() && !w->cmdok->isEnabled());
    QVERIFY(w->txttextbiovorlux->isVisibleTo(w));
    QCOMPARE(w->cboFontSize->itemText(0), QStringLiteral("8"));
    QCOMPARE(w->cboFontSize->count(), std::min<int>(int(QFontDatabase::families().size()), 67));
    QCOMPARE(w->cbopunktgroesse->count(), 11);
    QCOMPARE(w->cbostrichstaerkesoll->count(), 6);
    QCOMPARE(AccessKeys::plain(w->cmdschliessen->text()), QStringLiteral("Schließen"));

    // The help page opens where one is installed.
    {
        QFile seite(QDir(g().installFolder).filePath(QStringLiteral("artikel.HTM")));
        QVERIFY(seite.open(QIODevice::WriteOnly));
    }
    UrlFang hilfe;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &hilfe, "oeffnen");
    QTest::keyClick(w->grdArtikel, Qt::Key_F1);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QVERIFY2(hilfe.url.toLocalFile().endsWith(QStringLiteral("artikel.HTM")), qPrintable(hilfe.url.toString()));

    // The order by name is kept for the next window. One Escape closes the window from any
    // field, also from a look-up whose list is down (the list closes on the way).
    w->grdArtikel_HeadClick(1);
    QCOMPARE(liste(w), (QStringList{"B1", "A1"}));
    WindowFixture::betreten(w->cboEinheit, WindowFixture::Eingabe::Maus);
    w->cboEinheit->dropDown();
    QTest::keyClick(w->cboEinheit->lineEdit(), Qt::Key_Escape);
    QVERIFY(!w->cboEinheit->isDroppedDown());
    QTRY_VERIFY(!WindowFactory::find(WindowName::Articles));
    QCOMPARE(a.buehne.flaeche->subWindowList().size(), 0);
    g().Rechte = Rights();
    w = a.oeffnen();
    QVERIFY(w);
    QCOMPARE(w->SortierSpalte, QStringLiteral("Bezeichnung"));
    QCOMPARE(liste(w), (QStringList{"B1", "A1"}));
    QCOMPARE(w->nurLesenRecht(), 0);
    // Its frame closes it as well.
    Windows::frameOf(w)->close();
    QTRY_VERIFY(!WindowFactory::find(WindowName::Articles));
}

// Tab reaches every control that takes the focus, over all four pages and back to the list; with
// Enter as Tab the look-up fields lead on as their table says.
void TestArtikel::tabUndEnter()
{
    ArtikelAnlage a;
    a.artikelAnlegen("A1", "Apfel");
    artikel *w = a.oeffnen();
    QVERIFY(w);
    QSet<QWidget *> erreicht;
    WindowFixture::betreten(w->grdArtikel, WindowFixture::Eingabe::Maus);
    for (int i = 0; i < 200; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QWidget *f = QApplication::focusWidget();
        if (f == w->grdArtikel)
            break;
        for (QWidget *p = f; p && p != w; p = p->parentWidget())
            erreicht << p;
    }
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->grdArtikel));
    for (QWidget *f : std::initializer_list<QWidget *>{
             w->cboArtikel, w->cmdschliessen, w->chkaktiv, w->txtKuerzel, w->cboartikelgruppe, w->chkfix3,
             w->txtkommapreis, w->optverrechnung1, w->txtPreis[0], w->txttmabschlag, w->cboLieferant, w->txtFarbe,
             w->cbostrichstaerkesoll, w->cboFontname, w->rtfArtikelText, w->txtanmerkung, w->txtBarCode})
        QVERIFY2(erreicht.contains(f), qPrintable(f->objectName()));
    QVERIFY(!erreicht.contains(w->txtPreis[1])); // a row without a price list is off
    QCOMPARE(a.env.dialogs().shown().size(), 0);

    g().EnterAlsTab = 1;
    w->tabArtikel->setCurrentIndex(0);
    WindowFixture::betreten(w->cboartikelgruppe, WindowFixture::Eingabe::Maus);
    for (QWidget *ziel :
         std::initializer_list<QWidget *>{w->cboEinheit, w->cbolagerstelle, w->cbogebinde1, w->txtinhalt1}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY2(ziel->isAncestorOf(QApplication::focusWidget()) || ziel == QApplication::focusWidget(),
                 qPrintable(ziel->objectName()));
    }
    w->tabArtikel->setCurrentIndex(2);
    WindowFixture::betreten(w->cboLieferant, WindowFixture::Eingabe::Maus);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QVERIFY(w->cbostandort->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->txtzeile));
    // Enter in the list goes into the article.
    WindowFixture::betreten(w->grdArtikel, WindowFixture::Eingabe::Maus);
    QTest::keyClick(w->grdArtikel, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->txtKuerzel));
    QCOMPARE(a.env.dialogs().shown().size(), 0);
}

// Enter in a look-up whose list shows the typed start takes that row and goes on to the next field
// with its text selected, so the next letters replace it; leaving then says nothing.
void TestArtikel::enterInNachschlagefeld()
{
    ArtikelAnlage a;
    a.artikelAnlegen("A1", "Apfel");
    artikel *w = a.oeffnen();
    QVERIFY(w);
    g().EnterAlsTab = 1;
    w->tabArtikel->setCurrentIndex(0);
    WindowFixture::tippen(w->cboartikelgruppe, QStringLiteral("Fu"), nullptr, WindowFixture::geklickt());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    WindowFixture::warten();
    QVERIFY2(w->cboEinheit->isAncestorOf(QApplication::focusWidget()),
             qPrintable(QApplication::focusWidget()->objectName()));
    QCOMPARE(w->cboartikelgruppe->tag(), QString::number(a.schluessel("Artikelgruppen", 2)));
    QCOMPARE(w->cboEinheit->lineEdit()->selectedText(), w->cboEinheit->text());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Kilo"));
    WindowFixture::warten();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    WindowFixture::warten();
    QVERIFY(w->cbolagerstelle->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(w->cboEinheit->tag(), QString::number(a.schluessel("Einheiten", 2)));
    QCOMPARE(w->cboartikelgruppe->text().trimmed(), QStringLiteral("2 Futtermittel"));
    QCOMPARE(a.env.dialogs().texts(), QStringList());
}

// Escape from a field of the shown article, or "Schließen", closes the window: a change is stored
// only when the user says so (with a new change stamp), dropped when not, and "Abbrechen" keeps the
// window with what was typed; an article only looked at closes without a question and keeps its
// stamp. Ok, enabled once the article differs from its load, stores the change and the window
// stays.
void TestArtikel::schliessenSchreibtNurAenderungen_data()
{
    QTest::addColumn<QString>("weg"); // Escape, Schliessen, Ok
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("antwort"); // -1: no question expected
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<bool>("offen");
    const int ja = int(Dialogs::Answer::Yes), nein = int(Dialogs::Answer::No), abbrechen = int(Dialogs::Answer::Cancel);
    QTest::newRow("Escape, yes") << "Escape" << "Apfelmus" << ja << "Apfelmus" << false;
    QTest::newRow("Escape, no") << "Escape" << "Apfelmus" << nein << "Apfel" << false;
    QTest::newRow("Escape, cancel") << "Escape" << "Apfelmus" << abbrechen << "Apfel" << true;
    QTest::newRow("Schließen, yes") << "Schliessen" << "Apfelmus" << ja << "Apfelmus" << false;
    QTest::newRow("Schließen, no") << "Schliessen" << "Apfelmus" << nein << "Apfel" << false;
    QTest::newRow("unchanged") << "Escape" << "Apfel" << -1 << "Apfel" << false;
    QTest::newRow("Ok") << "Ok" << "Apfelmus" << -1 << "Apfelmus" << true;
}
void TestArtikel::schliessenSchreibtNurAenderungen()
{
    QFETCH(QString, weg);
    QFETCH(QString, name);
    QFETCH(int, antwort);
    QFETCH(QString, gespeichert);
    QFETCH(bool, offen);
    ArtikelAnlage a;
    const qint64 k = a.artikelAnlegen("A1", "Apfel");
    a.exec("update Artikel set LNrAenderung = 3, DatumAenderung = '20200101' where lnummer = ?", {k});
    artikel *w = a.oeffnen();
    QVERIFY(w);
    QVERIFY(!w->cmdok->isEnabled());
    w->tabArtikel->setCurrentIndex(0);
    WindowFixture::tippen(w->txtbezeichnung, name, nullptr, WindowFixture::ueberschrieben());
    QCOMPARE(w->cmdok->isEnabled(), name != u"Apfel");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    WindowFixture::warten();
    const QString frage = QStringLiteral("Der Artikel wurde geändert. Sollen die Änderungen gespeichert werden?");
    if (antwort >= 0)
        a.env.dialogs().expectMessage(Dialogs::Answer(antwort), frage);
    if (weg == u"Escape")
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else if (weg == u"Schliessen")
        QTest::mouseClick(w->cmdschliessen, Qt::LeftButton);
    else
        QTest::mouseClick(w->cmdok, Qt::LeftButton);
    WindowFixture::warten();
    if (offen)
        QVERIFY(WindowFactory::find(WindowName::Articles));
    else
        QVERIFY(QTest::qWaitFor([] { return !WindowFactory::find(WindowName::Articles); }, 2000));
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(a.env.dialogs().texts(), antwort >= 0 ? QStringList{frage} : QStringList());
    const QString stempel = gespeichert == name && name != u"Apfel"
                                ? QStringLiteral("%1|%2|7").arg(gespeichert, QDate::currentDate().toString(u"yyyyMMdd"))
                                : gespeichert + QStringLiteral("|20200101|3");
    QCOMPARE(a.wert("select bezeichnung || '|' || DatumAenderung || '|' || LNrAenderung from Artikel where "
                    "lnummer = ?",
                    {k})
                 .toString(),
             stempel);
    if (offen && weg == u"Ok") {
        QVERIFY(!w->cmdok->isEnabled());
        QCOMPARE(w->txtbezeichnung->text(), name);
    }
    if (offen && weg != u"Ok") {
        QCOMPARE(w->txtbezeichnung->text(), name);
        a.env.dialogs().expectMessage(Dialogs::Answer::No, frage);
        QVERIFY(Windows::frameOf(w)->close());
    }
}

// Ok of the shown article is enabled while its pages differ from what its load showed: a field
// only entered, or a change typed back, leaves Ok grey and Enter from the last field goes back
// to the list, as for the unchanged article; a typed price, a ticked box or a chosen look-up
// enable Ok, Enter from the last field goes to Ok, and Ok (or Escape, which still asks) stores it.
void TestArtikel::okNurNachAenderung_data()
{
    QTest::addColumn<QString>("schritt");
    QTest::addColumn<bool>("okEin");
    QTest::addColumn<QString>("weg"); // Ok, Escape
    QTest::addColumn<QString>("spalte"); // read from the plant file after the window is done
    QTest::addColumn<QString>("gespeichert");
    QTest::newRow("fields only entered") << "betreten" << false << "Escape" << "bezeichnung" << "Apfel";
    QTest::newRow("price typed, Ok") << "preis" << true << "Ok" << "preis" << "125000";
    QTest::newRow("price typed, Escape asks") << "preis" << true << "Escape" << "preis" << "125000";
    QTest::newRow("box ticked, Ok") << "haken" << true << "Ok" << "Verkaufsartikel" << "1";
    QTest::newRow("look-up chosen, Ok") << "gruppe" << true << "Ok" << "Artikelgruppe" << "gruppe 2";
    QTest::newRow("name typed back") << "name zurück" << false << "Escape" << "bezeichnung" << "Apfel";
    QTest::newRow("box ticked and unticked") << "haken zurück" << false << "Escape" << "Verkaufsartikel" << "0";
    QTest::newRow("price typed back") << "preis zurück" << false << "Escape" << "preis" << "";
}

void TestArtikel::okNurNachAenderung()
{
    QFETCH(QString, schritt);
    QFETCH(bool, okEin);
    QFETCH(QString, weg);
    QFETCH(QString, spalte);
    QFETCH(QString, gespeichert);
    ArtikelAnlage a;
    const qint64 k = a.artikelAnlegen("A1", "Apfel", {{"Verkaufsartikel", 0}});
    a.exec("update Artikel set LNrAenderung = 3, DatumAenderung = '20200101' where lnummer = ?", {k});
    g().EnterAlsTab = 1;
    artikel *w = a.oeffnen();
    QVERIFY(w);
    QVERIFY(!w->cmdok->isEnabled());
    const auto preisTippen = [w](const QString &preis) {
        w->tabArtikel->setCurrentIndex(1);
        WindowFixture::tippen(w->txtPreis[0], preis, nullptr, WindowFixture::ueberschrieben());
        QTest::keyClick(w->txtPreis[0], Qt::Key_Tab);
        WindowFixture::warten();
    };
    w->tabArtikel->setCurrentIndex(0);
    if (schritt == u"betreten") {
        for (QWidget *f : std::initializer_list<QWidget *>{w->txtbezeichnung, w->chkverkaufsartikel})
            WindowFixture::betreten(f);
        WindowFixture::betreten(w->cboartikelgruppe->lineEdit());
        w->tabArtikel->setCurrentIndex(1);
        WindowFixture::betreten(w->txtPreis[0]);
        QTest::keyClick(w->txtPreis[0], Qt::Key_Tab);
    } else if (schritt == u"preis") {
        preisTippen(QStringLiteral("12,5"));
    } else if (schritt == u"preis zurück") {
        preisTippen(QStringLiteral("12,5"));
        QVERIFY(w->cmdok->isEnabled());
        preisTippen(QStringLiteral("0"));
    } else if (schritt.startsWith(u"haken")) {
        WindowFixture::betreten(w->chkverkaufsartikel);
        QTest::keyClick(w->chkverkaufsartikel, Qt::Key_Space);
        if (schritt == u"haken zurück") {
            QVERIFY(w->cmdok->isEnabled());
            QTest::keyClick(w->chkverkaufsartikel, Qt::Key_Space);
        }
    } else if (schritt == u"gruppe") {
        WindowFixture::tippen(w->cboartikelgruppe, QStringLiteral("Fu"), nullptr, WindowFixture::geklickt());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else if (schritt == u"name zurück") {
        WindowFixture::tippen(w->txtbezeichnung, QStringLiteral("Apfelmus"), nullptr, WindowFixture::ueberschrieben());
        QVERIFY(w->cmdok->isEnabled());
        WindowFixture::tippen(w->txtbezeichnung, QStringLiteral("Apfel"), nullptr, WindowFixture::ueberschrieben());
    }
    WindowFixture::warten();
    QCOMPARE(w->cmdok->isEnabled(), okEin);
    // Enter from the page's last field goes on to Ok, or to the list for an unchanged article.
    w->tabArtikel->setCurrentIndex(1);
    WindowFixture::betreten(w->txttmabschlag);
    QTest::keyClick(w->txttmabschlag, Qt::Key_Return);
    WindowFixture::warten();
    QCOMPARE(QApplication::focusWidget(), okEin ? static_cast<QWidget *>(w->cmdok) : w->grdArtikel);
    QCOMPARE(a.env.dialogs().shown().size(), 0);

    const QString frage = QStringLiteral("Der Artikel wurde geändert. Sollen die Änderungen gespeichert werden?");
    if (weg == u"Ok") {
        QTest::keyClick(w->cmdok, Qt::Key_Space);
    } else {
        if (okEin)
            a.env.dialogs().expectMessage(Dialogs::Answer::Yes, frage);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    WindowFixture::warten();
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(a.env.dialogs().texts(), okEin && weg == u"Escape" ? QStringList{frage} : QStringList());
    if (weg == u"Ok")
        QTRY_VERIFY(!w->cmdok->isEnabled());
    else
        QVERIFY(QTest::qWaitFor([] { return !WindowFactory::find(WindowName::Articles); }, 2000));

    // What the plant file holds now, read by another connection.
    Anderswo::Verbindung anderswo;
    QSqlQuery q(anderswo.db());
    const QString sql = spalte == u"preis"
                            ? QStringLiteral("select coalesce((select preis from Preise where artikel = a.lnummer), ''), "
                                             "a.DatumAenderung from Artikel a where a.lnummer = ?")
                            : QStringLiteral("select \"%1\", DatumAenderung from Artikel where lnummer = ?").arg(spalte);
    QVERIFY(q.prepare(sql));
    q.addBindValue(k);
    QVERIFY(q.exec() && q.next());
    if (gespeichert == u"gruppe 2")
        gespeichert = QString::number(a.schluessel("Artikelgruppen", 2));
    QCOMPARE(q.value(0).toString(), gespeichert);
    QCOMPARE(q.value(1).toString(),
             okEin ? QDate::currentDate().toString(u"yyyyMMdd") : QStringLiteral("20200101"));
}

QTEST_MAIN(TestArtikel)
#include "tst_artikel.moc"
