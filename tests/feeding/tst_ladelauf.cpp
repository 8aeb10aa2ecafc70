#include "feedingplant.h"

#include "common/journaldevicehost.h"
#include "feeding/ladelauf.h"
#include "platform/waiter.h"
#include "support/fakefeedingpause.h"
#include "support/fakeserialline.h"
#include "support/funkdisplaysimulator.h"
#include "support/ptyterminal.h"

#include <QTest>
#include <QTimer>

#include <memory>

namespace FP = FunkdisplayProtokoll;
using JT = JournalDeviceHost::Timer;

// Loading runs on the journal's devices: the radio display is a simulator that keeps the screen,
// the mixer scale a line fed with telegrams, the feeding pause a fake, and every wait runs on the
// virtual clock. A run is scripted as keys and weights; the test reads the screen and the booked
// feeding.
class tst_ladelauf : public QObject
{
    Q_OBJECT

    std::unique_ptr<FeedingPlant> p;
    std::unique_ptr<JournalDeviceHost> host;
    FakeFeedingPause::Zustand pause;
    FunkdisplaySimulator sim;
    qint64 roggen = 0;

    Ladelauf &lauf() { return Ladelauf::von(*host); }
    FakeSerialLine &display() { return static_cast<FakeSerialLine &>(host->comfunkdisplay()); }
    FakeSerialLine &mischer() { return static_cast<FakeSerialLine &>(host->commischerwaage()); }

    void rezept(const QList<QVariant> &plaetze)
    {
        for (int i = 1; i <= 10; ++i)
            p->exec(qPrintable(QStringLiteral("update Einstellungen set \"Befüllungsartikel%1\" = ?").arg(i)),
                    {i <= plaetze.size() ? plaetze[i - 1] : QVariant()});
    }
    void taste(quint8 code)
    {
        display().antworten(QByteArray(1, char(code)));
        host->tick(JT::Funkdisplay);
    }
    // Ten telegrams of the weight, read by one tick of the scale's timer.
    void wiegen(qint64 kg)
    {
        mischer().antworten(
            (MixerScale::Stx + QByteArray::number(kg).rightJustified(MixerScale::TextLength, ' ')).repeated(10));
        host->tick(JT::MixerScale);
    }
    // "w500" weighs 500 kg, "S" touches Start, "N" touches ">>", "NN" touches it twice before the
    // key timer's next tick, "F" is a tick of the pause watch once the server has paused the feed-in.
    void spielen(const QString &skript)
    {
        for (const QString &schritt : skript.split(u' ', Qt::SkipEmptyParts)) {
            if (schritt.startsWith(u'w')) {
                wiegen(schritt.mid(1).toLongLong());
            } else if (schritt == u"S") {
                taste(FP::TasteStart);
            } else if (schritt == u"N") {
                taste(FP::KeyNext);
            } else if (schritt == u"NN") {
                display().antworten(QByteArray(2, char(FP::KeyNext)));
                host->tick(JT::Funkdisplay);
            } else if (schritt == u"F") {
                pause.freigabe = 1;
                host->tick(JT::Pausierungskontrolle);
            }
        }
    }
    // The booked rows, "kürzel position mengeist", the row into the mixer first.
    QStringList zeilen()
    {
        QStringList r;
        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(q, QStringLiteral("select a.\"kürzel\", b.position, b.laufnummer, b.mengeist, b.Richtung, "
                                    "b.lagerstelle from Bewegungen b join Artikel a on a.Lnummer = b.artikel "
                                    "order by b.Lnummer"));
        while (q.next()) {
            r << QStringLiteral("%1 %2 %3")
                     .arg(q.value(0).toString(), q.value(1).toString(),
                          QString::number(Currency::fromSql(q.value(3)).toDouble()));
            if (q.value(1) != q.value(2))
                r << QStringLiteral("laufnummer differs");
        }
        return r;
    }

private slots:
    void init()
    {
        p = std::make_unique<FeedingPlant>();
        roggen = p->artikel("12");
        p->exec("update Artikel set kurzbezeichnung = \"kürzel\"");
        p->exec("update Artikel set kurzbezeichnung = 'Roggen' where Lnummer = ?", {roggen});
        rezept({p->mais, p->guelle});
        pause = {};
        FakeFeedingPause::installieren(&pause);
        sim = {};
        JournalDeviceHost::lineFactory() = [this] {
            auto l = std::make_unique<FakeSerialLine>();
            l->geraet = [this](const QByteArray &b) {
                // Only the display's line is ever written to.
                sim.empfangen(b);
                return QByteArray();
            };
            return l;
        };
        Ladelauf::registrieren();
        Waiter::useVirtualClock(true);
        host = std::make_unique<JournalDeviceHost>();
        JournalDeviceHost::Devices g;
        g.funkdisplayverwenden = 1;
        g.Comportfunkdisplay = 0;
        g.Comportmischer = 1;
        host->launch(g);
    }
    void cleanup()
    {
        host.reset();
        Waiter::useVirtualClock(false);
        JournalDeviceHost::lineFactory() = [] { return std::make_unique<PortLine>(); };
        p.reset();
    }

    // The journal opens the display released: the pause is lifted, the idle screen with the unit
    // and both keys is drawn, and the key timer runs. Not released, the waiting text stands
    // without keys, and the key timer runs all the same.
    void bildschirm_data()
    {
        QTest::addColumn<int>("freigabe");
        QTest::newRow("released") << 1;
        QTest::newRow("waiting") << 0;
    }
    void bildschirm()
    {
        QFETCH(int, freigabe);
        QCOMPARE(pause.befehle, QList<int>{FeedingPause::PauseAus});
        QCOMPARE(mischer().settings, MixerScale::Setting);
        QCOMPARE(display().settings, FP::Setting);
        host->FunkdisplayFreigabe = freigabe;
        host->timer(JT::Funkdisplay)->stop();
        const qint64 vorher = Waiter::now();
        lauf().funkdisplayinit();
        QVERIFY(Waiter::now() - vorher >= 300);
        QCOMPARE(sim.touch, (QStringList{"TR", "TI1", "TS1"}));
        QVERIFY(host->timer(JT::Funkdisplay)->isActive());
        QCOMPARE(sim.unlesbar, 0);
        if (freigabe) {
            QCOMPARE(sim.texte.size(), 1);
            QCOMPARE(sim.an(95, 60), QStringLiteral("kg"));
            QCOMPARE(sim.tasten.size(), 2);
            QCOMPARE(sim.tasten[0].beschriftung, QStringLiteral("Start"));
            QCOMPARE(sim.tasten[0].antwort, 1);
            QCOMPARE(sim.tasten[0].schrift, (FunkdisplaySimulator::Schrift{3, 1, 2}));
            QCOMPARE(sim.tasten[1].beschriftung, QStringLiteral(">>"));
            QCOMPARE(sim.tasten[1].antwort, 2);
            QCOMPARE(sim.tasten[1].schrift, (FunkdisplaySimulator::Schrift{3, 2, 3}));
        } else {
            QCOMPARE(sim.texte.size(), 3);
            QCOMPARE(sim.an(15, 5), QStringLiteral("Freigabe..."));
            QCOMPARE(sim.an(40, 35), QStringLiteral("bitte"));
            QCOMPARE(sim.an(35, 50), QStringLiteral("warten"));
            QVERIFY(sim.tasten.isEmpty());
        }
    }

    // The two fields of a run: the loaded quantity in five places and the name in ten.
    void felder_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("menge");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("gewicht");
        QTest::addColumn<QString>("mengentext");
        QTest::addColumn<QString>("namenstext");
        QTest::newRow("nothing loaded") << 1 << "MAIS" << qint64(0) << qint64(700) << qint64(700) << "    0"
                                        << "MAIS      ";
        QTest::newRow("earlier visits count") << 1 << "MAIS" << qint64(100) << qint64(700) << qint64(720) << "  120"
                                              << "MAIS      ";
        QTest::newRow("lighter mixer") << 2 << "Roggenschrot" << qint64(0) << qint64(700) << qint64(680) << "  -20"
                                       << "Roggenschr";
        QTest::newRow("last five digits") << 1 << " abc " << qint64(123000) << qint64(0) << qint64(456) << "23456"
                                          << "abc       ";
        QTest::newRow("no run") << 0 << "MAIS" << qint64(5) << qint64(0) << qint64(100) << "     "
                                << "          ";
    }
    void felder()
    {
        QFETCH(int, position);
        QFETCH(QString, name);
        QFETCH(qint64, menge);
        QFETCH(qint64, start);
        QFETCH(qint64, gewicht);
        Ladelauf &l = lauf();
        const int k = position ? position : 1;
        l.FunkdisplayKurzbezeichnung[k] = name;
        l.FunkdisplayMenge[k] = menge;
        l.FunkdisplayStartgewicht[k] = start;
        l.FunkdisplayGewicht() = gewicht;
        l.FunkdisplayPosition = position;
        l.funkdisplaygewichtanzeige();
        l.funkdisplaymaterialanzeige();
        QTEST(sim.an(90, 33, 'R'), "mengentext");
        QCOMPARE(sim.texte.value({90, 33, 'R'}).schrift, (FunkdisplaySimulator::Schrift{3, 3, 6}));
        QTEST(sim.an(0, 0), "namenstext");
        QCOMPARE(sim.texte.value({0, 0, 'L'}).schrift, (FunkdisplaySimulator::Schrift{3, 2, 3}));
    }

    // The recipe's usable slots become the components, in slot order and without gaps.
    void komponenten()
    {
        // The built-in article "0" has a short name, but stands for no component.
        p->exec("insert into Artikel (\"kürzel\", kurzbezeichnung, bezeichnung, aktiv) values "
                "('LEER', '   ', 'Ohne Kurzname', 1)");
        rezept({QVariant(), p->mais, p->artikel("0"), p->artikel("LEER"), p->guelle, 999999, p->mais});
        Ladelauf &l = lauf();
        l.FunkdisplayMenge[4] = 77;
        l.funkdisplaystart();
        QCOMPARE(l.FunkdisplayAnzahl, 3);
        QCOMPARE(QList<qint64>(l.FunkdisplayArtikel.begin() + 1, l.FunkdisplayArtikel.begin() + 5),
                 (QList<qint64>{p->mais, p->guelle, p->mais, 0}));
        QCOMPARE(l.FunkdisplayKurzbezeichnung[2], QStringLiteral("GUELLE"));
        QCOMPARE(l.FunkdisplayMenge[4], 0);
        QVERIFY(host->timer(JT::MixerScale)->isActive());
    }

    // Scripted runs from the Start key to the booking: what was loaded per component and what
    // the feeding holds.
    void laeufe_data()
    {
        QTest::addColumn<QString>("skript");
        QTest::addColumn<QStringList>("komponenten");
        QTest::addColumn<int>("stellen");
        QTest::addColumn<QStringList>("gebucht");
        QTest::addColumn<double>("summe");
        QTest::addColumn<double>("trocken");
        const QStringList zwei{"MAIS", "GUELLE"}, drei{"MAIS", "GUELLE", "12"};
        QTest::newRow("two components") << "w1000 S F w1500 N w1800 S" << zwei << 2
                                        << QStringList{"MAIS 1 0.5", "MAIS 1 0.5", "GUELLE 2 300", "GUELLE 2 300"}
                                        << 800.0 << 180.0;
        QTest::newRow("a second visit adds up")
            << "w0 S F w400 N w600 N w900 S" << zwei << 2
            << QStringList{"MAIS 1 0.7", "MAIS 1 0.7", "GUELLE 2 200", "GUELLE 2 200"} << 900.0 << 230.0;
        QTest::newRow("lighter mixer books a negative quantity")
            << "w1000 S F w1500 N w1300 S" << zwei << 2
            << QStringList{"MAIS 1 0.5", "MAIS 1 0.5", "GUELLE 2 -200", "GUELLE 2 -200"} << 300.0 << 130.0;
        QTest::newRow("nothing loaded on one component: no row, no gap")
            << "w0 S F w850 N N w1000 S" << drei << 2
            << QStringList{"MAIS 1 0.85", "MAIS 1 0.85", "12 2 0.15", "12 2 0.15"} << 1000.0 << 292.5;
        // Both touches are read in that tick, in order.
        QTest::newRow("two touches before one tick")
            << "w0 S F w850 NN w1000 S" << drei << 2
            << QStringList{"MAIS 1 0.85", "MAIS 1 0.85", "12 2 0.15", "12 2 0.15"} << 1000.0 << 292.5;
        // 40 kg are 0.0 t at one decimal: still booked, since something was loaded.
        QTest::newRow("loaded, but 0 in the article's unit")
            << "w0 S F w40 N w1040 S" << QStringList{"12", "GUELLE"} << 1
            << QStringList{"12 1 0", "12 1 0", "GUELLE 2 1000", "GUELLE 2 1000"} << 1040.0 << 100.0;
        QTest::newRow("nothing loaded") << "w500 S F S" << zwei << 2 << QStringList{} << 0.0 << 0.0;
        QTest::newRow("loads that cancel out")
            << "w1000 S F w1500 N w1000 S" << zwei << 2 << QStringList{} << 0.0 << 0.0;
    }
    void laeufe()
    {
        QFETCH(QString, skript);
        QFETCH(QStringList, komponenten);
        QFETCH(QStringList, gebucht);
        p->exec("insert into \"Vorgänge\" (Art, nummer, datum1) values (25, 41, '20240229')");
        QVariantList artikel;
        for (const QString &k : komponenten)
            artikel << p->artikel(qPrintable(k));
        rezept(artikel);
        spielen(skript);
        QCOMPARE(zeilen(), gebucht);
        QCOMPARE(lauf().FunkdisplayPosition, 0);
        QVERIFY(!host->timer(JT::MixerScale)->isActive());
        QCOMPARE(pause.befehle, (QList<int>{FeedingPause::PauseAus, FeedingPause::PauseAn, FeedingPause::PauseAus}));
        // The display is back at rest: "Start" over the key, both fields blank.
        QCOMPARE(sim.an(124, 12), QStringLiteral("Start"));
        QCOMPARE(sim.an(90, 33, 'R'), QStringLiteral("     "));
        QCOMPARE(sim.an(0, 0), QString(10, u' '));
        if (gebucht.isEmpty()) {
            QCOMPARE(p->koepfe(), 1);
            return;
        }
        QCOMPARE(p->koepfe(), 2);
        const qint64 kopf =
            p->wert("select Lnummer from \"Vorgänge\" where Art = 25 order by Lnummer desc limit 1").toLongLong();
        const QSqlRecord k = p->kopf(kopf);
        QCOMPARE(k.value("nummer").toInt(), 42);
        QCOMPARE(k.value("Datum1").toString(), QStringLiteral("20240305"));
        QCOMPARE(k.value("lagerstelle").toLongLong(), p->mischer);
        QTEST(k.value("kommastellenmenge").toInt(), "stellen");
        QTEST(Currency::fromSql(k.value("Mengensumme")).toDouble(), "summe");
        QTEST(Currency::fromSql(k.value("mengensumme2")).toDouble(), "trocken");
        const QList<QSqlRecord> b = p->bewegungen(kopf);
        QCOMPARE(b[0].value("Richtung").toInt(), 1);
        QCOMPARE(b[0].value("lagerstelle").toLongLong(), p->mischer);
        QCOMPARE(b[1].value("Richtung").toInt(), 0);
        QCOMPARE(b[1].value("lagerstelle").toLongLong(), p->silo);
        QCOMPARE(b[1].value("Zeit").toString(), QStringLiteral("083000"));
    }

    // The server keeps the feed-in going: every tick asks again and redraws the waiting screen.
    // Once it pauses, the run starts from the weight the scale reads after the settling wait.
    void freigabe()
    {
        taste(FP::TasteStart);
        QVERIFY(host->timer(JT::Pausierungskontrolle)->isActive());
        for (int i = 0; i < 3; ++i)
            host->tick(JT::Pausierungskontrolle);
        QCOMPARE(sim.an(15, 5), QStringLiteral("Freigabe..."));
        QVERIFY(sim.tasten.isEmpty());
        QCOMPARE(pause.abfragen, 3);
        QCOMPARE(sim.geloescht, 5);
        QCOMPARE(lauf().FunkdisplayPosition, 0);
        QVERIFY(host->timer(JT::Pausierungskontrolle)->isActive());

        wiegen(100);
        Waiter::after(1000, [this] { wiegen(640); });
        pause.freigabe = 1;
        host->tick(JT::Pausierungskontrolle);
        QVERIFY(!host->timer(JT::Pausierungskontrolle)->isActive());
        QCOMPARE(lauf().FunkdisplayPosition, 1);
        QCOMPARE(lauf().FunkdisplayStartgewicht[1], 640);
        QCOMPARE(sim.an(122, 12), QStringLiteral(" Stop "));
        QCOMPARE(sim.an(0, 0), QStringLiteral("MAIS      "));
        QCOMPARE(sim.an(90, 33, 'R'), QStringLiteral("    0"));
        wiegen(700);
        QCOMPARE(sim.an(90, 33, 'R'), QStringLiteral("   60"));

        // The journal closes: every device timer stops, the display is cleared, both ports close.
        taste(FP::TasteStart);
        taste(FP::TasteStart);
        QVERIFY(host->timer(JT::Pausierungskontrolle)->isActive());
        host->closeRadioDisplay();
        for (JT t : {JT::Funkdisplay, JT::MixerScale, JT::Pausierungskontrolle})
            QVERIFY(!host->timer(t)->isActive());
        QVERIFY(!display().isOpen() && !mischer().isOpen());
    }

    // A booking that fails is taken back whole, reported once, and leaves the run idle: the next
    // Start asks for a new run instead of booking the old one again.
    void fehlschlag_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("no mixer") << "update Lagerstellen set Art = 0 where Art = 1";
        QTest::newRow("unit without factor") << "update Einheiten set faktor = 0 where nummer = 62";
        QTest::newRow("row refused after the head")
            << "create temp trigger voll before insert on Bewegungen when new.Richtung = 0 "
               "begin select raise(abort, 'voll'); end";
        QTest::newRow("article deleted") << "delete from Artikel where \"kürzel\" = 'GUELLE'";
    }
    void fehlschlag()
    {
        QFETCH(QString, sql);
        spielen("w1000 S F w1500 N w1800");
        p->exec(qPrintable(sql));
        const int bewegungen = p->alleBewegungen();
        p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Der Ladelauf wurde abgebrochen."));
        taste(FP::TasteStart);
        p->alleMeldungen();
        QCOMPARE(p->env.dialogs().shown().size(), 1);
        QCOMPARE(p->koepfe(), 0);
        QCOMPARE(p->alleBewegungen(), bewegungen);
        QCOMPARE(lauf().FunkdisplayPosition, 0);
        QVERIFY(!host->timer(JT::MixerScale)->isActive());
        QCOMPARE(pause.befehle.last(), FeedingPause::PauseAus);
        QCOMPARE(sim.an(95, 60), QStringLiteral("kg"));
        QCOMPARE(sim.tasten.size(), 2);
        taste(FP::TasteStart);
        QCOMPARE(pause.befehle.last(), FeedingPause::PauseAn);
        QCOMPARE(p->koepfe(), 0);
    }

    // A whole run over real ports on their real timers: the display and the scale at the far
    // ends of two pseudo-terminals (the scale's 7E2 is refused there and the line runs as it
    // opened). The display gets exactly the bytes of the idle screen and of the run's end.
    void ueber_pty()
    {
        PtyTerminal anzeige, waage;
        if (anzeige.geraet().isEmpty() || waage.geraet().isEmpty())
            QSKIP("no pseudo-terminal here");
        host.reset();
        qputenv("FERMO_SERIAL_COM7", anzeige.geraet().toLocal8Bit());
        qputenv("FERMO_SERIAL_COM8", waage.geraet().toLocal8Bit());
        anzeige.befehlslaenge = &FunkdisplaySimulator::befehlslaenge;
        anzeige.antwort = [this](const QByteArray &b) {
            sim.befehl(b);
            return QByteArray();
        };
        JournalDeviceHost::lineFactory() = [] { return std::make_unique<PortLine>(); };
        pause = {};
        sim = {};
        host = std::make_unique<JournalDeviceHost>();
        JournalDeviceHost::Devices g;
        g.funkdisplayverwenden = 1;
        g.Comportfunkdisplay = 6;
        g.Comportmischer = 7;
        QTimer::singleShot(0, &anzeige, [&anzeige] { anzeige.horchen(); });
        host->launch(g);
        qunsetenv("FERMO_SERIAL_COM7");
        qunsetenv("FERMO_SERIAL_COM8");
        const QByteArray ruhe = FP::loeschen() + FP::fontCommand(3, 2, 2) +
                                FP::textLinks(95, 60, QStringLiteral("kg")) + FP::touchTR() + FP::touchTI() +
                                FP::touchTS() + FP::fontCommand(3, 1, 2) +
                                FP::touchTaste(7, 16, 1, 2, QStringLiteral("Start")) + FP::fontCommand(3, 2, 3) +
                                FP::touchTaste(23, 32, 2, 2, QStringLiteral(">>"));
        QTRY_COMPARE(anzeige.empfangen.toHex(' '), ruhe.toHex(' '));

        const auto gewicht = [&waage](const char *kg) {
            return waage.senden((MixerScale::Stx + QByteArray(kg).rightJustified(10, ' ')).repeated(10));
        };
        QVERIFY(anzeige.senden("\x01"));
        QTRY_COMPARE(pause.befehle, (QList<int>{FeedingPause::PauseAus, FeedingPause::PauseAn}));
        pause.freigabe = 1;
        QTRY_COMPARE(lauf().FunkdisplayPosition, 1);
        QVERIFY(gewicht("500.0"));
        QTRY_COMPARE(sim.an(90, 33, 'R'), QStringLiteral("  500"));
        QVERIFY(anzeige.senden("\x02"));
        QTRY_COMPARE(lauf().FunkdisplayPosition, 2);
        QVERIFY(gewicht("  800"));
        QTRY_COMPARE(sim.an(90, 33, 'R'), QStringLiteral("  300"));
        const qsizetype bisher = anzeige.empfangen.size();
        QVERIFY(anzeige.senden("\x01"));
        const QByteArray ende = FP::fontCommand(3, 1, 2) + FP::textLinks(124, 12, QStringLiteral("Start")) +
                                FP::fontCommand(3, 3, 6) + FP::textRight(90, 33, QStringLiteral("     ")) +
                                FP::fontCommand(3, 2, 3) + FP::textLinks(0, 0, QString(10, u' '));
        QTRY_COMPARE(anzeige.empfangen.mid(bisher).toHex(' '), ende.toHex(' '));
        QCOMPARE(zeilen(), (QStringList{"MAIS 1 0.5", "MAIS 1 0.5", "GUELLE 2 300", "GUELLE 2 300"}));
        QCOMPARE(pause.befehle.last(), FeedingPause::PauseAus);
    }
};

QTEST_MAIN(tst_ladelauf)
#include "tst_ladelauf.moc"
