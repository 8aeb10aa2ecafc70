#include "platform/serial/funkdisplayprotokoll.h"
#include "platform/serial/mixerscale.h"
#include "platform/serialline.h"
#include "support/fakeserialline.h"
#include "support/funkdisplaysimulator.h"
#include "support/mischerwaagesimulator.h"
#include "support/ptyterminal.h"

#include <QTest>
#include <QTimer>

#include <fcntl.h>

namespace FP = FunkdisplayProtokoll;

// The two devices at the mixer: the bytes of each display command, the key bytes read one at a
// time, and the mixer scale's telegrams turned into the mean weight.
class tst_funkdisplay : public QObject
{
    Q_OBJECT

    static QByteArray hex(const char *h) { return QByteArray::fromHex(QByteArray(h).replace(' ', "")); }
    static QByteArray telegramm(const char *text)
    {
        return MixerScale::Stx + QByteArray(text).rightJustified(MixerScale::TextLength, ' ');
    }

private slots:
    void befehle_data()
    {
        QTest::addColumn<QByteArray>("befehl");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("clear") << FP::loeschen() << hex("1B 44 4C");
        QTest::newRow("font") << FP::fontCommand(3, 3, 6) << hex("1B 46 03 03 06");
        QTest::newRow("quantity 120 right")
            << FP::textRight(90, 33, QStringLiteral("  120")) << hex("1B 5A 52 5A 21 20 20 31 32 30 00");
        QTest::newRow("Start over the key")
            << FP::textLinks(124, 12, QStringLiteral("Start")) << hex("1B 5A 4C 7C 0C 53 74 61 72 74 00");
        // Position bytes of 0 are values, not the text's end.
        QTest::newRow("name at 0, 0") << FP::textLinks(0, 0, QStringLiteral("Rübe"))
                                      << hex("1B 5A 4C 00 00 52 FC 62 65 00");
        QTest::newRow("touch TR") << FP::touchTR() << hex("1B 54 52");
        QTest::newRow("touch TI") << FP::touchTI() << hex("1B 54 49 01");
        QTest::newRow("touch TS") << FP::touchTS() << hex("1B 54 53 01");
        QTest::newRow("Start key") << FP::touchTaste(7, 16, FP::TasteStart, 2, QStringLiteral("Start"))
                                   << hex("1B 54 48 07 10 01 02 53 74 61 72 74 00");
        QTest::newRow("next key") << FP::touchTaste(23, 32, FP::KeyNext, 2, QStringLiteral(">>"))
                                  << hex("1B 54 48 17 20 02 02 3E 3E 00");
    }
    void befehle()
    {
        QFETCH(QByteArray, befehl);
        QFETCH(QByteArray, bytes);
        QCOMPARE(befehl.toHex(' '), bytes.toHex(' '));
        // The simulator reads each command whole, and nothing else.
        FunkdisplaySimulator sim;
        sim.empfangen(befehl);
        QCOMPARE(sim.befehle, QList<QByteArray>{bytes});
        QCOMPARE(sim.unlesbar, 0);
    }

    void tastenEinzeln()
    {
        FakeSerialLine line;
        Funkdisplay display(line);
        QCOMPARE(display.taste(), std::nullopt);
        line.open(2, FP::Setting);
        QCOMPARE(display.taste(), std::nullopt);
        line.antworten(hex("01 02 07"));
        QCOMPARE(display.taste(), std::optional<quint8>(1));
        QCOMPARE(display.taste(), std::optional<quint8>(2));
        QCOMPARE(display.taste(), std::optional<quint8>(7));
        QCOMPARE(display.taste(), std::nullopt);
        line.close();
        QVERIFY_THROWS_EXCEPTION(DeviceError, display.send(FP::loeschen()));
    }

    void ablesung_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("wert");
        QTest::addColumn<bool>("gelesen");
        QTest::newRow("half to even, down") << QByteArray("   1234.5") << qint64(1234) << true;
        QTest::newRow("half to even, up") << QByteArray("1235.5") << qint64(1236) << true;
        QTest::newRow("above the half") << QByteArray("1234.51") << qint64(1235) << true;
        QTest::newRow("negative half") << QByteArray("-1235.5") << qint64(-1236) << true;
        QTest::newRow("blanks inside") << QByteArray(" 12 34\t.6") << qint64(1235) << true;
        QTest::newRow("ends at the unit") << QByteArray("  880kg") << qint64(880) << true;
        QTest::newRow("half below one") << QByteArray("0.5") << qint64(0) << true;
        QTest::newRow("noise") << QByteArray("ERR") << qint64(0) << false;
        QTest::newRow("nothing") << QByteArray() << qint64(0) << false;
        QTest::newRow("sign only") << QByteArray("  -") << qint64(0) << false;
    }
    void ablesung()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, wert);
        QFETCH(bool, gelesen);
        const std::optional<qint64> a = MixerScale::parseReading(text);
        QCOMPARE(a.has_value(), gelesen);
        if (gelesen)
            QCOMPARE(*a, wert);
    }

    // Everything the scale sent is waiting when the handler polls once.
    void mittel_data()
    {
        QTest::addColumn<QByteArray>("strom");
        QTest::addColumn<qint64>("gewicht");
        QTest::addColumn<int>("offen");
        const auto mal = [](int n, const QByteArray &b) { return b.repeated(n); };
        QTest::newRow("ten readings") << mal(10, telegramm("1234.4")) << qint64(1230) << 0;
        QTest::newRow("mean 1235 goes up")
            << mal(5, telegramm("1234.5")) + mal(5, telegramm("1235.5")) << qint64(1240) << 0;
        QTest::newRow("mean 1234.9 goes down") << mal(9, telegramm("1235")) + telegramm("1234") << qint64(1230) << 0;
        QTest::newRow("negative away from zero") << mal(10, telegramm("-1235")) << qint64(-1240) << 0;
        QTest::newRow("nine readings: no mean yet") << mal(9, telegramm("500")) << qint64(0) << 9;
        QTest::newRow("noise before a telegram") << "xy" + mal(10, telegramm("500")) << qint64(500) << 0;
        QTest::newRow("line ends after each") << mal(10, telegramm("500") + "\r\n") << qint64(500) << 0;
        QTest::newRow("garbled telegram is no reading")
            << telegramm("E R R") + mal(10, telegramm("500")) << qint64(500) << 0;
        // Its end was lost: the next telegram's STX stands inside it.
        QTest::newRow("telegram cut off by the next")
            << telegramm("1240").left(5) + mal(10, telegramm("500")) << qint64(500) << 0;
        // A backlog is read to its end at once: the newest group's mean counts.
        QTest::newRow("two groups waiting")
            << mal(10, telegramm("500")) + mal(12, telegramm("700")) << qint64(700) << 2;
        QTest::newRow("beyond 32 bits") << mal(10, telegramm("9999999999")) << qint64(10000000000) << 0;
    }
    void mittel()
    {
        QFETCH(QByteArray, strom);
        QFETCH(qint64, gewicht);
        QFETCH(int, offen);
        FakeSerialLine line;
        line.open(3, MixerScale::Setting);
        MixerScale waage(line);
        line.antworten(strom);
        QCOMPARE(waage.poll(), gewicht != 0);
        QCOMPARE(waage.Mischergewicht, gewicht);
        QCOMPARE(waage.MischerAnzahl, offen);
        QVERIFY(!waage.poll());
    }

    // A telegram that has not wholly arrived is no reading yet: it waits for its rest. Silence and
    // a closed line read nothing and keep the group.
    void teilUndStille()
    {
        FakeSerialLine line;
        MixerScale waage(line);
        QVERIFY(!waage.poll());
        line.open(3, MixerScale::Setting);
        QVERIFY(!waage.poll());
        const QByteArray t = telegramm("1234.0");
        for (qsizetype i = 1; i < t.size(); ++i) {
            line.antworten(t.mid(i - 1, 1));
            waage.poll();
            QCOMPARE(waage.MischerAnzahl, 0);
        }
        line.antworten(t.right(1));
        waage.poll();
        QCOMPARE(waage.MischerAnzahl, 1);
        QCOMPARE(waage.MischerSumme, 1234);
    }

    // The scale at its own pace over a serial cable (two pseudo-terminals joined by socat),
    // telegram after telegram, read on the journal's 100 ms poll: every mean is the load's (no
    // reading was taken from half a telegram), and after a load change the mean follows within
    // two groups' time on the line (one group and a poll, with room for a busy machine), however
    // long the scale has been sending.
    void mischerwaageImTakt()
    {
        using Sim = MischerwaageSimulator;
        SocatPaar paar;
        QVERIFY2(paar.fehlt.isEmpty(), qPrintable(paar.fehlt));
        qputenv("FERMO_SERIAL_COM9", QFile::encodeName(paar.programmSeite()));
        PortLine leitung;
        const bool offen = leitung.open(9, MixerScale::Setting);
        qunsetenv("FERMO_SERIAL_COM9");
        QVERIFY(offen);
        Sim sim;
        QVERIFY(sim.oeffnen(paar.geraeteSeite()));
        MixerScale waage(leitung);
        QList<qint64> mittel;
        std::optional<Sim::Uhr::time_point> gefolgt;
        QTimer poll;
        poll.setInterval(100);
        connect(&poll, &QTimer::timeout, this, [&] {
            if (!waage.poll())
                return;
            mittel << waage.Mischergewicht;
            if (!gefolgt && waage.Mischergewicht == 2000)
                gefolgt = Sim::Uhr::now();
        });
        poll.start();
        sim.starten(1240);
        QTest::qWait(3000);
        sim.wechseln(2000);
        QTRY_VERIFY_WITH_TIMEOUT(gefolgt.has_value(), 15000);
        sim.anhalten();
        QVERIFY2(mittel.size() >= 6, qPrintable(QString::number(mittel.size())));
        QCOMPARE(mittel.mid(0, mittel.size() - 1), QList<qint64>(mittel.size() - 1, 1240));
        const double verzug = std::chrono::duration<double>(*gefolgt - sim.wechselZeit()).count();
        const double gruppe = std::chrono::duration<double>(Sim::gruppenzeit()).count();
        QVERIFY2(verzug <= 2 * gruppe,
                 qPrintable(QStringLiteral("%1 s behind, one group %2 s").arg(verzug).arg(gruppe)));
    }

    // Over real ports: the display at the far end of a pseudo-terminal gets the exact bytes and
    // its key comes back; the scale's telegrams arrive on a line whose 7E2 framing the
    // pseudo-terminal refuses, so it runs as it opened.
    void ueber_pty()
    {
        PtyTerminal anzeige, mischer;
        if (anzeige.geraet().isEmpty() || mischer.geraet().isEmpty())
            QSKIP("no pseudo-terminal here");
        qputenv("FERMO_SERIAL_COM5", anzeige.geraet().toLocal8Bit());
        qputenv("FERMO_SERIAL_COM6", mischer.geraet().toLocal8Bit());
        FunkdisplaySimulator sim;
        anzeige.befehlslaenge = &FunkdisplaySimulator::befehlslaenge;
        anzeige.antwort = [&sim](const QByteArray &b) {
            sim.befehl(b);
            return QByteArray();
        };
        PortLine anzeigeLeitung, mischerLeitung;
        QVERIFY(anzeigeLeitung.open(5, FP::Setting));
        QVERIFY(mischerLeitung.open(6, MixerScale::Setting));
        qunsetenv("FERMO_SERIAL_COM5");
        qunsetenv("FERMO_SERIAL_COM6");
        anzeige.horchen();

        Funkdisplay display(anzeigeLeitung);
        const QByteArray gesendet = FP::fontCommand(3, 1, 2) + FP::textLinks(122, 12, QStringLiteral(" Stop "));
        display.send(FP::fontCommand(3, 1, 2));
        display.send(FP::textLinks(122, 12, QStringLiteral(" Stop ")));
        QTRY_COMPARE(anzeige.empfangen.toHex(' '), gesendet.toHex(' '));
        QCOMPARE(sim.an(122, 12), QStringLiteral(" Stop "));
        QCOMPARE(sim.texte.value({122, 12, 'L'}).schrift, (FunkdisplaySimulator::Schrift{3, 1, 2}));
        QVERIFY(anzeige.senden(hex("02")));
        std::optional<quint8> taste;
        // The check runs once more after it succeeded: it must not read a second key.
        QTRY_VERIFY(taste || (taste = display.taste()));
        QCOMPARE(*taste, FP::KeyNext);

        MixerScale waage(mischerLeitung);
        QVERIFY(mischer.senden(telegramm("  2500.0").repeated(10)));
        bool fertig = false;
        QTRY_VERIFY(fertig || (fertig = waage.poll()));
        QCOMPARE(waage.Mischergewicht, 2500);
    }
};

QTEST_MAIN(tst_funkdisplay)
#include "tst_funkdisplay.moc"
