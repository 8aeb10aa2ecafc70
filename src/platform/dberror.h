#pragma once

#include <QString>

class QSqlError;

// An error of the data layer: the native SQLite result code (extended codes are switched on,
// so a duplicate key is told apart from a refused foreign key), what kind of failure it is
// and a text a window can show as it is.
struct DbError
{
    enum class Kind {
        None,
        DuplicateKey,
        ForeignKey,
        Constraint,
        DiskFull,
        NotADatabase,
        Locked,
        ReadOnly,
        MissingFile,
        Other,
    };

    Kind kind = Kind::None;
    int code = 0;
    QString text;
    // The engine's own words where `text` says it in German for the user; they belong in the
    // activity log, not in a message.
    QString engineText;

    // What the user reads while another workstation writes to the plant.
    static const QString BusyText;

    bool isError() const { return kind != Kind::None; }
    explicit operator bool() const { return isError(); }

    static DbError none() { return {}; }
    static DbError make(Kind kind, int code, const QString &text, const QString &engineText = {});
    // Maps an SQLite result code (plain or extended) to its kind.
    static DbError fromSqlite(int code, const QString &text);
    static DbError fromQt(const QSqlError &error);
    static Kind kindOf(int sqliteCode);
    // How many times this process met a damaged database file (the engine's "malformed" or "not a
    // database"): whoever trusts a file it holds looks whether the count moved meanwhile.
    static quint64 damagesSeen();
};
