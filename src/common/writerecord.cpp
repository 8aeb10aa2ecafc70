#include "writerecord.h"

#include "platform/db.h"
#include "stampvalues.h"

#include <QSqlQuery>

bool WriteRecord(const QSqlDatabase &db, const QString &tabelle, int aktion, qint64 &lnummer, const QStringList &namen,
                 QVariantList werte)
{
    QSqlQuery q(db);
    if (aktion == 3) {
        AenderungStempeln(db, tabelle, lnummer, 3);
        werte << lnummer;
        if (DbError e = Db::query(
                q, QStringLiteral("update %1 set %2 = ? where Lnummer = ?").arg(tabelle, namen.join(" = ?, ")), werte))
            throw e;
        return q.numRowsAffected() == 1;
    }
    const QString marken = QStringList(namen.size(), QStringLiteral("?")).join(", ");
    if (DbError e = Db::query(
            q, QStringLiteral("insert into %1 (%2) values (%3)").arg(tabelle, namen.join(", "), marken), werte))
        throw e;
    lnummer = q.lastInsertId().toLongLong();
    AenderungStempeln(db, tabelle, lnummer, aktion);
    return true;
}
