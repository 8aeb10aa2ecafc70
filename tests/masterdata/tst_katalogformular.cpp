/*
 * Drives the master-data tree and its catalogue editors the way a user would and checks what ends
 * up in the fields, in the plant's tables and in the message boxes. A test sets up a
 * KatalogAnlage, fills a table, opens an editor through its tree node, works its widgets and reads
 * the result back by SQL. Expected messages are queued before the step that raises them, because
 * the dialogs answer from that queue. Much of the window work finishes in the event loop, so
 * clicks are often followed by processEvents before the checks. Row counts from zeilen() include a
 * built-in row with number 0 which the list does not show, so they are one higher than the record
 * count of an unfiltered list of the same rows.
 */
#include "katalogfixture.h"
#include "ui/accesskeys.h"

#include "common/plantdb.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "masterdata/katalogformular.h"
#include "masterdata/stammbankverbindungen.h"
#include "masterdata/stammeinheiten.h"
#include "masterdata/stammkostenstellen.h"
#include "masterdata/stammlagerstellen.h"
#include "plant/betriebe.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/settingsstore.h"
#include "ui/filtergrid.h"
#include "ui/windowfactory.h"
#include "ui/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

// Qt Test calls the private slots in the order of their declaration and runs a slot once per row
// of the slot with the same name plus _data. The functions with test data depend on that pairing
// of names, so both have to be renamed together. Each test builds its own plant, which keeps rows
// stored by one from reaching the next.
class TestKatalogformular : public QObject
{
    Q_OBJECT
private slots:
    void baum_data();
    void baum();
    void stammFenster();
    void modi_data();
    void modi();
    void pruefungen_data();
    void pruefungen();
    void doppelteNummer();
    void eintragUndListe();
    void rahmenSchliessenImEintrag();
    void okAendert();
    void aktivAusserhalb();
    void zeileVerlassen();
    void filterUndSortierung();
    void zahlFilterMitBuchstaben();
    void eingebauteZeile();
    void loeschenVerweigert();
    void nurLesen_data();
    void nurLesen();
    void ohneRechtcodeAllgemeinesRecht_data();
    void ohneRechtcodeAllgemeinesRecht();
    void enterChain_data();
    void enterChain();
    void enterInLeererListe_data();
    void enterInLeererListe();
    void enterAlsStandardschaltflaeche();
    void captionsImProtokoll();
    void eingabegrenzen_data();
    void eingabegrenzen();
    void folgtDemBaum();
    void instanzen_data();
    void instanzen();
    void tabDurchAlle_data();
    void tabDurchAlle();
    void enterDruecktSchaltflaeche();
    void zeilenwechselEineMeldung();
    void leererKatalog();
    void lagerstelleOhneArt();
    void fensterAnordnen_data();
    void fensterAnordnen();
};

namespace {

// A screen wide enough for the master-data window and an editor beside it: on a screen below
// 1024 pixels every window takes the small screen's size.
struct BreiterBildschirm
{
    // The override is global state, so it is tied to the life of a local object. It has to be
    // created before the windows are opened, as their size and place follow from the screen width.
    BreiterBildschirm() { Windows::setScreenWidthOverride(1280); }
    // Runs also when a failing QVERIFY returns early from the test, so the next test gets the real
    // screen width back.
    ~BreiterBildschirm() { Windows::setScreenWidthOverride(std::nullopt); }
};

// Collects the keys of the nodes directly below the root, in tree order. The keys come from the
// UserRole data and not from the visible text. Without a root the loop does not start and the list
// is empty.
QStringList knoten(stamm *s)
{
    QStringList out;
    QTreeWidgetItem *root = s->tvstammdaten->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i)
        out << root->child(i)->data(0, Qt::UserRole).toString();
    return out;
}

// Reads one column of the grid from top to bottom, so that a comparison covers both which rows are
// listed and their order. Column 1, the default, holds the name and column 0 the number.
QStringList liste(Katalogformular *ed, int spalte = 1)
{
    QStringList out;
    for (int r = 0; r < ed->grd->model()->rowCount(); ++r)
        out << ed->grd->model()->index(r, spalte).data().toString();
    return out;
}

// A rights string with digit `d` at the place of code `code` and "0" elsewhere.
QString rechte(int code, QChar d)
{
    // 61 places hold the codes 0 to 60, and a code outside that range must not be passed. With '0'
    // as the digit, as in rechte(0, u'0'), the result is a string of zeros that allows nothing.
    QString r(61, u'0');
    r[code] = d;
    return r;
}

} // namespace

// The expected lists are compared element by element, so the order of the nodes matters too. It is
// not strictly alphabetical: "Wartungsarbeit" stands before "Touren".
void TestKatalogformular::baum_data()
{
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("rechte");
    QTest::addColumn<QStringList>("erwartet");
    const QStringList alleBiogas{"Analyse",
                                 "Analyseparameter",
                                 "Arbeitsbereiche",
                                 "Artikelgruppen",
                                 "Bankverbindungen",
                                 "Bezirke",
                                 "Einheiten",
                                 "Fahrzeuge",
                                 "Funksender",
                                 "Gebinde",
                                 "Grafiken",
                                 "Kalibrierungen",
                                 "Katastralgemeinde",
                                 "Kostenstellen",
                                 "Kundengruppen",
                                 "Lagerstellen",
                                 "Länder",
                                 "Messwerte",
                                 "Preislisten",
                                 "Qualitätskriterien",
                                 "Schläge",
                                 "Sorten",
                                 "Staaten",
                                 "Standorte",
                                 "Steuergruppen",
                                 "Steuersätze",
                                 "Wartungsarbeit",
                                 "Touren",
                                 "Zahlungsziele",
                                 "Zapfsäulen",
                                 "Zuordnungen"};
    QTest::newRow("biogas, no restriction") << "Biogas"
                                            << "" << alleBiogas;
    // Funksender and Katastralgemeinde remain with a string of zeros, so these two nodes do not
    // hang on a digit. They come back in the biogas rows below for the same reason.
    QTest::newRow("biogas, nothing allowed")
        << "Biogas" << rechte(0, u'0') << QStringList{"Funksender", "Katastralgemeinde"};
    QTest::newRow("biogas, only 31") << "Biogas" << rechte(31, u'4')
                                     << QStringList{"Analyse", "Funksender", "Katastralgemeinde"};
    // One code can open more than one node: the digit at place 49 decides for Schläge and Sorten
    // together.
    QTest::newRow("biogas, 49 shows both")
        << "Biogas" << rechte(49, u'1') << QStringList{"Funksender", "Katastralgemeinde", "Schläge", "Sorten"};
    // Code 42 belongs to Kostenstellen. The digits 1, 2, 4 and 5 let its editor open in nurLesen,
    // whereas 3 hides the node just as 0 does.
    QTest::newRow("biogas, digit 3 hides")
        << "Biogas" << rechte(42, u'3') << QStringList{"Funksender", "Katastralgemeinde"};
    // A string of 40 digits covers the codes 0 to 39, and a code past its end counts as not
    // allowed. Gebinde with code 39 is the last to be read and is shown, whereas Kostenstellen
    // with code 42 lies outside and is missing.
    QTest::newRow("biogas, string too short")
        << "Biogas" << QString(40, u'2')
        << QStringList{"Analyse",          "Analyseparameter", "Arbeitsbereiche",  "Artikelgruppen",
                       "Bankverbindungen", "Bezirke",          "Einheiten",        "Fahrzeuge",
                       "Funksender",       "Gebinde",          "Katastralgemeinde"};
    // The same string of zeros hides nothing for this type of plant: Kostenstellen is listed
    // although its digit is 0.
    QTest::newRow("merchandise ignores rights")
        << "Warenwirtschaft" << rechte(0, u'0')
        << QStringList{"Artikelgruppen", "Bankverbindungen", "Bezirke",       "Eigentümer",    "Einheiten",
                       "Fahrzeuge",      "Gebinde",          "Kostenstellen", "Kundengruppen", "Lagerstellen",
                       "Länder",         "Messwerte",        "Mitarbeiter",   "Preislisten",   "Qualitätskriterien",
                       "Saisonen",       "Schläge",          "Staaten",       "Standorte",     "Steuergruppen",
                       "Steuersätze",    "Touren",           "Zahlungsziele", "Zeiträume",     "Zuordnungen"};
    QTest::newRow("other type: root alone") << ""
                                            << "" << QStringList{};
}

// Opens the tree without choosing a catalogue and compares its nodes with the expected ones. No
// editor may appear, since no node was asked for.
void TestKatalogformular::baum()
{
    QFETCH(QString, typ);
    QFETCH(QString, rechte);
    QFETCH(QStringList, erwartet);
    KatalogAnlage a(typ);
    // The rights have to be in place before the window opens, because the nodes are compared
    // straight after opening with no reload in between.
    g().Rechte = Rights(rechte, false);
    stamm *s = a.oeffnen(QString());
    QCOMPARE(knoten(s), erwartet);
    QCOMPARE(s->tvstammdaten->topLevelItem(0)->text(0), QStringLiteral("Stammdaten"));
    // After the tree is built, the member knoten stands on the node at the end of the list, such
    // as "Zuordnungen" in the first row. When there are no children it stands on the root.
    QCOMPARE(s->knoten->data(0, Qt::UserRole).toString(), erwartet.isEmpty() ? "Stammdaten" : erwartet.last());
    QVERIFY(!s->editor());
}

// Opened by name as the main window's tool does; the last catalogue comes back; a click on the
// root closes the editor; Escape closes the window with its editor and keeps its place.
void TestKatalogformular::stammFenster()
{
    KatalogAnlage a;
    // This test opens the window by its name and not through the fixture's helper. The hook to the
    // main window and the registration of the names therefore have to be set up before
    // WindowFactory::open.
    upcalls().mainWindow = [&a]() -> QWidget * { return &a.haupt; };
    stammdatenFensterRegistrieren();
    // The remembered node decides which editor comes up: set to "Einheiten" before the opening, it
    // brings stammeinheiten without a click in the tree.
    g().StammdatenKnoten = "Einheiten";
    QWidget *w = WindowFactory::open("stamm");
    // The editor follows the tree window with a delay, so the test waits for both instead of
    // checking once.
    QTRY_VERIFY(stamm::instanz() && stamm::instanz()->editor());
    stamm *s = stamm::instanz();
    QCOMPARE(w, s);
    QVERIFY(!(Windows::frameOf(s)->windowFlags() & Qt::WindowMinimizeButtonHint));
    QCOMPARE(s->editor()->objectName(), QStringLiteral("stammeinheiten"));
    QCOMPARE(s->tvstammdaten->currentItem()->text(0), QStringLiteral("Einheiten"));
    QCOMPARE(WindowFactory::open("stamm"), s); // one window
    s->tvstammdaten_NodeClick(s->knotenMitSchluessel("Gebinde"));
    // The editor for the clicked node is looked at only after a turn of the event loop. The same
    // step follows the other node clicks in this test.
    QCoreApplication::processEvents();
    QCOMPARE(s->editor()->objectName(), QStringLiteral("stammGebinde"));
    QCOMPARE(g().StammdatenKnoten, QStringLiteral("Gebinde"));
    // Two windows are the tree and one editor: the editor for Einheiten has gone when the one for
    // Gebinde is there.
    QCOMPARE(a.haupt.mdiArea()->subWindowList().size(), 2);
    s->tvstammdaten_NodeClick(s->knotenMitSchluessel("Stammdaten"));
    QCoreApplication::processEvents();
    QVERIFY(!s->editor());
    QCOMPARE(a.haupt.mdiArea()->subWindowList().size(), 1);
    s->tvstammdaten_NodeClick(s->knotenMitSchluessel("Kostenstellen"));
    QCoreApplication::processEvents();
    QVERIFY(s->editor());
    // The key goes to the tree and not to a field of the editor, so the tree window itself has to
    // react to Escape and take the editor with it.
    s->tvstammdaten->setFocus();
    QTest::keyClick(s->tvstammdaten, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(!stamm::instanz());
    QCOMPARE(a.haupt.mdiArea()->subWindowList().size(), 0);
    QVERIFY(SettingsStore::instance().keys("stamm_Settings").contains("Left"));
    // Opened again in the same run, it comes back on the catalogue chosen last.
    WindowFactory::open("stamm");
    QTRY_VERIFY(stamm::instanz() && stamm::instanz()->editor());
    QCOMPARE(stamm::instanz()->editor()->objectName(), QStringLiteral("stammKostenstellen"));
    // Undoes the registration for this window, which would otherwise outlive the plant of this
    // test.
    WindowFactory::unregisterWindow("stamm");
}

// The commands and their modes, each row from a list of three cost centres standing on the second.
void TestKatalogformular::modi_data()
{
    // The first word picks the branch in modi() by startsWith and the last word picks the ending
    // by endsWith. A new row has to keep to these words, as an unknown one falls through to the
    // branch that closes the window.
    QTest::addColumn<QString>("aktion");
    QTest::addColumn<QStringList>("danach"); // names in the table, by number
    // Carried as a number and cast to WindowMode for the comparison. The 3 in these rows is the
    // list mode to which OK and cancel return, WindowMode::Change in the other tests.
    QTest::addColumn<int>("modus");
    QTest::addColumn<QString>("feldName"); // the name the fields show afterwards
    QTest::addColumn<bool>("stammOffen");
    QTest::newRow("new, OK") << "neu ok" << QStringList{"Alpha", "Beta", "Gamma", "Delta"} << 3 << "Delta" << true;
    QTest::newRow("new, cancel") << "neu abbrechen" << QStringList{"Alpha", "Beta", "Gamma"} << 3 << "Beta" << true;
    QTest::newRow("new, Escape") << "neu escape" << QStringList{"Alpha", "Beta", "Gamma"} << 3 << "Beta" << true;
    // The copy keeps the name of its source, so "Beta" is stored twice. Names may repeat; only the
    // number has to be unique, as doppelteNummer checks.
    QTest::newRow("copy, OK") << "kopieren ok" << QStringList{"Alpha", "Beta", "Gamma", "Beta"} << 3 << "Beta" << true;
    // After "Beta" is deleted the row that moves into its place becomes current, hence "Gamma" in
    // the fields. The case of the last row, where the one before it is taken, is in
    // loeschenVerweigert.
    QTest::newRow("delete, yes: next row") << "löschen ja" << QStringList{"Alpha", "Gamma"} << 3 << "Gamma" << true;
    QTest::newRow("delete, no") << "löschen nein" << QStringList{"Alpha", "Beta", "Gamma"} << 3 << "Beta" << true;
    QTest::newRow("OK in list mode") << "ok" << QStringList{"Alpha", "Beta", "Gamma"} << 3 << "Beta" << true;
    QTest::newRow("close in list mode") << "schliessen" << QStringList{"Alpha", "Beta", "Gamma"} << 3 << "Beta"
                                        << false;
}

// Runs one command from a known starting point, then compares the table and the state of the
// window. The checks at the end are shared by the rows whose window stays open, so a command that
// leaves a button or the tree in the wrong state is noticed whichever way it was ended.
void TestKatalogformular::modi()
{
    QFETCH(QString, aktion);
    QFETCH(QStringList, danach);
    QFETCH(int, modus);
    QFETCH(QString, feldName);
    QFETCH(bool, stammOffen);
    KatalogAnlage a;
    // The clock is stopped so that the creation stamp of the copied row can be compared to the
    // second.
    Clock::set(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    a.fuellen("Kostenstellen", {"Alpha", "Beta", "Gamma"});
    a.exec("update Kostenstellen set Anmerkung = 'Notiz' where nummer = 2");
    auto *ed = a.editor<stammKostenstellen>("Kostenstellen");
    QVERIFY(ed);
    // Rows are counted from 0 here, so 1 is the second row, "Beta" with number 2.
    QVERIFY(ed->dat->moveTo(1));
    QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Beta"));
    auto &d = a.env.dialogs();

    if (aktion.startsWith("neu")) {
        ed->cmdneu->click();
        QCOMPARE(ed->Modus, WindowMode::New);
        // The proposed number is the highest one in the table plus one: 3 + 1 = 4.
        QCOMPARE(ed->txtnummer->text(), QStringLiteral("4"));
        // While an entry is pending the tree is locked, so that no other catalogue can be opened
        // over it. The check after the command makes sure that it is released again.
        QVERIFY(!stamm::instanz()->tvstammdaten->isEnabled());
        QVERIFY(!ed->cmdneu->isEnabled() && ed->cmdok->isEnabled());
        QCOMPARE(AccessKeys::plain(ed->cmdschliessen->text()), QStringLiteral("Abbrechen"));
        // The name is typed and the field left for the remark. The Escape of the last branch below
        // is sent to that remark field, which has the focus by then.
        WindowFixture::tippen(ed->txtbezeichnung, "Delta", ed->txtanmerkung, WindowFixture::gesetzt());
        if (aktion.endsWith("ok"))
            ed->cmdok->click();
        else if (aktion.endsWith("abbrechen"))
            ed->cmdschliessen->click();
        else
            QTest::keyClick(ed->txtanmerkung, Qt::Key_Escape);
    } else if (aktion.startsWith("kopieren")) {
        ed->cmdkopieren->click();
        QCOMPARE(ed->Modus, WindowMode::Copy);
        QCOMPARE(ed->txtnummer->text(), QStringLiteral("4"));
        WindowFixture::betreten(ed->txtnummer, WindowFixture::Eingabe::Maus);
        ed->cmdok->click();
        // The remark comes along with the copy although nobody typed it, so a copy takes over the
        // stored fields of the row.
        QCOMPARE(a.wert("select Anmerkung from Kostenstellen where nummer = 4").toString(), QStringLiteral("Notiz"));
        QCOMPARE(
            a.wert("select DatumAnlage || UhrzeitAnlage || LNrAnlage from Kostenstellen where nummer = 4").toString(),
            QStringLiteral("202603040506077"));
        // The stamp belongs to the new row; the row it was copied from must stay without one.
        QVERIFY(a.wert("select DatumAnlage from Kostenstellen where nummer = 2").isNull());
    } else if (aktion.startsWith("löschen")) {
        // The question has to be announced before the click. The text is a fragment that the shown
        // message must contain, and the answer decides whether the row goes.
        d.expectMessage(aktion.endsWith("ja") ? Dialogs::Answer::Yes : Dialogs::Answer::No, "wirklich gelöscht");
        ed->cmdloeschen->click();
        QCOMPARE(d.shown().last().icon, Dialogs::Icon::Question);
    } else if (aktion == "ok") {
        // Qt ignores click() on a disabled button. In list mode without a change OK is greyed, so
        // nothing may happen here, which the shared checks below confirm.
        ed->cmdok->click();
    } else {
        ed->cmdschliessen->click();
        QCoreApplication::processEvents();
    }

    QSqlQuery q(a.db());
    // The condition on aktiv keeps the built-in row out of the comparison. Db::query returns an
    // error value, so the negation means success.
    QVERIFY(!Db::query(q, "select bezeichnung from Kostenstellen where aktiv <> -1 order by nummer"));
    QStringList namen;
    while (q.next())
        namen << q.value(0).toString();
    QCOMPARE(namen, danach);
    QCOMPARE(bool(stamm::instanz()), stammOffen);
    // The editor is gone together with the tree window, so ed must not be touched any more and the
    // test ends here. The expected field name of that row is therefore not looked at.
    if (!stammOffen) {
        QCOMPARE(a.haupt.mdiArea()->subWindowList().size(), 0);
        return;
    }
    QCOMPARE(ed->Modus, WindowMode(modus));
    QCOMPARE(ed->txtbezeichnung->text(), feldName);
    QCOMPARE(ed->windowTitle(), QStringLiteral("Kostenstellen bearbeiten"));
    QVERIFY(stamm::instanz()->tvstammdaten->isEnabled());
    QCOMPARE(AccessKeys::plain(ed->cmdschliessen->text()), QStringLiteral("Schließen"));
    QVERIFY(ed->cmdneu->isEnabled() && !ed->cmdok->isEnabled());
}

// The rows mark out the limits of the two checks on number and name. A row with an element name in
// the last column expects a refusal and nothing stored.
void TestKatalogformular::pruefungen_data()
{
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("meldung"); // element of the first failing field; empty: saved
    QTest::newRow("valid") << "5"
                           << "Lager"
                           << "";
    // 999 is the highest number that is accepted; the row with 1000 shows the first one refused.
    QTest::newRow("999 passes") << "999"
                                << "Lager"
                                << "";
    // A name is refused when its beginning reads as a number other than 0. "0 x" and "00a" read as
    // 0 and pass, whereas "12 x" reads as 12 and "007" as 7.
    QTest::newRow("leading zero number") << "5"
                                         << "0 x"
                                         << "";
    QTest::newRow("00 and a letter") << "5"
                                     << "00a"
                                     << "";
    // An empty number is stored as 0. This works only because the test empties the table first,
    // which frees the number of the built-in row.
    QTest::newRow("empty number saves 0") << ""
                                          << "Lager"
                                          << "";
    QTest::newRow("1000") << "1000"
                          << "Lager"
                          << "txtnummer";
    // Both fields are wrong here, but only the number is reported: the checks stop at the first
    // failing field.
    QTest::newRow("number before name") << "1000"
                                        << ""
                                        << "txtnummer";
    QTest::newRow("empty name") << "5"
                                << ""
                                << "txtbezeichnung";
    // The name is trimmed before the check, so blanks alone count as empty.
    QTest::newRow("blanks only") << "5"
                                 << "   "
                                 << "txtbezeichnung";
    QTest::newRow("begins with 12") << "5"
                                    << "12 x"
                                    << "txtbezeichnung";
    QTest::newRow("007") << "5"
                         << "007"
                         << "txtbezeichnung";
    QTest::newRow("point five") << "5"
                                << ".5"
                                << "txtbezeichnung";
    // Blanks inside the leading number are skipped: "0 5x" reads as 05, that is 5, and is refused.
    // "- 1x" in the next row reads as -1 in the same way.
    QTest::newRow("zero, blank, five") << "5"
                                       << "0 5x"
                                       << "txtbezeichnung";
    QTest::newRow("minus, blank, one") << "5"
                                       << "- 1x"
                                       << "txtbezeichnung";
}

// Enters one number and name in a new row and presses OK. A refused entry must leave the table
// empty and the editor in its New mode, with the focus on the failing field, so the user can go on
// correcting.
void TestKatalogformular::pruefungen()
{
    QFETCH(QString, nummer);
    QFETCH(QString, name);
    QFETCH(QString, meldung);
    KatalogAnlage a;
    a.exec("delete from Kostenstellen"); // the built-in row holds number 0
    auto *ed = a.editor<stammKostenstellen>("Kostenstellen");
    ed->cmdneu->click();
    QCoreApplication::processEvents();
    ed->txtnummer->setText(nummer);
    ed->txtbezeichnung->setText(name);
    // The second page is put in front on purpose. The failing fields lie on the first one, so the
    // check for page 0 further down shows that a refusal turns the page back before it sets the
    // focus.
    ed->tab->setCurrentIndex(1);
    auto &d = a.env.dialogs();
    // The expected wording is read from the same texts as the program uses, by window, element and
    // property. An empty meldung stands for a row that is saved and has no message.
    const QString fehler1 = meldung.isEmpty() ? QString() : textlesen("stammKostenstellen", meldung, {}, "fehler1");
    if (!meldung.isEmpty())
        d.expectMessage(Dialogs::Answer::Ok, fehler1);
    ed->cmdok->click();
    QCoreApplication::processEvents();
    if (meldung.isEmpty()) {
        QCOMPARE(a.zeilen("Kostenstellen"), 1);
        QCOMPARE(a.wert("select bezeichnung from Kostenstellen").toString(), name.trimmed());
        QCOMPARE(ed->Modus, WindowMode::Change);
        QCOMPARE(d.shown().size(), 0);
        return;
    }
    QCOMPARE(d.shown().size(), 1);
    // The message consists of two texts with a blank line between them, fehler1 for what is wrong
    // and fehler2 for the rest.
    QCOMPARE(d.shown().first().text, fehler1 + "\n\n" + textlesen("stammKostenstellen", meldung, {}, "fehler2"));
    QCOMPARE(d.shown().first().icon, Dialogs::Icon::Critical);
    QCOMPARE(a.zeilen("Kostenstellen"), 0);
    QCOMPARE(ed->Modus, WindowMode::New);
    QCOMPARE(ed->tab->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget()->objectName(), meldung);
}

// Tries a number that another row holds, once for a new row and once for a stored one. In both
// cases the entry has to survive the refusal, as the user is expected to correct it rather than
// type it again.
void TestKatalogformular::doppelteNummer()
{
    KatalogAnlage a;
    a.fuellen("Gebinde", {"Sack", "Kiste"});
    auto *ed = a.editor<Katalogformular>("Gebinde");
    ed->cmdneu->click();
    WindowFixture::tippen(ed->txtnummer, "2", ed->txtbezeichnung, WindowFixture::gesetzt());
    WindowFixture::tippen(ed->txtbezeichnung, "Palette", ed->txtanmerkung, WindowFixture::gesetzt());
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, "bereits vergeben");
    ed->cmdok->click();
    QCoreApplication::processEvents();
    QCOMPARE(a.env.dialogs().shown().first().text,
             QStringLiteral("Die eingegebene Nummer ist bereits vergeben.\n\nBitte geben Sie eine andere Nummer ein."));
    QCOMPARE(ed->Modus, WindowMode::New);
    // The failed save leaves its mark in SpeicherFehler, while the mode stays New and the typed
    // name remains in the field.
    QCOMPARE(ed->SpeicherFehler, 1);
    QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Palette"));
    QCOMPARE(QApplication::focusWidget(), ed->txtnummer);
    // Three rows in the table are the built-in one, "Sack" and "Kiste", while the list counts only
    // the last two. "Palette" is in neither.
    QCOMPARE(a.zeilen("Gebinde"), 3);
    QCOMPARE(ed->dat->recordCount(), 2);
    // Corrected, the same entry is saved.
    WindowFixture::tippen(ed->txtnummer, "3", ed->txtbezeichnung, WindowFixture::gesetzt());
    ed->cmdok->click();
    QCOMPARE(a.zeilen("Gebinde"), 4);
    QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Palette"));

    // A changed row taking a used number keeps the row and its old number.
    QVERIFY(ed->dat->moveTo(0));
    // Number 2 belongs to "Kiste", so the change to "Sack" collides when the row is left.
    WindowFixture::tippen(ed->txtnummer, "2", ed->txtbezeichnung, WindowFixture::gesetzt());
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, "bereits vergeben");
    // moveTo writes the changed row before it moves and returns false when that fails, so the list
    // stays on the row with the problem.
    QVERIFY(!ed->dat->moveTo(1));
    QCOMPARE(a.wert("select nummer from Gebinde where bezeichnung = 'Sack'").toInt(), 1);
    // The refused change may not leave a change stamp behind either, so the row must be as it was
    // in full and not only in its number.
    QCOMPARE(a.wert("select count(*) from Gebinde where bezeichnung = 'Sack' and DatumAenderung is not null").toInt(),
             0);
}

// What a pending entry does to the list and what the list does to it; the fields of the next row.
void TestKatalogformular::eintragUndListe()
{
    KatalogAnlage a;
    a.fuellen("Gebinde", {"Sack", "Kiste"});
    a.exec("update Gebinde set Anmerkung = 'Jute' where nummer = 1");
    auto *ed = a.editor<Katalogformular>("Gebinde");
    QCOMPARE(ed->txtanmerkung->toPlainText(), QStringLiteral("Jute"));
    // Copy takes what was typed into the shown row; the row it came from keeps what is stored.
    WindowFixture::tippen(ed->txtbezeichnung, "Großer Sack", ed->txtanmerkung, WindowFixture::gesetzt());
    ed->cmdkopieren->click();
    QCoreApplication::processEvents();
    // The box that chooses between active, inactive and all rows is locked during the entry, and
    // so is the button beside it. Both come back after OK.
    QVERIFY(!ed->cbo->isEnabled() && !ed->cmd->isEnabled());
    // Another row clicked in the list leaves the entry in the fields.
    ed->grd->setCurrentIndex(ed->grd->model()->index(1, 1));
    QCoreApplication::processEvents();
    QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Großer Sack"));
    QCOMPARE(ed->txtnummer->text(), QStringLiteral("3"));
    ed->cmdok->click();
    QCoreApplication::processEvents();
    // The stored copy joins the typed name with the remark "Jute" that was loaded from the source
    // row.
    QCOMPARE(a.wert("select bezeichnung || '|' || Anmerkung from Gebinde where nummer = 3").toString(),
             QStringLiteral("Großer Sack|Jute"));
    QCOMPARE(a.wert("select bezeichnung from Gebinde where nummer = 1").toString(), QStringLiteral("Sack"));
    QVERIFY(ed->cbo->isEnabled() && ed->cmd->isEnabled());
    // A row without a remark shows none after one that had it.
    QVERIFY(ed->dat->moveTo(0));
    QCOMPARE(ed->txtanmerkung->toPlainText(), QStringLiteral("Jute"));
    QVERIFY(ed->dat->moveTo(1));
    QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Kiste"));
    QCOMPARE(ed->txtanmerkung->toPlainText(), QString());
    // Deleting the only listed row empties and disables the fields.
    ed->grd->filterCell(1)->setText("Kis");
    ed->grd_FilterChange();
    QCOMPARE(ed->dat->recordCount(), 1);
    a.env.dialogs().expectMessage(Dialogs::Answer::Yes, "wirklich");
    ed->cmdloeschen->click();
    // The table still has rows, but the filter "Kis" matches none of them any more. The fields
    // follow the list and not the table, so they are emptied and locked.
    QCOMPARE(ed->dat->recordCount(), 0);
    QCOMPARE(ed->txtbezeichnung->text() + ed->txtnummer->text() + ed->txtanmerkung->toPlainText(), QString());
    QVERIFY(!ed->txtbezeichnung->isEnabled() && !ed->txtnummer->isEnabled() && !ed->cmdloeschen->isEnabled());
    QCOMPARE(ed->Modus, WindowMode::Change);
    // Left are the built-in row, "Sack" and the copy "Großer Sack".
    QCOMPARE(a.zeilen("Gebinde"), 3);
}

// An entry dropped by closing the editor's own frame leaves the tree usable.
void TestKatalogformular::rahmenSchliessenImEintrag()
{
    KatalogAnlage a;
    a.fuellen("Gebinde", {"Sack"});
    auto *ed = a.editor<Katalogformular>("Gebinde");
    WindowFixture::betreten(ed->grd, WindowFixture::Eingabe::Maus);
    ed->cmdneu->click();
    QCoreApplication::processEvents();
    QVERIFY(!stamm::instanz()->tvstammdaten->isEnabled());
    QVERIFY(Windows::frameOf(ed)->close());
    // processEvents does not deliver deferred deletions of objects released at this level, so they
    // are sent explicitly. The tree can report that it has no editor only after the closed one is
    // really destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!stamm::instanz()->editor());
    QVERIFY(stamm::instanz()->tvstammdaten->isEnabled());
    // The built-in row and "Sack": the pending entry was dropped without being stored and, as the
    // next check shows, without a question.
    QCOMPARE(a.zeilen("Gebinde"), 2);
    QCOMPARE(a.env.dialogs().shown().size(), 0);
}

// Ok stands greyed while the shown row shows what its load showed, a field of it entered too; a
// change typed enables it, and it stores the change, stamped, shows the row as stored and stands
// greyed again. A row entered and left as it was is not written again, by Ok or by closing, and
// closes without a question.
void TestKatalogformular::okAendert()
{
    KatalogAnlage a;
    a.fuellen("Kostenstellen", {"Büro", "Werk"});
    // Both rows get a change stamp of user 3. If a row is written again, its stamp turns into that
    // of user 7, so an unneeded write shows even when the name is unchanged.
    a.exec("update Kostenstellen set LNrAenderung = 3, DatumAenderung = '20200101'");
    auto *ed = a.editor<Katalogformular>("Kostenstellen");
    // Joins name and change stamp into one string for comparison. In SQL a null in such a chain
    // makes the whole result null, so the stamps have to be filled beforehand.
    const auto stand = [&a](int nummer) {
        return a
            .wert("select bezeichnung || '|' || LNrAenderung || '|' || DatumAenderung from Kostenstellen "
                  "where nummer = ?",
                  {nummer})
            .toString();
    };
    QVERIFY(!ed->cmdok->isEnabled());
    // Entering the field alone must not count as a change, otherwise a user who only clicks
    // through the row would be asked to save it.
    WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Klick);
    QVERIFY(!ed->cmdok->isEnabled());
    // A character typed and taken back leaves the row as it was.
    QTest::keyClicks(ed->txtbezeichnung, QStringLiteral("s"));
    WindowFixture::warten();
    QVERIFY(ed->cmdok->isEnabled());
    QTest::keyClick(ed->txtbezeichnung, Qt::Key_Backspace);
    WindowFixture::warten();
    QVERIFY(!ed->cmdok->isEnabled());
    QCOMPARE(stand(1), QStringLiteral("Büro|3|20200101"));
    // Typed on in the field.
    WindowFixture::tippen(
        ed->txtbezeichnung, "Büros", nullptr,
        {WindowFixture::Eingabe::Drin, WindowFixture::Eingabe::Ersetzen, WindowFixture::Eingabe::Zeichen, false});
    QVERIFY(ed->cmdok->isEnabled());
    ed->cmdok->click();
    QCoreApplication::processEvents();
    // Only the name and the user number are compared. The date is cut off because the clock is not
    // stopped in this test.
    QCOMPARE(stand(1).section(u'|', 0, 1), QStringLiteral("Büros|7"));
    QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Büros"));
    QCOMPARE(ed->dat->currentRow(), 0);
    QVERIFY(!ed->cmdok->isEnabled());
    QCOMPARE(a.env.dialogs().shown().size(), 0);
    // The next row entered and closed as it was.
    QVERIFY(ed->dat->moveTo(1));
    // Replaces the name by the same text. The comparison is with the loaded value and not with the
    // fact that keys were pressed, so closing neither asks nor writes and the stamp stays at 3.
    WindowFixture::tippen(ed->txtbezeichnung, "Werk", nullptr, WindowFixture::ersetzt());
    ed->cmdschliessen->click();
    QCoreApplication::processEvents();
    QVERIFY(!stamm::instanz());
    QCOMPARE(stand(2), QStringLiteral("Werk|3|20200101"));
    QCOMPARE(a.env.dialogs().shown().size(), 0);
}

// A stored activity other than 0 and 1 shows as it is and stays stored until the box is clicked.
void TestKatalogformular::aktivAusserhalb()
{
    KatalogAnlage a;
    a.fuellen("Kostenstellen", {"Büro", "Werk"});
    // 2 is neither active nor inactive. The check box has no exact state for it and shows the row
    // as partially checked.
    a.exec("update Kostenstellen set aktiv = 2 where nummer = 1");
    auto *ed = a.editor<Katalogformular>("Kostenstellen");
    // Entry 2 of the box is "Alle", which lists the rows whatever their activity is.
    ed->cbo->setCurrentIndex(2);
    QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Büro"));
    QCOMPARE(ed->chkaktiv->checkState(), Qt::PartiallyChecked);
    WindowFixture::tippen(ed->txtbezeichnung, "Büros", ed->txtanmerkung, WindowFixture::gesetzt());
    QVERIFY(ed->dat->moveTo(1));
    QCOMPARE(ed->chkaktiv->checkState(), Qt::Checked);
    // The name was saved, but aktiv is still 2: a partially checked box must not be written back
    // as 0 or 1 when another field changes.
    QCOMPARE(a.wert("select bezeichnung || aktiv from Kostenstellen where nummer = 1").toString(),
             QStringLiteral("Büros2"));
    // A copy keeps it too; a click on the box decides.
    QVERIFY(ed->dat->moveTo(0));
    ed->cmdkopieren->click();
    QCoreApplication::processEvents();
    ed->cmdok->click();
    QCOMPARE(a.wert("select aktiv from Kostenstellen where nummer = 3").toInt(), 2);
    QVERIFY(ed->dat->moveTo(0));
    WindowFixture::betreten(ed->chkaktiv, WindowFixture::Eingabe::Maus);
    // The first click leads from partially checked to checked and the second to unchecked. From
    // then on the box holds an ordinary value, and leaving the row stores 0.
    ed->chkaktiv->click();
    QCOMPARE(ed->chkaktiv->checkState(), Qt::Checked);
    ed->chkaktiv->click();
    QCOMPARE(ed->chkaktiv->checkState(), Qt::Unchecked);
    QVERIFY(ed->dat->moveTo(1));
    QCOMPARE(a.wert("select aktiv from Kostenstellen where nummer = 1").toInt(), 0);
    ed->cmdneu->click();
    QCOMPARE(ed->chkaktiv->checkState(), Qt::Checked);
    ed->cmdschliessen->click();
}

// Follows one row through the ways of leaving it: to another row, by Escape and by closing the
// window. Whatever the way, a valid change is stored and an invalid one holds the user in the
// field.
void TestKatalogformular::zeileVerlassen()
{
    KatalogAnlage a;
    a.fuellen("Kundengruppen", {"Bauern", "Händler"});
    auto *ed = a.editor<Katalogformular>("Kundengruppen");
    // A valid change is saved, stamped, when the list leaves the row.
    WindowFixture::tippen(ed->txtbezeichnung, "Landwirte", ed->txtanmerkung, WindowFixture::gesetzt());
    // The focus moves to the list first, as it would with a click, so the check of the field and
    // the change of row happen in their natural order.
    ed->grd->setFocus();
    ed->grd->setCurrentIndex(ed->grd->model()->index(1, 1));
    QCoreApplication::processEvents();
    QCOMPARE(ed->dat->currentRow(), 1);
    QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Händler"));
    QCOMPARE(a.wert("select bezeichnung from Kundengruppen where nummer = 1").toString(), QStringLiteral("Landwirte"));
    // 7 is the number of the fixture's user. The creation stamp in the next check stays null, as a
    // change must not pass for a new row.
    QCOMPARE(a.wert("select LNrAenderung from Kundengruppen where nummer = 1").toInt(), 7);
    QVERIFY(a.wert("select LNrAnlage from Kundengruppen where nummer = 1").isNull());
    // An invalid one keeps the row, shows the field's message once and takes the focus back.
    WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
    // The name begins with a number, 1, and is therefore refused by the check that pruefungen
    // covers.
    ed->txtbezeichnung->setText("1 Händler");
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, "gültige Bezeichnung");
    ed->grd->setFocus();
    ed->grd->setCurrentIndex(ed->grd->model()->index(0, 1));
    QCoreApplication::processEvents();
    // A second turn of the event loop runs what the first one queued, so that a repeated message
    // or a late change of focus would show before the count is taken.
    QCoreApplication::processEvents();
    QCOMPARE(a.env.dialogs().shown().size(), 1);
    QCOMPARE(ed->dat->currentRow(), 1);
    // The list had already been told to go to row 0, so its marked row has to be put back to match
    // the record that stays current.
    QCOMPARE(ed->grd->currentIndex().row(), 1);
    QCOMPARE(QApplication::focusWidget(), ed->txtbezeichnung);
    QCOMPARE(a.wert("select bezeichnung from Kundengruppen where nummer = 2").toString(), QStringLiteral("Händler"));
    // Escape runs the field's check first: one message, and the window stays.
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, "gültige Bezeichnung");
    QTest::keyClick(ed->txtbezeichnung, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCOMPARE(a.env.dialogs().shown().size(), 2);
    QVERIFY(stamm::instanz());
    QCOMPARE(QApplication::focusWidget(), ed->txtbezeichnung);
    // Closing the window with the change to be stored checks the row: it stays open too.
    a.env.dialogs().expectMessage(Dialogs::Answer::Yes, "Die Kundengruppe wurde geändert");
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, "gültige Bezeichnung");
    ed->cmdschliessen->click();
    QCoreApplication::processEvents();
    QCOMPARE(a.env.dialogs().pending(), 0);
    QVERIFY(stamm::instanz());
    // Corrected, closing saves it and closes both windows.
    ed->txtbezeichnung->setText("Großhändler");
    a.env.dialogs().expectMessage(Dialogs::Answer::Yes, "Die Kundengruppe wurde geändert");
    ed->cmdschliessen->click();
    QCoreApplication::processEvents();
    QVERIFY(!stamm::instanz());
    QCOMPARE(a.wert("select bezeichnung from Kundengruppen where nummer = 2").toString(),
             QStringLiteral("Großhändler"));
}

void TestKatalogformular::filterUndSortierung()
{
    KatalogAnlage a;
    // A leading minus makes fuellen store the row as inactive, without the minus: "-Birne" is
    // missing from the first list and appears as "Birne" under entry 1 of the box. The other names
    // bring in umlauts, lower case and characters with a meaning in SQL.
    a.fuellen("Lagerstellen", {"Öl", "apfel", "Zwiebel", "Äpfel", "Ober", "-Birne", "Be'ton", "%ig"});
    auto *ed = a.editor<Katalogformular>("Lagerstellen");
    QCOMPARE(liste(ed), (QStringList{"Öl", "apfel", "Zwiebel", "Äpfel", "Ober", "Be'ton", "%ig"}));
    ed->grd_HeadClick(1);
    // Sorting ignores case and puts an umlaut beside its base letter: "Äpfel" follows "apfel" and
    // "Öl" follows "Ober". The filter below is stricter and tells them apart.
    QCOMPARE(liste(ed), (QStringList{"%ig", "apfel", "Äpfel", "Be'ton", "Ober", "Öl", "Zwiebel"}));
    QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("%ig"));
    // Typed text is a literal prefix, compared without case, umlauts being their own letters.
    auto filtern = [&](int spalte, const QString &t) -> QStringList {
        // Types into a filter cell with real keys, replacing what was there, and returns the list
        // that results. An empty text is entered by Delete, since there is nothing to type.
        QLineEdit *z = ed->grd->filterCell(spalte);
        z->setFocus();
        z->selectAll();
        if (t.isEmpty())
            QTest::keyClick(z, Qt::Key_Delete);
        else
            schreiben(z, t);
        QCoreApplication::processEvents();
        return liste(ed);
    };
    QCOMPARE(filtern(1, "äP"), QStringList{"Äpfel"});
    QCOMPARE(QApplication::focusWidget(), ed->grd->filterCell(1)); // typing goes on in the cell
    // "A" finds "apfel" because case does not count, but not "Äpfel", which begins with a letter
    // of its own.
    QCOMPARE(filtern(1, "A"), (QStringList{"apfel"}));
    // The apostrophe must reach the query as part of the text and not end the string in it.
    QCOMPARE(filtern(1, "be'"), QStringList{"Be'ton"});
    QCOMPARE(filtern(1, "%"), QStringList{"%ig"});
    // If % worked as a wildcard, "a%" would find "apfel". In the same way "_" would match any
    // first letter.
    QCOMPARE(filtern(1, "a%"), QStringList{});
    QCOMPARE(filtern(1, "_"), QStringList{});
    // "Birne" begins with b too but is inactive, so it joins the result only after the box is
    // changed; the filter text stays in force through that change.
    QCOMPARE(filtern(1, "b"), QStringList{"Be'ton"});
    ed->cbo->setCurrentIndex(1);
    QCOMPARE(liste(ed), QStringList{"Birne"});
    ed->cbo->setCurrentIndex(2);
    QCOMPARE(liste(ed), (QStringList{"Be'ton", "Birne"}));
    QCOMPARE(filtern(1, ""), (QStringList{"%ig", "apfel", "Äpfel", "Be'ton", "Birne", "Ober", "Öl", "Zwiebel"}));
    // "Ober" was the fifth name filled in and so has number 5.
    QCOMPARE(filtern(0, "5"), QStringList{"Ober"});
    // The sort column is kept under the grid's caption; an unknown value sorts by number.
    QCOMPARE(SortierungLaden("Lagerstellen", "x"), QStringLiteral("Bezeichnung"));
    // There is no sortable column 7, so the stored choice must survive the call.
    ed->grd_HeadClick(7);
    QCOMPARE(SortierungLaden("Lagerstellen", "x"), QStringLiteral("Bezeichnung"));
    SortierungSpeichern("Lagerstellen", "Unsinn");
    stamm::instanz()->knotensetzen("Lagerstellen"); // a click on its own node opens it anew
    QCoreApplication::processEvents();
    // The reopened catalogue has a new editor and the old pointer must not be used any more, so it
    // is fetched again from the tree.
    ed = qobject_cast<Katalogformular *>(stamm::instanz()->editor());
    QVERIFY(ed);
    QCOMPARE(ed->Sortierung, QStringLiteral("Unsinn"));
    // "Öl" has number 1, so the list is in the order of the numbers although the unknown value
    // itself is kept in Sortierung.
    QCOMPARE(liste(ed).first(), QStringLiteral("Öl"));
}

// Letters in the filter of the number column cannot be compared with a number. The query is
// refused with a message, and the list and its buttons go on working with the rows shown before.
void TestKatalogformular::zahlFilterMitBuchstaben()
{
    KatalogAnlage a;
    a.fuellen("Gebinde", {"Sack", "Kiste"});
    auto *ed = a.editor<Katalogformular>("Gebinde");
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, "nicht angezeigt");
    QLineEdit *z = ed->grd->filterCell(0);
    z->setFocus();
    z->setText("1a");
    ed->grd_FilterChange();
    QCOMPARE(a.env.dialogs().shown().first().text,
             QStringLiteral("Die Liste der Gebinde konnte nicht angezeigt werden.\n\n3464: Datentypen im "
                            "Kriterienausdruck unverträglich."));
    QCOMPARE(a.env.dialogs().shown().first().icon, Dialogs::Icon::Critical);
    QCOMPARE(liste(ed), (QStringList{"Sack", "Kiste"})); // the list keeps what it showed
    QVERIFY(ed->cmdloeschen->isEnabled());
}

void TestKatalogformular::eingebauteZeile()
{
    KatalogAnlage a;
    auto *ed = a.editor<Katalogformular>("Kostenstellen");
    ed->cbo->setCurrentIndex(2);
    // Even with "Alle" chosen and its own number as filter the built-in row is not listed, so it
    // can be neither changed nor deleted here.
    ed->grd->filterCell(0)->setText("0");
    ed->grd_FilterChange();
    QCOMPARE(ed->dat->recordCount(), 0);
    for (QWidget *w : QList<QWidget *>{ed->txtnummer, ed->chkaktiv, ed->txtbezeichnung, ed->txtanmerkung,
                                       ed->cmdloeschen, ed->cmdkopieren})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QVERIFY(ed->cmdneu->isEnabled());
    // The handler is called directly because click() on the disabled button would not reach it. It
    // must guard itself against an empty list.
    ed->cmdloeschen_Click(); // nothing listed, nothing asked, nothing deleted
    QCOMPARE(a.zeilen("Kostenstellen"), 1);
    // New on a table with only its built-in row proposes 1; OK lists the row.
    ed->grd->filterCell(0)->clear();
    ed->grd_FilterChange();
    ed->cmdneu->click();
    QCOMPARE(ed->txtnummer->text(), QStringLiteral("1"));
    WindowFixture::tippen(ed->txtbezeichnung, "Verwaltung", ed->txtanmerkung, WindowFixture::gesetzt());
    ed->cmdok->click();
    QCOMPARE(ed->dat->recordCount(), 1);
    QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Verwaltung"));
    QVERIFY(ed->cmdloeschen->isEnabled());
    // A filter that lists nothing while a new row is entered leaves the entry as it is.
    ed->cmdneu->click();
    ed->txtbezeichnung->setText("Lager");
    ed->grd->filterCell(1)->setText("zzz");
    ed->grd_FilterChange();
    QCOMPARE(ed->dat->recordCount(), 0);
    QVERIFY(ed->txtbezeichnung->isEnabled());
    QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Lager"));
    ed->cmdok->click();
    // Saved as number 2, after "Verwaltung" with 1. The proposal comes from the table, so the
    // filter that hid the rows has no influence on it.
    QCOMPARE(a.wert("select nummer from Kostenstellen where bezeichnung = 'Lager'").toInt(), 2);
    ed->grd->filterCell(1)->clear();
    ed->grd_FilterChange();
    // 999 and above propose 0.
    a.exec("update Kostenstellen set nummer = 999, aktiv = 0 where bezeichnung = 'Verwaltung'");
    // 999 + 1 would be 1000, a number the check does not accept, so the proposal falls back to 0.
    ed->cmdneu->click();
    QCOMPARE(ed->txtnummer->text(), QStringLiteral("0"));
    ed->cmdschliessen->click();
}

void TestKatalogformular::loeschenVerweigert()
{
    KatalogAnlage a;
    a.fuellen("Lagerstellen", {"Silo", "Halle"});
    // A weighing now points to "Silo", and the plant does not let go of a row that something
    // refers to.
    a.exec("insert into Wiegungen (Lagerstelle) select lnummer from Lagerstellen where nummer = 1");
    auto *ed = a.editor<Katalogformular>("Lagerstellen");
    auto &d = a.env.dialogs();
    d.expectMessage(Dialogs::Answer::Yes, "wirklich");
    // The user agrees first and is refused afterwards, so two messages are queued in this order.
    d.expectMessage(Dialogs::Answer::Ok, "nicht gelöscht");
    ed->cmdloeschen->click();
    QCOMPARE(d.shown().last().text.contains("\n\n"), false); // no error number
    QCOMPARE(a.zeilen("Lagerstellen"), 3);
    QCOMPARE(ed->dat->recordCount(), 2);
    QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Silo"));
    QCOMPARE(ed->Modus, WindowMode::Change);
    // A row nothing refers to, while another workstation writes to the plant: the reason is
    // the other workstation, in German, and the row stays.
    QVERIFY(ed->dat->moveTo(1));
    QVERIFY(!Db::openExisting(PlantDb::pfad(), QStringLiteral("anderer")));
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without a statement that changes
    // anything. The deletion on the first connection then fails because the database is busy.
    QVERIFY(!Db::exec(Db::connection(QStringLiteral("anderer")), QStringLiteral("BEGIN IMMEDIATE")));
    d.expectMessage(Dialogs::Answer::Yes, "wirklich");
    d.expectMessage(Dialogs::Answer::Ok, DbError::BusyText);
    ed->cmdloeschen->click();
    // The busy case must not be reported as a row in use, nor with the English text of the
    // database.
    QVERIFY(!d.shown().last().text.contains(QStringLiteral("darauf verweisen")));
    QVERIFY(!d.shown().last().text.contains(QStringLiteral("locked")));
    // The lock has to be released before the next deletion, which is expected to succeed.
    QVERIFY(!Db::exec(Db::connection(QStringLiteral("anderer")), QStringLiteral("ROLLBACK")));
    Db::close(QStringLiteral("anderer"));
    QCOMPARE(a.zeilen("Lagerstellen"), 3);
    // Deleting the last row of the list makes the row before it current.
    d.expectMessage(Dialogs::Answer::Yes, "wirklich");
    ed->cmdloeschen->click();
    QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Silo"));
}

void TestKatalogformular::nurLesen_data()
{
    QTest::addColumn<QString>("rechte");
    // A QVariant tells three cases apart: invalid writes no row into System, a null of type int
    // writes a row without a level, and a number writes that level.
    QTest::addColumn<QVariant>("stufe"); // System.Stammdaten of the user; invalid: no row
    QTest::addColumn<bool>("nurLesen");
    QTest::addColumn<bool>("okGesperrt");
    // The digits 1 and 4 open the catalogue for reading, 2 and 5 for changing.
    QTest::newRow("catalogue digit 1") << rechte(42, u'1') << QVariant(5) << true << false;
    QTest::newRow("catalogue digit 4") << rechte(42, u'4') << QVariant() << true << false;
    QTest::newRow("catalogue digit 2") << rechte(42, u'2') << QVariant(5) << false << false;
    // A level that is null takes nothing away: the digit 5 alone decides.
    QTest::newRow("catalogue digit 5, level null")
        << rechte(42, u'5') << QVariant(QMetaType(QMetaType::Int)) << false << false;
    // The level overrules the digit: 5 would allow changes, but level 1 makes the editor
    // read-only. Level 0 in the next row does so even without a rights string.
    QTest::newRow("master-data level 1") << rechte(42, u'5') << QVariant(1) << true << true;
    QTest::newRow("master-data level 0") << QString() << QVariant(0) << true << true;
    QTest::newRow("no accounts") << QString() << QVariant() << false << false;
}

// Opens the same catalogue under different rights and tries the ways to change something: the
// buttons, a new entry and typing into the shown row.
void TestKatalogformular::nurLesen()
{
    QFETCH(QString, rechte);
    QFETCH(QVariant, stufe);
    QFETCH(bool, nurLesen);
    QFETCH(bool, okGesperrt);
    KatalogAnlage a;
    g().Rechte = Rights(rechte, !rechte.isEmpty());
    // The row is for customer 7, the number that the fixture's user has in the change stamps too.
    if (stufe.isValid())
        a.exec("insert into System (Kunde, Stammdaten) values (7, ?)", {stufe});
    a.fuellen("Kostenstellen", {"Büro", "Werk"});
    auto *ed = a.editor<Katalogformular>("Kostenstellen");
    QVERIFY(ed);
    QCOMPARE(ed->nurLesen(), nurLesen);
    auto knoepfeGesperrt = [&] {
        return !ed->cmdneu->isEnabled() && !ed->cmdkopieren->isEnabled() && !ed->cmdloeschen->isEnabled();
    };
    QCOMPARE(knoepfeGesperrt(), nurLesen);
    // Filters and sorting keep the state.
    ed->cbo->setCurrentIndex(2);
    ed->grd_HeadClick(1);
    QCOMPARE(knoepfeGesperrt(), nurLesen);
    ed->cmdneu_Click(); // a read-only window starts no entry, whatever enabled the button
    QCOMPARE(ed->Modus, nurLesen ? WindowMode::Change : WindowMode::New);
    if (ed->Modus == WindowMode::New) {
        QCOMPARE(ed->cmdok->isEnabled(), !okGesperrt);
        ed->cmdschliessen->click();
    }
    // A change of the shown row is written on leaving the row only with the write right.
    WindowFixture::tippen(ed->txtbezeichnung, "Büros", ed->txtanmerkung, WindowFixture::gesetzt());
    QVERIFY(ed->dat->moveTo(1));
    // Without the right the typed text is dropped silently: the move succeeds, the next row is
    // shown and the table still says "Büro".
    QCOMPARE(a.wert("select bezeichnung from Kostenstellen where nummer = 1").toString(),
             nurLesen ? QStringLiteral("Büro") : QStringLiteral("Büros"));
    QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Werk"));
    // The window keeps the state it took in, whatever the rights that are checked after it.
    g().Rechte = nurLesen ? Rights() : Rights(::rechte(42, u'1'), true);
    ed->funktionen();
    QCOMPARE(knoepfeGesperrt(), nurLesen);
}

void TestKatalogformular::ohneRechtcodeAllgemeinesRecht_data()
{
    QTest::addColumn<QString>("rechte"); // empty: no accounts
    // The right of a catalogue with its own code, opened first; 1: its node is not shown.
    QTest::addColumn<int>("kostenstellen");
    // 0 stands for changing and -1 for reading only. The column before it uses the same values,
    // with 1 for a node that is not shown.
    QTest::addColumn<int>("recht");
    QString lesenUndAendern = rechte(42, u'1');
    // Kostenstellen at 42 may only be read, the catalogue at 43 may be changed. One changeable
    // catalogue is enough for the general right, so the expected results are -1 for the first and
    // 0 for the editor without a code.
    lesenUndAendern[43] = u'2';
    QTest::newRow("no master-data right") << rechte(0, u'0') << 1 << -1;
    QTest::newRow("reading one catalogue") << rechte(42, u'1') << -1 << -1;
    QTest::newRow("changing another catalogue") << lesenUndAendern << -1 << 0;
    QTest::newRow("no accounts") << QString() << 0 << 0;
}

// A catalogue without a right code follows the user's general master-data right: some catalogue
// the user may change; the right another catalogue was opened with before does not decide.
void TestKatalogformular::ohneRechtcodeAllgemeinesRecht()
{
    QFETCH(QString, rechte);
    QFETCH(int, kostenstellen);
    QFETCH(int, recht);
    KatalogAnlage a;
    // A stand-in for an editor without a right code (the real one belongs to another area), one
    // that writes no record stamps.
    stamm::editorRegistrieren("Funksender", [](stamm *baum) -> QWidget * {
        // This editor stores into the table Gebinde, which is why the final count looks there. The
        // false at the end switches the stamps off, so a saved row has null in both user columns.
        return new Katalogformular(
            {"stammFunksender", "Funksender", "Gebinde", "panFunksender", "tabFunksender", "Funksender", false}, baum);
    });
    g().Rechte = Rights(rechte, !rechte.isEmpty());
    // Opened first so that there is an earlier right that could wrongly be carried over to the
    // next editor.
    stamm *s = a.oeffnen("Kostenstellen");
    if (kostenstellen == 1)
        QVERIFY(!s->editor());
    else
        QCOMPARE(qobject_cast<Katalogformular *>(s->editor())->nurLesenRecht(), kostenstellen);
    Texte::setMissHandler(nullptr); // the stand-in has no texts of its own
    s->knotensetzen("Funksender");
    QCoreApplication::processEvents();
    auto *ed = qobject_cast<Katalogformular *>(s->editor());
    QVERIFY(ed);
    QCOMPARE(ed->objectName(), QStringLiteral("stammFunksender"));
    QCOMPARE(ed->nurLesenRecht(), recht);
    QCOMPARE(ed->cmdneu->isEnabled(), recht == 0);
    QCOMPARE(a.haupt.mdiArea()->subWindowList().size(), 2); // the tree and one editor
    // A new row only with the right.
    ed->cmdneu_Click();
    QCOMPARE(ed->Modus, recht == 0 ? WindowMode::New : WindowMode::Change);
    if (ed->Modus == WindowMode::New) {
        ed->txtbezeichnung->setText("Sender");
        ed->cmdok->click();
        QCoreApplication::processEvents();
    }
    QCOMPARE(a.wert("select count(*) from Gebinde where bezeichnung = 'Sender' and LNrAnlage is null and "
                    "LNrAenderung is null")
                 .toInt(),
             recht == 0 ? 1 : 0);
}

void TestKatalogformular::enterChain_data()
{
    QTest::addColumn<QString>("schluessel");
    QTest::addColumn<bool>("neu");
    QTest::addColumn<QStringList>("kette"); // from txtnummer, Enter after Enter
    // A stored row only entered is no change: the chain's last field goes back to the list; a new
    // row's to Ok.
    QTest::newRow("template, list mode") << "Gebinde" << false << QStringList{"txtbezeichnung", "grd"};
    QTest::newRow("template, new row") << "Gebinde" << true << QStringList{"txtbezeichnung", "cmdok"};
    QTest::newRow("units") << "Einheiten" << true
                           << QStringList{"txtbezeichnung", "txtKurzbezeichnung", "txtfaktor", "cmdok"};
    QTest::newRow("storage places") << "Lagerstellen" << false << QStringList{"txtbezeichnung", "cboart", "grd"};
    QTest::newRow("bank") << "Bankverbindungen" << true
                          << QStringList{"txtbezeichnung",     "txtKontoinhaber", "txtKontoNr", "txtBLZ",
                                         "txtBankbezeichnung", "txtIBAN",         "txtBIC",     "cmdok"};
}

// Starts in the number field and presses Enter as often as the expected chain is long, noting
// where the focus lands. The chain ends at the list for an unchanged row and at OK for a new one.
void TestKatalogformular::enterChain()
{
    QFETCH(QString, schluessel);
    QFETCH(bool, neu);
    QFETCH(QStringList, kette);
    KatalogAnlage a;
    g().EnterAlsTab = 1;
    a.fuellen(schluessel, {"Eins"});
    a.exec(QStringLiteral("update \"%1\" set Anmerkung = 'x'").arg(schluessel));
    // Units need a short name and a factor, and bank connections their holder and bank data.
    // Without them the checks on leaving the fields would stop the chain with a message.
    if (schluessel == "Einheiten")
        a.exec("update Einheiten set kurzbezeichnung = 'kg', faktor = 10000");
    if (schluessel == "Bankverbindungen")
        a.exec("update Bankverbindungen set KontoInhaber = 'Hof', KontoNr = '1', BLZ = '2', "
               "BankBezeichnung = 'Bank'");
    auto *ed = a.editor<Katalogformular>(schluessel);
    if (neu) {
        // The new row is made by copying, so its fields already hold valid values and Enter can
        // pass through them without typing.
        ed->cmdkopieren->click();
        QCoreApplication::processEvents();
    }
    WindowFixture::betreten(ed->txtnummer, WindowFixture::Eingabe::Maus);
    QStringList gegangen;
    for (int i = 0; i < kette.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QWidget *f = QApplication::focusWidget();
        // Within the list the focus may sit on one of its inner widgets, so anything inside the
        // grid counts as "grd".
        gegangen << (ed->grd->isAncestorOf(f) || f == ed->grd ? QStringLiteral("grd") : f->objectName());
    }
    QCOMPARE(gegangen, kette);
    QCOMPARE(a.env.dialogs().shown().size(), 0);
    if (neu)
        return;
    // Enter in the list, also in its filter row, goes to the number field.
    WindowFixture::betreten(ed->grd->filterCell(1), WindowFixture::Eingabe::Maus);
    QTest::keyClick(ed->grd->filterCell(1), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), ed->txtnummer);
    // A double click on a row does the same, but not while the user types in the filter row.
    WindowFixture::betreten(ed->grd->filterCell(1), WindowFixture::Eingabe::Maus);
    schreiben(ed->grd->filterCell(1), "E");
    // Called directly with the cursor still in the filter cell and a letter just typed. The jump
    // to the number field must not take place, or the user would be torn out of typing.
    ed->grd_RowActivate();
    QCOMPARE(QApplication::focusWidget(), ed->grd->filterCell(1));
}

// Enter in an empty list goes to the new button, or stays in the list when that is disabled.
void TestKatalogformular::enterInLeererListe_data()
{
    QTest::addColumn<QString>("rechte");
    QTest::addColumn<QString>("ziel");
    // Code 39 is the one for Gebinde. With digit 2 the button for a new row is enabled and takes
    // the focus; with digit 1 it is disabled and there is nowhere to go.
    QTest::newRow("may change") << rechte(39, u'2') << "cmdneu";
    QTest::newRow("read only") << rechte(39, u'1') << "grd";
}

void TestKatalogformular::enterInLeererListe()
{
    QFETCH(QString, rechte);
    QFETCH(QString, ziel);
    KatalogAnlage a;
    g().EnterAlsTab = 1;
    g().Rechte = Rights(rechte, true);
    auto *ed = a.editor<Katalogformular>("Gebinde");
    // The built-in row is in the table but does not count, so the list is empty from the start.
    QCOMPARE(ed->dat->recordCount(), 0);
    WindowFixture::betreten(ed->grd, WindowFixture::Eingabe::Maus);
    QTest::keyClick(ed->grd, Qt::Key_Return);
    QCoreApplication::processEvents();
    QWidget *f = QApplication::focusWidget();
    QCOMPARE(f == ed->grd || ed->grd->isAncestorOf(f) ? QStringLiteral("grd") : f->objectName(), ziel);
    QCOMPARE(a.env.dialogs().shown().size(), 0);
}

// Without Enter as Tab, Enter in a field clicks OK; in the remark it is a line break.
void TestKatalogformular::enterAlsStandardschaltflaeche()
{
    KatalogAnlage a;
    auto *ed = a.editor<Katalogformular>("Gebinde");
    ed->cmdneu->click();
    QCoreApplication::processEvents();
    WindowFixture::betreten(ed->txtanmerkung, WindowFixture::Eingabe::Maus);
    // The remark takes several lines, so Enter belongs to the text there. The mode is still New
    // afterwards, and the line break turns up in the stored remark at the end.
    QTest::keyClick(ed->txtanmerkung, Qt::Key_Return);
    QCOMPARE(ed->Modus, WindowMode::New);
    WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
    schreiben(ed->txtbezeichnung, "Eimer");
    QTest::keyClick(ed->txtbezeichnung, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(ed->Modus, WindowMode::Change);
    QCOMPARE(a.wert("select bezeichnung || '|' || Anmerkung from Gebinde where nummer = 1").toString(),
             QStringLiteral("Eimer|\n"));
}

// The captions the window sets from the texts are written to the activity log.
void TestKatalogformular::captionsImProtokoll()
{
    KatalogAnlage a;
    // The log is shared by the tests of this program, so only the entries added from here on are
    // compared.
    const int vorher = int(TestEnvironment::activityLog().size());
    a.fuellen("Kundengruppen", {"Bauern"});
    auto *ed = a.editor<Katalogformular>("Kundengruppen");
    ed->cmdkopieren->click();
    ed->cmdschliessen->click();
    ed->cmdneu->click();
    // The titles follow the modes one by one: editing after opening, copying, editing again after
    // the cancel, then a new row.
    QCOMPARE(TestEnvironment::activityLog().mid(vorher),
             (QStringList{"Stammdaten", "Kundengruppen", "Kundengruppen bearbeiten", "Kundengruppe kopieren",
                          "Kundengruppen bearbeiten", "Neue Kundengruppe"}));
    ed->cmdschliessen->click();
}

void TestKatalogformular::eingabegrenzen_data()
{
    QTest::addColumn<QString>("schluessel");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("bleibt");
    // The letter is left out and typing goes on: "1a2" becomes "12" rather than stopping at the 1.
    QTest::newRow("number: digits only") << "Gebinde"
                                         << "txtnummer"
                                         << "1a2"
                                         << "12";
    // The text typed is longer than the limit, 35 characters for 30, and what is too much is cut
    // off at the end.
    QTest::newRow("name: 30") << "Gebinde"
                              << "txtbezeichnung" << QString(35, u'x') << QString(30, u'x');
    QTest::newRow("short name: 5") << "Einheiten"
                                   << "txtKurzbezeichnung"
                                   << "Kilogramm"
                                   << "Kilog";
    // The comma belongs to the number and stays, the unit behind it is not accepted.
    QTest::newRow("factor: a number") << "Einheiten"
                                      << "txtfaktor"
                                      << "1,5kg"
                                      << "1,5";
    QTest::newRow("holder: 30") << "Bankverbindungen"
                                << "txtKontoinhaber" << QString(31, u'h') << QString(30, u'h');
    QTest::newRow("account: 15") << "Bankverbindungen"
                                 << "txtKontoNr" << QString(16, u'1') << QString(15, u'1');
    QTest::newRow("bank code: 10") << "Bankverbindungen"
                                   << "txtBLZ" << QString(11, u'2') << QString(10, u'2');
    QTest::newRow("IBAN: 34") << "Bankverbindungen"
                              << "txtIBAN" << QString(35, u'D') << QString(34, u'D');
    QTest::newRow("BIC: 11") << "Bankverbindungen"
                             << "txtBIC" << QString(12, u'B') << QString(11, u'B');
}

void TestKatalogformular::eingabegrenzen()
{
    QFETCH(QString, schluessel);
    QFETCH(QString, feld);
    QFETCH(QString, getippt);
    QFETCH(QString, bleibt);
    KatalogAnlage a;
    auto *ed = a.editor<Katalogformular>(schluessel);
    ed->cmdneu->click();
    QCoreApplication::processEvents();
    // Found by its object name, because the extra fields belong to derived editors while the test
    // holds only the base class.
    auto *f = ed->findChild<QLineEdit *>(feld);
    QVERIFY(f);
    WindowFixture::betreten(f, WindowFixture::Eingabe::Maus);
    f->selectAll();
    // The text is typed and not set, since a validator of a QLineEdit holds back keys but not
    // setText.
    schreiben(f, getippt);
    QCOMPARE(f->text(), bleibt);
    ed->cmdschliessen->click();
}

// An editor that is not the active window stays beside the master-data window when it moves.
void TestKatalogformular::folgtDemBaum()
{
    const BreiterBildschirm bildschirm;
    KatalogAnlage a;
    a.haupt.resize(1400, 1000);
    auto *ed = a.editor<Katalogformular>("Gebinde");
    QWidget *baum = Windows::frameOf(stamm::instanz());
    auto *baumSub = qobject_cast<QMdiSubWindow *>(baum);
    QVERIFY(baumSub);
    // Making the tree the active window is what starts Timer1 in the editor. It runs only while
    // the editor is in the background and stops again at the end of this test.
    a.haupt.mdiArea()->setActiveSubWindow(baumSub);
    QCoreApplication::processEvents();
    QVERIFY(ed->Timer1->isActive());
    baum->move(baum->x() + 40, baum->y() + 30);
    // The timer moves the editor a moment later, so the position is waited for. The editor's place
    // is one pixel to the right of the tree, at the same height.
    QTRY_COMPARE(Windows::frameOf(ed)->pos(), QPoint(baum->x() + baum->width() + 1, baum->y()));
    a.haupt.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(Windows::frameOf(ed)));
    QCoreApplication::processEvents();
    QVERIFY(!ed->Timer1->isActive());
}

// The names are compared with their exact spelling, which is not uniform: "stammeinheiten" and
// "stammbankverbindungen" are written small, "stammGebinde" is not.
void TestKatalogformular::instanzen_data()
{
    QTest::addColumn<QString>("schluessel");
    QTest::addColumn<QString>("fenster");
    QTest::addColumn<QString>("reiter");
    QTest::newRow("containers") << "Gebinde"
                                << "stammGebinde"
                                << "tabGebinde";
    QTest::newRow("cost centres") << "Kostenstellen"
                                  << "stammKostenstellen"
                                  << "tabKostenstellen";
    QTest::newRow("customer groups") << "Kundengruppen"
                                     << "stammKundengruppen"
                                     << "tabKundengruppen";
    QTest::newRow("units") << "Einheiten"
                           << "stammeinheiten"
                           << "tabeinheiten";
    QTest::newRow("bank connections") << "Bankverbindungen"
                                      << "stammbankverbindungen"
                                      << "tabBankverbindungen";
    QTest::newRow("storage places") << "Lagerstellen"
                                    << "stammLagerstellen"
                                    << "tabLagerstellen";
}

// Each instance: opened from its node, its extra fields loaded, defaulted, checked, copied and saved.
void TestKatalogformular::instanzen()
{
    QFETCH(QString, schluessel);
    QFETCH(QString, fenster);
    QFETCH(QString, reiter);
    const BreiterBildschirm bildschirm;
    KatalogAnlage a;
    a.fuellen(schluessel, {"Erste"});
    auto *ed = a.editor<Katalogformular>(schluessel);
    QVERIFY(ed);
    QCOMPARE(ed->objectName(), fenster);
    QCOMPARE(ed->tab->objectName(), reiter);
    QCOMPARE(ed->windowTitle(), schluessel + " bearbeiten");
    QCOMPARE(ed->grd->caption(), schluessel);
    QCOMPARE(ed->cbo->itemText(2), QStringLiteral("Alle"));
    // Beside the tree, tops aligned.
    QWidget *baum = Windows::frameOf(stamm::instanz()), *rahmen = Windows::frameOf(ed);
    QCOMPARE(rahmen->x(), baum->x() + baum->width() + 1);
    QCOMPARE(rahmen->y(), baum->y());
    auto &d = a.env.dialogs();

    ed->cmdneu->click();
    // The blanks around the name are there to be trimmed: the last check of the test expects
    // "Zweite".
    WindowFixture::tippen(ed->txtbezeichnung, " Zweite ", ed->txtanmerkung, WindowFixture::gesetzt());
    // The cast picks the part for the extra fields of a derived editor. Catalogues with only the
    // common fields go to the last branch and are just saved.
    if (auto *e = qobject_cast<stammeinheiten *>(ed)) {
        QCOMPARE(e->txtfaktor->text(), QStringLiteral("1"));
        d.expectMessage(Dialogs::Answer::Ok, "Kurzbezeichnung ein");
        ed->cmdok->click();
        QCOMPARE(QApplication::focusWidget(), e->txtKurzbezeichnung);
        // " 10 " is stored as "10": a short name is trimmed too, but unlike the name it may be a
        // number.
        WindowFixture::tippen(e->txtKurzbezeichnung, " 10 ", e->txtfaktor, WindowFixture::gesetzt());
        e->txtfaktor->setText("0,00009"); // cut to four decimals: 0
        d.expectMessage(Dialogs::Answer::Ok, "Umrechnungsfaktor");
        // Going to OK leaves the factor field, and that alone runs its check. The focus goes back
        // to the field before the button is pressed.
        WindowFixture::betreten(ed->cmdok, WindowFixture::Eingabe::Maus);
        QCOMPARE(QApplication::focusWidget(), e->txtfaktor);
        e->txtfaktor->setText("1.234,56789");
        WindowFixture::betreten(ed->cmdok, WindowFixture::Eingabe::Maus);
        ed->cmdok->click();
        // The factor is stored in ten-thousandths with further decimals cut: 1.234,56789 becomes
        // 12345678, shown again as 1.234,5678.
        QCOMPARE(a.wert("select kurzbezeichnung || '/' || faktor from Einheiten where nummer = 2").toString(),
                 QStringLiteral("10/12345678"));
        QCOMPARE(e->txtfaktor->text(), QStringLiteral("1.234,5678"));
    } else if (auto *b = qobject_cast<stammbankverbindungen *>(ed)) {
        d.expectMessage(Dialogs::Answer::Ok, "Kontoinhaber ein");
        ed->cmdok->click(); // holder and bank code empty: only the holder's message
        QCOMPARE(QApplication::focusWidget(), b->txtKontoinhaber);
        b->txtKontoinhaber->setText("Hof Meier");
        b->txtKontoNr->setText(" 123 ");
        // A bank code of "0" is enough to pass the check, whereas the name of the bank in the next
        // line is refused because it begins with 12.
        b->txtBLZ->setText("0");
        b->txtBankbezeichnung->setText("12 Bank");
        d.expectMessage(Dialogs::Answer::Ok, "Bezeichnung der Bank ein");
        WindowFixture::betreten(ed->cmdok, WindowFixture::Eingabe::Maus);
        ed->cmdok->click();
        QCOMPARE(QApplication::focusWidget(), b->txtBankbezeichnung);
        b->txtBankbezeichnung->setText("Raiba");
        WindowFixture::betreten(ed->cmdok, WindowFixture::Eingabe::Maus);
        ed->cmdok->click();
        // The parts are "Hof Meier", "123" without its blanks, "0" and "Raiba". IBAN and BIC were
        // left empty and must be stored as empty text, since a null would make the whole chain
        // null.
        QCOMPARE(a.wert("select KontoInhaber||KontoNr||BLZ||BankBezeichnung||IBAN||BIC from Bankverbindungen "
                        "where nummer = 2")
                     .toString(),
                 QStringLiteral("Hof Meier1230Raiba"));
        // A row from before the bank columns: its fields load empty, also after a filled row.
        a.exec("insert into Bankverbindungen (nummer, bezeichnung, aktiv) values (3, 'Alt', 1)");
        // The row was inserted past the editor, so the list has to be loaded again before it can
        // be reached.
        ed->Anzeige();
        QVERIFY(ed->dat->moveTo(1));
        QCOMPARE(b->txtKontoinhaber->text(), QStringLiteral("Hof Meier"));
        QVERIFY(ed->dat->moveTo(2));
        QCOMPARE(b->txtKontoinhaber->text() + b->txtBLZ->text(), QString());
    } else if (auto *l = qobject_cast<stammLagerstellen *>(ed)) {
        // A new storage place starts with a kind already chosen. The position in the box is what
        // gets stored: entry 2 becomes Art = 2, and the copy takes it over.
        QCOMPARE(l->cboart->currentText(), QStringLiteral("Mischer"));
        QCOMPARE(l->cboart->count(), 3);
        l->cboart->setCurrentIndex(2);
        ed->cmdok->click();
        QCOMPARE(a.wert("select Art from Lagerstellen where nummer = 2").toInt(), 2);
        ed->cmdkopieren->click();
        QCoreApplication::processEvents();
        ed->cmdok->click();
        QCOMPARE(a.wert("select Art from Lagerstellen where nummer = 3").toInt(), 2);
        QCOMPARE(a.wert("select bezeichnung from Lagerstellen where nummer = 3").toString(), QStringLiteral("Zweite"));
    } else {
        ed->cmdok->click();
    }
    QCOMPARE(ed->Modus, WindowMode::Change);
    // Name, status 0 and activity 1 run together, the defaults a new row gets in each of the
    // catalogues.
    QCOMPARE(
        a.wert(QStringLiteral("select bezeichnung || status || aktiv from \"%1\" where nummer = 2").arg(schluessel))
            .toString(),
        QStringLiteral("Zweite01"));
    QCOMPARE(d.pending(), 0);
}

// Tab walks every control in the window's order, out of the list and its filter row, into the
// remark on the second page and round to the list, and back with Shift+Tab; the row stays.
void TestKatalogformular::tabDurchAlle_data()
{
    QTest::addColumn<QString>("schluessel");
    QTest::addColumn<QStringList>("reihe"); // from the list on
    const QStringList liste{"grd", "filterzelle_0", "filterzelle_1", "cbo", "cmd"};
    const QStringList knoepfe{"cmdneu", "cmdkopieren", "cmdlöschen", "cmdschliessen"};
    // OK is not in the sequence because it is greyed while nothing has changed, and Tab passes
    // over disabled widgets.
    const QStringList vorlage = liste + knoepfe + QStringList{"tab", "txtnummer", "chkaktiv", "txtbezeichnung"};
    for (const char *k : {"Gebinde", "Kostenstellen", "Kundengruppen"})
        QTest::newRow(k) << k << vorlage + QStringList{"txtanmerkung"};
    QTest::newRow("Einheiten") << "Einheiten"
                               << vorlage + QStringList{"txtKurzbezeichnung", "txtfaktor", "txtanmerkung"};
    QTest::newRow("Lagerstellen") << "Lagerstellen" << vorlage + QStringList{"cboart", "txtanmerkung"};
    // Here the fields come directly after the list and the buttons after the remark, unlike in the
    // common sequence, so this row is written out by itself.
    QTest::newRow("Bankverbindungen") << "Bankverbindungen"
                                      << liste + QStringList{"txtnummer",          "chkaktiv",   "txtbezeichnung",
                                                             "txtKontoinhaber",    "txtKontoNr", "txtBLZ",
                                                             "txtBankbezeichnung", "txtIBAN",    "txtBIC",
                                                             "txtanmerkung"} +
                                             QStringList{"cmdneu", "cmdkopieren", "cmdlöschen", "cmdschliessen", "tab"};
}

void TestKatalogformular::tabDurchAlle()
{
    QFETCH(QString, schluessel);
    QFETCH(QStringList, reihe);
    KatalogAnlage a;
    a.fuellen(schluessel, {"Eins", "Zwei"});
    if (schluessel == "Einheiten")
        a.exec("update Einheiten set kurzbezeichnung = 'kg', faktor = 10000");
    if (schluessel == "Bankverbindungen")
        a.exec("update Bankverbindungen set KontoInhaber = 'Hof', KontoNr = '1', BLZ = '2', BankBezeichnung = 'B'");
    auto *ed = a.editor<Katalogformular>(schluessel);
    WindowFixture::betreten(ed->grd, WindowFixture::Eingabe::Maus);
    auto name = [ed] {
        QWidget *f = QApplication::focusWidget();
        // On the tabs the focus is held by the tab bar inside the tab widget, so it is given the
        // name "tab" here.
        return f == ed->grd ? QStringLiteral("grd") : f == ed->tab->tabBar() ? QStringLiteral("tab") : f->objectName();
    };
    auto gehen = [&](Qt::KeyboardModifiers mod, qsizetype schritte) {
        // The starting widget is noted before the first key, so the result has one name more than
        // steps. After as many steps as the sequence has entries the focus is back on the list.
        QStringList gegangen{name()};
        for (int i = 0; i < schritte; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, mod);
            QCoreApplication::processEvents();
            gegangen << name();
        }
        return gegangen;
    };
    QCOMPARE(gehen(Qt::NoModifier, reihe.size()), reihe + QStringList{"grd"});
    // The fields entered on the way are no change: Ok stays greyed and out of the way back too.
    QStringList rueckwaerts = reihe;
    std::reverse(rueckwaerts.begin(), rueckwaerts.end());
    QCOMPARE(gehen(Qt::ShiftModifier, rueckwaerts.size()), QStringList{"grd"} + rueckwaerts);
    QCOMPARE(ed->dat->currentRow(), 0);
    QCOMPARE(a.env.dialogs().shown().size(), 0);
}

// Enter on a focused button presses it, also where Enter walks the fields (the end of the Enter
// chain), and the button shows that it has the focus.
void TestKatalogformular::enterDruecktSchaltflaeche()
{
    KatalogAnlage a;
    g().EnterAlsTab = 1;
    a.fuellen("Gebinde", {"Sack"});
    auto *ed = a.editor<Katalogformular>("Gebinde");
    WindowFixture::betreten(ed->grd, WindowFixture::Eingabe::Maus);
    // The five steps are the two filter cells, the box, the button beside it and then the button
    // for a new row.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ed->cmdneu);
    ed->window()->setAttribute(Qt::WA_KeyboardFocusChange, false); // as after a click
    QTest::keyClick(ed->cmdneu, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(ed->Modus, WindowMode::New);
    QCOMPARE(QApplication::focusWidget(), ed->txtnummer);
    QTest::keyClick(ed->txtnummer, Qt::Key_Return);
    schreiben(ed->txtbezeichnung, "Kiste");
    QTest::keyClick(ed->txtbezeichnung, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), ed->cmdok);
    // The keys show the focus frame: the button looks different with it than without.
    QVERIFY(ed->window()->testAttribute(Qt::WA_KeyboardFocusChange));
    // The two pictures of the button are compared with and without the attribute. The focus itself
    // does not change in between, so a difference can come only from the frame.
    const QImage mitFokus = ed->cmdok->grab().toImage();
    ed->cmdok->window()->setAttribute(Qt::WA_KeyboardFocusChange, false);
    QVERIFY(ed->cmdok->grab().toImage() != mitFokus);
    // The Enter key of the number pad has its own key code and modifier and must press the button
    // as well.
    QTest::keyClick(ed->cmdok, Qt::Key_Enter, Qt::KeypadModifier);
    QCoreApplication::processEvents();
    QCOMPARE(ed->Modus, WindowMode::Change);
    QCOMPARE(a.wert("select bezeichnung from Gebinde where nummer = 2").toString(), QStringLiteral("Kiste"));
    QCOMPARE(a.env.dialogs().shown().size(), 0);
}

// A row change that the name's check refuses, by a click on another row: one message.
void TestKatalogformular::zeilenwechselEineMeldung()
{
    KatalogAnlage a;
    a.fuellen("Gebinde", {"Sack", "Kiste"});
    auto *ed = a.editor<Katalogformular>("Gebinde");
    // The list is made large enough for the second row to be visible, because the click below
    // needs a real position in it.
    ed->grd->resize(400, 300);
    WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
    ed->txtbezeichnung->selectAll();
    schreiben(ed->txtbezeichnung, "12 a");
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, "gültige Bezeichnung");
    const QRect zeile = ed->grd->visualRect(ed->grd->model()->index(1, 1));
    // A real mouse click takes the focus from the field and changes the row at the same time. Both
    // would run the check of the name, but the user may see the message only once.
    QTest::mouseClick(ed->grd->viewport(), Qt::LeftButton, {}, zeile.center());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(a.env.dialogs().shown().size(), 1);
    QCOMPARE(ed->dat->currentRow(), 0);
    QCOMPARE(QApplication::focusWidget(), ed->txtbezeichnung);
    QCOMPARE(a.wert("select bezeichnung from Gebinde where nummer = 1").toString(), QStringLiteral("Sack"));
}

// An empty catalogue offers no copy or delete; an entry dropped there leaves nothing in the fields.
void TestKatalogformular::leererKatalog()
{
    KatalogAnlage a;
    auto *ed = a.editor<Katalogformular>("Gebinde");
    // Copy and delete need a current row, so they are checked together at each stage of the test.
    auto aus = [ed] { return !ed->cmdkopieren->isEnabled() && !ed->cmdloeschen->isEnabled(); };
    QVERIFY(aus());
    QVERIFY(ed->cmdneu->isEnabled());
    ed->cmdneu->click();
    WindowFixture::tippen(ed->txtbezeichnung, "Eimer", ed->txtanmerkung, WindowFixture::gesetzt());
    ed->txtanmerkung->setPlainText("Notiz");
    ed->cmdschliessen->click();
    QCoreApplication::processEvents();
    QVERIFY(aus());
    QVERIFY(!ed->txtbezeichnung->isEnabled());
    // The dropped entry is not replaced by another row, as there is none, so the fields have to be
    // cleared explicitly, the remark included.
    QCOMPARE(ed->txtnummer->text() + ed->txtbezeichnung->text() + ed->txtanmerkung->toPlainText(), QString());
    // With a first row they come on, and off again when it is deleted.
    ed->cmdneu->click();
    WindowFixture::tippen(ed->txtbezeichnung, "Eimer", ed->txtanmerkung, WindowFixture::gesetzt());
    ed->cmdok->click();
    QVERIFY(ed->cmdkopieren->isEnabled() && ed->cmdloeschen->isEnabled());
    a.env.dialogs().expectMessage(Dialogs::Answer::Yes, "wirklich");
    ed->cmdloeschen->click();
    QVERIFY(aus());
}

// A storage place without a kind, saved with another change or copied, stores -1, the kind of no
// entry.
void TestKatalogformular::lagerstelleOhneArt()
{
    KatalogAnlage a;
    a.fuellen("Lagerstellen", {"Silo", "Halle"});
    a.exec("update Lagerstellen set Art = null where nummer > 0");
    auto *ed = a.editor<Katalogformular>("Lagerstellen");
    WindowFixture::tippen(ed->txtbezeichnung, "Silos", ed->txtanmerkung, WindowFixture::gesetzt());
    QVERIFY(ed->dat->moveTo(1));
    ed->cmdkopieren->click();
    ed->cmdok->click();
    // The first row was changed and the third copied, and both now hold -1; the second was only
    // the source and is still null. coalesce makes that null visible as 'leer', since group_concat
    // would skip it.
    QCOMPARE(a.wert("select group_concat(coalesce(Art, 'leer'), ',') from Lagerstellen where nummer > 0 "
                    "order by nummer")
                 .toString(),
             QStringLiteral("-1,leer,-1"));
}

// Tiling the plant window, the master-data window and a catalogue editor in a work area too small
// for all of them: none is squashed below what its fields need, none lies over another, and the
// work area scrolls to what does not fit.
void TestKatalogformular::fensterAnordnen_data()
{
    // The key of the main window's tool, passed on to mnu_WerkzeugKlick as a click would do.
    QTest::addColumn<QString>("werkzeug");
    QTest::newRow("one below the other") << "mnufensteruntereinander";
    QTest::newRow("side by side") << "symfensternebeneinander";
}

void TestKatalogformular::fensterAnordnen()
{
    QFETCH(QString, werkzeug);
    KatalogAnlage a;
    // The main window is made small on purpose, so that the three windows cannot fit and the
    // tiling has to give way by scrolling.
    a.haupt.resize(900, 600);
    QVERIFY(a.editor<Katalogformular>("Einheiten"));
    QMdiArea *bereich = a.haupt.mdiArea();
    auto *betriebe = new Betriebe;
    bereich->addSubWindow(betriebe)->show();
    QCoreApplication::processEvents();
    const QList<QMdiSubWindow *> fenster = bereich->subWindowList();
    QCOMPARE(fenster.size(), 3);

    a.haupt.mnu_WerkzeugKlick(werkzeug);
    QCoreApplication::processEvents();

    for (QMdiSubWindow *f : fenster) {
        const QWidget *w = f->widget();
        // The larger of the layout's minimum and the one set by hand counts, for width and height
        // separately.
        const QSize mindest = w->minimumSizeHint().expandedTo(w->minimumSize());
        QVERIFY2(w->width() >= mindest.width() && w->height() >= mindest.height(),
                 qPrintable(QStringLiteral("%1: %2x%3 < %4x%5")
                                .arg(w->objectName())
                                .arg(w->width())
                                .arg(w->height())
                                .arg(mindest.width())
                                .arg(mindest.height())));
        QVERIFY(w->width() <= w->maximumWidth() && w->height() <= w->maximumHeight());
        // Compares each window with the others; f == g leaves out the comparison with itself. The
        // loop variable hides the global function g() inside this loop.
        for (QMdiSubWindow *g : fenster)
            QVERIFY2(f == g || !f->geometry().intersects(g->geometry()),
                     qPrintable(f->widget()->objectName() + " over " + g->widget()->objectName()));
    }
    // One scroll bar with a range is enough, as the direction depends on whether the windows were
    // put side by side or one below the other.
    QVERIFY(bereich->horizontalScrollBar()->maximum() > 0 || bereich->verticalScrollBar()->maximum() > 0);
}

QTEST_MAIN(TestKatalogformular)
#include "tst_katalogformular.moc"
