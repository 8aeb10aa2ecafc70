#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class StepProgress;

// The backup formats and the file work of backup and restore, without windows: the archive and
// its name, the diskette set with DISK.DAT, copies checked by their content, and the checked
// replacement of a plant by a restored file.
namespace Sicherung {

inline constexpr qint64 Blockgroesse = 8192;
inline constexpr int BloeckeJeDiskette = 170;
inline constexpr qint64 DiskettenInhalt = Blockgroesse * BloeckeJeDiskette; // 1,392,640
// Files below this size go whole onto one diskette.
inline constexpr qint64 GanzAufEineDiskette = 1400000;
inline constexpr int HoechsteDisketten = 100;
inline const QString DiskDat = QStringLiteral("DISK.DAT");
// The target that stands for the diskette drive.
inline const QString Laufwerk = QStringLiteral("A:");
// The settings section and key of the folder that serves as the diskette drive.
inline const QString EinstellungAbschnitt = QStringLiteral("Sicherung");
inline const QString EinstellungLaufwerk = QStringLiteral("Diskettenlaufwerk");

// A failed file step: the old error number the messages show, and the system's description.
struct Fehler
{
    int nummer = 0;
    QString text;
    bool isError() const { return nummer != 0; }
    explicit operator bool() const { return isError(); }
    bool festplatteVoll() const { return nummer == 61; }
    // The user stopped the step in its box; nothing of it is left behind.
    bool abgebrochen() const;
};
namespace Nummer {
inline constexpr int DateiNichtGefunden = 53;
inline constexpr int FestplatteVoll = 61;
inline constexpr int ZugriffVerweigert = 70;
inline constexpr int LaufwerkNichtBereit = 71;
inline constexpr int PfadZugriffsfehler = 75;
inline constexpr int PfadNichtGefunden = 76;
inline constexpr int DateiBeschaedigt = 3031;
inline constexpr int NichtUnterstuetzt = 3251;
// Not an old error number: the user stopped the step.
inline constexpr int Abgebrochen = -2;
} // namespace Nummer
inline bool Fehler::abgebrochen() const
{
    return nummer == Nummer::Abgebrochen;
}

// The file steps below take the step they are part of (`schritt`, may be null), tell it how far
// they are between the shares `von` and `bis` of it, and stop where it asks them to: they answer
// a Fehler for which `abgebrochen()` holds and leave no file of theirs behind.

// "Hof.0001" -> "Hof0001.ZIP".
QString archivName(const QString &betriebsdatei);

// --- Diskette set ---------------------------------------------------------------------------
// The number of diskettes announced to the user before the copy.
int angekuendigteDisketten(qint64 laenge);
// The number of diskettes the cut produces (line 2 of every DISK.DAT).
int diskettenAnzahl(qint64 laenge);
// The size of the piece on each diskette, in order.
QList<qint64> stueckgroessen(qint64 laenge);
// How many bytes of each piece the restore appends, in order: the whole blocks of every piece,
// and after the last one the bytes behind its last whole block.
QList<qint64> zusammenfuegen(const QList<qint64> &stuecke);

struct DiskDatInhalt
{
    int nummer = 0;
    int anzahl = 0;
    int major = 0;
    int minor = 0;
    int revision = 0;
    QString datum; // yyyymmdd
    QString zeit;  // hhmmss
};
QByteArray diskDatText(const DiskDatInhalt &d);
// Lines 1 and 2 (this diskette, diskettes in the set); nothing when they are not numbers.
std::optional<std::pair<int, int>> diskDatLesen(const QByteArray &text);

// The drive a diskette set is written to and read from: a folder the user has set up. A test
// puts in a drive whose "diskettes" change when the user is asked for the next one.
class DiskDrive
{
public:
    virtual ~DiskDrive() = default;
    // The folder of the diskette in the drive; empty while no drive is set up.
    virtual QString ordner() const;
    // The user has confirmed that diskette `nummer` is in the drive.
    virtual void eingelegt(int nummer) { Q_UNUSED(nummer) }
};
DiskDrive &laufwerk();
// Replaces the drive (tests); null restores the folder from the settings.
void setLaufwerk(std::unique_ptr<DiskDrive> l);
// True for the target text of the diskette drive, "A:" in any case, or the drive's folder.
bool istLaufwerk(const QString &ziel);

// --- Files ----------------------------------------------------------------------------------
// Whether the files `a` and `b` hold the same bytes, read side by side; none where one cannot be
// read (the error in `fehler`) or the comparison was stopped through `schritt`.
std::optional<bool> sameContent(const QString &a, const QString &b, Fehler *fehler = nullptr,
                                StepProgress *schritt = nullptr, double von = 0, double bis = 1);
// Copies `quelle` to `ziel` with its rights (and writable by its owner): the copy is written
// beside `ziel` under the name `pendingName(ziel)`, read back and compared, and only then put in
// place of `ziel` in one step. A file `ziel` before it stays as it was when the copy fails, is
// stopped or does not compare. `vorDemErsetzen`, asked last before the copy takes the place of
// `ziel`, may still refuse it: the copy goes, and `ziel` stays.
Fehler kopieren(const QString &quelle, const QString &ziel, StepProgress *schritt = nullptr,
                const std::function<Fehler()> &vorDemErsetzen = {});
// The name of a file on its way to `ziel`, beside it: hidden, and the same in every run, so that a
// run cut off leaves at most this one, which the next run to that folder overwrites.
QString pendingName(const QString &ziel);
// Puts `neu` in place of `ziel` in one step, on the same file system, and makes the step last.
Fehler moveInPlace(const QString &neu, const QString &ziel);
// Writes, reads back and removes a probe file of our own in `ordner`. `stufe` tells where it
// failed: 1 writing, 2 reading, 3 deleting.
Fehler schreibprobe(const QString &ordner, const QByteArray &inhalt, int *stufe = nullptr);
// The error of a file operation that failed with `errnoWert` (0: unknown) or `text`.
Fehler dateifehler(int nummer, const QString &text);

// Packs `datei` into a new archive `archiv` under its file name alone. A name beyond ASCII (a
// plant "Größl") is written in UTF-8 with the archive's UTF-8 flag, so that other programs read
// it as it is. The messages name the archive as `anzeige` (`archiv` when empty); a disk that
// fills while the archive is written is told as a full disk.
Fehler archivieren(const QString &datei, const QString &archiv, StepProgress *schritt = nullptr, double von = 0,
                   double bis = 1, const QString &anzeige = {});
// Less free room than this where a write failed: the disk is full.
inline constexpr qint64 FullBelowBytes = qint64(64) << 10;
// The largest file an entry of `gepackt` bytes may unpack to. A plant packs to no less than a
// two-hundredth of its size (an empty template, all but empty pages, to a thirty-fifth), and no
// plant of the old engine grew past 2 GB; a small entry may be anything up to 16 MB.
inline constexpr qint64 GroessterBetrieb = qint64(2) << 30;
inline constexpr qint64 HoechsteVerdichtung = 200;
inline constexpr qint64 GepacktBisJedenfalls = qint64(16) << 20;
qint64 hoechstensEntpackt(qint64 gepackt);
// Extracts the one entry `eintrag` of the archive to the file `ziel`. The archive must hold
// exactly that entry and nothing else; its stated size must be one a plant can have and fit
// into the free space, and its checksum is checked. Nothing is written when it does not. An
// entry name without the UTF-8 flag may be in the DOS code page (437 or 850) as the archivers
// of Windows write it. An encrypted entry, or one packed by a method other than Stored and
// Deflate (Deflate64 among them), is refused as not supported. The messages name the archive
// as `anzeige` (the file the user chose; its file name when empty).
Fehler entpacken(const QString &archiv, const QString &eintrag, const QString &ziel, const QString &anzeige = {},
                 StepProgress *schritt = nullptr, double von = 0, double bis = 1);
// Whether the raw name of an archive entry (`utf8`: the entry's UTF-8 flag) is `name`.
bool eintragHeisst(const QByteArray &roh, bool utf8, const QString &name);

// Whether `datei` is a whole plant database: it opens as SQLite, the check of every page passes and
// it has the table Betrieb2. The message names it as `anzeige` (its file name when empty).
Fehler datenbankPruefen(const QString &datei, const QString &anzeige = {}, StepProgress *schritt = nullptr);

// The same check for a thread of its own, through a connection of the engine alone; setting
// `stop` ends it with a Fehler for which `abgebrochen()` holds.
Fehler checkDatabaseOffThread(const QString &datei, const std::atomic<bool> *stop = nullptr);

// Puts `neu` (a checked file on the same file system) in place of `ziel` in one step, with the
// rights of `ziel` (those `neu` has, without `rechteBehalten`). Every connection on `ziel` is closed
// first; the caller holds `ziel` exclusively (`PlantDb::lockExclusive`) when it is a plant.
Fehler ersetzen(const QString &neu, const QString &ziel, bool rechteBehalten = true);

// --- What a file at the target is -----------------------------------------------------------
// A file or folder as the system knows it, by whatever name it is reached: a link, a bind mount,
// a path through "..". None where it cannot be found.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity &) const = default;
};
std::optional<FileIdentity> fileIdentity(const QString &pfad);
// Why the database file `datei` is open at some workstation, as the message says it: a journal
// beside it, the lock of a program that has it open, or the engine's lock on the file itself;
// empty when nothing shows that it is.
QString whyInUse(const QString &datei);
// The mark a backup of the plant at `betrieb` carries, never 0: it tells an earlier backup of that
// plant from any other file of its name.
quint32 backupMark(const QString &betrieb);
// Writes the mark into the header of the database at `datei` through its open connection `name`.
Fehler setBackupMark(const QString &name, quint32 marke);
// The mark of a backup file: of a database copy from its header, of an archive from the header of
// the database it holds; 0 for a file without one (an older backup, any other file).
quint32 backupMarkOf(const QString &datei);

// --- Diskette set I/O (prompts through `dialogs()`) -------------------------------------------
// Writes the file as a diskette set. `bitteEinlegen(k)` asks for diskette k (k > 1).
Fehler aufDiskettenSchreiben(const QString &datei, const DiskDatInhalt &kopf,
                             const std::function<void(int)> &bitteEinlegen);
// Joins a diskette set into `ziel`. `bitteEinlegen(k, wiederholt)` asks for diskette k.
Fehler vonDiskettenLesen(const QString &name, const QString &ziel,
                         const std::function<void(int, bool beep)> &bitteEinlegen);

// --- Restore names --------------------------------------------------------------------------
struct Namen
{
    QString datei;        // N: the backup file's name
    QString arbeitskopie; // "r" + N
    QString ziel;         // D: the plant file it restores
    QString bfJahr;       // the last four characters of D
    QString betrieb;      // D less its extension
    bool archiv = false;
};
// Whether the text names a backup of a plant (the checks of the restore's OK).
bool gueltigeSicherung(const QString &pfad);
Namen namenBilden(const QString &pfad);

} // namespace Sicherung
