// The start of the program and what every opening of a plant costs.
#include "benchsupport.h"
#include "registry.h"

#include "common/plantdb.h"
#include "plant/plantcheck.h"
#include "plant/upgrade.h"
#include "platform/db.h"
#include "platform/filelock.h"
#include "platform/globals.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// From the start procedure to the shown main window with the demo plant open; the median of
// several runs in milliseconds, or a negative value when the program did not start.
double startZeit(int runs)
{
    StartPlace place;
    QList<double> starts;
    for (int i = 0; i < runs; ++i) {
        const auto f = place.run();
        if (!f)
            return -1;
        starts << f->start;
    }
    return median(starts);
}

// What every opening of a plant does besides opening it, since a plant is held under its lock
// file: the shared lock and the check that the file is a sound plant. Per opening in
// milliseconds, against the start it is a part of.
void oeffnungsSchutz(double startMs)
{
    QTemporaryDir dir;
    resetGlobals();
    g().Datenpfad = dir.path();
    g().Betriebsdatei = QStringLiteral("Hof.0001");
    if (DbError e = Upgrade::createPlantAtVersion(PlantDb::pfad(), Upgrade::Registry::instance().currentVersion(),
                                                  QStringLiteral("bench_schutz"))) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text));
        return;
    }
    Db::close(QStringLiteral("bench_schutz"));
    const int runs = 200;
    QElapsedTimer t;
    t.start();
    // The connection itself is the opening's own cost.
    const QSqlDatabase db = PlantDb::plantDatabase();
    for (int i = 0; i < runs; ++i) {
        FileLock sperre(FileLock::lockFileFor(PlantDb::pfad()));
        if (sperre.lock(FileLock::Mode::Shared) != FileLock::Result::Locked ||
            PlantCheck::soundPlant(db, PlantDb::pfad()))
            std::fprintf(stderr, "the plant did not open\n");
    }
    const double ms = t.nsecsElapsed() / 1e6 / runs;
    ratioLine(QStringLiteral("lock file and check, per opening"), ms,
              {{QStringLiteral("start"), startMs, Against::Yardstick}});
}

int startBench(const QString &)
{
    const int startRuns = 7;
    const double start = startZeit(startRuns);
    if (start < 0) {
        std::printf("%-40s did not start\n", "start to the shown main window");
        return 1;
    }
    std::printf("%-40s %10.1f ms  (median of %d, offscreen)\n", "start to the shown main window", start, startRuns);
    oeffnungsSchutz(start);
    return 0;
}

[[maybe_unused]] const bool registered = Bench::add(
    QStringLiteral("start"),
    {
        {QStringLiteral("start"),
         QStringLiteral("start to the shown main window (median of 7) and the lock file and check per opening"),
         startBench},
    });

} // namespace
