// The statements run after the opening (`Db::runLater`).
#include "db.h"

#include <QFileInfo>
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace Db {

namespace {

using namespace std::chrono_literals;

// How long the thread's connection waits for a lock before it gives up and tries again later: a
// read of this program that meets one of its commits waits no longer than that.
constexpr int LockWaitMs = 100;
// The pause after giving way, and how often a statement is tried before it is left for a later
// opening (a file written without a break for minutes).
constexpr auto Pause = 500ms;
constexpr int Tries = 120;

struct Run
{
    QStringList statements;
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::unique_ptr<Reader> connection; // while the thread has it open
    std::thread thread;

    void work(const QString &path)
    {
        {
            const std::lock_guard l(mutex);
            if (stop)
                return;
            connection = std::make_unique<Reader>();
            if (connection->openForWriting(path, LockWaitMs)) {
                connection.reset();
                return;
            }
            connection->giveWayToWriters(true);
        }
        for (const QString &sql : std::as_const(statements))
            if (!runOne(sql))
                break;
        const std::lock_guard l(mutex);
        connection.reset();
    }

    // Runs one statement until it is done, fails for good, or the run is stopped; whether the
    // run goes on. A statement that gave way or met a lock runs again after a pause; any other
    // failure (a full disk, a damaged page) leaves it to a later opening.
    bool runOne(const QString &sql)
    {
        for (int attempt = 1;; ++attempt) {
            QVariantList row;
            const DbError e = connection->firstRow(sql, {}, &row);
            std::unique_lock l(mutex);
            const int code = e.code & 0xff;
            if (stop || !e || attempt >= Tries ||
                !(connection->gaveWay() || code == SQLITE_BUSY || code == SQLITE_LOCKED))
                return !stop;
            if (wake.wait_for(l, Pause, [this] { return stop; }))
                return false;
        }
    }

    void halt()
    {
        {
            const std::lock_guard l(mutex);
            stop = true;
            if (connection)
                connection->interrupt();
        }
        wake.notify_all();
    }
};

// The runs by file (canonical path). Whatever still runs when the program ends is stopped.
struct Runs
{
    std::mutex mutex;
    std::map<QString, std::unique_ptr<Run>> byFile;

    std::unique_ptr<Run> take(const QString &file)
    {
        const std::lock_guard l(mutex);
        const auto it = byFile.find(file);
        if (it == byFile.end())
            return nullptr;
        std::unique_ptr<Run> r = std::move(it->second);
        byFile.erase(it);
        return r;
    }

    ~Runs()
    {
        for (auto &[file, run] : byFile) {
            run->halt();
            run->thread.join();
        }
    }
};

Runs &runs()
{
    static Runs r;
    return r;
}

QString fileOf(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

} // namespace

void runLater(const QString &path, const QStringList &statements)
{
    const QString file = fileOf(path);
    stopLater(file);
    if (statements.isEmpty())
        return;
    auto run = std::make_unique<Run>();
    run->statements = statements;
    Run *r = run.get();
    r->thread = std::thread([r, file] { r->work(file); });
    const std::lock_guard l(runs().mutex);
    runs().byFile[file] = std::move(run);
}

void waitForLater(const QString &path)
{
    if (const std::unique_ptr<Run> r = runs().take(fileOf(path)))
        r->thread.join();
}

void stopLater(const QString &path)
{
    if (const std::unique_ptr<Run> r = runs().take(fileOf(path))) {
        r->halt();
        r->thread.join();
    }
}

} // namespace Db
