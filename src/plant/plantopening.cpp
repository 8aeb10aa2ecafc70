#include "plantopening.h"

#include "common/protokoll.h"

#include "keingabe.h"
#include "kennwort.h"
#include "plantcheck.h"
#include "rsichern.h"

#include "common/defaults.h"
#include "common/file.h"
#include "common/plantdb.h"
#include "common/progress.h"
#include "common/sqlidentifier.h"
#include "common/upcalls.h"
#include "plant/templates.h"
#include "plant/upgrade.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "ui/progressdisplay.h"
#include "ui/windows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

bool fortsetzen(Upgrade::Outcome o)
{
    if (o != Upgrade::Outcome::EndProgram)
        return true;
    Upcall::programmBeenden(0);
    return false;
}

// The value of a field of the current row; nothing when the field is missing or Null, so that
// the shared value keeps what it held.
std::optional<QVariant> feld(const QSqlQuery &q, const QString &name)
{
    const QSqlRecord r = q.record();
    const int i = r.indexOf(name);
    if (i < 0 || q.isNull(i))
        return std::nullopt;
    return q.value(i);
}

void ganzzahl(const QSqlQuery &q, const QString &name, int &target)
{
    if (const auto v = feld(q, name))
        target = v->toInt();
}

void text(const QSqlQuery &q, const QString &name, QString &target)
{
    if (const auto v = feld(q, name))
        target = v->toString();
}

using PlantCheck::damaged;

DbError ersetzen(const QString &kopie, const QString &plant, qint64 zaehlerVorher);
qint64 changeCounter(const QString &path);
Upgrade::Outcome upgradeStoppedMessage(const QString &pfad);

// The fields the opening adds to a plant at the current version (a cancellation's reference, a
// converted row's record) belong to its structure as an upgrade step does: without them a
// conversion would record, subtract and mark nothing. While another workstation writes to the
// plant they cannot be added: the user is told so and may try again; giving up ends the program
// as a stopped upgrade does, and any other failure is reported as an upgrade's.
Upgrade::Outcome addedFields(const QSqlDatabase &db, const QString &pfad)
{
    for (;;) {
        const DbError e = Upgrade::ensureAddedFields(db);
        if (!e)
            return Upgrade::Outcome::Completed;
        if (e.kind != DbError::Kind::Locked) {
            Upgrade::firstStretchFailure(
                {Upgrade::Failure::Where::Step, Upgrade::Registry::instance().currentVersion() - 1, e, pfad});
            return Upgrade::Outcome::EndProgram;
        }
        const Dialogs::Answer a = dialogs().message(
            QStringLiteral("Der Betrieb %1 wird gerade an einem anderen Arbeitsplatz geschrieben. Er kann erst "
                           "geöffnet werden, wenn seine Datenbank ergänzt ist, und das ist nur möglich, während "
                           "kein anderer Arbeitsplatz in ihn schreibt.\n\nNoch einmal versuchen?")
                .arg(QFileInfo(pfad).fileName()),
            g().MeldungTitel2, Dialogs::Icon::Exclamation, Dialogs::Buttons::RetryCancel, Dialogs::Answer::Retry);
        if (a != Dialogs::Answer::Retry)
            return upgradeStoppedMessage(pfad);
    }
}

enum class Angebot { WithReorganization, WithoutReorganization };

std::optional<bool> offerRestore();
std::optional<bool> offerReorganization();

// A damaged plant: the message offers what can bring it back, a restore from a backup and, where
// the damage lies outside the rows (an index), the compaction; or the user chooses another
// plant. Without any of them the program ends cleanly, and the next start opens the general
// master-data template instead of meeting the damaged file again. True when the plant came back
// and is open.
bool plantDamaged(const QString &text, Angebot angebot = Angebot::WithReorganization)
{
    bool reorganisieren = angebot == Angebot::WithReorganization;
    for (;;) {
        Dialogs::Message m;
        m.text = text + QStringLiteral("\n\nStellen Sie den Betrieb bitte mit „Rücksichern“ aus einer Datensicherung "
                                       "wieder her");
        m.text += reorganisieren ? QStringLiteral(", oder lassen Sie ihn mit „Reorganisieren“ neu aufbauen.")
                                 : QStringLiteral(".");
        m.title = g().MeldungTitel2;
        m.icon = Dialogs::Icon::Critical;
        m.buttons = reorganisieren ? Dialogs::Buttons::YesNoCancel : Dialogs::Buttons::OkCancel;
        m.buttonTexts = {QStringLiteral("&Rücksichern …")};
        if (reorganisieren)
            m.buttonTexts << QStringLiteral("R&eorganisieren");
        m.buttonTexts << QStringLiteral("&Anderer Betrieb …");
        const Dialogs::Answer a = dialogs().message(m);
        // Once the plant came back, its opening says what there is to say.
        if (a == (reorganisieren ? Dialogs::Answer::Yes : Dialogs::Answer::Ok)) {
            if (const std::optional<bool> offen = offerRestore())
                return *offen;
            continue;
        }
        if (reorganisieren && a == Dialogs::Answer::No) {
            if (const std::optional<bool> offen = offerReorganization())
                return *offen;
            // Compacting once more would meet the same damage.
            reorganisieren = false;
            continue;
        }
        break;
    }
    if (chooseOtherPlant())
        return false;
    File::writeLine(File::FermoDat, File::MasterDataGeneral);
    Upcall::programmBeenden(0);
    return false;
}

// The restore window for the damaged plant; after a restore the plant it brought back is opened
// (the result of that opening), nothing when nothing was restored.
std::optional<bool> offerRestore()
{
    QString ziel;
    {
        rsichern frm(Upcall::mainWindow());
        frm.Form_Load();
        showModal(frm);
        if (frm.result() != QDialog::Accepted || frm.Fehler != 0)
            return std::nullopt;
        ziel = frm.wiederhergestellt();
    }
    g().Betriebsdatei = QFileInfo(ziel).fileName();
    return BetriebOeffnen();
}

// The compaction of the damaged plant with its progress box; after it the plant is opened again
// (the result of that opening), nothing when the compaction did not run through.
std::optional<bool> offerReorganization()
{
    Globals &gl = g();
    Upcall::closeReportConnections();
    Db::closeAllOn(PlantDb::pfad());
    DbError e;
    {
        ProgressDisplay box(QStringLiteral("Datenbank reorganisieren"), true);
        e = DatenbankKompaktieren(&box);
    }
    if (!e)
        return BetriebOeffnen();
    if (kompaktierenAbgebrochen(e))
        dialogs().message(QStringLiteral("Die Reorganisation wurde abgebrochen; die Datenbank ist unverändert."),
                          gl.MeldungTitel5, Dialogs::Icon::Information);
    else if (damaged(e))
        dialogs().message(QStringLiteral("Die Reorganisation kann die Datenbank ") + gl.Betriebsdatei +
                              QStringLiteral(" nicht wiederherstellen: Daten des Betriebes selbst sind beschädigt. "
                                             "Die Datenbank ist unverändert."),
                          gl.MeldungTitel2, Dialogs::Icon::Critical);
    else
        dialogs().message(QStringLiteral("Fehler beim Reorganisieren der Datenbank: ") + gl.Betriebsdatei +
                              QStringLiteral("\nim Datenpfad: ") + gl.Datenpfad + u'\n' + e.messageText(),
                          gl.MeldungTitel5, Dialogs::Icon::Critical);
    return std::nullopt;
}

// The box of a long run that shows only once the run takes longer than a moment.
class LateProgress : public Progress
{
public:
    explicit LateProgress(const QString &titel) : m_titel(titel) { m_uhr.start(); }
    void report(const QString &text, int percent) override
    {
        if (!m_box && m_uhr.elapsed() < 400)
            return;
        if (!m_box)
            m_box = std::make_unique<ProgressDisplay>(m_titel, false);
        m_box->report(text, percent);
    }
    bool stopRequested() override { return false; }

private:
    QString m_titel;
    QElapsedTimer m_uhr;
    std::unique_ptr<ProgressDisplay> m_box;
};

QString damagedText()
{
    return QStringLiteral("Die Datenbank ") + g().Betriebsdatei +
           QStringLiteral(" ist beschädigt und kann nicht verwendet werden.");
}

// A file the opening cannot use, said in German; what the engine or the check found goes to the
// activity log only. A database of another program is no plant to compact; a file that is no
// database at all may be a plant whose first page is damaged, and is called damaged.
bool unusablePlant(const DbError &e)
{
    ProtokollSchreiben(QStringLiteral("Betrieb öffnen: ") + g().Betriebsdatei + QStringLiteral(": Fehler ") +
                       QString::number(e.code) + QStringLiteral(": ") +
                       (e.engineText.isEmpty() ? e.text : e.engineText));
    if (PlantCheck::noPlant(e))
        return plantDamaged(QStringLiteral("Die Datei ") + g().Betriebsdatei +
                                QStringLiteral(" ist kein Betrieb dieses Programms und kann nicht verwendet werden."),
                            Angebot::WithoutReorganization);
    return plantDamaged(damagedText());
}

} // namespace

QString auswertungPfad(const QString &gespeichert)
{
    if (gespeichert.trimmed().compare(Templates::AuswertungPfadVorlage, Qt::CaseInsensitive) == 0)
        return File::inProgramFolder(File::OwnReports);
    return gespeichert;
}

namespace {

void einstellungenLaden(const QSqlDatabase &db, QString &emailadresse)
{
    Globals &gl = g();
    QSqlQuery q(db);
    if (DbError e = Db::query(q, QStringLiteral("SELECT * FROM Betrieb1 LIMIT 1")))
        throw e;
    if (q.next()) {
        ganzzahl(q, QStringLiteral("FilterArtikel"), gl.FilterArtikel);
        ganzzahl(q, QStringLiteral("FilterKunde"), gl.FilterKunde);
        if (const auto v = feld(q, QStringLiteral("AuswertungPfad"))) {
            // An empty folder means no own reports, never the root of the file system.
            const QString folder = File::withoutFinalSeparator(auswertungPfad(v->toString()).trimmed());
            gl.Auswertungspfad = folder.isEmpty() ? QString() : folder + u'/';
        }
        ganzzahl(q, QStringLiteral("einstellungenter"), gl.EnterAlsTab);
        text(q, QStringLiteral("Währung"), gl.Waehrung);
        if (const auto v = feld(q, QStringLiteral("währungskürzel")))
            gl.Waehrungskuerzel = v->toString().left(5);
        if (const auto v = feld(q, QStringLiteral("Währungsfaktor")))
            gl.Waehrungsfaktor = Currency::fromSql(*v);
        ganzzahl(q, QStringLiteral("Druckendatum"), gl.Druckendatum);
    }
    if (DbError e = Db::query(q, QStringLiteral("SELECT * FROM Betrieb2 LIMIT 1")))
        throw e;
    if (q.next()) {
        ganzzahl(q, QStringLiteral("einstellungzusatzansicht"), gl.Zusatzansicht[0]);
        for (int i = 1; i <= 4; ++i)
            ganzzahl(q, QStringLiteral("einstellungzusatzansicht%1").arg(i), gl.Zusatzansicht[i]);
        ganzzahl(q, QStringLiteral("JournalTag"), gl.JournalTag);
        ganzzahl(q, QStringLiteral("JournalMonat"), gl.JournalMonat);
        ganzzahl(q, QStringLiteral("JournalJahr"), gl.JournalJahr);
        ganzzahl(q, QStringLiteral("Kontrollesicherung"), gl.Kontrollesicherung);
        text(q, QStringLiteral("Emailadresse"), emailadresse);
    }
}

} // namespace

bool chooseOtherPlant()
{
    Globals &gl = g();
    const QString datei =
        dialogs().openFile(QStringLiteral("Betrieb wählen"), gl.Datenpfad, QStringLiteral("Betriebe (*.0001 *.0000)"));
    if (datei.trimmed().isEmpty()) {
        gl.ProgramEnds = true;
        return false;
    }
    const QFileInfo info(datei.trimmed());
    // This run only: the data folder of PFAD.DAT may be back at the next start.
    gl.Datenpfad = File::withoutFinalSeparator(info.absolutePath());
    gl.Betriebsdatei = info.fileName();
    if (!BetriebOeffnen())
        return !gl.ProgramEnds && PlantDb::plantDatabase().isOpen();
    LetztenBetriebSpeichern();
    return true;
}

bool BetriebOeffnen()
{
    Globals &gl = g();
    // The upgrade chain runs once the file is known to be a sound plant (the chain would take a
    // damage for a failed step), while this program holds the plant's lock: no other workstation
    // replaces the file while it is upgraded or read. A file that cannot be opened at all, a
    // plant being replaced elsewhere included, gets the chain's own messages.
    const QString pfad = PlantDb::pfad();
    // The reading of every page, where it is due, goes on while a plant behind the chain is
    // upgraded in a copy; whatever writes to the plant itself waits for it.
    std::unique_ptr<PlantCheck::PageCheck> pruefung;
    {
        DbError e;
        const QSqlDatabase db = PlantDb::plantDatabase(&e);
        if (!e)
            e = PlantCheck::soundPlant(db, pfad, nullptr, &pruefung);
        if (damaged(e))
            return unusablePlant(e);
        if (e) {
            fortsetzen(Upgrade::firstStretchFailure({Upgrade::Failure::Where::ReadingVersion, 0, e, pfad}));
            return false;
        }
    }
    const Upgrade::Outcome angepasst = betriebAnpassen(pfad, pruefung.get());
    pruefung.reset();
    // What the message offers works on the file, which no connection of the check may hold.
    if (angepasst == Upgrade::Outcome::Damaged)
        return plantDamaged(damagedText());
    if (!fortsetzen(angepasst))
        return false;
    DbError error;
    QString emailadresse;
    try {
        const QSqlDatabase db = PlantDb::plantDatabase(&error);
        if (error)
            throw error;
        einstellungenLaden(db, emailadresse);
        // Only a plant that reads sound gets them, and only at the structure they were made for.
        // The plant is not worked on without the added fields. Without the indexes it works, only
        // slower: they are sorts of whole tables, which nobody need wait for, so they are made
        // while the plant is already at work.
        if (Upgrade::storedVersion(db).value_or(0) >= Upgrade::Registry::instance().currentVersion()) {
            if (!fortsetzen(addedFields(db, pfad)))
                return false;
            Upgrade::speedIndexesLater(db, pfad);
        }
    } catch (const DbError &e) {
        error = e;
    }
    if (damaged(error))
        return plantDamaged(damagedText());
    if (error) {
        dialogs().message(
            QStringLiteral("Fehler %1 beim Laden der Betriebseinstellungen.\n\n%2.").arg(error.code).arg(error.messageText()),
            gl.MeldungTitel2, Dialogs::Icon::Critical);
        return false;
    }
    // The built-in rows of the previous plant must never serve the new one.
    ResetDefaults();
    StandardwerteLaden();
    KennwortAbfragen(gl.Betriebsdatei, emailadresse, gl.BetriebKennwort);
    return true;
}

void KennwortAbfragen(const QString &datei, const QString &gespeichert, QString &kennwort)
{
    bool aufgegeben = false;
    try {
        if (Kennwort::KennwortPruefen(gespeichert, kennwort) ||
            Kennwort::KennwortPruefen(gespeichert, Kennwort::OhneSperre))
            return;
        const QString panel = QStringLiteral(" Betrieb: ") + PlantDb::nameWithoutExtension(datei);
        aufgegeben = !keingabe::abfragen(panel, gespeichert);
    } catch (const DbError &e) {
        // The caller goes on with the plant it opened.
        dialogs().message(QStringLiteral("Fehler %1 bei der Abfrage des Kennwortes.").arg(e.code), g().MeldungTitel2,
                          Dialogs::Icon::Critical);
        return;
    }
    if (aufgegeben)
        Upcall::programmBeenden(0);
}

namespace {

bool syncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Writes the file's pages to the disk in pieces, each told to `schritt`, so that the sync before
// a copy takes the plant's place is quick and the box moves meanwhile; false once it stops. A
// file that cannot be opened is left to that sync to report.
bool flushInPieces(const QString &path, StepProgress &schritt)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return true;
    const qint64 groesse = QFileInfo(path).size();
    constexpr qint64 Stueck = qint64(16) << 20;
    bool weiter = schritt.tick(0);
    for (qint64 ab = 0; weiter && ab < groesse; ab += Stueck) {
        ::sync_file_range(fd, ab, std::min(Stueck, groesse - ab),
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        weiter = schritt.tick(double(std::min(ab + Stueck, groesse)) / double(groesse));
    }
    ::close(fd);
    return weiter;
}

// The database header's change counter, which every write transaction raises; -1 when unreadable.
qint64 changeCounter(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(24))
        return -1;
    const QByteArray b = f.read(4);
    if (b.size() != 4)
        return -1;
    return (qint64(uchar(b[0])) << 24) | (uchar(b[1]) << 16) | (uchar(b[2]) << 8) | uchar(b[3]);
}

// The compacted copy in place of the plant, in one step, unless someone wrote to the plant while
// the copy was made (a user of another computer): that change would be lost.
DbError ersetzen(const QString &kopie, const QString &plant, qint64 zaehlerVorher)
{
    if (changeCounter(plant) != zaehlerVorher)
        return DbError::make(DbError::Kind::Locked, 5,
                             QStringLiteral("Die Datenbank wurde während der Reorganisation geändert"));
    QFile::setPermissions(kopie, QFile::permissions(plant));
    if (!syncFile(kopie))
        return DbError::make(DbError::Kind::Other, 0, QStringLiteral("Die Kopie konnte nicht gespeichert werden"));
    if (std::rename(QFile::encodeName(kopie).constData(), QFile::encodeName(plant).constData()) != 0)
        return DbError::make(DbError::Kind::Other, errno, QString::fromLocal8Bit(std::strerror(errno)));
    syncFile(QFileInfo(plant).absolutePath());
    return {};
}

} // namespace

namespace {

// The plant file as a compaction tells it, from its state `st` and the header's change counter
// in `kopf` (its first 28 bytes at least).
CompactedPlant compactedState(const struct stat &st, const unsigned char *kopf)
{
    CompactedPlant c;
    c.device = quint64(st.st_dev);
    c.inode = quint64(st.st_ino);
    c.counter = (qint64(kopf[24]) << 24) | (kopf[25] << 16) | (kopf[26] << 8) | kopf[27];
    c.size = qint64(st.st_size);
    c.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return c;
}

// The plant file open as `fd` as a compaction tells it; none where it cannot be read.
std::optional<CompactedPlant> compactedState(int fd)
{
    struct stat st;
    unsigned char kopf[28];
    if (::fstat(fd, &st) != 0 || ::pread(fd, kopf, sizeof kopf, 0) != qint64(sizeof kopf))
        return std::nullopt;
    return compactedState(st, kopf);
}

// The bytes of the plant at `plant` in the new file `kopie`, while a read transaction keeps every
// writer out: a file whose whole state lies in itself (no journal beside it, not in write-ahead
// mode) is copied as it lies, without its pages passing through the engine's page cache. Its
// bytes are read through the reader's own handle of the file (a second handle's close would give
// up the locks of every connection of this program on it). False where that is not so, or the
// copy failed; the caller then copies page by page. The copy goes in pieces, each told to
// `schritt`, which may stop it (false, and no copy). With `compacted`, false too where the plant
// is no longer that file as the compaction left it.
bool copyFile(const QString &plant, const QString &kopie, StepProgress *schritt,
              const CompactedPlant *compacted = nullptr)
{
    for (const char *beiDatei : {"-journal", "-wal"})
        if (QFileInfo::exists(plant + QLatin1String(beiDatei)))
            return false;
    Db::Reader leser;
    QVariantList zeile;
    if (leser.open(plant) || leser.firstRow(QStringLiteral("BEGIN"), {}, &zeile) ||
        leser.firstRow(QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, &zeile))
        return false;
    const auto ende = qScopeGuard([&] { leser.firstRow(QStringLiteral("COMMIT"), {}, &zeile); });
    // The header's read and write versions: 2 is the write-ahead mode.
    unsigned char kopf[28];
    qint64 groesse = 0;
    if (leser.readMainFile(0, reinterpret_cast<char *>(kopf), int(sizeof kopf)) || kopf[18] != 1 || kopf[19] != 1 ||
        leser.mainFileSize(&groesse))
        return false;
    if (compacted) {
        struct stat st;
        if (::stat(QFile::encodeName(plant).constData(), &st) != 0 || compactedState(st, kopf) != *compacted)
            return false;
    }
    const int nach = ::open(QFile::encodeName(kopie).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (nach < 0)
        return false;
    constexpr qint64 Stueck = qint64(4) << 20;
    QByteArray block(int(std::min(Stueck, std::max<qint64>(groesse, 1))), Qt::Uninitialized);
    bool ok = true;
    for (qint64 a = 0; ok && a < groesse;) {
        const int n = int(std::min<qint64>(groesse - a, Stueck));
        ok = !leser.readMainFile(a, block.data(), n) && ::write(nach, block.constData(), size_t(n)) == n;
        a += n;
        ok = ok && (!schritt || schritt->tick(double(a) / double(groesse)));
    }
    ok = ::close(nach) == 0 && ok;
    if (!ok)
        QFile::remove(kopie);
    return ok;
}

DbError upgradeStopped()
{
    return DbError::make(DbError::Kind::Other, -2, QStringLiteral("Die Anpassung wurde abgebrochen"));
}

// A copy of the plant at `plant` in the new file `kopie`, open afterwards under `name`; the
// plant is opened only to be read. `schritt` hears how far the copy is and may stop it (then
// there is no copy, and `schritt->stopped()` holds).
DbError copyPages(const QString &plant, const QString &kopie, const QString &name, StepProgress *schritt)
{
    QFile::remove(kopie);
    if (copyFile(plant, kopie, schritt)) {
        DbError e = Db::openExisting(kopie, name);
        if (!e)
            return e;
        Db::close(name);
        QFile::remove(kopie);
    }
    if (schritt && schritt->stopped())
        return upgradeStopped();
    if (DbError e = Db::create(kopie, name))
        return e;
    const QString quelle = QStringLiteral("fermo_anpassen_quelle");
    DbError e = Db::openExisting(plant, quelle, Db::Options{true});
    if (!e) {
        sqlite3 *ziel = Db::rawHandle(Db::connection(name));
        sqlite3_backup *b = sqlite3_backup_init(ziel, "main", Db::rawHandle(Db::connection(quelle)), "main");
        int rc = b ? SQLITE_OK : sqlite3_errcode(ziel);
        // A few megabytes of pages at a time, each piece told.
        while (b && rc == SQLITE_OK) {
            rc = sqlite3_backup_step(b, 1024);
            const int ganz = sqlite3_backup_pagecount(b);
            if (rc == SQLITE_OK && schritt &&
                !schritt->tick(ganz > 0 ? double(ganz - sqlite3_backup_remaining(b)) / ganz : 0))
                break;
        }
        if (b) {
            const int fertig = sqlite3_backup_finish(b);
            if (rc == SQLITE_DONE)
                rc = fertig;
        }
        if (rc != SQLITE_OK && rc != SQLITE_DONE)
            e = DbError::fromSqlite(sqlite3_extended_errcode(ziel), QString::fromUtf8(sqlite3_errmsg(ziel)));
        Db::close(quelle);
    }
    if (!e && schritt && schritt->stopped())
        e = upgradeStopped();
    if (e) {
        Db::close(name);
        QFile::remove(kopie);
    }
    return e;
}

// The outcome of the check of every page where it still runs: none when the file is sound,
// Damaged, or the message of a file that cannot be read and its outcome. Its box shows only once
// the wait takes longer than a moment.
std::optional<Upgrade::Outcome> checkOutcome(const DbError &e, const QString &pfad)
{
    if (damaged(e))
        return Upgrade::Outcome::Damaged;
    if (e)
        return Upgrade::firstStretchFailure({Upgrade::Failure::Where::ReadingVersion, 0, e, pfad});
    return std::nullopt;
}

std::optional<Upgrade::Outcome> awaitPageCheck(PlantCheck::PageCheck *pruefung, const QString &pfad)
{
    if (!pruefung)
        return std::nullopt;
    DbError e;
    {
        LateProgress box(QStringLiteral("Betrieb öffnen"));
        e = pruefung->wait(&box);
    }
    return checkOutcome(e, pfad);
}

// The upgrade of the plant at `pfad` was stopped and left the plant as it was: the program ends,
// since the plant cannot be used before its upgrade.
Upgrade::Outcome upgradeStoppedMessage(const QString &pfad)
{
    dialogs().message(QStringLiteral("Die Anpassung des Betriebes %1 wurde abgebrochen; die Datenbank ist "
                                     "unverändert. Das Programm wird beendet.")
                          .arg(QFileInfo(pfad).fileName()),
                      g().MeldungTitel5, Dialogs::Icon::Information);
    return Upgrade::Outcome::EndProgram;
}

// Every commit of a transaction on the connection first asks `beforeCommit`, which turns it into a
// rollback by answering false. The connection has no such hook afterwards.
class CommitHook
{
public:
    CommitHook(const QSqlDatabase &db, std::function<bool()> beforeCommit)
        : m_h(Db::rawHandle(db)), m_beforeCommit(std::move(beforeCommit))
    {
        if (m_h)
            sqlite3_commit_hook(m_h, &CommitHook::call, this);
    }
    ~CommitHook()
    {
        if (m_h)
            sqlite3_commit_hook(m_h, nullptr, nullptr);
    }
    CommitHook(const CommitHook &) = delete;
    CommitHook &operator=(const CommitHook &) = delete;

private:
    static int call(void *self) { return static_cast<CommitHook *>(self)->m_beforeCommit() ? 0 : 1; }
    sqlite3 *m_h;
    std::function<bool()> m_beforeCommit;
};

// The chain on the plant itself (another workstation has it open) under the box "Betrieb
// anpassen". Its steps go into one transaction whose changes stay in memory, so that nothing
// reaches the file before the check of every page, where it still runs, found the plant sound;
// then the waiting rebuilds, the key checks and the commit, whose journal and pages are written
// to the disk in pieces, each told, before the engine's own syncs. "Abbrechen" at any point
// before the commit is through rolls the transaction back: the plant stays the very file it was,
// the other workstation keeps working on it, and the program ends with the message of a stopped
// upgrade. Once committed, the upgrade runs to its end.
Upgrade::Outcome upgradeInPlace(const QString &pfad, PlantCheck::PageCheck *pruefung)
{
    const QSqlDatabase db = PlantDb::plantDatabase();
    enum class Phase { Chain, Commit, Committed };
    Phase phase = Phase::Chain;
    bool gestoppt = false;
    DbError pruefFehler;
    std::optional<ProgressDisplay> box(std::in_place, QStringLiteral("Betrieb anpassen"), true);
    const QString anpassenText = QStringLiteral("Datenbank anpassen");
    const QString pruefenText = QStringLiteral("Betrieb prüfen");
    const QString speichernText = QStringLiteral("Änderungen speichern");
    box->report(anpassenText, 0);
    // No page is spilled to the file before the check found the plant sound. The engine takes the
    // switch of spilling itself only outside a transaction, its threshold (in pages) anywhere:
    // the threshold is what the chain lowers once the check is through.
    Db::exec(db, QStringLiteral("PRAGMA cache_spill = %1").arg(std::numeric_limits<int>::max()));
    StepProgress anpassen(&*box, anpassenText, 0, 70);
    StepProgress speichern(&*box, speichernText, 75, 90);
    const double seiten = std::max<double>(1, double(QFileInfo(pfad).size()) / 4096);
    Db::StatementTicks *ticks = nullptr;
    // The chain's statements tick: the bar moves by the pages read against the plant's, and a
    // stop interrupts the statement, which the chain then gives up on without a message.
    // Once committed, what follows (the widened fields) goes on to its end: the box still moves.
    struct Unstoppable : Progress
    {
        Progress *box;
        explicit Unstoppable(Progress *b) : box(b) {}
        void report(const QString &text, int percent) override { box->report(text, percent); }
        bool stopRequested() override { return false; }
    } danach(&*box);
    StepProgress abschliessen(&danach, speichernText, 95, 100);
    Db::StatementTicks ticken(db, [&] {
        const double anteil = std::min(0.99, double(ticks ? ticks->pagesRead() : 0) / seiten);
        if (phase == Phase::Committed)
            return abschliessen.tick(anteil);
        gestoppt = !(phase == Phase::Chain ? anpassen : speichern).tick(anteil);
        return !gestoppt;
    });
    ticks = &ticken;
    // Asked by the chain before it commits and before it reports a failure: the wait for the
    // check, after which the commit begins.
    const auto aufgeben = [&] {
        if (gestoppt || pruefFehler)
            return true;
        if (phase != Phase::Chain)
            return false;
        if (pruefung) {
            box->report(pruefenText, 70);
            PartProgress teil(&*box, pruefenText, 70, 75);
            const DbError e = pruefung->wait(&teil);
            gestoppt = PlantCheck::stopped(e) || box->stopRequested();
            if (e && !PlantCheck::stopped(e))
                pruefFehler = e;
            if (gestoppt || pruefFehler)
                return true;
        }
        phase = Phase::Commit;
        Db::exec(db, QStringLiteral("PRAGMA cache_spill = 1"));
        box->report(speichernText, 75);
        gestoppt = box->stopRequested();
        return gestoppt;
    };
    // The journal the commit syncs first, then the pages it writes into the plant: in pieces,
    // so that the engine's syncs find little left to write.
    const CommitHook haken(db, [&] {
        if (phase != Phase::Commit)
            return true;
        StepProgress journal(&*box, speichernText, 90, 95);
        StepProgress seitenSchreiben(&*box, QStringLiteral("Datenbank schreiben"), 95, 100);
        if (!flushInPieces(pfad + QStringLiteral("-journal"), journal))
            return !(gestoppt = true);
        // Best effort: pages the engine cannot write now (a reader of another workstation holds
        // the file) are written by the commit itself.
        sqlite3_db_cacheflush(Db::rawHandle(db));
        if (!flushInPieces(pfad, seitenSchreiben))
            return !(gestoppt = true);
        phase = Phase::Committed;
        return true;
    });
    const Upgrade::Outcome o = Upgrade::DatenbankAnpassen1(db, pfad, Upgrade::addedFieldChanges(db), aufgeben);
    // A chain that never asked (it found no step due) still waits for the check.
    aufgeben();
    box.reset();
    Db::exec(db, QStringLiteral("PRAGMA cache_spill = 1"));
    if (gestoppt && phase != Phase::Committed)
        return upgradeStoppedMessage(pfad);
    if (pruefFehler)
        return checkOutcome(pruefFehler, pfad).value_or(Upgrade::Outcome::EndProgram);
    return o;
}

} // namespace

Upgrade::Outcome betriebAnpassen(const QString &pfad, PlantCheck::PageCheck *pruefung)
{
    const int vorher = Upgrade::storedVersion(PlantDb::plantDatabase()).value_or(0);
    const auto aufDerAnlage = [&](const QList<Schema::Change> &amEnde) {
        if (const auto o = awaitPageCheck(pruefung, pfad))
            return *o;
        return Upgrade::DatenbankAnpassen1(PlantDb::plantDatabase(), pfad, amEnde);
    };
    if (vorher >= Upgrade::Registry::instance().currentVersion())
        return aufDerAnlage({});
    // The copy replaces the plant by a rename, which a workstation that has the plant open would
    // not follow: there, and where no lock or copy can be made beside the plant, the chain runs
    // on the plant itself, each of its transactions whole or not at all.
    DbError e;
    const std::unique_ptr<FileLock> allein = PlantDb::lockExclusive(pfad, &e);
    const QString ordner = allein ? File::temporaryFolder() : QString();
    // The chain's last transaction gives the plant the added fields too.
    if (!allein || ordner.isEmpty())
        return upgradeInPlace(pfad, pruefung);
    // The copy is upgraded while the plant is still being checked; before anything is said of a
    // failure, and before the copy replaces the plant, the check must have found it sound.
    // Whether it did not: `geprueft` then holds the outcome.
    std::optional<Upgrade::Outcome> geprueft;
    // The copy and the chain on it show their box, and "Abbrechen" there leaves the plant as it
    // was: the copy goes, and the program ends, since the plant cannot be used before it is
    // upgraded.
    std::optional<ProgressDisplay> box(std::in_place, QStringLiteral("Betrieb anpassen"), true);
    // While the box stands, the wait for the check is one of its steps, and a stop there is the
    // upgrade's stop.
    bool pruefungGestoppt = false;
    const auto beschaedigt = [&] {
        if (PlantCheck::PageCheck *p = std::exchange(pruefung, nullptr)) {
            if (box) {
                const QString pruefenText = QStringLiteral("Betrieb prüfen");
                box->report(pruefenText, 95);
                PartProgress teil(&*box, pruefenText, 95, 95);
                const DbError e = p->wait(&teil);
                pruefungGestoppt = PlantCheck::stopped(e) || box->stopRequested();
                if (!pruefungGestoppt)
                    geprueft = checkOutcome(e, pfad);
            } else {
                geprueft = awaitPageCheck(p, pfad);
            }
        }
        return pruefungGestoppt || geprueft.has_value();
    };
    const qint64 zaehler = changeCounter(pfad);
    const QString kopie = QDir(ordner).filePath(QStringLiteral("ANPASSUNG.SIC"));
    const QString name = QStringLiteral("fermo_anpassen");
    box->report(QStringLiteral("Datenbank kopieren"), 0);
    bool gestoppt = false;
    const auto abgebrochen = [&] {
        Db::close(name);
        QFile::remove(kopie);
        box.reset();
        // The check of every page the opening started goes with the opening: nothing of the
        // plant is used.
        return upgradeStoppedMessage(pfad);
    };
    {
        StepProgress kopieren(&*box, QStringLiteral("Datenbank kopieren"), 0, 30);
        e = copyPages(pfad, kopie, name, &kopieren);
        gestoppt = kopieren.stopped();
    }
    if (gestoppt)
        return abgebrochen();
    if (e) {
        box.reset();
        if (beschaedigt())
            return *geprueft;
        return Upgrade::firstStretchFailure({Upgrade::Failure::Where::ReadingVersion, vorher, e, pfad});
    }
    Upgrade::Outcome o;
    int nachher = vorher;
    {
        const QSqlDatabase kopieDb = Db::connection(name);
        // Until the copy is synced and renamed over the plant, it is this opening's alone: a
        // crash leaves the plant as it was, and the copy is made again at the next opening.
        Db::exec(kopieDb, QStringLiteral("PRAGMA journal_mode = MEMORY"));
        Db::exec(kopieDb, QStringLiteral("PRAGMA synchronous = OFF"));
        // The chain's statements tick: the bar moves by the pages read against the copy's (a
        // step that stands still shows how long it has been at work), and a stop interrupts the
        // statement, which the chain then gives up on without a message.
        box->report(QStringLiteral("Datenbank anpassen"), 30);
        StepProgress anpassen(&*box, QStringLiteral("Datenbank anpassen"), 30, 95);
        const double seiten = std::max<double>(1, double(QFileInfo(kopie).size()) / 4096);
        Db::StatementTicks *ticks = nullptr;
        Db::StatementTicks ticken(kopieDb, [&] {
            return anpassen.tick(std::min(0.99, double(ticks ? ticks->pagesRead() : 0) / seiten));
        });
        ticks = &ticken;
        const auto aufgeben = [&] { return anpassen.stopped() || beschaedigt(); };
        o = Upgrade::DatenbankAnpassen1(kopieDb, pfad, Upgrade::addedFieldChanges(kopieDb), aufgeben);
        nachher = Upgrade::storedVersion(kopieDb).value_or(vorher);
        // Where the chain went step by step, the added fields come on their own.
        if (o != Upgrade::Outcome::Damaged && nachher >= Upgrade::Registry::instance().currentVersion())
            Upgrade::ensureAddedFields(kopieDb);
        Db::exec(kopieDb, QStringLiteral("PRAGMA journal_mode = DELETE"));
        // A stop up to here, the added fields' statements among them, leaves nothing of the copy.
        gestoppt = anpassen.stopped();
    }
    if (gestoppt || (beschaedigt() && pruefungGestoppt))
        return abgebrochen();
    Db::close(name);
    // A damaged plant, or one that could not be read through, keeps nothing of the copy.
    if (beschaedigt()) {
        box.reset();
        QFile::remove(kopie);
        return *geprueft;
    }
    if (nachher > vorher) {
        StepProgress speichern(&*box, QStringLiteral("Datenbank ersetzen"), 95, 100);
        box->report(QStringLiteral("Datenbank ersetzen"), 95);
        if (!flushInPieces(kopie, speichern))
            return abgebrochen();
    }
    box.reset();
    // The steps done before a failed one stay, as they do on the plant itself.
    if (nachher > vorher) {
        if ((e = ersetzen(kopie, pfad, zaehler))) {
            QFile::remove(kopie);
            return o == Upgrade::Outcome::EndProgram
                       ? o
                       : Upgrade::firstStretchFailure({Upgrade::Failure::Where::ReadingVersion, vorher, e, pfad});
        }
        PlantCheck::ownReplacement(pfad);
    }
    QFile::remove(kopie);
    return o;
}

namespace {

DbError checkCopy(const QString &kopie, Progress *fortschritt);

// The copy of a plant whose index or free page is damaged: every table's rows read from the
// table itself into a new file, then the indexes, views and triggers built anew there, so that
// no damaged page but a table's own is read. A damaged data page stays a damage.
DbError rebuildInto(const QString &plant, const QString &kopie)
{
    const QString name = QStringLiteral("fermo_neuaufbau");
    QFile::remove(kopie);
    DbError e = Db::create(kopie, name);
    if (e)
        return e;
    const QSqlDatabase db = Db::connection(name);
    const auto fertig = [&](DbError f) {
        Db::close(name);
        if (f)
            QFile::remove(kopie);
        return f;
    };
    if ((e = Db::exec(db, QStringLiteral("PRAGMA foreign_keys = OFF"))) ||
        (e = Db::exec(db, QStringLiteral("ATTACH DATABASE ? AS alt"), {plant})))
        return fertig(e);
    QList<std::pair<QString, QString>> objekte; // type, sql
    QStringList tabellen;
    {
        QSqlQuery q(db);
        if ((e = Db::query(q, QStringLiteral("SELECT type, name, sql FROM alt.sqlite_master WHERE sql IS NOT NULL "
                                             "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"))))
            return fertig(e);
        while (q.next()) {
            objekte.append({q.value(0).toString(), q.value(2).toString()});
            if (q.value(0).toString() == u"table")
                tabellen << q.value(1).toString();
        }
        if ((e = DbError::fromQt(q.lastError())))
            return fertig(e);
    }
    TransactionGuard tx(db);
    for (const auto &[art, sql] : std::as_const(objekte))
        if (art == u"table" && (e = Db::exec(db, sql)))
            return fertig(e);
    for (const QString &t : std::as_const(tabellen))
        if ((e = Db::exec(db, QStringLiteral("INSERT INTO main.%1 SELECT * FROM alt.%1").arg(quoted(t)))))
            return fertig(e);
    bool fortlaufend = false;
    {
        QSqlQuery q(db);
        fortlaufend = !Db::query(q, QStringLiteral("SELECT 1 FROM alt.sqlite_master WHERE name = 'sqlite_sequence'")) &&
                      q.next();
    }
    if (fortlaufend && (e = Db::exec(db, QStringLiteral("INSERT INTO main.sqlite_sequence SELECT * FROM "
                                                        "alt.sqlite_sequence"))))
        return fertig(e);
    for (const char *art : {"index", "view", "trigger"})
        for (const auto &[a, sql] : std::as_const(objekte))
            if (a == QLatin1String(art) && (e = Db::exec(db, sql)))
                return fertig(e);
    {
        QSqlQuery q(db);
        if (!(e = Db::query(q, QStringLiteral("PRAGMA alt.user_version"))) && q.next())
            e = Db::exec(db, QStringLiteral("PRAGMA main.user_version = %1").arg(q.value(0).toLongLong()));
        if (e)
            return fertig(e);
    }
    if ((e = tx.commit()))
        return fertig(e);
    return fertig(Db::exec(db, QStringLiteral("DETACH DATABASE alt")));
}

} // namespace

namespace {

// Not an engine's number: the user stopped the compaction.
constexpr int Abgebrochen = -2;

DbError gestoppt()
{
    return DbError::make(DbError::Kind::Other, Abgebrochen, QStringLiteral("Die Reorganisation wurde abgebrochen"));
}

} // namespace

DbError kompaktKopieren(const QString &plant, const QString &kopie, Progress *fortschritt, int wartenMs)
{
    const QString name = QStringLiteral("fermo_reorganisieren");
    if (fortschritt)
        fortschritt->report(QStringLiteral("Datenbank kopieren"), 0);
    Db::Options optionen;
    optionen.busyTimeoutMs = wartenMs;
    DbError e = Db::openExisting(plant, name, optionen);
    if (!e) {
        // The copy grows towards the plant's size (a little less: it leaves out the free pages).
        StepProgress schritt(fortschritt, QStringLiteral("Datenbank kopieren"), 0, 60);
        const double ganz = std::max<qint64>(1, QFileInfo(plant).size());
        bool stop = false;
        {
            Db::StatementTicks ticken(Db::connection(name),
                                      [&] { return schritt.tick(double(QFileInfo(kopie).size()) / ganz); });
            e = Db::exec(Db::connection(name), QStringLiteral("VACUUM INTO ?"), {kopie});
            stop = ticken.stopped();
        }
        Db::close(name);
        if (stop) {
            QFile::remove(kopie);
            return gestoppt();
        }
    }
    if (e)
        return e;
    return checkCopy(kopie, fortschritt);
}

DbError snapshotCopy(const QString &plant, const QString &kopie, const std::optional<CompactedPlant> &compacted,
                     Progress *fortschritt, int wartenMs, bool *ungeprueft)
{
    if (ungeprueft)
        *ungeprueft = false;
    if (compacted) {
        if (fortschritt)
            fortschritt->report(QStringLiteral("Datenbank kopieren"), 0);
        StepProgress schritt(fortschritt, QStringLiteral("Datenbank kopieren"), 0, 100);
        QFile::remove(kopie);
        if (copyFile(plant, kopie, &schritt, &*compacted))
            return {};
        if (schritt.stopped())
            return gestoppt();
    } else {
        // The plant's bytes as they are, within one read transaction, checked as the engine's
        // copy is: far quicker than a copy rebuilt by the engine.
        if (fortschritt)
            fortschritt->report(QStringLiteral("Datenbank kopieren"), 0);
        StepProgress schritt(fortschritt, QStringLiteral("Datenbank kopieren"), 0, 60);
        QFile::remove(kopie);
        if (copyFile(plant, kopie, &schritt)) {
            if (ungeprueft) {
                *ungeprueft = true;
                return {};
            }
            const DbError e = checkCopy(kopie, fortschritt);
            if (e)
                QFile::remove(kopie);
            return e;
        }
        if (schritt.stopped())
            return gestoppt();
    }
    return kompaktKopieren(plant, kopie, fortschritt, wartenMs);
}

namespace {

// The copy must be a whole database before it replaces the plant.
DbError checkCopy(const QString &kopie, Progress *fortschritt)
{
    if (fortschritt)
        fortschritt->report(QStringLiteral("Kopie prüfen"), 60);
    DbError e;
    const QString check = QStringLiteral("fermo_reorganisieren_pruefen");
    e = Db::openExisting(kopie, check, Db::Options{true});
    bool stop = false;
    if (!e) {
        // The check reads every page once: straight from the system's cache of the file, not
        // through the engine's own.
        Db::exec(Db::connection(check), QStringLiteral("PRAGMA mmap_size = %1").arg(qint64(1) << 40));
        StepProgress schritt(fortschritt, QStringLiteral("Kopie prüfen"), 60, 90);
        const Db::PageCheckResult c =
            Db::checkEveryPage(Db::connection(check), [&](double anteil) { return schritt.tick(anteil); });
        stop = c.stopped;
        e = c.error;
        if (!e && !stop && !c.sound)
            e = DbError::make(DbError::Kind::NotADatabase, 11, QStringLiteral("Die Kopie ist fehlerhaft"));
        Db::close(check);
        if (stop)
            return gestoppt();
    }
    return e;
}

} // namespace

bool kompaktierenAbgebrochen(const DbError &e)
{
    return e.kind == DbError::Kind::Other && e.code == Abgebrochen;
}

DbError DatenbankKompaktieren(Progress *fortschritt, CompactedPlant *compacted)
{
    Globals &gl = g();
    const QString plant = PlantDb::pfad();

    // Every connection on the file, the report layer's among them, goes first. A workstation
    // that has the plant open would be left on the old file: then nothing is compacted.
    Upcall::closeReportConnections();
    DbError e;
    const std::unique_ptr<FileLock> allein = PlantDb::lockExclusive(plant, &e);
    if (e)
        return e;
    const qint64 zaehler = changeCounter(plant);
    // In this run's own folder: two workstations compacting two plants of one data folder never
    // meet in one copy.
    const QString ordner = File::temporaryFolder();
    if (ordner.isEmpty())
        return DbError::make(DbError::Kind::Other, 0,
                             QStringLiteral("Im Datenpfad %1 kann kein Ordner angelegt werden").arg(gl.Datenpfad));
    const QString kopie = QDir(ordner).filePath(File::DatenSic);
    QFile::remove(kopie);

    const QString leftover = Files::findNoCase(gl.Datenpfad, File::DatenSic);
    if (!leftover.isEmpty() && !QFile::remove(leftover))
        e = DbError::make(DbError::Kind::Other, 0,
                          QStringLiteral("Die Datei %1 kann nicht gelöscht werden").arg(File::DatenSic));
    if (!e && !QFileInfo(plant).isFile())
        e = DbError::make(DbError::Kind::MissingFile, 0, QStringLiteral("Datei nicht gefunden"));
    if (!e)
        e = kompaktKopieren(plant, kopie, fortschritt);
    // The engine's copy reads every page; a plant whose damage lies outside its tables' rows (an
    // index) is mended by a copy that builds its indexes anew.
    if (damaged(e) && !(fortschritt && fortschritt->stopRequested())) {
        QFile::remove(kopie);
        e = rebuildInto(plant, kopie);
        if (!e)
            e = checkCopy(kopie, fortschritt);
    }
    if (!e && fortschritt && fortschritt->stopRequested())
        e = gestoppt();
    if (!e && fortschritt) {
        fortschritt->report(QStringLiteral("Datenbank ersetzen"), 90);
        StepProgress schritt(fortschritt, QStringLiteral("Datenbank ersetzen"), 90, 100);
        if (!flushInPieces(kopie, schritt))
            e = gestoppt();
    }
    if (!e)
        e = ersetzen(kopie, plant, zaehler);
    if (e) {
        QFile::remove(kopie);
        return e;
    }
    // Told while nobody else has the plant open: the file as it was checked.
    if (compacted) {
        *compacted = {};
        if (const int fd = ::open(QFile::encodeName(plant).constData(), O_RDONLY); fd >= 0) {
            *compacted = compactedState(fd).value_or(CompactedPlant{});
            ::close(fd);
        }
    }
    return {};
}

void DatenbankReorganisieren(int &fehler)
{
    Globals &gl = g();
    // The hourglass needs a window system; the routine also runs without one.
    const bool cursor = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    if (cursor)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    DbError e;
    {
        ProgressDisplay box(QStringLiteral("Datenbank reorganisieren"), true);
        e = DatenbankKompaktieren(&box);
    }
    if (cursor)
        QGuiApplication::restoreOverrideCursor();

    fehler = e ? 1 : 0;
    ProtokollSchreiben(e ? QStringLiteral("Reorganisation NICHT ausgeführt: %1 (Fehler %2: %3)")
                               .arg(gl.Betriebsdatei)
                               .arg(e.code)
                               .arg(e.engineText.isEmpty() ? e.text : e.engineText)
                         : QStringLiteral("Reorganisation: ") + gl.Betriebsdatei);
    if (!e)
        return;
    const QString achtung = QStringLiteral("ACHTUNG: Die Reorganisation wurde abgebrochen.");
    if (kompaktierenAbgebrochen(e)) {
        dialogs().message(QStringLiteral("Die Reorganisation wurde abgebrochen; die Datenbank ist unverändert."),
                          gl.MeldungTitel5, Dialogs::Icon::Information);
    } else if (e.kind == DbError::Kind::DiskFull) {
        dialogs().message(QStringLiteral("Ihre Festplatte ist voll."), gl.MeldungTitel2, Dialogs::Icon::Critical);
        dialogs().message(achtung, gl.MeldungTitel5, Dialogs::Icon::Exclamation);
        dialogs().message(QStringLiteral("Zum Reorganisieren der Datenbank brauchen Sie mindestens so viel freien "
                                         "Festplattenspeicher wie für die Datenbank selbst."),
                          gl.MeldungTitel5, Dialogs::Icon::Information);
    } else if (damaged(e)) {
        plantDamaged(QStringLiteral("Die Datenbank des Betriebes ") + gl.Betriebsdatei +
                         QStringLiteral(" ist beschädigt und kann nicht verwendet werden."),
                     Angebot::WithoutReorganization);
    } else {
        dialogs().message(QStringLiteral("Fehler beim Reorganisieren der Datenbank: ") + gl.Betriebsdatei +
                              QStringLiteral("\nim Datenpfad: ") + gl.Datenpfad + u'\n' + e.messageText(),
                          gl.MeldungTitel5, Dialogs::Icon::Critical);
        dialogs().message(achtung, gl.MeldungTitel5, Dialogs::Icon::Exclamation);
    }
}
