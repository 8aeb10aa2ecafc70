#pragma once

#include "platform/dberror.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

// An error of the source database, with the number the older engine gave that kind of failure
// so that the takeover's messages keep telling them apart.
struct SourceError
{
    enum class Kind {
        None,
        // The folder or the file is not there.
        Missing,
        // The file is there but is no database this reader understands.
        NotADatabase,
        // A table or a column the takeover reads is not in the source, or a read failed.
        Other,
        // The read's watch asked it to stop.
        Stopped,
    };
    Kind kind = Kind::None;
    int number = 0;
    QString text;

    explicit operator bool() const { return kind != Kind::None; }
    // A read stopped at its watch's asking.
    static SourceError stopped()
    {
        return {Kind::Stopped, 0, QStringLiteral("Das Lesen der Quelldatenbank wurde abgebrochen")};
    }
};

// The numbers of the older engine for the failures a reader reports.
namespace SourceFehler {
inline constexpr int DateiNichtGefunden = 3024;
inline constexpr int PfadUngueltig = 3044;
inline constexpr int KeinDatenbankformat = 3343;
inline constexpr int TabelleFehlt = 3078;
inline constexpr int FeldFehlt = 3265;
inline constexpr int LesenFehlgeschlagen = 3001;
} // namespace SourceFehler

// Rows read from the source: the asked columns in the asked order. Number columns come as
// numbers (qint64 or double), text columns as text, Null as a null QVariant.
struct SourceRows
{
    QList<QVariantList> rows;

    qsizetype size() const { return rows.size(); }
    bool isEmpty() const { return rows.isEmpty(); }
    const QVariantList &operator[](qsizetype i) const { return rows[i]; }
};

// The database of the stand-alone axle-scale program, read only. Table and column names come
// from the takeover's own fixed lists, never from input; they are found without regard to case,
// as the older engine found them. Values compared against are always bound.
class SourceDatabase
{
public:
    // Told while a read runs, every few thousand steps of the engine and for each row it copies:
    // the table and its rows read so far. Answering false stops the read, which then fails with
    // SourceError::Kind::Stopped and gives no rows.
    using ReadWatch = std::function<bool(const QString &table, qint64 rows)>;

    virtual ~SourceDatabase() = default;

    void setReadWatch(ReadWatch watch) { m_watch = std::move(watch); }

    // Every row of `table`, its `columns`, ascending by `orderBy` (Nulls first).
    virtual SourceError alle(const QString &table, const QStringList &columns, const QStringList &orderBy,
                             SourceRows &out) = 0;
    // The rows of `table` whose `column` equals `value`, in the order the source returns them.
    virtual SourceError wo(const QString &table, const QStringList &columns, const QString &column,
                           const QVariant &value, SourceRows &out) = 0;

    // Opens `file` in `folder`, its name matched without regard to case. A SQLite file is read as
    // the stand-in with the source's tables and columns; any other file through mdbtools' library
    // when the build has it. A missing folder or file, and a file that is neither, is an error
    // and nothing is returned.
    static std::unique_ptr<SourceDatabase> oeffnen(const QString &folder, const QString &file, SourceError &error);
    // Whether this build reads the older engine's files (mdbtools' library was found).
    static bool mdbLesbar();

protected:
    // Whether the read of `table` goes on.
    bool watch(const QString &table, qint64 rows) const { return !m_watch || m_watch(table, rows); }

private:
    ReadWatch m_watch;
};

// The stand-in: a SQLite file with the source's tables and columns, opened read-only.
std::unique_ptr<SourceDatabase> sqliteQuelle(const QString &path, SourceError &error);
// Makes an empty stand-in at `path` (a new file): the source's tables with the columns the
// takeover reads, and the indexes by which the older program found a weighing's axles and an
// axle's points. The open connection is left under `connectionName` for the caller to fill.
DbError standInAnlegen(const QString &path, const QString &connectionName);
// The older engine's file through mdbtools' library; null with `error` set where the build has
// no such reader or the file cannot be read.
std::unique_ptr<SourceDatabase> mdbQuelle(const QString &path, SourceError &error);
