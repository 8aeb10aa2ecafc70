#include "longlist.h"

#include "lookupcombo.h"

#include "common/datacontrol.h"

#include <QPointer>

void listLater(LookupCombo *cbo, DataControl *dat, qint64 key, const RecordSource &list)
{
    cbo->setPendingList(key, [dat = QPointer<DataControl>(dat), list] {
        if (!dat)
            return;
        dat->setRecordSource(list);
        dat->refresh();
    }, list.unordered(), list.binds);
}

bool keyRow(DataControl *dat, LookupCombo *cbo, const QString &zeile, const RecordSource &list, qint64 key)
{
    dat->setRecordSource(zeile, {key});
    dat->refresh();
    if (dat->isEmpty())
        return false;
    listLater(cbo, dat, key, list);
    cbo->pendingRowShown();
    return true;
}
