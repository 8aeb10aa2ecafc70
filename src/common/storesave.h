#pragma once

#include "common/loadedrecord.h"
#include "common/recordnotice.h"
#include "platform/boundstatement.h"
#include "platform/db.h"
#include "platform/dberror.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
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

// What a document head stores of its address: the short name and the name line of name, first
// name and title (at most 60 characters). Read by every save: the statement is kept. None for a
// key that has no address; a failed read is returned.
struct CustomerNames
{
    QString shortName;
    QString nameLine;
};
inline DbError customerNames(const QSqlDatabase &db, const QVariant &kunde, std::optional<CustomerNames> *out)
{
    out->reset();
    return Db::queryKept(db, QStringLiteral("select \"kürzel\", Name, Vorname, Titel from Kunden where Lnummer = ?"),
                         {kunde}, [out](QSqlQuery &q) {
                             if (!q.next())
                                 return;
                             QStringList teile;
                             for (int i = 1; i <= 3; ++i)
                                 if (const QString t = q.value(i).toString().trimmed(); !t.isEmpty())
                                     teile << t;
                             *out = CustomerNames{q.value(0).toString().trimmed(), teile.join(u' ').left(60).trimmed()};
                         });
}

// Binds `werte` in their order to a prepared statement and runs it; an error is thrown as the
// DbError.
inline void runPrepared(QSqlQuery &q, const QVariantList &werte)
{
    for (int i = 0; i < werte.size(); ++i)
        Db::bindValue(q, i, werte[i]);
    if (DbError e = Db::exec(q))
        throw e;
}

// What keeps a change from overwriting what another workstation stored: the record as the caller
// loaded it (its rows taken by LoadedRecord, and kept by the caller between its saves). A save
// given one checks first inside its transaction that the record is still stored so, and refuses
// with the error of SaveConflict (as the outcome Failed, nothing written) where it is not; once
// its own write is committed, the record holds what was written, so that the caller's next save
// checks against that. A save given none (a new record, or a record not loaded before) writes
// without that check.
class ChangeGuard
{
public:
    ChangeGuard(const QSqlDatabase &db, LoadedRecord *loaded)
        : m_db(db), m_loaded(loaded && loaded->isTaken() ? loaded : nullptr)
    {
    }
    // First inside the transaction. Throws SaveConflict's DbError, or that of a failed read.
    void begin() const
    {
        if (m_loaded)
            m_loaded->ensureUnchanged(m_db);
    }
    // Last before the commit: the record as this save wrote it. Throws DbError.
    void beforeCommit()
    {
        if (m_loaded)
            m_written = m_loaded->readAgain(m_db);
    }
    // Once the commit went through.
    void committed()
    {
        if (m_loaded)
            *m_loaded = std::move(m_written);
    }

private:
    QSqlDatabase m_db;
    LoadedRecord *m_loaded;
    LoadedRecord m_written;
};

// The save request of a store whose save takes the journal's action, the key of the row a change
// writes and the record as the window shows it.
template <class Record> struct Request
{
    // The journal's action: 3 change, 4 new, 5 copy, 6 cancel.
    int aktion = 4;
    // The row a change writes.
    qint64 lnummer = 0;
    Record record;
    // The record a change was loaded as (see ChangeGuard); none checks nothing.
    LoadedRecord *loadedRecord = nullptr;
};

// One save in one transaction. A change loaded as `loaded` is first checked to be still stored
// so (ChangeGuard). `check()` runs next, inside the transaction so that no other save can break
// its rule meanwhile: any outcome but Saved is returned as it is, and nothing is written. Then
// `write()` writes and gives the row's key, or nothing when the row to change is gone
// (RecordGone). A DbError thrown by the guard, the check, the write or the commit ends as Failed
// with that error. The key is in the result only once the commit went through; every other
// outcome leaves the plant as it was. The record of kind `art` is announced as saved once the
// transaction is committed (RecordNotice), and not on any other outcome.
template <class Result, class Check, class Write>
Result inTransaction(const QSqlDatabase &db, int art, Check &&check, Write &&write, LoadedRecord *loaded = nullptr)
{
    using Outcome = decltype(Result{}.outcome);
    Result e;
    TransactionGuard tx(db);
    if (tx.beginError()) {
        e.fehler = tx.beginError();
        return e;
    }
    ChangeGuard guard(db, loaded);
    try {
        guard.begin();
        if (Result geprueft = check(); geprueft.outcome != Outcome::Saved)
            return geprueft;
        const std::optional<qint64> schluessel = write();
        if (!schluessel) {
            e.outcome = Outcome::RecordGone;
            return e;
        }
        guard.beforeCommit();
        RecordNotice::afterCommit(db, {RecordChange::What::Saved, art, *schluessel, {}});
        if (DbError f = tx.commit())
            throw f;
        guard.committed();
        e.outcome = Outcome::Saved;
        e.lnummer = *schluessel;
    } catch (const DbError &f) {
        e.outcome = Outcome::Failed;
        e.fehler = f;
    }
    return e;
}

// A store's remove of one record: `statements`, dependants first, each binding the record's key
// once, in one transaction, whole or not at all. The error of the first that failed (a relation
// that still holds rows arrives as one of kind ForeignKey), else none.
inline DbError removeInTransaction(const QSqlDatabase &db, const QStringList &statements, qint64 lnummer)
{
    TransactionGuard t(db);
    if (t.beginError())
        return t.beginError();
    for (const QString &sql : statements)
        if (DbError e = Db::exec(db, sql, {lnummer}))
            return e;
    return t.commit();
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
