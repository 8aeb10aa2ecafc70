#include "useraccounts.h"

#include "common/storesave.h"
#include "platform/db.h"

#include <QSqlQuery>

namespace UserAccounts {

Account account(const QSqlDatabase &db, qint64 kunde)
{
    QSqlQuery q = StoreSave::query(
        db, QStringLiteral("SELECT admin, Anmerkung FROM System WHERE Kunde = ? ORDER BY Lnummer LIMIT 1"), {kunde});
    Account a;
    if (!q.next())
        return a;
    a.exists = true;
    a.admin = q.value(0).toInt() == 1;
    a.rights = q.value(1).toString();
    return a;
}

bool mayWrite(const QSqlDatabase &db, qint64 benutzer, qint64 kunde)
{
    const Account eigenes = account(db, benutzer);
    return !eigenes.exists || eigenes.admin || benutzer == kunde;
}

int sameName(const QSqlDatabase &db, qint64 kunde, const QString &benutzername)
{
    QSqlQuery q = StoreSave::query(
        db, QStringLiteral("SELECT count(*) FROM System WHERE Benutzername = ? COLLATE DE AND Kunde <> ?"),
        {benutzername, kunde});
    return q.next() ? q.value(0).toInt() : 0;
}

} // namespace UserAccounts
