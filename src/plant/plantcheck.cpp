#include "plantcheck.h"

#include "common/betrieb.h"
#include "common/progress.h"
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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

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

QString inode(const QString &stand)
{
    return stand.section(u' ', 0, 0);
}

// The plant this program holds on its plant connection and trusts: found sound at its opening,
// or left by the program's own clean session and not changed since. As long as the program
// meets no damage while it holds the file, the state it leaves the file in at the close is
// recorded as sound; a file left any other way (a crash, a kill, a change by someone else while
// the program did not hold it) is read page by page at its next opening.
struct Vertrauen
{
    QString pfad; // canonical; empty while nothing is trusted
    QString inode;
    quint64 schaeden = 0;
};

Vertrauen &vertrauen()
{
    static Vertrauen v;
    return v;
}

bool unveraendert(const QString &pfad, const QString &jetzt)
{
    return !jetzt.isEmpty() && SettingsStore::instance().getText(Abschnitt, schluessel(pfad)) == jetzt;
}

void vertrauen(const QString &pfad, const QString &jetzt)
{
    vertrauen() = {QFileInfo(pfad).canonicalFilePath(), inode(jetzt), DbError::damagesSeen()};
}

void verbindung(Db::ConnectionEvent ereignis, const QString &name, const QString &pfad)
{
    if (name != PlantDb::ConnectionName)
        return;
    Vertrauen &v = vertrauen();
    const QString jetzt = stand(pfad);
    if (ereignis == Db::ConnectionEvent::Opened) {
        // Opened again within the run (after a backup): trusted while nothing changed the file
        // since the program let go of it.
        if (unveraendert(pfad, jetzt))
            vertrauen(pfad, jetzt);
        else
            v = {};
        return;
    }
    // The file the program held, not one another workstation swapped in meanwhile.
    if (v.pfad == pfad && v.schaeden == DbError::damagesSeen() && !jetzt.isEmpty() && inode(jetzt) == v.inode)
        SettingsStore::instance().save(Abschnitt, schluessel(pfad), jetzt);
    v = {};
}

// The whole-file check on a connection of its own, on a thread of its own, while this thread
// tells `fortschritt` how far it has got: the engine's steps against the file's pages.
DbError seitenPruefen(const QString &path, Progress *fortschritt)
{
    Db::Reader leser;
    if (DbError e = leser.open(path))
        return e;
    QVariantList seiten;
    if (DbError e = leser.firstRow(QStringLiteral("PRAGMA page_count"), {}, &seiten))
        return e;
    constexpr int Schritte = 1000;
    // About as many engine steps per page as the check of a ten-year plant takes.
    constexpr double SchritteJeSeite = 800;
    const double gesamt = std::max(1.0, seiten.value(0).toDouble() * SchritteJeSeite / Schritte);
    std::atomic<qint64> getan{0};
    leser.onProgress(Schritte, [&getan] { ++getan; });
    DbError e;
    QVariantList zeile;
    std::mutex sperre;
    std::condition_variable ende;
    bool fertig = false;
    if (fortschritt)
        fortschritt->report(QStringLiteral("Die Datenbank wird geprüft"), 0);
    std::thread faden([&] {
        e = leser.firstRow(QStringLiteral("PRAGMA quick_check(1)"), {}, &zeile);
        const std::lock_guard l(sperre);
        fertig = true;
        ende.notify_all();
    });
    // The box hears of the check every few hundredths of a second, and the opening goes on as
    // soon as it is done.
    for (std::unique_lock l(sperre); !ende.wait_for(l, std::chrono::milliseconds(40), [&] { return fertig; });) {
        l.unlock();
        if (fortschritt)
            fortschritt->report(QStringLiteral("Die Datenbank wird geprüft"),
                                std::min(99, int(100 * double(getan) / gesamt)));
        l.lock();
    }
    faden.join();
    leser.onProgress(0, {});
    if (e)
        return e;
    if (zeile.value(0).toString() != u"ok")
        return DbError::make(DbError::Kind::Other, SQLITE_CORRUPT,
                             QStringLiteral("Die Datei „%1“ ist beschädigt: %2")
                                 .arg(QDir::toNativeSeparators(path), zeile.value(0).toString()));
    return {};
}

} // namespace

bool damaged(const DbError &e)
{
    return e.kind == DbError::Kind::NotADatabase || (e.code & 0xff) == SQLITE_CORRUPT;
}

void ownReplacement(const QString &path)
{
    if (const QString jetzt = stand(path); !jetzt.isEmpty())
        SettingsStore::instance().save(Abschnitt, schluessel(path), jetzt);
}

DbError soundPlant(const QSqlDatabase &db, const QString &path, Progress *fortschritt)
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
    // every page of a large plant takes a while, so a file that may not have been damaged since
    // the program last had it is not read again.
    Db::setConnectionObserver(verbindung);
    const QString vorher = stand(path);
    if (unveraendert(path, vorher)) {
        vertrauen(path, vorher);
        return {};
    }
    vertrauen() = {};
    if (DbError e = seitenPruefen(path, fortschritt))
        return e;
    // Only a file that did not change while it was read counts as checked.
    if (!vorher.isEmpty() && stand(path) == vorher) {
        SettingsStore::instance().save(Abschnitt, schluessel(path), vorher);
        vertrauen(path, vorher);
    }
    return {};
}

} // namespace PlantCheck
