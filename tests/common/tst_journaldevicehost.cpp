/*
 * Runs a JournalDeviceHost on fake serial lines and reads back what reached them: the port, the
 * settings and the written bytes. init installs the line factory before it builds the host; the
 * tests then launch it with a set of devices and drive its timers, its terminal or the close
 * calls. Steps and timer handlers are registered on the class, not on one host, so they would
 * carry over from test to test if cleanup did not replace them with empty ones.
 */
#include "common/journaldevicehost.h"
#include "platform/currency.h"
#include "platform/dberror.h"
#include "support/fakeserialline.h"
#include "support/testenvironment.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>
#include <stdexcept>

// The journal's devices on lines that record the bytes: which ports the load opens, the traffic
// light's commands and the weight poll through one terminal.
class tst_journaldevicehost : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<JournalDeviceHost> host;

    // The cast is unchecked. It holds because init's factory makes the lines FakeSerialLine
    // objects.
    static FakeSerialLine &line(SerialLine &l) { return static_cast<FakeSerialLine &>(l); }
    FakeSerialLine &talvik() const { return line(host->sertalvik()); }

    // Launches with the second scale and its light, the radio display left unused. Index 1 opens
    // port 2, by the plus-one rule that oeffnen checks.
    void ampelHost()
    {
        JournalDeviceHost::Devices g;
        g.TalvikVerwenden = 1;
        g.Comporttalvik = 1;
        g.talvikampelverwenden = 1;
        host->launch(g);
    }

    // The second scale's poll, running on its timer, fails: it stops and reports once.
    void einmalGemeldet(int nummer)
    {
        // The checks return from this helper only: after a failure here the calling test still
        // goes on to its next line.
        QSignalSpy deviceFailure(host.get(), &JournalDeviceHost::deviceFailure);
        QTimer *t1 = host->timer(JournalDeviceHost::Timer::Timer1);
        t1->setInterval(10);
        t1->start();
        QTRY_COMPARE(deviceFailure.size(), 1);
        QVERIFY(!t1->isActive());
        QCOMPARE(deviceFailure.at(0).at(0).value<DeviceError>().number, nummer);
        // 50 ms leaves room for about five more ticks, so a poll that went on would show up as a
        // second report.
        QTest::qWait(50);
        QCOMPARE(deviceFailure.size(), 1);
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        // Has to come before the host is built. It stays in force for the test, so schliessen gets
        // fake lines for its second host too.
        JournalDeviceHost::lineFactory() = [] { return std::make_unique<FakeSerialLine>(); };
        host = std::make_unique<JournalDeviceHost>();
    }
    void cleanup()
    {
        // The host goes first, so its timers cannot call a handler while these are replaced.
        // Handlers such as those in oeffnen hold references to locals of a test that has already
        // returned.
        host.reset();
        JournalDeviceHost::registerStep(JournalDeviceHost::DeviceStep::PauseOff, {});
        JournalDeviceHost::registerStep(JournalDeviceHost::DeviceStep::FunkdisplayInit, {});
        JournalDeviceHost::registerTimer(JournalDeviceHost::Timer::Funkdisplay, {});
        JournalDeviceHost::registerTimer(JournalDeviceHost::Timer::Timer1, {});
        env.reset();
    }

    void oeffnen_data()
    {
        QTest::addColumn<int>("funk");
        QTest::addColumn<int>("zweiteWaage");
        QTest::addColumn<int>("ampel");
        QTest::addColumn<bool>("portDa");
        QTest::addColumn<QString>("schritte");
        QTest::addColumn<int>("talvikAktiv");
        QTest::addColumn<int>("ampelAktiv");
        // The light is asked for but the second scale is not, so AmpelAktiv stays 0.
        QTest::newRow("nothing used") << 0 << 0 << 1 << true << "" << 0 << 0;
        QTest::newRow("radio display") << 1 << 0 << 0 << true << "pause,init" << 0 << 0;
        QTest::newRow("second scale with light") << 0 << 1 << 1 << true << "" << 1 << 1;
        QTest::newRow("second scale without light") << 0 << 1 << 0 << true << "" << 1 << 0;
        // A port that does not open changes nothing of the flags and steps.
        QTest::newRow("ports missing") << 1 << 1 << 1 << false << "pause,init" << 1 << 1;
    }
    void oeffnen()
    {
        QFETCH(int, funk);
        QFETCH(int, zweiteWaage);
        QFETCH(int, ampel);
        QFETCH(bool, portDa);
        QFETCH(QString, schritte);
        QStringList gelaufen;
        JournalDeviceHost::registerStep(JournalDeviceHost::DeviceStep::PauseOff,
                                        [&](JournalDeviceHost &) { gelaufen << "pause"; });
        JournalDeviceHost::registerStep(JournalDeviceHost::DeviceStep::FunkdisplayInit, [&](JournalDeviceHost &h) {
            QCOMPARE(h.FunkdisplayFreigabe, 1);
            gelaufen << "init";
        });
        // The lines exist since init, but launch opens them, so a refusing port has to be set up
        // before it.
        for (SerialLine *l : {&host->sertalvik(), &host->comfunkdisplay(), &host->commischerwaage()})
            line(*l).oeffnenMoeglich = portDa;
        // By position: the radio display's use and port index, the index for commischerwaage, the
        // second scale's use and index, the light. Indices 2, 4 and 0 become ports 3, 5 and 1.
        JournalDeviceHost::Devices g{funk, 2, 4, zweiteWaage, 0, ampel};
        host->launch(g);
        QCOMPARE(gelaufen.join(','), schritte);
        QTEST(host->TalvikAktiv, "talvikAktiv");
        QTEST(host->AmpelAktiv, "ampelAktiv");
        QCOMPARE(host->timer(JournalDeviceHost::Timer::Funkdisplay)->isActive(), funk > 0);
        QCOMPARE(host->FunkdisplayFreigabe, funk > 0 ? 1 : 0);
        // The stored index plus one is the port; each device with its own settings.
        QCOMPARE(line(host->comfunkdisplay()).port, funk ? 3 : -1);
        // This line has no switch of its own; it is opened together with the radio display, and
        // closeRadioDisplay closes both.
        QCOMPARE(line(host->commischerwaage()).port, funk ? 5 : -1);
        QCOMPARE(line(host->commischerwaage()).settings, funk ? QStringLiteral("2400,E,7,2") : QString());
        // -1 means no opening was tried. The port is noted even when the opening fails: the row
        // with missing ports expects 1 here and a closed line below.
        QCOMPARE(talvik().port, zweiteWaage ? 1 : -1);
        QCOMPARE(talvik().geoeffnet, zweiteWaage && portDa);
        QCOMPARE(host->timer(JournalDeviceHost::Timer::Timer1)->interval(), 1000);
        QCOMPARE(host->timer(JournalDeviceHost::Timer::Funkdisplay)->interval(), 200);
    }

    void lampen()
    {
        ampelHost();
        QStringList panels;
        // The signal handlers note the bytes written so far, so the expected strings prove the
        // order: the lamp's command goes out first, then its panel changes.
        connect(&host->terminal(), &TalvikTerminal::redVisible, this,
                [&](bool s) { panels << QStringLiteral("rot %1 nach %2").arg(s).arg(talvik().geschrieben); });
        connect(&host->terminal(), &TalvikTerminal::greenVisible, this,
                [&](bool s) { panels << QStringLiteral("grün %1 nach %2").arg(s).arg(talvik().geschrieben); });
        QElapsedTimer t;
        t.start();
        host->terminal().lightWeighings();
        QVERIFY(t.elapsed() >= 240);
        QCOMPARE(talvik().geschrieben, QByteArray("<OC04><OS02>"));
        talvik().geschrieben.clear();
        host->terminal().lightOff();
        QCOMPARE(talvik().geschrieben, QByteArray("<OC04><OC02>"));
        QCOMPARE(panels, QStringList({"rot 1 nach <OC04>", "grün 1 nach <OC04><OS02>", "rot 0 nach <OC04>",
                                      "grün 0 nach <OC04><OC02>"}));
        // A closed port switches no lamp, and the panels follow all the same.
        talvik().close();
        panels.clear();
        host->terminal().lightOff();
        QCOMPARE(panels.size(), 2);
    }

    // Another kind chosen during the lamps' wait wins: the weighings' green never follows.
    void andererKnotenWaehrendDerWartezeit()
    {
        ampelHost();
        // Fires while lightWeighings is still waiting, which works only because that wait
        // processes events. With a blocking wait the command for green would be written, as in
        // lampen.
        QTimer::singleShot(50, this, [&] { host->terminal().lightOff(); });
        host->terminal().lightWeighings();
        QCOMPARE(talvik().geschrieben, QByteArray("<OC04><OC02>"));
    }

    void gewichtAbfrage()
    {
        ampelHost();
        QSignalSpy anzeige(host.get(), &JournalDeviceHost::anzeige);
        QTimer *t1 = host->timer(JournalDeviceHost::Timer::Timer1);
        t1->setInterval(10);
        t1->start();
        QTRY_COMPARE(talvik().geschrieben, QByteArray("<RM>"));
        // Unanswered: no second request, and a lamp command waits for the answer.
        QTest::qWait(50);
        host->terminal().lightOff();
        QCOMPARE(talvik().geschrieben, QByteArray("<RM>"));
        // The answer comes in two pieces; the text is shown once, after the line end has arrived,
        // with the outer blanks removed.
        talvik().antworten("  1234");
        talvik().antworten(" kg\r\n");
        QCOMPARE(anzeige.size(), 1);
        QCOMPARE(anzeige.at(0).at(0).toString(), QStringLiteral("1234 kg"));
        // Only the beginning is fixed: the poll is still running and may add a request behind the
        // held lamp commands.
        QVERIFY(talvik().geschrieben.startsWith("<RM><OC04><OC02>"));
        t1->stop();
    }

    // A poll that cannot be sent is reported once and ends the polling.
    void abfrageOhnePort()
    {
        JournalDeviceHost::Devices g;
        g.TalvikVerwenden = 1;
        talvik().oeffnenMoeglich = false;
        host->launch(g);
        einmalGemeldet(DeviceError::PortNotOpened);
    }

    // A device that fails in any way inside a tick: nothing leaves the timer. Without a handler of
    // its own the area's poll stops and the failure is reported once, with its number; with one,
    // the handler gets it.
    void werfendesGeraet_data()
    {
        // art picks the exception in the switch of werfendesGeraet, nummer is what the report must
        // carry: 5 for the SQLite code 5, and 0 for exceptions without a number of their own.
        QTest::addColumn<int>("art");
        QTest::addColumn<int>("nummer");
        QTest::newRow("value out of range") << 0 << 6;
        QTest::newRow("data layer") << 1 << 5;
        QTest::newRow("port") << 2 << DeviceError::PortNotOpened;
        QTest::newRow("standard exception") << 3 << 0;
        QTest::newRow("anything thrown") << 4 << 0;
    }
    void werfendesGeraet()
    {
        QFETCH(int, art);
        ampelHost();
        // Stands for the device behind the line: it runs on a write, so the exception comes up
        // through write into the tick. Set after the launch, which is therefore not affected.
        talvik().geraet = [art](const QByteArray &) -> QByteArray {
            switch (art) {
            case 0:
                throw CurrencyError::overflow();
            case 1:
                throw DbError::fromSqlite(5, QStringLiteral("database is locked"));
            case 2:
                throw DeviceError::notOpened();
            case 3:
                throw std::runtime_error("kaputt");
            default:
                throw 42;
            }
        };
        // No third argument, so no failure handler: the failure has to arrive as deviceFailure and
        // stop the timer.
        JournalDeviceHost::registerTimer(JournalDeviceHost::Timer::Timer1,
                                         [](JournalDeviceHost &h) { h.sertalvik().write("<RM>"); });
        QFETCH(int, nummer);
        einmalGemeldet(nummer);

        QList<int> gemeldet;
        QSignalSpy deviceFailure(host.get(), &JournalDeviceHost::deviceFailure);
        JournalDeviceHost::registerTimer(
            JournalDeviceHost::Timer::Timer1, [](JournalDeviceHost &h) { h.sertalvik().write("<RM>"); },
            [&](JournalDeviceHost &, const StepError &e) {
                gemeldet << e.number;
                // A failing report stays inside the tick as well.
                throw std::runtime_error("Meldung gescheitert");
            });
        // Called directly, as the first part has stopped the timer. Two ticks give two reports:
        // with a handler, failures are passed on one by one, not just once.
        host->tick(JournalDeviceHost::Timer::Timer1);
        host->tick(JournalDeviceHost::Timer::Timer1);
        QCOMPARE(gemeldet, QList<int>({nummer, nummer}));
        QCOMPARE(deviceFailure.size(), 0);
    }

    void registrierterTimer()
    {
        int ticks = 0;
        JournalDeviceHost::registerTimer(JournalDeviceHost::Timer::Funkdisplay, [&](JournalDeviceHost &) { ++ticks; });
        host->launch({1, 0, 0, 0, 0, 0});
        QTRY_VERIFY(ticks >= 2);
    }

    void schliessen()
    {
        ampelHost();
        // gewichtAbfrage shows lamp commands being held while an answer is due; closing has to
        // send them regardless.
        host->terminal().requestWeight();
        host->closeTalvik();
        // The pending request does not swallow the lamps' last commands.
        QCOMPARE(talvik().geschrieben, QByteArray("<RM><OC04><OC02>"));
        QVERIFY(!talvik().geoeffnet);
        host->closeRadioDisplay();
        QCOMPARE(line(host->comfunkdisplay()).geschrieben, QByteArray());

        host = std::make_unique<JournalDeviceHost>();
        host->launch({1, 0, 1, 0, 0, 0});
        host->closeTalvik();
        QCOMPARE(talvik().geschrieben, QByteArray());
        host->closeRadioDisplay();
        // The literal is split because D is a hex digit: written in one piece, the escape would
        // swallow it.
        QCOMPARE(line(host->comfunkdisplay()).geschrieben, QByteArray("\x1b"
                                                                      "DL"));
        QCOMPARE(line(host->comfunkdisplay()).geschlossen, 1);
        QCOMPARE(line(host->commischerwaage()).geschlossen, 1);
        QVERIFY(!host->timer(JournalDeviceHost::Timer::Funkdisplay)->isActive());
    }
};

QTEST_MAIN(tst_journaldevicehost)
#include "tst_journaldevicehost.moc"
