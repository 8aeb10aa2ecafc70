#include "plantcheck.h"

#include "common/plantdb.h"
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

DbError checkStopped()
{
    return DbError::make(DbError::Kind::Other, SQLITE_INTERRUPT, QStringLiteral("Die Prüfung wurde abgebrochen"));
}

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
struct TrustedFile
{
    QString pfad; // canonical; empty while nothing is trusted
    QString inode;
    quint64 damages = 0;
};

TrustedFile &trust()
{
    static TrustedFile v;
    return v;
}

bool isUnchanged(const QString &pfad, const QString &jetzt)
{
    return !jetzt.isEmpty() && SettingsStore::instance().getText(Abschnitt, schluessel(pfad)) == jetzt;
}

void trust(const QString &pfad, const QString &jetzt)
{
    trust() = {QFileInfo(pfad).canonicalFilePath(), inode(jetzt), DbError::damagesSeen()};
}

void verbindung(Db::ConnectionEvent ereignis, const QString &name, const QString &pfad)
{
    if (name != PlantDb::ConnectionName)
        return;
    TrustedFile &v = trust();
    const QString jetzt = stand(pfad);
    if (ereignis == Db::ConnectionEvent::Opened) {
        // Opened again within the run (after a backup): trusted while nothing changed the file
        // since the program let go of it.
        if (isUnchanged(pfad, jetzt))
            trust(pfad, jetzt);
        else
            v = {};
        return;
    }
    // The file the program held, not one another workstation swapped in meanwhile.
    if (v.pfad == pfad && v.damages == DbError::damagesSeen() && !jetzt.isEmpty() && inode(jetzt) == v.inode)
        SettingsStore::instance().save(Abschnitt, schluessel(pfad), jetzt);
    v = {};
}

} // namespace

// The whole-file check on a connection of its own, on a thread of its own, while the thread that
// waits for it tells `fortschritt` how far it has got: the engine's steps against the file's pages.
struct PageCheck::Lauf
{
    QString pfad, vorher;
    Db::Reader leser;
    double gesamt = 1;
    std::atomic<qint64> done{0};
    DbError fehler;
    QVariantList zeile;
    std::mutex sperre;
    std::condition_variable ende;
    bool fertig = false;
    std::thread thread;
};

PageCheck::PageCheck() : m_run(std::make_unique<Lauf>()) {}

PageCheck::~PageCheck()
{
    // Nobody waits for the result any more.
    if (m_run->thread.joinable()) {
        m_run->leser.interrupt();
        m_run->thread.join();
    }
}

DbError PageCheck::start(const QString &path, const QString &vorher)
{
    Lauf &l = *m_run;
    l.pfad = path;
    l.vorher = vorher;
    if (DbError e = l.leser.open(path))
        return e;
    QVariantList seiten;
    if (DbError e = l.leser.firstRow(QStringLiteral("PRAGMA page_count"), {}, &seiten))
        return e;
    constexpr int Schritte = 1000;
    // About as many engine steps per page as the check of a ten-year plant takes.
    constexpr double SchritteJeSeite = 800;
    l.gesamt = std::max(1.0, seiten.value(0).toDouble() * SchritteJeSeite / Schritte);
    l.leser.onProgress(Schritte, [&l] { ++l.done; });
    l.thread = std::thread([&l] {
        l.fehler = l.leser.firstRow(QStringLiteral("PRAGMA quick_check(1)"), {}, &l.zeile);
        const std::lock_guard g(l.sperre);
        l.fertig = true;
        l.ende.notify_all();
    });
    return {};
}

DbError PageCheck::wait(Progress *fortschritt)
{
    Lauf &l = *m_run;
    if (!l.thread.joinable())
        return m_result;
    // A stretch of the check that reads no new page shows how long the check has been at work.
    StepProgress schritt(fortschritt, QStringLiteral("Die Datenbank wird geprüft"), 0, 99);
    const auto melden = [&] { return schritt.tick(double(l.done) / l.gesamt); };
    bool weiter = melden();
    // The box hears of the check every few hundredths of a second, and the caller goes on as soon
    // as it is done; a stop asked for there ends the check.
    for (std::unique_lock g(l.sperre);
         weiter && !l.ende.wait_for(g, std::chrono::milliseconds(40), [&] { return l.fertig; });) {
        g.unlock();
        weiter = melden();
        g.lock();
    }
    if (!weiter)
        l.leser.interrupt();
    l.thread.join();
    l.leser.onProgress(0, {});
    if (!weiter)
        return m_result = checkStopped();
    if (l.fehler)
        m_result = l.fehler;
    else if (l.zeile.value(0).toString() != u"ok")
        m_result = DbError::make(DbError::Kind::Other, SQLITE_CORRUPT,
                                 QStringLiteral("Die Datei „%1“ ist beschädigt: %2")
                                     .arg(QDir::toNativeSeparators(l.pfad), l.zeile.value(0).toString()));
    // Only a file that did not change while it was read counts as checked.
    else if (!l.vorher.isEmpty() && stand(l.pfad) == l.vorher) {
        SettingsStore::instance().save(Abschnitt, schluessel(l.pfad), l.vorher);
        trust(l.pfad, l.vorher);
    }
    return m_result;
}

bool stopped(const DbError &e)
{
    return e.kind == DbError::Kind::Other && e.code == SQLITE_INTERRUPT;
}

namespace {
// The engine's code for a file that is no database, told apart from the engine's own.
constexpr int NoPlantCode = SQLITE_NOTADB | (1 << 8);
} // namespace

bool noPlant(const DbError &e)
{
    return e.kind == DbError::Kind::NotADatabase && e.code == NoPlantCode;
}

bool damaged(const DbError &e)
{
    return e.kind == DbError::Kind::NotADatabase || (e.code & 0xff) == SQLITE_CORRUPT;
}

void ownReplacement(const QString &path)
{
    if (const QString jetzt = stand(path); !jetzt.isEmpty())
        SettingsStore::instance().save(Abschnitt, schluessel(path), jetzt);
}

DbError soundPlant(const QSqlDatabase &db, const QString &path, Progress *fortschritt,
                   std::unique_ptr<PageCheck> *later)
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
            return DbError::make(DbError::Kind::NotADatabase, NoPlantCode,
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
    if (isUnchanged(path, vorher)) {
        trust(path, vorher);
        return {};
    }
    trust() = {};
    auto pruefung = std::make_unique<PageCheck>();
    if (DbError e = pruefung->start(path, vorher))
        return e;
    if (later) {
        *later = std::move(pruefung);
        return {};
    }
    return pruefung->wait(fortschritt);
}

} // namespace PlantCheck
