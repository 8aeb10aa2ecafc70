#include "sicherung.h"

#include "platform/db.h"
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

#include <quazip/JlCompress.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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
std::unique_ptr<DiskDrive> &laufwerkPtr()
{
    static std::unique_ptr<DiskDrive> l = std::make_unique<DiskDrive>();
    return l;
}
} // namespace

DiskDrive &laufwerk()
{
    return *laufwerkPtr();
}

void setLaufwerk(std::unique_ptr<DiskDrive> l)
{
    laufwerkPtr() = l ? std::move(l) : std::make_unique<DiskDrive>();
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

// The old error number for a failed file operation, told by the system's description.
Fehler ausGeraet(const QFileDevice &f, int standard)
{
    const QString s = f.errorString();
    auto hat = [&s](int e) { return s.contains(QString::fromLocal8Bit(std::strerror(e)), Qt::CaseInsensitive); };
    if (hat(ENOSPC) || hat(EDQUOT))
        return {Nummer::FestplatteVoll, s};
    if (hat(EACCES) || hat(EPERM) || hat(EROFS))
        return {Nummer::ZugriffVerweigert, s};
    if (hat(ENOENT))
        return {QFileInfo(f.fileName()).absoluteDir().exists() ? Nummer::DateiNichtGefunden : Nummer::PfadNichtGefunden,
                s};
    return {standard, s};
}

Fehler schreibenGeprueft(const QString &ziel, const QByteArray &daten)
{
    QSaveFile out(ziel);
    if (!out.open(QIODevice::WriteOnly))
        return ausGeraet(out, Nummer::PfadZugriffsfehler);
    if (out.write(daten) != daten.size()) {
        const Fehler f = ausGeraet(out, Nummer::PfadZugriffsfehler);
        out.cancelWriting();
        return f;
    }
    if (!out.commit())
        return ausGeraet(out, Nummer::PfadZugriffsfehler);
    QFile zurueck(ziel);
    if (!zurueck.open(QIODevice::ReadOnly))
        return ausGeraet(zurueck, Nummer::PfadZugriffsfehler);
    if (QCryptographicHash::hash(zurueck.readAll(), QCryptographicHash::Sha256) !=
        QCryptographicHash::hash(daten, QCryptographicHash::Sha256))
        return {Nummer::PfadZugriffsfehler, QStringLiteral("Die Kopie stimmt nicht mit dem Original überein")};
    return {};
}

Fehler lesenAlles(const QString &pfad, QByteArray &daten)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return ausGeraet(f, Nummer::DateiNichtGefunden);
    daten = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return ausGeraet(f, Nummer::PfadZugriffsfehler);
    return {};
}

} // namespace

std::optional<QByteArray> pruefsumme(const QString &path, Fehler *fehler)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (fehler)
            *fehler = ausGeraet(f, Nummer::DateiNichtGefunden);
        return std::nullopt;
    }
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) {
        if (fehler)
            *fehler = ausGeraet(f, Nummer::PfadZugriffsfehler);
        return std::nullopt;
    }
    return h.result();
}

Fehler kopieren(const QString &quelle, const QString &ziel)
{
    QFile in(quelle);
    if (!in.open(QIODevice::ReadOnly))
        return ausGeraet(in, Nummer::DateiNichtGefunden);
    QSaveFile out(ziel);
    if (!out.open(QIODevice::WriteOnly))
        return ausGeraet(out, Nummer::PfadZugriffsfehler);
    QCryptographicHash h(QCryptographicHash::Sha256);
    while (!in.atEnd()) {
        const QByteArray teil = in.read(1 << 20);
        if (teil.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return ausGeraet(in, Nummer::PfadZugriffsfehler);
        }
        h.addData(teil);
        if (out.write(teil) != teil.size()) {
            const Fehler f = ausGeraet(out, Nummer::PfadZugriffsfehler);
            out.cancelWriting();
            return f;
        }
    }
    if (!out.commit())
        return ausGeraet(out, Nummer::PfadZugriffsfehler);
    Fehler f;
    const auto kopie = pruefsumme(ziel, &f);
    if (!kopie)
        return f;
    if (*kopie != h.result())
        return {Nummer::PfadZugriffsfehler, QStringLiteral("Die Kopie stimmt nicht mit dem Original überein")};
    return {};
}

Fehler schreibprobe(const QString &ordner, const QByteArray &inhalt, int *stufe)
{
    int dummy = 0;
    int &st = stufe ? *stufe : dummy;
    st = 1;
    if (ordner.trimmed().isEmpty() || !QFileInfo(ordner).isDir())
        return {Nummer::PfadNichtGefunden, QStringLiteral("Pfad nicht gefunden")};
    // A file of our own name, never one the user may keep there.
    QTemporaryFile probe(QDir(ordner).filePath(QStringLiteral("fermo-probe-XXXXXX.DAT")));
    if (!probe.open())
        return ausGeraet(probe, Nummer::PfadZugriffsfehler);
    const QString name = probe.fileName();
    if (probe.write(inhalt) != inhalt.size() || !probe.flush())
        return ausGeraet(probe, Nummer::PfadZugriffsfehler);
    probe.close();
    st = 2;
    QFile lesen(name);
    if (!lesen.open(QIODevice::ReadOnly))
        return ausGeraet(lesen, Nummer::PfadZugriffsfehler);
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

Fehler archivieren(const QString &datei, const QString &archiv)
{
    if (!QFileInfo(datei).isFile())
        return {Nummer::DateiNichtGefunden, QStringLiteral("Datei nicht gefunden")};
    if (!JlCompress::compressFile(archiv, datei)) {
        QFile::remove(archiv);
        return {Nummer::PfadZugriffsfehler, QStringLiteral("Das Archiv %1 kann nicht geschrieben werden").arg(archiv)};
    }
    return {};
}

qint64 hoechstensEntpackt(qint64 gepackt)
{
    return std::min(GroessterBetrieb, std::max(GepacktBisJedenfalls, gepackt * HoechsteVerdichtung));
}

Fehler entpacken(const QString &archiv, const QString &eintrag, const QString &ziel)
{
    const Fehler kaputt{
        Nummer::DateiBeschaedigt,
        QStringLiteral("Das Archiv %1 ist beschädigt oder kein Zip-Archiv").arg(QFileInfo(archiv).fileName())};
    QuaZip zip(archiv);
    if (!zip.open(QuaZip::mdUnzip))
        return kaputt;
    const QStringList namen = zip.getFileNameList();
    if (zip.getZipError() != UNZ_OK)
        return kaputt;
    // Exactly the one plant file: never another name, a folder or a path.
    if (namen.size() != 1 || namen.first() != eintrag)
        return {Nummer::DateiNichtGefunden,
                QStringLiteral("Das Archiv enthält nicht genau die Datenbank %1").arg(eintrag)};
    QuaZipFileInfo64 info;
    if (!zip.setCurrentFile(eintrag, QuaZip::csSensitive) || !zip.getCurrentFileInfo(&info))
        return kaputt;
    // What the entry says it holds is checked before a byte is written: a small archive can
    // state a huge file (a packed run of zeros), which would fill the data folder.
    const qint64 angegeben = qint64(info.uncompressedSize);
    if (angegeben < 0 || angegeben > hoechstensEntpackt(qint64(info.compressedSize)))
        return {Nummer::DateiBeschaedigt,
                QStringLiteral("Das Archiv %1 gibt für %2 eine unmögliche Größe an (%3 Bytes)")
                    .arg(QFileInfo(archiv).fileName(), eintrag)
                    .arg(angegeben)};
    const QStorageInfo platz(QFileInfo(ziel).absolutePath());
    if (platz.isValid() && platz.bytesAvailable() >= 0 && angegeben > platz.bytesAvailable())
        return {Nummer::FestplatteVoll,
                QStringLiteral("Für %1 (%2 Bytes) ist nicht genug Platz frei").arg(eintrag).arg(angegeben)};
    QuaZipFile in(&zip);
    if (!in.open(QIODevice::ReadOnly))
        return kaputt;
    QSaveFile out(ziel);
    if (!out.open(QIODevice::WriteOnly))
        return ausGeraet(out, Nummer::PfadZugriffsfehler);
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
            const Fehler f = ausGeraet(out, Nummer::PfadZugriffsfehler);
            out.cancelWriting();
            return f;
        }
    }
    in.close();
    // Closing checks the entry's CRC: a damaged archive stops here.
    if (in.getZipError() != UNZ_OK || zip.getZipError() != UNZ_OK) {
        out.cancelWriting();
        return kaputt;
    }
    if (!out.commit())
        return ausGeraet(out, Nummer::PfadZugriffsfehler);
    return {};
}

Fehler datenbankPruefen(const QString &datei)
{
    static int zaehler = 0;
    const QString name = QStringLiteral("fermo_sicherung_pruefen_%1").arg(++zaehler);
    const Fehler beschaedigt{
        Nummer::DateiBeschaedigt,
        QStringLiteral("Die Datei %1 ist keine gültige Datenbank").arg(QFileInfo(datei).fileName())};
    if (Db::openExisting(datei, name, Db::Options{true}))
        return beschaedigt;
    Fehler f;
    {
        QSqlQuery q(Db::connection(name));
        if (Db::query(q, QStringLiteral("PRAGMA integrity_check")) || !q.next() || q.value(0).toString() != u"ok")
            f = beschaedigt;
        else if (Db::query(q, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
                           {QStringLiteral("Betrieb2")}) ||
                 !q.next())
            f = beschaedigt;
    }
    Db::close(name);
    return f;
}

Fehler ersetzen(const QString &neu, const QString &ziel)
{
    Db::closeAllOn(ziel);
    // The plant keeps the rights it had: other users of a shared data folder must still open it.
    if (QFileInfo::exists(ziel))
        QFile::setPermissions(neu, QFile::permissions(ziel));
    if (std::rename(QFile::encodeName(neu).constData(), QFile::encodeName(ziel).constData()) != 0) {
        const int e = errno;
        return {e == ENOSPC                 ? Nummer::FestplatteVoll
                : e == EACCES || e == EROFS ? Nummer::ZugriffVerweigert
                                            : Nummer::PfadZugriffsfehler,
                QString::fromLocal8Bit(std::strerror(e))};
    }
    return {};
}

// --- Diskette set -----------------------------------------------------------------------------

namespace {

const Fehler keinLaufwerk{Nummer::LaufwerkNichtBereit, QStringLiteral("Es ist kein DiskDrive eingerichtet")};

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

Fehler diskDatVon(const QString &ordner, Kennung &k)
{
    QByteArray text;
    if (Fehler f = lesenAlles(QDir(ordner).filePath(DiskDat), text))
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
        return keinLaufwerk;
    QFile in(datei);
    if (!in.open(QIODevice::ReadOnly))
        return ausGeraet(in, Nummer::DateiNichtGefunden);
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
            return ausGeraet(in, Nummer::PfadZugriffsfehler);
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
        return keinLaufwerk;
    // The first diskette of the set; a wrong one is asked for again with a beep.
    Fehler f;
    Kennung z;
    for (int versuch = 0;; ++versuch) {
        if (bitteEinlegen)
            bitteEinlegen(1, versuch > 0);
        laufwerk().eingelegt(1);
        if ((f = diskDatVon(laufwerk().ordner(), z)))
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
        return ausGeraet(out, Nummer::PfadZugriffsfehler);
    bool letzte = false;
    for (int k = 1; k <= HoechsteDisketten && !letzte; ++k) {
        for (int versuch = 0; k > 1; ++versuch) {
            if (bitteEinlegen)
                bitteEinlegen(k, false);
            laufwerk().eingelegt(k);
            if ((f = diskDatVon(laufwerk().ordner(), z))) {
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
        if ((f = lesenAlles(QDir(laufwerk().ordner()).filePath(name), stueck))) {
            out.cancelWriting();
            return f;
        }
        letzte = z.nummer == z.anzahl;
        const qint64 anteil = letzte ? stueck.size() : stueck.size() / Blockgroesse * Blockgroesse;
        if (out.write(stueck.constData(), anteil) != anteil) {
            f = ausGeraet(out, Nummer::PfadZugriffsfehler);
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
        return ausGeraet(out, Nummer::PfadZugriffsfehler);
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
