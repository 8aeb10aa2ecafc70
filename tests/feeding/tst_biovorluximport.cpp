#include "feedingplant.h"

#include "common/file.h"
#include "common/journalimports.h"
#include "common/journallink.h"
#include "common/recordnotice.h"
#include "feeding/biovorluximport.h"
#include "feeding/rezept.h"
#include "platform/files.h"
#include "platform/serial/vorluxtelegramm.h"
#include "platform/waiter.h"
#include "support/fakeserialline.h"
#include "support/ptyterminal.h"
#include "support/recordingprogressbox.h"
#include "support/vorluxsimulator.h"

#include <QFile>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

// Stands in for the open journal: notes what the import asks of it, and the notice of the
// feedings stored, which it listens to as the journal does.
class JournalProbe : public JournalLink
{
public:
    QStringList rufe;
    QObject empfaenger;
    JournalProbe()
    {
        JournalLink::signOn(this);
        QObject::connect(&RecordNotice::instance(), &RecordNotice::changed, &empfaenger, [this](const RecordChange &c) {
            rufe << QStringLiteral("gespeichert %1 %2").arg(c.art).arg(c.key);
        });
    }
    ~JournalProbe() override { JournalLink::signOff(this); }
    std::optional<qint64> browse(int) override { return std::nullopt; }
    void focusBack() override {}
    void periodAll() override { rufe << QStringLiteral("periodeAlle"); }
};

// The import of the feeding controller's days, against the simulated controller: what it asks,
// what it books, and how each failure ends the run.
class tst_biovorluximport : public QObject
{
    Q_OBJECT

    std::unique_ptr<FeedingPlant> p;
    VorluxSimulator sim;
    // What the import's line wrote, and "|zu" where it was closed.
    std::shared_ptr<QByteArray> mitschrift;
    bool oeffnen = true;

    using E = VorluxSimulator::Eintrag;
    static E eintrag(const char *name, quint32 menge) { return {VorluxSimulator::name(name), menge}; }

    QString log() const
    {
        QFile f(File::inProgramFolder(File::ImportLog));
        return f.open(QIODevice::ReadOnly) ? Files::fromCp1252(f.readAll()) : QString();
    }
    QStringList logtexte() const
    {
        // Without date, time and the closing blank.
        QStringList r;
        for (const QString &l : log().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            r << l.mid(20).chopped(1); // each line ends with a blank
        return r;
    }
    int anfragen(quint8 command, int tag) const
    {
        int n = 0;
        for (const QByteArray &r : sim.rahmen)
            if (quint8(r.at(1)) == command && r.mid(r.size() - 6, 3).toInt() == tag)
                ++n;
        return n;
    }
    // Each booked entry as "date component quantity-in-kg", in the order of day and entry: the
    // entry's row into the mixer, its quantity in the component's base unit.
    QStringList gebucht() const
    {
        QStringList r;
        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(q,
                  QStringLiteral("select v.datum1, a.\"kürzel\", b.mengeist * e.faktor from \"Vorgänge\" v "
                                 "join Bewegungen b on b.Vorgang = v.Lnummer join Artikel a on a.Lnummer = b.artikel "
                                 "join Einheiten e on e.Lnummer = a.einheit where v.Art = 25 and b.lagerstelle = ? "
                                 "order by v.datum1, b.position"),
                  {p->mischer});
        while (q.next())
            r << QStringLiteral("%1 %2 %3")
                     .arg(q.value(0).toString(), q.value(1).toString())
                     .arg(Currency::fromRaw(q.value(2).toLongLong() / Currency::Scale).toString(0));
        return r;
    }
    // As the journal's import command does for the feedings.
    void starten() { QVERIFY(JournalImports::runImport(25)); }

private slots:
    void init()
    {
        p = std::make_unique<FeedingPlant>();
        p->exec("update Einstellungen set biovorluxverwenden = 1, Comportbiovorlux = 2");
        p->exec("update Artikel set Bezeichnungbiovorlux = \"kürzel\"");
        sim = {};
        sim.tage = {{QDate(2024, 3, 1), {eintrag("  MAIS", 2000), eintrag("", 0), eintrag("GUELLE", 1000)}},
                    {QDate(2024, 3, 2), {eintrag("MAIS", 1234)}}};
        oeffnen = true;
        mitschrift = std::make_shared<QByteArray>();
        VorluxTelegramm::serialLineFactory() = [this] {
            auto l = std::make_unique<FakeSerialLine>();
            l->oeffnenMoeglich = oeffnen;
            l->geraet = [this](const QByteArray &b) { return sim.antwort(b); };
            l->mitschrift = mitschrift;
            return l;
        };
        feedingImportRegistrieren();
        Waiter::useVirtualClock(true);
        QFile::remove(File::inProgramFolder(File::ImportLog));
    }
    void cleanup()
    {
        Waiter::useVirtualClock(false);
        p.reset();
    }

    // Two new days become two feeding documents with the controller's sums and the rows rounded
    // to the day's decimals; a second run finds both booked and asks only their dates.
    void bucht_neue_tage()
    {
        p->exec("insert into \"Vorgänge\" (Art, nummer, datum1) values (25, 41, '20240229')");
        p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("2 Befüllungen wurden importiert."));
        starten();
        QCOMPARE(p->koepfe(), 3);
        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(q, QStringLiteral("select Lnummer, nummer, datum1, Mengensumme, mengensumme2, kommastellenmenge, "
                                    "lagerstelle from \"Vorgänge\" where Art = 25 and nummer > 41 order by nummer"));
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toInt(), 42);
        QCOMPARE(q.value(2).toString(), QStringLiteral("20240301"));
        QCOMPARE(Currency::fromSql(q.value(3)), Currency::fromInt(3000));
        QCOMPARE(Currency::fromSql(q.value(4)), Currency::fromInt(700)); // 2000 x 30 % + 1000 x 10 %
        QCOMPARE(q.value(5).toInt(), 2);
        QCOMPARE(q.value(6).toLongLong(), p->mischer);
        const auto rows = p->bewegungen(q.value(0).toLongLong());
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(0).value("artikel").toLongLong(), p->mais);
        QCOMPARE(Currency::fromSql(rows.at(0).value("mengeist")), Currency::fromInt(2)); // t: factor 1000
        QCOMPARE(rows.at(1).value("lagerstelle").toLongLong(), p->silo);
        QCOMPARE(rows.at(2).value("artikel").toLongLong(), p->guelle);
        // Entry 3 is the second row: numbered without the gap.
        QCOMPARE(rows.at(0).value("position").toInt(), 1);
        QCOMPARE(rows.at(2).value("laufnummer").toInt(), 2);
        QCOMPARE(rows.at(2).value("position").toInt(), 2);
        QCOMPARE(Currency::fromSql(rows.at(2).value("mengeist")), Currency::fromInt(1000));
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toInt(), 43);
        const auto zweiter = p->bewegungen(q.value(0).toLongLong());
        QCOMPARE(Currency::fromSql(zweiter.at(0).value("mengeist")), Currency::fromRaw(12300));
        QVERIFY(logtexte().contains(QStringLiteral("Befüllung: 1 MAIS       2000")));
        QVERIFY(logtexte().contains(QStringLiteral("Speichern: Bewegung 3 GUELLE      1000")));
        QCOMPARE(logtexte().constLast(), QStringLiteral("Ende Import ") + QString(40, u'-'));
        QVERIFY(mitschrift->endsWith(VorluxTelegramm::telegramEnd() + "|zu"));

        // A run without new days shows the journal every period again; it stored nothing, so
        // nothing is announced.
        JournalProbe journal;
        sim.rahmen.clear();
        p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keine neuen Befüllungen"));
        starten();
        QCOMPARE(p->koepfe(), 3);
        QCOMPARE(journal.rufe, QStringList({"periodeAlle"}));
        QCOMPARE(anfragen(0xF1, 1), 1);
        QCOMPARE(anfragen(0xF2, 1), 0);
        QCOMPARE(sim.rahmen.constFirst(), VorluxTelegramm::telegramStart());
        QCOMPARE(sim.rahmen.constLast(), VorluxTelegramm::telegramEnd());
    }

    // The ways a run ends early: what the user is told, what the controller got, what stays booked.
    void abbrueche_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<int>("koepfe");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QString>("logzeile");
        QTest::newRow("silent controller") << "stumm" << 0 << "keine neuen"
                                           << "Abbruch: keine Antwort";
        QTest::newRow("impossible date") << "datum" << 0 << "keine neuen"
                                         << "Abbruch: keine Antwort";
        QTest::newRow("two short replies, then fine") << "kurz" << 2 << "2 Befüllungen"
                                                      << "Anfrage Datum 1 Versuch 3";
        QTest::newRow("unknown component") << "unbekannt" << 0 << "XY        \n\nDieser Befüllungsartikel"
                                           << "Artikel nicht gefunden: XY        ";
        QTest::newRow("unit without factor") << "faktor" << 1 << "\n\n11: Division durch Null"
                                             << "Abbruch Import " + QString(40, u'*');
        QTest::newRow("port refused") << "port" << 0 << "\n\n8002: "
                                      << "Abbruch Import " + QString(40, u'*');
        QTest::newRow("no mixer") << "mischer" << 0 << "\n\n3021: "
                                  << "Abbruch Import " + QString(40, u'*');
    }
    void abbrueche()
    {
        QFETCH(QString, fall);
        QFETCH(int, koepfe);
        QFETCH(QString, meldung);
        QFETCH(QString, logzeile);
        if (fall == u"stumm")
            sim.verhalten = VorluxSimulator::Verhalten::Stumm;
        else if (fall == u"datum")
            sim.verhalten = VorluxSimulator::Verhalten::FalschesDatum;
        else if (fall == u"kurz") {
            sim.verhalten = VorluxSimulator::Verhalten::Kurz;
            sim.stoerungen = 2;
        } else if (fall == u"unbekannt")
            sim.tage.append({QDate(2024, 3, 3), {eintrag("XY", 5)}});
        else if (fall == u"faktor")
            p->exec("update Einheiten set faktor = 0 where Lnummer = ?", {p->tonne});
        else if (fall == u"port")
            oeffnen = false;
        else if (fall == u"mischer")
            p->exec("update Lagerstellen set Art = 0");
        // Day 2 books MAIS in t, so a factor of 0 fails day 2 only: move day 1 to kg components.
        if (fall == u"faktor")
            sim.tage[0].eintraege = {eintrag("GUELLE", 1000)};
        JournalProbe journal;
        p->env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        starten();
        QCOMPARE(p->koepfe(), koepfe);
        // A run that gets no (more) answers ends as usual, with every period shown again; one
        // that fails leaves the journal's period as it was. The feedings a run committed, also
        // before it failed, are announced once as a batch, after it.
        const bool regulaer = fall == u"stumm" || fall == u"datum" || fall == u"kurz";
        QStringList gehoert = regulaer ? QStringList({"periodeAlle"}) : QStringList();
        if (koepfe > 0)
            gehoert << QStringLiteral("gespeichert 25 0");
        QCOMPARE(journal.rufe, gehoert);
        const QStringList l = logtexte();
        QVERIFY2(l.contains(logzeile), qPrintable(l.join(u'\n')));
        if (fall == u"port") {
            QVERIFY(mitschrift->isEmpty());
            QCOMPARE(l, QStringList({QStringLiteral("Beginn Import ") + QString(40, u'-'),
                                     QStringLiteral("Senden: 02 F7 3F 39 03"), logzeile}));
        } else {
            QVERIFY(mitschrift->endsWith(VorluxTelegramm::telegramEnd() + "|zu"));
        }
        if (fall == u"stumm")
            QCOMPARE(anfragen(0xF1, 1), 10);
        if (fall == u"unbekannt")
            QCOMPARE(l.mid(l.size() - 3), QStringList({logzeile, QStringLiteral("Senden: 02 F7 3F 39 03"),
                                                       QStringLiteral("Abbruch Import ") + QString(40, u'*')}));
    }

    // The controller falls silent after entry 7 of day 3: the days before it are booked, day 3 is
    // not (half a day would never be completed), the run says it was cut short and asks for no
    // later day. The next run, with the controller answering, asks for day 3 again and books it:
    // every entry of every day is booked once.
    void verstummtMittenImTag()
    {
        QList<E> dritter;
        for (quint32 i = 1; i <= 10; ++i)
            dritter << eintrag(i % 2 ? "GUELLE" : "MAIS", 1000 * i);
        sim.tage = {{QDate(2024, 4, 1), {eintrag("GUELLE", 500), eintrag("MAIS", 3000)}},
                    {QDate(2024, 4, 2), {eintrag("GUELLE", 700)}},
                    {QDate(2024, 4, 3), dritter},
                    {QDate(2024, 4, 4), {eintrag("MAIS", 2000)}}};
        sim.verstummtNach = {3, 7};
        p->env.dialogs().expectMessage(Dialogs::Answer::Ok,
                                       QStringLiteral("2 Befüllungen wurden importiert.\n\nDer Fütterungsrechner hat "
                                                      "mitten in einem Tag nicht mehr geantwortet"));
        starten();
        QCOMPARE(p->env.dialogs().pending(), 0);
        QCOMPARE(gebucht(), (QStringList{"20240401 GUELLE 500", "20240401 MAIS 3000", "20240402 GUELLE 700"}));
        QCOMPARE(anfragen(0xF2, 3), 7 + BioVorluxImport::Versuche);
        QCOMPARE(anfragen(0xF1, 4), 0);
        const QStringList l = logtexte();
        QVERIFY(l.contains(QStringLiteral("Abbruch: keine Antwort")));
        QVERIFY(!l.contains(QStringLiteral("Speichern: Vorgang 3 20240403")));
        QCOMPARE(l.constLast(), QStringLiteral("Ende Import ") + QString(40, u'-'));
        QVERIFY(mitschrift->endsWith(VorluxTelegramm::telegramEnd() + "|zu"));

        sim.verstummt = false;
        sim.verstummtNach = {};
        p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("2 Befüllungen wurden importiert."));
        starten();
        QCOMPARE(p->env.dialogs().pending(), 0);
        QVERIFY(!p->env.dialogs().texts().constLast().contains(QStringLiteral("nicht mehr geantwortet")));
        QStringList erwartet{"20240401 GUELLE 500", "20240401 MAIS 3000", "20240402 GUELLE 700"};
        for (quint32 i = 1; i <= 10; ++i)
            erwartet << QStringLiteral("20240403 %1 %2").arg(i % 2 ? "GUELLE" : "MAIS").arg(1000 * i);
        erwartet << "20240404 MAIS 2000";
        QCOMPARE(gebucht(), erwartet);
    }

    // "Abbrechen" between two days: while the days are asked for, the transfer ends properly and
    // the days wholly received are booked; while they are booked, the days booked so far stay.
    // Either way the next run books the rest and nothing twice.
    void fortschritt_data()
    {
        QTest::addColumn<QString>("stopAt");
        QTest::addColumn<QStringList>("zuerst");
        QTest::addColumn<QStringList>("box");
        QTest::newRow("while asking")
            << "Tag 3 vom Fütterungsrechner abfragen" << QStringList{"20240301 MAIS 2000", "20240302 MAIS 1500"}
            << QStringList{"Tag 1 vom Fütterungsrechner abfragen 0", "Tag 2 vom Fütterungsrechner abfragen 0",
                           "Tag 3 vom Fütterungsrechner abfragen 1", "Tag 1 buchen 90", "Tag 2 buchen 90"};
        QTest::newRow("while booking") << "Tag 2 buchen" << QStringList{"20240301 MAIS 2000"}
                                       << QStringList{"Tag 1 vom Fütterungsrechner abfragen 0",
                                                      "Tag 2 vom Fütterungsrechner abfragen 0",
                                                      "Tag 3 vom Fütterungsrechner abfragen 1",
                                                      "Tag 4 vom Fütterungsrechner abfragen 2", "Tag 1 buchen 90",
                                                      "Tag 2 buchen 90"};
    }
    void fortschritt()
    {
        QFETCH(QString, stopAt);
        QFETCH(QStringList, zuerst);
        QFETCH(QStringList, box);
        sim.tage = {{QDate(2024, 3, 1), {eintrag("MAIS", 2000)}},
                    {QDate(2024, 3, 2), {eintrag("MAIS", 1500)}},
                    {QDate(2024, 3, 3), {eintrag("GUELLE", 700)}}};
        {
            RecordingProgressBoxes boxen;
            boxen.stopAt = stopAt;
            p->env.dialogs().expectMessage(
                Dialogs::Answer::Ok,
                QStringLiteral("%1 Befüllungen wurden importiert.\n\nDer Import wurde auf Wunsch beendet")
                    .arg(zuerst.size()));
            starten();
            QCOMPARE(p->env.dialogs().pending(), 0);
            QCOMPARE(boxen.log.mid(1, box.size()), box);
            QCOMPARE(boxen.log.constFirst(), QStringLiteral("open Import vom Fütterungsrechner"));
            QCOMPARE(boxen.log.constLast(), QStringLiteral("close"));
        }
        QCOMPARE(gebucht(), zuerst);
        QVERIFY(mitschrift->endsWith(VorluxTelegramm::telegramEnd() + "|zu"));

        p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("%1 Befüllungen wurden importiert.")
                                                                .arg(3 - zuerst.size()));
        starten();
        QCOMPARE(p->env.dialogs().pending(), 0);
        QCOMPARE(gebucht(), (QStringList{"20240301 MAIS 2000", "20240302 MAIS 1500", "20240303 GUELLE 700"}));
    }

    // Over a real port: the controller at the far end of a pseudo-terminal sees the exact frames.
    void ueber_pty()
    {
        Waiter::useVirtualClock(false);
        PtyTerminal pty;
        if (pty.geraet().isEmpty())
            QSKIP("no pseudo-terminal here");
        qputenv("FERMO_SERIAL_COM3", pty.geraet().toLocal8Bit());
        sim.tage = {{QDate(2024, 5, 6), {eintrag("MAIS", 1500)}}};
        pty.befehlslaenge = &VorluxSimulator::rahmenende;
        pty.antwort = [this](const QByteArray &b) { return sim.antwort(b); };
        // The test holds the far end open too, so that the import's close does not hang it up
        // before the bytes are read.
        const int halten = ::open(pty.geraet().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        QVERIFY(halten >= 0);
        PortLine com;
        BioVorluxImport import(com, PlantDb::plantDatabase());
        import.setWartezeit(40);
        QTimer::singleShot(0, &pty, [&pty] { pty.horchen(); });
        import.gespraech();
        qunsetenv("FERMO_SERIAL_COM3");
        QCOMPARE(import.tage()[1].datum, QStringLiteral("20240506"));
        QCOMPARE(import.tage()[1].mengensumme, Currency::fromInt(1500));
        QByteArray erwartet = VorluxTelegramm::telegramStart() + VorluxTelegramm::dateRequest(1);
        for (int k = 1; k <= 20; ++k)
            erwartet += VorluxTelegramm::fillingRequest(k, 1);
        for (int a = 1; a <= 10; ++a)
            erwartet += VorluxTelegramm::dateRequest(2);
        erwartet += VorluxTelegramm::telegramEnd();
        QTRY_COMPARE(pty.empfangen.toHex(' '), erwartet.toHex(' '));
        ::close(halten);
    }
};

QTEST_MAIN(tst_biovorluximport)
#include "tst_biovorluximport.moc"
