/*
 * Starts the program on a plant prepared by the test, fires menu and tool bar items by name
 * through the main window and checks what follows: windows opened or refused, messages, global
 * state and files on disk. Router::zeile turns an item's name into a row number, and
 * mnu_WerkzeugKlick runs the action behind the name. Tests that click usually build a Gestartet,
 * queue the dialogs they expect, click, and then read the window factory and g(). Expected dialogs
 * have to be queued before the click, since the click itself brings them up. Hooks shared by the
 * whole process, such as the link opener, the help shell and the window factories, are put back by
 * the test that replaces them.
 */
#include "shellfixture.h"
#include "support/shellrecorder.h"

#include "common/file.h"
#include "common/plantdb.h"
#include "common/texte.h"
#include "platform/report/progressbox.h"
#include "platform/report/reportengine.h"
#include "platform/settingsstore.h"
#include "shell/logo.h"
#include "shell/mdi0.h"
#include "shell/menue.h"
#include "shell/router.h"
#include "ui/accesskeys.h"
#include "ui/keyboardconventions.h"
#include "ui/windows.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QUrlQuery>

namespace {

// Reads the expected wording from the text store instead of repeating it, so a changed wording
// does not break the tests. Without a property the element's own text is taken; the prerequisite
// tests ask for "vorhanden".
QString meldung(const QString &element, const QString &eigenschaft = {})
{
    return Texte::textlesen("Allgemein", element, {}, eigenschaft);
}

} // namespace

// The slots share no members. Each test that needs a running program builds its own, so the tests
// do not depend on their order.
class tst_router : public QObject
{
    Q_OBJECT

    // A started program on the plant; `datei` names a template of the program folder instead.
    struct Gestartet
    {
        // Declared first, so the prepared folders exist before the constructor body starts the
        // program and are taken down after the other members.
        ShellWelt welt;
        MDI0 *mdi = nullptr;
        explicit Gestartet(const QString &datei = {})
        {
            // Both files have to be in place before Start::Main(), because the start takes the
            // data folder and the plant file from them. Without a name nothing is written here and
            // the fixture's own plant is used.
            if (!datei.isEmpty()) {
                dateiSchreiben(welt.programm("PFAD.DAT"), welt.env.programDir().toUtf8());
                dateiSchreiben(welt.programm("FERMO.DAT"), datei.toUtf8());
            }
            // qFatal ends the whole run, because a QVERIFY here would only leave the constructor
            // and the test would go on with a null main window.
            if (!Start::Main())
                qFatal("the program did not start");
            mdi = Start::hauptfenster();
        }
        // Put together from g() on each call, so it names the plant the program works with at that
        // moment.
        QString plant() const { return QDir(g().Datenpfad).filePath(g().Betriebsdatei); }
    };

private slots:
    // Qt Test runs this once before the first test, so the template from shellVorlage() is there
    // for every start.
    void initTestCase() { shellVorlage(); }

    // Pairs of an item name and its expected row. Menu and tool bar names are looked up by the
    // same function, and 0 means the name has no action.
    void rowByName_data()
    {
        QTest::addColumn<QString>("werkzeug");
        QTest::addColumn<int>("zeile");
        QTest::newRow("journal") << "symeingabevorgänge" << 1;
        QTest::newRow("import, both keys") << "Symbolleiste_Eingabe_Biogas_BefuellungImportieren" << 4;
        QTest::newRow("stock, both keys") << "Symbolleiste_Eingabe_Bestand" << 5;
        QTest::newRow("maintenance") << "MnuEingabeWartung" << 8;
        // Differs from the row before only in its capitals: "MnuEingabeWartung" gives 8, this one
        // 0. A lookup that ignored case would fail here.
        QTest::newRow("case counts") << "mnueingabewartung" << 0;
        QTest::newRow("invoices to edit") << "Menü_Eingabe_Rechnungen bearbeiten" << 11;
        QTest::newRow("incoming invoices") << "Symbolleiste_Eingabe_Eingangsrechnungen" << 12;
        QTest::newRow("plant task") << "Aufgaben_Betrieb anlegen" << 13;
        QTest::newRow("master data on the biogas bar") << "mnueingabestammdaten" << 14;
        QTest::newRow("end") << "symeingabeende" << 19;
        QTest::newRow("chart") << "symauswertunggrafik" << 20;
        QTest::newRow("price list") << "Symbol_Auswertung_Preisliste" << 27;
        QTest::newRow("contracts") << "Menü_Auswertung_Vertraege" << 34;
        QTest::newRow("Hungarian") << "mnusystemsprache5" << 41;
        // Only the names with a language number act: "mnusystemsprache5" gives 41, while the bare
        // name just opens the submenu and gives 0.
        QTest::newRow("language menu itself") << "mnusystemsprache" << 0;
        QTest::newRow("web page") << "symhilfeinternet" << 53;
        QTest::newRow("cash sale has no action") << "Menü_Eingabe_Kassenverkauf" << 0;
    }
    void rowByName()
    {
        QFETCH(QString, werkzeug);
        QFETCH(int, zeile);
        QCOMPARE(Router::zeile(werkzeug), zeile);
    }

    // Guards against an item added to the layout without a row in the router; the failure prints
    // its name. Separators, named "-", and items that open a popup are left out because they
    // trigger nothing themselves.
    void everyToolOfTheLayoutHasAnAction()
    {
        for (const Menue::Band &b : Menue::layout())
            for (const Menue::Werkzeug &w : b.werkzeuge)
                if (w.name != u"-" && w.popup.isEmpty())
                    QVERIFY2(Router::zeile(w.name) > 0, qPrintable(w.name));
    }

    // On the template plant, items fall into two groups. Weighings and evaluations are refused
    // with "leiderstamm" and open nothing, while the addresses open after the notice "infostamm".
    void templatePlantRefusesOrInforms()
    {
        Gestartet s(File::MasterDataGeneral);
        QVERIFY(PlantDb::isHomePlant(g().Betriebsdatei));
        // Open beforehand to show that the refusal comes before the step that would otherwise
        // close the journal.
        WindowFactory::open("vorgänge");
        s.welt.dialogs().expectMessage(Dialogs::Answer::Ok, meldung("leiderstamm"));
        s.mdi->mnu_WerkzeugKlick("MnuEingabeWiegung");
        QVERIFY(WindowFactory::find("vorgänge")); // left open
        // Still empty, so the refused click did not set the journal kind either.
        QCOMPARE(g().Eingabeart, QString());
        for (const char *t : {"Symbol_Auswertung_Kunden", "symauswertunggrafik", "Menü_Auswertung_Umsaetze"}) {
            s.welt.dialogs().expectMessage(Dialogs::Answer::Ok, meldung("leiderstamm"));
            s.mdi->mnu_WerkzeugKlick(t);
        }
        QVERIFY(!WindowFactory::find("AusBaum"));
        QVERIFY(!WindowFactory::find("grafik"));
        s.welt.dialogs().expectMessage(Dialogs::Answer::Ok, meldung("infostamm"));
        s.mdi->mnu_WerkzeugKlick("symeingabekunden");
        QVERIFY(WindowFactory::find("kunden"));
        // Sets the notice apart from a refusal: it carries the information icon and the window
        // opens all the same.
        QCOMPARE(s.welt.dialogs().shown().last().icon, Dialogs::Icon::Information);
    }

    // A click for another kind of entry replaces the open journal by a new one and leaves the kind
    // in g().Eingabeart. The plain journal item leaves the kind empty.
    void journalKindsReopenTheJournal()
    {
        Gestartet s;
        s.mdi->mnu_WerkzeugKlick("mnueingabevorgänge");
        QWidget *erst = WindowFactory::find("vorgänge");
        QVERIFY(erst);
        QCOMPARE(g().Eingabeart, QString());
        // Finding "vorgänge" by name cannot tell a new journal from the old one. The QPointer
        // turns null once the first widget is destroyed, which proves the replacement.
        const QPointer<QWidget> alt(erst);
        s.mdi->mnu_WerkzeugKlick("Menü_Eingabe_BefuellungImportieren");
        QApplication::processEvents();
        QVERIFY(!alt);
        QVERIFY(WindowFactory::find("vorgänge"));
        QCOMPARE(g().Eingabeart, QStringLiteral("Befüllungen"));
        // The import item opens the journal for "Befüllungen" and also sets this flag; the kind
        // alone would not ask for an import.
        QCOMPARE(g().ImportStarten, 1);
        // One subwindow means the frame of the old journal is gone too, not just its content.
        QCOMPARE(s.mdi->mdiArea()->subWindowList().size(), 1);
    }

    // Each row starts from a plant whose articles and customers are all inactive and adds its own
    // statements. A filled "element" names the message that refuses the click; an empty one means
    // that "fenster" must be open afterwards.
    void prerequisiteChecks_data()
    {
        QTest::addColumn<QString>("werkzeug");
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QString>("element"); // "" = passes
        QTest::addColumn<QString>("fenster");
        QTest::newRow("feeding without components") << "mnueingabebefüllung" << QStringList{} << "artikel"
                                                    << "";
        // Active components are present, so the check gets past "artikel" and stops at the mixer.
        QTest::newRow("feeding without mixer")
            << "symeingabebefüllung" << QStringList{"UPDATE Artikel SET aktiv = 1, komponente = 1"} << "mischer"
            << "";
        // The same articles plus one active storage place with art 1: this single insert turns the
        // refusal above into an open journal.
        QTest::newRow("feeding ready") << "symeingabebefüllung"
                                       << QStringList{"UPDATE Artikel SET aktiv = 1, komponente = 1",
                                                      "INSERT INTO Lagerstellen (aktiv, art) VALUES (1, 1)"}
                                       << ""
                                       << "vorgänge";
        QTest::newRow("production without product") << "mnueingabeerzeugung" << QStringList{} << "erzeugnis"
                                                    << "";
        QTest::newRow("fuelling without fuel") << "Symbolleiste_Eingabe_Tanken" << QStringList{} << "Tankung"
                                               << "";
        // A customer is there and the article is missing, yet the message is still the one kept
        // under "Kunde".
        QTest::newRow("invoices, customer but no article")
            << "Eingabe_Rechnungen"
            << QStringList{"UPDATE Artikel SET aktiv = 0", "UPDATE Kunden SET aktiv = 1, Zuordnungkunde = 1"} << "Kunde"
            << "";
        // Incoming invoices need the supplier mark, ZuordnungLieferant, where the row above sets
        // Zuordnungkunde.
        QTest::newRow("incoming invoices ready")
            << "Symbolleiste_Eingabe_Eingangsrechnungen"
            << QStringList{"UPDATE Artikel SET aktiv = 1", "UPDATE Kunden SET aktiv = 1, ZuordnungLieferant = 1"} << ""
            << "vorgänge";
        QTest::newRow("chart without active chart") << "Menü_Auswertung_Grafik" << QStringList{} << "Grafik"
                                                    << "";
        // A check that cannot run lets the window open and report for itself.
        QTest::newRow("chart without chart table") << "symauswertunggrafik" << QStringList{"DROP TABLE Grafiken"} << ""
                                                   << "grafik";
        // Opens although articles and customers are all inactive, which shows that weighings
        // depend on neither.
        QTest::newRow("weighing has no check") << "MnuEingabeWiegung" << QStringList{} << ""
                                               << "vorgänge";
    }
    void prerequisiteChecks()
    {
        QFETCH(QString, werkzeug);
        QFETCH(QStringList, sql);
        QFETCH(QString, element);
        QFETCH(QString, fenster);
        Gestartet s;
        // Closes the program's own connection to the plant before the test writes to the same
        // file.
        PlantDb::schliessen();
        // The order matters: everything is switched off first, then the row's statements run. For
        // "feeding ready" the articles go to aktiv = 0 and then back to 1; the other way round no
        // row could pass.
        aufBetrieb(s.plant(), QStringList{"UPDATE Artikel SET aktiv = 0", "UPDATE Kunden SET aktiv = 0"} + sql);
        // The journal is open before the click so that the checks below can tell whether the click
        // closed it.
        WindowFactory::open("vorgänge");
        if (!element.isEmpty())
            s.welt.dialogs().expectMessage(Dialogs::Answer::Ok, meldung(element, "vorhanden"));
        s.mdi->mnu_WerkzeugKlick(werkzeug);
        QApplication::processEvents();
        if (!element.isEmpty()) {
            QCOMPARE(s.welt.dialogs().shown().last().title, g().MeldungTitel2);
            // The comparison is case-sensitive. It matches "Menü_Auswertung_Grafik" but not
            // "symauswertunggrafik", which has no message and so does not get here. A refused row
            // with the lower-case name would land in the other branch.
            if (werkzeug.contains("Grafik"))
                QVERIFY(WindowFactory::find("vorgänge")); // the chart leaves the journal alone
            else
                QVERIFY(!WindowFactory::find("vorgänge")); // closed before the check
        } else {
            QVERIFY(WindowFactory::find(fenster));
        }
    }

    // Most of these items are refused while the journal is open, and the plant window is the
    // exception. The journal stays open through the whole loop, so each item meets the same
    // condition.
    void windowsThatNeedAllOthersClosed()
    {
        Gestartet s;
        WindowFactory::open("vorgänge");
        // Written out in German, which is the language the fixture starts in (SpracheNr 1).
        const QString refusal = "Diese Funktion können Sie nur aufrufen, wenn alle anderen Fenster geschlossen sind.";
        for (const char *t : {"mnueingabeeinstellungen", "mnueingabeformulare", "Menü_System_Protokoll",
                              "Menue_SystemImportWaage", "Menü_System_Löschen"}) {
            s.welt.dialogs().expectMessage(Dialogs::Answer::Ok, refusal);
            s.mdi->mnu_WerkzeugKlick(t);
        }
        QVERIFY(!WindowFactory::find("ein"));
        QVERIFY(!WindowFactory::find("Protokoll"));
        // The plant window closes the journal instead.
        s.mdi->mnu_WerkzeugKlick("symeingabebetrieb");
        QApplication::processEvents();
        QVERIFY(!WindowFactory::find("vorgänge"));
        QVERIFY(WindowFactory::find("Betriebe"));
        // An open window is brought forward, not opened twice.
        s.mdi->mnu_WerkzeugKlick("mnueingabebetrieb");
        // The second click uses the menu name where the first used the tool bar name. One
        // subwindow shows that both lead to the same window and that the journal did not come
        // back.
        QCOMPARE(s.mdi->mdiArea()->subWindowList().size(), 1);
    }

    // The column "sanduhr" tells whether the wait cursor must be showing while the window is being
    // built. The last two items open without it.
    void hourglassWhileAWindowOpens_data()
    {
        QTest::addColumn<QString>("werkzeug");
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<bool>("sanduhr");
        QTest::newRow("journal kind") << "MnuEingabeWiegung"
                                      << "vorgänge" << true;
        QTest::newRow("plant window") << "symeingabebetrieb"
                                      << "Betriebe" << true;
        QTest::newRow("addresses") << "symeingabekunden"
                                   << "kunden" << true;
        QTest::newRow("settings") << "mnueingabeeinstellungen"
                                  << "ein" << true;
        QTest::newRow("chart") << "symauswertunggrafik"
                               << "grafik" << true;
        QTest::newRow("evaluation") << "Menü_Auswertung_Kunden"
                                    << "AusBaum" << true;
        QTest::newRow("log viewer") << "Menü_System_Protokoll"
                                    << "Protokoll" << false;
        QTest::newRow("axle-scale takeover") << "Menue_SystemImportWaage"
                                             << "ImportWaage" << false;
    }
    // Replaces the window's factory by one that notes the cursor at the moment it is called, the
    // only point at which the hourglass can be seen from outside.
    void hourglassWhileAWindowOpens()
    {
        QFETCH(QString, werkzeug);
        QFETCH(QString, fenster);
        QFETCH(bool, sanduhr);
        Gestartet s;
        PlantDb::schliessen();
        // Without an active chart the chart item would be refused before any factory ran. The
        // other rows are not affected by the insert.
        aufBetrieb(s.plant(), {"INSERT INTO Grafiken (aktiv) VALUES (1)"});
        // Empty until the factory has run, so "not called" differs from "called without
        // hourglass". It is shared because the registered factory keeps its own copy and may live
        // longer than this function.
        auto gesehen = std::make_shared<std::optional<bool>>();
        WindowFactory::registerWindow(fenster, [gesehen, fenster](QWidget *parent) {
            const QCursor *c = QApplication::overrideCursor();
            *gesehen = c && c->shape() == Qt::WaitCursor;
            auto *w = new QWidget(parent);
            w->setObjectName(fenster);
            return w;
        });
        s.mdi->mnu_WerkzeugKlick(werkzeug);
        // Comes before the checks, because a failed check leaves the function at once and the
        // replaced factory would stay for later tests.
        Start::hooksInstallieren(); // the log viewer's own factory again
        QVERIFY(gesehen->has_value());
        QCOMPARE(**gesehen, sanduhr);
        // The cursor must be given back once the click returns, also for the items that did set
        // it.
        QVERIFY(!QApplication::overrideCursor());
    }

    // The item chooses the evaluation through g().Auswertungsart. The price list shows in the tree
    // window, while the contracts bring up a window of their own.
    void evaluationsOpenTheTreeAtTheirNode()
    {
        Gestartet s;
        s.mdi->mnu_WerkzeugKlick("Symbol_Auswertung_Preisliste");
        QCOMPARE(g().Auswertungsart, QStringLiteral("Preise"));
        QVERIFY(WindowFactory::find("AusBaum"));
        s.mdi->mnu_WerkzeugKlick("Menü_Auswertung_Vertraege");
        QCOMPARE(g().Auswertungsart, QStringLiteral("Vertraege"));
        QVERIFY(WindowFactory::find("AusVertraege"));
    }

    void languageRefusedWhileOtherWindowsAreOpen()
    {
        Gestartet s;
        WindowFactory::open("vorgänge");
        // Only a part of the refusal is given here; the full sentence stands in
        // windowsThatNeedAllOthersClosed().
        s.welt.dialogs().expectMessage(Dialogs::Answer::Ok, "alle anderen Fenster geschlossen");
        s.mdi->mnu_WerkzeugKlick("mnusystemsprache2");
        QCOMPARE(g().SpracheNr, 1);
        // A refused change must leave three places as they were: the number in g(), the stored
        // file and the tick in the menu.
        QCOMPARE(dateiText(s.welt.programm("SPRACHE.DAT")), QStringLiteral("1"));
        QVERIFY(s.mdi->werkzeug("Menü_System_Sprache", "mnusystemsprache1")->isChecked());
        QVERIFY(!s.mdi->werkzeug("Menü_System_Sprache", "mnusystemsprache2")->isChecked());
    }

    // Qt's own texts (standard buttons, file choosers) follow the chosen language, and the
    // language menu ticks it.
    void qtTextsAndTheTickFollowTheLanguage()
    {
        // Builds a new box on each call, because the button texts are set when the buttons are
        // made. The "&" is removed so that only the wording is compared.
        auto jaText = [] {
            QMessageBox box;
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            return QStringList{box.button(QMessageBox::Yes)->text().remove(u'&'),
                               box.button(QMessageBox::No)->text().remove(u'&'),
                               box.button(QMessageBox::Cancel)->text().remove(u'&')};
        };
        Gestartet s;
        // Collects every ticked entry, so comparing with a list of one also proves that the
        // previous language lost its tick.
        auto markiert = [&s] {
            QStringList m;
            for (QAction *a : s.mdi->band("Menü_System_Sprache")->actions())
                if (a->isChecked())
                    m << a->objectName();
            return m;
        };
        QCOMPARE(jaText(), (QStringList{"Ja", "Nein", "Abbrechen"}));
        QCOMPARE(markiert(), QStringList{"mnusystemsprache1"});
        s.mdi->mnu_WerkzeugKlick("mnusystemsprache2");
        QCOMPARE(jaText(), (QStringList{"Yes", "No", "Cancel"}));
        QCOMPARE(markiert(), QStringList{"mnusystemsprache2"});
        // The tool bars change with the menus.
        QCOMPARE(s.mdi->werkzeug("Symbolleiste_Eingabe_Biogas", "Symbolleiste_Eingabe_Wiegung")->toolTip(),
                 QStringLiteral("Enter a new weighing"));
        // Going back shows that the German texts are loaded again and that the English ones do not
        // linger.
        s.mdi->mnu_WerkzeugKlick("mnusystemsprache1");
        QCOMPARE(jaText(), (QStringList{"Ja", "Nein", "Abbrechen"}));
        QCOMPARE(markiert(), QStringList{"mnusystemsprache1"});
        QCOMPARE(s.mdi->werkzeug("Symbolleiste_Eingabe_Biogas", "Symbolleiste_Eingabe_Wiegung")->toolTip(),
                 QStringLiteral("neue Wiegung eintragen"));
    }

    void languageChangesTheMainWindowAtOnce()
    {
        Gestartet s;
        // The "&" belongs to the comparison: it marks the access letter of the menu title.
        QCOMPARE(s.mdi->mnu()->actions().first()->text(), QStringLiteral("&Eingabe"));
        s.mdi->mnu_WerkzeugKlick("mnusystemsprache2");
        QCOMPARE(g().SpracheNr, 2);
        QCOMPARE(dateiText(s.welt.programm("SPRACHE.DAT")), QStringLiteral("2"));
        // The new language's captions take their access letters too.
        QCOMPARE(s.mdi->mnu()->actions().first()->text(), QStringLiteral("&Input"));
        // The access mark is stripped here, so this check covers the caption alone.
        QCOMPARE(AccessKeys::plain(s.mdi->werkzeug("Menü_Eingabe", "mnueingabekunden")->text()),
                 QStringLiteral("Addresses"));
        s.mdi->mnu_WerkzeugKlick("mnusystemsprache1");
        QCOMPARE(s.mdi->mnu()->actions().first()->text(), QStringLiteral("&Eingabe"));
    }

    void deletingTheStoredSettings_data()
    {
        // The answer is kept as an int and turned back into Dialogs::Answer in the test.
        QTest::addColumn<int>("antwort");
        QTest::addColumn<bool>("datenordnerLeer");
        QTest::newRow("No") << int(Dialogs::Answer::No) << false;
        QTest::newRow("Yes") << int(Dialogs::Answer::Yes) << false;
        QTest::newRow("Yes, empty data folder") << int(Dialogs::Answer::Yes) << true;
    }
    // Saves one window setting, one port device and one scheme file, then checks which of them
    // survive the answer.
    void deletingTheStoredSettings()
    {
        QFETCH(int, antwort);
        QFETCH(bool, datenordnerLeer);
        Gestartet s;
        QDir(s.welt.env.programDir()).mkpath("Schemen");
        const QString schema = s.welt.programm("Schemen/Kunden.grx");
        dateiSchreiben(schema, "x");
        SettingsStore::instance().save("kunden_Settings", "Left", 100);
        SettingsStore::instance().save("SerialPorts", "COM3", "/dev/ttyUSB0");
        if (datenordnerLeer) {
            // The data folder the program works with is empty; the plant is elsewhere.
            QDir(s.welt.env.tempPath("leer")).mkpath(".");
            g().Datenpfad = s.welt.env.tempPath("leer");
        }
        s.welt.dialogs().expectMessage(Dialogs::Answer(antwort), Texte::textlesen("MDI0", "System", {}, "Loeschen1"));
        s.mdi->mnu_WerkzeugKlick("Menü_System_Löschen");
        const bool ja = antwort == int(Dialogs::Answer::Yes);
        // With No the file stays and with Yes it goes. With Yes and an empty data folder it stays
        // as well, although the settings are deleted: !true || true gives true.
        QCOMPARE(QFile::exists(schema), !ja || datenordnerLeer);
        QCOMPARE(SettingsStore::instance().get("kunden_Settings", "Left").isValid(), !ja);
        // The port devices are the installation's, not the user's choices.
        QCOMPARE(SettingsStore::instance().getText("SerialPorts", "COM3"), QStringLiteral("/dev/ttyUSB0"));
        // After Yes only "SerialPorts" is left, so the size is 1. After No at least
        // "kunden_Settings" stands beside it, so the comparison is false and matches ja.
        QCOMPARE(SettingsStore::instance().sections().size() == 1, ja);
    }

    // The same wish to end is refused and then granted; closing the plant window is the only thing
    // that changes in between.
    void endRefusedWhileThePlantWindowIsOpen()
    {
        Gestartet s;
        WindowFactory::open("Betriebe");
        s.welt.dialogs().expectMessage(Dialogs::Answer::Ok, "Schließen Sie zuerst das Fenster 'Betriebe'.");
        s.mdi->mnu_WerkzeugKlick("symeingabeende");
        QVERIFY(!Start::beendet());
        WindowFactory::close("Betriebe");
        QApplication::processEvents();
        s.mdi->mnu_WerkzeugKlick("mnueingabeende");
        QVERIFY(Start::beendet());
        // A completed end leaves "0" in the status file.
        QCOMPARE(dateiText(s.welt.programm("STATUS.DAT")), QStringLiteral("0"));
    }

    void endWithADueBackupOpensThePlantWindow()
    {
        // Gestartet is not used because the plant has to be changed before the program starts.
        ShellWelt w;
        aufBetrieb(w.hof(), {"UPDATE Betrieb2 SET Kontrollesicherung = 5, sicherungsdatum = '0'"});
        QVERIFY(Start::Main());
        w.dialogs().expectMessage(Dialogs::Answer::Yes, "ACHTUNG: Dieser Betrieb wurde noch nie gesichert.");
        Start::hauptfenster()->mnu_WerkzeugKlick("symeingabeende");
        QVERIFY(!Start::beendet());
        // Yes to the question does not end the program: it requests the backup through this flag
        // and opens the plant window.
        QCOMPARE(g().SicherungStarten, 1);
        QVERIFY(WindowFactory::find("Betriebe"));
        // Closing the main window asks again and, answered the same way, keeps it open.
        w.dialogs().expectMessage(Dialogs::Answer::Yes, "ACHTUNG");
        // QWidget::close() returns false when the window rejects its close event.
        QVERIFY(!Start::hauptfenster()->close());
        QVERIFY(Start::hauptfenster()->isVisible());
    }

    // An export names its file and folder before the desktop opens it: with no program for the
    // file, the message is what the user has.
    void exportTellsItsFile()
    {
        Gestartet s;
        QList<QUrl> geoeffnet;
        // urlOeffnen() returns a reference to the opener in use. The old one is kept because the
        // replacement refers to a local list and must not outlive this test.
        const auto alt = Router::urlOeffnen();
        Router::urlOeffnen() = [&](const QUrl &u) { geoeffnet << u; };
        // The file is never created: the message and the opened link are made from the path alone.
        const QString pfad = QDir(s.welt.programm("Exporte")).filePath("Vorgang_57_01.02.2025_2.PDF");
        s.welt.dialogs().expectMessage(Dialogs::Answer::Ok,
                                       QStringLiteral("Die Datei \"Vorgang_57_01.02.2025_2.PDF\" wurde im Ordner \"%1\" "
                                                      "gespeichert.")
                                           .arg(QDir::toNativeSeparators(s.welt.programm("Exporte"))));
        Start::reportExportWritten(pfad);
        Router::urlOeffnen() = alt;
        // Nothing left in the queue proves that the message was really shown.
        QCOMPARE(s.welt.dialogs().pending(), 0);
        QCOMPARE(geoeffnet, QList<QUrl>{QUrl::fromLocalFile(pfad)});
    }

    // A job's box over the main window answers the letter its "Abbrechen" shows, as Escape does:
    // a letter that none of the menu titles has (Alt and a title's letter opens that menu), so
    // Alt and the first letter of "Abbrechen" ("Auswertung") stops nothing.
    void progressBoxAnswersItsLetter_data()
    {
        QTest::addColumn<QString>("taste"); // "Escape", or the letter pressed with Alt
        QTest::addColumn<bool>("stoppt");
        QTest::newRow("its letter") << "b" << true;
        QTest::newRow("the menu title's letter") << "a" << false;
        QTest::newRow("Escape") << "Escape" << true;
    }
    void progressBoxAnswersItsLetter()
    {
        QFETCH(QString, taste);
        QFETCH(bool, stoppt);
        Gestartet s;
        // Installed before the box is made, so that its button and the key handling follow the
        // program's conventions.
        KeyboardConventions::install();
        s.mdi->show();
        // Key presses reach shortcuts only in the active window, so the test waits for activation
        // before opening the box.
        QVERIFY(QTest::qWaitForWindowActive(s.mdi));
        const std::unique_ptr<Report::ProgressBox> b = Report::ReportEngine::makeProgressBox();
        QVERIFY(b);
        b->open(QStringLiteral("Liste"));
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        auto *knopf = box->findChild<QPushButton *>(QStringLiteral("cmdabbrechen"));
        QVERIFY(knopf);
        const QChar buchstabe = AccessKeys::letter(knopf->text());
        // The second letter of "Abbrechen": "a" is already taken by the menu title "Auswertung".
        QCOMPARE(buchstabe, QChar(u'b'));
        QVERIFY(!AccessKeys::titleLetters(s.mdi->menuBar()).contains(buchstabe));
        // Keys go to the widget with the focus, as they do for a user, or to the box itself when
        // nothing has the focus.
        QWidget *ziel = QApplication::focusWidget() ? QApplication::focusWidget() : box;
        if (taste == u"Escape")
            QTest::keyClick(ziel, Qt::Key_Escape);
        else
            QTest::keyClick(ziel, taste.at(0).toLatin1(), Qt::AltModifier);
        QTest::qWait(250); // a shortcut presses its button after a moment
        // Alt+B and Escape must abort the job; Alt+A must leave it running.
        QCOMPARE(b->aborted(), stoppt);
        b->close();
    }

    void helpAndLinksOpenWithTheDesktop()
    {
        Gestartet s;
        dateiSchreiben(s.welt.programm("hauptfenster.htm"), "<html></html>");
        QList<QUrl> geoeffnet;
        const auto alt = Router::urlOeffnen();
        Router::urlOeffnen() = [&](const QUrl &u) { geoeffnet << u; };
        // The help page goes through the one help opener, as every window's F1 does.
        QList<QUrl> hilfe;
        // Calls for help are recorded in their own list, so they can be told apart from the links
        // that go through urlOeffnen().
        SystemShell::install(std::make_unique<ShellRecorder>(&hilfe));
        // A failed comparison returns early; the guard removes the recorder even then, before the
        // list it writes to is gone.
        const auto zurueck = qScopeGuard([] { SystemShell::install(nullptr); });
        // A data folder whose name holds a blank, "&" and "#".
        const QString ordner = s.welt.env.tempPath("Daten & Co #1");
        QDir().mkpath(ordner);
        betriebKopieren(ordner, "Hof.0001");
        // The three numbers come back in the mail as "Version: 1.0.136", so the test knows the
        // database version it must find there.
        aufBetrieb(QDir(ordner).filePath("Hof.0001"),
                   {"UPDATE Betrieb2 SET datenbankversion1 = 1, datenbankversion2 = 0, datenbankversion3 = 136"});
        g().Datenpfad = ordner;
        s.mdi->mnu_WerkzeugKlick("symhilfehilfe");
        s.mdi->mnu_WerkzeugKlick("mnuhilfeemail");
        s.mdi->mnu_WerkzeugKlick("symhilfeinternet");
        Router::urlOeffnen() = alt;
        // The page is found whatever the case of its file name.
        QCOMPARE(hilfe, QList<QUrl>{QUrl::fromLocalFile(s.welt.programm("hauptfenster.htm"))});
        // Only the mail and the web page; the help page did not take this way.
        QCOMPARE(geoeffnet.size(), 2);
        const QUrl mail = geoeffnet[0];
        QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
        QCOMPARE(mail.path(), Router::Supportadresse);
        // Every value is encoded: a "&" or "#" in the path cannot end the body early.
        const QUrlQuery q(mail);
        QCOMPARE(q.queryItemValue("subject"), QStringLiteral("Support-Anfrage"));
        const QString body = q.queryItemValue("body", QUrl::FullyDecoded);
        // The request line follows a line break and one more line feed.
        const Upgrade::ProgramVersion v = Upgrade::runningVersion();
        QCOMPARE(body, "Programm: " + g().ProgramTitle +
                           QStringLiteral("\r\nVersion: %1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision) + " vom " +
                           logo::Programmdatum + "\r\nDatenbank: " + ordner +
                           "/Hof.0001\r\nVersion: 1.0.136\r\n\nAnfrage / Genaue Fehlerbeschreibung:");
        // With the folder "Daten & Co #1" an unencoded "&" would split the body and add a third
        // item, and an unencoded "#" would cut off the rest as a fragment.
        QCOMPARE(q.queryItems().size(), 2);
        QCOMPARE(geoeffnet[1], QUrl(Router::Webadresse));
    }

    void windowArrangement()
    {
        Gestartet s;
        s.mdi->resize(1000, 800);
        WindowFactory::open("kunden");
        WindowFactory::open("artikel");
        QApplication::processEvents();
        // subWindowList() lists windows in order of creation by default, so subs[0] holds "kunden"
        // and subs[1] "artikel".
        const QList<QMdiSubWindow *> subs = s.mdi->mdiArea()->subWindowList();
        QCOMPARE(subs.size(), 2);
        const int breite = s.mdi->mdiArea()->viewport()->width();
        s.mdi->mnu_WerkzeugKlick("symfensternebeneinander");
        // Integer division, as in the expected position below: a viewport 995 wide would give 497
        // for both.
        QCOMPARE(subs[0]->geometry().width(), breite / 2);
        QCOMPARE(subs[1]->x(), breite / 2);
        s.mdi->mnu_WerkzeugKlick("mnufensteruntereinander");
        // One below the other, each window takes the full width and the second starts at half the
        // height.
        QCOMPARE(subs[0]->width(), breite);
        QCOMPARE(subs[1]->y(), s.mdi->mdiArea()->viewport()->height() / 2);
    }

    // The field is a window of its own outside the main window, so the items have to act on
    // whatever has the focus, not on a child of the MDI area.
    void clipboardKeysGoToTheFocusedField()
    {
        Gestartet s;
        QLineEdit feld;
        feld.setText("Gülle");
        feld.show();
        QApplication::setActiveWindow(&feld);
        feld.setFocus();
        feld.selectAll();
        QApplication::processEvents();
        // Without the focus the items would have no field to act on, so the test is skipped
        // instead of failing on platforms that give none.
        if (QApplication::focusWidget() != &feld)
            QSKIP("no keyboard focus on this platform");
        s.mdi->mnu_WerkzeugKlick("symfenstertextausschneiden");
        QApplication::processEvents();
        QCOMPARE(feld.text(), QString());
        // Pastes what the cut has just put on the clipboard, so the two steps cannot be swapped.
        s.mdi->mnu_WerkzeugKlick("mnufenstertexteinfügen");
        QApplication::processEvents();
        QCOMPARE(feld.text(), QStringLiteral("Gülle"));
    }
};

// Makes the QApplication that the widgets need and runs the private slots. They are found through
// the meta-object code in the .moc file, which has to be included because the class is declared in
// this source file.
QTEST_MAIN(tst_router)
#include "tst_router.moc"
