// The axle-load scale's settings page under the navigator on a plant made from the template
// database: stored row through the controls back into the row, the device message, the leave
// tests of the value fields, the Enter chain, cancel, a refused save, and the amplifier's tare.
#include "einstellungenfixture.h"

#include "common/plantdb.h"
#include "plant/upgrade.h"
#include "platform/amplifiertare.h"
#include "settings/frmeinstwaage.h"
#include "support/planttest.h"
#include "ui/numberfield.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTimer>

namespace {

void setzen(const QString &tabelle, const QString &spalten, const QString &werte)
{
    QSqlQuery q(PlantDb::plantDatabase());
    if (!q.exec(QStringLiteral("UPDATE %1 SET (%2) = (%3)").arg(tabelle, spalten, werte)))
        qFatal("%s", qPrintable(q.lastError().text()));
}

const QString Devices = QStringLiteral("Waage, Lichtschranken, Anzeige, kamera, Richtunglinks, Richtungrechts");
const QString Werte = QStringLiteral(
    "Drucker1, Drucker2, Portwaage, Baudwaage, Portanzeige, Baudanzeige, Intervall, Abweichung, Kalfaktor, Q1, Q2");

} // namespace

class tst_frmeinstwaage : public QObject
{
    Q_OBJECT
    std::unique_ptr<EinstellungenFixture> f;

    frmEinstWaage *oeffnen()
    {
        f->oeffnen(QStringLiteral("Ferovia-Achslastwaage"));
        return EinstellungenFixture::seite<frmEinstWaage>(QStringLiteral("frmEinstWaage"));
    }
    static void betreten(frmEinstWaage *d, QWidget *feld)
    {
        // From outside the fields, so that entering counts even where the field had the focus.
        d->cmdschliessen->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        feld->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(d->SpeicherStatus, 1);
    }

private slots:
    void init() { f = std::make_unique<EinstellungenFixture>(QStringList{"Drucker A", "Drucker B"}); }
    void cleanup()
    {
        f.reset();
        AmplifierTare::implementation() = [](int) { return 0; };
    }

    // The stored row, what the page shows, and the row after entering a field and OK.
    void rundreise_data()
    {
        QTest::addColumn<QString>("geraete");
        QTest::addColumn<QString>("werte");
        QTest::addColumn<QString>("gezeigt");
        QTest::addColumn<QString>("geraeteNachher");
        QTest::addColumn<QString>("werteNachher");
        QTest::addColumn<bool>("geraeteMeldung");
        const QString leer(100, u' ');
        QTest::newRow("template row")
            << "0, NULL, NULL, NULL, NULL, NULL"
            << "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL"
            << "waage 0 links -1 rechts -1 drucker 0 0 port -1 baud -1 seiten 00000"
            << "0 -1 -1 -1 -1 -1"
            << QStringLiteral("Standarddrucker%1 Standarddrucker%1 -1 0 -1 0 0 0 0 0 0").arg(leer.left(85)) << false;
        // Both directions stored 0: the right one wins, the left becomes its opposite. A printer
        // stored with trailing blanks is found, one in other letters is not. 9600 is no rate of
        // the amplifier; the display's port 5 is list position 5.
        QTest::newRow("devices and values")
            << "1, 1, 1, 0, 0, 0"
            << "'Drucker B   ', 'drucker a', 3, 9600, 5, 19200, 1000, 25000, 1234.56781234, 5, 12500"
            << "waage 1 links 1 rechts 0 drucker 2 0 port 3 baud -1 seiten 11100"
            << "1 1 1 0 1 0"
            << QStringLiteral("Drucker B%1 Standarddrucker%2 3 0 5 19200 1000 25000 1234.56781234 5 12500")
                   .arg(leer.left(91), leer.left(85))
            << true;
    }
    void rundreise()
    {
        QFETCH(QString, geraete);
        QFETCH(QString, werte);
        setzen(QStringLiteral("EinstellungenWaage"), Devices, geraete);
        setzen(QStringLiteral("EinstellungenWaage"), Werte, werte);
        frmEinstWaage *d = oeffnen();
        QVERIFY(d);
        QCOMPARE(f->env.dialogs().pending(), 0);
        QString seiten;
        for (int i = 1; i <= 5; ++i)
            seiten += d->tab1->isTabEnabled(i) ? u'1' : u'0';
        QTEST(QStringLiteral("waage %1 links %2 rechts %3 drucker %4 %5 port %6 baud %7 seiten %8")
                  .arg(d->cbowaage->currentIndex())
                  .arg(d->cbolinks->currentIndex())
                  .arg(d->cborechts->currentIndex())
                  .arg(d->cbodrucker1->currentIndex())
                  .arg(d->cbodrucker2->currentIndex())
                  .arg(d->cboportwaage->currentIndex())
                  .arg(d->cbobaudwaage->currentIndex())
                  .arg(seiten),
              "gezeigt");
        betreten(d, d->cbowaage);
        // A list loaded from Null keeps its choice, and an OK leaves that device as it was; a rate
        // the list does not offer is stored as none, which changes the device.
        QFETCH(bool, geraeteMeldung);
        if (geraeteMeldung)
            f->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Geräteeinstellungen"));
        d->cmdok->click();
        QCOMPARE(f->env.dialogs().pending(), 0);
        QCOMPARE(d->SpeicherStatus, 0);
        QTEST(spalten(QStringLiteral("EinstellungenWaage"), Devices), "geraeteNachher");
        QTEST(spalten(QStringLiteral("EinstellungenWaage"), Werte), "werteNachher");
    }

    // On the template row (its ports and rates Null) a printer is no device.
    void vorlagenzeileDrucker()
    {
        setzen(QStringLiteral("EinstellungenWaage"), Devices, QStringLiteral("0, NULL, NULL, NULL, NULL, NULL"));
        setzen(QStringLiteral("EinstellungenWaage"), Werte,
               QStringLiteral("NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL"));
        frmEinstWaage *d = oeffnen();
        QVERIFY(d);
        betreten(d, d->cbodrucker1);
        d->cbodrucker1->setCurrentIndex(2);
        d->cmdok->click();
        QCOMPARE(f->env.dialogs().pending(), 0);
        QCOMPARE(d->SpeicherStatus, 0);
        QCOMPARE(d->GeraeteGeaendert, 0);
        QCOMPARE(spalten(QStringLiteral("EinstellungenWaage"), QStringLiteral("Drucker1")).trimmed(),
                 QStringLiteral("Drucker B"));
    }

    // Eight decimals shown; the interval with its thousands point read back whole.
    void anzeige()
    {
        setzen(QStringLiteral("EinstellungenWaage"), QStringLiteral("Kalfaktor, Intervall, Abweichung"),
               QStringLiteral("1234.56781234, 1000, 25000"));
        frmEinstWaage *d = oeffnen();
        QVERIFY(d);
        QCOMPARE(d->txtkalfaktor->text(), QStringLiteral("1234,56781234"));
        QCOMPARE(d->txtIntervall->text(), QStringLiteral("1000"));
        QCOMPARE(d->txtabweichung->text(), QStringLiteral("2,50"));
        QCOMPARE(d->pannormfaktor->text(), QStringLiteral("0,00000000 "));
    }

    // Only a device, port, rate, frequency or interval change brings the message, and it comes
    // again at every later OK of the same window.
    void geraeteGeaendert_data()
    {
        QTest::addColumn<QString>("was");
        QTest::addColumn<bool>("meldung");
        QTest::newRow("light barriers") << "cbolichtschranken" << false;
        QTest::newRow("printer") << "cbodrucker1" << false;
        QTest::newRow("method") << "cbomessverfahren" << false;
        QTest::newRow("scale") << "cbowaage" << true;
        QTest::newRow("camera") << "cbokamera" << true;
        QTest::newRow("amplifier port") << "cboportwaage" << true;
        QTest::newRow("display rate") << "cbobaudanzeige" << true;
    }
    void geraeteGeaendert()
    {
        QFETCH(QString, was);
        QFETCH(bool, meldung);
        setzen(QStringLiteral("EinstellungenWaage"),
               Devices + QStringLiteral(", Portwaage, Portanzeige, Baudanzeige, Messverfahren"),
               QStringLiteral("0, 0, 0, 0, 0, 1, 1, 0, 300, 0"));
        frmEinstWaage *d = oeffnen();
        QVERIFY(d);
        auto *liste = d->findChild<QComboBox *>(was);
        betreten(d, d->chkFerovia);
        liste->setCurrentIndex(liste->currentIndex() == 1 ? 2 : 1);
        if (meldung)
            f->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Geräteeinstellungen"));
        d->cmdok->click();
        QCOMPARE(f->env.dialogs().pending(), 0);
        QCOMPARE(d->GeraeteGeaendert, meldung ? 1 : 0);
        if (!meldung)
            return;
        betreten(d, d->chkFerovia);
        f->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Geräteeinstellungen"));
        d->cmdok->click();
        QCOMPARE(f->env.dialogs().pending(), 0);
    }

    // The amplifier's only rate and a display rate above 16 bits are stored, and the next load
    // chooses them, so that an OK there reports no device change: on a new plant and on one made
    // while the rate columns held 16 bits, which its opening widens.
    void raten_data()
    {
        QTest::addColumn<bool>("alteAnlage");
        QTest::newRow("new plant") << false;
        QTest::newRow("plant with 16-bit rates") << true;
    }
    void raten()
    {
        QFETCH(bool, alteAnlage);
        const QString Raten = QStringLiteral("Baudwaage, Baudanzeige");
        setzen(QStringLiteral("EinstellungenWaage"), Raten, QStringLiteral("9600, 9600"));
        if (alteAnlage) {
            const QSqlDatabase db = PlantDb::plantDatabase();
            QVERIFY(!PlantTest::declareAs(db, QStringLiteral("EinstellungenWaage"),
                                          {QStringLiteral("Baudwaage"), QStringLiteral("Baudanzeige")},
                                          Schema::Type::Integer));
            QCOMPARE(Upgrade::DatenbankAnpassen1(db, PlantDb::pfad()), Upgrade::Outcome::Completed);
        }
        frmEinstWaage *d = oeffnen();
        QVERIFY(d);
        QCOMPARE(d->cbobaudwaage->currentIndex(), -1);
        betreten(d, d->chkFerovia);
        d->cbobaudwaage->setCurrentIndex(d->cbobaudwaage->findText(QStringLiteral("57600")));
        d->cbobaudanzeige->setCurrentIndex(d->cbobaudanzeige->findText(QStringLiteral("38400")));
        f->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Geräteeinstellungen"));
        d->cmdok->click();
        QCOMPARE(f->env.dialogs().pending(), 0);
        QCOMPARE(d->SpeicherStatus, 0);
        QCOMPARE(spalten(QStringLiteral("EinstellungenWaage"), Raten), QStringLiteral("57600 38400"));

        SettingsNavigatorHost::close();
        QTRY_VERIFY(!EinstellungenFixture::navigator());
        d = oeffnen();
        QVERIFY(d);
        QCOMPARE(d->cbobaudwaage->currentText(), QStringLiteral("57600"));
        QCOMPARE(d->cbobaudanzeige->currentText(), QStringLiteral("38400"));
        betreten(d, d->cbowaage);
        d->cmdok->click();
        QCOMPARE(f->env.dialogs().pending(), 0);
        QCOMPARE(d->GeraeteGeaendert, 0);
        QCOMPARE(spalten(QStringLiteral("EinstellungenWaage"), Raten), QStringLiteral("57600 38400"));
    }

    // Leaving a value field: its own limits and its leave test, both kept; a refusal brings its
    // page to the front with its message and the focus back.
    void verlassen_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meldung"); // empty: none
        QTest::newRow("5 passes") << "txtfahrzeugende"
                                  << "5"
                                  << "";
        QTest::newRow("100 passes") << "txtfahrzeugende"
                                    << "100"
                                    << "";
        QTest::newRow("4 refused") << "txtfahrzeugende"
                                   << "4"
                                   << "Wartezeit";
        QTest::newRow("101 refused") << "txtfahrzeugende"
                                     << "101"
                                     << "Wartezeit";
        QTest::newRow("11 within the field, not the test") << "txtbildabstand"
                                                           << "11"
                                                           << "Bildabstand";
        QTest::newRow("0,50 within the field, not the test") << "txtq2"
                                                             << "0,50"
                                                             << "Fahrgeschwindigkeit";
        QTest::newRow("largest factor") << "txtkalfaktor"
                                        << "9999999,99999999"
                                        << "";
        QTest::newRow("factor too large") << "txtkalfaktor"
                                          << "10000000"
                                          << "Kalibrierungsfaktor";
        QTest::newRow("display average: the texts of its neighbour") << "txtmittelna"
                                                                     << "0"
                                                                     << "gemittelten";
        QTest::newRow("deviation: the second form's text") << "txtabweichung"
                                                           << "11"
                                                           << "Abweichung";
        QTest::newRow("distance: its own limits only") << "txtabstand"
                                                       << "0"
                                                       << "Abstand muss";
        QTest::newRow("emptied") << "txtfahrzeugende"
                                 << ""
                                 << "";
        QTest::newRow("folder of blanks") << "txtbildordner"
                                          << "   "
                                          << "Speicherordner";
        QTest::newRow("missing folder passes") << "txtbildordner"
                                               << "/nirgends"
                                               << "";
    }
    void verlassen()
    {
        QFETCH(QString, feld);
        QFETCH(QString, text);
        QFETCH(QString, meldung);
        setzen(QStringLiteral("EinstellungenWaage"), Devices, QStringLiteral("1, 1, 1, 1, 0, 1"));
        frmEinstWaage *d = oeffnen();
        QVERIFY(d);
        auto *f1 = d->findChild<QLineEdit *>(feld);
        QVERIFY(f1);
        const int seite = d->tab1->indexOf(f1->parentWidget()->parentWidget());
        if (!meldung.isEmpty())
            f->env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        // Typed on the field's page, which is left for the first page: that takes the focus away.
        d->tab1->setCurrentIndex(seite);
        betreten(d, f1);
        WindowFixture::tippen(f1, text, d->tab1->widget(frmEinstWaage::Allgemein),
                              {WindowFixture::Eingabe::Drin, WindowFixture::Eingabe::Ersetzen,
                               WindowFixture::Eingabe::Tastatur, false});
        QTRY_COMPARE(f->env.dialogs().pending(), 0);
        QCOMPARE(f1->text(), text);
        if (meldung.isEmpty()) {
            QVERIFY(QApplication::focusWidget() != f1);
            QCOMPARE(d->tab1->currentIndex(), int(frmEinstWaage::Allgemein));
            return;
        }
        QTRY_COMPARE(QApplication::focusWidget(), f1);
        QCOMPARE(d->tab1->currentIndex(), seite);
        if (feld == u"txtfahrzeugende") // refused by the field itself: kept as typed
            QCOMPARE(f1->text(), text);
    }

    // A real message box takes the activation from the active main window and gives it back
    // after its caller has gone on: the refused field keeps its page and the focus, and its
    // message shows once.
    void abgelehntNachEchterMeldung()
    {
        setzen(QStringLiteral("EinstellungenWaage"), Devices, QStringLiteral("1, 1, 1, 1, 0, 1"));
        frmEinstWaage *d = oeffnen();
        QVERIFY(d);
        QVERIFY(QTest::qWaitForWindowActive(&f->buehne.haupt));
        f->env.dialogs().whileMessageShown([this] {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Fehler"), QStringLiteral("Fehler"), QMessageBox::Ok,
                            &f->buehne.haupt);
            QTimer::singleShot(100, &box, &QDialog::accept);
            box.exec();
            f->buehne.haupt.activateWindow();
        });
        d->tab1->setCurrentIndex(frmEinstWaage::WaageMessverstaerker);
        betreten(d, d->txtfahrzeugende);
        d->txtfahrzeugende->selectAll();
        QTest::keyClicks(d->txtfahrzeugende, QStringLiteral("101"));
        f->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Wartezeit"));
        QTest::keyClick(d->txtfahrzeugende, Qt::Key_Tab);
        QTRY_COMPARE(f->env.dialogs().shown().size(), 1);
        QTest::qWait(300); // whatever the activation and the focus events still do
        QCOMPARE(f->env.dialogs().shown().size(), 1);
        QCOMPARE(d->tab1->currentIndex(), int(frmEinstWaage::WaageMessverstaerker));
        QVERIFY(d->txtfahrzeugende->hasFocus());
        // What is typed next replaces the refused value, selected again as the field is entered.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("50"));
        QCOMPARE(d->txtfahrzeugende->text(), QStringLiteral("50"));
    }

    // A refused entry is never saved in place of what was stored, nor passed over: OK refuses
    // with the field's message (once for one command) until the entry is corrected.
    void abgelehnteEingabe()
    {
        setzen(QStringLiteral("EinstellungenWaage"), Devices + QStringLiteral(", Fahrzeugende"),
               QStringLiteral("1, 1, 1, 1, 0, 1, 30"));
        frmEinstWaage *d = oeffnen();
        QVERIFY(d);
        d->tab1->setCurrentIndex(frmEinstWaage::WaageMessverstaerker);
        betreten(d, d->txtfahrzeugende);
        d->txtfahrzeugende->selectAll();
        QTest::keyClicks(d->txtfahrzeugende, QStringLiteral("101"));
        f->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Wartezeit"));
        d->tab1->setCurrentIndex(frmEinstWaage::Allgemein);
        QCoreApplication::processEvents();
        QTRY_COMPARE(f->env.dialogs().pending(), 0);
        // OK right after the message (the click that took the focus away): no second box.
        d->cmdok->click();
        QCOMPARE(f->env.dialogs().shown().size(), 1);
        QCOMPARE(d->txtfahrzeugende->text(), QStringLiteral("101"));
        QTRY_COMPARE(QApplication::focusWidget(), d->txtfahrzeugende);
        QCOMPARE(d->tab1->currentIndex(), int(frmEinstWaage::WaageMessverstaerker));
        QCOMPARE(spalten(QStringLiteral("EinstellungenWaage"), QStringLiteral("Fahrzeugende")), QStringLiteral("30"));
        QCOMPARE(d->SpeicherStatus, 1);
        // Typed anew, Enter on OK without leaving the field: it is reported again.
        d->txtfahrzeugende->selectAll();
        QTest::keyClicks(d->txtfahrzeugende, QStringLiteral("4"));
        f->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Wartezeit"));
        d->cmdok->click();
        QCOMPARE(f->env.dialogs().pending(), 0);
        QCOMPARE(spalten(QStringLiteral("EinstellungenWaage"), QStringLiteral("Fahrzeugende")), QStringLiteral("30"));
        d->txtfahrzeugende->selectAll();
        QTest::keyClicks(d->txtfahrzeugende, QStringLiteral("50"));
        d->cmdok->click();
        QCOMPARE(f->env.dialogs().pending(), 0);
        QCOMPARE(spalten(QStringLiteral("EinstellungenWaage"), QStringLiteral("Fahrzeugende")), QStringLiteral("50"));
        QCOMPARE(d->SpeicherStatus, 0);
    }

    // Enter moves on while `EnterAlsTab` is 1, and the field left is tested on the way.
    void enterChain_data()
    {
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("nach");
        QTest::newRow("number display to port") << "txtnummernanzeige"
                                                << "cboportwaage";
        QTest::newRow("factor to OK") << "txtkalfaktor"
                                      << "cmdok";
        QTest::newRow("folder to OK") << "txtbildordner"
                                      << "cmdok";
        QTest::newRow("last ticket element to OK") << "chkprotokoll12"
                                                   << "cmdok";
        QTest::newRow("right direction to OK") << "cborechts"
                                               << "cmdok";
        QTest::newRow("picture interval to the axle box") << "txtbildabstand"
                                                          << "chkbildachse";
    }
    void enterChain()
    {
        QFETCH(QString, von);
        QFETCH(QString, nach);
        setzen(QStringLiteral("EinstellungenWaage"), Devices + QStringLiteral(", Bildpfad, Bildabstand, Drucker2"),
               QStringLiteral("1, 1, 1, 1, 0, 1, '/bilder', 5, 'Drucker A'"));
        g().EnterAlsTab = 1;
        frmEinstWaage *d = oeffnen();
        QVERIFY(d);
        auto *w = d->findChild<QWidget *>(von);
        QWidget *seite = w;
        while (seite && d->tab1->indexOf(seite) < 0)
            seite = seite->parentWidget();
        d->tab1->setCurrentWidget(seite);
        betreten(d, w);
        QTest::keyClick(w, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget()->objectName(), nach);
        QCOMPARE(f->env.dialogs().pending(), 0);
    }

    // Without `EnterAlsTab`, Enter saves what the fields hold, as OK does.
    void enterSpeichert()
    {
        frmEinstWaage *d = oeffnen();
        QVERIFY(d);
        d->tab1->setCurrentIndex(frmEinstWaage::Qualitaet);
        betreten(d, d->txtq1);
        QTest::keyClicks(d->txtq1, QStringLiteral("7"));
        // A quality limit is no device: no device message, though the row's ports are Null.
        QTest::keyClick(d->txtq1, Qt::Key_Return);
        QCOMPARE(f->env.dialogs().pending(), 0);
        QCOMPARE(d->SpeicherStatus, 0);
        QCOMPARE(spalten(QStringLiteral("EinstellungenWaage"), QStringLiteral("Q1")), QStringLiteral("7"));
    }

    // Cancel while editing shows the stored values again and frees the navigator's tree.
    void abbrechen()
    {
        frmEinstWaage *d = oeffnen();
        QVERIFY(d);
        QVERIFY(!d->cmdok->isEnabled());
        betreten(d, d->cbowaage);
        QVERIFY(d->cmdok->isEnabled());
        d->cbowaage->setCurrentIndex(1);
        d->cmdschliessen->click();
        QCOMPARE(d->cbowaage->currentIndex(), 0);
        QCOMPARE(d->SpeicherStatus, 0);
        QVERIFY(!d->tab1->isTabEnabled(1));
        QCOMPARE(spalten(QStringLiteral("EinstellungenWaage"), QStringLiteral("Waage")), QStringLiteral("0"));
    }

    // A list position the list does not have ends the load with its message; a failed save
    // changes neither row.
    void fehler()
    {
        setzen(QStringLiteral("EinstellungenWaage"), QStringLiteral("Waage, Abstand"), QStringLiteral("2, 300"));
        // Shown and activated: the page loads twice.
        f->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Laden"));
        f->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Laden"));
        frmEinstWaage *d = oeffnen();
        QVERIFY(d);
        QCOMPARE(f->env.dialogs().pending(), 0);
        QVERIFY(d->txtabstand->text().isEmpty());

        setzen(QStringLiteral("EinstellungenWaage"), QStringLiteral("Waage"), QStringLiteral("0"));
        QSqlQuery q(PlantDb::plantDatabase());
        QVERIFY(q.exec(QStringLiteral("DELETE FROM Einstellungen")));
        betreten(d, d->cbowaage);
        d->cbowaage->setCurrentIndex(1);
        // Both rows changed since the page loaded them: the save is refused as over another
        // workstation's change. A save that did not happen changed no device: no device message.
        f->env.dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("an einem anderen Arbeitsplatz geändert"));
        d->cmdok->click();
        QCOMPARE(f->env.dialogs().pending(), 0);
        QCOMPARE(d->SpeicherStatus, 1);
        QCOMPARE(d->GeraeteGeaendert, 0);
        QCOMPARE(spalten(QStringLiteral("EinstellungenWaage"), QStringLiteral("Waage, Abstand")),
                 QStringLiteral("0 300"));
    }

    // The tare passes the amplifier's port as stored at the click, whatever the page shows.
    void tarieren_data()
    {
        QTest::addColumn<int>("ergebnis");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("done") << 1 << "wurde durchgeführt";
        QTest::newRow("not done") << 0 << "nicht durchgeführt";
    }
    void tarieren()
    {
        QFETCH(int, ergebnis);
        QFETCH(QString, meldung);
        frmEinstWaage *d = oeffnen();
        QVERIFY(d);
        setzen(QStringLiteral("EinstellungenWaage"), QStringLiteral("Portwaage"), QStringLiteral("7"));
        d->cboportwaage->setCurrentIndex(2);
        int port = -1;
        AmplifierTare::implementation() = [&](int p) {
            port = p;
            return ergebnis;
        };
        f->env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        d->cmdtarieren_Click();
        QCOMPARE(f->env.dialogs().pending(), 0);
        QCOMPARE(port, 7);
    }

    // With no camera, a confirmed driver dialog opens nothing.
    void kamera()
    {
        frmEinstWaage *d = oeffnen();
        QVERIFY(d);
        d->cbokamera->setCurrentIndex(1);
        f->env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("Treiber"));
        d->cmdformat->click();
        QCOMPARE(f->env.dialogs().pending(), 0);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(tst_frmeinstwaage)
#include "tst_frmeinstwaage.moc"
