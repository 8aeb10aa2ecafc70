/*
 * Pauses either in real time or on a simulated clock, as a flag in one shared state decides. On
 * the simulated clock, after queues callbacks by absolute moment and wait runs those that fall due
 * while moving the time forward.
 */
#include "waiter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <map>

namespace {

struct VirtualClock
{
    bool on = false;
    qint64 now = 0;
    // By moment; equal moments keep the order in which they were scheduled.
    std::multimap<qint64, std::function<void()>> due;
};

VirtualClock &virtualState()
{
    static VirtualClock c;
    return c;
}

void runEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void realWait(qint64 ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        const qint64 rest = ms - timer.elapsed();
        if (!QCoreApplication::instance()) {
            QThread::msleep(quint64(rest));
            return;
        }
        QEventLoop loop;
        // Slices of at most 50 ms; the outer loop measures again after each, so a timer that fires
        // early does not shorten the pause.
        QTimer::singleShot(int(std::min<qint64>(rest, 50)), &loop, &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace

namespace Waiter {

void wait(qint64 ms)
{
    VirtualClock &c = virtualState();
    if (!c.on) {
        realWait(ms);
        return;
    }
    const qint64 end = c.now + std::max<qint64>(ms, 0);
    runEvents();
    // What runs may schedule more within the same pause, so the earliest is taken each time.
    while (!c.due.empty() && c.due.begin()->first <= end) {
        auto first = c.due.begin();
        c.now = std::max(c.now, first->first);
        // Taken out of the queue before it runs, because the callback may schedule more. In
        // wait(100) from 0, a callback at 30 that calls after(40) gets its follow-up run at 70.
        const std::function<void()> what = std::move(first->second);
        c.due.erase(first);
        what();
        runEvents();
    }
    c.now = end;
    runEvents();
}

void useVirtualClock(bool on)
{
    // Switching in either direction drops the queued callbacks and sets the time to 0, so switch
    // before scheduling.
    virtualState() = VirtualClock{};
    virtualState().on = on;
}

bool virtualClock()
{
    return virtualState().on;
}

qint64 now()
{
    return virtualState().now;
}

void after(qint64 ms, std::function<void()> what)
{
    virtualState().due.emplace(virtualState().now + ms, std::move(what));
}

} // namespace Waiter
