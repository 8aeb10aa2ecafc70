#include "langeliste.h"

#include "lookupcombo.h"

#include "common/datacontrol.h"

#include <QPointer>

void listeSpaeter(LookupCombo *cbo, DataControl *dat, qint64 key, const QString &liste, const QVariantList &werte)
{
    cbo->setPendingList(key, [dat = QPointer<DataControl>(dat), liste, werte] {
        if (!dat)
            return;
        dat->setRecordSource(liste, werte);
        dat->refresh();
    });
}

bool schluesselzeile(DataControl *dat, LookupCombo *cbo, const QString &zeile, const QString &liste,
                     const QVariantList &listeWerte, qint64 key)
{
    dat->setRecordSource(zeile, {key});
    dat->refresh();
    if (dat->isEmpty())
        return false;
    listeSpaeter(cbo, dat, key, liste, listeWerte);
    cbo->pendingRowShown();
    return true;
}
