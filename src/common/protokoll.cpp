#include "protokoll.h"

#include "file.h"
#include "plantdb.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "platform/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace Protokoll {

QString kennwort()
{
    return SettingsStore::instance().getText(QStringLiteral("Protokoll"), QStringLiteral("Protokollkennwort"),
                                             QStringLiteral("1984Tunda3302877Lnz"));
}

QString pfad()
{
    return File::inProgramFolder(File::Protokoll);
}

namespace {

const QString ConnectionName = QStringLiteral("fermo_protokoll");
const QString Tabelle = QStringLiteral("CREATE TABLE IF NOT EXISTS Protokoll (status INTEGER, Benutzer TEXT, "
                                       "Datum TEXT, Zeit TEXT, Text TEXT)");

constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// A log that is not a database is moved out of the way under a name not yet taken, so that
// nothing of it is lost and a fresh log can start. The user learns of it once in a run.
void setAside(const QString &path)
{
    static bool gemeldet = false;
    QString ziel = path + QStringLiteral(".defekt");
    for (int n = 2; QFileInfo::exists(ziel); ++n)
        ziel = path + QStringLiteral(".defekt_%1").arg(n);
    const bool verschoben = QFile::rename(path, ziel);
    if (gemeldet)
        return;
    gemeldet = true;
    const QString text =
        verschoben ? QStringLiteral("Das Protokoll „%1“ ist keine Datenbank. Es wurde als „%2“ beiseitegelegt; "
                                    "ein neues Protokoll wird angelegt.")
                         .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(ziel))
                   : QStringLiteral("Das Protokoll „%1“ ist keine Datenbank und kann nicht beiseitegelegt werden. "
                                    "Es werden keine Einträge protokolliert.")
                         .arg(QDir::toNativeSeparators(path));
    dialogs().message(text, g().MeldungTitel2, Dialogs::Icon::Exclamation);
}

} // namespace

bool anlegen()
{
    const QString path = pfad();
    const QFileInfo fi(path);
    // A file of no bytes is a log that was never written (or cut off): SQLite itself takes it as
    // an empty database, so it is made anew like a missing one.
    if (fi.isFile() && fi.size() == 0)
        QFile::remove(path);
    bool neu = !QFileInfo::exists(path);
    DbError e = neu ? Db::create(path, ConnectionName) : Db::openExisting(path, ConnectionName);
    if (e && e.kind == DbError::Kind::NotADatabase) {
        setAside(path);
        neu = !QFileInfo::exists(path);
        if (!neu)
            return false;
        e = Db::create(path, ConnectionName);
    }
    if (neu)
        QFile::setPermissions(path, OwnerOnly);
    if (e)
        return false;
    const DbError t = Db::exec(Db::connection(ConnectionName), Tabelle);
    Db::close(ConnectionName);
    return !t;
}

} // namespace Protokoll

namespace {

QString benutzer()
{
    const QString none = QStringLiteral("nicht zugeordnet");
    if (!Db::isOpen(PlantDb::ConnectionName))
        return none;
    QSqlQuery q(Db::connection(PlantDb::ConnectionName));
    if (Db::query(q, QStringLiteral("SELECT Benutzername FROM System WHERE Kunde = ? LIMIT 1"), {g().BenutzerNr}) ||
        !q.next() || q.isNull(0))
        return none;
    return q.value(0).toString();
}

} // namespace

namespace {

// The connection entries are written through, kept on the log file as it was when opened: a file
// removed, replaced or cut off since is opened (and made) anew.
struct LogWriter
{
    QString pfad;
    Files::Identity file;
    Db::Reader logConnection;
};

LogWriter &logWriter()
{
    static LogWriter s;
    return s;
}

bool openLog(const QString &path)
{
    LogWriter &s = logWriter();
    s.pfad.clear();
    if (!Protokoll::anlegen() || s.logConnection.openForWriting(path))
        return false;
    s.pfad = path;
    s.file = Files::identity(path);
    return true;
}

bool isStillOpen(const QString &path)
{
    const LogWriter &s = logWriter();
    if (s.pfad.isEmpty() || s.pfad != path || !s.logConnection.isOpen())
        return false;
    const Files::Identity jetzt = Files::identity(path);
    return jetzt.size > 0 && jetzt.sameFile(s.file);
}

} // namespace

void ProtokollSchreiben(const QString &text)
{
    const QString path = Protokoll::pfad();
    const bool behalten = isStillOpen(path);
    if (!behalten && !openLog(path))
        return;
    const QDateTime now = Clock::now();
    const QVariantList werte{benutzer(), now.date().toString(QStringLiteral("yyyyMMdd")),
                             now.time().toString(QStringLiteral("HHmmss")), text};
    const QString insert =
        QStringLiteral("INSERT INTO Protokoll (status, Benutzer, Datum, Zeit, Text) VALUES (0, ?, ?, ?, ?)");
    // Each entry is committed on its own. An entry the kept connection cannot write (the file
    // spoilt or its table gone in the meantime) is written once more as on a first entry.
    QVariantList zeile;
    const DbError e = logWriter().logConnection.firstRow(insert, werte, &zeile);
    if (e && e.kind != DbError::Kind::Locked && behalten && openLog(path))
        logWriter().logConnection.firstRow(insert, werte, &zeile);
}

bool ImportProtokollSchreiben(const QString &bezeichnung, const QString &daten)
{
    const QDateTime now = Clock::now();
    QString line = now.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss")) + u' ' + bezeichnung + u' ';
    const QByteArray bytes = Files::toCp1252(daten);
    for (const char c : bytes)
        line += QStringLiteral("%1 ").arg(uchar(c), 2, 16, QChar(u'0')).toUpper();
    line += QStringLiteral("\r\n");
    QFile f(File::inProgramFolder(File::ImportLog));
    if (!f.open(QIODevice::Append))
        return false;
    const QByteArray out = Files::toCp1252(line);
    return f.write(out) == out.size();
}
