#include "listrow.h"

#include "filtergrid.h"
#include "windowbase.h"

#include "common/datacontrol.h"

#include <QApplication>

void chooseListRow(WindowBase &window, FilterGrid &grid, int row, const std::function<bool()> &refused)
{
    window.DoEvents();
    QWidget *focus = QApplication::focusWidget();
    const bool fieldKeepsFocus = refused() && focus != &grid && !grid.isAncestorOf(focus);
    if (fieldKeepsFocus || !grid.dataElement() || !grid.dataElement()->moveTo(row))
        QMetaObject::invokeMethod(&grid, &FilterGrid::syncRow, Qt::QueuedConnection);
}

void showStoredRow(WindowMode &mode, DataControl &list, const std::function<void()> &load)
{
    if (list.recordCount() == 1) {
        mode = WindowMode::Idle;
        list.moveFirst();
    }
    mode = WindowMode::Change;
    load();
    list.moveLast();
}
