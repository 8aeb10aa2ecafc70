#pragma once

#include "platform/db.h"
#include "platform/dberror.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <optional>
#include <type_traits>

// What the widget-free stores share around their own rules and columns.
namespace StoreSave {

// Runs one statement of a store's read or write; an error is thrown as the DbError.
inline void run(QSqlQuery &q, const QString &sql, const QVariantList &werte = {})
{
    if (DbError e = Db::query(q, sql, werte))
        throw e;
}

// Runs one statement on the connection and gives it standing before its first row; an error is
// thrown as the DbError.
inline QSqlQuery query(const QSqlDatabase &db, const QString &sql, const QVariantList &werte = {})
{
    QSqlQuery q(db);
    run(q, sql, werte);
    return q;
}

// Runs one statement that returns no rows; an error is thrown as the DbError.
inline void exec(const QSqlDatabase &db, const QString &sql, const QVariantList &werte = {})
{
    if (DbError e = Db::exec(db, sql, werte))
        throw e;
}

// Binds `werte` in their order to a prepared statement and runs it; an error is thrown as the
// DbError.
inline void runPrepared(QSqlQuery &q, const QVariantList &werte)
{
    for (int i = 0; i < werte.size(); ++i)
        q.bindValue(i, werte[i]);
    if (DbError e = Db::exec(q))
        throw e;
}

// The save request of a store whose save takes the journal's action, the key of the row a change
// writes and the record as the window shows it.
template <class Record>
struct Request
{
    // The journal's action: 3 change, 4 new, 5 copy, 6 cancel.
    int aktion = 4;
    // The row a change writes.
    qint64 lnummer = 0;
    Record record;
};

// One save in one transaction. `check()` runs first, inside the transaction so that no other
// save can break its rule meanwhile: any outcome but Saved is returned as it is, and nothing is
// written. Then `write()` writes and gives the row's key, or nothing when the row to change is
// gone (RecordGone). A DbError thrown by the check, the write or the commit ends as Failed with
// that error. The key is in the result only once the commit went through; every other outcome
// leaves the plant as it was.
template <class Result, class Check, class Write>
Result inTransaction(const QSqlDatabase &db, Check &&check, Write &&write)
{
    using Outcome = decltype(Result{}.outcome);
    Result e;
    TransactionGuard tx(db);
    if (tx.beginError()) {
        e.fehler = tx.beginError();
        return e;
    }
    try {
        if (Result geprueft = check(); geprueft.outcome != Outcome::Saved)
            return geprueft;
        const std::optional<qint64> schluessel = write();
        if (!schluessel) {
            e.outcome = Outcome::RecordGone;
            return e;
        }
        if (DbError f = tx.commit())
            throw f;
        e.outcome = Outcome::Saved;
        e.lnummer = *schluessel;
    } catch (const DbError &f) {
        e.outcome = Outcome::Failed;
        e.fehler = f;
    }
    return e;
}

// The number after the highest `Nummer` of a table's rows (those matching `bedingung`, when
// given), 1 when there is none. Throws DbError.
template <class Number>
Number nextNumber(const QSqlDatabase &db, const QString &tabelle, const QString &bedingung = {},
                  const QVariantList &werte = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString sql = QStringLiteral("select max(Nummer) from \"%1\"").arg(tabelle);
    if (!bedingung.isEmpty())
        sql += QStringLiteral(" where ") + bedingung;
    run(q, sql, werte);
    if (!q.next() || q.value(0).isNull())
        return 1;
    if constexpr (std::is_floating_point_v<Number>)
        return q.value(0).toDouble() + 1;
    else
        return q.value(0).toLongLong() + 1;
}

} // namespace StoreSave
