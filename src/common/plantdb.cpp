/*
 * Keeps one named connection to the configured plant file, guards it with a shared lock, and lists
 * the plant files of the data folder. A request for the connection returns the existing one while
 * it still points at the configured file; otherwise the old one is closed, the lock moves to the
 * new path and the file is opened. Taking a plant exclusively first drops this program's own lock
 * and connections on it. The lock lives in a single static pointer, so all these steps work on the
 * same state.
 */
#include "plantdb.h"

#include "file.h"
#include "texte.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

#include <algorithm>

namespace PlantDb {

namespace {

// This program's shared lock on the open plant.
std::unique_ptr<FileLock> &sharedLock()
{
    // Null while no lock is held, either because no plant is open or because no lock file could be
    // made for it.
    static std::unique_ptr<FileLock> l;
    return l;
}

// Gives the open plant's lock back; its lock file goes where no other workstation holds it.
void giveLockBack()
{
    if (std::unique_ptr<FileLock> &l = sharedLock()) {
        l->unlockAndTidy();
        l.reset();
    }
}

QString lockFileOf(const QString &path)
{
    // The absolute path makes the result independent of how the path was written, so the lock
    // functions can compare lock files by name.
    return FileLock::lockFileFor(QFileInfo(path).absoluteFilePath());
}

// As long as SQLite waits for a lock of the database itself.
constexpr int LockWaitMs = 5000;

} // namespace

QString pfad()
{
    return Files::resolve(g().Datenpfad, g().Betriebsdatei);
}

QSqlDatabase plantDatabase(DbError *error)
{
    const QString path = pfad();
    DbError e;
    if (Db::isOpen(ConnectionName)) {
        const QString open = Db::filePathOf(ConnectionName);
        // A missing file has an empty canonical path; the test of `open` keeps two empty paths
        // from counting as the same file.
        if (!open.isEmpty() && open == QFileInfo(path).canonicalFilePath()) {
            const QSqlDatabase db = Db::connection(ConnectionName);
            // The same path can hide a new file put in its place, which the comparison above does
            // not show.
            e = Db::followReplacedFile(db);
            if (error)
                *error = e;
            return e ? QSqlDatabase() : db;
        }
        // The connection name is reused for the next file, so the old connection has to go first.
        Db::close(ConnectionName);
    }
    // The lock comes before the opening: a plant that is busy elsewhere ends here with the lock's
    // error and is not opened.
    e = holdLock();
    if (!e)
        e = Db::openExisting(path, ConnectionName);
    if (error)
        *error = e;
    return e ? QSqlDatabase() : Db::connection(ConnectionName);
}

QSqlDatabase databaseOrError()
{
    DbError e;
    const QSqlDatabase db = plantDatabase(&e);
    if (e)
        throw e;
    return db;
}

void schliessen()
{
    // The connection goes first, so that no other workstation can take the plant exclusively while
    // it is still open here.
    Db::close(ConnectionName);
    giveLockBack();
}

DbError holdLock()
{
    const QString path = pfad();
    std::unique_ptr<FileLock> &l = sharedLock();
    // A repeated call for the same plant keeps the lock it has instead of giving it back and
    // asking again.
    if (l && l->fileName() == lockFileOf(path))
        return {};
    giveLockBack();
    // A missing plant is the opening's error; no lock file is left for it.
    if (!QFileInfo(path).isFile())
        return {};
    auto neu = std::make_unique<FileLock>(lockFileOf(path));
    switch (neu->lock(FileLock::Mode::Shared, LockWaitMs)) {
    case FileLock::Result::Locked:
        // The static pointer takes the lock over only once it is held; on the other ways out the
        // new object ends with this function.
        l = std::move(neu);
        return {};
    case FileLock::Result::Busy:
        return DbError::make(DbError::Kind::Locked, SQLITE_BUSY,
                             QStringLiteral("Der Betrieb wird an einem anderen Arbeitsplatz reorganisiert, "
                                            "rückgesichert oder gelöscht"));
    // No error is reported and the static pointer stays null, so a later call tries again.
    case FileLock::Result::Failed:
        break;
    }
    return {};
}

std::unique_ptr<FileLock> lockExclusive(const QString &path, DbError *error)
{
    const QString file = lockFileOf(path);
    // Only a lock on this very file is dropped; one held on another plant stays.
    if (sharedLock() && sharedLock()->fileName() == file)
        sharedLock().reset();
    Db::closeAllOn(path);
    auto l = std::make_unique<FileLock>(file);
    switch (l->lock(FileLock::Mode::Exclusive)) {
    case FileLock::Result::Locked:
        return l;
    case FileLock::Result::Busy:
        if (error)
            *error = DbError::make(DbError::Kind::Locked, SQLITE_BUSY,
                                   QStringLiteral("Der Betrieb ist an einem anderen Arbeitsplatz geöffnet"));
        return nullptr;
    case FileLock::Result::Failed:
        break;
    }
    // `error` is not written here. It must be empty on entry if the caller wants to tell this null
    // from the busy one.
    return nullptr;
}

bool isHomePlant(const QString &file)
{
    return file.endsWith(QStringLiteral("0000"));
}

QString nameWithoutExtension(const QString &file)
{
    // Cuts the point and four digits: "Hof.0001" gives "Hof". The lower bound of 0 matters because
    // `QString::left` returns the whole text for a negative length.
    return file.left(std::max<qsizetype>(0, file.size() - 5));
}

} // namespace PlantDb

PlantList BetriebeAuflisten(bool mitStamm)
{
    Globals &gl = g();
    QDir dir(gl.Datenpfad);
    if (gl.Datenpfad.isEmpty() || !dir.exists() || !QFileInfo(gl.Datenpfad).isReadable()) {
        const QString grund =
            !dir.exists() ? QStringLiteral("Pfad nicht gefunden") : QStringLiteral("Zugriff verweigert");
        // Shown before the setting is overwritten, since the message quotes the folder that
        // failed.
        dialogs().message(QStringLiteral("Der Datenbankpfad ") + gl.Datenpfad +
                              QStringLiteral(" ist nicht verfügbar!\n\nAls Datenpfad wird der Standardordner: ") +
                              gl.Programmpfad + QStringLiteral(" verwendet.\n\n") + grund + u'.',
                          gl.MeldungTitel2, Dialogs::Icon::Critical);
        // For this run only: PFAD.DAT keeps the folder, which may be back at the next start.
        gl.Datenpfad = gl.Programmpfad;
        dir = QDir(gl.Datenpfad);
    }

    // At least one character, a point and exactly four digits, which is the minimum of six
    // characters tested below.
    static const QRegularExpression plantName(QStringLiteral("^.+\\.[0-9]{4}$"));
    const QString open = PlantDb::nameWithoutExtension(gl.Betriebsdatei).trimmed().toUpper();
    PlantList list;
    QStringList seen;
    const QStringList files = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files) {
        const QString upper = file.trimmed().toUpper();
        // Names are compared trimmed and in capitals, so on a file system that tells case apart
        // "Hof.0001" and "HOF.0001" make one entry, the first in folder order.
        if (upper.size() < 6 || !plantName.match(upper).hasMatch() || upper == u"LEERDATENBANK.0000" ||
            seen.contains(upper))
            continue;
        seen << upper;
        // The last four digits become the number, ".0012" giving 12. The file name is kept
        // untrimmed so that it still finds the file.
        PlantEntry e{PlantDb::nameWithoutExtension(file.trimmed()), upper.right(4).toInt(), file};
        const QString nameUpper = e.text.toUpper();
        // The open plant stays listed even if its name marks it as a template or example;
        // otherwise it could not be preselected below.
        if (!mitStamm && nameUpper != open &&
            (nameUpper.contains(u"STAMMDATEN") || nameUpper.contains(u"BEISPIEL") ||
             nameUpper.contains(u"DEMOBETRIEB")))
            continue;
        list.plantEntries << e;
    }
    // Templates come first, then names without regard to case. The stable sort leaves plants that
    // tie on both in folder order.
    std::stable_sort(list.plantEntries.begin(), list.plantEntries.end(), [](const PlantEntry &a, const PlantEntry &b) {
        if ((a.nummer == 0) != (b.nummer == 0))
            return a.nummer == 0;
        return a.text.toUpper() < b.text.toUpper();
    });
    for (int i = 0; i < list.plantEntries.size(); ++i) {
        if (list.plantEntries[i].text.toUpper() == open) {
            list.selectedEntry = i;
            break;
        }
    }
    if (list.selectedEntry < 0 && !list.plantEntries.isEmpty())
        list.selectedEntry = 0;
    return list;
}

bool BetriebLoeschenFreigeben(const PlantList &list)
{
    // The bounds are tested first, so the -1 of an empty list gives false and is never used as an
    // index.
    return list.selectedEntry >= 0 && list.selectedEntry < list.plantEntries.size() &&
           list.plantEntries[list.selectedEntry].nummer != 0;
}

void InfoStammbetrieb()
{
    dialogs().message(Texte::textOrEmpty(QStringLiteral("Allgemein"), QStringLiteral("infostamm"), {}, {}),
                      g().MeldungTitel5, Dialogs::Icon::Information);
}

void LeiderStammbetrieb()
{
    dialogs().message(Texte::textOrEmpty(QStringLiteral("Allgemein"), QStringLiteral("leiderstamm"), {}, {}),
                      g().MeldungTitel2, Dialogs::Icon::Critical);
}
