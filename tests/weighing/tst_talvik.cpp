#include "common/journaldevicehost.h"
#include "platform/waiter.h"
#include "support/fakeserialline.h"
#include "support/ptyterminal.h"
#include "support/testenvironment.h"
#include "weighing/talvikprotokoll.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

// A reply as the terminal sends it: status, identifier and weight at their places, the rest
// filler and a line end, 66 characters in all unless a test wants another length.
QByteArray antwort(const QByteArray &status, const QByteArray &kennung, const QByteArray &gewicht, int laenge = 66)
{
    QByteArray a =
        "S" + status + QByteArray(15, 'x') + kennung.rightJustified(4, ' ') + ' ' + gewicht.rightJustified(8, ' ');
    a += QByteArray(laenge - a.size() - 2, 'y') + "\r\n";
    return a;
}

// A terminal on a recording line that answers each weight request with the next reply of a list.
std::unique_ptr<SerialLine> terminal(QList<QByteArray> *folge)
{
    auto line = std::make_unique<FakeSerialLine>();
    line->geraet = [folge](const QByteArray &command) {
        return command == TalvikProtokoll::Gewicht && !folge->isEmpty() ? folge->takeFirst() : QByteArray();
    };
    return line;
}

} // namespace

// The second scale's terminal: its reply, and the journal's poll on a recording line and on a
// real serial port over a pseudo-terminal with a simulated terminal on the other end.
class tst_talvik : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    int toene = 0;

    static JournalDeviceHost::Devices zweiteWaage()
    {
        JournalDeviceHost::Devices g;
        g.TalvikVerwenden = 1;
        g.Comporttalvik = 0; // the list index: port 1
        return g;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        // The terminal's pauses pass on a virtual clock; only the real port below needs real time.
        Waiter::useVirtualClock(true);
        TalvikAbfrage::TalvikLetztesGewicht() = Currency();
        toene = 0;
        TalvikAbfrage::signalton() = [this] { ++toene; };
    }
    void cleanup()
    {
        JournalDeviceHost::lineFactory() = [] { return std::make_unique<PortLine>(); };
        JournalDeviceHost::registerTimer(JournalDeviceHost::Timer::Timer1, {});
        Waiter::useVirtualClock(false);
        env.reset();
    }

    void antwortLesen_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<bool>("gueltig");
        QTest::addColumn<QString>("kennung");
        QTest::addColumn<QString>("gewichtText");
        QTest::addColumn<double>("gewicht");
        QTest::newRow("gültig") << antwort("00", "  17", "  1234.5") << true << "17"
                                << "1234.5" << 1234.5;
        QTest::newRow("vier Stellen") << antwort("00", "A123", "    4560") << true << "A123"
                                      << "4560" << 4560.0;
        QTest::newRow("Vorzeichen, Blank innen") << antwort("00", "1", "-12 3.25") << true << "1"
                                                 << "-12 3.25" << -123.25;
        QTest::newRow("kein Zahlwert") << antwort("00", "1", "Err") << true << "1"
                                       << "Err" << 0.0;
        QTest::newRow("Status 01") << antwort("01", "1", "500") << false << ""
                                   << "" << 0.0;
        QTest::newRow("65 Zeichen") << antwort("00", "1", "500", 65) << false << ""
                                    << "" << 0.0;
        QTest::newRow("67 Zeichen") << antwort("00", "1", "500", 67) << false << ""
                                    << "" << 0.0;
        QTest::newRow("nichts") << QByteArray() << false << ""
                                << "" << 0.0;
    }
    void antwortLesen()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(bool, gueltig);
        const auto a = TalvikProtokoll::antwortLesen(antwort);
        QCOMPARE(a.has_value(), gueltig);
        if (!a)
            return;
        QTEST(a->kennung, "kennung");
        QTEST(a->gewichtText, "gewichtText");
        QFETCH(double, gewicht);
        QCOMPARE(a->gewicht, Currency::fromDouble(gewicht));
    }

    // Ticks in a row: what each puts in the journal's display, and whether the scale beeped.
    void abfrage_data()
    {
        QTest::addColumn<QList<QByteArray>>("antworten");
        QTest::addColumn<QString>("anzeige");
        QTest::addColumn<int>("toene");
        QTest::addColumn<double>("letztes");
        QTest::newRow("150 dann 400: Ton")
            << QList<QByteArray>{antwort("00", "1", "150"), antwort("00", "1", "400")} << " 400" << 1 << 400.0;
        QTest::newRow("150 dann 350: kein Ton")
            << QList<QByteArray>{antwort("00", "1", "150"), antwort("00", "1", "350")} << " 350" << 0 << 350.0;
        QTest::newRow("50 dann 400: kein Ton")
            << QList<QByteArray>{antwort("00", "1", "50"), antwort("00", "1", "400")} << " 400" << 0 << 400.0;
        QTest::newRow("ungültig dazwischen")
            << QList<QByteArray>{antwort("00", "1", "150"), antwort("00", "1", "150", 67), antwort("00", "1", "400")}
            << " 400" << 0 << 400.0;
        QTest::newRow("Status falsch leert")
            << QList<QByteArray>{antwort("00", "1", "150"), antwort("02", "1", "150")} << "" << 0 << 0.0;
        QTest::newRow("keine Antwort leert")
            << QList<QByteArray>{antwort("00", "1", "150"), QByteArray()} << "" << 0 << 0.0;
        QTest::newRow("halbe Antwort leert")
            << QList<QByteArray>{antwort("00", "1", "150"), antwort("00", "1", "150").left(30)} << "" << 0 << 0.0;
        QTest::newRow("Nachkommastellen")
            << QList<QByteArray>{antwort("00", "1", "1.23456")} << " 1.23456" << 0 << 1.2346;
    }
    void abfrage()
    {
        QFETCH(QList<QByteArray>, antworten);
        QList<QByteArray> folge;
        JournalDeviceHost::lineFactory() = [&] { return terminal(&folge); };
        JournalDeviceHost host;
        host.launch(zweiteWaage());
        auto &line = static_cast<FakeSerialLine &>(host.sertalvik());
        QString anzeige = QStringLiteral("unverändert");
        connect(&host, &JournalDeviceHost::anzeige, this, [&](const QString &t) { anzeige = t; });
        for (const QByteArray &a : antworten) {
            // Noise before the request is thrown away, never read as the reply.
            line.antworten(QByteArray("Rauschen"));
            if (!a.isEmpty())
                folge << a;
            TalvikAbfrage::Timer1_Timer(host, true);
        }
        QCOMPARE(line.port, 1);
        QCOMPARE(line.settings, QStringLiteral("9600,N,8,1"));
        QCOMPARE(line.geschrieben, TalvikProtokoll::Gewicht.repeated(antworten.size()));
        QTEST(anzeige, "anzeige");
        QTEST(toene, "toene");
        QFETCH(double, letztes);
        QCOMPARE(TalvikAbfrage::TalvikLetztesGewicht(), Currency::fromDouble(letztes));
    }

    // A hidden journal asks but reads nothing; its next visible tick throws the old reply away and
    // compares with the weight it saw last.
    void verstecktesJournal()
    {
        QList<QByteArray> folge;
        JournalDeviceHost::lineFactory() = [&] { return terminal(&folge); };
        JournalDeviceHost host;
        host.launch(zweiteWaage());
        QStringList anzeigen;
        connect(&host, &JournalDeviceHost::anzeige, this, [&](const QString &t) { anzeigen << t; });
        folge = {antwort("00", "1", "150"), antwort("00", "1", "160"), antwort("00", "1", "400")};
        TalvikAbfrage::Timer1_Timer(host, true);
        TalvikAbfrage::Timer1_Timer(host, false);
        QCOMPARE(TalvikAbfrage::TalvikLetztesGewicht(), Currency::fromInt(150));
        TalvikAbfrage::Timer1_Timer(host, true);
        QCOMPARE(anzeigen, (QStringList{" 150", " 400"}));
        QCOMPARE(toene, 1);
    }

    // Without the second scale the port is closed: the ticks write nothing and change nothing.
    void ohneZweiteWaage()
    {
        JournalDeviceHost::lineFactory() = [] { return std::make_unique<FakeSerialLine>(); };
        JournalDeviceHost host;
        host.launch({});
        int anzeigen = 0;
        connect(&host, &JournalDeviceHost::anzeige, this, [&] { ++anzeigen; });
        TalvikAbfrage::TalvikLetztesGewicht() = Currency::fromInt(300);
        TalvikAbfrage::Timer1_Timer(host, true);
        QCOMPARE(static_cast<FakeSerialLine &>(host.sertalvik()).geschrieben, QByteArray());
        QCOMPARE(anzeigen, 0);
        QCOMPARE(TalvikAbfrage::TalvikLetztesGewicht(), Currency::fromInt(300));
    }

    // The weighing's request: with the light, green off and red on before the terminal is asked;
    // late input dropped; the poll paused during the exchange and running again after it.
    void wiegungAnfordern_data()
    {
        QTest::addColumn<int>("ampel");
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QByteArray>("draht");
        QTest::addColumn<double>("gewicht");
        QTest::newRow("mit Ampel") << 1 << antwort("00", "0012", "   12340") << QByteArray("<OC02><OS04><RN>")
                                   << 12340.0;
        QTest::newRow("ohne Ampel") << 0 << antwort("00", "0012", "-0000120") << QByteArray("<RN>") << -120.0;
        QTest::newRow("Komma beendet") << 0 << antwort("00", "1", "12,5") << QByteArray("<RN>") << 12.0;
        QTest::newRow("Status 01") << 1 << antwort("01", "0012", "12340") << QByteArray("<OC02><OS04><RN>") << -1.0;
        QTest::newRow("keine Antwort") << 0 << QByteArray() << QByteArray("<RN>") << -1.0;
    }
    void wiegungAnfordern()
    {
        QFETCH(int, ampel);
        QFETCH(QByteArray, antwort);
        QFETCH(QByteArray, draht);
        QFETCH(double, gewicht);
        JournalDeviceHost::lineFactory() = [] { return std::make_unique<FakeSerialLine>(); };
        JournalDeviceHost host;
        JournalDeviceHost::Devices g = zweiteWaage();
        g.talvikampelverwenden = ampel;
        host.launch(g);
        auto &line = static_cast<FakeSerialLine &>(host.sertalvik());
        line.geraet = [&](const QByteArray &command) {
            return command == TalvikProtokoll::Wiegung ? antwort : QByteArray();
        };
        QStringList lampen;
        connect(&host.terminal(), &TalvikTerminal::greenLit, this,
                [&](bool an) { lampen << (an ? "grün" : "grün aus"); });
        connect(&host.terminal(), &TalvikTerminal::redLit, this, [&](bool an) { lampen << (an ? "rot" : "rot aus"); });
        QTimer *poll = host.timer(JournalDeviceHost::Timer::Timer1);
        poll->start();
        bool pausiert = false;
        Waiter::after(100, [&] {
            pausiert = !poll->isActive();
            // A late poll reply arrives during the first wait; it is never read as the weighing.
            line.antworten(TalvikProtokoll::antwortLesen(antwort) ? antwort : QByteArray("Rauschen"));
        });
        const auto a = TalvikProtokoll::wiegungAnfordern(host);
        // The terminal gets 0.75 s to fall silent and 0.5 s to answer.
        QCOMPARE(Waiter::now(), 1250);
        QVERIFY(pausiert);
        QVERIFY(poll->isActive());
        QCOMPARE(line.geschrieben, draht);
        QCOMPARE(lampen, ampel == 1 ? QStringList({"grün aus", "rot"}) : QStringList());
        QCOMPARE(a.has_value(), gewicht != -1.0); // -1: no reply taken
        if (a)
            QCOMPARE(a->gewicht, Currency::fromDouble(gewicht));
    }

    // A weight that no field holds is the terminal's error wherever it arrives: the reply is
    // refused with the overflow number; the journal's poll on its timer passes over it (display,
    // last weight and the beep rule untouched, nothing escapes the tick); the weighing's request
    // fails with it and leaves the poll paused.
    void gewichtOhneFeld_data()
    {
        QTest::addColumn<QByteArray>("gewicht");
        QTest::newRow("1e20") << QByteArray("1e20");
        QTest::newRow("beyond a double") << QByteArray("1e999");
        QTest::newRow("exponent D") << QByteArray("1d300");
        QTest::newRow("negative") << QByteArray("-1E20");
    }
    void gewichtOhneFeld()
    {
        QFETCH(QByteArray, gewicht);
        const QByteArray falsch = antwort("00", "1", gewicht);
        try {
            TalvikProtokoll::antwortLesen(falsch);
            QFAIL("no error");
        } catch (const DeviceError &e) {
            QCOMPARE(e.number, 6);
            QVERIFY2(e.text.contains(QString::fromLatin1(gewicht)), qPrintable(e.text));
        }

        QList<QByteArray> folge{antwort("00", "1", "150"), falsch, antwort("00", "1", "400")};
        JournalDeviceHost::lineFactory() = [&] { return terminal(&folge); };
        TalvikAbfrage::registrieren();
        QWidget journal;
        journal.show();
        auto *host = new JournalDeviceHost(&journal);
        host->launch(zweiteWaage());
        QStringList anzeigen;
        connect(host, &JournalDeviceHost::anzeige, this, [&](const QString &t) { anzeigen << t; });
        QSignalSpy deviceFailure(host, &JournalDeviceHost::deviceFailure);
        for (int i = 0; i < 2; ++i)
            host->tick(JournalDeviceHost::Timer::Timer1);
        QCOMPARE(anzeigen, QStringList{" 150"});
        QCOMPARE(TalvikAbfrage::TalvikLetztesGewicht(), Currency::fromInt(150));
        host->tick(JournalDeviceHost::Timer::Timer1);
        QCOMPARE(anzeigen, (QStringList{" 150", " 400"}));
        QCOMPARE(toene, 1);
        QCOMPARE(deviceFailure.size(), 0);

        auto &line = static_cast<FakeSerialLine &>(host->sertalvik());
        line.geraet = [&](const QByteArray &command) {
            return command == TalvikProtokoll::Wiegung ? falsch : QByteArray();
        };
        host->timer(JournalDeviceHost::Timer::Timer1)->start();
        try {
            TalvikProtokoll::wiegungAnfordern(*host);
            QFAIL("no error");
        } catch (const DeviceError &e) {
            QCOMPARE(e.number, 6);
        }
        QVERIFY(!host->timer(JournalDeviceHost::Timer::Timer1)->isActive());
    }

    // A port the journal could not open: the request fails with the number of an unopened
    // port, after the poll was paused; it stays paused.
    void wiegungAnfordernOhnePort()
    {
        JournalDeviceHost::lineFactory() = [] {
            auto l = std::make_unique<FakeSerialLine>();
            l->oeffnenMoeglich = false;
            return l;
        };
        JournalDeviceHost host;
        host.launch(zweiteWaage());
        QCOMPARE(host.TalvikAktiv, 1);
        host.timer(JournalDeviceHost::Timer::Timer1)->start();
        try {
            TalvikProtokoll::wiegungAnfordern(host);
            QFAIL("no error");
        } catch (const DeviceError &e) {
            QCOMPARE(e.number, DeviceError::PortNotOpened);
        }
        QVERIFY(!host.timer(JournalDeviceHost::Timer::Timer1)->isActive());
    }

    // The registered poll on the journal's timer, over a real serial port: the terminal on the
    // other end of a pseudo-terminal sees exactly "<RM>" per tick, and its reply reaches the
    // display of the visible journal.
    void abfrageUeberPty()
    {
        Waiter::useVirtualClock(false);
        PtyTerminal pty;
        if (pty.geraet().isEmpty())
            QSKIP("no pseudo-terminal here");
        qputenv("FERMO_SERIAL_COM1", pty.geraet().toLocal8Bit());
        int gewicht = 150;
        pty.antwort = [&](const QByteArray &command) {
            return command == TalvikProtokoll::Gewicht ? antwort("00", "9", QByteArray::number(gewicht += 250))
                                                       : QByteArray();
        };
        TalvikAbfrage::registrieren();
        QWidget journal;
        journal.show();
        auto *host = new JournalDeviceHost(&journal);
        host->launch(zweiteWaage());
        QVERIFY(host->sertalvik().isOpen());
        pty.horchen();
        QStringList anzeigen;
        connect(host, &JournalDeviceHost::anzeige, this, [&](const QString &t) { anzeigen << t; });
        host->timer(JournalDeviceHost::Timer::Timer1)->start();
        QTRY_COMPARE_WITH_TIMEOUT(anzeigen.size(), 2, 5000);
        host->timer(JournalDeviceHost::Timer::Timer1)->stop();
        QCOMPARE(anzeigen.first(), QStringLiteral(" 400"));
        QCOMPARE(anzeigen.at(1), QStringLiteral(" 650"));
        QCOMPARE(toene, 1);
        QCOMPARE(pty.befehle.mid(0, 2), QList<QByteArray>({"<RM>", "<RM>"}));
        QVERIFY(pty.empfangen.startsWith("<RM><RM>"));
        host->closeTalvik();
        qunsetenv("FERMO_SERIAL_COM1");
    }
};

QTEST_MAIN(tst_talvik)
#include "tst_talvik.moc"
