// The heap after a long job: what a thread of its own took and gave back leaves the process once
// the free memory is handed back, however often such a thread runs.
#include "platform/freememory.h"

#include <QFile>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <unistd.h>

class tst_freememory : public QObject
{
    Q_OBJECT

    // The resident size of the process.
    static double residentMb()
    {
        QFile f(QStringLiteral("/proc/self/statm"));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        return f.readAll().split(' ').value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    }

private slots:
    // A thread that reads a long list: one big block (the statement's sort) and many small ones
    // (its passing values, freed before it ends, and its rows, freed by the job after it).
    void threadsLeaveNoFreeRoomBehind()
    {
#if defined(__GLIBC__)
        releaseFreeMemory();
        const double before = residentMb();
        QVERIFY(before > 0);
        for (int round = 0; round < 3; ++round) {
            // The rows the thread read are handed over and freed by the job after it ended.
            std::vector<void *> rows;
            rows.reserve(40000);
            std::thread reader([&rows] {
                const size_t big = 24 * 1024 * 1024;
                void *sort = std::malloc(big);
                std::memset(sort, 1, big);
                std::vector<void *> passing;
                passing.reserve(40000);
                for (int i = 0; i < 40000; ++i) {
                    rows.push_back(std::malloc(100));
                    std::memset(rows.back(), 1, 100);
                    passing.push_back(std::malloc(150));
                    std::memset(passing.back(), 1, 150);
                }
                for (void *p : passing)
                    std::free(p);
                std::free(sort);
            });
            reader.join();
            for (void *p : rows)
                std::free(p);
            releaseFreeMemory();
        }
        // A round takes about 35 MB.
        QCOMPARE_LT(residentMb() - before, 4.0);
#else
        QSKIP("the heap is set up through the C library's own calls");
#endif
    }
};

// The heap is set up before anything else runs, as the program's start does it: a thread started
// before would already have a heap of its own.
int main(int argc, char *argv[])
{
    keepHeapSteady();
    QCoreApplication app(argc, argv);
    tst_freememory t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_freememory.moc"
