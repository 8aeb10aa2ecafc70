#include "upcalls.h"

#include <QDialog>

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
    return h ? h(sicherungPruefen) : true;
}

void modalZeigen(QDialog &fenster)
{
    if (const auto &h = upcalls().modalZeigen)
        h(fenster);
    else
        fenster.exec();
}

} // namespace Upcall
