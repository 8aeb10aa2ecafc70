#pragma once

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>

#include <optional>

// The rows a connection of ours wrote: every insert, update and delete through it, with the row
// id, in order. A list read before can tell from it whether only rows it shows were changed in
// place, and read just those again. The log keeps the latest few hundred writes; older ones are
// forgotten, and a question about them has no answer.
namespace Db {

struct RowChange
{
    enum Art { Insert, Update, Delete };
    Art art = Update;
    QByteArray table; // as the engine names it
    qint64 rowid = 0;
};

// A position in a connection's log.
struct RowChangeMark
{
    // The number the next write gets.
    quint64 log = 0;
    // The rows the engine counted as changed less those the log saw.
    qint64 rest = 0;
    bool operator==(const RowChangeMark &) const = default;
};
// The position in the connection's log now (none for a connection not set up as ours).
RowChangeMark rowChangeMark(const QSqlDatabase &db);
// The writes since `mark`; nothing when the log no longer holds them all, or when writes of the
// connection went past the log (a whole table emptied at once).
std::optional<QList<RowChange>> rowChangesSince(const QSqlDatabase &db, const RowChangeMark &mark);

// While it lives, the connection's writes are not logged one by one, for work that rewrites
// whole tables: a question about rows changed across it has no answer, so the list that asks
// reads everything again.
class RowLogPause
{
public:
    explicit RowLogPause(const QSqlDatabase &db);
    ~RowLogPause();
    RowLogPause(const RowLogPause &) = delete;
    RowLogPause &operator=(const RowLogPause &) = delete;

private:
    QSqlDatabase m_db;
    bool m_paused = false;
};

} // namespace Db
