// The key reader's protocol on a scripted line with the virtual clock: the start handshake with
// its time limits, and the poll that assembles the reader's messages.
#include "operations/keyreader.h"
#include "platform/waiter.h"
#include "support/fakeserialline.h"
#include "support/testenvironment.h"

#include <QTest>

namespace {

// The reader's answers, written as "COMMAND>REPLY@MS" (or "REPLY@MS*TIMES" for a reply that
// keeps coming every MS), separated by ";". "start>" is sent before the handshake begins.
struct Geraet
{
    // The reply table is filled before the line gets its handler, so the first command already
    // finds its answer. The handler captures this object, so it has to live as long as the line is
    // written to.
    explicit Geraet(FakeSerialLine &line, const QString &skript) : m_line(line)
    {
        // A part splits at its first ">", and everything behind it is the reply: "SETUP>OK@100" is
        // stored as "SETUP" with "OK@100". A second entry for the same command replaces the first.
        for (const QString &teil : skript.split(u';', Qt::SkipEmptyParts)) {
            const QString command = teil.section(u'>', 0, 0);
            m_antworten.insert(command, teil.section(u'>', 1));
        }
        // The written bytes are looked up as one whole key, so "SETUP" and "E" match when each is
        // written in one piece. The returned array stays empty because the reply comes later,
        // through the timer in senden().
        line.geraet = [this](const QByteArray &bytes) {
            senden(m_antworten.value(QString::fromLatin1(bytes)));
            return QByteArray();
        };
        // A script without a "start" entry yields an empty string here, and nothing is scheduled.
        senden(m_antworten.value(QStringLiteral("start")));
    }

    void senden(const QString &antwort)
    {
        // Commands the script does not list end here, which is how a row plays a reader that stays
        // silent.
        if (antwort.isEmpty())
            return;
        const QByteArray text = antwort.section(u'@', 0, 0).toLatin1();
        const QString wann = antwort.section(u'@', 1);
        const qint64 ms = wann.section(u'*', 0, 0).toLongLong();
        // Without "*" the reply comes once. "e@10*300" gives ms = 10 and mal = 300, so "e" arrives
        // at 10, 20 and so on up to 3000 ms.
        const int mal = wann.contains(u'*') ? wann.section(u'*', 1).toInt() : 1;
        // All repeats are scheduled at once, each as a multiple of ms from now, so none waits for
        // the one before it.
        for (int i = 1; i <= mal; ++i)
            Waiter::after(ms * i, [this, text] {
                // Checked when the timer fires, not when it is set, because the port may have been
                // closed in between. The text is captured by value since the locals of senden()
                // are gone by then.
                if (m_line.isOpen())
                    m_line.antworten(text);
            });
    }

    FakeSerialLine &m_line;
    QHash<QString, QString> m_antworten;
};

// Filters the activity log down to the key reader's lines, in log order, so that other entries do
// not disturb the comparison in poll().
QStringList schluesselzeilen()
{
    QStringList z;
    for (const QString &t : TestEnvironment::activityLog())
        if (t.startsWith(QStringLiteral("    Schlüssel")))
            z << t;
    return z;
}

} // namespace

class TestKeyReader : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each data row, so the clock is switched back even
    // after a row that failed.
    void init() { Waiter::useVirtualClock(true); }
    void cleanup() { Waiter::useVirtualClock(false); }

    void handshake_data()
    {
        QTest::addColumn<QString>("skript");
        QTest::addColumn<bool>("offen");
        QTest::addColumn<qint64>("vorlauf"); // ms on the clock before the handshake starts
        QTest::addColumn<QString>("ergebnis");
        // Everything written, joined together: "SETUPE" is "SETUP" followed by "E", while "SETUP"
        // alone means the handshake stopped before its second command.
        QTest::addColumn<QByteArray>("gesendet");
        QTest::addColumn<QString>("puffer");
        QTest::addColumn<qint64>("dauerMin");
        QTest::addColumn<qint64>("dauerMax");

        const QString zeit = QStringLiteral("Zeitüberschreitung Kontrolle Magnetschloss");
        QTest::newRow("answers both") << "SETUP>SETUP OK\r\n@100;E>E\r\n@50" << true << 0LL << "Ok"
                                      << QByteArray("SETUPE") << "" << 0LL << 1000LL;
        QTest::newRow("old bytes are flushed first")
            << "start>xyz@0;SETUP>OK@10;E>E@10" << true << 0LL << "Ok" << QByteArray("SETUPE") << "" << 0LL << 500LL;
        QTest::newRow("no reader, clock on a whole second")
            << "" << true << 0LL << zeit << QByteArray("SETUP") << "" << 3000LL << 3100LL;
        // The time limit counts from a start rounded to whole seconds. 600 ms counts as 1 s, so
        // three seconds end near 4000 ms, about 3400 ms after the start; 400 ms in the next row
        // counts as 0 and leaves about 2600 ms.
        QTest::newRow("no reader, start rounded up")
            << "" << true << 600LL << zeit << QByteArray("SETUP") << "" << 3300LL << 3500LL;
        QTest::newRow("no reader, start rounded down")
            << "" << true << 400LL << zeit << QByteArray("SETUP") << "" << 2500LL << 2700LL;
        // A single character is neither success nor a timeout: the result is empty and "E" is not
        // sent.
        QTest::newRow("reply of one character")
            << "SETUP>K@100" << true << 0LL << "" << QByteArray("SETUP") << "" << 0LL << 500LL;
        QTest::newRow("answers SETUP but not E")
            << "SETUP>OK@100" << true << 0LL << zeit << QByteArray("SETUPE") << "OK" << 1000LL << 1700LL;
        // The stream lasts 3000 ms, yet the handshake has to end within 2000 ms with "Ok", so it
        // may not wait for silence. The buffer still holds the answer to SETUP.
        QTest::newRow("reply to E never ends")
            << "SETUP>OK@100;E>e@10*300" << true << 0LL << "Ok" << QByteArray("SETUPE") << "OK" << 1000LL << 2000LL;
        // With a byte every 5 ms the line does not fall quiet before SETUP, so the handshake gives
        // up with an empty result and nothing written.
        QTest::newRow("noise that never stops")
            << "start>n@5*1000" << true << 10LL << "" << QByteArray() << "" << 900LL << 1700LL;
        QTest::newRow("port not open") << "" << false << 0LL << "Port für Magnetschloss nicht geöffnet" << QByteArray()
                                       << "" << 0LL << 0LL;
    }

    void handshake()
    {
        QFETCH(QString, skript);
        QFETCH(bool, offen);
        QFETCH(qint64, vorlauf);
        TestEnvironment env;
        FakeSerialLine line;
        line.open(1, QStringLiteral("9600,N,8,1"));
        // Set after open(), so that the row's value is the state the reader finds.
        line.geoeffnet = offen;
        Geraet g(line, skript);
        KeyReader r(&line);
        Waiter::wait(vorlauf);
        if (vorlauf == 0)
            Waiter::wait(1); // the bytes the reader sent before start are there
        const qint64 beginn = Waiter::now();
        QTEST(r.KontrolleSchloss(), "ergebnis");
        // Taken before the checks, straight after the call, so that it covers the handshake alone
        // without the run-up.
        const qint64 dauer = Waiter::now() - beginn;
        QTEST(line.geschrieben, "gesendet");
        QTEST(r.keyCode(), "puffer");
        QFETCH(qint64, dauerMin);
        QFETCH(qint64, dauerMax);
        QVERIFY2(dauer >= dauerMin && dauer <= dauerMax, qPrintable(QString::number(dauer)));
    }

    void portFailingDuringHandshake()
    {
        TestEnvironment env;
        FakeSerialLine line;
        line.open(1, QStringLiteral("9600,N,8,1"));
        // The port drops out while the first command is being written. It was open at the start,
        // so the result is a different text from the one for a port that was not open.
        line.geraet = [&line](const QByteArray &) {
            line.geoeffnet = false;
            return QByteArray();
        };
        KeyReader r(&line);
        QCOMPARE(r.KontrolleSchloss(), QStringLiteral("Sonstiger Fehler beim Initialisieren des Magnetschlosses"));
    }

    void poll_data()
    {
        QTest::addColumn<QStringList>("stuecke"); // what arrives before each poll
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QStringList>("codes"); // key codes the sign-on window was shown for
        QTest::addColumn<QString>("puffer");

        const QString code = QStringLiteral("0123456789ABCDEF");
        // A full message has 22 characters: 4 for "CODE", 16 for the code and 2 for the line end.
        const QString anmeldung = QStringLiteral("CODE") + code + QStringLiteral("\r\n");
        const QString angemeldet = QStringLiteral("    Schlüssel 0123456789ABCDEF angemeldet.");
        const QString abgemeldet = QStringLiteral("    Schlüssel abgemeldet.");
        QTest::newRow("sign-on") << QStringList{anmeldung} << QStringList{angemeldet} << QStringList{code} << code;
        // The first poll sees just "CODE012345" and has to keep it for the second, without logging
        // or showing anything yet.
        QTest::newRow("sign-on in two pieces") << QStringList{anmeldung.left(10), anmeldung.mid(10)}
                                               << QStringList{angemeldet} << QStringList{code} << code;
        QTest::newRow("lower-case code") << QStringList{"code" + code + "\r\n"} << QStringList{} << QStringList{}
                                         << "code" + code + "\r\n";
        QTest::newRow("trailing blanks trimmed in the log")
            << QStringList{"CODEAB12            \r\n"} << QStringList{"    Schlüssel AB12 angemeldet."}
            << QStringList{"AB12            "} << "AB12            ";
        QTest::newRow("sign-off") << QStringList{"REMOVED\r\n"} << QStringList{abgemeldet} << QStringList{} << "";
        // Both pieces contain a sign-off, but one log line is expected, and the window is not
        // shown for the code in the first piece.
        QTest::newRow("sign-on and sign-off in one poll")
            << QStringList{anmeldung + "REMOVED\r\n", "REMOVED\r\n"} << QStringList{abgemeldet} << QStringList{} << "";
        QTest::newRow("late handshake reply dropped")
            << QStringList{"Setup", anmeldung} << QStringList{angemeldet} << QStringList{code} << code;
        QTest::newRow("overlong garbage dropped")
            << QStringList{QString(30, u'#'), anmeldung} << QStringList{angemeldet} << QStringList{code} << code;
        // 23 characters are one more than a full message. The empty second piece makes poll() call
        // the reader with nothing new on the line, and the buffer has to survive that.
        QTest::newRow("nothing waiting, nothing cleared")
            << QStringList{QString(23, u'#'), QString()} << QStringList{} << QStringList{} << QString(23, u'#');
    }

    void poll()
    {
        QFETCH(QStringList, stuecke);
        TestEnvironment env;
        FakeSerialLine line;
        line.open(1, QStringLiteral("9600,N,8,1"));
        KeyReader r(&line);
        QStringList gezeigt;
        // Records the code at the moment the window would open, which checks that the buffer
        // already holds the bare code without "CODE" and line end.
        r.anmeldungZeigen = [&gezeigt](KeyReader &k) { gezeigt << k.keyCode(); };
        for (const QString &s : stuecke) {
            if (!s.isEmpty())
                line.antworten(s.toLatin1());
            r.AbfrageSchloss();
        }
        QTEST(schluesselzeilen(), "log");
        QTEST(gezeigt, "codes");
        QTEST(r.keyCode(), "puffer");
    }

    // The line is not opened here, so the poll has to return without calling the window hook or
    // touching the buffer.
    void pollOnAClosedPortDoesNothing()
    {
        TestEnvironment env;
        FakeSerialLine line;
        KeyReader r(&line);
        int gezeigt = 0;
        r.anmeldungZeigen = [&gezeigt](KeyReader &) { ++gezeigt; };
        r.AbfrageSchloss();
        QCOMPARE(gezeigt, 0);
        QCOMPARE(r.keyCode(), QString());
    }
};

QTEST_MAIN(TestKeyReader)
#include "tst_keyreader.moc"
