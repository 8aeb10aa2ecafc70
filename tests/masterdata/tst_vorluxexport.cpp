// The upload of the feeding components into the feeding controller's 20 slots: which name goes
// into which slot, the frames and log lines of a transfer, its abort, and the article window's
// command over a real serial port.
#include "artikelfixture.h"

#include "support/fakeserialline.h"
#include "support/ptyterminal.h"
#include "support/vorluxsimulator.h"

#include "common/file.h"
#include "masterdata/vorluxexport.h"
#include "platform/files.h"
#include "platform/serial/vorluxtelegramm.h"
#include "platform/waiter.h"

#include <QPushButton>

#include <fcntl.h>
#include <unistd.h>

class tst_vorluxexport : public QObject
{
    Q_OBJECT
    std::unique_ptr<ArtikelAnlage> a;

    void komponenten(const QStringList &namen, const char *art = "komponente")
    {
        int n = 0;
        for (const QString &name : namen) {
            const QString k = QStringLiteral("K%1%2").arg(QLatin1String(art).left(1)).arg(++n);
            a->artikelAnlegen(k, k,
                              {{QString::fromLatin1(art), 1},
                               {QStringLiteral("Aktiv"), n % 2},
                               {QStringLiteral("Bezeichnungbiovorlux"),
                                name.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(name)}});
        }
    }
    static QStringList logtexte()
    {
        QFile f(File::inProgramFolder(File::ImportLog));
        QStringList r;
        if (f.open(QIODevice::ReadOnly))
            for (const QString &l : Files::fromCp1252(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                r << l.mid(20).chopped(1); // each line ends with a blank
        return r;
    }

private slots:
    void init()
    {
        a = std::make_unique<ArtikelAnlage>();
        a->exec("update Einstellungen set Comportbiovorlux = 1");
        QFile::remove(File::inProgramFolder(File::ImportLog));
        Waiter::useVirtualClock(true);
    }
    void cleanup()
    {
        Waiter::useVirtualClock(false);
        a.reset();
        VorluxTelegramm::serialLineFactory() = [] { return std::make_unique<PortLine>(); };
    }

    // Components and additional components, active or not, in the order of their names on the
    // controller; nameless ones take no slot; beyond 20 nothing is sent.
    void plaetze_data()
    {
        QTest::addColumn<QStringList>("komponenten");
        QTest::addColumn<QStringList>("zusatz");
        QTest::addColumn<QStringList>("erwartet"); // the named slots; the rest are empty
        QTest::newRow("none") << QStringList() << QStringList() << QStringList();
        QTest::newRow("by name") << QStringList{"Mist", "Gras"} << QStringList{"Mais"}
                                 << QStringList{"Gras", "Mais", "Mist"};
        QTest::newRow("blank and missing names")
            << QStringList{"   ", QString(), "Rind"} << QStringList{QString()} << QStringList{"Rind"};
        QStringList viele, erste;
        for (int i = 1; i <= 23; ++i)
            viele << QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0'));
        erste = viele.mid(0, 20);
        QTest::newRow("more than twenty") << viele << QStringList() << erste;
    }
    void plaetze()
    {
        QFETCH(QStringList, komponenten);
        QFETCH(QStringList, zusatz);
        QFETCH(QStringList, erwartet);
        this->komponenten(komponenten);
        this->komponenten(zusatz, "zusatzkomponente");
        // An article that is no component is never sent.
        a->artikelAnlegen(QStringLiteral("X"), QStringLiteral("X"), {{QStringLiteral("Bezeichnungbiovorlux"), "Aaa"}});
        while (erwartet.size() < 20)
            erwartet << QString();
        QCOMPARE(VorluxExport::slotnamen(a->db()), erwartet);
    }

    // A complete transfer: the start, 20 uploads and the end, with a pause after each upload
    // and a log line before each frame.
    void uebertragung()
    {
        komponenten({"Mais", "Grünroggen"});
        VorluxSimulator sim;
        FakeSerialLine line;
        line.geraet = [&sim](const QByteArray &b) { return sim.antwort(b); };
        const qint64 start = Waiter::now();
        QVERIFY(VorluxExport::uebertragen(line, a->db(), {}));
        QCOMPARE(Waiter::now() - start, 2000);
        QCOMPARE(line.port, 2);
        QCOMPARE(line.settings, QStringLiteral("19200,N,8,1"));
        QVERIFY(!line.isOpen());
        QCOMPARE(sim.rahmen.size(), 22);
        QCOMPARE(sim.rahmen.constFirst(), VorluxTelegramm::telegramStart());
        QCOMPARE(sim.rahmen.constLast(), VorluxTelegramm::telegramEnd());
        QCOMPARE(sim.plaetze.value(1), QByteArray("Gr\xFCnroggen"));
        QCOMPARE(sim.plaetze.value(2), QByteArray("Mais      "));
        QCOMPARE(sim.plaetze.value(20), QByteArray(10, ' '));
        const QStringList l = logtexte();
        QCOMPARE(l.first(), QStringLiteral("Beginn Artikelexport ") + QString(40, u'-'));
        QCOMPARE(l.at(2), QStringLiteral("Sende Artikel  1 Grünroggen"));
        QCOMPARE(l.at(4), QStringLiteral("Sende Artikel  2 Mais"));
        QCOMPARE(l.at(5), QStringLiteral("Senden: 02 F3 30 32 4D 61 69 73 20 20 20 20 20 20 3A 31 03"));
        QVERIFY(l.contains(QStringLiteral("Sende Leerartikel  7")));
        QCOMPARE(l.constLast(), QStringLiteral("Ende Artikelexport ") + QString(40, u'-'));
    }

    // A port that cannot be opened: the failure is reported, the end frame logged but not sent.
    void port_fehlt()
    {
        FakeSerialLine line;
        line.oeffnenMoeglich = false;
        int gemeldet = 0;
        QVERIFY(!VorluxExport::uebertragen(line, a->db(), [&](const VorluxExport::Fehler &f) {
            gemeldet = f.nummer;
            QVERIFY(!logtexte().constLast().startsWith(QStringLiteral("Abbruch")));
        }));
        QCOMPARE(gemeldet, 8002);
        QVERIFY(line.geschrieben.isEmpty());
        QCOMPARE(logtexte(), QStringList({QStringLiteral("Beginn Artikelexport ") + QString(40, u'-'),
                                          QStringLiteral("Senden: 02 F7 3F 39 03"),
                                          QStringLiteral("Abbruch Artikelexport ") + QString(40, u'*')}));
    }

    // The window's command: both questions answered Yes send the 22 frames over a real port;
    // a No sends nothing and logs nothing.
    void fenster()
    {
        Waiter::useVirtualClock(false);
        PtyTerminal pty;
        if (pty.geraet().isEmpty())
            QSKIP("no pseudo-terminal here");
        komponenten({"Mais"});
        qputenv("FERMO_SERIAL_COM2", pty.geraet().toLocal8Bit());
        const int halten = ::open(pty.geraet().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        QVERIFY(halten >= 0);
        pty.horchen();
        artikel *w = a->oeffnen();
        QVERIFY(w);
        QVERIFY(w->cmdexport->isEnabled());
        a->env.dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("übertragen?"));
        w->cmdexport_Click();
        QVERIFY(logtexte().isEmpty());
        a->env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("übertragen?"));
        a->env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("absolut sicher"));
        w->cmdexport_Click();
        QByteArray erwartet = VorluxTelegramm::telegramStart() + VorluxTelegramm::komponente(1, QStringLiteral("Mais"));
        for (int s = 2; s <= 20; ++s)
            erwartet += VorluxTelegramm::komponente(s, {});
        erwartet += VorluxTelegramm::telegramEnd();
        QTRY_COMPARE(pty.empfangen.toHex(' '), erwartet.toHex(' '));
        QVERIFY(w->cmdexport->isEnabled());
        ::close(halten);
        qunsetenv("FERMO_SERIAL_COM2");
    }
};

QTEST_MAIN(tst_vorluxexport)
#include "tst_vorluxexport.moc"
