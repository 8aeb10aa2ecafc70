#include "sicherung.h"

#include "common/progress.h"
#include "common/protokoll.h"
#include "platform/db.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/settingsstore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>
#include <quazip/unzip.h>
#include <quazip/zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Sicherung {

QString archivName(const QString &betriebsdatei)
{
    const QString d = betriebsdatei.trimmed();
    return d.left(std::max<qsizetype>(0, d.size() - 5)) + d.right(4) + QStringLiteral(".ZIP");
}

int angekuendigteDisketten(qint64 laenge)
{
    return int(laenge / GanzAufEineDiskette) + 1;
}

int diskettenAnzahl(qint64 laenge)
{
    if (laenge < GanzAufEineDiskette)
        return 1;
    return int((laenge / Blockgroesse) / BloeckeJeDiskette) + 1;
}

QList<qint64> stueckgroessen(qint64 laenge)
{
    const int n = diskettenAnzahl(laenge);
    if (n == 1)
        return {laenge};
    QList<qint64> s(n - 1, DiskettenInhalt);
    s << laenge - qint64(n - 1) * DiskettenInhalt;
    return s;
}

QList<qint64> zusammenfuegen(const QList<qint64> &stuecke)
{
    QList<qint64> anteile;
    for (int i = 0; i < stuecke.size(); ++i)
        anteile << (i + 1 < stuecke.size() ? stuecke[i] / Blockgroesse * Blockgroesse : stuecke[i]);
    return anteile;
}

QByteArray diskDatText(const DiskDatInhalt &d)
{
    const QStringList zeilen{QString::number(d.nummer),
                             QString::number(d.anzahl),
                             QString::number(d.major),
                             QString::number(d.minor),
                             QString::number(d.revision),
                             d.datum,
                             d.zeit};
    return (zeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

std::optional<std::pair<int, int>> diskDatLesen(const QByteArray &text)
{
    const QList<QByteArray> zeilen = text.split('\n');
    if (zeilen.size() < 2)
        return std::nullopt;
    bool ok1 = false, ok2 = false;
    const int nummer = zeilen[0].trimmed().toInt(&ok1);
    const int anzahl = zeilen[1].trimmed().toInt(&ok2);
    if (!ok1 || !ok2)
        return std::nullopt;
    return std::make_pair(nummer, anzahl);
}

// --- Drive ------------------------------------------------------------------------------------

QString DiskDrive::ordner() const
{
    return SettingsStore::instance().getText(EinstellungAbschnitt, EinstellungLaufwerk).trimmed();
}

namespace {
std::unique_ptr<DiskDrive> &driveSlot()
{
    static std::unique_ptr<DiskDrive> l = std::make_unique<DiskDrive>();
    return l;
}
} // namespace

DiskDrive &laufwerk()
{
    return *driveSlot();
}

void setLaufwerk(std::unique_ptr<DiskDrive> l)
{
    driveSlot() = l ? std::move(l) : std::make_unique<DiskDrive>();
}

bool istLaufwerk(const QString &ziel)
{
    const QString t = ziel.trimmed();
    if (t.compare(Laufwerk, Qt::CaseInsensitive) == 0)
        return true;
    const QString ordner = laufwerk().ordner();
    if (ordner.isEmpty() || t.isEmpty())
        return false;
    const QString a = QFileInfo(t).canonicalFilePath(), b = QFileInfo(ordner).canonicalFilePath();
    return !a.isEmpty() && a == b;
}

// --- Files ------------------------------------------------------------------------------------

Fehler dateifehler(int nummer, const QString &text)
{
    return Fehler{nummer, text};
}

namespace {

// What the user reads of a failed file step, by its number; the system's own words go to the
// activity log.
QString errorDescription(int nummer, const QString &datei)
{
    const QString name = QDir::toNativeSeparators(datei);
    switch (nummer) {
    case Nummer::FestplatteVoll:
        return QStringLiteral("Auf dem Datenträger von %1 ist nicht genug Platz frei").arg(name);
    case Nummer::ZugriffVerweigert:
        return QStringLiteral("Der Zugriff auf %1 wurde verweigert").arg(name);
    case Nummer::DateiNichtGefunden:
        return QStringLiteral("Die Datei %1 wurde nicht gefunden").arg(name);
    case Nummer::PfadNichtGefunden:
        return QStringLiteral("Der Pfad von %1 wurde nicht gefunden").arg(name);
    default:
        return QStringLiteral("Die Datei %1 kann nicht gelesen oder geschrieben werden").arg(name);
    }
}

Fehler systemError(int nummer, const QString &datei, const QString &system)
{
    ProtokollSchreiben(QStringLiteral("Sicherung: Fehler %1 bei %2: %3").arg(nummer).arg(datei, system));
    return {nummer, errorDescription(nummer, datei)};
}

int errorNumberOf(int e, const QString &datei, int standard)
{
    if (e == ENOSPC || e == EDQUOT || e == EFBIG)
        return Nummer::FestplatteVoll;
    if (e == EACCES || e == EPERM || e == EROFS)
        return Nummer::ZugriffVerweigert;
    if (e == ENOENT)
        return QFileInfo(datei).absoluteDir().exists() ? Nummer::DateiNichtGefunden : Nummer::PfadNichtGefunden;
    return standard;
}

// The old error number for a failed file operation, told by the system's description.
Fehler deviceError(const QFileDevice &f, int standard)
{
    const QString s = f.errorString();
    // Qt tells a full disk by its kind of error.
    int e = f.error() == QFileDevice::ResourceError ? ENOSPC : 0;
    for (const int kandidat : {ENOSPC, EDQUOT, EFBIG, EACCES, EPERM, EROFS, ENOENT})
        if (!e && s.contains(QString::fromLocal8Bit(std::strerror(kandidat)), Qt::CaseInsensitive))
            e = kandidat;
    return systemError(errorNumberOf(e, f.fileName(), standard), f.fileName(), s);
}

// The last system error of a step on `datei`.
Fehler fromErrno(int e, const QString &datei, int standard)
{
    return systemError(errorNumberOf(e, datei, standard), datei, QString::fromLocal8Bit(std::strerror(e)));
}

Fehler schreibenGeprueft(const QString &ziel, const QByteArray &daten)
{
    QSaveFile out(ziel);
    if (!out.open(QIODevice::WriteOnly))
        return deviceError(out, Nummer::PfadZugriffsfehler);
    if (out.write(daten) != daten.size()) {
        const Fehler f = deviceError(out, Nummer::PfadZugriffsfehler);
        out.cancelWriting();
        return f;
    }
    if (!out.commit())
        return deviceError(out, Nummer::PfadZugriffsfehler);
    QFile zurueck(ziel);
    if (!zurueck.open(QIODevice::ReadOnly))
        return deviceError(zurueck, Nummer::PfadZugriffsfehler);
    if (zurueck.readAll() != daten)
        return {Nummer::PfadZugriffsfehler, QStringLiteral("Die Kopie stimmt nicht mit dem Original überein")};
    return {};
}

Fehler readAll(const QString &pfad, QByteArray &daten)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return deviceError(f, Nummer::DateiNichtGefunden);
    daten = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return deviceError(f, Nummer::PfadZugriffsfehler);
    return {};
}

} // namespace

namespace {

const Fehler Stopped{Nummer::Abgebrochen, QStringLiteral("Abgebrochen")};

// The share of a step a piece of its work has reached.
bool weiter(StepProgress *schritt, double von, double bis, qint64 fertig, qint64 ganz)
{
    return !schritt || schritt->tick(von + (bis - von) * (ganz > 0 ? double(fertig) / double(ganz) : 1.0));
}

} // namespace

std::optional<bool> sameContent(const QString &a, const QString &b, Fehler *fehler, StepProgress *schritt, double von,
                                double bis)
{
    QFile eins(a), zwei(b);
    for (QFile *f : {&eins, &zwei})
        if (!f->open(QIODevice::ReadOnly)) {
            if (fehler)
                *fehler = deviceError(*f, Nummer::DateiNichtGefunden);
            return std::nullopt;
        }
    const qint64 ganz = eins.size();
    if (zwei.size() != ganz)
        return false;
    constexpr qint64 Stueck = qint64(1) << 20;
    QByteArray x(Stueck, Qt::Uninitialized), y(Stueck, Qt::Uninitialized);
    for (qint64 fertig = 0; fertig < ganz;) {
        const qint64 n = std::min(Stueck, ganz - fertig);
        for (auto [f, puffer] : {std::pair{&eins, &x}, std::pair{&zwei, &y}})
            if (f->read(puffer->data(), n) != n) {
                if (fehler)
                    *fehler = deviceError(*f, Nummer::PfadZugriffsfehler);
                return std::nullopt;
            }
        if (std::memcmp(x.constData(), y.constData(), size_t(n)) != 0)
            return false;
        fertig += n;
        if (!weiter(schritt, von, bis, fertig, ganz)) {
            if (fehler)
                *fehler = Stopped;
            return std::nullopt;
        }
    }
    // Nothing after the length both had when they were opened.
    return eins.read(1).isEmpty() && zwei.read(1).isEmpty();
}

namespace {

QByteArray encodedPath(const QString &pfad)
{
    return QFile::encodeName(pfad);
}

// Makes the last change of a folder's entries (a file renamed into it) last.
void syncFolder(const QString &ordner)
{
    const int fd = ::open(encodedPath(ordner).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes what the file holds so far out to the disk.
Fehler flushToDisk(QFile &out)
{
    if (!out.flush())
        return deviceError(out, Nummer::PfadZugriffsfehler);
    if (::fsync(out.handle()) != 0)
        return fromErrno(errno, out.fileName(), Nummer::PfadZugriffsfehler);
    return {};
}

} // namespace

QString pendingName(const QString &ziel)
{
    const QFileInfo i(ziel);
    return i.absoluteDir().filePath(u'.' + i.fileName() + QStringLiteral(".neu"));
}

Fehler moveInPlace(const QString &neu, const QString &ziel)
{
    if (std::rename(encodedPath(neu).constData(), encodedPath(ziel).constData()) != 0)
        return fromErrno(errno, ziel, Nummer::PfadZugriffsfehler);
    syncFolder(QFileInfo(ziel).absolutePath());
    return {};
}

Fehler kopieren(const QString &quelle, const QString &ziel, StepProgress *schritt,
                const std::function<Fehler()> &vorDemErsetzen)
{
    QFile in(quelle);
    if (!in.open(QIODevice::ReadOnly))
        return deviceError(in, Nummer::DateiNichtGefunden);
    // The copy is written and checked beside its place; a copy there before it stays as it is
    // until the new one is whole and checked, whatever happens meanwhile.
    const QString neu = pendingName(ziel);
    // Whatever lies under that name goes first, a link along with it, never the file it leads to.
    QFile::remove(neu);
    QFile out(neu);
    const auto verwerfen = [&](const Fehler &f) {
        out.close();
        QFile::remove(neu);
        return f;
    };
    // Unbuffered: every piece is on its way to the disk when it is told as done.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return verwerfen(deviceError(out, Nummer::PfadZugriffsfehler));
    // As private as its original from its first byte on, and writable by its owner (a template
    // of the install folder may be read-only).
    if (!out.setPermissions(in.permissions() | QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                            QFile::WriteUser))
        return verwerfen(deviceError(out, Nummer::ZugriffVerweigert));
    const qint64 ganz = in.size();
    qint64 fertig = 0;
    // Within the system where it can copy between the two files; the bytes pass through here
    // where it cannot.
    for (loff_t a = 0, b = 0; fertig < ganz;) {
        const ssize_t n = ::copy_file_range(in.handle(), &a, out.handle(), &b,
                                            size_t(std::min<qint64>(ganz - fertig, qint64(8) << 20)), 0);
        if (n <= 0) {
            if (n < 0 && fertig > 0)
                return verwerfen(fromErrno(errno, neu, Nummer::PfadZugriffsfehler));
            if (n < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG || errno == EIO))
                return verwerfen(fromErrno(errno, neu, Nummer::PfadZugriffsfehler));
            break;
        }
        fertig += n;
        if (!weiter(schritt, 0, 0.6, fertig, ganz))
            return verwerfen(Stopped);
    }
    if (fertig > 0 && (!in.seek(fertig) || !out.seek(fertig)))
        return verwerfen(deviceError(in, Nummer::PfadZugriffsfehler));
    while (!in.atEnd()) {
        const QByteArray teil = in.read(1 << 20);
        if (teil.isEmpty() && in.error() != QFileDevice::NoError)
            return verwerfen(deviceError(in, Nummer::PfadZugriffsfehler));
        // A write cut short goes on with the rest, so that a full disk is told as such.
        for (qint64 geschrieben = 0; geschrieben < teil.size();) {
            const qint64 n = out.write(teil.constData() + geschrieben, teil.size() - geschrieben);
            if (n <= 0)
                return verwerfen(deviceError(out, Nummer::PfadZugriffsfehler));
            geschrieben += n;
        }
        fertig += teil.size();
        if (!weiter(schritt, 0, 0.6, fertig, ganz))
            return verwerfen(Stopped);
        if (teil.isEmpty())
            break;
    }
    if (const Fehler f = flushToDisk(out))
        return verwerfen(f);
    out.close();
    // The copy as the disk gives it back, against the original.
    Fehler f;
    const std::optional<bool> gleich = sameContent(quelle, neu, &f, schritt, 0.6, 1);
    if (!gleich)
        return verwerfen(f);
    if (!*gleich)
        return verwerfen({Nummer::PfadZugriffsfehler,
                          QStringLiteral("Die Kopie %1 stimmt nicht mit dem Original überein")
                              .arg(QDir::toNativeSeparators(ziel))});
    if (vorDemErsetzen)
        if (const Fehler f = vorDemErsetzen())
            return verwerfen(f);
    if (const Fehler f = moveInPlace(neu, ziel))
        return verwerfen(f);
    return {};
}

Fehler schreibprobe(const QString &ordner, const QByteArray &inhalt, int *stufe)
{
    int dummy = 0;
    int &st = stufe ? *stufe : dummy;
    st = 1;
    if (ordner.trimmed().isEmpty() || !QFileInfo(ordner).isDir())
        return {Nummer::PfadNichtGefunden, QStringLiteral("Pfad nicht gefunden")};
    // A file of our own name, never one the user may keep there; one a run cut off left behind
    // goes now (another workstation's probe lives for a moment only).
    const QDir dir(ordner);
    for (const QFileInfo &alt : dir.entryInfoList({QStringLiteral(".fermo-probe-*.DAT")}, QDir::Files | QDir::Hidden))
        if (alt.lastModified().secsTo(QDateTime::currentDateTime()) > 60)
            QFile::remove(alt.filePath());
    QTemporaryFile probe(dir.filePath(QStringLiteral(".fermo-probe-XXXXXX.DAT")));
    if (!probe.open())
        return fromErrno(errno, ordner, Nummer::PfadZugriffsfehler);
    const QString name = probe.fileName();
    if (probe.write(inhalt) != inhalt.size() || !probe.flush())
        return deviceError(probe, Nummer::PfadZugriffsfehler);
    probe.close();
    st = 2;
    QFile lesen(name);
    if (!lesen.open(QIODevice::ReadOnly))
        return deviceError(lesen, Nummer::PfadZugriffsfehler);
    const QByteArray zurueck = lesen.readLine();
    lesen.close();
    if (!inhalt.startsWith(zurueck))
        return {Nummer::PfadZugriffsfehler, QStringLiteral("Die Probedatei kann nicht gelesen werden")};
    st = 3;
    probe.setAutoRemove(false);
    if (!QFile::remove(name))
        return {Nummer::ZugriffVerweigert, QStringLiteral("Die Probedatei kann nicht gelöscht werden")};
    st = 0;
    return {};
}

Fehler archivieren(const QString &datei, const QString &archiv, StepProgress *schritt, double von, double bis,
                   const QString &anzeige)
{
    QFile in(datei);
    if (!QFileInfo(datei).isFile() || !in.open(QIODevice::ReadOnly))
        return {Nummer::DateiNichtGefunden, QStringLiteral("Datei nicht gefunden")};
    const QString gezeigt = QDir::toNativeSeparators(anzeige.isEmpty() ? archiv : anzeige);
    const Fehler nichtGeschrieben{Nummer::PfadZugriffsfehler,
                                  QStringLiteral("Das Archiv %1 kann nicht geschrieben werden").arg(gezeigt)};
    const QString name = QFileInfo(datei).fileName();
    bool geschrieben = false;
    bool gestoppt = false;
    Fehler geraet;
    {
        QuaZip zip(archiv);
        // Without the flag other programs read the name in the DOS code page ("Gr├╢├ƒl").
        bool ascii = true;
        for (const QChar c : name)
            ascii = ascii && c.unicode() < 128;
        zip.setUtf8Enabled(!ascii);
        if (zip.open(QuaZip::mdCreate)) {
            // As private as the file it holds.
            QFile::setPermissions(archiv, in.permissions());
            QuaZipFile out(&zip);
            geschrieben = out.open(QIODevice::WriteOnly, QuaZipNewInfo(name, datei));
            const qint64 ganz = in.size();
            qint64 fertig = 0;
            while (geschrieben && !in.atEnd()) {
                const QByteArray teil = in.read(1 << 20);
                geschrieben = !(teil.isEmpty() && in.error() != QFileDevice::NoError) && out.write(teil) == teil.size();
                fertig += teil.size();
                if (geschrieben && !weiter(schritt, von, bis, fertig, ganz)) {
                    gestoppt = true;
                    geschrieben = false;
                }
                if (teil.isEmpty())
                    break;
            }
            out.close();
            geschrieben = geschrieben && out.getZipError() == ZIP_OK;
            // The file under the archive tells why it could not be written (a full disk).
            if (const auto *datei = qobject_cast<const QFileDevice *>(zip.getIoDevice());
                !geschrieben && datei && datei->error() != QFileDevice::NoError)
                geraet = deviceError(*datei, Nummer::PfadZugriffsfehler);
            zip.close();
            geschrieben = geschrieben && zip.getZipError() == ZIP_OK;
        }
    }
    if (geschrieben) {
        QFile fertig(archiv);
        if (!fertig.open(QIODevice::ReadOnly)) {
            geschrieben = false;
        } else if (::fsync(fertig.handle()) != 0) {
            geschrieben = false;
            geraet = fromErrno(errno, archiv, Nummer::PfadZugriffsfehler);
        }
    }
    if (!geschrieben) {
        // The archive's directory is written as it closes, past the point where its file tells
        // its error: a disk with (all but) no room left is what stopped it.
        if (!gestoppt && !geraet) {
            const QStorageInfo platz(QFileInfo(archiv).absolutePath());
            if (platz.isValid() && platz.bytesAvailable() < FullBelowBytes)
                geraet = {Nummer::FestplatteVoll, {}};
        }
        QFile::remove(archiv);
        if (geraet)
            // The user knows the archive by the name given, not by its place on the way.
            geraet.text = errorDescription(geraet.nummer, gezeigt);
        return gestoppt ? Stopped : geraet ? geraet : nichtGeschrieben;
    }
    return {};
}

namespace {

// The upper halves of the DOS code pages 437 and 850, in which the archivers of Windows write
// a name without the UTF-8 flag.
constexpr char16_t Cp437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
constexpr char16_t Cp850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

QString dosName(const QByteArray &roh, const char16_t (&oben)[128])
{
    QString s;
    s.reserve(roh.size());
    for (const char c : roh) {
        const auto b = static_cast<unsigned char>(c);
        s += QChar(b < 128 ? char16_t(b) : oben[b - 128]);
    }
    return s;
}

} // namespace

bool eintragHeisst(const QByteArray &roh, bool utf8, const QString &name)
{
    if (roh == name.toUtf8())
        return true;
    // Flagged UTF-8 is UTF-8 alone; without the flag the bytes are in a DOS code page, or in
    // UTF-8 as the archivers of Linux write them unflagged.
    return !utf8 && (dosName(roh, Cp437) == name || dosName(roh, Cp850) == name);
}

qint64 hoechstensEntpackt(qint64 gepackt)
{
    return std::min(GroessterBetrieb, std::max(GepacktBisJedenfalls, gepackt * HoechsteVerdichtung));
}

Fehler entpacken(const QString &archiv, const QString &eintrag, const QString &ziel, const QString &anzeige,
                 StepProgress *schritt, double von, double bis)
{
    const QString genannt = anzeige.isEmpty() ? QFileInfo(archiv).fileName() : anzeige;
    const Fehler kaputt{Nummer::DateiBeschaedigt,
                        QStringLiteral("Das Archiv %1 ist beschädigt oder kein Zip-Archiv").arg(genannt)};
    const Fehler nichtGenau{Nummer::DateiNichtGefunden,
                            QStringLiteral("Das Archiv enthält nicht genau die Datenbank %1").arg(eintrag)};
    QuaZip zip(archiv);
    if (!zip.open(QuaZip::mdUnzip))
        return kaputt;
    const int anzahl = zip.getEntriesCount();
    if (zip.getZipError() != UNZ_OK)
        return kaputt;
    // Exactly the one plant file: never another name, a folder or a path.
    if (anzahl != 1)
        return nichtGenau;
    if (!zip.goToFirstFile())
        return kaputt;
    // The name as stored, so that it is read in the code page it was written in.
    unz_file_info64 roh;
    QByteArray name(0xffff, '\0');
    if (unzGetCurrentFileInfo64(zip.getUnzFile(), &roh, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0) !=
        UNZ_OK)
        return kaputt;
    name.truncate(qsizetype(roh.size_filename));
    if (!eintragHeisst(name, roh.flag & (1u << 11), eintrag))
        return nichtGenau;
    // What the library cannot unpack is a kind of archive, not a damaged one.
    if (roh.flag & 1u)
        return {Nummer::NichtUnterstuetzt,
                QStringLiteral("Das Archiv %1 ist verschlüsselt; verschlüsselte Archive werden nicht unterstützt")
                    .arg(genannt)};
    // Stored and Deflate every zip library unpacks; any other method (bzip2 from Info-ZIP, say)
    // only where the installed library has it, which its opening of the entry tells.
    const bool ueblich = roh.compression_method == 0 || roh.compression_method == Z_DEFLATED;
    QuaZipFile in(&zip);
    if (!in.open(QIODevice::ReadOnly))
        return ueblich ? kaputt
                       : Fehler{Nummer::NichtUnterstuetzt,
                                QStringLiteral("Das Archiv %1 ist mit dem Verfahren %2 gepackt, das nicht unterstützt "
                                               "wird; packen Sie es bitte mit dem Verfahren Deflate neu")
                                    .arg(genannt, roh.compression_method == 9
                                                      ? QStringLiteral("Deflate64")
                                                      : QStringLiteral("Nr. %1").arg(roh.compression_method))};
    QuaZipFileInfo64 info;
    if (!zip.getCurrentFileInfo(&info))
        return kaputt;
    // What the entry says it holds is checked before a byte is written: a small archive can
    // state a huge file (a packed run of zeros), which would fill the data folder.
    const qint64 angegeben = qint64(info.uncompressedSize);
    if (angegeben < 0 || angegeben > hoechstensEntpackt(qint64(info.compressedSize)))
        return {Nummer::DateiBeschaedigt,
                QStringLiteral("Das Archiv %1 gibt für %2 eine unmögliche Größe an (%3 Bytes)")
                    .arg(genannt, eintrag)
                    .arg(angegeben)};
    const QStorageInfo platz(QFileInfo(ziel).absolutePath());
    if (platz.isValid() && platz.bytesAvailable() >= 0 && angegeben > platz.bytesAvailable())
        return {Nummer::FestplatteVoll,
                QStringLiteral("Für %1 (%2 Bytes) ist nicht genug Platz frei").arg(eintrag).arg(angegeben)};
    QSaveFile out(ziel);
    if (!out.open(QIODevice::WriteOnly))
        return deviceError(out, Nummer::PfadZugriffsfehler);
    char puffer[1 << 16];
    qint64 gelesen = 0;
    for (;;) {
        const qint64 n = in.read(puffer, sizeof puffer);
        gelesen += std::max<qint64>(n, 0);
        // More than the entry stated: the archive lies, and nothing of it is kept.
        if (n < 0 || gelesen > angegeben) {
            out.cancelWriting();
            return kaputt;
        }
        if (n == 0)
            break;
        if (out.write(puffer, n) != n) {
            const Fehler f = deviceError(out, Nummer::PfadZugriffsfehler);
            out.cancelWriting();
            return f;
        }
        if (!weiter(schritt, von, bis, gelesen, angegeben)) {
            out.cancelWriting();
            return Stopped;
        }
    }
    in.close();
    // Closing checks the entry's CRC: a damaged archive stops here.
    if (in.getZipError() != UNZ_OK || zip.getZipError() != UNZ_OK) {
        out.cancelWriting();
        return kaputt;
    }
    if (!out.commit())
        return deviceError(out, Nummer::PfadZugriffsfehler);
    return {};
}

Fehler datenbankPruefen(const QString &datei, const QString &anzeige, StepProgress *schritt)
{
    static int zaehler = 0;
    const QString name = QStringLiteral("fermo_sicherung_pruefen_%1").arg(++zaehler);
    const Fehler beschaedigt{Nummer::DateiBeschaedigt,
                             QStringLiteral("Die Datei %1 ist keine gültige Datenbank")
                                 .arg(anzeige.isEmpty() ? QFileInfo(datei).fileName() : anzeige)};
    if (Db::openExisting(datei, name, Db::Options{true}))
        return beschaedigt;
    Fehler f;
    {
        const Db::PageCheckResult c =
            Db::checkEveryPage(Db::connection(name), [&](double anteil) { return !schritt || schritt->tick(anteil); });
        QSqlQuery q(Db::connection(name));
        if (c.stopped)
            f = Stopped;
        else if (!c.sound)
            f = beschaedigt;
        else if (Db::query(q, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
                           {QStringLiteral("Betrieb2")}) ||
                 !q.next())
            f = beschaedigt;
    }
    Db::close(name);
    return f;
}

Fehler checkDatabaseOffThread(const QString &datei, const std::atomic<bool> *stop)
{
    const Fehler beschaedigt{Nummer::DateiBeschaedigt,
                             QStringLiteral("Die Datei %1 ist keine gültige Datenbank").arg(QFileInfo(datei).fileName())};
    Db::Reader leser;
    QVariantList zeile;
    if (leser.open(datei))
        return beschaedigt;
    // Every page is read once: straight from the system's cache of the file.
    leser.firstRow(QStringLiteral("PRAGMA mmap_size = 1099511627776"), {}, &zeile);
    if (stop)
        leser.onProgress(1000, [&] {
            if (stop->load())
                leser.interrupt();
        });
    const DbError e = leser.firstRow(QStringLiteral("PRAGMA quick_check"), {}, &zeile);
    if (stop && stop->load())
        return Stopped;
    if (e || zeile.value(0).toString() != u"ok")
        return beschaedigt;
    leser.onProgress(0, {});
    if (leser.firstRow(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"),
                       {QStringLiteral("Betrieb2")}, &zeile) ||
        zeile.isEmpty())
        return beschaedigt;
    return {};
}

Fehler ersetzen(const QString &neu, const QString &ziel, bool rechteBehalten)
{
    Db::closeAllOn(ziel);
    // The plant keeps the rights it had: other users of a shared data folder must still open it.
    if (rechteBehalten && QFileInfo::exists(ziel))
        QFile::setPermissions(neu, QFile::permissions(ziel));
    return moveInPlace(neu, ziel);
}

// --- What a file at the target is -------------------------------------------------------------

std::optional<FileIdentity> fileIdentity(const QString &pfad)
{
    struct stat st;
    if (pfad.isEmpty() || ::stat(encodedPath(pfad).constData(), &st) != 0)
        return std::nullopt;
    return FileIdentity{quint64(st.st_dev), quint64(st.st_ino)};
}

namespace {

// Whether another open file description holds a lock on the file at `pfad` that conflicts with
// writing `laenge` bytes from `ab` (0: to the end), as `art` (F_GETLK: the engine's record locks,
// F_OFD_GETLK: the program's lock file).
bool lockedAgainstWriting(const QString &pfad, int art, off_t ab, off_t laenge)
{
    const int fd = ::open(encodedPath(pfad).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = ab;
    fl.l_len = laenge;
    const bool frei = ::fcntl(fd, art, &fl) == 0 && fl.l_type == F_UNLCK;
    ::close(fd);
    return !frei;
}

} // namespace

QString whyInUse(const QString &datei)
{
    // A journal beside the file is a write under way, or one a crash left to be rolled back into
    // it at the next opening: a file put in its place would take in the other file's pages.
    for (const char *beiDatei : {"-journal", "-wal", "-shm"})
        if (QFileInfo::exists(datei + QLatin1String(beiDatei)))
            return QStringLiteral("neben ihr liegt die Datei %1")
                .arg(QFileInfo(datei + QLatin1String(beiDatei)).fileName());
    // The program holds the lock file beside a plant as long as it has the plant open.
    const QString sperre = FileLock::lockFileFor(datei);
    if (QFileInfo::exists(sperre)) {
#ifdef F_OFD_GETLK
        if (lockedAgainstWriting(sperre, F_OFD_GETLK, 0, 0))
            return QStringLiteral("ein Arbeitsplatz hat sie geöffnet");
#else
        return QStringLiteral("neben ihr liegt die Sperrdatei %1").arg(QFileInfo(sperre).fileName());
#endif
    }
    // The engine locks the bytes from the first gigabyte on while it reads or writes the file.
    constexpr off_t SperrBereich = 0x40000000;
    if (lockedAgainstWriting(datei, F_GETLK, SperrBereich, 512 + 2))
        return QStringLiteral("sie wird gerade gelesen oder geschrieben");
    return {};
}

quint32 backupMark(const QString &betrieb)
{
    const QFileInfo i(betrieb);
    const QString wo = i.canonicalFilePath().isEmpty() ? i.absoluteFilePath() : i.canonicalFilePath();
    const QByteArray h =
        QCryptographicHash::hash(QByteArrayLiteral("Sicherung:") + wo.toUtf8(), QCryptographicHash::Sha256);
    const quint32 m = (quint32(uchar(h[0])) << 24) | (quint32(uchar(h[1])) << 16) | (quint32(uchar(h[2])) << 8) |
                      quint32(uchar(h[3]));
    return m == 0 ? 1 : m;
}

Fehler setBackupMark(const QString &name, quint32 marke)
{
    // The header's application field, which the program leaves 0 in every plant of its own.
    if (const DbError e = Db::exec(Db::connection(name), QStringLiteral("PRAGMA application_id = %1").arg(qint32(marke))))
        return {e.code, e.messageText()};
    return {};
}

namespace {

constexpr int HeaderLength = 100;

quint32 markInHeader(const QByteArray &kopf)
{
    if (kopf.size() < HeaderLength || !kopf.startsWith(QByteArrayLiteral("SQLite format 3")))
        return 0;
    return (quint32(uchar(kopf[68])) << 24) | (quint32(uchar(kopf[69])) << 16) | (quint32(uchar(kopf[70])) << 8) |
           quint32(uchar(kopf[71]));
}

} // namespace

quint32 backupMarkOf(const QString &datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray kopf = f.read(HeaderLength);
    f.close();
    if (kopf.startsWith(QByteArrayLiteral("SQLite format 3")))
        return markInHeader(kopf);
    // An archive of one entry: the start of the database it holds.
    QuaZip zip(datei);
    if (!zip.open(QuaZip::mdUnzip))
        return 0;
    if (zip.getEntriesCount() != 1 || !zip.goToFirstFile())
        return 0;
    QuaZipFile eintrag(&zip);
    if (!eintrag.open(QIODevice::ReadOnly))
        return 0;
    return markInHeader(eintrag.read(HeaderLength));
}

// --- Diskette set -----------------------------------------------------------------------------

namespace {

const Fehler noDrive{Nummer::LaufwerkNichtBereit, QStringLiteral("Es ist kein DiskDrive eingerichtet")};

// A diskette before it is written: the probe line in DISK.DAT, then the old piece of this
// file goes. Nothing else on the diskette is touched.
Fehler vorbereiten(const QString &ordner, const QString &name)
{
    if (!QFileInfo(ordner).isDir())
        return {Nummer::LaufwerkNichtBereit, QStringLiteral("Das Laufwerk ist nicht bereit")};
    QString text;
    if (!Files::writeAtomic(QDir(ordner).filePath(DiskDat), QByteArrayLiteral("0\r\n"), &text))
        return {Nummer::ZugriffVerweigert, text};
    const QString alt = QDir(ordner).filePath(name);
    if (QFileInfo::exists(alt) && !QFile::remove(alt))
        return {Nummer::ZugriffVerweigert, QStringLiteral("Die Datei %1 kann nicht gelöscht werden").arg(alt)};
    return {};
}

// Lines 1 and 2 of the diskette's DISK.DAT.
struct Kennung
{
    int nummer = 0;
    int anzahl = 0;
};

Fehler readDiskDat(const QString &ordner, Kennung &k)
{
    QByteArray text;
    if (Fehler f = readAll(QDir(ordner).filePath(DiskDat), text))
        return f;
    const auto z = diskDatLesen(text);
    if (!z)
        return {Nummer::PfadZugriffsfehler, QStringLiteral("Die Datei %1 ist ungültig").arg(DiskDat)};
    k = {z->first, z->second};
    return {};
}

} // namespace

Fehler aufDiskettenSchreiben(const QString &datei, const DiskDatInhalt &kopf,
                             const std::function<void(int)> &bitteEinlegen)
{
    if (laufwerk().ordner().isEmpty())
        return noDrive;
    QFile in(datei);
    if (!in.open(QIODevice::ReadOnly))
        return deviceError(in, Nummer::DateiNichtGefunden);
    const QString name = QFileInfo(datei).fileName();
    const QList<qint64> stuecke = stueckgroessen(in.size());
    for (int k = 1; k <= stuecke.size(); ++k) {
        if (k > 1 && bitteEinlegen)
            bitteEinlegen(k);
        laufwerk().eingelegt(k);
        const QString ordner = laufwerk().ordner();
        if (Fehler f = vorbereiten(ordner, name))
            return f;
        const QByteArray stueck = in.read(stuecke[k - 1]);
        if (stueck.size() != stuecke[k - 1])
            return deviceError(in, Nummer::PfadZugriffsfehler);
        if (Fehler f = schreibenGeprueft(QDir(ordner).filePath(name), stueck))
            return f;
        DiskDatInhalt d = kopf;
        d.nummer = k;
        d.anzahl = int(stuecke.size());
        if (Fehler f = schreibenGeprueft(QDir(ordner).filePath(DiskDat), diskDatText(d)))
            return f;
    }
    return {};
}

Fehler vonDiskettenLesen(const QString &name, const QString &ziel, const std::function<void(int, bool)> &bitteEinlegen)
{
    if (laufwerk().ordner().isEmpty())
        return noDrive;
    // The first diskette of the set; a wrong one is asked for again with a beep.
    Fehler f;
    Kennung z;
    for (int versuch = 0;; ++versuch) {
        if (bitteEinlegen)
            bitteEinlegen(1, versuch > 0);
        laufwerk().eingelegt(1);
        if ((f = readDiskDat(laufwerk().ordner(), z)))
            return f;
        if (z.nummer == 1)
            break;
        if (versuch >= HoechsteDisketten)
            return {Nummer::LaufwerkNichtBereit, QStringLiteral("Die erste Diskette des Satzes fehlt")};
    }
    if (z.anzahl == 1)
        return kopieren(QDir(laufwerk().ordner()).filePath(name), ziel);

    QSaveFile out(ziel);
    if (!out.open(QIODevice::WriteOnly))
        return deviceError(out, Nummer::PfadZugriffsfehler);
    bool letzte = false;
    for (int k = 1; k <= HoechsteDisketten && !letzte; ++k) {
        for (int versuch = 0; k > 1; ++versuch) {
            if (bitteEinlegen)
                bitteEinlegen(k, false);
            laufwerk().eingelegt(k);
            if ((f = readDiskDat(laufwerk().ordner(), z))) {
                out.cancelWriting();
                return f;
            }
            if (z.nummer == k)
                break;
            if (versuch >= HoechsteDisketten) {
                out.cancelWriting();
                return {Nummer::LaufwerkNichtBereit, QStringLiteral("Die Diskette %1 des Satzes fehlt").arg(k)};
            }
        }
        QByteArray stueck;
        if ((f = readAll(QDir(laufwerk().ordner()).filePath(name), stueck))) {
            out.cancelWriting();
            return f;
        }
        letzte = z.nummer == z.anzahl;
        const qint64 anteil = letzte ? stueck.size() : stueck.size() / Blockgroesse * Blockgroesse;
        if (out.write(stueck.constData(), anteil) != anteil) {
            f = deviceError(out, Nummer::PfadZugriffsfehler);
            out.cancelWriting();
            return f;
        }
    }
    // A set longer than the restore reads is never reported as a whole database.
    if (!letzte) {
        out.cancelWriting();
        return {Nummer::PfadZugriffsfehler,
                QStringLiteral("Der Diskettensatz hat mehr als %1 Disketten").arg(HoechsteDisketten)};
    }
    if (!out.commit())
        return deviceError(out, Nummer::PfadZugriffsfehler);
    return {};
}

// --- Restore names ----------------------------------------------------------------------------

bool gueltigeSicherung(const QString &pfad)
{
    const qsizetype l = pfad.size();
    if (l < 5)
        return false;
    auto ziffern = [&pfad](qsizetype von, qsizetype bis) {
        for (qsizetype i = von; i <= bis; ++i)
            if (i < 0 || !pfad[i].isDigit() || pfad[i].unicode() > 127)
                return false;
        return true;
    };
    if (pfad.right(4).compare(QStringLiteral(".ZIP"), Qt::CaseInsensitive) == 0)
        return ziffern(l - 8, l - 5);
    return pfad[l - 5] == u'.' && ziffern(l - 4, l - 1);
}

Namen namenBilden(const QString &pfad)
{
    Namen n;
    // A path of the older programs ("A:\\HOF0001.ZIP") separates its folders by backslashes.
    const QString t = pfad.trimmed();
    n.datei = t.mid(std::max(t.lastIndexOf(u'/'), t.lastIndexOf(u'\\')) + 1);
    n.arbeitskopie = u'r' + n.datei;
    n.archiv = n.datei.right(3).compare(QStringLiteral("ZIP"), Qt::CaseInsensitive) == 0;
    if (n.archiv) {
        const QString ohne = n.datei.left(n.datei.size() - 4);
        n.ziel = ohne.left(ohne.size() - 4) + u'.' + ohne.right(4);
    } else {
        n.ziel = n.datei;
    }
    n.bfJahr = n.ziel.right(4);
    n.betrieb = n.ziel.left(std::max<qsizetype>(0, n.ziel.size() - 5));
    return n;
}

} // namespace Sicherung
