/*
 * Drives the plant window Betriebe, the new-plant dialog Betriebeneu and the helpers behind them
 * against plant files in a test environment, then checks the files, the shared values in g(), the
 * activity log and the widgets. Apart from two pure checks of Betriebsverwaltung, the cases run in
 * a Welt, which holds one plant and the window on it. The order matters: a plant file is changed
 * with aendern before laden() reads it, and the answer to a message box is queued before the call
 * that raises the box. Handlers are mostly called directly; cases about focus or keys show and
 * activate the window first. Modal windows are caught by the handler set in upcalls().showModal.
 */
#include "betriebefixture.h"
#include "common/upcalls.h"
#include "plant/plantopening.h"
#include "shell/programmende.h"
#include "support/anderswo.h"
#include "ui/accesskeys.h"
#include "ui/windows.h"

#include "plant/benutzerkonto.h"
#include "plant/betriebe.h"
#include "plant/betriebeneu.h"
#include "plant/betriebsverwaltung.h"
#include "plant/plantwindows.h"
#include "plant/sichern.h"
#include "plant/templates.h"
#include "ui/keyboardconventions.h"

#include "ui/windowfactory.h"

#include "support/smallplant.h"
#include "support/testenvironment.h"

#include "common/file.h"
#include "platform/globals.h"
#include "ui/formsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace Betriebefixture;

namespace {

// The content is a single byte, so such a file serves cases that go by file names and is no
// readable plant. A failed QVERIFY returns from this helper alone: the test is marked as failed
// but its next lines still run.
void dateiAnlegen(const QString &pfad)
{
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// An open plant "Hof.0001" in the data folder and the plant window on it; with `hauptfenster`
// the main window's work area, in which windows opened by name become child windows.
struct Welt : HofAnlage
{
    // Empty until laden(). Cases that open the window by way of Betriebe::zeigen() or the program
    // end leave it empty and reach the window through a pointer of their own.
    std::unique_ptr<Betriebe> frm;

    // With aktivAbwarten false the main window's activation may still be on its way when the
    // constructor returns; abgelehntesFeldBehaeltFokus uses that to open the plant window in both
    // orders.
    explicit Welt(bool hauptfenster = false, bool aktivAbwarten = true)
        : HofAnlage(std::nullopt, hauptfenster, aktivAbwarten)
    {
        // Without the registration the program end could not bring up the window by its name
        // "Betriebe", which sicherungBeimBeenden and befehleNachRechten rely on.
        betriebeFensterRegistrieren();
        g().BetriebGeladen = 1;
    }
    // Takes the window down while the base part, with the environment and the plant file the
    // window works on, still exists.
    ~Welt() override { frm.reset(); }
    // Loads without showing, so no focus or activation events occur unless the case calls show()
    // itself. The reference is good until the next laden() or the end of the Welt.
    Betriebe &laden()
    {
        frm = std::make_unique<Betriebe>();
        frm->Form_Load();
        return *frm;
    }
};

} // namespace

// Qt Test runs each private slot as a case; a slot ending in _data is not a case but fills the
// rows for the slot of the same name without the ending. Since each case or row builds its own
// environment, plant files do not carry over from one to the next.
class tst_betriebe : public QObject
{
    Q_OBJECT
private slots:
    void ladenUndSpeichern();
    void anderswoGespeichert_data();
    void anderswoGespeichert();
    void nullWerte();
    void grenzeTeiltKeinZeichen();
    void ohneEingabeKeinSpeichern();
    void nameLeer();
    void zahlfelder_data();
    void zahlfelder();
    void loeschKandidaten();
    void loeschenBehaeltAehnliche();
    void loeschenNein();
    void umlauteInDerListe();
    void neuerName_data();
    void neuerName();
    void neuerBetrieb();
    void neuerBetriebAusArbeitskreis();
    void neuerBetriebEnterDurchDieArt_data();
    void neuerBetriebEnterDurchDieArt();
    void neuerBetriebEscape_data();
    void neuerBetriebEscape();
    void vorlagenOptionen_data();
    void vorlagenOptionen();
    void datenpfadWechsel();
    void datenpfadNichtBeschreibbar();
    void datenpfadOhneBetriebe();
    void wechselOhneKonten();
    void wechselMitGleichemKonto();
    void wechselAnderesKennwort();
    void wechselInVorlage();
    void wechselSchliesstAndereFenster();
    void enterUndFokus();
    void befehleMitBuchstaben();
    void enterInDerListe();
    void auswertungsordner();
    void auswertungsordnerDerVorlage();
    void reorganisierenVerwirftEingaben();
    void kennwortImStammbetrieb();
    void sicherungBeimBeenden();
    void befehleNachRechten_data();
    void befehleNachRechten();
    void schliessenMitRahmen_data();
    void schliessenMitRahmen();
    void beschaedigterBetrieb();
    void abgelehntesFeldBehaeltFokus_data();
    void abgelehntesFeldBehaeltFokus();
};

// One round trip: values put into the file by SQL must appear in the widgets, and values put into
// the widgets must come back out of the file and into g().
void tst_betriebe::ladenUndSpeichern()
{
    Welt w;
    // The two texts have outer blanks on purpose. The street loses them on loading, while the
    // folder is shown with its blanks and loses them on saving: " /tmp/rep " in the window becomes
    // "/tmp/rep" in the file.
    aendern(w.hof,
            QStringLiteral("UPDATE Betrieb1 SET Betriebstrasse = ?, Randhochlinks = 12, einstellungenter = 0, "
                           "FilterArtikel = 1, AuswertungPfad = ?"),
            {QStringLiteral("  Dorfstraße 1  "), QStringLiteral(" /tmp/rep ")});
    aendern(w.hof, QStringLiteral("UPDATE Betrieb2 SET Kontrollesicherung = 7"));
    Betriebe &frm = w.laden();
    QCOMPARE(frm.lstbetriebe->currentItem()->text(), QStringLiteral("Hof"));
    QCOMPARE(frm.txtbetriebname->text(), QStringLiteral("Hof"));
    QCOMPARE(frm.txtbetriebstrasse->text(), QStringLiteral("Dorfstraße 1"));
    QCOMPARE(frm.txtrandhochlinks->text(), QStringLiteral("12"));
    QCOMPARE(frm.txtkontrollesicherung->text(), QStringLiteral("7"));
    // einstellungenter 0 selects optenter and gives EnterAlsTab 0; the 1 stored further down by
    // way of optweiter gives EnterAlsTab 1.
    QVERIFY(frm.optenter->isChecked());
    QVERIFY(frm.chkFilterArtikel->isChecked());
    QCOMPARE(frm.txtAuswertungPfad->text(), QStringLiteral(" /tmp/rep "));
    QCOMPARE(g().EnterAlsTab, 0);

    // Marks the window as being edited. Without it Speichern() would write nothing, as
    // ohneEingabeKeinSpeichern shows, because setText from code does not count as an entry.
    BearbeitungBeginnen(frm);
    frm.txtbetriebname->setText(QStringLiteral("  Hof Berger "));
    frm.txtrandquerunten->setText(QString());
    frm.optweiter->setChecked(true);
    frm.chkdruckendatum->setChecked(true);
    frm.txtkontrollesicherung->setText(QStringLiteral("30"));
    frm.Speichern();
    QCOMPARE(frm.SpeicherStatus, 0);
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT Betriebname FROM Betrieb1")).toString(), QStringLiteral("Hof Berger"));
    // An emptied margin is stored as NULL and not as 0, so the query asks for IS NULL; toInt() on
    // the value would give 0 in both cases.
    QVERIFY(wert(w.hof, QStringLiteral("SELECT Randquerunten IS NULL FROM Betrieb1")).toBool());
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT einstellungenter FROM Betrieb1")).toInt(), 1);
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT Druckendatum FROM Betrieb1")).toInt(), 1);
    // This field was not touched after loading, yet the save trimmed it: Speichern() writes
    // unchanged fields as well.
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT AuswertungPfad FROM Betrieb1")).toString(), QStringLiteral("/tmp/rep"));
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT Kontrollesicherung FROM Betrieb2")).toInt(), 30);
    // The save reloads the shared plant values.
    QCOMPARE(g().EnterAlsTab, 1);
    QCOMPARE(g().Kontrollesicherung, 30);
}

// Another workstation saved the plant's rows since the window loaded them: the save writes
// nothing and says so; the entries stay in the window.
void tst_betriebe::anderswoGespeichert_data()
{
    // The rows separate what counts as a conflict. A change in either of the two tables or a
    // deleted row stops the save, while a change to Journalmonat, which the window does not write,
    // lets it through.
    QTest::addColumn<QString>("anderswo");
    QTest::addColumn<QString>("meldung"); // empty: saved
    QTest::newRow("a field changed") << "UPDATE Betrieb1 SET Betriebstrasse = 'Anderswo 9'" << Anderswo::Geaendert;
    QTest::newRow("the second row changed") << "UPDATE Betrieb2 SET Kontrollesicherung = 99" << Anderswo::Geaendert;
    QTest::newRow("the row deleted") << "DELETE FROM Betrieb1" << Anderswo::Geloescht;
    QTest::newRow("a field the window does not write") << "UPDATE Betrieb2 SET Journalmonat = 7" << QString();
    QTest::newRow("nobody") << "" << QString();
}

// The order is the point: the window loads, then the SQL changes the file behind its back, and
// then the window saves on the strength of what it had loaded.
void tst_betriebe::anderswoGespeichert()
{
    QFETCH(QString, anderswo);
    QFETCH(QString, meldung);
    Welt w;
    Betriebe &frm = w.laden();
    BearbeitungBeginnen(frm);
    frm.txtbetriebstrasse->setText(QStringLiteral("Hofweg 1"));
    if (!anderswo.isEmpty())
        aendern(w.hof, anderswo);
    // Read after the foreign change, so it holds what the other workstation left. Equality after
    // the refused save then proves that nothing was written over it, and in the row with the
    // deleted record both reads find the table without it.
    const QVariant strasse = wert(w.hof, QStringLiteral("SELECT Betriebstrasse FROM Betrieb1"));
    if (!meldung.isEmpty())
        w.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
    frm.Speichern();
    // An expected message that did not appear would still be pending here, so this fails when a
    // conflict goes unreported.
    QCOMPARE(w.env.dialogs().pending(), 0);
    if (meldung.isEmpty()) {
        QCOMPARE(wert(w.hof, QStringLiteral("SELECT Betriebstrasse FROM Betrieb1")).toString(),
                 QStringLiteral("Hofweg 1"));
        return;
    }
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT Betriebstrasse FROM Betrieb1")), strasse);
    // The refused entry must stay in the window so that the user does not have to type it again.
    QCOMPARE(frm.txtbetriebstrasse->text(), QStringLiteral("Hofweg 1"));
    QVERIFY(Anderswo::protokolliert(QStringLiteral("Betriebe")));
}

// NULL columns load as empty text, as 0 and, for einstellungenter, as the choice optweiter. The
// save then turns them into real values: an empty string, 0 and 1.
void tst_betriebe::nullWerte()
{
    Welt w;
    aendern(w.hof, QStringLiteral("UPDATE Betrieb1 SET Betriebstrasse = NULL, Randhochoben = NULL, "
                                  "einstellungenter = NULL, Druckendatum = NULL"));
    aendern(w.hof, QStringLiteral("UPDATE Betrieb2 SET Kontrollesicherung = NULL"));
    Betriebe &frm = w.laden();
    QCOMPARE(frm.txtbetriebstrasse->text(), QString());
    QCOMPARE(frm.txtrandhochoben->text(), QStringLiteral("0"));
    QCOMPARE(frm.txtkontrollesicherung->text(), QStringLiteral("0"));
    QVERIFY(frm.optweiter->isChecked());
    BearbeitungBeginnen(frm);
    frm.Speichern();
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT Betriebstrasse FROM Betrieb1")).toString(), QString());
    // The text comparison above cannot tell NULL from an empty string, since toString() gives an
    // empty text for both. This query settles that the column now holds a string.
    QVERIFY(!wert(w.hof, QStringLiteral("SELECT Betriebstrasse IS NULL FROM Betrieb1")).toBool());
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT Randhochoben FROM Betrieb1")).toInt(), 0);
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT einstellungenter FROM Betrieb1")).toInt(), 1);
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT Kontrollesicherung FROM Betrieb2")).toInt(), 0);
}

// A field of 30 characters takes a text of 30 characters, a pair of surrogates among them, and
// the column stores it as typed; a character past the limit stays out whole.
void tst_betriebe::grenzeTeiltKeinZeichen()
{
    Welt w;
    Betriebe &frm = w.laden();
    BearbeitungBeginnen(frm);
    // One character for the user and for the column, but two UTF-16 units in a QString. A limit
    // that counted units would refuse or split it at the edge.
    const QString emoji = QStringLiteral("\U0001F600");
    frm.txtbetriebname->clear();
    // 29 letters and the emoji are 30 characters but 31 units, and they fit. The field is cleared
    // first because the loaded name "Hof" would take three of the 30 places.
    frm.txtbetriebname->insert(QString(29, u'a') + emoji);
    frm.txtbetriebstrasse->clear();
    // 30 letters fill the field, so the emoji as the 31st character must be dropped completely.
    // Half a pair left behind would show in the comparison with 30 times "b" below.
    frm.txtbetriebstrasse->insert(QString(30, u'b') + emoji);
    frm.Speichern();
    QCOMPARE(frm.SpeicherStatus, 0);
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT Betriebname FROM Betrieb1")).toString(), QString(29, u'a') + emoji);
    // SQLite's length() counts characters of a text and not UTF-16 units, hence 30 and not 31.
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT length(Betriebname) FROM Betrieb1")).toInt(), 30);
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT Betriebstrasse FROM Betrieb1")).toString(), QString(30, u'b'));
}

// A text set by code, without BearbeitungBeginnen, leaves the window unedited. Speichern() then
// returns without touching the file, and the street stays empty as it was created.
void tst_betriebe::ohneEingabeKeinSpeichern()
{
    Welt w;
    Betriebe &frm = w.laden();
    frm.txtbetriebstrasse->setText(QStringLiteral("typed by code only"));
    frm.Speichern();
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT Betriebstrasse FROM Betrieb1")).toString(), QString());
}

// A name of blanks counts as empty. The check reports it, sets Fehler to 1 and Kontrolle to 0, and
// brings the first page forward, whichever page was in front.
void tst_betriebe::nameLeer()
{
    Welt w;
    Betriebe &frm = w.laden();
    BearbeitungBeginnen(frm);
    frm.txtbetriebname->setText(QStringLiteral("   "));
    // Starts on another page, so that index 0 after the check proves a page change and not just
    // the starting state.
    frm.tabbetriebe->setCurrentIndex(3);
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keinen Betriebsnamen"));
    frm.kontrollieren();
    QCOMPARE(frm.Fehler, 1);
    QCOMPARE(frm.Kontrolle, 0);
    QCOMPARE(frm.tabbetriebe->currentIndex(), 0);
    // The close command stays in the window and writes nothing.
    frm.Kontrolle = 1;
    // Kontrolle had to go back to 1 before this step: the failed check left it at 0, and a check
    // that finds 0 is passed over once. cmdok_Click would then not have asked for the name.
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keinen Betriebsnamen"));
    frm.cmdok_Click();
    QVERIFY(!frm.geschlossen());
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT Betriebname FROM Betrieb1")).toString(), QStringLiteral("Hof"));
    // Skipped once after a failed check: no message, Fehler stays.
    frm.kontrollieren();
    // The call used up the skip: Kontrolle goes from 0 back to 1 without a message, so the next
    // check after it is a real one again.
    QCOMPARE(frm.Fehler, 1);
    QCOMPARE(frm.Kontrolle, 1);
}

// Margins take whole numbers from 0 to 99 or nothing, the days take up to 999; the rows sit on
// both sides of these limits. The column seite is the page that a refusal brings forward, 1 for
// margins and 2 for the days; accepted rows do not use it.
void tst_betriebe::zahlfelder_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("gut");
    QTest::addColumn<int>("seite");
    QTest::newRow("margin 0") << "txtrandhochlinks"
                              << "0" << true << 1;
    QTest::newRow("margin 99") << "txtrandquerunten"
                               << "99" << true << 1;
    QTest::newRow("margin empty") << "txtrandhochoben"
                                  << "" << true << 1;
    QTest::newRow("margin 100") << "txtrandhochrechts"
                                << "100" << false << 1;
    QTest::newRow("margin -1") << "txtrandqueroben"
                               << "-1" << false << 1;
    QTest::newRow("margin 99,5") << "txtrandquerlinks"
                                 << "99,5" << false << 1;
    QTest::newRow("days 999") << "txtkontrollesicherung"
                              << "999" << true << 2;
    QTest::newRow("days 1000") << "txtkontrollesicherung"
                               << "1000" << false << 2;
}

void tst_betriebe::zahlfelder()
{
    QFETCH(QString, feld);
    QFETCH(QString, text);
    QFETCH(bool, gut);
    QFETCH(int, seite);
    Welt w;
    Betriebe &frm = w.laden();
    // Looks the field up by its object name, so the text in the data row must equal the name set
    // on the widget. A renamed field fails at the next line rather than with a null pointer.
    auto *e = frm.findChild<QLineEdit *>(feld);
    QVERIFY(e);
    e->setText(text);
    // Kontrolle and the page start at values that a refusal must change. With "100" in a margin
    // Kontrolle goes from 1 to 0 and the page from 0 to 1; with "99" both stay.
    frm.Kontrolle = 1;
    frm.tabbetriebe->setCurrentIndex(0);
    if (!gut)
        w.env.dialogs().expectMessage(Dialogs::Answer::Ok, feld == u"txtkontrollesicherung"
                                                               ? QStringLiteral("Anzahl der Tage")
                                                               : QStringLiteral("Rand"));
    // Called directly, because the window is not shown and no real change of focus takes place.
    frm.zahlfeld_LostFocus(e);
    QCOMPARE(frm.Fehler, gut ? 0 : 1);
    QCOMPARE(frm.Kontrolle, gut ? 1 : 0);
    QCOMPARE(frm.tabbetriebe->currentIndex(), gut ? 0 : seite);
    QCOMPARE(e->text(), text); // the value stays as typed
}

// A file belongs to a plant if its name is exactly the plant's name, a point and four digits other
// than 0000. Too wide a match would delete files of another plant, so the near misses matter more
// here than the hits.
void tst_betriebe::loeschKandidaten()
{
    TestEnvironment env;
    // Each near miss breaks one part of the rule: "Hof.0000" has the number of a template,
    // "Hof.00a1" a letter among the digits, "Hof.0001.zip" a further suffix, "HOF.0003" another
    // case, and "Hofer", "Ho", "xHof" and "Hof Alt" are other names.
    const QStringList dateien = {"Hof.0001",     "Hof.0002",   "Hof.9999",    "Hof.0000", "Hof.ldb",
                                 "Hof.0001.zip", "Hofer.0001", "Ho.0001",     "HOF.0003", "Hof.00a1",
                                 "xHof.0001",    "Hof*.0001",  "Hof Alt.0001"};
    for (const QString &d : dateien)
        dateiAnlegen(QDir(env.dataDir()).filePath(d));
    // QStringList compares in order, so the candidates must also come back sorted by their number.
    QCOMPARE(Betriebsverwaltung::zuLoeschendeDateien(env.dataDir(), QStringLiteral("Hof")),
             (QStringList{"Hof.0001", "Hof.0002", "Hof.9999"}));
    // A name with wildcard characters matches only itself.
    QCOMPARE(Betriebsverwaltung::zuLoeschendeDateien(env.dataDir(), QStringLiteral("Hof*")), QStringList{"Hof*.0001"});
    // The beginning of a name is not enough: "H" must not pick up the files of "Hof".
    QCOMPARE(Betriebsverwaltung::zuLoeschendeDateien(env.dataDir(), QStringLiteral("H")), QStringList{});
}

// Runs the whole delete command with its two questions and then compares the complete content of
// the data folder. A file deleted too many and a file left over are both noticed.
void tst_betriebe::loeschenBehaeltAehnliche()
{
    Welt w;
    // Gives the list another plant to go to once Hof is gone. It sorts before Hof, so it is the
    // first entry of the rebuilt list.
    anlegen(w.env.dataDir(), QStringLiteral("Anger.0001"));
    for (const char *d : {"Hof.0002", "Hof.ldb", "Hof.0001.zip", "Hofer.0001"})
        dateiAnlegen(QDir(w.env.dataDir()).filePath(QString::fromUtf8(d)));
    Betriebe &frm = w.laden();
    QCOMPARE(frm.lstbetriebe->currentItem()->text(), QStringLiteral("Hof"));
    // cmdbetriebloeschen_Click is called directly below and would run even with the button
    // switched off, so the button's state is checked on its own.
    QVERIFY(frm.cmdbetriebloeschen->isEnabled());
    w.env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("Wollen Sie den Betrieb Hof wirklich löschen?"));
    w.env.dialogs().expectMessage(Dialogs::Answer::Yes,
                                  QStringLiteral("absolut sicher, dass Sie den Betrieb Hof mit allen Jahren "
                                                 "endgültig und unwiederbringlich löschen wollen?"));
    frm.cmdbetriebloeschen_Click();
    QStringList rest = QDir(w.env.dataDir()).entryList(QDir::Files);
    rest.sort();
    // Hof.0001 and Hof.0002 are gone, the second although its content is no plant: the names
    // decide. The files with a further suffix or a longer name remain.
    QCOMPARE(rest, (QStringList{"Anger.0001", "Hof.0001.zip", "Hof.ldb", "Hofer.0001"}));
    // The open plant is gone: the rebuilt list opens the first plant.
    QVERIFY(frm.chkstamm->isChecked());
    QCOMPARE(g().Betriebsdatei, QStringLiteral("Anger.0001"));
    QCOMPARE(frm.txtbetriebname->text(), QStringLiteral("Anger"));
}

// The first question alone must not delete anything. Yes and then No leaves the file, the choice
// in the list and the open plant as they were.
void tst_betriebe::loeschenNein()
{
    Welt w;
    anlegen(w.env.dataDir(), QStringLiteral("Anger.0001"));
    Betriebe &frm = w.laden();
    w.env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("wirklich löschen"));
    w.env.dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("absolut sicher"));
    frm.cmdbetriebloeschen_Click();
    QVERIFY(QFileInfo::exists(w.hof));
    QVERIFY(frm.chkstamm->isChecked());
    QCOMPARE(g().Betriebsdatei, QStringLiteral("Hof.0001"));
}

// A plant whose name begins with a capital umlaut shows its dots: its row has room above the text.
void tst_betriebe::umlauteInDerListe()
{
    Welt w;
    anlegen(w.env.dataDir(), QStringLiteral("Österreich.0001"));
    Betriebe &frm = w.laden();
    const QList<QListWidgetItem *> hit = frm.lstbetriebe->findItems(QStringLiteral("Österreich"), Qt::MatchExactly);
    QCOMPARE(hit.size(), 1);
    // An item in Qt's default layout is about as high as the font; the four extra pixels are the
    // room the dots of the capital need.
    QVERIFY(frm.lstbetriebe->visualItemRect(hit.first()).height() >= frm.lstbetriebe->fontMetrics().height() + 4);
}

// Names may hold letters from A to Z, digits and blanks. Other characters give Vorhanden, the same
// result as a name already in use. The comparison with existing plants ignores case and outer
// blanks, and the reserved words give Stamm in whatever case they are written, also inside a
// longer name.
void tst_betriebe::neuerName_data()
{
    using F = Betriebsverwaltung::NameFehler;
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("fehler");
    QTest::newRow("letters, digits, blanks") << "Hof Berger 2" << int(F::Keiner);
    QTest::newRow("outer blanks") << "  Hof Berger  " << int(F::Keiner);
    QTest::newRow("blanks only") << "   " << int(F::Leer);
    QTest::newRow("empty") << "" << int(F::Leer);
    QTest::newRow("umlaut") << "Höfe" << int(F::Vorhanden);
    QTest::newRow("hyphen") << "Hof-Berger" << int(F::Vorhanden);
    QTest::newRow("point") << "Hof.Berger" << int(F::Vorhanden);
    QTest::newRow("slash") << "../Hof" << int(F::Vorhanden);
    QTest::newRow("existing in other case") << "meier" << int(F::Vorhanden);
    QTest::newRow("existing with blanks") << " Meier " << int(F::Vorhanden);
    QTest::newRow("Stammdaten") << "Neue stammdaten" << int(F::Stamm);
    QTest::newRow("Leerdaten") << "LEERDATEN2" << int(F::Stamm);
    // Listed names the list hides later; allowed as specified.
    QTest::newRow("Beispiel") << "Beispiel" << int(F::Keiner);
}

// The folder holds just Meier.0001, so a row can get Vorhanden for "meier" and " Meier " because
// of that file, and in the other rows because of a character that is not allowed.
void tst_betriebe::neuerName()
{
    QFETCH(QString, name);
    QFETCH(int, fehler);
    TestEnvironment env;
    dateiAnlegen(QDir(env.dataDir()).filePath(QStringLiteral("Meier.0001")));
    QCOMPARE(int(Betriebsverwaltung::neuerBetriebPruefen(name, env.dataDir())), fehler);
}

// Follows one new plant from the template to the finished file. Templates lie in the program
// folder with the ending .0000, and the copy goes to the data folder with the ending .0001.
void tst_betriebe::neuerBetrieb()
{
    Welt w;
    anlegen(w.env.programDir(), QStringLiteral("Stammdaten Deutschland.0000"));
    // Three marked values show what the copy does with the template's data: street and owner are
    // emptied in the new plant, the telephone number is kept.
    aendern(QDir(w.env.programDir()).filePath(QStringLiteral("Stammdaten Deutschland.0000")),
            QStringLiteral("UPDATE Betrieb1 SET Betriebstrasse = 'Vorlage', Inhabername = 'X', Telefon = '123'"));
    anlegen(w.env.programDir(), QStringLiteral("Arbeitskreis Nord.0000"));
    // Has the working group's name but not the ending .0000, so it must not be listed; the count
    // of 1 below depends on that.
    dateiAnlegen(QDir(w.env.programDir()).filePath(QStringLiteral("Arbeitskreis Nord.0001")));
    Betriebe &frm = w.laden();
    // Created after w and so destroyed before it, which keeps the parent window alive for as long
    // as this dialog exists.
    Betriebeneu neu(&frm);
    QVERIFY(neu.Form_Load());
    QCOMPARE(neu.lstbetriebe->count(), 1);
    // The entries are indented with blanks. Code that compares an entry with a name has to trim it
    // first, as neuerBetriebAusArbeitskreis does.
    QCOMPARE(neu.lstbetriebe->item(0)->text(), QStringLiteral("           Arbeitskreis Nord"));
    QVERIFY(neu.opt3->isEnabled());
    QVERIFY(!neu.lstbetriebe->isEnabled());

    // Differs from the open plant in case alone and is refused all the same. The dialog stays
    // usable, and the next name goes into the same one.
    neu.txtname->setText(QStringLiteral("hof"));
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("bereits vorhanden"));
    neu.cmdok_Click();
    QCOMPARE(g().Betriebsdatei, QStringLiteral("Hof.0001"));

    neu.txtname->setText(QStringLiteral("  Hof Berger  "));
    neu.opt1a->setChecked(true);
    neu.cmdok_Click();
    const QString datei = QDir(w.env.dataDir()).filePath(QStringLiteral("Hof Berger.0001"));
    QVERIFY(QFileInfo::exists(datei));
    QCOMPARE(g().Betriebsdatei, QStringLiteral("Hof Berger.0001"));
    QCOMPARE(neu.result(), int(QDialog::Accepted));
    // The column is filled up with blanks to 30 characters: "Hof Berger" has 10, so 20 follow. The
    // file name and the window show the name without them.
    QCOMPARE(wert(datei, QStringLiteral("SELECT Betriebname FROM Betrieb1")).toString(),
             QStringLiteral("Hof Berger") + QString(20, u' '));
    QCOMPARE(wert(datei, QStringLiteral("SELECT Betriebstrasse FROM Betrieb1")).toString(), QString());
    QCOMPARE(wert(datei, QStringLiteral("SELECT Inhabername FROM Betrieb1")).toString(), QString());
    QCOMPARE(wert(datei, QStringLiteral("SELECT Telefon FROM Betrieb1")).toString(), QStringLiteral("123"));
    QCOMPARE(frm.lstbetriebe->currentItem()->text(), QStringLiteral("Hof Berger"));
    QCOMPARE(frm.txtbetriebname->text(), QStringLiteral("Hof Berger"));
    // The first line of this file names the open plant, so after the switch it must name the new
    // one.
    QCOMPARE(File::ersteZeile(File::inProgramFolder(File::FermoDat)).value_or(QString()),
             QStringLiteral("Hof Berger.0001"));
    const QStringList neuIm = TestEnvironment::activityLog().filter(QStringLiteral("Neuer Betrieb"));
    // One plant, one entry in the log: the refused attempt with "hof" must not have left an entry
    // of its own.
    QCOMPARE(neuIm.size(), 1);
    QVERIFY2(neuIm.first().startsWith(QStringLiteral("Neuer Betrieb: Hof Berger.0001 aus der Vorlage Stammdaten ")),
             qPrintable(neuIm.first()));
}

// Enter after the name stops at the kind, so a plant is never made from a kind that Enter passed
// by unseen; the arrow keys choose another kind there.
void tst_betriebe::neuerBetriebEnterDurchDieArt_data()
{
    // Both settings of the Enter key have to stop at the kind; they differ in what the second
    // Enter does there.
    QTest::addColumn<int>("enterAlsTab");
    QTest::newRow("Enter moves on") << 1;
    QTest::newRow("Enter presses the default button") << 0;
}

void tst_betriebe::neuerBetriebEnterDurchDieArt()
{
    QFETCH(int, enterAlsTab);
    Welt w;
    const QStringList vorlagen{"Stammdaten allgemein.0000", "Stammdaten Biogas Österreich.0000"};
    // Each template gets its place in the list as telephone number: "0" for the first, "1" for the
    // second. As the number survives the copy, it tells later which template the plant was made
    // from.
    for (const QString &v : vorlagen)
        aendern(anlegen(w.env.programDir(), v), QStringLiteral("UPDATE Betrieb1 SET Telefon = ?"),
                {QString::number(vorlagen.indexOf(v))});
    Betriebe &frm = w.laden();
    // Enter on a focused button presses it, as in the program.
    KeyboardConventions::install();
    // Set after laden(), because loading the window takes this value from the plant file.
    g().EnterAlsTab = enterAlsTab;
    Betriebeneu neu(&frm);
    QVERIFY(neu.Form_Load());
    neu.show();
    // Key events and focusWidget() need an active window; without the wait the next comparison
    // could run before the focus has arrived.
    QApplication::setActiveWindow(&neu);
    QVERIFY(QTest::qWaitForWindowActive(&neu));
    QCOMPARE(QApplication::focusWidget(), neu.txtname);
    QTest::keyClicks(neu.txtname, QStringLiteral("Neuhof"));
    QTest::keyClick(neu.txtname, Qt::Key_Return);
    const QString datei = QDir(w.env.dataDir()).filePath(QStringLiteral("Neuhof.0001"));
    // The first Enter must neither create the plant nor skip the kind. With both settings the
    // focus goes from the name to opt1.
    QVERIFY(!QFileInfo::exists(datei));
    QCOMPARE(QApplication::focusWidget(), neu.opt1);
    // The arrow key moves the focus and chooses in one step, so opt2 needs no further key to be
    // the chosen kind.
    QTest::keyClick(neu.opt1, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), neu.opt2);
    QVERIFY(neu.opt2->isChecked());
    QTest::keyClick(neu.opt2, Qt::Key_Return);
    // With EnterAlsTab 1 the second Enter just moves on to the Ok button and a third one presses
    // it. With 0 the second Enter has already pressed the default button and the plant exists.
    if (enterAlsTab == 1) {
        QVERIFY(!QFileInfo::exists(datei));
        QCOMPARE(QApplication::focusWidget(), neu.cmdok);
        QTest::keyClick(neu.cmdok, Qt::Key_Return);
    }
    // "1" is the mark of the second template, the one belonging to opt2. A plant made from the
    // kind first offered would have "0".
    QCOMPARE(wert(datei, QStringLiteral("SELECT Telefon FROM Betrieb1")).toString(), QStringLiteral("1"));
}

// Escape cancels the new plant from whichever control has the focus while a plant is open; with
// none open there is nothing to go back to, and the window stays (Cancel still closes it).
void tst_betriebe::neuerBetriebEscape_data()
{
    // The column offen tells whether the dialog is still visible after Escape, which is so just in
    // the row where no plant is open.
    QTest::addColumn<int>("geladen");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<bool>("offen");
    QTest::newRow("name") << 1 << "txtname" << false;
    QTest::newRow("kind") << 1 << "opt2" << false;
    QTest::newRow("Ok") << 1 << "cmdok" << false;
    QTest::newRow("no plant open") << 0 << "txtname" << true;
}

void tst_betriebe::neuerBetriebEscape()
{
    QFETCH(int, geladen);
    QFETCH(QString, feld);
    QFETCH(bool, offen);
    Welt w;
    anlegen(w.env.programDir(), QStringLiteral("Stammdaten allgemein.0000"));
    Betriebe &frm = w.laden();
    KeyboardConventions::install();
    // Set after laden() so that the window itself still loads as usual and just the dialog sees
    // the state without an open plant.
    g().BetriebGeladen = geladen;
    Betriebeneu neu(&frm);
    QVERIFY(neu.Form_Load());
    neu.show();
    QApplication::setActiveWindow(&neu);
    QVERIFY(QTest::qWaitForWindowActive(&neu));
    auto *ziel = neu.findChild<QWidget *>(feld);
    QVERIFY(ziel);
    ziel->setFocus();
    QTest::keyClick(ziel, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCOMPARE(neu.isVisible(), offen);
    // Rejected is 0, which is also the result of a dialog that has not been closed. The line
    // therefore holds in the row where the window stays, and isVisible() above makes the
    // difference.
    QCOMPARE(neu.result(), int(QDialog::Rejected));
}

// Two working groups with different telephone numbers show that the template of the chosen entry
// is copied. One file name begins with a small letter, and it has to be found as well.
void tst_betriebe::neuerBetriebAusArbeitskreis()
{
    Welt w;
    for (const auto &[name, telefon] :
         {std::pair{"Arbeitskreis Nord.0000", "111"}, std::pair{"arbeitskreis Sued.0000", "222"}}) {
        const QString pfad = anlegen(w.env.programDir(), QString::fromUtf8(name));
        aendern(pfad, QStringLiteral("UPDATE Betrieb1 SET Telefon = ?"), {QString::fromUtf8(telefon)});
    }
    Betriebe &frm = w.laden();
    Betriebeneu neu(&frm);
    QVERIFY(neu.Form_Load());
    QCOMPARE(neu.lstbetriebe->count(), 2);

    // A template that is not there: nothing is created and the open plant stays.
    neu.txtname->setText(QStringLiteral("Oberhof"));
    // The template of this option was not created in the program folder, so the name passes the
    // check but the copy fails.
    neu.opt2->setChecked(true);
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Der neue Betrieb kann nicht angelegt werden."));
    neu.cmdok_Click();
    QCOMPARE(g().Betriebsdatei, QStringLiteral("Hof.0001"));
    QVERIFY(!QFileInfo::exists(QDir(w.env.dataDir()).filePath(QStringLiteral("Oberhof.0001"))));
    // The dialog has not been accepted, and the second attempt below goes on in it with the name
    // already entered.
    QCOMPARE(neu.result(), 0);

    // The chosen working group's template is copied.
    neu.opt3->setChecked(true);
    // Searches by the trimmed text and not by a fixed row, so the case does not depend on how the
    // list sorts capital and small letters.
    for (int i = 0; i < neu.lstbetriebe->count(); ++i)
        if (neu.lstbetriebe->item(i)->text().trimmed() == u"arbeitskreis Sued")
            neu.lstbetriebe->setCurrentRow(i);
    neu.cmdok_Click();
    const QString datei = QDir(w.env.dataDir()).filePath(QStringLiteral("Oberhof.0001"));
    QCOMPARE(wert(datei, QStringLiteral("SELECT Telefon FROM Betrieb1")).toString(), QStringLiteral("222"));
    QCOMPARE(g().Betriebsdatei, QStringLiteral("Oberhof.0001"));
}

// Each of the four template options tells a newcomer what the template is for, and opens that
// template.
void tst_betriebe::vorlagenOptionen_data()
{
    // Each row ties an option to its caption and its template. The template names must be spelled
    // as in the list in vorlagenOptionen, whose position gives the expected number.
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("vorlage");
    QTest::newRow("opt1") << "opt1"
                          << "Handelsbetrieb in Österreich"
                          << "Stammdaten allgemein.0000";
    QTest::newRow("opt2") << "opt2"
                          << "Biogasanlage in Österreich"
                          << "Stammdaten Biogas Österreich.0000";
    QTest::newRow("opt1a") << "opt1a"
                           << "Handelsbetrieb in Deutschland"
                           << "Stammdaten Deutschland.0000";
    QTest::newRow("opt2a") << "opt2a"
                           << "Biogasanlage in Deutschland"
                           << "Stammdaten Biogas Deutschland.0000";
}

void tst_betriebe::vorlagenOptionen()
{
    QFETCH(QString, option);
    QFETCH(QString, text);
    QFETCH(QString, vorlage);
    Welt w;
    const QStringList vorlagen{"Stammdaten allgemein.0000", "Stammdaten Biogas Österreich.0000",
                               "Stammdaten Deutschland.0000", "Stammdaten Biogas Deutschland.0000"};
    // Numbers the templates from 0 to 3 by way of the telephone number. For opt2a the template is
    // "Stammdaten Biogas Deutschland.0000", the last in the list, so the new plant must have "3".
    for (const QString &v : vorlagen)
        aendern(anlegen(w.env.programDir(), v), QStringLiteral("UPDATE Betrieb1 SET Telefon = ?"),
                {QString::number(vorlagen.indexOf(v))});
    Betriebe &frm = w.laden();
    Betriebeneu neu(&frm);
    QVERIFY(neu.Form_Load());
    QStringList texte;
    for (QRadioButton *o : {neu.opt1, neu.opt2, neu.opt1a, neu.opt2a})
        texte << o->text();
    // A set drops duplicates, so size 4 means that no two options share a caption.
    QCOMPARE(QSet<QString>(texte.begin(), texte.end()).size(), 4);
    auto *o = neu.findChild<QRadioButton *>(option);
    QVERIFY(o);
    QCOMPARE(o->text(), text);
    o->setChecked(true);
    neu.txtname->setText(QStringLiteral("Neuhof"));
    neu.cmdok_Click();
    QCOMPARE(wert(QDir(w.env.dataDir()).filePath(QStringLiteral("Neuhof.0001")),
                  QStringLiteral("SELECT Telefon FROM Betrieb1"))
                 .toString(),
             QString::number(vorlagen.indexOf(vorlage)));
}

// Moves the window to another data folder that has a plant of the same name. The plant stays
// "Hof", but the connection must afterwards lead to the file in the new folder.
void tst_betriebe::datenpfadWechsel()
{
    Welt w;
    const QString neu = w.env.tempPath(QStringLiteral("andere"));
    QDir().mkpath(neu);
    anlegen(neu, QStringLiteral("Hof.0001"));
    anlegen(neu, QStringLiteral("Zeller.0001"));
    Betriebe &frm = w.laden();
    // The folder is handed over with a slash at the end, while g().Datenpfad and the stored path
    // are expected without one.
    w.env.dialogs().expectChooseFolder(neu + u'/');
    frm.cmddatenpfad_Click();
    QCOMPARE(g().Datenpfad, neu);
    QCOMPARE(File::ersteZeile(File::inProgramFolder(File::PfadDat)).value_or(QString()), neu);
    QCOMPARE(frm.lstbetriebe->count(), 2);
    QCOMPARE(frm.lstbetriebe->currentItem()->text(), QStringLiteral("Hof"));
    QCOMPARE(PlantDb::pfad(), QDir(neu).filePath(QStringLiteral("Hof.0001")));
    QCOMPARE(QDir(neu).entryList(QDir::Files).size(), 2); // the probe is gone

    // An empty answer stands for a cancelled folder choice: it brings a message and leaves the
    // path as it was.
    w.env.dialogs().expectChooseFolder(QString());
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keinen gültigen Datenpfad"));
    frm.cmddatenpfad_Click();
    QCOMPARE(g().Datenpfad, neu);
}

// The folder is never created, so nothing can be written to it. The old path stays in force and
// the file with the stored path is not even created.
void tst_betriebe::datenpfadNichtBeschreibbar()
{
    Welt w;
    Betriebe &frm = w.laden();
    const QString weg = w.env.tempPath(QStringLiteral("gibtsnicht"));
    w.env.dialogs().expectChooseFolder(weg);
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Der Pfad ") + weg +
                                                           QStringLiteral(" kann nicht beschrieben werden!"));
    frm.cmddatenpfad_Click();
    QCOMPARE(g().Datenpfad, w.env.dataDir());
    QVERIFY(!File::ersteZeile(File::inProgramFolder(File::PfadDat)).has_value());
}

// An empty folder is accepted as data folder; as it has no plant to open, the dialog for a new one
// comes up by itself.
void tst_betriebe::datenpfadOhneBetriebe()
{
    Welt w;
    const QString leer = w.env.tempPath(QStringLiteral("leer"));
    QDir().mkpath(leer);
    Betriebe &frm = w.laden();
    int neu = 0;
    // A failed QVERIFY leaves just this handler, before the counter goes up. A wrong window is
    // therefore also noticed by the comparison with 1 at the end.
    upcalls().showModal = [&neu](QDialog &d) {
        QVERIFY(qobject_cast<Betriebeneu *>(&d));
        ++neu;
    };
    w.env.dialogs().expectChooseFolder(leer);
    frm.cmddatenpfad_Click();
    QCOMPARE(g().Datenpfad, leer);
    QCOMPARE(frm.lstbetriebe->count(), 0);
    QCOMPARE(neu, 1);
}

// The new plant has no accounts, so the signed-on user cannot be carried over: name, number and
// rights go back to the state without a sign-on.
void tst_betriebe::wechselOhneKonten()
{
    Welt w;
    const QString zeller = anlegen(w.env.dataDir(), QStringLiteral("Zeller.0001"));
    // The number, name and password set in g() below repeat this account, which puts the program
    // in the state after a sign-on.
    kontoAnlegen(w.hof, 7, QStringLiteral("Meier"), QStringLiteral("pw"));
    g().BenutzerNr = 7;
    g().BenutzerName = QStringLiteral("Meier");
    g().BenutzerKennwort = QStringLiteral("pw");
    int menus = 0;
    upcalls().mnuVerwaltung = [&menus] { ++menus; };
    Betriebe &frm = w.laden();
    frm.lstbetriebe->setCurrentRow(1); // Zeller
    QCOMPARE(g().Betriebsdatei, QStringLiteral("Zeller.0001"));
    QCOMPARE(g().BenutzerName, QStringLiteral("-1"));
    QCOMPARE(g().BenutzerNr, g().StdLNrKunden);
    QVERIFY(!g().Rechte.signedOn());
    // Loading the window and switching the plant together bring two calls, so the menus follow the
    // change of rights.
    QCOMPARE(menus, 2);
    QVERIFY(!TitelzeileSetzen().contains(QStringLiteral("Benutzer")));
    // The complete list is compared: the switch is logged once, and loading the window on Hof adds
    // no entry.
    QCOMPARE(TestEnvironment::activityLog().filter(QStringLiteral("Betriebswechsel")),
             QStringList{QStringLiteral("Betriebswechsel: Zeller.0001")});
    Q_UNUSED(zeller)
}

// An account with the same name, whatever its case, and the same password in the new plant takes
// the user over. Number and spelling then come from there: 7 and "Meier" become 9 and "MEIER".
void tst_betriebe::wechselMitGleichemKonto()
{
    Welt w;
    const QString zeller = anlegen(w.env.dataDir(), QStringLiteral("Zeller.0001"));
    kontoAnlegen(w.hof, 7, QStringLiteral("Meier"), QStringLiteral("pw 1"));
    // Another account that comes first shows that the search goes by the name and does not take
    // the first record.
    kontoAnlegen(zeller, 3, QStringLiteral("Huber"), QStringLiteral("x"));
    kontoAnlegen(zeller, 9, QStringLiteral("MEIER"), QStringLiteral("pw 1"));
    g().BenutzerNr = 7;
    g().BenutzerName = QStringLiteral("Meier");
    g().BenutzerKennwort = QStringLiteral("pw 1");
    Betriebe &frm = w.laden();
    // Loading the window on the plant already open must not touch the sign-on.
    QCOMPARE(g().BenutzerNr, 7);
    frm.lstbetriebe->setCurrentRow(1);
    // Carried over without a question, by the account of the new plant.
    QCOMPARE(g().BenutzerNr, 9);
    QCOMPARE(g().BenutzerName, QStringLiteral("MEIER"));
    QCOMPARE(g().Rechte.text(), QStringLiteral("5555"));
    QVERIFY(g().Rechte.signedOn());
    QVERIFY(TitelzeileSetzen().endsWith(QStringLiteral("Benutzer: MEIER")));
}

// The name exists in the new plant but with another password, so the user has to sign on again
// before the switch is complete.
void tst_betriebe::wechselAnderesKennwort()
{
    Welt w;
    const QString zeller = anlegen(w.env.dataDir(), QStringLiteral("Zeller.0001"));
    kontoAnlegen(w.hof, 7, QStringLiteral("Meier"), QStringLiteral("pw 1"));
    kontoAnlegen(zeller, 9, QStringLiteral("Meier"), QStringLiteral("anders"));
    g().BenutzerNr = 7;
    g().BenutzerName = QStringLiteral("Meier");
    g().BenutzerKennwort = QStringLiteral("pw 1");
    Betriebe &frm = w.laden();
    int gezeigt = 0;
    upcalls().showModal = [&](QDialog &d) {
        auto *konto = qobject_cast<Benutzerkonto *>(&d);
        QVERIFY(konto);
        ++gezeigt;
        // The single entry is the account of the new plant; the dialog reads its names there.
        QCOMPARE(konto->txtbenutzername->count(), 1);
        // Small letters and a blank at the end are accepted for "Meier".
        konto->txtbenutzername->setEditText(QStringLiteral("meier "));
        konto->txtKennwort1->setText(QStringLiteral("anders"));
        konto->cmdok_Click();
    };
    // Choosing the row starts the switch, and the sign-on dialog runs inside this call. The
    // handler above must be set by then.
    frm.lstbetriebe->setCurrentRow(1);
    QCOMPARE(gezeigt, 1);
    QCOMPARE(g().BenutzerNr, 9);
    QCOMPARE(g().BenutzerKennwort, QStringLiteral("anders"));
}

// The plant commands beside the list are reached by their own letters; Alt and a letter
// presses the command that carries it.
void tst_betriebe::befehleMitBuchstaben()
{
    Welt w;
    Betriebe &frm = w.laden();
    frm.show();
    QApplication::setActiveWindow(&frm);
    QVERIFY(QTest::qWaitForWindowActive(&frm));
    QSet<QChar> gesehen;
    // A letter used twice would make Alt and that letter ambiguous between two commands, so the
    // letters are collected and each new one must be missing from the set.
    for (QPushButton *b : {frm.cmdbetriebneu, frm.cmdbetriebloeschen, frm.cmdreorganisieren, frm.cmdsichern,
                           frm.cmdruecksichern}) {
        const QChar l = AccessKeys::letter(b->text());
        QVERIFY2(!l.isNull() && !gesehen.contains(l), qPrintable(b->text()));
        gesehen.insert(l);
    }
    frm.txtbetriebname->setFocus();
    int gedrueckt = 0;
    connect(frm.cmdbetriebneu, &QPushButton::pressed, [&] { ++gedrueckt; });
    // Takes the button's own action away, so that the key press can be counted at pressed without
    // opening the dialog for a new plant.
    frm.cmdbetriebneu->disconnect(SIGNAL(clicked(bool)));
    // Sent to a text field, because the letter has to work while the focus is somewhere else in
    // the window.
    QTest::keyClick(frm.txtbetriebname, AccessKeys::letter(frm.cmdbetriebneu->text()).toLatin1(), Qt::AltModifier);
    QTRY_COMPARE(gedrueckt, 1);
}

// Walks through the fields with real focus and key events, first with Enter moving on and at the
// end with Enter pressing the default button.
void tst_betriebe::enterUndFokus()
{
    Welt w;
    aendern(w.hof, QStringLiteral("UPDATE Betrieb1 SET einstellungenter = 1"));
    Betriebe &frm = w.laden();
    frm.show();
    QApplication::setActiveWindow(&frm);
    QVERIFY(QTest::qWaitForWindowActive(&frm));
    frm.Form_Activate();
    QVERIFY(frm.txtbetriebname->hasFocus());
    // Lets the events of the activation run out before SpeicherStatus is set to 0. The 1 awaited
    // below then comes from the Enter key and not from a late event.
    frm.DoEvents();
    frm.SpeicherStatus = 0;
    // Enter moves on like Tab; passing through a field counts as an entry.
    QTest::keyClick(frm.txtbetriebname, Qt::Key_Return);
    QTRY_VERIFY(frm.txtbetriebstrasse->hasFocus());
    QTRY_COMPARE(frm.SpeicherStatus, 1);
    // The last field of its page: from here Enter goes on to the Ok button.
    frm.txtUID->setFocus();
    QTest::keyClick(frm.txtUID, Qt::Key_Return);
    QTRY_VERIFY(frm.cmdok->hasFocus());
    QVERIFY(!frm.geschlossen()); // moving to the button does not press it
    frm.tabbetriebe->setCurrentIndex(1);
    frm.txtrandquerunten->setFocus();
    QTest::keyClick(frm.txtrandquerunten, Qt::Key_Return);
    QTRY_VERIFY(frm.chkdruckendatum->hasFocus());

    // A margin out of range is caught when the field is left, and the focus comes back.
    frm.txtrandquerunten->setFocus();
    QTRY_VERIFY(frm.txtrandquerunten->hasFocus());
    frm.txtrandquerunten->setText(QStringLiteral("120"));
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Rand"));
    frm.chkdruckendatum->setFocus();
    // The refusal takes the focus back only after the change of focus has run its course, hence
    // the wait instead of an immediate check.
    QTRY_VERIFY(frm.txtrandquerunten->hasFocus());
    QCOMPARE(frm.Fehler, 1);
    // A valid value has to be back in the field, as closing saves the window. The 12 is looked for
    // in the file at the end.
    frm.txtrandquerunten->setText(QStringLiteral("12"));

    // With Enter pressing the default button, Enter closes the window after saving.
    g().EnterAlsTab = 0;
    frm.txtbetriebort->setFocus();
    QTest::keyClick(frm.txtbetriebort, Qt::Key_Return);
    QVERIFY(frm.geschlossen());
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT Randquerunten FROM Betrieb1")).toInt(), 12);
}

// Enter on the plant list presses the default button too; Enter in another window does not.
void tst_betriebe::enterInDerListe()
{
    Welt w;
    Betriebe &frm = w.laden();
    frm.show();
    QApplication::setActiveWindow(&frm);
    QVERIFY(QTest::qWaitForWindowActive(&frm));
    g().EnterAlsTab = 0;
    // A dialog of its own: Enter in its field presses its default button, and the plant window
    // stays as it is.
    QDialog dialog;
    // The key goes to the field of a dialog outside the plant window. This shows that the handling
    // of Enter there stays within its own window, although EnterAlsTab applies to the whole
    // program.
    auto *feld = new QLineEdit(&dialog);
    auto *ok = new QPushButton(QStringLiteral("Ok"), &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.show();
    QTest::keyClick(feld, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!frm.geschlossen());
    frm.lstbetriebe->setFocus();
    QTest::keyClick(frm.lstbetriebe, Qt::Key_Return);
    QVERIFY(frm.geschlossen());
}

// Three choices in turn: none, a folder without a template and a folder with one. The first two
// bring a message and leave the field as it was.
void tst_betriebe::auswertungsordner()
{
    Welt w;
    Betriebe &frm = w.laden();
    const QString vorher = frm.txtAuswertungPfad->text();
    const QString leer = w.env.tempPath(QStringLiteral("leer"));
    const QString vorlagen = w.env.tempPath(QStringLiteral("Vorlagen"));
    QDir().mkpath(leer);
    QDir().mkpath(vorlagen);
    // One file with the ending .LST, here in capitals, makes the folder acceptable. Its content is
    // a single byte, so the name alone counts.
    dateiAnlegen(QDir(vorlagen).filePath(QStringLiteral("Liste.LST")));
    w.env.dialogs().expectChooseFolder(QString());
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keinen gültigen Auswertungsordner"));
    frm.cmdAuswertungPfad_Click();
    w.env.dialogs().expectChooseFolder(leer);
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keine Auswertungsvorlage"));
    frm.cmdAuswertungPfad_Click();
    QCOMPARE(frm.txtAuswertungPfad->text(), vorher);
    w.env.dialogs().expectChooseFolder(vorlagen);
    frm.cmdAuswertungPfad_Click();
    QCOMPARE(frm.txtAuswertungPfad->text(), vorlagen);
    // The shared path ends in a slash, unlike the text in the window and the value in the file.
    QCOMPARE(g().Auswertungspfad, vorlagen + u'/');
    // Stored with the plant data.
    BearbeitungBeginnen(frm);
    frm.Speichern();
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT AuswertungPfad FROM Betrieb1")).toString(), vorlagen);
}

// The templates' placeholder is shown as the folder it stands for and stored so, never written
// back over a corrected folder.
void tst_betriebe::auswertungsordnerDerVorlage()
{
    Welt w;
    // The placeholder has to be in the file before laden(), since loading replaces it by the
    // folder.
    aendern(w.hof, QStringLiteral("UPDATE Betrieb1 SET AuswertungPfad = ?"), {Templates::AuswertungPfadVorlage});
    const QString ordner = QDir(g().Programmpfad).filePath(QStringLiteral("Eigene Reporte"));
    Betriebe &frm = w.laden();
    QCOMPARE(frm.txtAuswertungPfad->text(), ordner);
    QCOMPARE(g().Auswertungspfad, ordner + u'/');
    BearbeitungBeginnen(frm);
    // Closes by way of the Ok button, so the save on closing is covered too: the file then holds
    // the folder and no longer the placeholder.
    frm.cmdok_Click();
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT AuswertungPfad FROM Betrieb1")).toString(), ordner);
}

// Compacting reads the plant anew: an entry not yet saved is dropped and SpeicherStatus goes back
// to 0, so a later close has nothing to write.
void tst_betriebe::reorganisierenVerwirftEingaben()
{
    Welt w;
    Betriebe &frm = w.laden();
    BearbeitungBeginnen(frm);
    frm.txtbetriebort->setText(QStringLiteral("nicht gespeichert"));
    frm.cmdreorganisieren_Click();
    QCOMPARE(frm.txtbetriebort->text(), QString());
    QCOMPARE(frm.SpeicherStatus, 0);
    // SQLite answers this check with the single row "ok" when it finds the file in order.
    QCOMPARE(wert(w.hof, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT Betriebname FROM Betrieb1")).toString(), QStringLiteral("Hof"));
    QVERIFY(TestEnvironment::activityLog().contains(QStringLiteral("Reorganisation: Hof.0001")));
}

void tst_betriebe::kennwortImStammbetrieb()
{
    Welt w;
    anlegen(w.env.dataDir(), QStringLiteral("Stammdaten allgemein.0000"));
    // Set before laden(), so the window opens with a template as the current plant. Deleting is
    // then off, and both password commands answer with a message instead of opening their window.
    g().Betriebsdatei = QStringLiteral("Stammdaten allgemein.0000");
    Betriebe &frm = w.laden();
    QVERIFY(!frm.cmdbetriebloeschen->isEnabled());
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Stammdatenbetrieb nicht zur Verfügung"));
    frm.cmdkenn1_Click();
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Stammdatenbetrieb nicht zur Verfügung"));
    frm.cmdkenn2_Click();
}

// Opening a template from the list differs from a change of plant: the user stays signed on
// although the template has no account for him, and the menus are not built again.
void tst_betriebe::wechselInVorlage()
{
    Welt w;
    anlegen(w.env.dataDir(), QStringLiteral("Stammdaten allgemein.0000"));
    kontoAnlegen(w.hof, 7, QStringLiteral("Meier"), QStringLiteral("pw"));
    g().BenutzerNr = 7;
    g().BenutzerName = QStringLiteral("Meier");
    g().BenutzerKennwort = QStringLiteral("pw");
    int menus = 0;
    QList<bool> waage;
    upcalls().mnuVerwaltung = [&menus] { ++menus; };
    upcalls().importWaageAvailable = [&waage](bool v) { waage << v; };
    Betriebe &frm = w.laden();
    frm.chkstamm->setChecked(true);
    // setChecked() does not emit clicked() in Qt, so the handler that refills the list with the
    // templates is called by hand.
    frm.chkstamm_Click();
    QCOMPARE(frm.lstbetriebe->item(0)->text(), QStringLiteral("Stammdaten allgemein"));
    // Noted before the switch; the same number after it shows that the switch added no call.
    QCOMPARE(menus, 2);
    frm.lstbetriebe->setCurrentRow(0);
    QCOMPARE(g().Betriebsdatei, QStringLiteral("Stammdaten allgemein.0000"));
    // The user and the menus stay; the tool of the axle-scale takeover goes off.
    QCOMPARE(menus, 2);
    QCOMPARE(g().BenutzerNr, 7);
    QCOMPARE(g().BenutzerName, QStringLiteral("Meier"));
    QCOMPARE(waage.last(), false);
    QVERIFY(!frm.cmdbetriebloeschen->isEnabled());
    QVERIFY(TitelzeileSetzen().endsWith(QStringLiteral("Stammdatenbetrieb: Stammdaten allgemein")));
}

// A switch to another plant unloads every other window first, one that would only hide among
// them; a window that keeps a change it could not store refuses the switch, and the open plant
// stays chosen.
void tst_betriebe::wechselSchliesstAndereFenster()
{
    class Halter : public QWidget
    {
    public:
        // Stands for a change that cannot be stored: while it is true the window refuses to close.
        bool halten = true;

    protected:
        void closeEvent(QCloseEvent *e) override { halten ? e->ignore() : e->accept(); }
    };
    Welt w(true);
    anlegen(w.env.dataDir(), QStringLiteral("Zeller.0001"));
    Betriebe &frm = w.laden();
    auto *halter = new Halter;
    // The child-window frame owns the widget. The QPointer turns null when the widget is deleted,
    // so it can be asked safely whether the window is still there.
    QPointer<QWidget> bleibt(halter);
    QPointer<QWidget> versteckt(new QWidget);
    w.buehne.flaeche->addSubWindow(halter)->show();
    QMdiSubWindow *sub = w.buehne.flaeche->addSubWindow(versteckt);
    // Without this attribute closing merely hides the frame. The switch must still get rid of it,
    // since a hidden window would keep working on the old plant.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->show();
    const QList<QListWidgetItem *> zeller = frm.lstbetriebe->findItems(QStringLiteral("Zeller"), Qt::MatchExactly);
    QCOMPARE(zeller.size(), 1);
    // The first attempt meets the window that refuses. The plant and the choice in the list both
    // have to be Hof again, and the list must be usable for another try.
    frm.lstbetriebe->setCurrentItem(zeller.first());
    QCOMPARE(g().Betriebsdatei, QStringLiteral("Hof.0001"));
    QCOMPARE(frm.lstbetriebe->currentItem()->text(), QStringLiteral("Hof"));
    QVERIFY(bleibt);
    QVERIFY(frm.lstbetriebe->isEnabled());
    halter->halten = false;
    frm.lstbetriebe->setCurrentItem(zeller.first());
    QCOMPARE(g().Betriebsdatei, QStringLiteral("Zeller.0001"));
    // Windows removed with deleteLater() disappear when this event is delivered. No event loop
    // runs here, so it is sent by hand before the pointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!bleibt);
    QVERIFY(!versteckt);
}

// Ending the program with a backup overdue asks first. Yes keeps the program running, opens the
// plant window and from there the backup.
void tst_betriebe::sicherungBeimBeenden()
{
    Welt w;
    // Five days as the limit and '0' as the date of the last backup lead to the message that there
    // has been none.
    aendern(w.hof, QStringLiteral("UPDATE Betrieb2 SET Kontrollesicherung = 5, sicherungsdatum = '0'"));
    // Reads the changed row into the shared values, which the program end goes by. laden() is not
    // used, as the window has to come up by itself.
    QVERIFY(BetriebOeffnen());
    int gezeigt = 0;
    upcalls().showModal = [&gezeigt](QDialog &d) {
        auto *frm = qobject_cast<sichern *>(&d);
        QVERIFY(frm);
        ++gezeigt;
        // Cancelling is enough, since the case is about how the backup window is reached and not
        // about the backup.
        frm->cmdabbrechen_Click();
    };
    w.env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("noch nie gesichert"));
    QVERIFY(!ProgrammBeenden(1));
    // The plant window came up through the registry and opened the backup at once.
    QCOMPARE(gezeigt, 1);
    // Back at 0, so the plant window does not start the backup again when it is next opened.
    QCOMPARE(g().SicherungStarten, 0);
    auto *frm = qobject_cast<Betriebe *>(WindowFactory::find(QStringLiteral("Betriebe")));
    QVERIFY(frm);
    QCOMPARE(frm->lstbetriebe->currentItem()->text(), QStringLiteral("Hof"));
    QPointer<Betriebe> weg(frm);
    frm->cmdok_Click();
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!weg);
}

void tst_betriebe::befehleNachRechten_data()
{
    // The text goes into the SQL as it stands, so "NULL" becomes the keyword. An account without a
    // value in admin is treated like one with 0.
    QTest::addColumn<QString>("admin"); // "-" = no accounts in the plant
    QTest::addColumn<bool>("frei");
    QTest::newRow("ohne Konten") << "-" << true;
    QTest::newRow("Benutzer") << "0" << false;
    QTest::newRow("admin leer") << "NULL" << false;
    QTest::newRow("Administrator") << "1" << true;
}

// The program end's backup reminder opens the plant window, which the menus offer only to
// administrators: everyone else gets the backup but none of the window's other commands.
void tst_betriebe::befehleNachRechten()
{
    QFETCH(QString, admin);
    QFETCH(bool, frei);
    Welt w;
    anlegen(w.env.dataDir(), QStringLiteral("Zeller.0001"));
    aendern(w.hof, QStringLiteral("UPDATE Betrieb2 SET Kontrollesicherung = 5, sicherungsdatum = '0'"));
    // With "-" no account is created, and a plant without accounts restricts nobody. In the other
    // rows there is one account, so the UPDATE without a condition touches just that one.
    if (admin != u"-") {
        kontoAnlegen(w.hof, 7, QStringLiteral("Meier"), QStringLiteral("pw"));
        aendern(w.hof, QStringLiteral("UPDATE System SET admin = %1").arg(admin));
    }
    g().BenutzerNr = 7;
    g().BenutzerName = QStringLiteral("Meier");
    g().BenutzerKennwort = QStringLiteral("pw");
    QVERIFY(BetriebOeffnen());
    // The widgets reserved for administrators, fields as well as buttons. A representative of each
    // kind of field stands for its page.
    auto befehle = [](const Betriebe &frm) {
        return QList<QWidget *>{frm.cmdbetriebneu,    frm.cmdbetriebloeschen,    frm.cmdreorganisieren,
                                frm.cmdruecksichern,  frm.cmddatenpfad,          frm.cmdkenn1,
                                frm.cmdkenn2,         frm.cmdAuswertungPfad,     frm.txtbetriebname,
                                frm.txtrandhochlinks, frm.txtkontrollesicherung, frm.chkVorgaengeStarten};
    };
    // Backup, Ok and the plant list stay usable in each row; the rest follows frei. QVERIFY2 names
    // the widget that is wrong and leaves the lambda, while the case itself goes on.
    auto pruefen = [&](const Betriebe &frm) {
        for (QWidget *b : befehle(frm))
            QVERIFY2(b->isEnabled() == frei, qPrintable(b->objectName()));
        QVERIFY(frm.cmdsichern->isEnabled());
        QVERIFY(frm.cmdok->isEnabled());
        QVERIFY(frm.lstbetriebe->isEnabled());
    };
    int gezeigt = 0;
    upcalls().showModal = [&](QDialog &d) {
        auto *sicherung = qobject_cast<sichern *>(&d);
        QVERIFY(sicherung);
        ++gezeigt;
        // Already switched while the backup is shown.
        QVERIFY(Betriebe::instanz());
        pruefen(*Betriebe::instanz());
        sicherung->cmdabbrechen_Click();
    };
    w.env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("noch nie gesichert"));
    QVERIFY(!ProgrammBeenden(1));
    QCOMPARE(gezeigt, 1);
    auto *frm = qobject_cast<Betriebe *>(WindowFactory::find(QStringLiteral("Betriebe")));
    QVERIFY(frm);
    // The shared rights have to agree with the widgets: restricted exactly when the row is not
    // free.
    QCOMPARE(g().Rechte.restricted(), !frei);
    pruefen(*frm);
    // Selecting the plant again switches nothing back on.
    frm->lstbetriebe_Click();
    pruefen(*frm);

    // Ended once more: the open window starts the backup with the state it took.
    w.env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("noch nie gesichert"));
    QVERIFY(!ProgrammBeenden(1));
    QCOMPARE(gezeigt, 2);
    pruefen(*frm);
    // The window came from the registry and not from laden(), so the Welt does not own it. It is
    // closed and deleted here, before the plant goes away.
    frm->close();
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_betriebe::schliessenMitRahmen_data()
{
    QTest::addColumn<QString>("weg");
    // The row "Ende" has the window opened by the program end; it is then closed with the Ok
    // button like the first row.
    QTest::newRow("Schließen") << "Schließen";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("after the backup asked for at the end") << "Ende";
}

// However the plant window closes, its child-window frame goes with it.
void tst_betriebe::schliessenMitRahmen()
{
    QFETCH(QString, weg);
    // Needs the main window, because only in its work area does the plant window get a frame.
    Welt w(true);
    Betriebe *frm = nullptr;
    if (weg == u"Ende") {
        aendern(w.hof, QStringLiteral("UPDATE Betrieb2 SET Kontrollesicherung = 5, sicherungsdatum = '0'"));
        QVERIFY(BetriebOeffnen());
        upcalls().showModal = [](QDialog &d) { qobject_cast<sichern *>(&d)->cmdabbrechen_Click(); };
        w.env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("noch nie gesichert"));
        QVERIFY(!ProgrammBeenden(1));
        frm = Betriebe::instanz();
    } else {
        frm = Betriebe::zeigen();
    }
    QVERIFY(frm);
    // Exactly one frame before closing, so the empty list at the end means that this one has gone.
    QCOMPARE(w.rahmen(), 1);
    QPointer<Betriebe> fenster(frm);
    if (weg == u"Escape")
        QTest::keyClick(frm->txtbetriebname, Qt::Key_Escape);
    else
        QTest::mouseClick(frm->cmdok, Qt::LeftButton);
    // Closing deletes the window and its frame later, from the event loop, so both checks wait for
    // it.
    QTRY_VERIFY(!fenster);
    QTRY_VERIFY(w.buehne.flaeche->subWindowList().isEmpty());
}

// A damaged plant leads to a question and then to the choice of another file. With a file chosen
// the program goes on, with none it ends.
void tst_betriebe::beschaedigterBetrieb()
{
    Welt w;
    // The version reads, the settings do not.
    const QString kaputt = anlegen(w.env.dataDir(), QStringLiteral("Zeller.0001"));
    // Just the one table is damaged, so the failure comes while the settings are read, after the
    // file has already been opened.
    SmallPlant::damageTable(kaputt, QStringLiteral("Betrieb1"));
    g().Betriebsdatei = QStringLiteral("Zeller.0001");
    w.env.dialogs().expectMessage(Dialogs::Answer::Cancel, QStringLiteral("Die Datenbank Zeller.0001 ist beschädigt"));
    w.env.dialogs().expectOpenFile(w.hof);
    BetriebOeffnen();
    QCOMPARE(g().Betriebsdatei, QStringLiteral("Hof.0001"));
    QVERIFY(!g().ProgramEnds);
    // The file chosen instead is also remembered as the open plant, so the damaged one is not
    // opened again at the next start.
    QCOMPARE(File::ersteZeile(File::inProgramFolder(File::FermoDat)).value_or(QString()), QStringLiteral("Hof.0001"));
    // Given up: the program ends.
    g().Betriebsdatei = QStringLiteral("Zeller.0001");
    w.env.dialogs().expectMessage(Dialogs::Answer::Cancel, QStringLiteral("ist beschädigt"));
    w.env.dialogs().expectOpenFile(QString());
    BetriebOeffnen();
    QVERIFY(g().ProgramEnds);
}

void tst_betriebe::abgelehntesFeldBehaeltFokus_data()
{
    // echteBox shows a real message box during the refusal, zurueck first moves to another child
    // window and back, anderesFeld puts the focus elsewhere while another window is active, and
    // schonAktiv sets the order of the activation.
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<int>("seite");
    QTest::addColumn<bool>("echteBox");
    QTest::addColumn<bool>("zurueck");
    QTest::addColumn<bool>("anderesFeld");
    QTest::addColumn<bool>("schonAktiv");
    // The main window active when the plant window opens (opened from its menu), or its
    // activation still on the way.
    for (const bool aktiv : {true, false}) {
        // Five cases in two orders of activation make ten rows; the addition keeps their names
        // apart.
        const char *reihenfolge = aktiv ? "" : ", activation pending";
        QTest::addRow("margin%s", reihenfolge) << "txtrandquerunten"
                                               << "Rand" << 1 << false << false << false << aktiv;
        QTest::addRow("margin, real message box%s", reihenfolge)
            << "txtrandquerunten"
            << "Rand" << 1 << true << false << false << aktiv;
        QTest::addRow("days, real message box%s", reihenfolge)
            << "txtkontrollesicherung"
            << "Anzahl der Tage" << 2 << true << false << false << aktiv;
        QTest::addRow("back from another child window%s", reihenfolge)
            << "txtrandquerunten"
            << "Rand" << 1 << true << true << false << aktiv;
        QTest::addRow("reactivated on another field%s", reihenfolge)
            << "txtrandquerunten"
            << "Rand" << 1 << true << true << true << aktiv;
    }
}

// A value refused on a later page keeps that page in front and the focus in the field, also
// when the message box gives the activation back to the main window.
void tst_betriebe::abgelehntesFeldBehaeltFokus()
{
    QFETCH(QString, feld);
    QFETCH(QString, meldung);
    QFETCH(int, seite);
    QFETCH(bool, echteBox);
    QFETCH(bool, zurueck);
    QFETCH(bool, anderesFeld);
    QFETCH(bool, schonAktiv);
    // With schonAktiv false the plant window opens before the main window is active, and the wait
    // below brings the activation in afterwards.
    Welt w(true, schonAktiv);
    Betriebe *frm = Betriebe::zeigen();
    QVERIFY(frm);
    QVERIFY(QTest::qWaitForWindowActive(&w.buehne.haupt));
    QTRY_VERIFY(frm->txtbetriebname->hasFocus());
    if (zurueck) {
        // The frame remembers the field it had when another child window took over.
        auto *anderes = w.buehne.flaeche->addSubWindow(new QLineEdit);
        anderes->show();
        w.buehne.flaeche->setActiveSubWindow(anderes);
        QTRY_VERIFY(!frm->isAncestorOf(QApplication::focusWidget()));
        // The parent of the plant window is its frame in the work area, and the frame is what can
        // be activated there.
        w.buehne.flaeche->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(frm->parentWidget()));
        QCoreApplication::processEvents(); // the window's own activation
        QTRY_VERIFY(frm->txtbetriebname->hasFocus());
    }
    if (echteBox)
        w.env.dialogs().whileMessageShown([&w] {
            // The expected message is answered by the test environment without a window. A real
            // box is opened in addition, because just a real one takes the activation away from
            // the main window and gives it back.
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Fehler"), QStringLiteral("Fehler"), QMessageBox::Ok,
                            &w.buehne.haupt);
            // Closes the box after 100 ms from within its own event loop; without the timer exec()
            // would not return.
            QTimer::singleShot(100, &box, &QDialog::accept);
            box.exec();
            // The window manager gives the activation back, after the box's caller has gone on.
            w.buehne.haupt.activateWindow();
        });
    auto *e = frm->findChild<QLineEdit *>(feld);
    QVERIFY(e);
    // The page has to be in front before the click, as a field on a hidden page cannot take the
    // focus.
    frm->tabbetriebe->setCurrentIndex(seite);
    QTest::mouseClick(e, Qt::LeftButton);
    QTRY_VERIFY(e->hasFocus());
    e->selectAll();
    // Replaces the selected text. 1200 lies above the limit of 99 for margins and above 999 for
    // the days, so one value serves both fields.
    QTest::keyClicks(e, QStringLiteral("1200"));
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
    // Leaving the field starts the check and with it the message; the focus must then return
    // although Tab had already moved it on.
    QTest::keyClick(e, Qt::Key_Tab);
    QTRY_COMPARE(w.env.dialogs().shown().size(), 1);
    QTest::qWait(300); // whatever the activation and the focus events still do
    if (anderesFeld) {
        // Another program takes the activation; the main window gets it back with the focus on
        // the plant list, as the child-window frame restores an old control.
        QWidget fremd;
        fremd.show();
        fremd.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fremd));
        frm->lstbetriebe->setFocus(Qt::OtherFocusReason);
        w.buehne.haupt.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.buehne.haupt));
        QTest::qWait(100);
    }
    // Still one message after all the changes of focus: coming back to the field and leaving other
    // controls must not have raised it again.
    QCOMPARE(w.env.dialogs().shown().size(), 1);
    QCOMPARE(frm->tabbetriebe->currentIndex(), seite);
    QVERIFY(e->hasFocus());
    // What is typed next lands in the refused field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    // The key went to whichever widget has the focus, so "1200" becomes "120" just if that is the
    // refused field. Had its text been selected again on the way, the key would have emptied it.
    QCOMPARE(e->text(), QStringLiteral("120"));
}

// Creates the QApplication that the widgets need and runs the cases. The moc output is included
// below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(tst_betriebe)
#include "tst_betriebe.moc"
