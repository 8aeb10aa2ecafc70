/*
 * Builds an update or insert from the column names and binds the values by position, so namen and
 * werte must have the same length and order.
 */
#include "writerecord.h"

#include "platform/db.h"
#include "stampvalues.h"

#include <QSqlQuery>

bool WriteRecord(const QSqlDatabase &db, const QString &tabelle, int aktion, qint64 &lnummer, const QStringList &namen,
                 QVariantList werte)
{
    // A window writes the same columns save after save: the statement is kept.
    if (aktion == 3) {
        AenderungStempeln(db, tabelle, lnummer, 3);
        // The key goes last because its placeholder is the last one: columns A and B give "set A =
        // ?, B = ? where Lnummer = ?".
        werte << lnummer;
        int geschrieben = 0;
        if (DbError e = Db::queryKept(
                db, QStringLiteral("update %1 set %2 = ? where Lnummer = ?").arg(tabelle, namen.join(" = ?, ")), werte,
                [&](QSqlQuery &q) { geschrieben = q.numRowsAffected(); }))
            throw e;
        return geschrieben == 1;
    }
    const QString marken = QStringList(namen.size(), QStringLiteral("?")).join(", ");
    if (DbError e =
            Db::queryKept(db, QStringLiteral("insert into %1 (%2) values (%3)").arg(tabelle, namen.join(", "), marken),
                          werte, [&](QSqlQuery &q) { lnummer = q.lastInsertId().toLongLong(); }))
        throw e;
    AenderungStempeln(db, tabelle, lnummer, aktion);
    return true;
}
