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
    // The engine's own words, for the activity log, not for a message: `text` says them in German
    // for the kinds the data layer words itself, and is the same words for any other failure of
    // the engine (see messageText).
    QString engineText;

    // What the user reads while another workstation writes to the plant.
    static const QString BusyText;

    bool isError() const { return kind != Kind::None; }
    // What a message shows in German: `text` where it is German; for a failure of the engine that
    // the data layer does not word itself, a German sentence of what it met (a table or a field
    // the file lacks) or of its number.
    QString messageText() const;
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
