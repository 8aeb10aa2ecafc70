#include "recordremoval.h"

#include "documentstore.h"
#include "recordnotice.h"

#include "platform/db.h"

#include <QHash>

namespace RecordRemoval {

namespace {

// The kinds that are no head in `Vorgänge`.
constexpr int OwnTableFrom = 43, OwnTableTo = 47;

QHash<int, Remove> &stores()
{
    static QHash<int, Remove> s;
    return s;
}

} // namespace

void registerStore(int art, Remove remove)
{
    stores().insert(art, remove);
}

DbError remove(const QSqlDatabase &db, int art, qint64 lnummer)
{
    const Remove r = stores().value(art);
    if (!r && art >= OwnTableFrom && art <= OwnTableTo)
        return DbError::make(DbError::Kind::Other, 3251,
                             QStringLiteral("Für die Art %1 ist kein Löschen eingerichtet.").arg(art));
    // One transaction around the kind's own, so that the notice goes out once the delete is
    // committed and never for a delete refused or rolled back.
    TransactionGuard tx(db);
    if (tx.beginError())
        return tx.beginError();
    if (const DbError e = r ? r(db, lnummer) : DocumentStore::remove(db, lnummer))
        return e;
    RecordNotice::afterCommit(db, {RecordChange::What::Deleted, art, lnummer, {}});
    return tx.commit();
}

} // namespace RecordRemoval
