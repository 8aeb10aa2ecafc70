#pragma once

#include "dberror.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <atomic>
#include <functional>

struct sqlite3;

// Connections to SQLite files. Every connection gets the same set-up: a busy time-out, the
// rollback journal (plant folders may be network shares, where WAL does not work), foreign
// keys, extended result codes, the case-folding collation `Db::Collation`, a LIKE that folds
// case the same way, the function jettext(value [, declared type]) that gives a stored number as
// the text a user types (decimal comma, no grouping, no trailing zeros; a CURRENCY integer read
// as ten-thousandths), for LIKE patterns over number columns, and the `Currency` operations as
// SQL functions on stored (scaled) values: currency_mul(a, b), currency_div(a, b),
// currency_add(a, b), currency_sub(a, b) and currency_round(a, decimals) (commercial rounding).
// These compute exactly what the C++ type does, give Null for a Null operand and fail the
// statement on overflow.
namespace Db {

// Name of the case-insensitive collation in German order; text columns that are compared or
// sorted the way users expect are declared with it.
inline constexpr const char *Collation = "DE";
// Escape character used by the patterns the helpers below build.
inline constexpr QChar Escape = u'\\';

struct Options
{
    bool readOnly = false;
    int busyTimeoutMs = 5000;
};

// Opens an existing database file under a connection name. Never creates a file: a missing
// file, a folder or file marked read-only, an empty file or one that is not SQLite is an error
// and the connection is not kept.
DbError openExisting(const QString &path, const QString &connectionName, const Options &options = {});
// Creates a new, empty database file and opens it. Refuses when the file exists.
DbError create(const QString &path, const QString &connectionName, const Options &options = {});

QSqlDatabase connection(const QString &connectionName);
bool isOpen(const QString &connectionName);
void close(const QString &connectionName);
// Told of each named connection of ours that opens on a file or closes, with the file's canonical
// path (after the close, the connection is gone): for what the program keeps about the files it
// held. One observer at a time; an empty function removes it.
enum class ConnectionEvent { Opened, Closed };
using ConnectionObserver =
    std::function<void(ConnectionEvent event, const QString &connectionName, const QString &path)>;
void setConnectionObserver(ConnectionObserver observer);
// Closes every connection on the file, whatever its name (plant switch, backup, restore).
// Returns the names that were closed.
QStringList closeAllOn(const QString &path);
QStringList connectionsOn(const QString &path);
// The file a connection of ours is open on (canonical path), empty when unknown.
QString filePathOf(const QString &connectionName);

sqlite3 *rawHandle(const QSqlDatabase &db);

// While it lives, a long statement on `db` (a copy, a check of every page) calls `tick` every
// few thousand steps of the engine, so a run can show how far it is and stop: a tick that answers
// false interrupts the statement, which then fails. Nothing is left half-written in the database
// itself by an interrupt; a file the statement was writing (VACUUM INTO) is the caller's to remove.
class StatementTicks
{
public:
    StatementTicks(const QSqlDatabase &db, std::function<bool()> tick);
    ~StatementTicks();
    StatementTicks(const StatementTicks &) = delete;
    StatementTicks &operator=(const StatementTicks &) = delete;
    // Whether a tick stopped the statement.
    bool stopped() const { return m_stopped; }
    // The pages the connection has read from its file since the ticks began: a check of every
    // page reads each once, so against the page count it is how far the check has got.
    qint64 pagesRead() const;

private:
    static int call(void *self);
    qint64 cacheMisses() const;
    sqlite3 *m_h = nullptr;
    qint64 m_missesBefore = 0;
    std::function<bool()> m_tick;
    bool m_stopped = false;
};
// The engine's check of every page of the connection's file (`PRAGMA quick_check`). It tells
// `share` how far it has got, the pages read against the file's pages (below 1 until it ends),
// and stops where `share` answers false.
struct PageCheckResult
{
    DbError error;        // the check could not run (nor, once stopped, end)
    bool stopped = false; // `share` stopped it
    bool sound = false;   // it ran to its end and found the file whole
};
PageCheckResult checkEveryPage(const QSqlDatabase &db, const std::function<bool(double share)> &share);
// The declared column type of each result column of an executed query ("CURRENCY", "TEXT(30)"),
// an empty text for an expression. SQLite keeps the declared type through joins and AS names,
// where Qt's field type only knows the storage class.
QStringList declaredTypes(const QSqlQuery &q);
// Whether a result column of a prepared statement is its table's row key (the one INTEGER
// PRIMARY KEY): its values are whole numbers, found through the table's key.
bool isRowKey(const QSqlQuery &q, int column);
// The rows of an executed forward-only SELECT, from the one its execution stands on, read from the
// engine itself: each value as the driver gives it (integers as qint64, doubles as its precision
// policy says, blobs, texts, NULL as a null text), without the driver's copy of every row, for a
// list that reads many rows of many columns. `zeile` gets each row in turn and says whether to go
// on; the query is left for finish() or another execution. Returns the error of a failed step.
DbError readRows(QSqlQuery &q, const std::function<bool(QVector<QVariant> &&)> &zeile);
// The rows of an executed forward-only SELECT from the one it stands on (after readRows, the row
// whose `zeile` said to stop) to the end, stepped through unread and added to `count`. Returns
// the error of a failed step.
DbError skipRows(QSqlQuery &q, qint64 &count);

// Whether the file a connection has open is no longer the file under its name: another
// workstation replaced it (compaction, restore) or deleted it.
bool fileReplaced(const QSqlDatabase &db);
// Before a write: a connection whose file was replaced opens the file now under its name, as long
// as no transaction is open on it. Otherwise, or when the file cannot be opened, the error says
// that the plant must be opened again; the old file is never written to.
DbError followReplacedFile(const QSqlDatabase &db);

// Sets a connection up as ours (collation, LIKE, pragmas); used for connections made elsewhere.
DbError configure(const QSqlDatabase &db, int busyTimeoutMs = 5000);

// A read-only connection of its own on a file, set up as every connection is, but outside the
// named connections (no closeAllOn reaches it): for a statement run on another thread, or kept
// for statements of one kind (`openForWriting` for an existing file it writes to). One thread
// uses it at a time; `interrupt` may come from any thread while it is open.
class Reader
{
public:
    Reader() = default;
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;
    ~Reader();
    DbError open(const QString &path, int busyTimeoutMs = 5000);
    DbError openForWriting(const QString &path, int busyTimeoutMs = 5000);
    bool isOpen() const { return m_h != nullptr; }
    // The first row of a statement with bound values (empty when it gives none): integers as
    // qint64, reals as double, texts, blobs, Null as an invalid value.
    DbError firstRow(const QString &sql, const QVariantList &values, QVariantList *row);
    // Stops the statement running now: it fails.
    void interrupt();
    // A reader that gives way: a connection that waits to write its file stops the statement
    // running (it fails as interrupted, and `gaveWay` tells so), so that a long read never holds a
    // save; the caller runs it again, which waits until the write is done.
    void giveWayToWriters(bool yes) { m_givesWay = yes; }
    bool gaveWay() const { return m_gaveWay; }
    // Stops the running statement for a writer (called by the writer's wait).
    void giveWay();
    // While a statement runs, `tick` is called every `steps` steps of the engine (on the thread
    // that runs it); an empty function ends that. Set on an open reader, before the statement.
    void onProgress(int steps, std::function<void()> tick);
    // The main file's size and `n` of its bytes from `offset`, read through the engine's own
    // handle of the file. Opening the file a second time is no way to read it: the file locks
    // belong to the process, and the close of any handle of the file gives up every lock that
    // the process's connections hold on it, a writer's among them.
    DbError mainFileSize(qint64 *size);
    DbError readMainFile(qint64 offset, char *buffer, int n);

private:
    DbError openWith(const QString &path, bool readOnly, int busyTimeoutMs);
    static int fortschritt(void *self);
    sqlite3 *m_h = nullptr;
    std::function<void()> m_tick;
    bool m_givesWay = false;
    std::atomic<bool> m_gaveWay{false};
};

// Statements that only make a file faster (indexes made where they are missing), run after the
// opening on a thread of their own, one after the other, each in a transaction of its own, so
// that nobody waits for them at the opening. Each gives way: a connection of this program that
// waits to write the file, or to read it while one of them is written, stops the one running,
// which runs again after a pause; another workstation's save waits for one of them at most. The
// close of the file's last connection (and `closeAllOn`) stops them, as does the end of the
// program; what is left is made at a later opening. A statement must be one that may run again
// (CREATE INDEX IF NOT EXISTS).
void runLater(const QString &path, const QStringList &statements);
// Waits until the statements given for the file are done, or have given up.
void waitForLater(const QString &path);
// Stops them; the one running is undone.
void stopLater(const QString &path);

// What a connection sees of the rows of its database: two stamps are equal only while no row
// changed, through this connection or another. A result read under a stamp holds as long as the
// stamp does. A connection not set up as ours gives a stamp equal to no other.
struct ChangeStamp
{
    quint64 connection = 0;
    qint64 dataVersion = 0;
    qint64 changes = 0;
    bool operator==(const ChangeStamp &) const = default;
};
ChangeStamp changeStamp(const QSqlDatabase &db);
// The version of the connection's schema, which every change of a definition raises; -1 where
// it cannot be read.
int schemaVersion(const QSqlDatabase &db);

// Within its scope the reads of a connection share one read transaction of the engine, which
// locks the file and looks for the writes of others once instead of for each statement; the
// change stamp holds through it. Writes of other connections wait until it ends: for a few quick
// reads in a row, never around a wait for the user. Scopes on one connection nest.
class ReadScope
{
public:
    explicit ReadScope(const QSqlDatabase &db);
    ~ReadScope();
    ReadScope(const ReadScope &) = delete;
    ReadScope &operator=(const ReadScope &) = delete;

private:
    // The connection whose read this scope holds; null when an outer scope holds it or none began.
    sqlite3 *m_h = nullptr;
    quint64 m_connectionId = 0;
};

// Runs one statement with bound values; the values are never part of the SQL text.
DbError exec(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
// Prepares and runs a query, leaving it positioned before the first row.
DbError query(QSqlQuery &q, const QString &sql, const QVariantList &values = {});
// Runs an already prepared and bound query and maps its error.
DbError exec(QSqlQuery &q);
// Binds values to an already prepared query in place of those it had, for running it again.
void rebind(QSqlQuery &q, const QVariantList &values);
// Runs a statement that is asked again and again with other values: prepared once per connection
// of ours and kept until the connection closes, only the values bound anew. `read` gets the query
// positioned before its first row; the statement is reset afterwards, so that it holds no lock.
// Asked again from within `read`, the statement is prepared once more for that use.
DbError queryKept(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                  const std::function<void(QSqlQuery &)> &read);

// Whether a statement kept as `queryKept` keeps it gives any row for these values, without
// reading the row.
DbError rowExistsKept(const QSqlDatabase &db, const QString &sql, const QVariantList &values, bool *exists);

// Typed text as a literal prefix pattern for "x LIKE ? ESCAPE '\'": % _ and the escape
// character match only themselves.
QString likePrefixPattern(const QString &typed);
// The old engine's wildcard syntax as a pattern for "LIKE ? ESCAPE '\'": * and ? are
// wildcards, typed % _ and \ are literal, and # and [..] match only themselves.
QString jetLikePattern(const QString &typed);

// Runs `f` once the transaction open on `db` is committed: at once when none is open, never when it
// is rolled back (nor when the savepoint open at the call is undone). What a commit queued runs
// in the order queued, after COMMIT went through and outside the transaction.
void whenCommitted(const QSqlDatabase &db, std::function<void()> f);

// Three-way comparison used by the collation, exposed for tests and for sorting in C++.
int compareText(const QString &a, const QString &b);
int compareUtf8(const char *a, int lenA, const char *b, int lenB);
// LIKE matching as the connection does it (case folded, `_` one character, `%` any run).
bool likeMatch(const QString &pattern, const QString &text, QChar escape = QChar());

} // namespace Db

// A transaction on one connection that rolls back unless committed. A guard opened while
// another guard is active on the same connection joins that transaction: its commit does
// nothing, and if it ends without commit the whole transaction is rolled back at the end.
// An outer guard opened with `Inner::Savepoints` instead makes each guard opened directly inside
// it a savepoint: a failing one undoes only its own work and the outer transaction goes on.
// Guards deeper down join that savepoint as they would join a transaction.
class TransactionGuard
{
public:
    enum class Inner { Join, Savepoints };
    explicit TransactionGuard(const QSqlDatabase &db, Inner inner = Inner::Join);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    // The error of BEGIN, if any; a guard that failed to begin commits nothing.
    const DbError &beginError() const { return m_beginError; }
    bool isOuter() const { return m_outer; }
    DbError commit();
    void rollback();

private:
    void undoSavepoint();

    QString m_name;
    QSqlDatabase m_db;
    bool m_outer = false;
    bool m_savepoint = false;
    bool m_done = false;
    DbError m_beginError;
};
