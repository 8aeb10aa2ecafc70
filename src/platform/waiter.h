#pragma once

#include <QtGlobal>

#include <functional>

// The program's pauses in device exchanges (a terminal needs time to answer). The other events
// of the program run during a pause. Tests switch to a virtual clock: a pause then costs no real
// time, runs the pending events, and runs what a test scheduled within it at its moment, in the
// order of those moments.
namespace Waiter {

// Pauses `ms` milliseconds while the program's other events run. Measured on a monotonic clock,
// so a pause over midnight ends in time.
void wait(qint64 ms);

// Tests: time passes only through `wait`, starting at 0.
void useVirtualClock(bool on);
bool virtualClock();
// Milliseconds on the virtual clock.
qint64 now();
// Runs `what` when the virtual clock reaches `ms` from now (at once with the real clock gone:
// it is run by the next pause that covers its moment).
void after(qint64 ms, std::function<void()> what);

} // namespace Waiter
