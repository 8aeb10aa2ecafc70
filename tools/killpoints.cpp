// Kills real writes of the program at many moments and proves after each kill that the plant is
// whole: it opens through the program's own opening, the engine finds nothing wrong with it, and
// its rows are either exactly as before the action or exactly as after it.
//
// A write path is one user action through the program's own code, run by this program as a
// driver on a copy of a prepared plant. A full run counts the action's file-writing system calls
// (writes, syncs, truncations, files made, renamed or removed: the commits' journal and file
// writes and the file swaps among them); each kill point is the driver's SIGKILL of itself right
// before one of those calls, the points spread evenly from the first call to the last (in a run
// of more points than the sample, every sync, rename and unlink among them, the rest spread). A path
// with fewer calls than points is killed before each of its calls, and then inside some of its
// writes. After a kill the rows of every table are compared with those before and after the
// action; a point that fails counts the rows of the nearer state that the plant lacks (on a path
// that a rerun resumes, those that one whole run has and the plant lacks after the rerun), and a
// plant that no longer opens is a failure of its own. Each path runs twice more while the file
// system refuses its writes (a full disk, a read-only data folder); such a run counts only when
// the file system did refuse one of the action's writes.
//
//   killpoints                 4 kill points on every path (the tests run this)
//   killpoints --all           60 kill points on every path
//   killpoints --points N      N kill points on every path
//   killpoints --path NAME     only that path (repeatable)
//   killpoints --jobs N        N runs at a time (6 unless told)
//   killpoints --list          the paths, one a line
//   killpoints --control       the harness on an action of three commits: it must find the
//                              rows a kill between them loses, and on a resumable one whose
//                              rerun skips the rest the rows it never books (the tests run this too)
// Internal modes, each one process: --prepare PATH FILE, --driver PATH FILE, --check PATH FILE.
#include "common/datacontrol.h"
#include "common/defaults.h"
#include "common/documentconversion.h"
#include "common/documentstore.h"
#include "common/file.h"
#include "common/journaldevicehost.h"
#include "common/journallink.h"
#include "common/plantdb.h"
#include "common/positionarray.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "common/voucherstore.h"
#include "documents/wiegungenfiltern.h"
#include "documents/wiegungsverrechnung.h"
#include "feeding/befuellung.h"
#include "feeding/biovorluxstart.h"
#include "feeding/ladelauf.h"
#include "masterdata/addresstable.h"
#include "masterdata/stammkostenstellen.h"
#include "operations/analysisstore.h"
#include "operations/contractstore.h"
#include "operations/frmarbeitszeit.h"
#include "operations/fuellingstore.h"
#include "operations/maintenancestore.h"
#include "operations/measuredvaluestore.h"
#include "operations/schluesselbuchung.h"
#include "operations/tankungimport.h"
#include "plant/plantopening.h"
#include "plant/rsichern.h"
#include "plant/sichern.h"
#include "plant/sicherung.h"
#include "plant/upgrade.h"
#include "platform/filelock.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/report/progressbox.h"
#include "platform/report/reportengine.h"
#include "platform/serial/vorluxtelegramm.h"
#include "platform/settingsstore.h"
#include "platform/textfile.h"
#include "platform/waiter.h"
#include "stock/bestand.h"
#include "stock/eigen.h"
#include "stock/repr.h"
#include "stock/schwund.h"
#include "support/editorstage.h"
#include "support/fakefeedingpause.h"
#include "support/fakeserialline.h"
#include "support/silentdialogs.h"
#include "support/vorluxsimulator.h"
#include "ui/timefield.h"
#include "weighing/weighingstore.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

[[noreturn]] void scheitern(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::_Exit(2);
}

// Every folder and file under `ordner`, the folder itself too, made writable for its owner again
// or read-only for everyone.
void schreibbar(const QString &ordner, bool ja)
{
    QStringList pfade{ordner};
    QDirIterator it(ordner, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        pfade << it.next();
    for (const QString &p : pfade) {
        const QByteArray n = QFile::encodeName(p);
        struct stat st;
        if (::lstat(n.constData(), &st) != 0 || S_ISLNK(st.st_mode))
            continue;
        const mode_t schreiben = S_IWUSR | S_IWGRP | S_IWOTH;
        ::chmod(n.constData(), ja ? (st.st_mode | S_IWUSR) : (st.st_mode & ~schreiben));
    }
}

// The driver gives up the capabilities that let it write where the permission bits forbid it:
// run as root it then meets a read-only folder as any user does.
void rechteBinden()
{
    __user_cap_header_struct kopf{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct daten[2]{};
    if (::syscall(SYS_capget, &kopf, daten) != 0)
        scheitern(QStringLiteral("capget failed"));
    for (const int c : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        daten[c / 32].effective &= ~(1u << (c % 32));
        daten[c / 32].permitted &= ~(1u << (c % 32));
        daten[c / 32].inheritable &= ~(1u << (c % 32));
    }
    if (::syscall(SYS_capset, &kopf, daten) != 0)
        scheitern(QStringLiteral("capset failed"));
}

// ---- The driver's write calls ----------------------------------------------------------------

// Every system call of the driver that writes to the file system (a write to a file, a sync, a
// truncation, a file made, renamed or removed) is held by the kernel until a watcher thread of
// the driver lets it go: the watcher counts the calls of the action, kills the process before the
// one the harness chose, and from a chosen call on makes the file system refuse writes (the disk
// fills up, or the data folder becomes read-only) and runs the calls itself to see what the file
// system answered.
namespace Aufsicht {

std::atomic<bool> zaehlt{false};
std::atomic<int> anzahl{0};
// The call before which the process dies (0: none); with `behalten` at 0 or above the process
// dies inside that write, its first `behalten` bytes written (a kill during a write of many
// pages stops it at a page).
int halt = 0;
long long behalten = -1;
// The forced failure from this call on (0: none): "full" or "readonly".
int zwangAb = 0;
std::string zwang;
// Where the disk fills up (a folder of its own file system), or the folder made read-only.
std::string zwangOrdner;
std::atomic<int> verweigert{0};
// What each call was, when the harness asks for it.
bool spuren = false;
std::mutex spurSperre;
std::vector<std::string> spur;

constexpr long FdAufrufe[] = {
    SYS_write, SYS_pwrite64, SYS_writev, SYS_pwritev, SYS_ftruncate, SYS_fsync, SYS_fdatasync,
    SYS_fallocate, SYS_sync_file_range, SYS_copy_file_range, SYS_sendfile,
#ifdef SYS_pwritev2
    SYS_pwritev2,
#endif
};
constexpr long PfadAufrufe[] = {
    SYS_truncate, SYS_rename, SYS_renameat, SYS_unlink, SYS_unlinkat, SYS_link, SYS_linkat, SYS_mkdir,
    SYS_mkdirat, SYS_rmdir, SYS_creat,
#ifdef SYS_renameat2
    SYS_renameat2,
#endif
};

const char *name(long nr)
{
    switch (nr) {
    case SYS_write: return "write";
    case SYS_pwrite64: return "pwrite";
    case SYS_writev: return "writev";
    case SYS_pwritev: return "pwritev";
    case SYS_ftruncate: return "ftruncate";
    case SYS_fsync: return "fsync";
    case SYS_fdatasync: return "fdatasync";
    case SYS_truncate: return "truncate";
    case SYS_rename: return "rename";
    case SYS_renameat: return "renameat";
#ifdef SYS_renameat2
    case SYS_renameat2: return "renameat2";
#endif
    case SYS_unlink: return "unlink";
    case SYS_unlinkat: return "unlinkat";
    case SYS_mkdir: return "mkdir";
    case SYS_link: return "link";
    case SYS_linkat: return "linkat";
    case SYS_fallocate: return "fallocate";
    case SYS_creat: return "creat";
    case SYS_mkdirat: return "mkdirat";
    case SYS_rmdir: return "rmdir";
    case SYS_open: return "open";
    case SYS_openat: return "openat";
    default: return "call";
    }
}

bool fdAufruf(long nr)
{
    return std::find(std::begin(FdAufrufe), std::end(FdAufrufe), nr) != std::end(FdAufrufe);
}

// The last part of a path, for the trace.
std::string kurz(const char *pfad)
{
    const std::string p = pfad ? pfad : "";
    const size_t n = p.rfind('/');
    return n == std::string::npos ? p : p.substr(n + 1);
}

// Whether the call writes to the file system: a call on a file descriptor only when it names a
// file or a folder (not the pipe to the harness, nor the event loop's wake-ups).
bool schreibt(const seccomp_data &d, std::string *was)
{
    if (fdAufruf(d.nr)) {
        struct stat st;
        if (::fstat(int(d.args[0]), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
            return false;
        if (was) {
            char ziel[512];
            const std::string link = "/proc/self/fd/" + std::to_string(int(d.args[0]));
            const ssize_t n = ::readlink(link.c_str(), ziel, sizeof ziel - 1);
            ziel[n > 0 ? n : 0] = 0;
            *was = std::string(name(d.nr)) + ' ' + kurz(ziel);
            if (d.nr == SYS_write || d.nr == SYS_pwrite64)
                *was += " (" + std::to_string(d.args[2]) + " bytes)";
        }
        return true;
    }
    if (was) {
        const auto pfad = [&d](int i) { return kurz(reinterpret_cast<const char *>(d.args[i])); };
        std::string z;
        switch (d.nr) {
        case SYS_openat: case SYS_unlinkat: case SYS_mkdirat: z = pfad(1); break;
        case SYS_renameat: case SYS_linkat:
#ifdef SYS_renameat2
        case SYS_renameat2:
#endif
            z = pfad(1) + " -> " + pfad(3); break;
        case SYS_rename: case SYS_link: z = pfad(0) + " -> " + pfad(1); break;
        default: z = pfad(0);
        }
        *was = std::string(name(d.nr)) + ' ' + z;
    }
    return true;
}

// The disk fills up: a file beside the plant takes every free block of its file system. Where
// the harness could not give the run a file system of its own, no file may be written past its
// first byte any more.
void platteFuellen()
{
    if (zwangOrdner.empty()) {
        const rlimit r{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &r);
        return;
    }
    const int fd = ::open((zwangOrdner + "/fuellung").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    std::vector<char> block(1 << 20, 'x');
    for (size_t n = block.size(); n >= 512; n /= 2)
        while (::write(fd, block.data(), n) == ssize_t(n)) {
        }
    ::close(fd);
}

void forcieren()
{
    if (zwang == "full")
        platteFuellen();
    else if (zwang == "readonly")
        schreibbar(QString::fromStdString(zwangOrdner), false);
}

void wachen(int fd)
{
    seccomp_notif_sizes groessen{};
    if (::syscall(SYS_seccomp, SECCOMP_GET_NOTIF_SIZES, 0, &groessen) != 0)
        std::_Exit(3);
    std::vector<char> anfrage(std::max<size_t>(groessen.seccomp_notif, sizeof(seccomp_notif)));
    std::vector<char> antwort(std::max<size_t>(groessen.seccomp_notif_resp, sizeof(seccomp_notif_resp)));
    auto *req = reinterpret_cast<seccomp_notif *>(anfrage.data());
    auto *resp = reinterpret_cast<seccomp_notif_resp *>(antwort.data());
    for (;;) {
        std::fill(anfrage.begin(), anfrage.end(), 0);
        if (::ioctl(fd, SECCOMP_IOCTL_NOTIF_RECV, req) != 0) {
            if (errno == EINTR || errno == ENOENT)
                continue;
            return;
        }
        std::fill(antwort.begin(), antwort.end(), 0);
        resp->id = req->id;
        resp->flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        std::string was;
        if (zaehlt && schreibt(req->data, spuren ? &was : nullptr)) {
            const int n = ++anzahl;
            if (spuren) {
                const std::lock_guard<std::mutex> l(spurSperre);
                spur.push_back(std::move(was));
            }
            if (n == halt) {
                const seccomp_data &d = req->data;
                const size_t teil = size_t(std::max(0LL, behalten));
                if (behalten >= 0 && d.nr == SYS_pwrite64 && teil < d.args[2])
                    ::pwrite(int(d.args[0]), reinterpret_cast<const void *>(d.args[1]), teil, off_t(d.args[3]));
                else if (behalten >= 0 && d.nr == SYS_write && teil < d.args[2])
                    ::write(int(d.args[0]), reinterpret_cast<const void *>(d.args[1]), teil);
                ::kill(::getpid(), SIGKILL);
                for (;;)
                    ::pause();
            }
            if (zwangAb > 0 && n == zwangAb)
                forcieren();
            if (zwangAb > 0 && n >= zwangAb) {
                // The call run here, in the same process, to see what the file system answers.
                const seccomp_data &d = req->data;
                const long r = ::syscall(d.nr, d.args[0], d.args[1], d.args[2], d.args[3], d.args[4], d.args[5]);
                resp->flags = 0;
                if (r < 0) {
                    resp->error = -errno;
                    if (errno == ENOSPC || errno == EFBIG || errno == EDQUOT || errno == EACCES || errno == EPERM ||
                        errno == EROFS)
                        ++verweigert;
                } else {
                    resp->val = r;
                }
            }
        }
        ::ioctl(fd, SECCOMP_IOCTL_NOTIF_SEND, resp);
    }
}

// The filter: the writing calls go to the watcher, every other call runs.
void einrichten()
{
    std::vector<sock_filter> f;
    const auto nr = [&f] { f.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))); };
    const auto arg = [&f](int i) {
        f.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, __u32(offsetof(seccomp_data, args) + 8 * i)));
    };
    const auto melden = [&f] { f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF)); };
    const auto lassen = [&f] { f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW)); };
#if defined(__x86_64__)
    constexpr __u32 Arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr __u32 Arch = AUDIT_ARCH_AARCH64;
#endif
    f.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
    f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Arch, 1, 0));
    lassen();
    // On a file descriptor past standard error (the pipes to the harness stay out).
    for (const long n : FdAufrufe) {
        nr();
        f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(n), 0, 4));
        arg(0);
        f.push_back(BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 3, 0, 1));
        melden();
        lassen();
    }
    for (const long n : PfadAufrufe) {
        nr();
        f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(n), 0, 1));
        melden();
    }
    // An opening that makes or empties a file.
    for (const auto &[n, i] : {std::pair<long, int>{SYS_open, 1}, {SYS_openat, 2}}) {
        nr();
        f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(n), 0, 4));
        arg(i);
        f.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_CREAT | O_TRUNC, 0, 1));
        melden();
        lassen();
    }
    lassen();
    const sock_fprog programm{static_cast<unsigned short>(f.size()), f.data()};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        scheitern(QStringLiteral("no_new_privs failed"));
    // The watcher is started first: the filter holds the calls of the threads made after it.
    auto kanal = std::make_shared<std::atomic<int>>(-1);
    std::thread([kanal] {
        if (qEnvironmentVariableIsSet("KILLPOINTS_READONLY"))
            rechteBinden();
        int fd;
        while ((fd = kanal->load()) < 0)
            std::this_thread::yield();
        wachen(fd);
    }).detach();
    const int fd = int(::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &programm));
    if (fd < 0)
        scheitern(QStringLiteral("the write calls cannot be watched: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    kanal->store(fd);
}

} // namespace Aufsicht

// ---- A quiet world for the program's code -----------------------------------------------------


// The messages of failures the user was shown.
int g_fehlermeldungen = 0;

// The user, who reads every message and confirms every question when the path asks for it (the
// restore asks twice before it overwrites).
class Dialoge : public SilentDialogs
{
public:
    explicit Dialoge(bool ja) : SilentDialogs("message"), m_ja(ja) {}
    using Dialogs::message;
    Answer message(const Message &m) override
    {
        if (m.icon == Icon::Critical)
            ++g_fehlermeldungen;
        const Answer a = SilentDialogs::message(m);
        return m_ja && (m.buttons == Buttons::YesNo || m.buttons == Buttons::YesNoCancel) ? Answer::Yes : a;
    }

private:
    bool m_ja;
};

// A program folder with the build's texts (the harness makes one for each path) and the
// plant's own folder as the data folder.
class Welt
{
public:
    explicit Welt(const QString &plant)
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        resetGlobals();
        resetUpcalls();
        QString programm = qEnvironmentVariable("KILLPOINTS_PROGRAM");
        if (programm.isEmpty()) {
            programm = m_eigenes.emplace().filePath(QStringLiteral("program"));
            programmordner(programm);
        }
        Globals &gl = g();
        gl.Programmpfad = programm;
        gl.installFolder = programm;
        gl.Datenpfad = QFileInfo(plant).absolutePath();
        gl.Betriebsdatei = QFileInfo(plant).fileName();
        gl.MeldungTitel2 = QStringLiteral("killpoints");
        gl.BenutzerNr = 7;
        SettingsStore::instance().useFile(QDir(programm).filePath(QStringLiteral("settings.ini")));
        Dialogs::install(std::make_unique<Dialoge>(qEnvironmentVariableIsSet("KILLPOINTS_YES")));
        upcalls().programmBeenden = [](int) { return true; };
        Clock::set(QDateTime(QDate(2024, 5, 6), QTime(10, 11, 12)));
    }
    ~Welt()
    {
        PlantDb::schliessen();
        Texte::schliessen();
        for (const QString &n : QSqlDatabase::connectionNames())
            Db::close(n);
        Dialogs::install(nullptr);
    }
    static void programmordner(const QString &ordner)
    {
        QDir().mkpath(ordner);
        QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(ordner).filePath(QStringLiteral("texte.db")));
    }

private:
    // Only where no program folder was given: a killed driver leaves no folder behind.
    std::optional<QTemporaryDir> m_eigenes;
};

void exec(const QSqlDatabase &db, const QString &sql, const QVariantList &v = {})
{
    if (const DbError e = Db::exec(db, sql, v))
        scheitern(sql + QStringLiteral(": ") + e.text);
}

QVariant wert(const QSqlDatabase &db, const QString &sql, const QVariantList &v = {})
{
    QSqlQuery q(db);
    if (const DbError e = Db::query(q, sql, v))
        scheitern(sql + QStringLiteral(": ") + e.text);
    return q.next() ? q.value(0) : QVariant();
}

// A count the action reads back to see what it did; -1 when the plant cannot be read any more
// (after a failed write the program may have closed it, or cannot open it again).
int nachzaehlen(const QString &sql)
{
    DbError e;
    const QSqlDatabase db = PlantDb::plantDatabase(&e);
    QSqlQuery q(db);
    if (e || Db::query(q, sql) || !q.next())
        return -1;
    return q.value(0).toInt();
}

// ---- The write paths ---------------------------------------------------------------------------

const QString Vorlage = QStringLiteral(FERMO_TEMPLATE_FOLDER "/Stammdaten Biogas Deutschland.0000");

QString str(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("NULL") : v.toString();
}

// n positions over the template's articles, as the editor hands them to the save.
void positionenFuellen(PositionArray &a, int n, int versatz)
{
    const QSqlDatabase db = PlantDb::plantDatabase();
    QList<qint64> artikel;
    QSqlQuery q(db);
    Db::query(q, QStringLiteral("SELECT Lnummer FROM Artikel WHERE Lnummer <> ? ORDER BY Lnummer"),
              {g().StdLNrArtikel});
    while (q.next())
        artikel << q.value(0).toLongLong();
    if (artikel.isEmpty())
        scheitern(QStringLiteral("the template has no articles"));
    a.neu(g().StdLNrEinheiten);
    for (int i = 1; i <= n; ++i) {
        if (i > 1)
            a.add(g().StdLNrEinheiten);
        Belegposition &p = a[i];
        p.artikel = artikel[(i + versatz) % artikel.size()];
        p.einheit = g().StdLNrEinheiten;
        p.ustsatz = g().StdLNrSteuersaetze;
        p.lagerstelle = g().StdLNrLagerstellen;
        p.anzahl = Currency::fromInt(i);
        p.mengeist = Currency::fromInt(i + versatz);
        p.preis = Currency::fromInt(3);
        p.wert = Currency::fromInt(3 * (i + versatz));
    }
}

DocumentStore::SaveResult belegSpeichern(int aktion, qint64 lnummer, double nummer, int positionen, int versatz)
{
    PositionArray a;
    positionenFuellen(a, positionen, versatz);
    DocumentStore::SaveRequest r;
    r.aktion = aktion;
    if (aktion == 3) {
        DocumentError e;
        const std::optional<DocumentHead> alt = DocumentStore::readHead(PlantDb::plantDatabase(), lnummer, &e);
        if (!alt)
            scheitern(QStringLiteral("no document to change: ") + e.text);
        r.head = *alt;
        r.loadedNumber = alt->nummer;
    } else {
        r.head.Art = 4;
        r.head.nummer = nummer;
        r.head.Datum1 = QStringLiteral("20240506");
        r.head.Kunde = g().StdLNrKunden;
        r.head.steuergruppe = g().StdLNrSteuergruppen;
        r.head.preisliste = g().StdLNrPreislisten;
        r.head.Standort = g().StdLNrStandorte;
        r.head.Mitarbeiter = g().StdLNrKunden;
        r.head.Tour = g().StdLNrTouren;
        r.head.Bankverbindung = g().StdLNrBankverbindungen;
        r.head.zahlungsziel = g().StdLNrZahlungsziele;
        r.head.Lagerbewegung = 1;
    }
    r.head.info = QStringLiteral("Lauf %1").arg(versatz);
    DocumentError e;
    const SumTables t = SumTables::read(PlantDb::plantDatabase(), &e);
    r.head.takeTotals(DocumentTotals::berechnen(DocumentTotals::positionsOf(a), t,
                                                {false, Currency(), Currency(), g().StdLNrSteuersaetze, "Rabatt"}));
    return DocumentStore::save(PlantDb::plantDatabase(), r, a);
}

// A voucher of 30 positions saved new through the vouchers' store, with its window's switches.
bool belegSpeichern(const VoucherSwitches &switches)
{
    const QSqlDatabase db = PlantDb::plantDatabase();
    PositionArray a;
    positionenFuellen(a, 30, 0);
    VoucherStore::SaveRequest auftrag;
    auftrag.switches = switches;
    auftrag.aktion = 4;
    auftrag.head.art = switches.art;
    auftrag.head.nummer = VoucherStore::nextNumber(db, switches.art);
    auftrag.head.datum1 = QStringLiteral("20240506");
    auftrag.head.preisliste = g().StdLNrPreislisten;
    auftrag.head.info = QStringLiteral("Lauf");
    return VoucherStore::save(db, auftrag, a).outcome == VoucherStore::SaveResult::Outcome::Saved;
}

qint64 ersterArtikel()
{
    return wert(PlantDb::plantDatabase(), QStringLiteral("SELECT min(Lnummer) FROM Artikel WHERE Lnummer <> ?"),
                {g().StdLNrArtikel})
        .toLongLong();
}

bool wiegungSpeichern()
{
    WeighingStore::SaveRequest a;
    a.aktion = 4;
    a.nummer =
        1 +
        wert(PlantDb::plantDatabase(), QStringLiteral("SELECT coalesce(max(nummer), 0) FROM Wiegungen")).toLongLong();
    a.felder = {{QStringLiteral("Datum"), QStringLiteral("20240506")}, {QStringLiteral("Zeit"), QStringLiteral("101112")}};
    a.rechnung.gewicht = Currency::fromInt(24000);
    a.adresse = g().StdLNrKunden;
    a.artikel = ersterArtikel();
    a.fahrer = g().StdLNrKunden;
    for (qint64 &f : a.fahrzeug)
        f = g().StdLNrFahrzeuge;
    const WeighingStore::SaveResult r = WeighingStore::save(PlantDb::plantDatabase(), a);
    if (r.outcome != WeighingStore::SaveResult::Outcome::Saved)
        std::fprintf(stderr, "weighing: %s\n", qPrintable(r.fehler.text));
    return r.outcome == WeighingStore::SaveResult::Outcome::Saved;
}

bool tankungSpeichern()
{
    const QSqlDatabase db = PlantDb::plantDatabase();
    PositionArray a;
    positionenFuellen(a, 5, 0);
    FuellingStore::Kopf k;
    k.nummer = FuellingStore::nextNumber(db);
    k.datum = QStringLiteral("20240506");
    k.zeit = QStringLiteral("101112");
    k.zapfsaeule = g().StdLNrZapfsaeulen;
    k.fahrzeug = g().StdLNrFahrzeuge;
    k.preisliste = g().StdLNrPreislisten;
    k.mengensumme = Currency::fromInt(15);
    k.betragssumme = Currency::fromInt(45);
    return FuellingStore::save(db, {4, 0, k}, a).outcome == FuellingStore::SaveResult::Outcome::Saved;
}

bool stundeSpeichern()
{
    MeasuredValueStore::Stunde h;
    h.datum = QStringLiteral("20240506");
    h.stunde = 10;
    for (int i = 0; i < 10; ++i)
        h.werte[size_t(i)] = Currency::fromInt(100 + i);
    return MeasuredValueStore::save(PlantDb::plantDatabase(), {4, 0, h}).outcome ==
           MeasuredValueStore::SaveResult::Outcome::Saved;
}

bool analyseSpeichern()
{
    const QSqlDatabase db = PlantDb::plantDatabase();
    AnalysisStore::Satz a;
    a.nummer = AnalysisStore::nextNumber(db);
    a.artikel.lnummer = ersterArtikel();
    a.analyse.lnummer = g().StdLNrAnalyse;
    a.lagerstelle.lnummer = g().StdLNrLagerstellen;
    a.probenehmer.lnummer = g().StdLNrKunden;
    a.untersucher.lnummer = g().StdLNrKunden;
    for (AnalysisStore::Verweis &v : a.parameter)
        v.lnummer = g().StdLNrAnalyseparameter;
    a.datumProbennahme = QStringLiteral("20240506");
    a.uhrzeitProbennahme = QStringLiteral("101112");
    a.anmerkung = QStringLiteral("Lauf");
    for (int i = 0; i < AnalysisStore::Slots; ++i)
        a.werte[size_t(i)] = Currency::fromInt(i);
    const AnalysisStore::SaveResult r = AnalysisStore::save(db, {4, 0, a});
    if (r.outcome != AnalysisStore::SaveResult::Outcome::Saved)
        std::fprintf(stderr, "analysis: %s\n", qPrintable(r.fehler.text));
    return r.outcome == AnalysisStore::SaveResult::Outcome::Saved;
}

// A new address with two address rows, as the address window saves it.
bool adresseSpeichern()
{
    DataControl dat;
    dat.setDatabase(PlantDb::plantDatabase());
    dat.setRecordSource(QStringLiteral("select * from Kunden where aktiv <> -1 order by Lnummer"));
    dat.refresh();
    Adresssatz erste, zweite;
    erste.Name = Adresssatz::fest(QStringLiteral("Neu"), 60);
    erste.Vorname = Adresssatz::fest(QStringLiteral("Nora"), 30);
    zweite.Ort = Adresssatz::fest(QStringLiteral("Lager"), 60);
    try {
        AddressTable::speichern(dat, AddressTable::Speichern::Neu,
                                 {{QStringLiteral("kürzel"), QStringLiteral("KP1")}, {QStringLiteral("status"), 0},
                                  {QStringLiteral("Aktiv"), 1}},
                                 1, {erste, zweite});
    } catch (const DbError &e) {
        std::fprintf(stderr, "address: %s\n", qPrintable(e.text));
        return false;
    }
    return true;
}

void ausVorlage(const QString &datei);

// A supply contract of `positionen` positions saved new, as the contract window hands it over.
bool vertragSpeichern(int positionen)
{
    const QSqlDatabase db = PlantDb::plantDatabase();
    ContractStore::Kopf k;
    k.nummer = ContractStore::nextNumber(db);
    k.datum = QStringLiteral("20240506");
    k.erntejahr = 2024;
    k.lieferant = g().StdLNrKunden;
    k.artikel = ersterArtikel();
    k.einheit = g().StdLNrEinheiten;
    k.preis = Currency::fromInt(12);
    k.vertragsmenge = Currency::fromInt(10 * positionen);
    k.anmerkung = QStringLiteral("Lauf");
    // As the window fills its rows: each names a field and a variety (the entry row of a bare
    // PositionArray::neu names neither, and the save then finds no field row to copy).
    PositionArray a;
    a.neu(g().StdLNrEinheiten);
    a.setCount(0);
    for (int i = 1; i <= positionen; ++i) {
        a.setCount(i);
        Belegposition &p = a[i];
        p = Belegposition();
        p.position = i;
        p.schlag = g().StdLNrSchlaege;
        p.sorte = g().StdLNrSorten;
        p.menge = Currency::fromInt(10);
        p.flaeche = Currency::fromInt(i);
    }
    const ContractStore::SaveResult e = ContractStore::save(db, {4, 0, k}, a);
    if (e.outcome != ContractStore::SaveResult::Outcome::Saved)
        std::fprintf(stderr, "contract: %s\n", qPrintable(e.fehler.text));
    return e.outcome == ContractStore::SaveResult::Outcome::Saved;
}

// The dispenser's file the import reads: 40 dispensings of pump 1 to the vehicle TR1.
constexpr int Abgaben = 40;
QString zapfdatei(const QString &datei)
{
    const QString pfad = QFileInfo(datei).absoluteDir().filePath(QStringLiteral("zapf.txt"));
    QStringList zeilen;
    for (int i = 0; i < Abgaben; ++i) {
        for (int z = 1; z <= 10; ++z)
            zeilen << QStringLiteral("Kopf %1").arg(z);
        const QString zeit = QStringLiteral("%1:%2:00").arg(6 + i / 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
        zeilen << QStringList{QStringLiteral("06.05.2024"), u'"' + zeit, QStringLiteral("1"), QStringLiteral("x"),
                              QStringLiteral("812"), QStringLiteral("\"TR1\""), QString::number(100 + i),
                              QStringLiteral("EUR")}
                      .join(u'\t');
    }
    if (!TextFile::write(pfad, zeilen, TextFile::LineEnd::CRLF))
        scheitern(QStringLiteral("cannot write ") + pfad);
    return pfad;
}

// The plant with a fuel article on pump 1 and the vehicle tagged TR1.
void zapfanlage(const QString &datei)
{
    ausVorlage(datei);
    Welt w(datei);
    if (!BetriebOeffnen())
        scheitern(QStringLiteral("the prepared plant does not open"));
    const QSqlDatabase db = PlantDb::plantDatabase();
    exec(db, QStringLiteral("insert into Artikel (aktiv, \"kürzel\", bezeichnung, Einheit, lagerstelle, kommamenge, "
                            "kommapreis, TankstellenArtikel, gebinde1, gebinde2, gebinde3) "
                            "values (1, 'D', 'Diesel', ?, ?, 1, 4, 1, ?, ?, ?)"),
         {g().StdLNrEinheiten, g().StdLNrLagerstellen, g().StdLNrGebinde, g().StdLNrGebinde, g().StdLNrGebinde});
    const qint64 diesel = wert(db, QStringLiteral("select lnummer from Artikel where \"kürzel\" = 'D'")).toLongLong();
    exec(db, QStringLiteral("insert into Preise (artikel, preisliste, preis, preis1) values (?, ?, 12390, 9990)"),
         {diesel, g().StdLNrPreislisten});
    exec(db, QStringLiteral("insert into \"Zapfsäulen\" (Aktiv, \"Kürzel\", Bezeichnung, Artikel) values (1, '1', 'Hof', ?)"),
         {diesel});
    exec(db, QStringLiteral("insert into Fahrzeuge (aktiv, nummer, bezeichnung, TBezeichnung, Tanken) "
                            "values (1, 5, 'Traktor', 'TR1', 1)"));
}

bool zapfImport(const QString &datei)
{
    const Tankungimport::Lauf l =
        Tankungimport::importieren(PlantDb::plantDatabase(), zapfdatei(datei), {}, [](const DbError &e) {
            std::fprintf(stderr, "dispenser: %s\n", qPrintable(e.text));
        });
    return !l.fehler && l.gebucht == Abgaben;
}

// Stock movements whose document head is missing, of any kind of document: a movement's own
// `Art` is not its document's kind, so only the missing head tells such a row.
int zeilenOhneKopf(const QSqlDatabase &db)
{
    return wert(db, QStringLiteral("select count(*) from Bewegungen b where not exists "
                                   "(select 1 from \"Vorgänge\" v where v.Lnummer = b.Vorgang)"))
        .toInt();
}

// The plant of the feeding paths: the mixer, the units t and kg, and three components that the
// feeding controller names by their short names and the recipe of a loading run lists.
void futteranlage(const QString &datei)
{
    ausVorlage(datei);
    Welt w(datei);
    if (!BetriebOeffnen())
        scheitern(QStringLiteral("the prepared plant does not open"));
    const QSqlDatabase db = PlantDb::plantDatabase();
    exec(db, QStringLiteral("insert into Einheiten (nummer, kurzbezeichnung, bezeichnung, faktor, aktiv) values "
                            "(61, 't', 'Tonne', 10000000, 1), (62, 'kg', 'Kilogramm', 10000, 1)"));
    const QVariant tonne = wert(db, QStringLiteral("select lnummer from Einheiten where nummer = 61"));
    const QVariant kilo = wert(db, QStringLiteral("select lnummer from Einheiten where nummer = 62"));
    exec(db, QStringLiteral("update Lagerstellen set Art = 0 where Art = 1"));
    exec(db, QStringLiteral("insert into Lagerstellen (nummer, bezeichnung, aktiv, Art) values (91, 'Mischer', 1, 1), "
                            "(97, 'Silo', 1, 0)"));
    const QVariant silo = wert(db, QStringLiteral("select lnummer from Lagerstellen where nummer = 97"));
    exec(db, QStringLiteral("insert into Artikel (\"kürzel\", kurzbezeichnung, Bezeichnungbiovorlux, bezeichnung, aktiv, "
                            "komponente, Zusatzkomponente, Einheit, TM, kommamenge, gebinde1, lagerstelle) values "
                            "('MAIS', 'MAIS', 'MAIS', 'Mais', 1, 1, 0, ?, 300000, 2, ?, ?), "
                            "('GUELLE', 'GUELLE', 'GUELLE', 'Guelle', 1, 1, 0, ?, 100000, 0, ?, ?), "
                            "('ROGGEN', 'ROGGEN', 'ROGGEN', 'Roggen', 1, 1, 0, ?, 250000, 1, ?, ?)"),
         {tonne, g().StdLNrGebinde, silo, kilo, g().StdLNrGebinde, silo, tonne, g().StdLNrGebinde, silo});
    QStringList rezept;
    for (int i = 1; i <= Ladelauf::Komponenten; ++i)
        rezept << QStringLiteral("\"Befüllungsartikel%1\" = NULL").arg(i);
    exec(db, QStringLiteral("update Einstellungen set biovorluxverwenden = 1, Comportbiovorlux = 2, "
                            "funkdisplayverwenden = 0, %1").arg(rezept.join(u',')));
    const QStringList komponenten{QStringLiteral("MAIS"), QStringLiteral("GUELLE"), QStringLiteral("ROGGEN")};
    for (int i = 0; i < komponenten.size(); ++i)
        exec(db, QStringLiteral("update Einstellungen set \"Befüllungsartikel%1\" = (select Lnummer from Artikel "
                                "where \"kürzel\" = ?)").arg(i + 1),
             {komponenten[i]});
}

// The feeding controller's days: day d of March holds one to three components.
constexpr int FutterTage = 10;
int futterKomponenten(int tag)
{
    return 1 + tag % 3;
}

// The journal's import of the controller's days, as the user starts it, against a simulated
// controller on a fake line. Each day is booked in a transaction of its own.
bool futterImport()
{
    static VorluxSimulator sim;
    sim = {};
    const char *namen[] = {"MAIS", "GUELLE", "ROGGEN"};
    for (int d = 1; d <= FutterTage; ++d) {
        VorluxSimulator::Tag t{QDate(2024, 3, d), {}};
        for (int k = 0; k < futterKomponenten(d); ++k)
            t.eintraege << VorluxSimulator::Eintrag{VorluxSimulator::name(namen[k]), quint32(1000 * (k + 1) + d)};
        sim.tage << t;
    }
    VorluxTelegramm::serialLineFactory() = [] {
        auto l = std::make_unique<FakeSerialLine>();
        l->geraet = [](const QByteArray &b) { return sim.antwort(b); };
        return std::unique_ptr<SerialLine>(std::move(l));
    };
    Waiter::useVirtualClock(true);
    const int fehler = g_fehlermeldungen;
    bioVorluxImportStarten();
    return g_fehlermeldungen == fehler &&
           nachzaehlen(QStringLiteral("select count(*) from \"Vorgänge\" where Art = 25")) == FutterTage;
}

// Every booked day whole and once: its head with two rows for each of the day's components.
QString futtertageGanz(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    Db::query(q, QStringLiteral("select v.datum1, count(distinct v.Lnummer), count(b.Lnummer) from \"Vorgänge\" v "
                                "left join Bewegungen b on b.Vorgang = v.Lnummer where v.Art = 25 group by v.datum1"));
    QStringList kaputt;
    while (q.next()) {
        const QDate datum = QDate::fromString(q.value(0).toString(), QStringLiteral("yyyyMMdd"));
        if (q.value(1).toInt() != 1)
            kaputt << QStringLiteral("%1 booked %2 times").arg(q.value(0).toString()).arg(q.value(1).toInt());
        else if (q.value(2).toInt() != 2 * futterKomponenten(datum.day()))
            kaputt << QStringLiteral("%1 with %2 rows").arg(q.value(0).toString()).arg(q.value(2).toInt());
    }
    if (const int lose = zeilenOhneKopf(db))
        kaputt << QStringLiteral("%1 rows without their head").arg(lose);
    return kaputt.join(QStringLiteral("; "));
}

// A loading run at the mixer from the Start key to the booking, on the journal's devices with a
// fake clock: the display's keys and the mixer's weights come on fake lines, the feeding pause
// is released at once. The run's end books the three components in one transaction.
bool ladelaufBuchen()
{
    static FakeFeedingPause::Zustand pause;
    pause = {};
    FakeFeedingPause::installieren(&pause);
    JournalDeviceHost::lineFactory() = [] { return std::unique_ptr<SerialLine>(std::make_unique<FakeSerialLine>()); };
    Ladelauf::registrieren();
    Waiter::useVirtualClock(true);
    JournalDeviceHost host;
    JournalDeviceHost::Devices geraete;
    geraete.funkdisplayverwenden = 1;
    geraete.Comportfunkdisplay = 0;
    geraete.Comportmischer = 1;
    host.launch(geraete);
    const auto taste = [&host](quint8 code) {
        static_cast<FakeSerialLine &>(host.comfunkdisplay()).antworten(QByteArray(1, char(code)));
        host.tick(JournalDeviceHost::Timer::Funkdisplay);
    };
    const auto wiegen = [&host](qint64 kg) {
        static_cast<FakeSerialLine &>(host.commischerwaage())
            .antworten(
                (MixerScale::Stx + QByteArray::number(kg).rightJustified(MixerScale::TextLength, ' ')).repeated(10));
        host.tick(JournalDeviceHost::Timer::MixerScale);
    };
    const int fehler = g_fehlermeldungen;
    wiegen(1000);
    taste(FunkdisplayProtokoll::TasteStart);
    pause.freigabe = 1;
    host.tick(JournalDeviceHost::Timer::Pausierungskontrolle);
    wiegen(1500);
    taste(FunkdisplayProtokoll::KeyNext);
    wiegen(1800);
    taste(FunkdisplayProtokoll::KeyNext);
    wiegen(2300);
    taste(FunkdisplayProtokoll::TasteStart);
    return g_fehlermeldungen == fehler &&
           nachzaehlen(QStringLiteral("select count(*) from Bewegungen b join \"Vorgänge\" v on v.Lnummer = b.Vorgang "
                                       "where v.Art = 25")) == 6;
}

// The key the standard address carries at the reader, and its booking now.
const QString Schluessel = QStringLiteral("KP00000000000001");
void schluesselanlage(const QString &datei, bool offen)
{
    ausVorlage(datei);
    Welt w(datei);
    if (!BetriebOeffnen())
        scheitern(QStringLiteral("the prepared plant does not open"));
    exec(PlantDb::plantDatabase(), QStringLiteral("UPDATE Kunden SET \"Schlüsselcode\" = ? WHERE Lnummer = ?"),
         {Schluessel, g().StdLNrKunden});
    // An open working time from the morning, which the next key closes.
    if (offen &&
        KeyBooking::book(PlantDb::plantDatabase(), Schluessel, QDateTime(QDate(2024, 5, 6), QTime(7, 0))).art !=
            KeyBooking::Art::Start)
        scheitern(QStringLiteral("the morning's working time was not opened"));
}
bool schluesselBuchen(KeyBooking::Art erwartet)
{
    const KeyBooking b = KeyBooking::book(PlantDb::plantDatabase(), Schluessel, Clock::now());
    if (!b.fehler.isEmpty())
        std::fprintf(stderr, "key: %s\n", qPrintable(b.fehler));
    return b.fehler.isEmpty() && b.art == erwartet;
}

// Six addresses with three weighings each of a feed article billed by weight, on one day.
constexpr int VerrechnungAdressen = 6;
void wiegeanlage(const QString &datei)
{
    ausVorlage(datei);
    Welt w(datei);
    if (!BetriebOeffnen())
        scheitern(QStringLiteral("the prepared plant does not open"));
    const QSqlDatabase db = PlantDb::plantDatabase();
    exec(db, QStringLiteral("update Einstellungen set Feroviaverwenden = 0, TalvikRichtunglinks = 0, "
                            "TalvikRichtungrechts = 1"));
    exec(db, QStringLiteral("insert into Artikel (\"kürzel\", bezeichnung, Einheit, Artikelgruppe, gebinde1, aktiv, "
                            "kommamenge, kommapreis) values ('MAIS', 'Mais', 3, 3, 1, 1, 2, 2)"));
    const qint64 mais = wert(db, QStringLiteral("select lnummer from Artikel where \"kürzel\" = 'MAIS'")).toLongLong();
    exec(db, QStringLiteral("insert into Preise (artikel, preisliste, preis) values (?, 2, ?)"),
         {mais, Currency::fromInt(5).toSql()});
    int nummer = 0;
    for (int i = 1; i <= VerrechnungAdressen; ++i) {
        exec(db, QStringLiteral("insert into Kunden (\"kürzel\", Name, Vorname, Namenszeile, Ort, aktiv, "
                                "ZuordnungKunde, ZuordnungLieferant, Staat) values (?, ?, 'Hans', ?, 'Dorf', 1, 1, 1, 1)"),
             {QStringLiteral("W%1").arg(i), QStringLiteral("Bauer%1").arg(i), QStringLiteral("Bauer %1").arg(i)});
        const qint64 adresse = wert(db, QStringLiteral("select lnummer from Kunden where \"kürzel\" = ?"),
                                    {QStringLiteral("W%1").arg(i)})
                                   .toLongLong();
        for (int k = 0; k < 3; ++k)
            exec(db, QStringLiteral("insert into Wiegungen (nummer, Datum, Richtung, Adresse, Adressenummer, artikel, "
                                    "Schlag, zuordnung, Lagerstelle, Fahrzeug1, Fahrzeug2, Fahrzeug3, Fahrer, "
                                    "Leergewichtverwenden, Nettogewicht, NettoTM, TM, FTM) select ?, '20240603', 1, ?, "
                                    "\"kürzel\", ?, 1, 1, 1, 1, 1, 1, 1, 1, ?, ?, ?, ? from Kunden where Lnummer = ?"),
                 {++nummer, adresse, mais, Currency::fromInt(10000 + 100 * k).toSql(),
                  Currency::fromInt(3000 + 30 * k).toSql(), Currency::fromInt(30).toSql(), Currency::fromInt(30).toSql(),
                  adresse});
    }
}

// The day's weighings invoiced as the window runs it: the whole selection, one delivery note per
// address from number 500 on. A rerun finds the numbers of the notes already written taken and
// writes only the rest.
bool wiegungenVerrechnen()
{
    const QSqlDatabase db = PlantDb::plantDatabase();
    WiegungenFiltern::Auswahl a;
    a.datumVon = a.datumBis = QStringLiteral("20240603");
    a.tmBis = Currency::fromInt(999);
    a.ein = a.aus = true;
    const WiegungenFiltern::PeriodEntries o = WiegungenFiltern::periodEntries(db, a.datumVon, a.datumBis, 7);
    for (int l = 0; l < WiegungenFiltern::ListenAnzahl; ++l) {
        a.listen[size_t(l)].eintraege = int(o.listen[size_t(l)].size());
        for (const WiegungenFiltern::Eintrag &e : o.listen[size_t(l)])
            a.listen[size_t(l)].gewaehlt << e.schluessel;
    }
    const std::optional<SqlFilter> f = WiegungenFiltern::bedingung(db, a, false);
    const std::optional<QList<qint64>> adressen = f ? WiegungenFiltern::adressen(db, *f, a) : std::nullopt;
    if (!adressen || adressen->size() != VerrechnungAdressen) {
        std::fprintf(stderr, "invoicing: the selection finds no addresses\n");
        return false;
    }
    Wiegungsverrechnung v;
    PositionArray p;
    bool fehler = false;
    const bool ok = v.Lauf(db, *f, *adressen, 500, {7, QStringLiteral("20240603"), QString(), Wiegungsverrechnung::Gruppierung::Wiegung}, p,
                           [&fehler](const Wiegungsverrechnung::Meldung &m) {
                               if (m.art != Wiegungsverrechnung::Meldung::NummerVergeben) {
                                   fehler = true;
                                   std::fprintf(stderr, "invoicing: %s\n", qPrintable(m.fehler.text));
                               }
                           });
    return ok && !fehler;
}

// The cost-centre catalogue as its window shows it: a new row entered and saved with OK, or the
// second row deleted with the user's yes.
bool kostenstelleSpeichern()
{
    stammKostenstellen ed;
    ed.show();
    ed.Form_Load();
    ed.cmdneu_Click();
    ed.txtbezeichnung->setText(QStringLiteral("Lauf"));
    ed.cmdok_Click();
    return ed.SpeicherFehler == 0 &&
           nachzaehlen(QStringLiteral("SELECT count(*) FROM Kostenstellen WHERE bezeichnung = 'Lauf'")) == 1;
}
bool kostenstelleLoeschen()
{
    const QSqlDatabase db = PlantDb::plantDatabase();
    const int vorher = wert(db, QStringLiteral("SELECT count(*) FROM Kostenstellen")).toInt();
    stammKostenstellen ed;
    ed.show();
    ed.Form_Load();
    if (!ed.dat->moveTo(1))
        return false;
    ed.cmdloeschen_Click();
    return nachzaehlen(QStringLiteral("SELECT count(*) FROM Kostenstellen")) == vorher - 1;
}
void kostenstellenanlage(const QString &datei)
{
    ausVorlage(datei);
    Welt w(datei);
    if (!BetriebOeffnen())
        scheitern(QStringLiteral("the prepared plant does not open"));
    for (int i = 1; i <= 3; ++i)
        exec(PlantDb::plantDatabase(),
             QStringLiteral("INSERT INTO Kostenstellen (nummer, bezeichnung, aktiv) VALUES (?, ?, 1)"),
             {900 + i, QStringLiteral("Stelle %1").arg(i)});
}

// A working time entered by hand in its window, opened as the journal opens a new record.
bool arbeitszeitFenster()
{
    const QSqlDatabase db = PlantDb::plantDatabase();
    const int vorher = wert(db, QStringLiteral("SELECT count(*) FROM Arbeitszeit")).toInt();
    arbeitszeitFensterRegistrieren();
    EditorStage buehne;
    buehne.zeigen();
    frmArbeitszeit *w = buehne.oeffnen<frmArbeitszeit>(QStringLiteral("frmArbeitszeit"), 47, JournalLink::Neu, 0,
                                                       QStringLiteral("Arbeitszeit"));
    w->txtZeitVon->setValue(QStringLiteral("074500"));
    w->txtZeitBis->setValue(QStringLiteral("161000"));
    w->cmdok->click();
    QCoreApplication::processEvents();
    const bool ok = nachzaehlen(QStringLiteral("SELECT count(*) FROM Arbeitszeit")) == vorher + 1;
    RecordEditor::unloadEditors({QStringLiteral("frmArbeitszeit")});
    QCoreApplication::processEvents();
    return ok;
}

// Beside the plant: the folder backups go to, and the archive a restore reads.
QString sicherungsordner(const QString &datei)
{
    return QFileInfo(datei).absoluteDir().filePath(QStringLiteral("sicherung"));
}
QString archivVon(const QString &datei)
{
    return QDir(sicherungsordner(datei)).filePath(Sicherung::archivName(QFileInfo(datei).fileName()));
}

QByteArray digest(const QSqlDatabase &db, QStringList *tabellen = nullptr);

// The archive in the backup folder restored into a scratch folder: "none", "broken" (it does not
// unpack or is no sound plant), or the digest of its rows.
QString archivZustand(const QString &datei, QStringList *tabellen = nullptr)
{
    const QString archiv = archivVon(datei);
    if (!QFileInfo::exists(archiv))
        return QStringLiteral("none");
    QTemporaryDir tmp;
    const QString ziel = tmp.filePath(QStringLiteral("probe.0001"));
    if (Sicherung::entpacken(archiv, QFileInfo(datei).fileName(), ziel) || Sicherung::datenbankPruefen(ziel))
        return QStringLiteral("broken");
    const QString c = QStringLiteral("archiv");
    if (Db::openExisting(ziel, c))
        return QStringLiteral("broken");
    const QByteArray d = digest(Db::connection(c), tabellen);
    Db::close(c);
    return QString::fromLatin1(d);
}

// The progress box of a backup that the user stops in the step whose text begins with `schritt`,
// at the `abfrage`-th time the run asks whether to stop in it.
class Stopp
{
public:
    Stopp(const QString &schritt, int abfrage)
    {
        Report::ReportEngine::setProgressBoxFactory(
            [schritt, abfrage] { return std::make_unique<Box>(schritt, abfrage); });
    }
    ~Stopp() { Report::ReportEngine::setProgressBoxFactory({}); }

private:
    struct Box : Report::ProgressBox
    {
        Box(QString s, int a) : schritt(std::move(s)), abfrage(a) {}
        QString schritt;
        int abfrage;
        bool darin = false;
        int gefragt = 0;
        void setCancellable(bool) override {}
        void open(const QString &) override {}
        void setText(const QString &text, int) override { darin = darin || text.startsWith(schritt); }
        bool aborted() override { return darin && ++gefragt >= abfrage; }
        void close() override {}
    };
};

bool sichernNach(const QString &datei)
{
    QDir().mkpath(sicherungsordner(datei));
    sichern frm;
    frm.Form_Load();
    frm.txtpfad->setText(sicherungsordner(datei));
    frm.chkkomprimieren->setChecked(true);
    frm.cmdok_Click();
    // The archive holds the rows of the plant as the plant notes the backup it made.
    return archivZustand(datei) == QString::fromLatin1(digest(PlantDb::plantDatabase()));
}

// A backup stopped in a step: the backup there before stays as it was, and the plant notes no
// new backup.
bool sichernGestoppt(const QString &datei, const QString &schritt, int abfrage)
{
    const QString vorher = archivZustand(datei);
    const QString datum = wert(PlantDb::plantDatabase(), QStringLiteral("SELECT sicherungsdatum FROM Betrieb2")).toString();
    Db::closeAllOn(PlantDb::pfad());
    const int fehler = g_fehlermeldungen;
    {
        const Stopp stopp(schritt, abfrage);
        sichern frm;
        frm.Form_Load();
        frm.txtpfad->setText(sicherungsordner(datei));
        frm.chkkomprimieren->setChecked(true);
        frm.cmdok_Click();
    }
    // A failure on the way (a full disk) is the program's to report, not a stop.
    return g_fehlermeldungen == fehler && archivZustand(datei) == vorher &&
           wert(PlantDb::plantDatabase(), QStringLiteral("SELECT sicherungsdatum FROM Betrieb2")).toString() == datum;
}

// The rows of every table without their own keys, in the order of their contents, hashed: a
// booking made again in place takes new keys for the rows it rewrites, yet holds the same rows.
// `zeilenJeTabelle` takes each table's rows, each as a short hash of it, sorted.
QByteArray inhalt(const QSqlDatabase &db, QMap<QString, QList<QByteArray>> *zeilenJeTabelle = nullptr)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    QSqlQuery t(db);
    Db::query(t, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' "
                                "ORDER BY name"));
    QStringList namen;
    while (t.next())
        namen << t.value(0).toString();
    for (const QString &n : namen) {
        // The column that is the rowid: the table's only key column, of type INTEGER.
        QString schluessel;
        int schluesselSpalten = 0;
        QSqlQuery info(db);
        Db::query(info, QStringLiteral("PRAGMA table_info(%1)").arg(Db::quotedName(n)));
        while (info.next())
            if (info.value(5).toInt() > 0) {
                ++schluesselSpalten;
                if (info.value(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                    schluessel = info.value(1).toString();
            }
        if (schluesselSpalten != 1)
            schluessel.clear();
        QSqlQuery q(db);
        if (Db::query(q, QStringLiteral("SELECT * FROM %1").arg(Db::quotedName(n))))
            continue;
        QStringList zeilen;
        while (q.next()) {
            QString z;
            for (int i = 0; i < q.record().count(); ++i)
                if (q.record().fieldName(i).compare(schluessel, Qt::CaseInsensitive) != 0 || schluessel.isEmpty())
                    z += str(q.value(i)) + u'\x1f';
            zeilen << z;
        }
        zeilen.sort();
        if (zeilenJeTabelle) {
            QList<QByteArray> &liste = (*zeilenJeTabelle)[n];
            for (const QString &z : zeilen)
                liste << QCryptographicHash::hash(z.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
            std::sort(liste.begin(), liste.end());
        }
        h.addData(n.toUtf8());
        h.addData(zeilen.join(u'\x1e').toUtf8());
    }
    return h.result().toHex();
}

// Every row of every table of the plant in key order, hashed: two plants with the same digest
// hold the same rows.
QByteArray digest(const QSqlDatabase &db, QStringList *tabellen)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    QSqlQuery t(db);
    Db::query(t, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    QStringList namen;
    while (t.next())
        namen << t.value(0).toString();
    for (const QString &n : namen) {
        QSqlQuery q(db);
        // The engine's counters by their tables: the order it made them in is no row of the plant.
        const QString ordnung = n == QLatin1String("sqlite_sequence") ? QStringLiteral("name") : QStringLiteral("rowid");
        if (Db::query(q, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(Db::quotedName(n), ordnung)))
            continue; // a table without rowid
        QCryptographicHash tabelle(QCryptographicHash::Sha256);
        tabelle.addData(n.toUtf8());
        int zeilen = 0;
        while (q.next()) {
            ++zeilen;
            for (int i = 0; i < q.record().count(); ++i) {
                tabelle.addData(str(q.value(i)).toUtf8());
                tabelle.addData(QByteArrayView("\x1f", 1));
            }
            tabelle.addData(QByteArrayView("\x1e", 1));
        }
        h.addData(tabelle.result());
        if (tabellen)
            *tabellen << QStringLiteral("%1:%2:%3").arg(n).arg(zeilen).arg(QString::fromLatin1(tabelle.result().toHex().left(8)));
    }
    return h.result().toHex();
}

// The tables whose rows differ between two lists of `digest`, with their row counts.
QString unterschied(const QString &a, const QString &b)
{
    const QStringList links = a.split(u' ', Qt::SkipEmptyParts), rechts = b.split(u' ', Qt::SkipEmptyParts);
    QStringList r;
    for (const QString &t : links)
        if (!rechts.contains(t)) {
            const QString name = t.section(u':', 0, 0);
            QString dort = QStringLiteral("none");
            for (const QString &u : rechts)
                if (u.section(u':', 0, 0) == name)
                    dort = u.section(u':', 1, 1);
            r << QStringLiteral("%1 %2/%3").arg(name, t.section(u':', 1, 1), dort);
        }
    for (const QString &u : rechts)
        if (!links.contains(u) && std::none_of(links.begin(), links.end(), [&u](const QString &t) {
                return t.section(u':', 0, 0) == u.section(u':', 0, 0);
            }))
            r << QStringLiteral("%1 none/%2").arg(u.section(u':', 0, 0), u.section(u':', 1, 1));
    return r.join(QStringLiteral(", "));
}

struct Pfad
{
    QString name;
    QString was;
    // Makes the plant the path starts from (a copy of the template, more rows where it needs them).
    std::function<void(const QString &datei)> vorbereiten;
    // The user action on the open plant; false when the program reported a failure.
    std::function<bool(const QString &datei)> ausfuehren;
    // Whether the action needs the plant open through the program's opening.
    bool geoeffnet = true;
    // Whether the action changes rows; a compaction only rewrites the file.
    bool aendertZeilen = true;
    // A failed run may keep the whole steps it made before the failing one, when a later run goes
    // on from there to the same end (the upgrade chain names the step that failed and keeps the
    // plant at the version before it).
    bool schrittweise = false;
    // The user confirms the action's questions.
    bool bestaetigt = false;
    // The action books its work in many transactions of its own: a killed run may leave the
    // ones it finished, and a rerun books the rest, each exactly once.
    bool fortsetzbar = false;
    // What must hold of the plant at any kill; empty when it holds, else what is broken.
    std::function<QString(const QSqlDatabase &db)> invariante{};
    // The action shows the user its own message of a failure (a window or an import as the
    // user starts it); the others hand their failure to the window that called them.
    bool meldet = false;
    // The action writes a backup: a finished archive must hold the plant's rows.
    bool sichert = false;
    // Tables a failed run may still change: the backup notes its run (folder, zip choice) in the
    // plant whether or not the copy succeeded.
    QStringList notiert = {};
    // The action is a backup the user stops: the backup there before it stays.
    bool gestoppt = false;
};

// Whether the archive a check found may stand where backups are found after a run of the path:
// the one there before the run or, unless the run is stopped, the one it made.
bool archivErlaubt(const Pfad &p, const QString &archiv, const QString &vorher, const QString &nachher)
{
    if (archiv == QLatin1String("broken"))
        return false;
    return !p.sichert || archiv == vorher || (!p.gestoppt && archiv == nachher);
}

// A plant whose last write was cut off inside its commit: the engine's journal holds the pages
// as they were, the file already some of the new ones. Its next opening rolls them back.
void unterbrochen(const QString &datei)
{
    ausVorlage(datei);
    // Through the program's connection: the plant's indexes use its collations.
    if (const DbError e = Db::openExisting(datei, QStringLiteral("unterbrochen")))
        scheitern(QStringLiteral("the template does not open: ") + e.text);
    sqlite3 *h = Db::rawHandle(Db::connection(QStringLiteral("unterbrochen")));
    // A small page cache spills the changed pages into the file before the commit.
    // Rows of many pages, committed; then all of them changed in a transaction that never ends.
    const char *sql = "WITH RECURSIVE z(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM z WHERE i < 6000) "
                      "INSERT INTO Kostenstellen (nummer, bezeichnung, aktiv) "
                      "SELECT 10000 + i, printf('Stelle %05d', i), 1 FROM z; "
                      "PRAGMA cache_size = 4; BEGIN; "
                      "UPDATE Kostenstellen SET bezeichnung = bezeichnung || ' unterbrochen' WHERE nummer > 10000; "
                      "UPDATE Artikel SET bezeichnung = bezeichnung || ' neu';";
    char *fehler = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &fehler) != SQLITE_OK)
        scheitern(QString::fromUtf8(fehler));
    if (QFileInfo(datei + QStringLiteral("-journal")).size() == 0)
        scheitern(QStringLiteral("the interrupted write left no journal"));
    // Ended as a kill ends it: no commit, no rollback, nothing closed.
    std::fflush(nullptr);
    std::_Exit(0);
}

void ausVorlage(const QString &datei)
{
    QFile::remove(datei);
    if (!QFile::copy(Vorlage, datei))
        scheitern(QStringLiteral("cannot copy the template to ") + datei);
    QFile::setPermissions(datei, QFile::ReadOwner | QFile::WriteOwner);
}

// A plant backed up to its backup folder once and changed since.
void ueberVorigerSicherung(const QString &datei)
{
    ausVorlage(datei);
    Welt w(datei);
    if (!BetriebOeffnen() || !belegSpeichern(4, 0, 906, 300, 0).ok() || !sichernNach(datei) ||
        !belegSpeichern(4, 0, 909, 200, 0).ok())
        scheitern(QStringLiteral("the plant was not backed up and changed"));
}

// A backup to a zip archive of the plant `vorbereiten` makes.
Pfad sicherungsPfad(const QString &name, const QString &was, std::function<void(const QString &)> vorbereiten)
{
    Pfad p{name, was, std::move(vorbereiten), [](const QString &datei) { return sichernNach(datei); }};
    p.meldet = true;
    p.sichert = true;
    p.notiert = {QStringLiteral("Betrieb2")};
    // A previous backup was made of the prepared plant in another folder: the user confirms that
    // it is replaced.
    p.bestaetigt = true;
    return p;
}

// The backup over a previous one, stopped by the user in one of its steps.
Pfad gestoppteSicherung(const QString &name, const QString &wo, const QString &schritt, int abfrage)
{
    Pfad p{QStringLiteral("backup-stop-") + name, QStringLiteral("a backup over the previous one, stopped ") + wo,
           ueberVorigerSicherung,
           [schritt, abfrage](const QString &datei) { return sichernGestoppt(datei, schritt, abfrage); },
           true,
           false};
    p.meldet = true;
    p.sichert = true;
    p.notiert = {QStringLiteral("Betrieb2")};
    p.gestoppt = true;
    // The previous backup was made of the prepared plant in another folder: the user confirms
    // that it is replaced.
    p.bestaetigt = true;
    return p;
}

// A plant at structure version 0 that `ausfuehren` brings up to the current version; a failed
// run keeps the steps done before the failing one.
Pfad upgradePfad(QString name, QString was, std::function<bool(const QString &datei)> ausfuehren)
{
    return {std::move(name),
            std::move(was),
            [](const QString &datei) {
                QFile::remove(datei);
                if (const DbError e = Upgrade::createPlantAtVersion(datei, 0, QStringLiteral("alt")))
                    scheitern(e.text);
                Db::close(QStringLiteral("alt"));
            },
            std::move(ausfuehren),
            false,
            true,
            true,
            false,
            false,
            {},
            true};
}

const QList<Pfad> &pfade()
{
    static const QList<Pfad> p{
        {QStringLiteral("document-new"), QStringLiteral("a delivery note of 2,000 positions saved as new"), ausVorlage,
         [](const QString &) { return belegSpeichern(4, 0, 901, 2000, 0).ok(); }},
        {QStringLiteral("document-changed"), QStringLiteral("a delivery note of 300 positions changed to 400"),
         [](const QString &datei) {
             ausVorlage(datei);
             Welt w(datei);
             if (!BetriebOeffnen())
                 scheitern(QStringLiteral("the prepared plant does not open"));
             if (!belegSpeichern(4, 0, 902, 300, 0).ok())
                 scheitern(QStringLiteral("the prepared document was not saved"));
         },
         [](const QString &) {
             const qint64 k = wert(PlantDb::plantDatabase(),
                                   QStringLiteral("SELECT Lnummer FROM \"Vorgänge\" WHERE nummer = 902 AND Art = 4"))
                                  .toLongLong();
             return belegSpeichern(3, k, 902, 400, 7).ok();
         }},
        {QStringLiteral("conversion"), QStringLiteral("two delivery notes of 300 positions converted into an invoice"),
         [](const QString &datei) {
             ausVorlage(datei);
             Welt w(datei);
             if (!BetriebOeffnen() || !belegSpeichern(4, 0, 904, 300, 0).ok() || !belegSpeichern(4, 0, 905, 300, 3).ok())
                 scheitern(QStringLiteral("the delivery notes were not saved"));
         },
         [](const QString &) {
             const QSqlDatabase db = PlantDb::plantDatabase();
             QList<qint64> quellen;
             QSqlQuery q(db);
             Db::query(q, QStringLiteral("SELECT Lnummer FROM \"Vorgänge\" WHERE Art = 4 AND nummer IN (904, 905) "
                                         "ORDER BY nummer"));
             while (q.next())
                 quellen << q.value(0).toLongLong();
             DocumentConversion::Options o;
             o.processed = true;
             o.reference = true;
             return DocumentConversion::BelegeUmwandeln(db, 7, quellen, o, QStringLiteral("20240506")).ok();
         }},
        {QStringLiteral("stock-voucher"), QStringLiteral("a stock voucher of 30 positions"), ausVorlage,
         [](const QString &) { return belegSpeichern(bestand::schalterwerte()); }},
        {QStringLiteral("shrinkage"), QStringLiteral("a shrinkage voucher of 30 positions"), ausVorlage,
         [](const QString &) { return belegSpeichern(schwund::schalterwerte()); }},
        {QStringLiteral("own-consumption"), QStringLiteral("an own-consumption voucher of 30 positions"), ausVorlage,
         [](const QString &) { return belegSpeichern(eigen::schalterwerte()); }},
        {QStringLiteral("representation"), QStringLiteral("a representation voucher of 30 positions"), ausVorlage,
         [](const QString &) { return belegSpeichern(repr::schalterwerte()); }},
        {QStringLiteral("feeding-record"), QStringLiteral("a feeding record of 30 components"), ausVorlage,
         [](const QString &) { return belegSpeichern(befuellung::schalterwerte()); }},
        {QStringLiteral("maintenance"), QStringLiteral("a maintenance record of 30 positions"), ausVorlage,
         [](const QString &) { return belegSpeichern(MaintenanceStore::schalterwerte()); }},
        {QStringLiteral("weighing"), QStringLiteral("a weighing saved"), ausVorlage,
         [](const QString &) { return wiegungSpeichern(); }},
        {QStringLiteral("fuelling"), QStringLiteral("a fuelling of five lines"), ausVorlage,
         [](const QString &) { return tankungSpeichern(); }},
        {QStringLiteral("hourly-values"), QStringLiteral("an hour of measured values"), ausVorlage,
         [](const QString &) { return stundeSpeichern(); }},
        {QStringLiteral("analysis"), QStringLiteral("a laboratory analysis"), ausVorlage,
         [](const QString &) { return analyseSpeichern(); }},
        {QStringLiteral("address"), QStringLiteral("a new address with two address rows"), ausVorlage,
         [](const QString &) { return adresseSpeichern(); }},
        {QStringLiteral("contract"), QStringLiteral("a supply contract of 20 positions"), ausVorlage,
         [](const QString &) { return vertragSpeichern(20); }},
        {QStringLiteral("dispenser-import"), QStringLiteral("a dispenser's file of 40 dispensings imported"),
         zapfanlage, [](const QString &datei) { return zapfImport(datei); }, true, true, false, false, true,
         [](const QSqlDatabase &db) {
             // Every fuelling booked whole: its head with its one line, never the one without the other.
             const int halbe = wert(db, QStringLiteral("SELECT count(*) FROM \"Vorgänge\" v WHERE v.Art = 42 AND "
                                                       "(SELECT count(*) FROM Bewegungen b WHERE b.Vorgang = v.Lnummer) <> 1"))
                                   .toInt();
             const int lose = zeilenOhneKopf(db);
             return halbe + lose == 0 ? QString()
                                      : QStringLiteral("%1 fuellings without their line, %2 lines without their head")
                                            .arg(halbe)
                                            .arg(lose);
         }},
        {QStringLiteral("feeding-import"), QStringLiteral("ten days of the feeding controller imported"), futteranlage,
         [](const QString &) { return futterImport(); }, true, true, false, false, true, futtertageGanz, true},
        {QStringLiteral("loading-run"),
         QStringLiteral("a loading run of three components booked at its end"),
         futteranlage,
         [](const QString &) { return ladelaufBuchen(); },
         true,
         true,
         false,
         false,
         false,
         {},
         true},
        {QStringLiteral("key-start"), QStringLiteral("a key at the reader opens a working time"),
         [](const QString &datei) { schluesselanlage(datei, false); },
         [](const QString &) { return schluesselBuchen(KeyBooking::Art::Start); }},
        {QStringLiteral("key-stop"), QStringLiteral("a key at the reader closes the open working time"),
         [](const QString &datei) { schluesselanlage(datei, true); },
         [](const QString &) { return schluesselBuchen(KeyBooking::Art::Stop); }},
        {QStringLiteral("invoicing"), QStringLiteral("the weighings of six addresses invoiced, a note for each"),
         wiegeanlage, [](const QString &) { return wiegungenVerrechnen(); }, true, true, false, false, true,
         [](const QSqlDatabase &db) {
             // Every note whole: its three weighings as positions, each with its stock movement.
             const int halbe = wert(db, QStringLiteral("SELECT count(*) FROM \"Vorgänge\" v WHERE v.Art = 7 AND "
                                                       "v.nummer >= 500 AND (SELECT count(*) FROM Bewegungen b "
                                                       "WHERE b.Vorgang = v.Lnummer) <> 3"))
                                   .toInt();
             return halbe == 0 ? QString() : QStringLiteral("%1 notes without all their positions").arg(halbe);
         }},
        {QStringLiteral("catalogue-save"),
         QStringLiteral("a cost centre entered in its catalogue window"),
         kostenstellenanlage,
         [](const QString &) { return kostenstelleSpeichern(); },
         true,
         true,
         false,
         false,
         false,
         {},
         true},
        {QStringLiteral("catalogue-delete"),
         QStringLiteral("a cost centre deleted in its catalogue window"),
         kostenstellenanlage,
         [](const QString &) { return kostenstelleLoeschen(); },
         true,
         true,
         false,
         true,
         false,
         {},
         true},
        {QStringLiteral("working-time"),
         QStringLiteral("a working time entered in its window"),
         ausVorlage,
         [](const QString &) { return arbeitszeitFenster(); },
         true,
         true,
         false,
         false,
         false,
         {},
         true},
        sicherungsPfad(QStringLiteral("backup"), QStringLiteral("the open plant backed up to a zip archive"),
                       [](const QString &datei) {
                           ausVorlage(datei);
                           Welt w(datei);
                           if (!BetriebOeffnen() || !belegSpeichern(4, 0, 906, 300, 0).ok())
                               scheitern(QStringLiteral("the plant was not filled"));
                       }),
        sicherungsPfad(QStringLiteral("backup-over"),
                       QStringLiteral("the open plant backed up to a zip archive over its previous backup"),
                       ueberVorigerSicherung),
        gestoppteSicherung(QStringLiteral("compaction"), QStringLiteral("in its compaction"),
                           QStringLiteral("Reorganisieren:"), 1),
        gestoppteSicherung(QStringLiteral("snapshot"), QStringLiteral("while it takes the snapshot"),
                           QStringLiteral("Momentaufnahme:"), 1),
        gestoppteSicherung(QStringLiteral("archive"), QStringLiteral("while it packs and checks the archive"),
                           QStringLiteral("Komprimieren:"), 1),
        // A small archive: one question as it is written to the backup folder, one as it is read back.
        gestoppteSicherung(QStringLiteral("copy"), QStringLiteral("while it copies the archive"),
                           QStringLiteral("Kopieren:"), 1),
        gestoppteSicherung(QStringLiteral("check"), QStringLiteral("while it reads the copy back"),
                           QStringLiteral("Kopieren:"), 2),
        {QStringLiteral("restore"),
         QStringLiteral("the open plant restored from a zip archive of another state"),
         [](const QString &datei) {
             ausVorlage(datei);
             {
                 Welt w(datei);
                 if (!BetriebOeffnen() || !belegSpeichern(4, 0, 907, 300, 0).ok() || !sichernNach(datei))
                     scheitern(QStringLiteral("the archive was not made"));
                 // The plant moves on after its backup: the restore takes it back.
                 if (!belegSpeichern(4, 0, 908, 100, 0).ok())
                     scheitern(QStringLiteral("the plant was not changed"));
             }
         },
         [](const QString &datei) {
             rsichern frm;
             frm.Form_Load();
             frm.txtpfad->setText(archivVon(datei));
             frm.cmdok_Click();
             return nachzaehlen(QStringLiteral("SELECT count(*) FROM \"Vorgänge\" WHERE nummer = 908")) == 0;
         },
         true,
         true,
         false,
         true,
         false,
         {},
         true},
        {QStringLiteral("compaction"), QStringLiteral("the open plant compacted"),
         [](const QString &datei) {
             ausVorlage(datei);
             Welt w(datei);
             if (!BetriebOeffnen() || !belegSpeichern(4, 0, 903, 500, 0).ok())
                 scheitern(QStringLiteral("the prepared plant was not filled"));
             // Deleted rows leave free pages for the compaction to take away.
             exec(PlantDb::plantDatabase(), QStringLiteral("DELETE FROM Bewegungen WHERE Lnummer % 2 = 0"));
         },
         [](const QString &) { return !DatenbankKompaktieren(); }, true, false},
        upgradePfad(QStringLiteral("upgrade"), QStringLiteral("the upgrade chain from structure version 0"),
                    [](const QString &datei) {
                        return Upgrade::DatenbankAnpassen1(datei) == Upgrade::Outcome::Completed;
                    }),
        upgradePfad(QStringLiteral("upgrade-in-place"),
                    QStringLiteral("the opening's upgrade from structure version 0 of a plant another workstation "
                                   "has open"),
                    [](const QString &datei) {
                        // The other workstation's hold on the plant: the chain runs on the plant itself.
                        FileLock anderswo(FileLock::lockFileFor(QFileInfo(datei).absoluteFilePath()));
                        if (anderswo.lock(FileLock::Mode::Shared) != FileLock::Result::Locked)
                            scheitern(QStringLiteral("the plant cannot be held open"));
                        return BetriebOeffnen();
                    }),
        {QStringLiteral("opening"), QStringLiteral("a plant opened whose last commit was cut off (its rollback)"),
         unterbrochen, [](const QString &) { return BetriebOeffnen(); }, false, false},
    };
    return p;
}

// A write the harness must see fail: rows changed in three commits of their own, so that a kill
// between them leaves a sound plant whose rows are neither as before nor as after. Not a path of
// the program; it proves that the harness tells a torn action from a whole one and counts its
// rows.
const Pfad &kontrolle()
{
    static const Pfad p{
        QStringLiteral("control"), QStringLiteral("rows changed in three commits"),
        [](const QString &datei) {
            ausVorlage(datei);
            Welt w(datei);
            if (!BetriebOeffnen())
                scheitern(QStringLiteral("the prepared plant does not open"));
            exec(PlantDb::plantDatabase(),
                 QStringLiteral("WITH RECURSIVE z(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM z WHERE i < 3000) "
                                "INSERT INTO Kostenstellen (nummer, bezeichnung, aktiv) "
                                "SELECT 10000 + i, printf('Stelle %05d', i), 1 FROM z"));
        },
        [](const QString &datei) {
            const QString c = QStringLiteral("dreiCommits");
            if (Db::openExisting(datei, c))
                return false;
            const QSqlDatabase db = Db::connection(c);
            for (int teil = 0; teil < 3; ++teil)
                if (Db::exec(db, QStringLiteral("UPDATE Kostenstellen SET bezeichnung = bezeichnung || ' neu' "
                                                "WHERE nummer > ? AND nummer <= ?"),
                             {10000 + 1000 * teil, 11000 + 1000 * teil}))
                    return false;
            Db::close(c);
            return true;
        },
        false};
    return p;
}

// A resumable write the harness must see lose rows: three thousand rows booked in three commits,
// whose rerun takes the work for done as soon as the first commit's rows stand, so that a kill
// between the commits leaves rows that no rerun books. Not a path of the program either.
const Pfad &kontrolleFortsetzbar()
{
    static const Pfad p{
        QStringLiteral("control-resume"), QStringLiteral("rows booked in three commits, a rerun skipping the rest"),
        [](const QString &datei) {
            ausVorlage(datei);
            Welt w(datei);
            if (!BetriebOeffnen())
                scheitern(QStringLiteral("the prepared plant does not open"));
        },
        [](const QString &datei) {
            const QString c = QStringLiteral("dreiBuchungen");
            if (Db::openExisting(datei, c))
                return false;
            const QSqlDatabase db = Db::connection(c);
            QSqlQuery q(db);
            const bool begonnen = !Db::query(q, QStringLiteral("SELECT 1 FROM Kostenstellen WHERE nummer > 20000")) &&
                                  q.next();
            q.finish();
            for (int teil = 0; teil < 3 && !begonnen; ++teil)
                if (Db::exec(db,
                             QStringLiteral("WITH RECURSIVE z(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM z WHERE i < 1000) "
                                            "INSERT INTO Kostenstellen (nummer, bezeichnung, aktiv) "
                                            "SELECT ? + i, printf('Buchung %05d', ? + i), 1 FROM z"),
                             {20000 + 1000 * teil, 1000 * teil}))
                    return false;
            Db::close(c);
            return true;
        },
        false};
    static const Pfad fortsetzbar = [] {
        Pfad f = p;
        f.fortsetzbar = true;
        return f;
    }();
    return fortsetzbar;
}

const Pfad *pfad(const QString &name)
{
    for (const Pfad &p : pfade())
        if (p.name == name)
            return &p;
    if (name == kontrolle().name)
        return &kontrolle();
    return name == kontrolleFortsetzbar().name ? &kontrolleFortsetzbar() : nullptr;
}

// ---- The three modes of one process ------------------------------------------------------------

int vorbereiten(const Pfad &p, const QString &datei)
{
    p.vorbereiten(datei);
    return 0;
}

int fahren(const Pfad &p, const QString &datei)
{
    // Before the program's code may start threads: they take the capabilities this one has.
    if (qEnvironmentVariableIsSet("KILLPOINTS_READONLY"))
        rechteBinden();
    Welt w(datei);
    if (p.geoeffnet && !BetriebOeffnen())
        scheitern(QStringLiteral("the plant does not open"));
    Aufsicht::halt = qEnvironmentVariableIntValue("KILLPOINTS_STOP");
    if (qEnvironmentVariableIsSet("KILLPOINTS_TEAR"))
        Aufsicht::behalten = qEnvironmentVariable("KILLPOINTS_TEAR").toLongLong();
    Aufsicht::spuren = qEnvironmentVariableIsSet("KILLPOINTS_TRACE");
    if (qEnvironmentVariableIsSet("KILLPOINTS_FULL")) {
        Aufsicht::zwang = "full";
        Aufsicht::zwangAb = qEnvironmentVariableIntValue("KILLPOINTS_FULL");
        Aufsicht::zwangOrdner = qEnvironmentVariable("KILLPOINTS_FULL_FOLDER").toStdString();
        std::signal(SIGXFSZ, SIG_IGN);
    } else if (qEnvironmentVariableIsSet("KILLPOINTS_READONLY")) {
        Aufsicht::zwang = "readonly";
        Aufsicht::zwangAb = qEnvironmentVariableIntValue("KILLPOINTS_READONLY");
        Aufsicht::zwangOrdner = QFileInfo(datei).absolutePath().toStdString();
    }
    std::printf("action\n");
    std::fflush(stdout);
    Aufsicht::zaehlt = true;
    const bool ok = p.ausfuehren(datei);
    Aufsicht::zaehlt = false;
    std::printf("messages %d\nwrites %d\nrefused %d\n", g_fehlermeldungen, Aufsicht::anzahl.load(),
                Aufsicht::verweigert.load());
    {
        const std::lock_guard<std::mutex> l(Aufsicht::spurSperre);
        for (size_t i = 0; i < Aufsicht::spur.size(); ++i)
            std::printf("call %zu %s\n", i + 1, Aufsicht::spur[i].c_str());
    }
    std::printf("done %d\n", ok ? 1 : 0);
    std::fflush(stdout);
    return ok ? 0 : 1;
}

// Opens the plant as the program does, checks it with the engine and prints its digest, its
// structure version and whether temporary files stayed beside it.
int pruefen(const Pfad &p, const QString &datei)
{
    const int version = [&] {
        const QString c = QStringLiteral("version");
        if (Db::openExisting(datei, c))
            return -1;
        const std::optional<int> v = Upgrade::storedVersion(Db::connection(c));
        Db::close(c);
        return v.value_or(-1);
    }();
    Welt w(datei);
    if (version == Upgrade::Registry::instance().currentVersion() && !BetriebOeffnen())
        scheitern(QStringLiteral("the plant does not open through the program's opening"));
    const QString c = QStringLiteral("pruefung");
    if (const DbError e = Db::openExisting(datei, c))
        scheitern(QStringLiteral("the plant does not open: ") + e.text);
    const QSqlDatabase db = Db::connection(c);
    const QString integritaet = wert(db, QStringLiteral("PRAGMA integrity_check")).toString();
    if (integritaet != QLatin1String("ok"))
        scheitern(QStringLiteral("integrity_check: ") + integritaet);
    QSqlQuery fk(db);
    Db::query(fk, QStringLiteral("PRAGMA foreign_key_check"));
    if (fk.next())
        scheitern(QStringLiteral("foreign_key_check: a row of %1 names a missing row").arg(fk.value(0).toString()));
    if (p.invariante)
        if (const QString kaputt = p.invariante(db); !kaputt.isEmpty())
            std::printf("broken %s\n", qPrintable(kaputt));
    QStringList tabellen;
    const QByteArray d = digest(db, &tabellen);
    QMap<QString, QList<QByteArray>> zeilen;
    const QByteArray ohneSchluessel = inhalt(db, &zeilen);
    if (const QString datei = qEnvironmentVariable("KILLPOINTS_ROWS"); !datei.isEmpty()) {
        QFile f(datei);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            scheitern(QStringLiteral("cannot write ") + datei);
        for (auto it = zeilen.cbegin(); it != zeilen.cend(); ++it)
            f.write(it.key().toUtf8() + '\t' + it.value().join(' ') + '\n');
    }
    QStringList archivTabellen;
    const QString archiv = archivZustand(datei, &archivTabellen);
    std::printf("version %d\ndigest %s\ntables %s\nrows %s\narchive %s\narchivetables %s\n", version, d.constData(),
                qPrintable(tabellen.join(u' ')), ohneSchluessel.constData(), qPrintable(archiv),
                qPrintable(archivTabellen.join(u' ')));
    Db::close(c);
    // What the next start clears of runs that ended.
    File::clearTemporaryFolder();
    // The engine's own journal may stay behind a killed write until the next one (it is no longer
    // hot once the opening rolled it back); the program's copies must not.
    const QDir ordner = QFileInfo(datei).absoluteDir();
    QStringList reste = ordner.entryList({QStringLiteral("DATEN.SIC"), QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
    for (const QString &f : QDir(ordner.filePath(QStringLiteral(".fermo-temp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        reste << QStringLiteral(".fermo-temp/") + f;
    // In the backup folder, beside the backups, at most the copy on its way and a probe that the
    // next backup there overwrites or removes.
    const QString archivDatei = Sicherung::archivName(QFileInfo(datei).fileName());
    const QStringList erlaubt{archivDatei, QFileInfo(Sicherung::pendingName(archivDatei)).fileName()};
    for (const QString &f : QDir(sicherungsordner(datei)).entryList(QDir::Files | QDir::Hidden))
        if (!erlaubt.contains(f) && !(f.startsWith(QStringLiteral(".fermo-probe-")) && f.endsWith(QStringLiteral(".DAT"))))
            reste << QStringLiteral("sicherung/") + f;
    std::printf("leftovers %s\n", qPrintable(reste.join(u',')));
    std::fflush(stdout);
    return 0;
}

// ---- The harness -----------------------------------------------------------------------------

struct Lauf
{
    int exitCode = -1;
    // The driver killed itself at the write call it was told.
    bool getoetet = false;
    QStringList zeilen;
    // The write calls of the action and, when traced, what each was.
    int schreibaufrufe = 0;
    QStringList aufrufe;
};

// The program folder of the drivers a thread of the harness starts.
thread_local QString t_programm;

// What a driver or a check is told.
struct Auftragsart
{
    // The write call before which the driver dies (0: none), and the bytes of that write done
    // when it dies inside it (-1: before it).
    int halt = 0;
    qint64 behalten = -1;
    // A write the file system refuses from this write call on: the disk fills up ("full", in
    // `voll`, a file system of the run's own), or the data folder becomes read-only ("readonly").
    QString zwang;
    int zwangAb = 0;
    QString voll;
    bool spuren = false;
    // Where a check writes each table's rows.
    QString zeilenDatei;
};

Lauf starten(const QString &modus, const QString &pfadName, const QString &datei, const Auftragsart &art = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!t_programm.isEmpty())
        env.insert(QStringLiteral("KILLPOINTS_PROGRAM"), t_programm);
    if (art.zwang == QLatin1String("full")) {
        env.insert(QStringLiteral("KILLPOINTS_FULL"), QString::number(art.zwangAb));
        env.insert(QStringLiteral("KILLPOINTS_FULL_FOLDER"), art.voll);
    } else if (art.zwang == QLatin1String("readonly")) {
        env.insert(QStringLiteral("KILLPOINTS_READONLY"), QString::number(art.zwangAb));
    }
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (art.halt > 0)
        env.insert(QStringLiteral("KILLPOINTS_STOP"), QString::number(art.halt));
    if (art.behalten >= 0)
        env.insert(QStringLiteral("KILLPOINTS_TEAR"), QString::number(art.behalten));
    if (art.spuren)
        env.insert(QStringLiteral("KILLPOINTS_TRACE"), QStringLiteral("1"));
    if (!art.zeilenDatei.isEmpty())
        env.insert(QStringLiteral("KILLPOINTS_ROWS"), art.zeilenDatei);
    if (const Pfad *pf = pfad(pfadName); pf && pf->bestaetigt)
        env.insert(QStringLiteral("KILLPOINTS_YES"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QCoreApplication::applicationFilePath(), {modus, pfadName, datei});
    Lauf l;
    if (!p.waitForStarted())
        return l;
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished(-1);
        l.zeilen << QStringLiteral("timeout");
    }
    for (const QByteArray &z : p.readAllStandardOutput().split('\n')) {
        const QString t = QString::fromUtf8(z);
        if (t.startsWith(QLatin1String("call ")))
            l.aufrufe << t.section(u' ', 2);
        else
            l.zeilen << t;
        if (t.startsWith(QLatin1String("writes ")))
            l.schreibaufrufe = t.mid(7).toInt();
    }
    l.getoetet = p.exitStatus() == QProcess::CrashExit;
    l.exitCode = l.getoetet ? -9 : p.exitCode();
    if (!l.getoetet && l.exitCode != 0)
        std::fprintf(stderr, "%s", p.readAllStandardError().constData());
    return l;
}

QString zeile(const Lauf &l, const QString &anfang)
{
    for (const QString &z : l.zeilen)
        if (z.startsWith(anfang))
            return z.mid(anfang.size());
    return {};
}

// The prepared plant, the engine's journal of a cut-off write and the backups beside it into the
// folder of a run.
void kopieren(const QString &basis, const QString &probe)
{
    QDir(QFileInfo(probe).absolutePath()).removeRecursively();
    QDir().mkpath(QFileInfo(probe).absolutePath());
    QFile::copy(basis, probe);
    QFile::copy(basis + QStringLiteral("-journal"), probe + QStringLiteral("-journal"));
    const QDir von(sicherungsordner(basis));
    if (!von.exists())
        return;
    QDir().mkpath(sicherungsordner(probe));
    for (const QString &f : von.entryList(QDir::Files))
        QFile::copy(von.filePath(f), QDir(sicherungsordner(probe)).filePath(f));
}

// Each table's rows as a check wrote them.
using RowCount = QMap<QString, QList<QByteArray>>;
RowCount zeilenLesen(const QString &datei)
{
    RowCount z;
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return z;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (const qsizetype tab = l.indexOf('\t'); tab > 0)
            z[QString::fromUtf8(l.left(tab))] = l.mid(tab + 1).split(' ');
    return z;
}

// The rows of `vorbild` that `stand` lacks, table by table (each row as often as it stands there).
qint64 fehlendeZeilen(const RowCount &vorbild, const RowCount &stand)
{
    qint64 n = 0;
    for (auto it = vorbild.cbegin(); it != vorbild.cend(); ++it) {
        const QList<QByteArray> leer;
        const QList<QByteArray> &a = it.value();
        const QList<QByteArray> &b = stand.contains(it.key()) ? stand[it.key()] : leer;
        qsizetype i = 0, j = 0;
        while (i < a.size()) {
            if (a[i].isEmpty()) {
                ++i;
            } else if (j >= b.size() || a[i] < b[j]) {
                ++n;
                ++i;
            } else if (b[j] < a[i]) {
                ++j;
            } else {
                ++i;
                ++j;
            }
        }
    }
    return n;
}

struct Referenz
{
    QString vorher, nachher;
    // The backup where backups are found before the run.
    QString archivVorher;
    // The tables before and after, for a failure to name those that differ.
    QString tabellenVorher, tabellenNachher;
    // The rows after the action without their own keys.
    QString zeilenNachher;
    RowCount zeilenVor, zeilenNach;
    int versionVorher = -1, versionNachher = -1;
    int schreibaufrufe = 0;
    QStringList aufrufe;
    // Empty when the full run went as it should.
    QString fehler;
};

// The states before and after one full run of the path on a copy of its prepared plant in the
// folder of `probe`, and the run's write calls.
Referenz messen(const QString &n, const QString &basis, const QString &probe)
{
    kopieren(basis, probe);
    const QString zeilen = probe + QStringLiteral(".zeilen");
    Referenz r;
    const Lauf vor = starten(QStringLiteral("--check"), n, probe, {0, -1, {}, 0, {}, false, zeilen});
    r.vorher = zeile(vor, QStringLiteral("digest "));
    r.archivVorher = zeile(vor, QStringLiteral("archive "));
    r.tabellenVorher = zeile(vor, QStringLiteral("tables "));
    r.versionVorher = zeile(vor, QStringLiteral("version ")).toInt();
    r.zeilenVor = zeilenLesen(zeilen);
    // The check opened the plant, and an opening may have rolled back what it found cut off.
    kopieren(basis, probe);
    const Lauf voll = starten(QStringLiteral("--driver"), n, probe, {0, -1, {}, 0, {}, true, {}});
    if (voll.exitCode != 0) {
        r.fehler = QStringLiteral("the action failed on the prepared plant");
        return r;
    }
    r.schreibaufrufe = voll.schreibaufrufe;
    r.aufrufe = voll.aufrufe;
    const Lauf nach = starten(QStringLiteral("--check"), n, probe, {0, -1, {}, 0, {}, false, zeilen});
    r.nachher = zeile(nach, QStringLiteral("digest "));
    r.tabellenNachher = zeile(nach, QStringLiteral("tables "));
    r.zeilenNachher = zeile(nach, QStringLiteral("rows "));
    r.versionNachher = zeile(nach, QStringLiteral("version ")).toInt();
    r.zeilenNach = zeilenLesen(zeilen);
    QFile::remove(zeilen);
    if (r.vorher.isEmpty() || r.nachher.isEmpty() || (pfad(n)->aendertZeilen && r.vorher == r.nachher))
        r.fehler = QStringLiteral("the action changed nothing that can be told apart");
    else if (pfad(n)->sichert &&
             zeile(nach, QStringLiteral("archive ")) != (pfad(n)->gestoppt ? r.archivVorher : r.nachher))
        r.fehler = QStringLiteral("the finished backup restored does not hold the plant's rows (%1)")
                       .arg(zeile(nach, QStringLiteral("archive ")));
    else if (r.schreibaufrufe == 0)
        r.fehler = QStringLiteral("the action wrote nothing");
    return r;
}

// Runs `aufgabe(0)` to `aufgabe(anzahl - 1)` on `arbeiter` threads.
void parallel(int arbeiter, int anzahl, const std::function<void(int)> &aufgabe)
{
    std::atomic<int> naechste{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < arbeiter; ++w)
        threads.emplace_back([&] {
            for (int i = naechste++; i < anzahl; i = naechste++)
                aufgabe(i);
        });
    for (std::thread &t : threads)
        t.join();
}

// A kill point: before a write call, or inside a write with its first bytes done.
struct Punkt
{
    int aufruf = 0;
    qint64 behalten = -1;
};

// Whether a write call is one of the steps that make a write last or swap files: a sync, a
// rename, an unlink.
bool schritt(const QString &aufruf)
{
    for (const char *n : {"fsync", "fdatasync", "rename", "unlink"})
        if (aufruf.startsWith(QLatin1String(n)))
            return true;
    return false;
}

// The kill points of a path of these write calls: `punkte` of them spread evenly from the first
// call to the last; with `jederSchritt`, every sync, rename and unlink is one of them, however
// many there are, and the points left are spread evenly over the other calls. A path with fewer
// calls is killed before each of them, and inside its writes of more than one byte at as many
// places as the points still wanting: at a sector's end (half-way in a write of one sector or
// less), those places spread evenly too.
QList<Punkt> verteilen(const QStringList &aufrufe, int punkte, bool jederSchritt)
{
    const int w = int(aufrufe.size());
    QList<Punkt> r;
    if (w == 0 || punkte <= 0)
        return r;
    const auto gleichmaessig = [](int von, int anzahl) {
        QList<int> i;
        for (int k = 0; k < anzahl; ++k)
            i << (anzahl < 2 ? (von - 1) / 2 : int((qint64(k) * (von - 1) + (anzahl - 1) / 2) / (anzahl - 1)));
        return i;
    };
    if (w >= punkte && jederSchritt) {
        QList<int> schritte, andere;
        for (int i = 0; i < w; ++i)
            (schritt(aufrufe[i]) ? schritte : andere) << i;
        QList<int> gewaehlt = schritte;
        const int rest = std::min(int(andere.size()), std::max(0, punkte - int(schritte.size())));
        if (rest > 0)
            for (const int k : gleichmaessig(int(andere.size()), rest))
                gewaehlt << andere[k];
        std::sort(gewaehlt.begin(), gewaehlt.end());
        for (const int i : gewaehlt)
            r << Punkt{i + 1};
        return r;
    }
    if (w >= punkte) {
        for (const int i : gleichmaessig(w, punkte))
            r << Punkt{i + 1};
        return r;
    }
    for (int i = 1; i <= w; ++i)
        r << Punkt{i};
    constexpr qint64 Sektor = 512;
    QList<Punkt> innen;
    for (int i = 0; i < w; ++i) {
        const QString &a = aufrufe[i];
        if (!a.startsWith(QLatin1String("write ")) && !a.startsWith(QLatin1String("pwrite ")))
            continue;
        const qint64 bytes = a.section(u'(', -1).section(u' ', 0, 0).toLongLong();
        if (bytes >= 2 && bytes <= Sektor)
            innen << Punkt{i + 1, bytes / 2};
        for (qint64 b = Sektor; b < bytes; b += Sektor)
            innen << Punkt{i + 1, b};
    }
    for (const int i : gleichmaessig(int(innen.size()), std::min(int(innen.size()), punkte - w)))
        r << innen[i];
    return r;
}

// A share of a path's kill points, run one after the other in a folder of its own against the
// states before and after that a full run shows in that folder. The first share of a path runs
// in the folder of the path's measurement and takes the forced write failures too.
struct Auftrag
{
    QString name;
    int teil = 0;
    QList<Punkt> punkte;
    int gezaehlt = 0, ueberlebt = 0, verweigert = 0, heil = 0;
    qint64 zeilenVerloren = 0;
    QStringList meldungen;
};

QString punktText(const Referenz &r, const Punkt &punkt)
{
    const int aufruf = punkt.aufruf;
    return QStringLiteral("%1write call %2 of %3 (%4)")
        .arg(punkt.behalten >= 0 ? QStringLiteral("%1 bytes into ").arg(punkt.behalten) : QString())
        .arg(aufruf)
        .arg(r.schreibaufrufe)
        .arg(aufruf <= r.aufrufe.size() ? r.aufrufe[aufruf - 1] : QStringLiteral("?"));
}

void killpunkte(Auftrag &a, const Referenz &r, const QString &basis, const QString &probe)
{
    const QString n = a.name;
    const Pfad &p = *pfad(n);
    const QString zeilen = probe + QStringLiteral(".zeilen");
    for (const Punkt &punkt : a.punkte) {
        kopieren(basis, probe);
        const Lauf l = starten(QStringLiteral("--driver"), n, probe, {punkt.aufruf, punkt.behalten, {}, 0, {}, false, {}});
        ++a.gezaehlt;
        const Lauf c = starten(QStringLiteral("--check"), n, probe, {0, -1, {}, 0, {}, false, zeilen});
        const QString d = zeile(c, QStringLiteral("digest "));
        const int version = zeile(c, QStringLiteral("version ")).toInt();
        // The rows a failure lacks: for a path that a rerun resumes, those the plant lacks after
        // the rerun against one whole run; for the others, those it lacks after the kill.
        std::optional<RowCount> stand;
        if (c.exitCode == 0)
            stand = zeilenLesen(zeilen);
        QString fehler;
        QString weiter;
        if (c.exitCode == 0 && p.fortsetzbar) {
            // What the killed run booked stays; a rerun books the rest, and nothing twice.
            const Lauf rest = starten(QStringLiteral("--driver"), n, probe);
            const Lauf c2 = starten(QStringLiteral("--check"), n, probe, {0, -1, {}, 0, {}, false, zeilen});
            stand.reset();
            if (c2.exitCode == 0)
                stand = zeilenLesen(zeilen);
            if (rest.exitCode != 0 || c2.exitCode != 0)
                weiter = QStringLiteral("the rerun after the kill failed");
            else if (zeile(c2, QStringLiteral("rows ")) != r.zeilenNachher)
                weiter = QStringLiteral("the rerun after the kill did not end at the rows of one whole run");
        }
        const QString archiv = zeile(c, QStringLiteral("archive "));
        if (c.exitCode != 0)
            fehler = QStringLiteral("the plant no longer opens");
        else if (!zeile(c, QStringLiteral("broken ")).isEmpty())
            fehler = zeile(c, QStringLiteral("broken "));
        else if (!weiter.isEmpty())
            fehler = weiter;
        else if (!p.fortsetzbar && d != r.vorher && d != r.nachher)
            fehler = QStringLiteral("the rows are neither as before nor as after the action (against after: %1)")
                         .arg(unterschied(r.tabellenNachher, zeile(c, QStringLiteral("tables "))));
        else if (version != r.versionVorher && version != r.versionNachher)
            fehler = QStringLiteral("the structure version %1 is neither the start's nor the end's").arg(version);
        else if (!l.getoetet && d != r.nachher)
            fehler = QStringLiteral("the run ended without being killed but did not finish its action");
        else if (!archivErlaubt(p, archiv, r.archivVorher, r.nachher))
            fehler = QStringLiteral("a backup that does not hold the plant's rows stands where backups are found");
        else if (!zeile(c, QStringLiteral("leftovers ")).isEmpty())
            fehler = QStringLiteral("left beside the plant: ") + zeile(c, QStringLiteral("leftovers "));
        if (fehler.isEmpty()) {
            ++a.ueberlebt;
            continue;
        }
        a.meldungen << QStringLiteral("FAILED %1 at %2: %3").arg(n, punktText(r, punkt), fehler);
        if (stand && p.fortsetzbar)
            a.zeilenVerloren += fehlendeZeilen(r.zeilenNach, *stand);
        else if (stand)
            a.zeilenVerloren += std::min(fehlendeZeilen(r.zeilenVor, *stand), fehlendeZeilen(r.zeilenNach, *stand));
    }
    QFile::remove(zeilen);
}

// Whether the tables of `unterschiede` (as `unterschied` names them) are only those a failed
// run of the path may note.
bool nurNotiert(const Pfad &p, const QString &unterschiede)
{
    for (const QString &t : unterschiede.split(QStringLiteral(", "), Qt::SkipEmptyParts))
        if (!p.notiert.contains(t.section(u' ', 0, 0)))
            return false;
    return !unterschiede.isEmpty();
}

// A backup made whole before the refused write, which failed later (the record of the backup in
// the plant): it holds the rows of one whole run, and differs from them only in the tables the
// action notes its work in (the target it names lies in this run's folder).
bool gemachteSicherung(const Pfad &p, const QString &archiv, const QString &unterschiede)
{
    return p.sichert && !p.gestoppt && archiv != QLatin1String("none") && archiv != QLatin1String("broken") &&
           (unterschiede.isEmpty() || nurNotiert(p, unterschiede));
}

// The mounted file system of a full-disk run, taken away again at its end.
class KleinePlatte
{
public:
    KleinePlatte(const QString &ordner, qint64 groesse) : m_ordner(ordner)
    {
        QDir(ordner).removeRecursively();
        QDir().mkpath(ordner);
        const QByteArray o = "size=" + QByteArray::number(groesse) + ",mode=0700";
        m_eingehaengt = ::mount("killpoints", QFile::encodeName(ordner).constData(), "tmpfs", 0, o.constData()) == 0;
    }
    ~KleinePlatte()
    {
        if (m_eingehaengt)
            ::umount2(QFile::encodeName(m_ordner).constData(), MNT_DETACH);
        QDir(m_ordner).removeRecursively();
    }
    // Empty where no file system could be mounted (the driver then limits the file size).
    QString ordner() const { return m_eingehaengt ? m_ordner : QString(); }

private:
    QString m_ordner;
    bool m_eingehaengt = false;
};

qint64 ordnerGroesse(const QString &ordner)
{
    qint64 n = 0;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        n += QFileInfo(it.next()).size();
    return n;
}

// The path twice more with a write the file system refuses: the disk fills up, and the data
// folder becomes read-only, each from the middle write call of the action on (or from its first
// when nothing after the middle was refused). Such a run counts only when the file system really
// refused a write of the action; then the action fails as a failure the program reports, and
// the plant stays as it was.
void erzwungen(Auftrag &a, const Referenz &r, const QString &basis, const QString &ordner)
{
    const QString n = a.name;
    const Pfad &p = *pfad(n);
    const std::pair<const char *, const char *> zwaenge[] = {{"full", "with a full disk"},
                                                            {"readonly", "with the data folder read-only"}};
    for (const auto &[zwang, wie] : zwaenge) {
        Lauf l, c;
        int ab = 0;
        std::optional<KleinePlatte> platte;
        QString probe;
        for (const int versuch : {(r.schreibaufrufe + 1) / 2, 1}) {
            ab = versuch;
            c = {};
            platte.reset();
            if (QLatin1String(zwang) == QLatin1String("full")) {
                const QString o = ordner + QStringLiteral("/voll");
                platte.emplace(o, 4 * ordnerGroesse(QFileInfo(basis).absolutePath()) + (qint64(32) << 20));
                probe = o + QStringLiteral("/probe/probe.0001");
            } else {
                probe = ordner + QStringLiteral("/nurlesen/probe.0001");
            }
            kopieren(basis, probe);
            l = starten(QStringLiteral("--driver"), n, probe,
                        {0, -1, QString::fromLatin1(zwang), ab, platte ? platte->ordner() : QString(), false, {}});
            // The user frees the disk, or makes the folder writable again, before the next start.
            if (platte && !platte->ordner().isEmpty())
                QFile::remove(platte->ordner() + QStringLiteral("/fuellung"));
            schreibbar(QFileInfo(probe).absolutePath(), true);
            if (zeile(l, QStringLiteral("refused ")).toInt() > 0 || versuch == 1)
                break;
        }
        if (zeile(l, QStringLiteral("refused ")).toInt() == 0) {
            a.meldungen << QStringLiteral("%1 %2: not counted, the file system refused none of its writes")
                               .arg(n, QString::fromLatin1(wie));
            continue;
        }
        c = starten(QStringLiteral("--check"), n, probe);
        const QString d = zeile(c, QStringLiteral("digest "));
        ++a.verweigert;
        QString fehler;
        if (c.exitCode != 0)
            fehler = QStringLiteral("the plant no longer opens");
        // A backup that ends well all the same (a stop) notes its target, which lies in this
        // run's folder, not in the reference run's.
        else if (l.exitCode == 0 && d != r.nachher &&
                 !(p.gestoppt && nurNotiert(p, unterschied(r.tabellenNachher, zeile(c, QStringLiteral("tables "))))))
            fehler = QStringLiteral("the action reported success but its rows are not stored");
        else if (l.exitCode != 0 && zeile(l, QStringLiteral("done ")) != QLatin1String("0"))
            fehler = QStringLiteral("the action broke off without reporting its failure (exit %1)").arg(l.exitCode);
        else if (l.exitCode != 0 && p.meldet && zeile(l, QStringLiteral("messages ")).toInt() == 0)
            fehler = QStringLiteral("the action failed without telling the user");
        else if (l.exitCode != 0 && d != r.vorher &&
                 !nurNotiert(p, unterschied(r.tabellenVorher, zeile(c, QStringLiteral("tables "))))) {
            // Whole steps kept: a run without the forced failure goes on to the same end.
            if (!p.schrittweise && !p.fortsetzbar) {
                fehler = QStringLiteral("the action failed but left rows changed (%1)")
                             .arg(unterschied(r.tabellenVorher, zeile(c, QStringLiteral("tables "))));
            } else if (const Lauf rest = starten(QStringLiteral("--driver"), n, probe); rest.exitCode != 0) {
                fehler = QStringLiteral("the action failed, and a rerun from the steps it kept fails too (exit %1)")
                             .arg(rest.exitCode);
            } else if (const Lauf c2 = starten(QStringLiteral("--check"), n, probe);
                       zeile(c2, p.fortsetzbar ? QStringLiteral("rows ") : QStringLiteral("digest ")) !=
                       (p.fortsetzbar ? r.zeilenNachher : r.nachher)) {
                fehler = QStringLiteral("the action failed, and a rerun from the steps it kept ends elsewhere (%1)")
                             .arg(unterschied(r.tabellenNachher, zeile(c2, QStringLiteral("tables "))));
            }
        } else if (!archivErlaubt(p, zeile(c, QStringLiteral("archive ")), r.archivVorher, r.nachher) &&
                   !gemachteSicherung(p, zeile(c, QStringLiteral("archive ")),
                                      unterschied(r.tabellenNachher, zeile(c, QStringLiteral("archivetables "))))) {
            fehler = QStringLiteral("a backup that does not hold the plant's rows stands where backups are found");
        }
        if (fehler.isEmpty())
            ++a.heil;
        else
            a.meldungen << QStringLiteral("FAILED %1 %2 from write call %3 of %4: %5")
                               .arg(n, QString::fromLatin1(wie))
                               .arg(ab)
                               .arg(r.schreibaufrufe)
                               .arg(fehler);
        QDir(QFileInfo(probe).absolutePath()).removeRecursively();
    }
}

// The folder the runs work in. A kill ends the process, not the machine: what the program wrote
// before it stays in the page cache whether or not it reached the disk, so a folder in memory
// proves the same as one on disk, without the waits for the disk that hundreds of commits cost.
QString arbeitsordner()
{
    const QString speicher = QStringLiteral("/dev/shm");
    const QStorageInfo platz(speicher);
    if (QFileInfo(speicher).isDir() && QFileInfo(speicher).isWritable() && platz.isValid() &&
        platz.bytesAvailable() > qint64(1) << 30)
        return speicher;
    return QDir::tempPath();
}

struct Total
{
    int gezaehlt = 0, ueberlebt = 0, verweigert = 0, heil = 0;
    qint64 zeilenVerloren = 0;
    // Every share ran all its points.
    bool ganz = false;
};

Total harness(const QStringList &namen, int punkte, int arbeiter, bool jederSchritt)
{
    QTemporaryDir dir(QDir(arbeitsordner()).filePath(QStringLiteral("killpoints-XXXXXX")));
    // A program folder for each path: a plant may note where the program is.
    const auto programmVon = [&dir](const QString &n) { return dir.filePath(n + QStringLiteral("/program")); };
    const auto basisVon = [&dir](const QString &n) { return dir.filePath(n + QStringLiteral("/basis/probe.0001")); };
    const auto probeVon = [&dir](const QString &n, int teil) {
        return dir.filePath(n + QStringLiteral("/lauf%1/probe.0001").arg(teil));
    };
    // A prepared plant and a full run of each path: the states before and after and the write
    // calls the kill points are spread over. Every later run of a share of a path's points is in
    // one folder: a plant may note where it was backed up.
    std::vector<Referenz> refs(size_t(namen.size()));
    parallel(arbeiter, int(namen.size()), [&](int i) {
        const QString &n = namen[i];
        Welt::programmordner(programmVon(n));
        t_programm = programmVon(n);
        QDir().mkpath(QFileInfo(basisVon(n)).absolutePath());
        if (starten(QStringLiteral("--prepare"), n, basisVon(n)).exitCode != 0)
            refs[size_t(i)].fehler = QStringLiteral("the plant could not be prepared");
        else
            refs[size_t(i)] = messen(n, basisVon(n), probeVon(n, 0));
    });
    for (int i = 0; i < namen.size(); ++i) {
        const Referenz &r = refs[size_t(i)];
        if (!r.fehler.isEmpty()) {
            std::printf("%s: %s\n", qPrintable(namen[i]), qPrintable(r.fehler));
            return {};
        }
        std::printf("%-18s %d write calls, %lld of them syncs, renames and unlinks\n", qPrintable(namen[i]),
                    r.schreibaufrufe, qlonglong(std::count_if(r.aufrufe.cbegin(), r.aufrufe.cend(), schritt)));
    }
    std::fflush(stdout);

    // The same number of points on every path, in shares that run side by side.
    const int anteilGroesse = std::max(4, std::min(16, punkte));
    QList<Auftrag> auftraege;
    QList<int> referenzVon;
    for (int p = 0; p < namen.size(); ++p) {
        const QList<Punkt> alle = verteilen(refs[size_t(p)].aufrufe, punkte, jederSchritt);
        for (int teil = 0; teil * anteilGroesse < alle.size() || teil == 0; ++teil) {
            Auftrag a;
            a.name = namen[p];
            a.teil = teil;
            a.punkte = alle.mid(teil * anteilGroesse, anteilGroesse);
            auftraege << a;
            referenzVon << p;
        }
    }
    QElapsedTimer uhr;
    uhr.start();
    parallel(arbeiter, int(auftraege.size()), [&](int k) {
        Auftrag &a = auftraege[k];
        t_programm = programmVon(a.name);
        const QString basis = basisVon(a.name);
        const QString probe = probeVon(a.name, a.teil);
        Referenz r = refs[size_t(referenzVon[k])];
        if (a.teil > 0) {
            // The states before and after in this share's own folder.
            const Referenz hier = messen(a.name, basis, probe);
            if (!hier.fehler.isEmpty()) {
                a.meldungen << QStringLiteral("FAILED %1 in share %2: %3").arg(a.name).arg(a.teil).arg(hier.fehler);
                return;
            }
            r.vorher = hier.vorher;
            r.nachher = hier.nachher;
            r.tabellenVorher = hier.tabellenVorher;
            r.tabellenNachher = hier.tabellenNachher;
            r.zeilenNachher = hier.zeilenNachher;
            r.zeilenVor = hier.zeilenVor;
            r.zeilenNach = hier.zeilenNach;
        }
        killpunkte(a, r, basis, probe);
        if (a.teil == 0)
            erzwungen(a, r, basis, dir.filePath(a.name));
        QDir(QFileInfo(probe).absolutePath()).removeRecursively();
    });
    int gezaehlt = 0, ueberlebt = 0, verweigert = 0, heil = 0;
    qint64 zeilenVerloren = 0;
    bool ganz = true;
    for (const Auftrag &a : auftraege)
        for (const QString &m : a.meldungen)
            std::printf("%s\n", qPrintable(m));
    for (const QString &n : namen) {
        int g = 0, u = 0;
        qint64 v = 0;
        for (const Auftrag &a : auftraege)
            if (a.name == n) {
                g += a.gezaehlt;
                u += a.ueberlebt;
                v += a.zeilenVerloren;
                verweigert += a.verweigert;
                heil += a.heil;
                ganz = ganz && a.gezaehlt == a.punkte.size();
            }
        std::printf("%s: %d kill points, %d survived, %lld rows lost\n", qPrintable(n), g, u, v);
        gezaehlt += g;
        ueberlebt += u;
        zeilenVerloren += v;
    }
    std::printf("%d forced write failures, %d left the plant whole\n", verweigert, heil);
    std::printf("%d kill points, %d survived, %lld rows lost (%lld s)\n", gezaehlt, ueberlebt, zeilenVerloren,
                uhr.elapsed() / 1000);
    return {gezaehlt, ueberlebt, verweigert, heil, zeilenVerloren, ganz};
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform: the program's code may make widgets, nothing is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool treiber = argc == 4 && std::strcmp(argv[1], "--driver") == 0;
    // Before any thread is made: the threads made after it are watched too.
    if (treiber)
        Aufsicht::einrichten();
    QApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    const QStringList modi{QStringLiteral("--prepare"), QStringLiteral("--driver"), QStringLiteral("--check")};
    if (a.size() == 3 && modi.contains(a[0])) {
        const Pfad *p = pfad(a[1]);
        if (!p)
            scheitern(QStringLiteral("no path ") + a[1]);
        if (a[0] == QLatin1String("--prepare"))
            return vorbereiten(*p, a[2]);
        if (a[0] == QLatin1String("--driver"))
            return fahren(*p, a[2]);
        if (a[0] == QLatin1String("--check"))
            return pruefen(*p, a[2]);
    }
    int punkte = 4;
    // The sample the tests run spreads its few points; a run with more makes a point of every
    // sync, rename and unlink.
    bool jederSchritt = false;
    // Points run side by side: their waits for the disk overlap.
    int arbeiter = 6;
    QStringList namen;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--all")) {
            punkte = 60;
            jederSchritt = true;
        } else if (a[i] == QLatin1String("--points") && i + 1 < a.size()) {
            punkte = a[++i].toInt();
            jederSchritt = true;
        }
        else if (a[i] == QLatin1String("--jobs") && i + 1 < a.size())
            arbeiter = std::max(1, a[++i].toInt());
        else if (a[i] == QLatin1String("--path") && i + 1 < a.size())
            namen << a[++i];
        else if (a[i] == QLatin1String("--list")) {
            for (const Pfad &p : pfade())
                std::printf("%-18s %s\n", qPrintable(p.name), qPrintable(p.was));
            return 0;
        } else if (a[i] == QLatin1String("--control")) {
            // The harness must find the lost writes of each control: a point that failed, and rows
            // lost, those of the resumable one counted after its rerun.
            bool gesehen = true;
            for (const Pfad *k : {&kontrolle(), &kontrolleFortsetzbar()}) {
                const Total s = harness({k->name}, 12, arbeiter, true);
                const bool hier = s.ganz && s.ueberlebt < s.gezaehlt && s.zeilenVerloren > 0;
                std::printf("%s: %s\n", qPrintable(k->name),
                            hier ? "the control's lost writes were found" : "the control's lost writes were NOT found");
                gesehen = gesehen && hier;
            }
            return gesehen ? 0 : 1;
        } else {
            std::fprintf(stderr, "usage: killpoints [--all | --points N] [--jobs N] [--path NAME]... | --list | --control\n");
            return 2;
        }
    }
    if (namen.isEmpty())
        for (const Pfad &p : pfade())
            namen << p.name;
    for (const QString &n : namen)
        if (!pfad(n))
            scheitern(QStringLiteral("no path ") + n);
    const Total s = harness(namen, punkte, arbeiter, jederSchritt);
    return s.ganz && s.ueberlebt == s.gezaehlt && s.heil == s.verweigert ? 0 : 1;
}
