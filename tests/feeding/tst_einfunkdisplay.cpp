// The radio display's settings page under the navigator: the stored row through the controls and
// back, Escape with and without pending changes, and the Enter chain.
#include "settings/einstellungenfixture.h"

#include "feeding/einfunkdisplay.h"
#include "platform/globals.h"
#include "settings/ein.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>

class tst_einfunkdisplay : public QObject
{
    Q_OBJECT
    std::unique_ptr<EinstellungenFixture> f;

    einfunkdisplay *oeffnen(const QString &gespeichert = {})
    {
        if (!gespeichert.isEmpty()) {
            QSqlQuery q(PlantDb::plantDatabase());
            if (!q.exec(QStringLiteral("UPDATE Einstellungen SET (funkdisplayverwenden, Comportfunkdisplay, "
                                       "Comportmischer) = (%1)")
                            .arg(gespeichert)))
                return nullptr;
        }
        f->oeffnen(QStringLiteral("Funkdisplay"));
        return EinstellungenFixture::seite<einfunkdisplay>(QStringLiteral("einfunkdisplay"));
    }
    static QString gespeichert()
    {
        return spalten(QStringLiteral("Einstellungen"),
                       QStringLiteral("funkdisplayverwenden, Comportfunkdisplay, Comportmischer"));
    }

private slots:
    void init()
    {
        f = std::make_unique<EinstellungenFixture>();
        funkdisplaySeiteRegistrieren();
    }
    void cleanup()
    {
        g().EnterAlsTab = 0;
        f.reset();
    }

    // The stored row, what the page shows, and the row after entering a field and OK: entering
    // alone makes the page pending, and a port that is not in the list is saved as none.
    void rundreise_data()
    {
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<bool>("an");
        QTest::addColumn<int>("display");
        QTest::addColumn<int>("mischer");
        QTest::addColumn<QString>("nachher");
        QTest::newRow("both ports") << "1, 3, 31" << true << 3 << 31 << "1 3 31";
        QTest::newRow("display port not chosen") << "0, -1, 5" << false << -1 << 5 << "0 -1 5";
        QTest::newRow("beyond the list") << "1, 40, 0" << true << -1 << 0 << "1 -1 0";
        QTest::newRow("nothing stored") << "NULL, NULL, NULL" << false << -1 << -1 << "0 -1 -1";
    }
    void rundreise()
    {
        QFETCH(QString, vorher);
        einfunkdisplay *d = oeffnen(vorher);
        QVERIFY(d);
        QCOMPARE(eintraege(d->cbocomportmischer), eintraege(d->cbocomport));
        QCOMPARE(d->cbocomport->count(), 32);
        QCOMPARE(d->cbocomport->itemText(0), QStringLiteral("COM 1"));
        QCOMPARE(d->cbocomport->itemText(31), QStringLiteral("COM 32"));
        QTEST(d->chkverwenden->isChecked(), "an");
        QTEST(d->cbocomport->currentIndex(), "display");
        QTEST(d->cbocomportmischer->currentIndex(), "mischer");
        QVERIFY(!d->cmdok->isEnabled());
        QCOMPARE(d->cmdschliessen->text(), QStringLiteral("&Schließen"));

        d->cbocomportmischer->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(d->SpeicherStatus, 1);
        QVERIFY(d->cmdok->isEnabled());
        QCOMPARE(d->cmdschliessen->text(), QStringLiteral("&Abbrechen"));
        QVERIFY(!EinstellungenFixture::navigator()->tveinstellungen->isEnabled());
        d->cmdok->click();
        QCOMPARE(d->SpeicherStatus, 0);
        QTEST(gespeichert(), "nachher");
        QVERIFY(EinstellungenFixture::navigator()->tveinstellungen->isEnabled());
    }

    // A new choice is saved; Escape with pending changes drops them and keeps the page, the next
    // Escape closes the settings window.
    void aendernUndEscape()
    {
        einfunkdisplay *d = oeffnen(QStringLiteral("0, 0, 1"));
        QVERIFY(d);
        d->chkverwenden->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(d->SpeicherStatus, 1);
        d->chkverwenden->setChecked(true);
        d->cbocomport->setCurrentIndex(4);
        d->cbocomportmischer->setCurrentIndex(-1);
        d->cmdok->click();
        QCOMPARE(gespeichert(), QStringLiteral("1 4 -1"));

        d->cbocomport->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(d->SpeicherStatus, 1);
        d->chkverwenden->setChecked(false);
        d->cbocomport->setCurrentIndex(9);
        QTest::keyClick(d->cbocomport, Qt::Key_Escape);
        QCOMPARE(d->SpeicherStatus, 0);
        QCOMPARE(gespeichert(), QStringLiteral("1 4 -1"));
        QVERIFY(d->chkverwenden->isChecked());
        QCOMPARE(d->cbocomport->currentIndex(), 4);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!EinstellungenFixture::navigator());
    }

    // With `EnterAlsTab`, Enter walks switch, display port, mixer port, then OK while it is enabled
    // and the close button once a save has disabled it. Without it, Enter saves.
    void enter()
    {
        g().EnterAlsTab = 1;
        einfunkdisplay *d = oeffnen(QStringLiteral("0, 0, 0"));
        QVERIFY(d);
        const auto weiter = [](QWidget *von) {
            QTest::keyClick(von, Qt::Key_Return);
            QCoreApplication::processEvents();
            return QApplication::focusWidget();
        };
        d->chkverwenden->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), d->chkverwenden);
        QCOMPARE(weiter(d->chkverwenden), d->cbocomport);
        QCOMPARE(weiter(d->cbocomport), d->cbocomportmischer);
        QCOMPARE(weiter(d->cbocomportmischer), d->cmdok);
        d->cbocomportmischer->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), d->cbocomportmischer);
        // The field's entry has run before the save, so the save leaves nothing pending.
        QCoreApplication::processEvents();
        d->cmdok->click();
        QVERIFY(!d->cmdok->isEnabled());
        QCOMPARE(weiter(d->cbocomportmischer), d->cmdschliessen);

        g().EnterAlsTab = 0;
        d->cbocomport->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(d->SpeicherStatus, 1);
        d->cbocomport->setCurrentIndex(2);
        QTest::keyClick(d->cbocomport, Qt::Key_Return);
        QCOMPARE(d->SpeicherStatus, 0);
        QCOMPARE(gespeichert(), QStringLiteral("0 2 0"));
    }
};

QTEST_MAIN(tst_einfunkdisplay)
#include "tst_einfunkdisplay.moc"
