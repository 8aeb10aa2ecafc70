#include "longlist.h"

#include "lookupcombo.h"

#include "common/datacontrol.h"

#include <QPointer>

void listLater(LookupCombo *cbo, DataControl *dat, qint64 key, const QString &list, const QVariantList &werte)
{
    cbo->setPendingList(key, [dat = QPointer<DataControl>(dat), list, werte] {
        if (!dat)
            return;
        dat->setRecordSource(list, werte);
        dat->refresh();
    }, list, werte);
}

bool keyRow(DataControl *dat, LookupCombo *cbo, const QString &zeile, const QString &list,
            const QVariantList &listeWerte, qint64 key)
{
    dat->setRecordSource(zeile, {key});
    dat->refresh();
    if (dat->isEmpty())
        return false;
    listLater(cbo, dat, key, list, listeWerte);
    cbo->pendingRowShown();
    return true;
}
