// Measures the program against the bare statements that do the same work. Run by hand:
//
//   fermo-bench            every item but those on a ten-year plant
//   fermo-bench NAME...    the named items alone
//   fermo-bench --decade   the items on a ten-year plant
//   fermo-bench --list     the items, one a line: name, area, what it measures
//
// FERMO_DECADE_PLANT=FILE copies a ten-year plant made before with make_plant instead of making
// one for the run.
// With FERMO_BENCH_STEPS=1 the upgrade also prints its phases and slowest steps, and runs once
// more step by step.
//
// A line's ratio sets the program's work against its floor, the bare statements that give the
// user the same rows; a ratio below 0.9 is marked as a floor defect, and the run ends with the
// count of the ratios in [0.9, 3], below and above.
#include "benchsupport.h"
#include "registry.h"

#include "platform/db.h"
#include "platform/freememory.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

void closeConnections()
{
    for (const QString &name : QSqlDatabase::connectionNames())
        Db::close(name);
}

int run(const QStringList &args)
{
    const QList<Bench::Item> &all = Bench::items();
    if (args == QStringList{QStringLiteral("--list")}) {
        for (const Bench::Item &item : all)
            std::printf("%-28s %-12s %s%s\n", qPrintable(item.name), qPrintable(item.area),
                        item.decade ? "(decade) " : "", qPrintable(item.summary));
        return 0;
    }
    QList<const Bench::Item *> chosen;
    if (args.isEmpty() || args == QStringList{QStringLiteral("--decade")}) {
        const bool decade = !args.isEmpty();
        for (const Bench::Item &item : all)
            if (item.decade == decade)
                chosen << &item;
    } else {
        for (const QString &name : args) {
            const auto it = std::find_if(all.begin(), all.end(), [&](const Bench::Item &i) { return i.name == name; });
            if (it == all.end()) {
                std::fprintf(stderr, "fermo-bench: unknown item %s (see fermo-bench --list)\n", qPrintable(name));
                return 2;
            }
            chosen << &*it;
        }
    }
    // One folder for the whole run: an item that needs what another makes (the upgraded plant)
    // finds it there or makes it once.
    QTemporaryDir dir;
    int rc = 0;
    for (const Bench::Item *item : chosen) {
        if (item->run(dir.path()) != 0) {
            std::fprintf(stderr, "fermo-bench: %s failed\n", qPrintable(item->name));
            failedRatioLine(item->name, QStringLiteral("(the item did not run through)"));
            rc = 1;
        }
        closeConnections();
    }
    ratioSummary();
    return rc;
}

} // namespace

int main(int argc, char *argv[])
{
    // The heap as the program sets it.
    keepHeapSteady();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rc = run(app.arguments().mid(1));
    closeConnections();
    return rc;
}
