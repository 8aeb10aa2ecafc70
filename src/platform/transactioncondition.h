#pragma once

#include "dberror.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

// While one lives, each transaction then begun as the outermost on its connection (a
// TransactionGuard) first runs `atBegin`, once the write lock is held: an error it returns ends
// the transaction at once, as a failed begin. Last before its commit it runs `beforeCommit`: an
// error it returns rolls the transaction back and is the commit's; once the commit went through it
// runs `afterCommit`. For a check that belongs to the caller of a writer with a transaction of its
// own: that a record is still as a window loaded it.
class TransactionCondition
{
public:
    struct Steps
    {
        std::function<DbError()> atBegin;
        std::function<DbError()> beforeCommit;
        std::function<void()> afterCommit;
    };
    TransactionCondition(const QSqlDatabase &db, Steps steps);
    ~TransactionCondition();
    TransactionCondition(const TransactionCondition &) = delete;
    TransactionCondition &operator=(const TransactionCondition &) = delete;

private:
    QString m_name;
};
