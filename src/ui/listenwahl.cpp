#include "listenwahl.h"

#include "filtergrid.h"
#include "windowbase.h"

#include "common/datacontrol.h"

#include <QApplication>

void listenzeileWaehlen(WindowBase &fenster, FilterGrid &grid, int zeile, const std::function<bool()> &abgelehnt)
{
    fenster.DoEvents();
    QWidget *fokus = QApplication::focusWidget();
    const bool feldHaeltFokus = abgelehnt() && fokus != &grid && !grid.isAncestorOf(fokus);
    if (feldHaeltFokus || !grid.datenelement() || !grid.datenelement()->moveTo(zeile))
        QMetaObject::invokeMethod(&grid, &FilterGrid::zeileAbgleichen, Qt::QueuedConnection);
}
