/*
 * Turns failures of SQLite and of Qt's SQL layer into `DbError` values. `fromQt` extracts the
 * native code and hands it to `fromSqlite`, which words the common failures in German and leaves
 * the rest to `kindOf`. Whether `text` equals `engineText` tells `messageText` later if the
 * engine's words still need replacing. The damage counter is the one mutable state shared between
 * calls.
 */
#include "dberror.h"

#include <QRegularExpression>

#include <QSqlError>
#include <sqlite3.h>

#include <atomic>

namespace {
// Atomic because connections on several threads may report damage at once; it only rises, so two
// equal readings mean no damage was mapped between them.
std::atomic<quint64> corruptionsSeen{0};
}

const QString DbError::BusyText = QStringLiteral(
    "Der Betrieb wird gerade an einem anderen Arbeitsplatz geschrieben; bitte versuchen Sie es gleich noch einmal");

quint64 DbError::damagesSeen()
{
    return corruptionsSeen.load();
}

// An empty `engineText` marks `text` as fit to show unchanged, since `messageText` then returns it
// as it is.
DbError DbError::make(Kind kind, int code, const QString &text, const QString &engineText)
{
    DbError e;
    e.kind = kind;
    e.code = code;
    e.text = text;
    e.engineText = engineText;
    return e;
}

// The full code is tested before its low byte, because the mask drops what tells constraints
// apart: SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067 & 0xff is 19, plain SQLITE_CONSTRAINT.
DbError::Kind DbError::kindOf(int code)
{
    switch (code) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return Kind::None;
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return Kind::DuplicateKey;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return Kind::ForeignKey;
    default:
        break;
    }
    switch (code & 0xff) {
    case SQLITE_CONSTRAINT:
        return Kind::Constraint;
    case SQLITE_FULL:
        return Kind::DiskFull;
    case SQLITE_NOTADB:
        return Kind::NotADatabase;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Kind::Locked;
    case SQLITE_READONLY:
        return Kind::ReadOnly;
    case SQLITE_CANTOPEN:
        return Kind::MissingFile;
    default:
        return Kind::Other;
    }
}

DbError DbError::fromSqlite(int code, const QString &text)
{
    // The engine's own words ("attempt to write a readonly database") would not say why.
    if (code == SQLITE_READONLY_DBMOVED)
        return make(Kind::ReadOnly, code,
                    QStringLiteral("Die Datenbank wurde an einem anderen Arbeitsplatz ersetzt (reorganisiert, "
                                   "rückgesichert oder gelöscht). Öffnen Sie den Betrieb bitte erneut"),
                    text);
    // Nor would "disk I/O error" or "database or disk is full" to a user of the German program.
    if ((code & 0xff) == SQLITE_FULL)
        return make(Kind::DiskFull, code,
                    QStringLiteral("Der Datenträger ist voll; die Daten konnten nicht geschrieben werden"), text);
    // Masked so that the extended forms match too: SQLITE_IOERR_READ is 266, and 266 & 0xff is 10,
    // SQLITE_IOERR.
    if ((code & 0xff) == SQLITE_IOERR)
        return make(Kind::Other, code,
                    QStringLiteral("Beim Lesen oder Schreiben der Datenbank ist ein Ein-/Ausgabefehler aufgetreten "
                                   "(Datenträger voll, entfernt oder Netzwerkverbindung unterbrochen)"),
                    text);
    // "database is locked": another workstation writes to the plant right now, which passes.
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
        return make(Kind::Locked, code, BusyText, text);
    // "database disk image is malformed": the file is damaged inside, which no retry mends.
    if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB) {
        // Counts mapped errors, not files: one damaged file met twice raises it by two.
        ++corruptionsSeen;
        return make(kindOf(code) == Kind::NotADatabase ? Kind::NotADatabase : Kind::Other, code,
                    QStringLiteral("Die Datenbank ist beschädigt und kann nicht verwendet werden. Spielen Sie bitte "
                                   "eine Datensicherung zurück oder reorganisieren Sie die Datenbank"),
                    text);
    }
    // The same words go in twice, which marks them as the engine's own. A success code still
    // yields an error here, of kind Other.
    return make(kindOf(code) == Kind::None ? Kind::Other : kindOf(code), code, text, text);
}

QString DbError::messageText() const
{
    // A trigger that refuses a change says why in words of the plant's own.
    if (engineText.isEmpty() || engineText != text || code == SQLITE_CONSTRAINT_TRIGGER)
        return text;
    // The name ends at the first space, and a closing full stop is left out; a name with a space
    // falls through to the numbered sentence.
    static const QRegularExpression tabelle(QStringLiteral("^no such table: ([^ ]+?)\\.?$"));
    static const QRegularExpression spalte(QStringLiteral("^no such column: ([^ ]+?)\\.?$"));
    if (const QRegularExpressionMatch m = tabelle.match(text); m.hasMatch())
        return QStringLiteral("Der Datenbank fehlt die Tabelle %1: sie ist kein Betrieb dieses Programms oder nicht "
                              "vollständig")
            .arg(m.captured(1));
    if (const QRegularExpressionMatch m = spalte.match(text); m.hasMatch())
        return QStringLiteral("Der Datenbank fehlt das Feld %1: sie ist kein Betrieb dieses Programms oder nicht "
                              "vollständig")
            .arg(m.captured(1));
    return QStringLiteral("Die Datenbank meldet den Fehler %1").arg(code);
}

DbError DbError::fromQt(const QSqlError &error)
{
    if (error.type() == QSqlError::NoError)
        return none();
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    // Without a numeric code there is nothing to classify; -1 stands in, and the text is later
    // shown as it is.
    if (!ok)
        return make(Kind::Other, -1, text);
    return fromSqlite(code, text);
}
