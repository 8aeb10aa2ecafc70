// Feeding: the feeding document, the controller import and the loading run.
#include "benchsupport.h"
#include "registry.h"

#include "../tests/support/fakeserialline.h"
#include "../tests/support/mischerwaagesimulator.h"
#include "../tests/support/vorluxsimulator.h"
#include "common/datacontrol.h"
#include "common/journaldevicehost.h"
#include "common/plantdb.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "documents/wiegungenfiltern.h"
#include "feeding/befuellung.h"
#include "feeding/biovorluximport.h"
#include "feeding/feedingstore.h"
#include "feeding/ladelauf.h"
#include "masterdata/artikel.h"
#include "operations/tankungimport.h"
#include "plant/schema.h"
#include "platform/currency.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/recordeditor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QSqlQuery>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

namespace {

// A feeding of 500 components (1,000 movement rows): written by the feeding document's writer
// against a bare transaction inserting the same head and rows, and loaded by the feeding window
// (open for a change in a work area) against the bare SELECT of its head and rows by key.
int feedingBench(const QString &folder)
{
    // Nothing has been opened by this function yet when the setup fails, so it returns 1 directly.
    // The code below relies on the setup, because it takes the plant database as already open.
    if (!editorAnlage(folder, QStringLiteral("befuellung")))
        return 1;
    const QSqlDatabase db = PlantDb::plantDatabase();
    Db::exec(db, QStringLiteral(
                     "insert into Lagerstellen (nummer, bezeichnung, aktiv, Art) values (901, 'BMischer', 1, 1)"));
    Db::exec(db,
             QStringLiteral("insert into Artikel (\"kürzel\", bezeichnung, aktiv, komponente, Einheit, TM, kommamenge) "
                            "values ('BKOMP', 'Komponente', 1, 1, ?, 300000, 2)"),
             {g().StdLNrEinheiten});
    QSqlQuery q(db);
    // Two scalar subselects put both keys into one row. A key that is not found arrives as NULL,
    // which toLongLong turns into 0.
    Db::query(q, QStringLiteral("select (select lnummer from Artikel where \"kürzel\" = 'BKOMP'), "
                                "(select lnummer from Lagerstellen where bezeichnung = 'BMischer')"));
    q.next();
    const qint64 artikel = q.value(0).toLongLong(), mischer = q.value(1).toLongLong();
    // Releases the read statement before the timed writes start on the same connection.
    q.finish();
    const int anzahl = 500;
    FeedingStore::Feeding f = FeedingStore::ausFenster(4, 0);
    f.datum1 = QStringLiteral("20240305");
    f.mischer = mischer;
    f.kommastellenmenge = 2;
    // Positions count from 1, and the two amounts move with the position, so the rows differ:
    // component 1 carries 2 and 1, component 500 carries 501 and 500. Each component becomes two
    // movement rows, which the return value checks at the end.
    for (int i = 1; i <= anzahl; ++i)
        f.components.append({i, artikel, 0, 0, 0, g().StdLNrEinheiten, Currency::fromInt(30), Currency::fromInt(i + 1),
                             Currency::fromInt(i), g().StdLNrLagerstellen});
    // Shared by both timed writers and raised before each write, so no number is used twice: the
    // five saves take 1 to 5 and the five bare inserts 6 to 10.
    double nummer = 0;
    qint64 key = 0;
    const double saveMs = timeMs(
        [&] {
            f.nummer = ++nummer;
            try {
                // Each run overwrites the key, so the last saved feeding is the one read back and
                // loaded below. An empty result sets the key to 0, while a DbError leaves the
                // previous run's key in place and the timing goes on.
                key = FeedingStore::write(db, f).value_or(0);
            } catch (const DbError &e) {
                std::fprintf(stderr, "feeding save: %s\n", qPrintable(e.text));
            }
        },
        5);
    // The comparison is built from what the writer really stored, so the bare insert writes the
    // same head and rows instead of a second, hand-made version of them.
    const GelesenerBeleg gelesen = belegLesen(db, key);
    const BareInsert plan = bareInsertOf(db, gelesen);
    const double bareInsertMs = timeMs([&] { belegBarEinfuegen(db, plan, ++nummer); }, 5);

    QMainWindow haupt;
    // Created without a parent; setCentralWidget makes the main window its owner, so it is not
    // deleted here.
    auto *flaeche = new QMdiArea;
    haupt.setCentralWidget(flaeche);
    haupt.resize(1400, 900);
    haupt.show();
    upcalls().mainWindow = [&haupt]() -> QWidget * { return &haupt; };
    befuellungFensterRegistrieren();
    const QString name = QStringLiteral("befüllung");
    g().JournalArt = 25;
    // The key and the change mode must be handed over before the launch, since launch itself
    // receives only the editor's name and title.
    JournalLink::handOver({name, 25, JournalLink::Aendern, key});
    auto *w = qobject_cast<befuellung *>(RecordEditor::launch(name, QStringLiteral("Befüllung")));
    QCoreApplication::processEvents();
    editorAktivieren(flaeche, w);
    // Without this check a window that stayed empty would give a very short load time that looks
    // like a good result.
    if (!w || w->positionArray().PositionenAnzahl() != anzahl) {
        std::fprintf(stderr, "feeding bench: the feeding was not loaded\n");
        return 1;
    }
    const double loadMs = timeMs(
        [&] {
            // repaint paints at once, so drawing counts towards the load time. With update the
            // painting would be left to a later event, outside the measurement.
            w->Laden();
            w->repaint();
        },
        5);
    const double bareSelectMs = timeMs([&] { belegBarLesen(db, key); }, 5);
    ratioLine(QStringLiteral("feeding saved"), saveMs, {{QStringLiteral("bare INSERT"), bareInsertMs}},
              QString::asprintf("(%d positions, %d rows)", anzahl, int(gelesen.zeilen.size())));
    ratioLine(QStringLiteral("feeding loaded by key"), loadMs, {{QStringLiteral("bare SELECT"), bareSelectMs}});
    // The editor is unloaded and pending events are handled while the database is still open; only
    // then is the plant closed.
    RecordEditor::unloadEditors({name});
    QCoreApplication::processEvents();
    PlantDb::schliessen();
    Dialogs::install(nullptr);
    // 500 components must have been read back as 1,000 movement rows, otherwise the times belong
    // to an incomplete document and the run counts as failed.
    return gelesen.zeilen.size() == 2 * anzahl ? 0 : 1;
}

// The feeding controller's import of 100 days x 20 components from the simulated controller with
// no waits: the booking (one transaction per day through the feeding document's writer, with its
// log lines) against bare per-day transactions inserting the same heads and rows.
int vorluxImportBench(const QString &folder)
{
    if (!editorAnlage(folder, QStringLiteral("vorluximport")))
        return 1;
    const QSqlDatabase db = PlantDb::plantDatabase();
    // Takes the mark off the storage places already there, so the one inserted next is the only
    // row with Art 1.
    Db::exec(db, QStringLiteral("update Lagerstellen set Art = 0 where Art = 1"));
    Db::exec(db, QStringLiteral(
                     "insert into Lagerstellen (nummer, bezeichnung, aktiv, Art) values (902, 'VMischer', 1, 1)"));
    Db::exec(db, QStringLiteral("insert into Einheiten (nummer, kurzbezeichnung, bezeichnung, faktor, aktiv) "
                                "values (902, 't', 'Tonne', 10000000, 1)"));
    VorluxSimulator sim;
    QList<VorluxSimulator::Eintrag> eintraege;
    for (int k = 1; k <= 20; ++k) {
        // Padded to two digits, VK01 to VK20. The same text is stored in the article's
        // Bezeichnungbiovorlux and sent by the simulator, so both sides carry identical names.
        const QString name = QStringLiteral("VK%1").arg(k, 2, 10, QLatin1Char('0'));
        Db::exec(
            db,
            QStringLiteral("insert into Artikel (\"kürzel\", bezeichnung, Bezeichnungbiovorlux, aktiv, komponente, "
                           "Einheit, TM, kommamenge, lagerstelle) values (?, ?, ?, 1, 1, "
                           "(select Lnummer from Einheiten where nummer = 902), 300000, 2, ?)"),
            {name, name, name, g().StdLNrLagerstellen});
        eintraege.append({VorluxSimulator::name(name.toLatin1().constData()), quint32(1000 + 37 * k)});
    }
    // Every day gets the same 20 entries, from 1 January to 10 April 2023, which makes 2,000
    // components in all.
    for (int d = 0; d < 100; ++d)
        sim.tage.append({QDate(2023, 1, 1).addDays(d), eintraege});
    FakeSerialLine line;
    // Each block written to the line goes straight to the simulator and its answer comes back. The
    // simulator is held by reference and is declared before the line, so it outlives it.
    line.geraet = [&sim](const QByteArray &b) { return sim.antwort(b); };
    BioVorluxImport import(line, db);
    import.setWartezeit(0);
    QElapsedTimer gespraechZeit;
    // The conversation runs once and is timed apart from the booking. The loop below then books
    // the same fetched days three times without talking to the controller again.
    gespraechZeit.start();
    import.gespraech();
    const double gespraechMs = gespraechZeit.nsecsElapsed() / 1e6;
    // Movements go before their heads, so no movement is left pointing to a deleted head in
    // between. Both loops call this before starting their timer, so each run begins without
    // feedings and the deleting is not measured.
    const auto leeren = [&db] {
        Db::exec(db, QStringLiteral("delete from Bewegungen where Belegeart = 25"));
        Db::exec(db, QStringLiteral("delete from \"Vorgänge\" where Art = 25"));
    };
    int gebucht = 0;
    // Starts above any real duration, so the first run always replaces it; the fastest of three
    // runs is kept.
    double buchenMs = 1e100;
    for (int i = 0; i < 3; ++i) {
        leeren();
        QElapsedTimer t;
        t.start();
        gebucht = import.buchen();
        buchenMs = std::min(buchenMs, t.nsecsElapsed() / 1e6);
    }
    QList<GelesenerBeleg> belege;
    QSqlQuery q(db);
    Db::query(q, QStringLiteral("select Lnummer from \"Vorgänge\" where Art = 25 order by nummer"));
    // The keys are collected and the query finished first, so no read is still open while the
    // documents are read and later deleted.
    QList<qint64> keys;
    while (q.next())
        keys << q.value(0).toLongLong();
    q.finish();
    QList<BareInsert> plaene;
    // The plans have to be complete before the next loop, because its first step deletes the rows
    // they are read from.
    for (const qint64 k : keys) {
        belege << belegLesen(db, k);
        plaene << bareInsertOf(db, belege.last());
    }
    double bareMs = 1e100;
    for (int i = 0; i < 3; ++i) {
        leeren();
        QElapsedTimer t;
        t.start();
        // Starts again at 0 in each run because the table has just been emptied, so the 100
        // documents are numbered 1 to 100 every time.
        double nummer = 0;
        for (const BareInsert &plan : plaene)
            belegBarEinfuegen(db, plan, ++nummer);
        bareMs = std::min(bareMs, t.nsecsElapsed() / 1e6);
    }
    ratioLine(QStringLiteral("feeding-controller import booked"), buchenMs, {{QStringLiteral("bare INSERT"), bareMs}},
              QString::asprintf("(%d days x 20, conversation %.1f ms)", gebucht, gespraechMs));
    PlantDb::schliessen();
    Dialogs::install(nullptr);
    // Both counts must agree: 100 days reported by the last booking and 100 heads found in the
    // table.
    return gebucht == 100 && belege.size() == 100 ? 0 : 1;
}

// The end of a loading run with ten components (`funkdisplaystop`: the number, the articles and
// units read, a head and 20 rows written in one transaction) in a plant of 100,000 feedings,
// against a bare transaction inserting the same head and rows.
int ladelaufBench(const QString &folder)
{
    if (!editorAnlage(folder, QStringLiteral("ladelauf")))
        return 1;
    const QSqlDatabase db = PlantDb::plantDatabase();
    Db::exec(db, QStringLiteral("update Lagerstellen set Art = 0 where Art = 1"));
    Db::exec(db, QStringLiteral(
                     "insert into Lagerstellen (nummer, bezeichnung, aktiv, Art) values (903, 'LMischer', 1, 1)"));
    Db::exec(db, QStringLiteral("insert into Einheiten (nummer, kurzbezeichnung, bezeichnung, faktor, aktiv) "
                                "values (903, 't', 'Tonne', 10000000, 1)"));
    {
        // One transaction around the whole bulk insert. The recursion starts at 1 and adds rows
        // while i is below 100000, so the numbers run from 1 to exactly 100000 without gaps.
        TransactionGuard t(db);
        Db::exec(db, QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000) "
                                    "insert into \"Vorgänge\" (Art, nummer, datum1, lagerstelle) select 25, i, "
                                    "'20240101', (select Lnummer from Lagerstellen where nummer = 903) from n"));
        t.commit();
    }
    // The factory is replaced before the host is built, so that lines the host creates are fake
    // ones and no real port is needed.
    JournalDeviceHost::lineFactory() = [] { return std::make_unique<FakeSerialLine>(); };
    JournalDeviceHost host;
    Ladelauf &lauf = Ladelauf::von(host);
    // The run's component arrays are used from index 1. Each insert has its own query object here
    // because lastInsertId must be asked of the query that did the insert.
    for (int k = 1; k <= Ladelauf::Komponenten; ++k) {
        QSqlQuery q(db);
        Db::query(q,
                  QStringLiteral("insert into Artikel (\"kürzel\", kurzbezeichnung, bezeichnung, aktiv, komponente, "
                                 "Einheit, TM, kommamenge, lagerstelle) values (?, ?, ?, 1, 1, "
                                 "(select Lnummer from Einheiten where nummer = 903), 300000, 2, ?)"),
                  {QStringLiteral("LK%1").arg(k), QStringLiteral("LK%1").arg(k), QStringLiteral("Komponente %1").arg(k),
                   g().StdLNrLagerstellen});
        lauf.FunkdisplayArtikel[k] = q.lastInsertId().toLongLong();
    }
    // The run's state is filled in again before every stop, so each of the five timed runs ends
    // the same load whatever the previous stop left behind. The amounts go from 137 for component
    // 1 to 1037 for component 10.
    const auto ende = [&lauf] {
        lauf.FunkdisplayAnzahl = Ladelauf::Komponenten;
        for (int k = 1; k <= Ladelauf::Komponenten; ++k)
            lauf.FunkdisplayMenge[k] = 100 * k + 37;
        lauf.FunkdisplayPosition = Ladelauf::Komponenten;
        // The last component's start weight equals the current weight, so the difference between
        // the two is zero when the run is stopped.
        lauf.FunkdisplayStartgewicht[Ladelauf::Komponenten] = lauf.FunkdisplayGewicht();
        lauf.funkdisplaystop();
    };
    const double stopMs = timeMs(ende, 5);
    QSqlQuery q(db);
    // The highest key belongs to the feeding written last, that is, by the fifth stop.
    Db::query(q,
              QStringLiteral("select Lnummer, nummer from \"Vorgänge\" where Art = 25 order by Lnummer desc limit 1"));
    q.next();
    const qint64 key = q.value(0).toLongLong();
    double nummer = q.value(1).toDouble();
    q.finish();
    // Five runs, five feedings numbered on from the plant's 100,000.
    const bool gezaehlt = nummer == 100005;
    const GelesenerBeleg gelesen = belegLesen(db, key);
    const BareInsert plan = bareInsertOf(db, gelesen);
    // Goes on from the number just read, so with 100005 as the last feeding the bare inserts take
    // 100006 to 100010. The count check above has to come first because this changes the variable.
    const double bareMs = timeMs([&] { belegBarEinfuegen(db, plan, ++nummer); }, 5);
    ratioLine(QStringLiteral("loading run booked (funkdisplaystop)"), stopMs, {{QStringLiteral("bare INSERT"), bareMs}},
              QString::asprintf("(%d rows, 100000 feedings)", int(gelesen.zeilen.size())));
    PlantDb::schliessen();
    Dialogs::install(nullptr);
    return gelesen.zeilen.size() == 2 * Ladelauf::Komponenten && gezaehlt ? 0 : 1;
}

// The mixer scale sending back to back at 2400 baud over two pseudo-terminals joined by socat,
// read by the journal's 100 ms mixer timer: after 3 s of sending (and twice more after that), the
// time from a load change until the loading run's weight shows the new load, against the time one
// group of ten telegrams takes on the line. The worst of the three changes counts.
int mixerScaleBench(const QString &)
{
    using Sim = MischerwaageSimulator;
    SocatPaar paar;
    if (!paar.fehlt.isEmpty()) {
        std::printf("mixer-scale: %s\n", qPrintable(paar.fehlt));
        return 1;
    }
    JournalDeviceHost::lineFactory() = [] { return std::make_unique<PortLine>(); };
    Ladelauf::registrieren();
    JournalDeviceHost host;
    Ladelauf &lauf = Ladelauf::von(host);
    // The variable points port 9 to the pseudo-terminal and is needed only while opening; it is
    // removed right after, so it does not affect later opens in this process.
    qputenv("FERMO_SERIAL_COM9", QFile::encodeName(paar.programmSeite()));
    const bool offen = host.commischerwaage().open(9, MixerScale::Setting);
    qunsetenv("FERMO_SERIAL_COM9");
    Sim sim;
    if (!offen || !sim.oeffnen(paar.geraeteSeite()))
        return 1;
    // The handler below captures this by reference, so each new load set in the loop changes what
    // it waits for.
    qint64 ziel = 1240;
    std::optional<Sim::Uhr::time_point> gefolgt;
    QTimer *poll = host.timer(JournalDeviceHost::Timer::MixerScale);
    // Connected after the host's own handler: it sees the weight that tick has read.
    QObject::connect(poll, &QTimer::timeout, &host, [&] {
        // Only the first tick that shows the target is recorded; without the test on gefolgt,
        // later ticks would overwrite the time and lengthen the delay.
        if (!gefolgt && sim.gewechselt() && lauf.FunkdisplayGewicht() == ziel)
            gefolgt = Sim::Uhr::now();
    });
    poll->start();
    sim.starten(ziel);
    // Waits by running the event loop in slices of at most 10 ms. A plain sleep would keep the
    // poll timer from firing, and nothing would be read meanwhile.
    const auto warten = [](int ms) {
        QElapsedTimer uhr;
        uhr.start();
        while (uhr.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    warten(3000);
    double schlimmste = 0;
    // The load goes from 1240 up to 2000, down to 1500 and up to 2500, so each target differs from
    // the one before.
    for (const qint64 neu : {2000, 1500, 2500}) {
        // Target and result are reset before the simulator changes, so a tick cannot be judged
        // against the old load.
        ziel = neu;
        gefolgt.reset();
        sim.wechseln(neu);
        QElapsedTimer uhr;
        uhr.start();
        // Gives up after 20 s, so a weight that never arrives ends the bench with 1 instead of
        // hanging it.
        while (!gefolgt && uhr.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!gefolgt)
            return 1;
        // The delay runs from the simulator's own change time to the recorded tick, both on the
        // same clock. The elapsed timer above only limits the waiting.
        schlimmste =
            std::max(schlimmste, std::chrono::duration<double, std::milli>(*gefolgt - sim.wechselZeit()).count());
        warten(1000);
    }
    sim.anhalten();
    poll->stop();
    const double gruppe = std::chrono::duration<double, std::milli>(Sim::gruppenzeit()).count();
    ratioLine(QStringLiteral("mixer-scale telegrams, 2400 baud"), schlimmste,
              {{QStringLiteral("one group"), gruppe, Against::Yardstick}},
              QString::asprintf("(%lld telegrams)", sim.telegramme()));
    // Passes while the worst delay is at most one and a half group times: with a group of 1000 ms,
    // 1500 ms would pass and 1600 ms would fail.
    return schlimmste / gruppe <= 1.5 ? 0 : 1;
}

// The initialiser runs at program start and enters the four benches; the variable exists only to
// trigger that call. All four functions share one signature, which is why the mixer-scale bench
// takes a folder it does not use.
[[maybe_unused]] const bool registered = Bench::add(
    QStringLiteral("feeding"),
    {
        {QStringLiteral("feeding"), QStringLiteral("a feeding of 500 components written and loaded"), feedingBench},
        {QStringLiteral("feeding-import"),
         QStringLiteral("the feeding controller's import of 100 days x 20 components"), vorluxImportBench},
        {QStringLiteral("loading-run"), QStringLiteral("the end of a loading run with ten components"), ladelaufBench},
        {QStringLiteral("mixer-scale"),
         QStringLiteral("mixer-scale telegrams at 2400 baud, back to back: the mean's lag behind a load change, "
                        "ratio to one group's time"),
         mixerScaleBench},
    });

} // namespace
