// The feeding controller's settings page under the navigator: the stored row through the
// controls and back, the pending state, and the port test's bytes on a real serial port.
#include "settings/einstellungenfixture.h"

#include "support/ptyterminal.h"

#include "feeding/einbiovorlux.h"

#include <QCheckBox>
#include <QPushButton>

#include <fcntl.h>
#include <unistd.h>

class tst_einbiovorlux : public QObject
{
    Q_OBJECT
    std::unique_ptr<EinstellungenFixture> f;

    einbiovorlux *oeffnen()
    {
        f->oeffnen(QStringLiteral("BIO-Vorlux"));
        return EinstellungenFixture::seite<einbiovorlux>(QStringLiteral("einbiovorlux"));
    }
    static QString gespeichert()
    {
        return spalten(QStringLiteral("Einstellungen"), QStringLiteral("biovorluxverwenden, Comportbiovorlux"));
    }

private slots:
    void init()
    {
        f = std::make_unique<EinstellungenFixture>();
        bioVorluxSeiteRegistrieren();
    }
    void cleanup() { f.reset(); }

    // The stored row, what the page shows, and the row after entering the box and OK.
    void rundreise_data()
    {
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("an");
        QTest::addColumn<QString>("nachher");
        QTest::newRow("port 4") << "1, 3" << 3 << true << "1 3";
        QTest::newRow("beyond the list") << "0, 40" << -1 << false << "0 -1";
        QTest::newRow("nothing stored") << "NULL, NULL" << -1 << false << "0 -1";
    }
    void rundreise()
    {
        QFETCH(QString, vorher);
        QSqlQuery q(PlantDb::plantDatabase());
        QVERIFY(q.exec(
            QStringLiteral("UPDATE Einstellungen SET (biovorluxverwenden, Comportbiovorlux) = (%1)").arg(vorher)));
        einbiovorlux *d = oeffnen();
        QVERIFY(d);
        QTEST(d->cbocomport->currentIndex(), "index");
        QTEST(d->chkBioVorlux->isChecked(), "an");
        QCOMPARE(d->cbocomport->count(), 32);
        QCOMPARE(d->cbocomport->itemText(31), QStringLiteral("COM 32"));
        QVERIFY(!d->cmdok->isEnabled());
        d->chkBioVorlux->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(d->SpeicherStatus, 1);
        QVERIFY(d->cmdok->isEnabled());
        QCOMPARE(d->cmdschliessen->text(), QStringLiteral("&Abbrechen"));
        d->cmdok->click();
        QCOMPARE(d->SpeicherStatus, 0);
        QTEST(gespeichert(), "nachher");
    }

    // Cancel restores what is stored and keeps the page; the next click closes the navigator.
    void abbrechen()
    {
        QSqlQuery q(PlantDb::plantDatabase());
        QVERIFY(q.exec(QStringLiteral("UPDATE Einstellungen SET biovorluxverwenden = 0, Comportbiovorlux = 0")));
        einbiovorlux *d = oeffnen();
        QVERIFY(d);
        d->cbocomport->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(d->SpeicherStatus, 1);
        d->chkBioVorlux->setChecked(true);
        d->cbocomport->setCurrentIndex(7);
        const QString vorher = gespeichert();
        d->cmdschliessen->click();
        QCOMPARE(d->SpeicherStatus, 0);
        QCOMPARE(gespeichert(), vorher);
        QVERIFY(!d->chkBioVorlux->isChecked());
        QCOMPARE(d->cmdschliessen->text(), QStringLiteral("&Schließen"));
        d->cmdschliessen->click();
        QTRY_VERIFY(!EinstellungenFixture::navigator());
    }

    // The start and end frames at 19200 baud on the chosen port, saved or not; without a port
    // the message with its number, and no change either way.
    void porttest()
    {
        PtyTerminal pty;
        if (pty.geraet().isEmpty())
            QSKIP("no pseudo-terminal here");
        qputenv("FERMO_SERIAL_COM4", pty.geraet().toLocal8Bit());
        einbiovorlux *d = oeffnen();
        QVERIFY(d);
        const int halten = ::open(pty.geraet().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        QVERIFY(halten >= 0);
        pty.horchen();
        d->cbocomport->setCurrentIndex(3);
        d->cmdcomporttest->click();
        QTRY_COMPARE(pty.empfangen.toHex(' '), QByteArray("02 f6 3f 38 03 02 f7 3f 39 03"));
        ::close(halten);
        qunsetenv("FERMO_SERIAL_COM4");

        d->cbocomport->setCurrentIndex(-1);
        f->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("\n\n8002: "));
        d->cmdcomporttest->click();
        QCOMPARE(d->SpeicherStatus, 0);
    }
};

QTEST_MAIN(tst_einbiovorlux)
#include "tst_einbiovorlux.moc"
