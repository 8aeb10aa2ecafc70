#pragma once

#include "platform/dberror.h"

#include <QSqlDatabase>
#include <QString>

// The user accounts of the open plant (table `System`, one row per address at most), read fresh
// on each call: another workstation's administrator may have changed them since the sign-on.
namespace UserAccounts {

struct Account
{
    bool exists = false; // false: the address has no account
    bool admin = false;
    QString rights; // the rights string, one digit per right code
};

// The account of an address (the first row when another program left several). Throws DbError.
Account account(const QSqlDatabase &db, qint64 kunde);
// Whether `benutzer` may write the account of the address `kunde`: an administrator any
// account, another user his own only; without an account of his own (a plant without accounts,
// or the built-in user) everybody may. Throws DbError.
bool mayWrite(const QSqlDatabase &db, qint64 benutzer, qint64 kunde);
// The number of other accounts that carry the same user name (compared without case).
int sameName(const QSqlDatabase &db, qint64 kunde, const QString &benutzername);

} // namespace UserAccounts
