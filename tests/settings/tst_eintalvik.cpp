// The second scale's settings page under the navigator on a plant made from the template
// database: stored rows through the controls back into the rows, the folder choice, and the port
// test's bytes on a real serial port over a pseudo-terminal.
#include "einstellungenfixture.h"

#include "support/ptyterminal.h"

#include "common/betrieb.h"
#include "settings/eintalvik.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString spalten(const QString &tabelle, const QString &liste)
{
    QSqlQuery q(Betrieb::datenbank());
    q.exec(QStringLiteral("SELECT %1 FROM %2").arg(liste, tabelle));
    QStringList out;
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            out << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
    return out.join(u' ');
}

const QString Talvik =
    QStringLiteral("TalvikVerwenden, Feroviaverwenden, TalvikRichtunglinks, TalvikRichtungrechts, Comporttalvik");
const QString Waage = QStringLiteral("FZuordnung, FComPort");

} // namespace

class tst_eintalvik : public QObject
{
    Q_OBJECT
    std::unique_ptr<EinstellungenFixture> f;

    einTalvik *oeffnen()
    {
        f->oeffnen(QStringLiteral("Waage-Talwek"));
        return EinstellungenFixture::seite<einTalvik>(QStringLiteral("einTalvik"));
    }
    static void betreten(einTalvik *d)
    {
        d->tabTalvik->setCurrentIndex(0);
        d->cbowaage->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(d->SpeicherStatus, 1);
    }

private slots:
    void cleanup() { f.reset(); }

    // The stored row, what the page shows, and the row after OK.
    void rundreise_data()
    {
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<QString>("waageGespeichert");
        QTest::addColumn<int>("waage");
        QTest::addColumn<QString>("richtung");
        QTest::addColumn<QString>("nachher");
        QTest::addColumn<QString>("waageNachher");
        QTest::newRow("both flags: second scale") << "1, 1, 0, 1, 3"
                                                  << "0, 0" << 2 << "links 0 rechts 1"
                                                  << "1 0 0 1 3"
                                                  << "0 0";
        QTest::newRow("no scale, port 1") << "0, 0, 1, 0, 0"
                                          << "2, 31" << 0 << "links 1 rechts 0"
                                          << "0 0 1 0 0"
                                          << "2 31";
        QTest::newRow("unknown flag keeps both") << "0, 2, 1, 1, 0"
                                                 << "3, NULL" << -1 << "links 0 rechts 1"
                                                 << "0 2 0 1 0"
                                                 << "3 -1";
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
        QSqlQuery q(Betrieb::datenbank());
        QVERIFY(q.exec(QStringLiteral("UPDATE Einstellungen SET (%1) = (%2)").arg(Talvik, gespeichert)));
        QVERIFY(q.exec(QStringLiteral("UPDATE EinstellungenWaage SET (%1) = (%2)").arg(Waage, waageGespeichert)));
        einTalvik *d = oeffnen();
        QVERIFY(d);
        QTEST(d->cbowaage->currentIndex(), "waage");
        QTEST(QStringLiteral("links %1 rechts %2").arg(d->cbolinks->currentIndex()).arg(d->cborechts->currentIndex()),
              "richtung");
        QCOMPARE(d->tabTalvik->isTabEnabled(1), d->cbowaage->currentIndex() == 2);
        betreten(d);
        d->cmdok->click();
        QCOMPARE(d->SpeicherStatus, 0);
        QTEST(spalten(QStringLiteral("Einstellungen"), Talvik), "nachher");
        QTEST(spalten(QStringLiteral("EinstellungenWaage"), Waage), "waageNachher");
    }

    void achslastwaageSperrtRichtung()
    {
        f = std::make_unique<EinstellungenFixture>();
        einTalvik *d = oeffnen();
        QVERIFY(d);
        d->cbowaage->setCurrentIndex(1);
        QVERIFY(!d->fraRichtung->isEnabled() && !d->cbokamera->isEnabled() && !d->tabTalvik->isTabEnabled(1));
        d->cbowaage->setCurrentIndex(2);
        QVERIFY(d->fraRichtung->isEnabled() && d->cbokamera->isEnabled() && d->tabTalvik->isTabEnabled(1));
    }

    // A chosen folder is stored upper case in both rows; a cancelled choice keeps the text.
    void bildordner()
    {
        f = std::make_unique<EinstellungenFixture>();
        einTalvik *d = oeffnen();
        QVERIFY(d);
        betreten(d);
        f->p.env.dialogs().expectChooseFolder(QStringLiteral(" /daten/Bilder "));
        d->cmdwiegungen_Click();
        f->p.env.dialogs().expectChooseFolder(QString());
        f->p.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("kein Ordner"));
        d->cmdwiegungen_Click();
        QCOMPARE(d->txtbildordner->text(), QStringLiteral("/DATEN/BILDER"));
        d->cmdok->click();
        QCOMPARE(spalten(QStringLiteral("Einstellungen"), QStringLiteral("TalvikBildPfad")),
                 QStringLiteral("/DATEN/BILDER"));
        QCOMPARE(spalten(QStringLiteral("EinstellungenWaage"), QStringLiteral("Bildpfad")),
                 QStringLiteral("/DATEN/BILDER"));
    }

    // The feeding controller's two frames at 19200 baud; without a port the message and no change.
    void portTest()
    {
        f = std::make_unique<EinstellungenFixture>();
        PtyTerminal pty;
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
        QTRY_COMPARE(pty.empfangen.toHex(' '), QByteArray("02 f6 3f 38 03 02 f7 3f 39 03"));

        d->cbocomport->setCurrentIndex(-1);
        f->p.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("8002"));
        d->cmdcomporttest->click();
        QCOMPARE(d->SpeicherStatus, 0);
        ::close(halten);
        qunsetenv("FERMO_SERIAL_COM4");
    }
};

QTEST_MAIN(tst_eintalvik)
#include "tst_eintalvik.moc"
