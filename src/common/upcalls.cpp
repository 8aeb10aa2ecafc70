/*
 * Holds one shared set of callbacks and calls them through wrappers that give a neutral result
 * while a callback is unset.
 */
#include "upcalls.h"

Upcalls &upcalls()
{
    static Upcalls calls;
    return calls;
}

void resetUpcalls()
{
    upcalls() = Upcalls{};
}

namespace Upcall {

QWidget *mainWindow()
{
    const auto &h = upcalls().mainWindow;
    return h ? h() : nullptr;
}

bool programmBeenden(int sicherungPruefen)
{
    const auto &h = upcalls().programmBeenden;
    // Without a handler nothing objects, so the answer is true.
    return h ? h(sicherungPruefen) : true;
}

void closeReportConnections()
{
    if (const auto &h = upcalls().closeReportConnections)
        h();
}

} // namespace Upcall
