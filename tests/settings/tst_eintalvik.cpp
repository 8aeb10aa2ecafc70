// The second scale's settings page under the navigator on a plant made from the template
// database: stored rows through the controls back into the rows, the folder choice, and the port
// test's bytes on a real serial port over a pseudo-terminal.
#include "einstellungenfixture.h"

#include "support/ptyterminal.h"

#include "common/plantdb.h"
#include "common/texte.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "settings/eintalvik.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Used both as the SET target and as the columns read back, so its order fixes the position of
// each value in the data rows: in "0, 0, 1, 0, 0" the 1 is TalvikRichtunglinks.
const QString Talvik =
    QStringLiteral("TalvikVerwenden, Feroviaverwenden, TalvikRichtunglinks, TalvikRichtungrechts, Comporttalvik");
const QString Waage = QStringLiteral("FZuordnung, FComPort");

} // namespace

// Each test builds the fixture first, then changes the stored rows, and only then opens the page,
// because the page takes its values from the rows as it loads.
class tst_eintalvik : public QObject
{
    Q_OBJECT
    std::unique_ptr<EinstellungenFixture> f;

    // Needs `f`. The navigator entry is chosen by its visible text, the page is then found by its
    // object name; callers check the result before using it.
    einTalvik *oeffnen()
    {
        f->oeffnen(QStringLiteral("Waage-Talwek"));
        return EinstellungenFixture::seite<einTalvik>(QStringLiteral("einTalvik"));
    }
    // Brings the page into its changed state (`SpeicherStatus` 1) by focus alone, without altering
    // a value. A timeout in here returns from this helper only, not from the calling test.
    static void betreten(einTalvik *d)
    {
        // A control on a hidden tab page does not get the focus, so its page has to be in front
        // first.
        d->tabTalvik->setCurrentIndex(0);
        d->cbowaage->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(d->SpeicherStatus, 1);
    }

private slots:
    // Runs after every data row too. Without it the next `make_unique` would build a new fixture
    // while the old one still exists, since the assignment destroys the old one last.
    void cleanup() { f.reset(); }

    // The stored row, what the page shows, and the row after OK.
    void rundreise_data()
    {
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<QString>("waageGespeichert");
        // List position expected from the first two flags: 0, 0 gives 0 and 1, 1 gives 1; an
        // unknown value or Null gives -1, no choice.
        QTest::addColumn<int>("waage");
        QTest::addColumn<QString>("richtung");
        QTest::addColumn<QString>("nachher");
        QTest::addColumn<QString>("waageNachher");
        // As in the weighing window, the axle-load scale wins, and OK keeps it.
        QTest::newRow("both flags: axle-load scale") << "1, 1, 0, 1, 3"
                                                     << "0, 0" << 1 << "links 0 rechts 1"
                                                     << "0 1 0 1 3"
                                                     << "0 0";
        // A consistent row must come back unchanged, including the port 31, which this test never
        // touches.
        QTest::newRow("no scale, port 1") << "0, 0, 1, 0, 0"
                                          << "2, 31" << 0 << "links 1 rechts 0"
                                          << "0 0 1 0 0"
                                          << "2 31";
        // With no scale chosen, OK leaves the flags 0 and 2 alone. The directions are still put in
        // order: both stored as 1, the right one wins and the left becomes 0. The Null port comes
        // back as -1.
        QTest::newRow("unknown flag keeps both") << "0, 2, 1, 1, 0"
                                                 << "3, NULL" << -1 << "links 0 rechts 1"
                                                 << "0 2 0 1 0"
                                                 << "3 -1";
        // Null survives only where OK skips the column: both flags and `FZuordnung` stay Null,
        // while the directions and `Comporttalvik` are written as -1, the position of a list
        // without a choice.
        QTest::newRow("Nulls") << "NULL, NULL, NULL, NULL, NULL"
                               << "NULL, 1" << -1 << "links -1 rechts -1"
                               << "NULL NULL -1 -1 -1"
                               << "NULL 1";
    }
    void rundreise()
    {
        QFETCH(QString, gespeichert);
        QFETCH(QString, waageGespeichert);
        f = std::make_unique<EinstellungenFixture>();
        QSqlQuery q(PlantDb::plantDatabase());
        // One row-value assignment: the number of values must match the number of columns in the
        // list, otherwise the statement fails and the test stops here.
        QVERIFY(q.exec(QStringLiteral("UPDATE Einstellungen SET (%1) = (%2)").arg(Talvik, gespeichert)));
        QVERIFY(q.exec(QStringLiteral("UPDATE EinstellungenWaage SET (%1) = (%2)").arg(Waage, waageGespeichert)));
        einTalvik *d = oeffnen();
        QVERIFY(d);
        QTEST(d->cbowaage->currentIndex(), "waage");
        QTEST(QStringLiteral("links %1 rechts %2").arg(d->cbolinks->currentIndex()).arg(d->cborechts->currentIndex()),
              "richtung");
        // None of the data rows chooses position 2, so this expects the second tab page to be
        // locked each time; `achslastwaageSperrtRichtung` covers the unlocked case.
        QCOMPARE(d->tabTalvik->isTabEnabled(1), d->cbowaage->currentIndex() == 2);
        // No control is changed between loading and OK, so any difference between the stored and
        // the later row comes from the load and save themselves.
        betreten(d);
        d->cmdok->click();
        QCOMPARE(d->SpeicherStatus, 0);
        QTEST(spalten(QStringLiteral("Einstellungen"), Talvik), "nachher");
        QTEST(spalten(QStringLiteral("EinstellungenWaage"), Waage), "waageNachher");
    }

    // Another workstation reads the plant for longer than a save waits (a backup's snapshot):
    // OK stores neither row, says so, keeps the page changed and leaves no transaction open; once
    // the read has ended, OK stores both.
    void speichernNebenEinemLangenLesen()
    {
        f = std::make_unique<EinstellungenFixture>();
        const QSqlDatabase db = PlantDb::plantDatabase();
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("UPDATE Einstellungen SET (%1) = (0, 0, 1, 0, 0)").arg(Talvik)));
        QVERIFY(q.exec(QStringLiteral("UPDATE EinstellungenWaage SET (%1) = (2, 31)").arg(Waage)));
        einTalvik *d = oeffnen();
        QVERIFY(d);
        betreten(d);
        // Changes something for both tables: the directions go from 1/0 to 0/1 in Einstellungen,
        // the allocation from 2 to 1 in EinstellungenWaage. A save of just one row would show up
        // below.
        d->cbolinks->setCurrentIndex(0);
        d->cborechts->setCurrentIndex(1);
        d->optZuordnung[1]->setChecked(true);
        // The timeout belongs to the connection, so it is set through a query on the plant's own;
        // 100 ms lets the blocked save give up quickly.
        QVERIFY(q.exec(QStringLiteral("pragma busy_timeout = 100")));
        const QString anderer = QStringLiteral("anderer");
        QVERIFY(!Db::openExisting(QDir(g().Datenpfad).filePath(g().Betriebsdatei), anderer));
        {
            // The query lives in its own block because it must be gone before `Db::close` gives up
            // its connection.
            QSqlQuery lesen(Db::connection(anderer));
            // A plain begin takes no lock yet; the select that follows starts the read, and it
            // lasts until the commit at the end of the block.
            QVERIFY(lesen.exec(QStringLiteral("begin")));
            QVERIFY(lesen.exec(QStringLiteral("select count(*) from Einstellungen, EinstellungenWaage")));
            QVERIFY(lesen.next());
            f->env.dialogs().expectMessage(
                Dialogs::Answer::Ok,
                textlesen(QStringLiteral("einTalvik"), QStringLiteral("Allgemein"), QStringLiteral("speichern"),
                          QStringLiteral("fehler")));
            d->cmdok->click();
            QCOMPARE(f->env.dialogs().pending(), 0);
            QCOMPARE(d->SpeicherStatus, 1);
            QVERIFY(lesen.exec(QStringLiteral("commit")));
        }
        QCOMPARE(spalten(QStringLiteral("Einstellungen"), Talvik), QStringLiteral("0 0 1 0 0"));
        QCOMPARE(spalten(QStringLiteral("EinstellungenWaage"), Waage), QStringLiteral("2 31"));
        {
            // Nothing of the refused save holds the plant: another workstation can write.
            QSqlQuery schreiben(Db::connection(anderer));
            // Asks for the write lock at once, so it would fail if the refused save had left its
            // transaction open. The rollback gives the lock back for the second OK.
            QVERIFY(schreiben.exec(QStringLiteral("begin immediate")));
            QVERIFY(schreiben.exec(QStringLiteral("rollback")));
        }
        Db::close(anderer);
        // Nothing is entered again: the second click can store the new values only if the page
        // kept them after the refusal.
        d->cmdok->click();
        QCOMPARE(d->SpeicherStatus, 0);
        QCOMPARE(spalten(QStringLiteral("Einstellungen"), Talvik), QStringLiteral("0 0 0 1 0"));
        QCOMPARE(spalten(QStringLiteral("EinstellungenWaage"), Waage), QStringLiteral("1 31"));
    }

    void achslastwaageSperrtRichtung()
    {
        f = std::make_unique<EinstellungenFixture>();
        einTalvik *d = oeffnen();
        QVERIFY(d);
        // Position 1 comes first, then 2, so the test also shows that the lock is lifted again
        // within the same window.
        d->cbowaage->setCurrentIndex(1);
        QVERIFY(!d->fraRichtung->isEnabled() && !d->cbokamera->isEnabled() && !d->tabTalvik->isTabEnabled(1));
        d->cbowaage->setCurrentIndex(2);
        QVERIFY(d->fraRichtung->isEnabled() && d->cbokamera->isEnabled() && d->tabTalvik->isTabEnabled(1));
    }

    // A chosen folder is stored trimmed, in its own case, in both rows; a cancelled choice keeps
    // the text.
    void bildordner()
    {
        f = std::make_unique<EinstellungenFixture>();
        einTalvik *d = oeffnen();
        QVERIFY(d);
        betreten(d);
        f->env.dialogs().expectChooseFolder(QStringLiteral(" /daten/Bilder "));
        d->cmdwiegungen_Click();
        // An empty string stands for the cancelled choice; the page answers it with a message of
        // its own, which has to be expected as well.
        f->env.dialogs().expectChooseFolder(QString());
        f->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("kein Ordner"));
        d->cmdwiegungen_Click();
        QCOMPARE(d->txtbildordner->text(), QStringLiteral("/daten/Bilder"));
        d->cmdok->click();
        QCOMPARE(spalten(QStringLiteral("Einstellungen"), QStringLiteral("TalvikBildPfad")),
                 QStringLiteral("/daten/Bilder"));
        QCOMPARE(spalten(QStringLiteral("EinstellungenWaage"), QStringLiteral("Bildpfad")),
                 QStringLiteral("/daten/Bilder"));
    }

    // Enter moves on while `EnterAlsTab` is 1, across pages; from the meter's port only to a
    // chosen allocation option.
    void enterChain_data()
    {
        QTest::addColumn<QString>("von");
        QTest::addColumn<int>("zuordnung"); // stored `FZuordnung`
        QTest::addColumn<QString>("nach");  // empty: the focus stays
        QTest::newRow("scale to camera") << "cbowaage" << 0 << "cbokamera";
        QTest::newRow("right direction to OK") << "cborechts" << 0 << "cmdok";
        QTest::newRow("light to the left direction") << "chkampeltalvik" << 0 << "cbolinks";
        // The button's object name counts one higher than the stored value: `FZuordnung` 1 leads
        // to optZuordnung2.
        QTest::newRow("meter port to its option") << "cboFCom" << 1 << "optZuordnung2";
        // With 3 stored no option is chosen, so there is no target and the focus stays on the port
        // list.
        QTest::newRow("meter port without option") << "cboFCom" << 3 << "cboFCom";
    }

    // Without `EnterAlsTab`, Enter presses OK.
    void enterSpeichert()
    {
        f = std::make_unique<EinstellungenFixture>();
        einTalvik *d = oeffnen();
        QVERIFY(d);
        betreten(d);
        d->cbolinks->setCurrentIndex(1);
        // The key goes to the scale list, not to the OK button, so the save below is the page's
        // own reaction to Enter.
        QTest::keyClick(d->cbowaage, Qt::Key_Return);
        QCOMPARE(d->SpeicherStatus, 0);
        QCOMPARE(spalten(QStringLiteral("Einstellungen"), QStringLiteral("TalvikRichtunglinks")), QStringLiteral("1"));
    }
    void enterChain()
    {
        QFETCH(QString, von);
        QFETCH(int, zuordnung);
        QFETCH(QString, nach);
        f = std::make_unique<EinstellungenFixture>();
        QSqlQuery q(PlantDb::plantDatabase());
        // Chooses a scale that leaves the camera and direction lists usable; with the axle-load
        // scale they are disabled and could not take the focus.
        QVERIFY(q.exec(QStringLiteral("UPDATE Einstellungen SET TalvikVerwenden = 1")));
        QVERIFY(
            q.exec(QStringLiteral("UPDATE EinstellungenWaage SET Feuchtemessg = 1, FZuordnung = %1").arg(zuordnung)));
        g().EnterAlsTab = 1;
        einTalvik *d = oeffnen();
        QVERIFY(d);
        auto *w = d->findChild<QWidget *>(von);
        // Looks up the tab page that holds the starting control, since the data rows start on
        // different pages.
        for (int i = 0; i < d->tabTalvik->count(); ++i)
            if (d->tabTalvik->widget(i)->isAncestorOf(w))
                d->tabTalvik->setCurrentIndex(i);
        w->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(d->SpeicherStatus, 1);
        QTest::keyClick(w, Qt::Key_Return);
        // Lets focus changes that are still queued happen before the focus is read.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget()->objectName(), nach);
    }

    // The first character decides: a digit leaves the list whole, a letter narrows it to the
    // names that begin with the text, literally.
    void kalibrierungTippen()
    {
        f = std::make_unique<EinstellungenFixture>();
        QSqlQuery q(PlantDb::plantDatabase());
        // 'M_x' is there for the underscore, which as a LIKE wildcard would let "M_" match Mais
        // and Mist too. 'Miete' is inactive and must not appear although it begins with M.
        QVERIFY(
            q.exec(QStringLiteral("INSERT INTO Kalibrierung (Aktiv, Nummer, Bezeichnung) VALUES "
                                  "(1, 5, 'Mais'), (1, 6, 'Mist'), (1, 12, 'Gras'), (1, 13, 'M_x'), (0, 7, 'Miete')")));
        QVERIFY(q.exec(QStringLiteral("UPDATE EinstellungenWaage SET Feuchtemessg = 1")));
        einTalvik *d = oeffnen();
        QVERIFY(d);
        d->tabTalvik->setCurrentIndex(3);
        d->cboKalibrierung->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(d->SpeicherStatus, 1);
        const int alle = d->cboKalibrierung->count();
        // Drops the first four characters of each entry, which stand before the name, so that the
        // names alone are compared.
        const auto namen = [d] {
            QStringList out;
            for (int i = 0; i < d->cboKalibrierung->count(); ++i)
                out << d->cboKalibrierung->itemText(i).mid(4);
            return out;
        };
        // 12 and 13 begin with 1 as well, yet the count must stay at that of the full list.
        QTest::keyClicks(d->cboKalibrierung, QStringLiteral("1"));
        QCOMPARE(d->cboKalibrierung->count(), alle);
        d->cboKalibrierung->lineEdit()->clear();
        QTest::keyClicks(d->cboKalibrierung, QStringLiteral("M"));
        QCOMPARE(namen(), QStringList({"Mais", "Mist", "M_x"}));
        // Typed behind the "M" already there, so the filter text is now "Mi"; the other cases
        // clear the field first.
        QTest::keyClicks(d->cboKalibrierung, QStringLiteral("i"));
        QCOMPARE(namen(), QStringList({"Mist"}));
        d->cboKalibrierung->lineEdit()->clear();
        QTest::keyClicks(d->cboKalibrierung, QStringLiteral("M_"));
        QCOMPARE(namen(), QStringList({"M_x"}));
        // The single match left must not complete or replace what was typed.
        QCOMPARE(d->cboKalibrierung->currentText(), QStringLiteral("M_"));
    }

    // The feeding controller's two frames at 19200 baud; without a port the message and no change.
    void portTest()
    {
        f = std::make_unique<EinstellungenFixture>();
        PtyTerminal pty;
        // Puts the pseudo-terminal in the place of COM4, which is position 3 in the zero-based
        // port list chosen below.
        qputenv("FERMO_SERIAL_COM4", pty.geraet().toLocal8Bit());
        einTalvik *d = oeffnen();
        QVERIFY(d);
        // The test holds the far end open too, so that the page's close does not hang it up
        // before the bytes are read.
        const int halten = ::open(pty.geraet().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        QVERIFY(halten >= 0);
        pty.horchen();
        d->cbowaage->setCurrentIndex(2);
        d->cbocomport->setCurrentIndex(3);
        d->cmdcomporttest->click();
        // Waits until both five-byte frames have arrived, as the terminal may deliver them in
        // pieces; the comparison covers everything received, so order and count matter.
        QTRY_COMPARE(pty.empfangen.toHex(' '), QByteArray("02 f6 3f 38 03 02 f7 3f 39 03"));

        d->cbocomport->setCurrentIndex(-1);
        f->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("8002"));
        d->cmdcomporttest->click();
        // The page was never entered here: choosing a scale and port from code and running the
        // port test must not mark it as changed.
        QCOMPARE(d->SpeicherStatus, 0);
        ::close(halten);
        // The variable holds for the whole process and would otherwise reach tests that run later.
        qunsetenv("FERMO_SERIAL_COM4");
    }
};

QTEST_MAIN(tst_eintalvik)
#include "tst_eintalvik.moc"
