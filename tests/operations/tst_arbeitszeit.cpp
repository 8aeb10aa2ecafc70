// Working hours and their stored text, and what a key at the reader books on a real plant:
// the booking itself and the sign-on window that shows it.
#include "common/plantdb.h"
#include "operations/anmeldung.h"
#include "operations/arbeitszeitstunden.h"
#include "operations/keyreader.h"
#include "operations/schluesselbuchung.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/serialline.h"
#include "support/fakeserialline.h"
#include "support/windowfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// The cases set the time they book at; the sign-on window stands alone, over whatever is open.
struct Anlage : WindowFixture
{
    // Every case builds its own plant, and Huber with KEY1 is the first address the fixture adds
    // to it.
    Anlage() : WindowFixture({}, freistehend())
    {
        db = PlantDb::plantDatabase();
        huber = adresse("HU", "Huber", "Anna", "KEY1");
    }

    // Adds an active address and returns its key. The key is read as the highest Lnummer, so
    // nothing else may insert into Kunden between the two statements. An empty code gives an
    // address without a key.
    qint64 adresse(const QString &kuerzel, const QString &name, const QString &vorname, const QString &code)
    {
        exec("INSERT INTO Kunden (\"kürzel\", Namenszeile, Name, Vorname, aktiv, status, \"Schlüsselcode\") "
             "VALUES (?, ?, ?, ?, 1, 0, ?)",
             {kuerzel, name + ", " + vorname, name, vorname, code});
        QSqlQuery q(db);
        // Db::query yields something true on failure, so either a failed query or an empty result
        // ends the run here.
        if (Db::query(q, "SELECT max(Lnummer) FROM Kunden") || !q.next())
            qFatal("no address");
        return q.value(0).toLongLong();
    }

    // The working-time rows, oldest first: "employee|date|from|to|hours|manuell|area".
    QStringList zeilen()
    {
        // An eighth field follows the seven named above: "-" while LNrAnlage is NULL, otherwise
        // "stamped". Huber's key is replaced by "HU", so the expected rows don't depend on the
        // number the database gave him.
        QSqlQuery q(db);
        if (Db::query(q, "SELECT Mitarbeiter, Datum, UhrzeitVon, UhrzeitBis, Arbeitszeit, manuell, "
                         "ArbeitsbereichNummer, LNrAnlage FROM Arbeitszeit ORDER BY Lnummer"))
            qFatal("no working time");
        QStringList z;
        while (q.next())
            z << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                     .arg(q.value(0).toLongLong() == huber ? "HU" : q.value(0).toString(), q.value(1).toString(),
                          q.value(2).toString(), q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                          q.value(6).toString(), q.value(7).isNull() ? "-" : "stamped");
        return z;
    }

    QSqlDatabase db;
    qint64 huber = 0;
};

// A key reader on the far end of a pseudo-terminal: answers the handshake's two commands and
// sends what the test puts on it.
class ReaderSimulator : public QObject
{
public:
    ReaderSimulator()
    {
        // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
        // If any of the three steps fails, geraet stays empty, and the test checks that before it
        // opens the port.
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        // Non-blocking, so a read with nothing waiting returns at once instead of stalling the
        // thread that also runs the test.
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
        geraet = QString::fromLocal8Bit(ptsname(m_master));
        m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { lesen(); });
    }
    ~ReaderSimulator() override
    {
        // The notifier goes first, since it must not go on watching a descriptor that is already
        // closed.
        delete m_notifier;
        if (m_master >= 0)
            ::close(m_master);
    }
    void senden(const QByteArray &bytes)
    {
        if (::write(m_master, bytes.constData(), size_t(bytes.size())) < 0)
            qWarning("simulator: write failed");
    }

    // Path of the terminal's other end, which the port under test opens.
    QString geraet;
    // Everything received since the start, never cleared, so the test can compare the whole
    // handshake.
    QByteArray empfangen;

private:
    // Bytes may arrive in pieces, so they collect in m_offen until a command is complete, which is
    // then answered and cleared. "SE" followed by "TUP" therefore still counts as one SETUP.
    void lesen()
    {
        char puffer[64];
        const ssize_t n = ::read(m_master, puffer, sizeof puffer);
        if (n <= 0) {
            // EAGAIN only means that nothing is there yet. At end of file or on another error the
            // notifier is switched off, otherwise it would keep firing.
            if (n == 0 || errno != EAGAIN)
                m_notifier->setEnabled(false);
            return;
        }
        empfangen.append(puffer, n);
        m_offen.append(puffer, n);
        // Clearing the buffer matters for the next command, because "E" is matched only when it
        // stands alone. This relies on the sender waiting for "SETUP OK" before it sends E.
        if (m_offen.endsWith("SETUP")) {
            m_offen.clear();
            senden("SETUP OK\r\n");
        } else if (m_offen == "E") {
            m_offen.clear();
            senden("E\r\n");
        }
    }

    int m_master = -1;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_offen;
};

// Text in any other layout gives an invalid QDateTime, so the test data must keep to date, one
// blank and time.
QDateTime um(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyyMMdd HHmmss"));
}

} // namespace

class TestArbeitszeit : public QObject
{
    Q_OBJECT

private slots:
    void hours_data()
    {
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<QString>("text");
        // 07:45 to 16:10 is 505 minutes, which is 8.4167 hours and rounds to 8,42.
        QTest::newRow("a working day") << "074500"
                                       << "161000"
                                       << "8,42";
        // Counted in whole minutes, 08:10 to 16:40 is 8,50. With the seconds it would be 8 h 29
        // min 2 s, or 8,48.
        QTest::newRow("seconds ignored") << "081059"
                                         << "164001"
                                         << "8,50";
        // One minute is 1.67 hundredths of an hour and becomes 2; two minutes are 3.33 and become
        // 3.
        QTest::newRow("one minute rounds up") << "080000"
                                              << "080100"
                                              << "0,02";
        QTest::newRow("two minutes round down") << "080000"
                                                << "080200"
                                                << "0,03";
        QTest::newRow("same minute") << "080010"
                                     << "080050"
                                     << "0,00";
        // An end before the start counts as the next day: 8 minus 16 is -8, plus 24 gives 16
        // hours.
        QTest::newRow("to before from runs over midnight") << "160000"
                                                           << "080000"
                                                           << "16,00";
        QTest::newRow("night shift") << "220000"
                                     << "060000"
                                     << "8,00";
        QTest::newRow("one minute past midnight") << "235900"
                                                  << "000000"
                                                  << "0,02";
        QTest::newRow("no end") << "080000"
                                << ""
                                << "0,00";
        QTest::newRow("no start") << ""
                                  << "080000"
                                  << "0,00";
        QTest::newRow("hh:nn only") << "0800"
                                    << "1715"
                                    << "9,25";
        // 23:59 is 1439 minutes, or 2398.3 hundredths. The last 59 seconds don't count, so a day
        // never reaches 24,00 here.
        QTest::newRow("whole day") << "000000"
                                   << "235959"
                                   << "23,98";
    }

    void hours()
    {
        QFETCH(QString, von);
        QFETCH(QString, bis);
        // Checks the calculation and the text form together: hundredths as a whole number, then a
        // comma and always two decimals.
        QTEST(WorkingHours::toText(WorkingHours::hundredths(von, bis)), "text");
    }

    void storedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("wert"); // -1: refused
        QTest::newRow("comma") << "8,42" << 842;
        QTest::newRow("one decimal") << "8,5" << 850;
        QTest::newRow("point as well") << "8.25" << 825;
        QTest::newRow("whole") << "12" << 1200;
        QTest::newRow("blanks") << " 0,00 " << 0;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("three decimals") << "1,234" << -1;
        QTest::newRow("thousands separator") << "1.000,00" << -1;
        QTest::newRow("letters") << "8h" << -1;
    }

    void storedText()
    {
        QFETCH(QString, text);
        QFETCH(int, wert);
        const std::optional<int> v = WorkingHours::fromText(text);
        QCOMPARE(v.has_value(), wert >= 0);
        if (v) {
            QCOMPARE(*v, wert);
            // The round trip compares values, not texts, because the stored form may differ: "8,5"
            // is read as 850 and written back as "8,50".
            QCOMPARE(WorkingHours::fromText(WorkingHours::toText(*v)), v);
        }
    }

    // Each key press is the code, an @ and the time it is booked at. letzteStunden has two uses:
    // left empty, the last key must find nobody; otherwise its hours are compared, but only when
    // the last booking is a stop.
    void keyBookings_data()
    {
        QTest::addColumn<QStringList>("tasten"); // "code@yyyyMMdd HHmmss"
        QTest::addColumn<QStringList>("zeilen");
        QTest::addColumn<QString>("letzteStunden");

        QTest::newRow("first key starts")
            << QStringList{"KEY1@20240305 081059"} << QStringList{"HU|20240305|081059||0,00|0|0|-"} << "0,00";
        QTest::newRow("second key stops") << QStringList{"KEY1@20240305 081059", "KEY1@20240305 164001"}
                                          << QStringList{"HU|20240305|081059|164001|8,50|0|0|-"} << "8,50";
        QTest::newRow("third key starts again")
            << QStringList{"KEY1@20240305 080000", "KEY1@20240305 120000", "KEY1@20240305 123000"}
            << QStringList{"HU|20240305|080000|120000|4,00|0|0|-", "HU|20240305|123000||0,00|0|0|-"} << "0,00";
        // The row keeps the date it was started on, and only the times of day count: 08:00 to
        // 09:30 on the next day gives 1,50, not 25,50.
        QTest::newRow("open since yesterday") << QStringList{"KEY1@20240304 080000", "KEY1@20240305 093000"}
                                              << QStringList{"HU|20240304|080000|093000|1,50|0|0|-"} << "1,50";
        QTest::newRow("night shift") << QStringList{"KEY1@20240304 220000", "KEY1@20240305 060000"}
                                     << QStringList{"HU|20240304|220000|060000|8,00|0|0|-"} << "8,00";
        // The reader pads codes to 16 characters with blanks, while the address holds the bare
        // "KEY1"; both must match.
        QTest::newRow("code with trailing blanks") << QStringList{"KEY1            @20240305 080000"}
                                                   << QStringList{"HU|20240305|080000||0,00|0|0|-"} << "0,00";
        QTest::newRow("unknown key") << QStringList{"NOBODY@20240305 080000"} << QStringList{} << "";
        QTest::newRow("blank key") << QStringList{"                @20240305 080000"} << QStringList{} << "";
    }

    void keyBookings()
    {
        QFETCH(QStringList, tasten);
        Anlage a;
        // Addresses without a key: a blank code must find none of them.
        a.adresse("LE", "Leer", "Otto", "");
        KeyBooking b;
        // Keys are booked in order on the same plant, so each one sees the rows left by those
        // before it. b keeps the result of the last one only.
        for (const QString &t : tasten)
            b = KeyBooking::book(a.db, t.section(u'@', 0, 0), um(t.section(u'@', 1)));
        QCOMPARE(b.fehler, QString());
        QTEST(a.zeilen(), "zeilen");
        QFETCH(QString, letzteStunden);
        QCOMPARE(b.gefunden, !letzteStunden.isEmpty());
        if (b.art == KeyBooking::Art::Stop)
            QCOMPARE(WorkingHours::toText(b.hundredths), letzteStunden);
    }

    // An open row from 1 March is followed by a finished one from 2 March. The key on 5 March must
    // look at the newest row alone: that one is closed, so a new row starts and the older open one
    // stays as it is.
    void onlyTheLastRecordCloses()
    {
        Anlage a;
        // The area's key is looked up through its number 0. If the plant had no such area, the
        // SELECT would insert nothing and the comparison of rows below would fail.
        a.exec(
            "INSERT INTO Arbeitszeit (Status, Mitarbeiter, \"MitarbeiterKürzel\", Arbeitsbereich, Datum, UhrzeitVon, "
            "UhrzeitBis, Arbeitszeit, manuell, ArbeitsbereichNummer) SELECT 0, ?, 'HU', Lnummer, '20240301', '070000', "
            "'', '0,00', 1, nummer "
            "FROM Arbeitsbereiche WHERE nummer = 0",
            {a.huber});
        a.exec(
            "INSERT INTO Arbeitszeit (Status, Mitarbeiter, \"MitarbeiterKürzel\", Arbeitsbereich, Datum, UhrzeitVon, "
            "UhrzeitBis, Arbeitszeit, manuell, ArbeitsbereichNummer) SELECT 0, ?, 'HU', Lnummer, '20240302', '070000', "
            "'150000', '8,00', 1, nummer "
            "FROM Arbeitsbereiche WHERE nummer = 0",
            {a.huber});
        const KeyBooking b = KeyBooking::book(a.db, "KEY1", um("20240305 080000"));
        QCOMPARE(b.art, KeyBooking::Art::Start);
        QCOMPARE(a.zeilen(), (QStringList{"HU|20240301|070000||0,00|1|0|-", "HU|20240302|070000|150000|8,00|1|0|-",
                                          "HU|20240305|080000||0,00|0|0|-"}));
    }

    void duplicateKeyBooksOnTheFirstAddress()
    {
        Anlage a;
        const qint64 zweite = a.adresse("MA", "Maier", "Max", "KEY1");
        const KeyBooking b = KeyBooking::book(a.db, "KEY1", um("20240305 080000"));
        QCOMPARE(b.name, QStringLiteral("Huber Anna"));
        // Shows that the second address really has the higher key, so booking on Huber means that
        // the lower one wins.
        QVERIFY(zweite > a.huber);
        QCOMPARE(a.zeilen(), QStringList{"HU|20240305|080000||0,00|0|0|-"});
    }

    void keyCodeIsNeverSql()
    {
        Anlage a;
        // Pasted into a statement, the quote would end the literal and OR 1=1 would match every
        // address. Taken as a plain value, it matches no key, and no row is written.
        const KeyBooking b = KeyBooking::book(a.db, "' OR 1=1 --", um("20240305 080000"));
        QVERIFY(!b.gefunden);
        QCOMPARE(a.zeilen(), QStringList{});
    }

    // The interval is in milliseconds and follows from the 7 seconds the test sets: 7 x 1000 for a
    // booking, and five times that, 35000, for a key that belongs to nobody.
    void signOnWindow_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("farbe");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stunden");
        QTest::addColumn<int>("intervall");
        QTest::newRow("stop") << "KEY1"
                              << "STOP"
                              << "rgb(255, 0, 0)"
                              << "Huber Anna"
                              << "8,50 Stunden" << 7000;
        QTest::newRow("unknown key") << "NOBODY"
                                     << ""
                                     << ""
                                     << "nicht zugeordnet"
                                     << "" << 35000;
    }

    void signOnWindow()
    {
        QFETCH(QString, code);
        Anlage a;
        a.exec("UPDATE Einstellungen SET Magnetschlossdauer = 7");
        // Huber is already signed on before the reader is asked, so his key in the "stop" case
        // closes the row: 08:10 to 16:40 gives 8,50.
        KeyBooking::book(a.db, "KEY1", um("20240305 081059"));
        // The booking through the reader gets no time from the test, so the clock is fixed first.
        // The window must show exactly this moment.
        Clock::set(um("20240305 164001"));
        FakeSerialLine line;
        line.open(1, "9600,N,8,1");
        KeyReader r(&line);
        // The reader reaches the window only through this callback, so it has to be set before the
        // first poll.
        r.anmeldungZeigen = &anmeldung::zeigen;
        // A key message is "CODE", the code padded to 16 characters, then CR and LF.
        line.antworten(("CODE" + code.leftJustified(16) + "\r\n").toLatin1());
        r.AbfrageSchloss();
        anmeldung *w = anmeldung::offen();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(w->windowTitle(), QStringLiteral("Schlüsselanmeldung"));
        QTEST(w->panstart->text(), "start");
        QFETCH(QString, farbe);
        QVERIFY(w->panstart->styleSheet().contains(farbe));
        QCOMPARE(w->txtcode->text(), code);
        QTEST(w->panname->text(), "name");
        QCOMPARE(w->panzeit->text(), QStringLiteral("05.03.2024     16:40:01"));
        QTEST(w->panstunden->text(), "stunden");
        QTEST(w->Timer1->interval(), "intervall");
        QVERIFY(w->Timer1->isActive());
        // The window took the code: the reader's next message stands on its own.
        QCOMPARE(r.keyCode(), QString());
        // The log keeps the code with its padding, whereas the window shows it trimmed.
        QVERIFY(TestEnvironment::activityLog().contains("Schlüssel: " + code.leftJustified(16)));

        // A second key while the window is open books nothing.
        const QStringList vorher = a.zeilen();
        line.antworten(QByteArray("CODEKEY1            \r\n"));
        r.AbfrageSchloss();
        QCOMPARE(anmeldung::offen(), w);
        QCOMPARE(a.zeilen(), vorher);

        // The QPointer turns null once the window is deleted. Restarting its timer with 1 ms
        // spares the wait of 7 or 35 seconds.
        QPointer<anmeldung> weg(w);
        w->Timer1->start(1);
        QTRY_VERIFY(weg.isNull());
        Clock::reset();
    }

    // The real port on a pseudo-terminal: the handshake, then a key on and off the reader twice,
    // into the plant.
    void readerOnAPseudoTerminal()
    {
        Anlage a;
        ReaderSimulator sim;
        QVERIFY(!sim.geraet.isEmpty());
        // Directs port 7 to the simulator's terminal. It must be set before open and is needed
        // only for that call, so it is removed right after.
        qputenv("FERMO_SERIAL_COM7", sim.geraet.toLocal8Bit());
        PortLine line;
        QVERIFY(line.open(7, "9600,N,8,1"));
        qunsetenv("FERMO_SERIAL_COM7");
        KeyReader r(&line);
        r.anmeldungZeigen = &anmeldung::zeigen;
        QCOMPARE(r.KontrolleSchloss(), QStringLiteral("Ok"));
        // Both commands arrive without a separator, SETUP first and then E.
        QCOMPARE(sim.empfangen, QByteArray("SETUPE"));
        int abmeldungen = 0;
        // The first time signs Huber on, the second signs him off, so both rounds together leave a
        // single row.
        for (const char *zeit : {"20240305 070000", "20240305 153000"}) {
            Clock::set(um(zeit));
            sim.senden("CODEKEY1            \r\n");
            // The comma expression polls the reader on every try, and QTRY handles events in
            // between. Without the poll nothing would read the line and the window would never
            // open.
            QTRY_VERIFY_WITH_TIMEOUT((r.AbfrageSchloss(), anmeldung::offen() != nullptr), 3000);
            QPointer<anmeldung> w(anmeldung::offen());
            sim.senden("REMOVED\r\n");
            ++abmeldungen;
            // The log keeps the entry of the first round, so the expected count grows with each
            // round: 1, then 2.
            QTRY_VERIFY_WITH_TIMEOUT((r.AbfrageSchloss(), TestEnvironment::activityLog().count(QStringLiteral(
                                                              "    Schlüssel abgemeldet.")) == abmeldungen),
                                     3000);
            w->close();
            // The old window must be gone before the next round. While one is open a key books
            // nothing, and offen() would return the old one.
            QTRY_VERIFY(w.isNull());
        }
        Clock::reset();
        line.close();
        // 07:00 to 15:30 is 8,50, in one row that the second key closed.
        QCOMPARE(a.zeilen(), QStringList{"HU|20240305|070000|153000|8,50|0|0|-"});
    }
};

QTEST_MAIN(TestArbeitszeit)
#include "tst_arbeitszeit.moc"
