#include "recordremoval.h"

#include "documentstore.h"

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
    if (const Remove r = stores().value(art))
        return r(db, lnummer);
    if (art >= OwnTableFrom && art <= OwnTableTo)
        return DbError::make(DbError::Kind::Other, 3251,
                             QStringLiteral("Für die Art %1 ist kein Löschen eingerichtet.").arg(art));
    return DocumentStore::remove(db, lnummer);
}

} // namespace RecordRemoval
