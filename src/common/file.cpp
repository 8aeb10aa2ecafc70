/*
 * Looks after the small files and folders around a plant: it fills the program folder from the
 * install folder, gives a run its own locked temporary folder, and keeps the data folder, the last
 * plant and the crash marker in one-line files. Paths come from the shared globals, so
 * Programmpfad must be set before names are resolved in the program folder. DatenpfadLaden belongs
 * before LetztenBetriebLaden, which looks for the plant in Datenpfad.
 */
#include "file.h"

#include "platform/dialogs.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/globals.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace File {

namespace {

// Copies `from` to `to` unless a file of that name, in any case, is there already.
void copyIfMissing(const QString &from, const QString &to)
{
    const QFileInfo target(to);
    if (DateiVorhanden(target.absolutePath(), target.fileName()) || !QFile::copy(from, to))
        return;
    // QFile::copy carries the permissions over, so a file from a read-only install folder would
    // otherwise stay read-only here.
    QFile::setPermissions(to, QFile::permissions(to) | QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

QString programDataFolder()
{
    const QString own = qEnvironmentVariable(SettingsStore::DataFolderVariable);
    if (!own.isEmpty())
        return QDir::cleanPath(QDir(own).absolutePath());
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString userFolder()
{
    if (!qEnvironmentVariable(SettingsStore::DataFolderVariable).isEmpty())
        return programDataFolder();
    return QDir::homePath();
}

void fillFromInstallFolder(const QStringList &names)
{
    const Globals &gl = g();
    if (gl.Programmpfad.isEmpty() || !QDir().mkpath(gl.Programmpfad) || gl.installFolder.isEmpty())
        return;
    const QDir install(gl.installFolder);
    // Canonical paths resolve links and dots, so two spellings of one folder are recognised. They
    // are empty for a folder that does not exist, which is why mkpath has to come first.
    if (install.canonicalPath() == QDir(gl.Programmpfad).canonicalPath())
        return;
    for (const QString &name : names) {
        const QString from = Files::findNoCase(install.path(), name);
        if (from.isEmpty())
            continue;
        const QFileInfo source(from);
        if (source.isFile()) {
            // Uses the name found on disk rather than the one asked for, so the copy keeps the
            // case of its source.
            copyIfMissing(from, inProgramFolder(source.fileName()));
            continue;
        }
        if (!source.isDir())
            continue;
        const QString folder = inProgramFolder(source.fileName());
        if (!QDir().mkpath(folder))
            continue;
        // Takes only the files directly in the folder; subfolders are not followed.
        for (const QString &file : QDir(from).entryList(QDir::Files))
            copyIfMissing(QDir(from).filePath(file), QDir(folder).filePath(file));
    }
}

QString inProgramFolder(const QString &name)
{
    return Files::resolve(g().Programmpfad, name);
}

QString inDataFolder(const QString &name)
{
    return Files::resolve(g().Datenpfad, name);
}

std::optional<QString> ersteZeile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const std::optional<QString> text = Files::readTextFile(path);
    if (!text)
        return std::nullopt;
    // A first line "ABC" with a Windows line end leaves "ABC" plus a carriage return, which is
    // removed here. An empty text gives an empty string, distinct from the nullopt of an
    // unreadable file.
    return text->section(u'\n', 0, 0).remove(u'\r').trimmed();
}

bool writeLine(const QString &name, const QString &line, QString *error)
{
    return Files::writeTextFile(inProgramFolder(name), line + u'\n', error);
}

QString withoutFinalSeparator(QString folder)
{
    // One character always remains, so "/daten//" becomes "/daten" while the root "/" is kept.
    while (folder.size() > 1 && (folder.endsWith(u'\\') || folder.endsWith(u'/')))
        folder.chop(1);
    return folder;
}

namespace {

// Ties a folder to the lock held on it: when the last shared pointer goes, the lock object goes
// too.
struct RunFolder
{
    QString folderPath;
    std::unique_ptr<FileLock> fileLock;
};

// This run's folders, by data folder.
QHash<QString, std::shared_ptr<RunFolder>> &runFolders()
{
    // Keyed by the temporary path, since Datenpfad can change during a run and each data folder
    // then needs its own entry.
    static QHash<QString, std::shared_ptr<RunFolder>> l;
    return l;
}

QString lockFileIn(const QString &folderPath)
{
    return QDir(folderPath).filePath(QStringLiteral(".lock"));
}

} // namespace

QString temporaryFolder()
{
    const QString basis = QDir(g().Datenpfad).filePath(TemporaryFolder);
    // A reference into the hash, where operator[] has added an empty entry if there was none. On
    // the early returns below it stays empty, so the next call tries again.
    std::shared_ptr<RunFolder> &lauf = runFolders()[basis];
    // The folder may have been deleted since the last call; in that case a new one is made.
    if (lauf && QFileInfo(lauf->folderPath).isDir())
        return lauf->folderPath;
    lauf.reset();
    if (!QDir().mkpath(basis))
        return {};
    QTemporaryDir neu(QDir(basis).filePath(QStringLiteral("lauf-XXXXXX")));
    if (!neu.isValid())
        return {};
    auto l = std::make_shared<RunFolder>();
    l->folderPath = neu.path();
    l->fileLock = std::make_unique<FileLock>(lockFileIn(l->folderPath));
    l->fileLock->lock(FileLock::Mode::Exclusive);
    // QTemporaryDir would delete the folder on leaving this function. From here on its removal is
    // up to clearTemporaryFolder, in this run or a later one.
    neu.setAutoRemove(false);
    lauf = l;
    return lauf->folderPath;
}

void clearTemporaryFolder()
{
    const QString basis = QDir(g().Datenpfad).filePath(TemporaryFolder);
    // Has to come before the loop: it drops this run's own lock object, which could otherwise make
    // its own folder look busy. A later temporaryFolder call then makes a new folder.
    runFolders().remove(basis);
    const QDir dir(basis);
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString folderPath = dir.filePath(name);
        FileLock fileLock(lockFileIn(folderPath));
        // Busy: the run goes on. Without any lock nobody can tell, and the folder stays.
        if (fileLock.lock(FileLock::Mode::Exclusive) == FileLock::Result::Locked)
            QDir(folderPath).removeRecursively();
    }
}

} // namespace File

bool DateiVorhanden(const QString &folderPath, const QString &file)
{
    const QString wanted = file.trimmed();
    if (wanted.isEmpty())
        return false;
    const QDir dir(folderPath);
    if (!dir.exists())
        return false;
    // Compares the listed names instead of asking for the file, because the answer to that would
    // depend on whether the file system regards case.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (entry.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void DatenpfadLaden()
{
    Globals &gl = g();
    // Set before anything can fail, so that the early return below leaves a path to work with.
    if (gl.Datenpfad.isEmpty())
        gl.Datenpfad = gl.Programmpfad;
    const QString path = File::inProgramFolder(File::PfadDat);
    std::optional<QString> line = File::ersteZeile(path);
    if (!line || line->isEmpty()) {
        QString error;
        if (!File::writeLine(File::PfadDat, gl.Programmpfad, &error)) {
            dialogs().message(QStringLiteral("Fehler beim Schreiben der Datei %1: %2\n\nVerwendeter Datenpfad: %3")
                                  .arg(File::PfadDat, error, gl.Datenpfad),
                              gl.MeldungTitel2, Dialogs::Icon::Critical);
            return;
        }
        line = gl.Programmpfad;
    }
    gl.Datenpfad = File::withoutFinalSeparator(*line);
}

void LetztenBetriebLaden()
{
    Globals &gl = g();
    const QString path = File::inProgramFolder(File::FermoDat);
    // On a first start without the file the demo plant is chosen; nothing is written and no
    // message appears.
    if (!QFileInfo(path).exists()) {
        gl.Betriebsdatei = File::DemoPlant;
        gl.BetriebGeladen = 0;
        return;
    }
    // Tells only that a stored choice exists; it stays 1 even when that plant turns out to be
    // missing.
    gl.BetriebGeladen = 1;
    const std::optional<QString> line = File::ersteZeile(path);
    const QString name = line.value_or(QString());
    // A name is a file of the data folder, never a path elsewhere.
    const bool brauchbar =
        !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != u".." && name != u".";
    gl.Betriebsdatei = name;
    if (brauchbar && DateiVorhanden(gl.Datenpfad, name)) {
        // Replaces the stored spelling by the one on disk: "demobetrieb.0001" becomes
        // "Demobetrieb.0001" if the file is called that.
        gl.Betriebsdatei = QFileInfo(Files::findNoCase(gl.Datenpfad, name)).fileName();
        return;
    }
    dialogs().message(QStringLiteral("Der zuletzt verwendete Betrieb '") +
                          QDir::toNativeSeparators(QDir(gl.Datenpfad).filePath(name)) +
                          QStringLiteral("' ist nicht vorhanden.\n\nDas Programm lädt den ersten Stammdatenbetrieb "
                                         "im Programmordner!"),
                      gl.MeldungTitel2, Dialogs::Icon::Critical);
    gl.Datenpfad = gl.Programmpfad;
    gl.Betriebsdatei = File::MasterDataGeneral;
}

void LetztenBetriebSpeichern()
{
    File::writeLine(File::FermoDat, g().Betriebsdatei);
}

namespace ProgramState {

bool cleanlyEnded()
{
    const std::optional<QString> line = File::ersteZeile(File::inProgramFolder(File::StatusDat));
    if (!line)
        return true;
    QString field = line->section(u',', 0, 0).trimmed();
    // Accepts a quoted field as well: from a line "2",abc the first section is "2" in quotes, and
    // 2 remains. An empty field counts as not cleanly ended.
    if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'))
        field = field.mid(1, field.size() - 2).trimmed();
    return field == u"0" || field == u"2";
}

bool markStart(QString *error)
{
    return File::writeLine(File::StatusDat, QStringLiteral("1"), error);
}

bool markEnd()
{
    return File::writeLine(File::StatusDat, QStringLiteral("0"));
}

} // namespace ProgramState
