#include "plantcheck.h"

#include "platform/db.h"
#include "platform/settingsstore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>
#include <sys/stat.h>

namespace PlantCheck {

namespace {

const QString Abschnitt = QStringLiteral("Seitenprüfung");

// What tells the file as it was from any later change: its inode, size and status-change time
// (which no copy or touch sets back), and the database's own change counter, which every write
// transaction raises. Empty when the file cannot be read.
QString stand(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(24))
        return {};
    const QByteArray zaehler = f.read(4);
    if (zaehler.size() != 4)
        return {};
    return QStringLiteral("%1 %2 %3.%4 %5")
        .arg(qulonglong(st.st_ino))
        .arg(qlonglong(st.st_size))
        .arg(qlonglong(st.st_ctim.tv_sec))
        .arg(qlonglong(st.st_ctim.tv_nsec))
        .arg(QString::fromLatin1(zaehler.toHex()));
}

QString schluessel(const QString &path)
{
    const QString kanonisch = QFileInfo(path).canonicalFilePath();
    return QString::fromLatin1(
        QCryptographicHash::hash((kanonisch.isEmpty() ? path : kanonisch).toUtf8(), QCryptographicHash::Sha1).toHex());
}

} // namespace

bool damaged(const DbError &e)
{
    return e.kind == DbError::Kind::NotADatabase || (e.code & 0xff) == SQLITE_CORRUPT;
}

DbError soundPlant(const QSqlDatabase &db, const QString &path)
{
    QSqlQuery q(db);
    for (const QString &tabelle : {QStringLiteral("Betrieb2"), QStringLiteral("Betrieb1")}) {
        if (DbError e = Db::query(q,
                                  QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? "
                                                 "COLLATE NOCASE"),
                                  {tabelle}))
            return e;
        // Without Betrieb2, which holds its structure version, a file is no plant; a plant without
        // Betrieb1 is the opening's error of reading its settings.
        if (!q.next()) {
            if (tabelle == u"Betrieb1")
                continue;
            return DbError::make(DbError::Kind::NotADatabase, SQLITE_NOTADB,
                                 QStringLiteral("Die Datei „%1“ ist kein Betrieb: die Tabelle %2 fehlt")
                                     .arg(QDir::toNativeSeparators(path), tabelle));
        }
        // The first row is what the opening reads; a damaged page under it is found here.
        if (DbError e = Db::query(q, QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(tabelle)))
            return e;
        q.next();
        if (DbError e = DbError::fromQt(q.lastError()))
            return e;
    }
    // Every page must read: a damaged data page or index would otherwise open without a word and
    // fail every later save, and the upgrade chain rewrites tables all over the file. Reading
    // every page of a large plant takes a while, so a file found sound is not read again until
    // it changed.
    const QString vorher = stand(path);
    if (!vorher.isEmpty() && SettingsStore::instance().getText(Abschnitt, schluessel(path)) == vorher)
        return {};
    DbError e;
    if ((e = Db::query(q, QStringLiteral("PRAGMA quick_check(1)"))))
        return e;
    if (!q.next() || q.value(0).toString() != u"ok")
        return DbError::make(DbError::Kind::Other, SQLITE_CORRUPT,
                             QStringLiteral("Die Datei „%1“ ist beschädigt: %2")
                                 .arg(QDir::toNativeSeparators(path), q.value(0).toString()));
    // Only a file that did not change while it was read counts as checked.
    if (!vorher.isEmpty() && stand(path) == vorher)
        SettingsStore::instance().save(Abschnitt, schluessel(path), vorher);
    return {};
}

} // namespace PlantCheck
