#include "betriebefixture.h"

#include "archivfixture.h"
#include "plant/rsichern.h"
#include "plant/sichern.h"
#include "plant/sicherung.h"
#include "testlaufwerk.h"

#include "support/recordingprogressbox.h"
#include "platform/report/progressbox.h"
#include "platform/report/reportengine.h"
#include "support/testenvironment.h"

#include "common/file.h"
#include "platform/clock.h"
#include "platform/globals.h"
#include "platform/settingsstore.h"
#include "ui/elidedlabel.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

using namespace Betriebefixture;

namespace {

// The open plant "Hof.0001" with a few rows of its own.
struct Welt : HofAnlage
{
    QString ziel;

    Welt() : HofAnlage(QDateTime(QDate(2026, 12, 17), QTime(9, 30, 5)))
    {
        ziel = env.tempPath(QStringLiteral("usb"));
        QDir().mkpath(ziel);
        for (int i = 1; i <= 3; ++i)
            aendern(hof, QStringLiteral("INSERT INTO Einheiten (Nummer, Bezeichnung, aktiv) VALUES (?, ?, 1)"),
                    {100 + i, QStringLiteral("Einheit %1").arg(i)});
    }
    ~Welt() override { Sicherung::setLaufwerk(nullptr); }
    int einheiten() const
    {
        return Betriebefixture::wert(hof, QStringLiteral("SELECT count(*) FROM Einheiten WHERE Nummer > 100")).toInt();
    }
    // The files of the runs' own folders, which a run leaves empty.
    QStringList pendingName() const
    {
        QStringList dateien;
        QDirIterator it(QDir(env.dataDir()).filePath(File::TemporaryFolder), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            if (const QString f = it.next(); QFileInfo(f).fileName() != u".lock")
                dateien << QFileInfo(f).fileName();
        return dateien;
    }
    QByteArray inhalt(const QString &pfad) const
    {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // `davor`: a message the run shows before its last one.
    void sichernNach(const QString &pfad, bool zip, const QString &schluss, const QString &davor = {})
    {
        sichern frm;
        frm.Form_Load();
        frm.txtpfad->setText(pfad);
        frm.chkkomprimieren->setChecked(zip);
        if (!davor.isNull())
            env.dialogs().expectMessage(Dialogs::Answer::Ok, davor);
        if (!schluss.isNull())
            env.dialogs().expectMessage(Dialogs::Answer::Ok, schluss);
        frm.cmdok_Click();
    }
    void ruecksichern(const QString &pfad, bool fragen, const QString &schluss, const QString &davor = {})
    {
        rsichern frm;
        frm.Form_Load();
        frm.txtpfad->setText(pfad);
        if (fragen) {
            env.dialogs().expectMessage(Dialogs::Answer::Yes,
                                        QStringLiteral("Wollen Sie das BF-Jahr 0001 des Betriebes Hof"));
            env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("absolut sicher"));
        }
        if (!davor.isNull())
            env.dialogs().expectMessage(Dialogs::Answer::Ok, davor);
        if (!schluss.isNull())
            env.dialogs().expectMessage(Dialogs::Answer::Ok, schluss);
        frm.cmdok_Click();
    }
};

// The progress box of a run that the case watches: from the step whose text begins with `ab` on,
// every question whether the user stopped asks `moment` (the number of the question in that
// step), which presses "Abbrechen" by answering true, or does what the case wants done at that
// moment.
class Momente
{
public:
    QString ab;
    std::function<bool(int abfrage)> moment;

    Momente()
    {
        Report::ReportEngine::setProgressBoxFactory([this] { return std::make_unique<Box>(*this); });
    }
    ~Momente() { Report::ReportEngine::setProgressBoxFactory({}); }
    Momente(const Momente &) = delete;
    Momente &operator=(const Momente &) = delete;

private:
    struct Box : Report::ProgressBox
    {
        explicit Box(Momente &o) : owner(o) {}
        Momente &owner;
        bool imSchritt = false;
        bool stopped = false;
        int abfragen = 0;
        void setCancellable(bool) override {}
        void open(const QString &) override {}
        void setText(const QString &text, int) override
        {
            imSchritt = imSchritt || (!owner.ab.isEmpty() && text.startsWith(owner.ab));
        }
        bool aborted() override
        {
            if (imSchritt && !stopped && owner.moment)
                stopped = owner.moment(++abfragen);
            return stopped;
        }
        void close() override {}
    };
};

// A folder on a small file system of its own, filled up to the bytes the case leaves free.
class VollePlatte
{
public:
    // What the folder holds moves onto the new file system.
    explicit VollePlatte(const QString &ordner) : m_ordner(ordner)
    {
        QDir().mkpath(ordner);
        QTemporaryDir halt;
        const QStringList namen = QDir(ordner).entryList(QDir::Files | QDir::Hidden);
        for (const QString &n : namen)
            QFile::rename(QDir(ordner).filePath(n), halt.filePath(n));
        m_eingehaengt =
            ::mount("fermo-test", QFile::encodeName(ordner).constData(), "tmpfs", 0, "size=24m,mode=0700") == 0;
        for (const QString &n : namen)
            QFile::copy(halt.filePath(n), QDir(ordner).filePath(n));
    }
    ~VollePlatte()
    {
        if (m_eingehaengt)
            ::umount2(QFile::encodeName(m_ordner).constData(), MNT_DETACH);
    }
    bool bereit() const { return m_eingehaengt; }
    qint64 frei() const
    {
        struct statvfs s {};
        return ::statvfs(QFile::encodeName(m_ordner).constData(), &s) == 0 ? qint64(s.f_bavail) * qint64(s.f_frsize) : 0;
    }
    // Fills the file system until `uebrig` bytes are left.
    void fuellen(qint64 uebrig)
    {
        QFile f(QDir(m_ordner).filePath(QStringLiteral(".fuellung")));
        f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
        const QByteArray block(1 << 16, 'x');
        while (frei() > uebrig) {
            const qint64 n = std::min<qint64>(block.size(), frei() - uebrig);
            if (f.write(block.constData(), std::max<qint64>(n, 4096)) <= 0)
                break;
        }
    }

private:
    QString m_ordner;
    bool m_eingehaengt = false;
};

} // namespace

class tst_sicherung : public QObject
{
    Q_OBJECT
private slots:
    void hinUndZurueck_data();
    void hinUndZurueck();
    void sicherungWirdVermerkt();
    void snapshotAfterTheCompaction_data();
    void snapshotAfterTheCompaction();
    void verdichtenNurWoEsLohnt_data();
    void verdichtenNurWoEsLohnt();
    void snapshotKeepsTheLocks();
    void fortschritt_data();
    void fortschritt();
    void abbruch_data();
    void abbruch();
    void restoreStopped_data();
    void restoreStopped();
    void vorherigeSicherungBleibt_data();
    void vorherigeSicherungBleibt();
    void rechteDesBetriebes_data();
    void rechteDesBetriebes();
    void festplatteVoll_data();
    void festplatteVoll();
    void archivImDatenordnerBleibt();
    void disketten();
    void zielFehlt();
    void ohneDiskettenlaufwerk();
    void fremdesArchivWirdAbgelehnt_data();
    void fremdesArchivWirdAbgelehnt();
    void keineDatenbankWirdAbgelehnt_data();
    void keineDatenbankWirdAbgelehnt();
    void abgelehntesArchivNenntDieWahl_data();
    void abgelehntesArchivNenntDieWahl();
    void umlauteImNamen();
    void neinAendertNichts();
    void arbeitskopieLaesstAndereBetriebe();
    void ungueltigerName();
    void dateiwahl_data();
    void dateiwahl();
    void zielwahl();
    void vorgegebenesZiel_data();
    void vorgegebenesZiel();
    void ruecksichernAusDemOrdner_data();
    void ruecksichernAusDemOrdner();
    void enterImPfad_data();
    void enterImPfad();
    void langePfadeBleibenAufDemBildschirm_data();
    void langePfadeBleibenAufDemBildschirm();
};

void tst_sicherung::hinUndZurueck_data()
{
    QTest::addColumn<bool>("zip");
    QTest::newRow("copy") << false;
    QTest::newRow("archive") << true;
}

void tst_sicherung::hinUndZurueck()
{
    QFETCH(bool, zip);
    Welt w;
    w.sichernNach(w.ziel, zip, QStringLiteral("Der Betrieb Hof wurde ordnungsgemäß gesichert."));
    const QString datei = zip ? QStringLiteral("Hof0001.ZIP") : QStringLiteral("Hof.0001");
    QVERIFY(QFileInfo::exists(QDir(w.ziel).filePath(datei)));
    // The archive stays in the data folder; its check is gone.
    QCOMPARE(QFileInfo::exists(QDir(w.env.dataDir()).filePath(QStringLiteral("Hof0001.ZIP"))), zip);
    QVERIFY(!QFileInfo::exists(QDir(w.env.dataDir()).filePath(QStringLiteral("Sicherung"))));
    QCOMPARE(w.pendingName(), QStringList());

    aendern(w.hof, QStringLiteral("DELETE FROM Einheiten WHERE Nummer > 101"));
    QCOMPARE(w.einheiten(), 1);
    // The open plant is restored over its own file, which keeps its rights (a shared folder).
    QVERIFY(PlantDb::plantDatabase().isOpen());
    const auto rechte = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup |
                        QFile::WriteGroup | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(w.hof, rechte));
    w.ruecksichern(QDir(w.ziel).filePath(datei), true,
                   QStringLiteral("Das BF-Jahr 0001 wurde ordnungsgemäß wiederhergestellt."));
    QCOMPARE(w.einheiten(), 3);
    QCOMPARE(QFile::permissions(w.hof), rechte);
    QVERIFY(PlantDb::plantDatabase().isOpen());
    // The restored plant knows the backup it came from: the reminder at the end counts from it.
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT sicherungsdatum FROM Betrieb2")).toString(),
             QStringLiteral("20261217"));
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT sicherungszeit FROM Betrieb2")).toString(), QStringLiteral("093005"));
    // No working copy stays, in the data folder or on the way.
    QCOMPARE(QDir(w.env.dataDir()).entryList(QDir::Files),
             (QStringList{"Hof.0001", "Hof0001.ZIP"}.mid(0, zip ? 2 : 1)));
    QCOMPARE(w.pendingName(), QStringList());
    // Both runs are in the activity log.
    const QString sicherung = QDir(w.ziel).filePath(datei);
    QCOMPARE(TestEnvironment::activityLog().filter(QStringLiteral("sicherung")),
             (QStringList{QStringLiteral("Datensicherung: Hof.0001 nach ") + sicherung,
                          QStringLiteral("Rücksicherung: Hof.0001 aus ") + sicherung}));
}

void tst_sicherung::fortschritt_data()
{
    hinUndZurueck_data();
}

// The backup's box and the restore's name each step with its file.
void tst_sicherung::fortschritt()
{
    QFETCH(bool, zip);
    Welt w;
    RecordingProgressBoxes boxen;
    w.sichernNach(w.ziel, zip, QStringLiteral("Der Betrieb Hof wurde ordnungsgemäß gesichert."));
    const QString kopie = zip ? QStringLiteral("Hof0001.ZIP") : QStringLiteral("Hof.0001");
    QStringList erwartet{"open Sichern", "Reorganisieren: Hof.0001 0", "Momentaufnahme: Hof.0001 25"};
    if (zip)
        erwartet << QStringLiteral("Komprimieren: Hof.0001 50");
    erwartet << QStringLiteral("Kopieren: %1 -> %2 75")
                    .arg(QDir(w.env.dataDir()).filePath(kopie), QDir(w.ziel).filePath(kopie))
             << QStringLiteral("close");
    QCOMPARE(boxen.log, erwartet);

    boxen.log.clear();
    w.ruecksichern(QDir(w.ziel).filePath(kopie), true,
                   QStringLiteral("Das BF-Jahr 0001 wurde ordnungsgemäß wiederhergestellt."));
    erwartet = QStringList{"open Rücksichern", QStringLiteral("Kopieren: %1 0").arg(QDir(w.ziel).filePath(kopie))};
    if (zip)
        erwartet << QStringLiteral("Expandieren: %1 40").arg(QDir(w.ziel).filePath(kopie));
    erwartet << QStringLiteral("Prüfen: %1 80").arg(QDir(w.ziel).filePath(kopie)) << QStringLiteral("close");
    QCOMPARE(boxen.log, erwartet);
}

void tst_sicherung::abbruch_data()
{
    QTest::addColumn<bool>("zip");
    QTest::addColumn<QString>("stopAt");
    QTest::newRow("in the compaction") << false << "Reorganisieren: Hof.0001";
    QTest::newRow("in the snapshot") << false << "Momentaufnahme: Hof.0001";
    QTest::newRow("while the archive is made") << true << "Komprimieren: Hof.0001";
    QTest::newRow("while the plant is copied") << false << "Kopieren:";
    QTest::newRow("while the archive is copied") << true << "Kopieren:";
}

// "Abbrechen" in the backup's box: no half archive anywhere, the target as it was, and the plant
// records no backup.
void tst_sicherung::abbruch()
{
    QFETCH(bool, zip);
    QFETCH(QString, stopAt);
    Welt w;
    const QString hof = QDir(w.env.dataDir()).filePath(QStringLiteral("Hof.0001"));
    if (stopAt == u"Kopieren:") {
        const QString kopie = zip ? QStringLiteral("Hof0001.ZIP") : QStringLiteral("Hof.0001");
        stopAt = QStringLiteral("Kopieren: %1 -> %2")
                     .arg(QDir(w.env.dataDir()).filePath(kopie), QDir(w.ziel).filePath(kopie));
    }
    struct stat vorher {};
    QCOMPARE(::stat(QFile::encodeName(hof).constData(), &vorher), 0);
    {
        RecordingProgressBoxes boxen;
        boxen.stopAt = stopAt;
        w.sichernNach(w.ziel, zip,
                      QStringLiteral("Die Sicherung wurde abgebrochen. ACHTUNG: Der Betrieb Hof wurde NICHT gesichert."));
        QCOMPARE(boxen.log.last(), QStringLiteral("close"));
    }
    QCOMPARE(w.env.dialogs().pending(), 0);
    QCOMPARE(QDir(w.ziel).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(w.env.dataDir()).entryList(QDir::Files), QStringList{"Hof.0001"});
    QCOMPARE(w.pendingName(), QStringList());
    QCOMPARE(w.einheiten(), 3);
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT ifnull(sicherungsdatum, '') FROM Betrieb2")).toString(), QString());
    // Stopped inside the compaction, the plant is the file it was: the compacted copy never
    // replaced it.
    struct stat nachher {};
    QCOMPARE(::stat(QFile::encodeName(hof).constData(), &nachher), 0);
    if (stopAt.startsWith(u"Reorganisieren"))
        QCOMPARE(nachher.st_ino, vorher.st_ino);
}

void tst_sicherung::restoreStopped_data()
{
    QTest::addColumn<bool>("zip");
    QTest::addColumn<QString>("stopAt");
    QTest::newRow("while the copy is copied") << false << "Kopieren:";
    QTest::newRow("while the copy is checked") << false << "Prüfen:";
    QTest::newRow("while the archive is copied") << true << "Kopieren:";
    QTest::newRow("while the archive is unpacked") << true << "Expandieren:";
    QTest::newRow("while the unpacked plant is checked") << true << "Prüfen:";
}

// "Abbrechen" in the restore's box: the plant is the file it was with the rows it had, the run
// leaves no copy of its own, the message says that nothing was restored.
void tst_sicherung::restoreStopped()
{
    QFETCH(bool, zip);
    QFETCH(QString, stopAt);
    Welt w;
    w.sichernNach(w.ziel, zip, QStringLiteral("Der Betrieb Hof wurde ordnungsgemäß gesichert."));
    aendern(w.hof,
            QStringLiteral("INSERT INTO Einheiten (Nummer, Bezeichnung, aktiv) VALUES (104, 'nach der Sicherung', 1)"));
    const QString hof = QDir(w.env.dataDir()).filePath(QStringLiteral("Hof.0001"));
    struct stat vorher {};
    QCOMPARE(::stat(QFile::encodeName(hof).constData(), &vorher), 0);
    {
        Momente momente;
        momente.ab = stopAt;
        momente.moment = [](int) { return true; };
        w.ruecksichern(QDir(w.ziel).filePath(zip ? QStringLiteral("Hof0001.ZIP") : QStringLiteral("Hof.0001")), true,
                       QStringLiteral("Die Rücksicherung wurde abgebrochen. ACHTUNG: Das BF-Jahr 0001 wurde NICHT "
                                      "wiederhergestellt."));
    }
    QCOMPARE(w.env.dialogs().pending(), 0);
    struct stat nachher {};
    QCOMPARE(::stat(QFile::encodeName(hof).constData(), &nachher), 0);
    QCOMPARE(nachher.st_ino, vorher.st_ino);
    QCOMPARE(w.einheiten(), 4);
    QCOMPARE(w.pendingName(), QStringList());
    QCOMPARE(TestEnvironment::activityLog().filter(QStringLiteral("Rücksicherung")).size(), 1);
    QVERIFY(TestEnvironment::activityLog()
                .filter(QStringLiteral("Rücksicherung"))
                .first()
                .startsWith(QStringLiteral("Rücksicherung NICHT ausgeführt")));
}

// A second backup to the folder of the first: the previous backup stays as it was at every moment
// the run can be stopped or its check fails, the target keeps no file of the run, the plant
// records no date for it, and the message says which backup the target holds.
void tst_sicherung::vorherigeSicherungBleibt_data()
{
    QTest::addColumn<bool>("zip");
    QTest::addColumn<QString>("wann");
    for (const bool zip : {false, true}) {
        const char *art = zip ? "archive" : "copy";
        for (const char *wann : {"before the copy", "during the copy", "during the check", "the check differs",
                                 "after the commit"})
            QTest::addRow("%s, %s", art, wann) << zip << QString::fromLatin1(wann);
    }
}

void tst_sicherung::vorherigeSicherungBleibt()
{
    QFETCH(bool, zip);
    QFETCH(QString, wann);
    Welt w;
    w.sichernNach(w.ziel, zip, QStringLiteral("ordnungsgemäß gesichert"));
    const QString datei = zip ? QStringLiteral("Hof0001.ZIP") : QStringLiteral("Hof.0001");
    const QString sicherung = QDir(w.ziel).filePath(datei);
    const QString imDatenordner = QDir(w.env.dataDir()).filePath(QStringLiteral("Hof0001.ZIP"));
    const QByteArray bisher = w.inhalt(sicherung);
    const QByteArray bisherImDatenordner = w.inhalt(imDatenordner);
    QVERIFY(!bisher.isEmpty());
    aendern(w.hof, QStringLiteral("INSERT INTO Einheiten (Nummer, Bezeichnung, aktiv) VALUES (104, 'neu', 1)"));
    Clock::set(QDateTime(QDate(2026, 12, 18), QTime(10, 0, 0)));

    const QString pendingName = Sicherung::pendingName(sicherung);
    Momente momente;
    qint64 vorige = -1;
    if (wann == u"before the copy") {
        momente.ab = zip ? QStringLiteral("Komprimieren:") : QStringLiteral("Momentaufnahme:");
        momente.moment = [](int) { return true; };
    } else if (wann == u"during the copy") {
        momente.ab = QStringLiteral("Kopieren:");
        momente.moment = [](int) { return true; };
    } else if (wann == u"during the check") {
        // The copy is whole once it grows no more between two questions.
        momente.ab = QStringLiteral("Kopieren:");
        momente.moment = [&](int) {
            const qint64 jetzt = QFileInfo(pendingName).size();
            const bool geprueft = jetzt > 0 && jetzt == vorige;
            vorige = jetzt;
            return geprueft;
        };
    } else if (wann == u"the check differs") {
        // A byte of the copy changes on its way to the disk.
        momente.ab = QStringLiteral("Kopieren:");
        momente.moment = [&](int abfrage) {
            QFile f(pendingName);
            if (abfrage == 1 && f.open(QIODevice::ReadWrite)) {
                const char c = f.read(1).at(0);
                f.seek(0);
                f.write(QByteArray(1, char(c ^ 0x55)));
            }
            return false;
        };
    } else {
        // "Abbrechen" pressed once the new backup took the place of the previous one.
        momente.ab = QStringLiteral("Kopieren:");
        momente.moment = [&](int) { return w.inhalt(sicherung) != bisher; };
    }
    const bool neu = wann == u"after the commit";
    const QString schluss =
        neu ? QStringLiteral("Der Betrieb Hof wurde ordnungsgemäß gesichert.")
            : QStringLiteral("ACHTUNG: Der Betrieb Hof wurde NICHT gesichert.\n\nDie bisherige Sicherung %1 vom ")
                  .arg(sicherung);
    if (wann == u"the check differs")
        w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("stimmt nicht mit dem Original überein"));
    w.sichernNach(w.ziel, zip, schluss);
    QCOMPARE(w.env.dialogs().pending(), 0);
    if (!neu)
        QVERIFY(w.env.dialogs().texts().last().endsWith(u" ist unverändert erhalten."));

    QCOMPARE(w.inhalt(sicherung) == bisher, !neu);
    if (zip)
        QCOMPARE(w.inhalt(imDatenordner) == bisherImDatenordner, !neu);
    QCOMPARE(QDir(w.ziel).entryList(QDir::Files | QDir::Hidden), QStringList{datei});
    QCOMPARE(w.pendingName(), QStringList());
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT sicherungsdatum FROM Betrieb2")).toString(),
             neu ? QStringLiteral("20261218") : QStringLiteral("20261217"));
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT Sicherungpfad FROM Betrieb2")).toString(), w.ziel);
}

// The backup of a plant is as private as the plant: the copy, the archive at the target and the
// data folder's archive.
void tst_sicherung::rechteDesBetriebes_data()
{
    hinUndZurueck_data();
}

void tst_sicherung::rechteDesBetriebes()
{
    QFETCH(bool, zip);
    Welt w;
    const auto privat = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    QVERIFY(QFile::setPermissions(w.hof, privat));
    w.sichernNach(w.ziel, zip, QStringLiteral("ordnungsgemäß gesichert"));
    QStringList dateien{QDir(w.ziel).filePath(zip ? QStringLiteral("Hof0001.ZIP") : QStringLiteral("Hof.0001"))};
    if (zip)
        dateien << QDir(w.env.dataDir()).filePath(QStringLiteral("Hof0001.ZIP"));
    for (const QString &d : dateien)
        QCOMPARE(QFile::permissions(d), privat);
}

// A full disk at each step of backup and restore: the user reads it in German with what it means
// for the plant, nothing is replaced, no date is recorded and no file of the run stays.
void tst_sicherung::festplatteVoll_data()
{
    QTest::addColumn<bool>("zurueck");
    QTest::addColumn<bool>("zip");
    QTest::addColumn<bool>("amZiel");
    // The bytes left free: -1 none; else, on the data folder's disk, the size of what the step
    // before the failing one needs plus this.
    QTest::addColumn<qint64>("frei");
    // The failure ends the run at once, in one message.
    QTest::addColumn<bool>("einzeln");
    QTest::newRow("backup: the write probe") << false << false << true << qint64(-1) << true;
    QTest::newRow("backup: the copy") << false << false << true << qint64(64 << 10) << false;
    QTest::newRow("backup: the archive's copy") << false << true << true << qint64(16 << 10) << false;
    QTest::newRow("backup: the compaction") << false << false << false << qint64(-1) << false;
    QTest::newRow("backup: the archive and its check") << false << true << false << qint64(64 << 10) << true;
    // Room for the entry's data, not for the archive's directory written as it closes.
    QTest::newRow("backup: the archive's directory") << false << true << false << qint64(16 << 10) << true;
    QTest::newRow("restore: the working copy") << true << false << false << qint64(-1) << false;
    QTest::newRow("restore: unpacking") << true << true << false << qint64(16 << 10) << true;
}

void tst_sicherung::festplatteVoll()
{
    QFETCH(bool, zurueck);
    QFETCH(bool, zip);
    QFETCH(bool, amZiel);
    QFETCH(qint64, frei);
    QFETCH(bool, einzeln);
    Welt w;
    const QString datei = zip ? QStringLiteral("Hof0001.ZIP") : QStringLiteral("Hof.0001");
    const QString sicherung = QDir(w.ziel).filePath(datei);
    // The plant's data folder, or the target, on a disk of its own.
    PlantDb::schliessen();
    VollePlatte platte(amZiel ? w.ziel : w.env.dataDir());
    w.sichernNach(w.ziel, zip, QStringLiteral("ordnungsgemäß gesichert"));
    if (!platte.bereit())
        QSKIP("no file system of its own can be mounted here");
    const QByteArray bisher = w.inhalt(sicherung);
    const QByteArray plant = w.inhalt(w.hof);
    platte.fuellen(frei < 0 ? 0 : (zurueck ? bisher.size() : (amZiel ? 0 : plant.size())) + frei);
    Clock::set(QDateTime(QDate(2026, 12, 18), QTime(10, 0, 0)));
    const QString nicht = zurueck ? QStringLiteral("ACHTUNG: Das BF-Jahr 0001 wurde NICHT wiederhergestellt.")
                                  : QStringLiteral("ACHTUNG: Der Betrieb Hof wurde NICHT gesichert.");
    // A step that fails says so in its own box, and the run's end what became of the plant; a
    // failure that ends the run at once says both in one.
    const QString voll = QStringLiteral("Ihre Festplatte ist voll.");
    const QString schluss = einzeln ? voll + QStringLiteral("\n\n") + nicht : nicht;
    if (zurueck)
        w.ruecksichern(sicherung, true, schluss, einzeln ? QString() : voll);
    else
        w.sichernNach(w.ziel, zip, schluss, einzeln ? QString() : voll);
    QCOMPARE(w.env.dialogs().pending(), 0);
    const QStringList texte = w.env.dialogs().texts();
    QCOMPARE(texte.size(), 2 + (einzeln ? 0 : 1) + (zurueck ? 2 : 0));
    QVERIFY2(!texte.join(u'|').contains(QStringLiteral("space")), qPrintable(texte.join(u'|')));
    QCOMPARE(w.inhalt(sicherung), bisher);
    QCOMPARE(w.einheiten(), 3);
    if (zurueck)
        QCOMPARE(w.inhalt(w.hof), plant);
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT sicherungsdatum FROM Betrieb2")).toString(),
             QStringLiteral("20261217"));
    QStringList amZielDateien = QDir(w.ziel).entryList(QDir::Files | QDir::Hidden);
    amZielDateien.removeAll(QStringLiteral(".fuellung"));
    QCOMPARE(amZielDateien, QStringList{datei});
    QCOMPARE(w.pendingName(), QStringList());
}

// The target takes the new archive, the data folder's copy of it cannot be replaced: one closing
// message says the plant is backed up and that the data folder keeps its archive, and the run
// counts as the last backup.
void tst_sicherung::archivImDatenordnerBleibt()
{
    Welt w;
    // A folder under the archive's name, with a file in it, takes no file in its place.
    const QString archiv = QDir(w.env.dataDir()).filePath(QStringLiteral("Hof0001.ZIP"));
    QVERIFY(QDir().mkpath(QDir(archiv).filePath(QStringLiteral("drin"))));
    Clock::set(QDateTime(QDate(2026, 12, 18), QTime(10, 0, 0)));
    w.sichernNach(w.ziel, true, QStringLiteral("Der Betrieb Hof wurde ordnungsgemäß gesichert.\n\nDas Archiv "));
    QCOMPARE(w.env.dialogs().pending(), 0);
    const QStringList texte = w.env.dialogs().texts();
    QCOMPARE(texte.size(), 1);
    QVERIFY2(!texte.first().contains(QStringLiteral("NICHT")), qPrintable(texte.first()));
    QVERIFY2(texte.first().contains(QStringLiteral("im Datenordner konnte nicht durch die neue Sicherung ersetzt")),
             qPrintable(texte.first()));
    QVERIFY(!Sicherung::entpacken(QDir(w.ziel).filePath(QStringLiteral("Hof0001.ZIP")), QStringLiteral("Hof.0001"),
                                  w.env.tempPath(QStringLiteral("aus.0001"))));
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT sicherungsdatum FROM Betrieb2")).toString(),
             QStringLiteral("20261218"));
    QCOMPARE(w.pendingName(), QStringList());
}

void tst_sicherung::sicherungWirdVermerkt()
{
    Welt w;
    w.sichernNach(w.ziel, false, QStringLiteral("ordnungsgemäß gesichert"));
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT sicherungsdatum FROM Betrieb2")).toString(),
             QStringLiteral("20261217"));
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT sicherungszeit FROM Betrieb2")).toString(), QStringLiteral("093005"));
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT Sicherungpfad FROM Betrieb2")).toString(), w.ziel);
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT Sicherungkomprimieren FROM Betrieb2")).toInt(), 0);
    sichern frm;
    frm.Form_Load();
    QCOMPARE(frm.txtpfad->text(), w.ziel);
    QCOMPARE(frm.txtdatum1->text(), QStringLiteral("17.12.2026"));
    QCOMPARE(frm.txtzeit1->text(), QStringLiteral("09:30:05"));
}

void tst_sicherung::snapshotAfterTheCompaction_data()
{
    QTest::addColumn<QString>("since");
    QTest::newRow("nothing") << "nothing";
    QTest::newRow("a row saved") << "a row saved";
    QTest::newRow("pages damaged") << "pages damaged";
}

// The backup's snapshot right after its compaction: the plant's bytes while nothing touched it
// since, else a copy through the engine, checked: a row saved since is in it, and pages damaged
// since never reach the backup unchecked.
void tst_sicherung::snapshotAfterTheCompaction()
{
    QFETCH(QString, since);
    Welt w;
    aendern(w.hof, QStringLiteral("CREATE TABLE Ballast (x BLOB)"));
    aendern(w.hof, QStringLiteral("INSERT INTO Ballast SELECT randomblob(3000) FROM (WITH RECURSIVE n(i) AS "
                                  "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) SELECT i FROM n)"));
    CompactedPlant compacted;
    QVERIFY(!DatenbankKompaktieren(nullptr, &compacted));
    if (since == u"a row saved") {
        aendern(w.hof, QStringLiteral("INSERT INTO Einheiten (Nummer, Bezeichnung, aktiv) VALUES (104, 'neu', 1)"));
    } else if (since == u"pages damaged") {
        // Written past the engine, a while after the compaction, so that the file's time moves.
        QTest::qWait(20);
        QFile f(w.hof);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(f.size() / 2));
        QVERIFY(f.write(QByteArray(int(f.size() / 2), char(0xA5))) > 0);
    }
    const QString kopie = w.env.tempPath(QStringLiteral("abzug.0001"));
    const DbError e = snapshotCopy(w.hof, kopie, compacted);
    if (since == u"pages damaged") {
        QVERIFY(e);
        return;
    }
    QVERIFY2(!e, qPrintable(e.text));
    QVERIFY(!Sicherung::datenbankPruefen(kopie));
    QCOMPARE(wert(kopie, QStringLiteral("SELECT count(*) FROM Einheiten WHERE Nummer > 100")).toInt(),
             since == u"a row saved" ? 4 : 3);
    if (since == u"nothing")
        QCOMPARE(w.inhalt(kopie), w.inhalt(w.hof));
}

// The snapshot reads the plant's bytes while another connection of the program holds the write
// lock: the lock is still held afterwards, so another workstation cannot write in between (locks
// belong to the process, and the close of any second handle of the file would give them up).
void tst_sicherung::snapshotKeepsTheLocks()
{
    Welt w;
    Db::Reader schreiber;
    QVariantList zeile;
    QVERIFY(!schreiber.openForWriting(w.hof));
    QVERIFY(!schreiber.firstRow(QStringLiteral("BEGIN IMMEDIATE"), {}, &zeile));
    bool ungeprueft = false;
    const QString kopie = w.env.tempPath(QStringLiteral("abzug.0001"));
    const DbError e = snapshotCopy(w.hof, kopie, std::nullopt, nullptr, 5000, &ungeprueft);
    QVERIFY2(!e, qPrintable(e.text));
    QVERIFY(ungeprueft);
    QVERIFY(!Sicherung::datenbankPruefen(kopie));
    // Another workstation asks for the write lock without waiting: refused while ours stands.
    const auto anderswoSchreiben = [&] {
        return QProcess::execute(QStringLiteral("python3"),
                                 {QStringLiteral("-c"),
                                  QStringLiteral("import sqlite3, sys\n"
                                                 "c = sqlite3.connect(sys.argv[1], timeout=0, isolation_level=None)\n"
                                                 "c.execute('BEGIN IMMEDIATE')"),
                                  w.hof});
    };
    QVERIFY(anderswoSchreiben() != 0);
    QVERIFY(!schreiber.firstRow(QStringLiteral("ROLLBACK"), {}, &zeile));
    QCOMPARE(anderswoSchreiben(), 0);
}

void tst_sicherung::verdichtenNurWoEsLohnt_data()
{
    QTest::addColumn<QString>("plant");
    QTest::addColumn<bool>("zip");
    for (const char *plant : {"free pages", "hardly a free page", "pages damaged"})
        for (const bool zip : {false, true})
            QTest::addRow("%s%s", plant, zip ? ", packed" : "") << QString::fromUtf8(plant) << zip;
}

// A plant with room to give back is compacted before its backup; one with hardly a free page is
// backed up as it is, its copy checked all the same: damaged pages never reach the target.
void tst_sicherung::verdichtenNurWoEsLohnt()
{
    QFETCH(QString, plant);
    QFETCH(bool, zip);
    Welt w;
    aendern(w.hof, QStringLiteral("CREATE TABLE Ballast (x BLOB)"));
    aendern(w.hof, QStringLiteral("INSERT INTO Ballast SELECT randomblob(3000) FROM (WITH RECURSIVE n(i) AS "
                                  "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) SELECT i FROM n)"));
    QVERIFY(!DatenbankKompaktieren());
    if (plant == u"free pages")
        aendern(w.hof, QStringLiteral("DELETE FROM Ballast WHERE rowid % 2 = 0"));
    else if (plant == u"hardly a free page")
        aendern(w.hof, QStringLiteral("DELETE FROM Ballast WHERE rowid < 5"));
    QCOMPARE(sichern::compactionWorthwhile(w.hof), plant == u"free pages");
    if (plant == u"pages damaged") {
        PlantDb::schliessen();
        QFile f(w.hof);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(f.size() / 2));
        QVERIFY(f.write(QByteArray(int(f.size() / 4), char(0xA5))) > 0);
    }
    struct stat vorher;
    QCOMPARE(::stat(QFile::encodeName(w.hof).constData(), &vorher), 0);
    const QString gemacht = QDir(w.ziel).filePath(zip ? QStringLiteral("Hof0001.ZIP") : QStringLiteral("Hof.0001"));
    if (plant == u"pages damaged") {
        w.sichernNach(w.ziel, zip, QStringLiteral("ACHTUNG: Der Betrieb Hof wurde NICHT gesichert."),
                      QStringLiteral("ist keine gültige Datenbank"));
        QVERIFY(!QFileInfo::exists(gemacht));
        QCOMPARE(w.pendingName(), QStringList());
        return;
    }
    w.sichernNach(w.ziel, zip, QStringLiteral("Der Betrieb Hof wurde ordnungsgemäß gesichert."));
    struct stat nachher;
    QCOMPARE(::stat(QFile::encodeName(w.hof).constData(), &nachher), 0);
    QCOMPARE(nachher.st_ino != vorher.st_ino, plant == u"free pages");
    QCOMPARE(nachher.st_size < vorher.st_size, plant == u"free pages");
    QVERIFY(QFileInfo::exists(gemacht));
}

void tst_sicherung::disketten()
{
    Welt w;
    // More than one diskette holds, and nothing that packs small.
    aendern(w.hof, QStringLiteral("CREATE TABLE Ballast (x BLOB)"));
    aendern(w.hof, QStringLiteral("INSERT INTO Ballast VALUES (randomblob(1500000))"));
    auto *lw = new Testlaufwerk(w.env.tempPath(QStringLiteral("disketten")));
    Sicherung::setLaufwerk(std::unique_ptr<Sicherung::DiskDrive>(lw));
    {
        sichern frm;
        frm.Form_Load();
        frm.txtpfad->setText(QStringLiteral("A:"));
        frm.chkkomprimieren->setChecked(true);
        w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Sie benötigen ca. 2 Diskette(n)."));
        w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Legen Sie bitte die Sicherungsdiskette 2"));
        w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("ordnungsgemäß gesichert"));
        frm.cmdok_Click();
    }
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT Sicherungpfad FROM Betrieb2")).toString(), QStringLiteral("A:"));
    aendern(w.hof, QStringLiteral("DELETE FROM Einheiten WHERE Nummer > 100"));
    aendern(w.hof, QStringLiteral("DELETE FROM Ballast"));

    rsichern frm;
    frm.Form_Load();
    QCOMPARE(frm.txtpfad->text(), QStringLiteral("A:"));
    frm.txtpfad->setText(QStringLiteral("A:\\Hof0001.ZIP"));
    w.env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("überschreiben?"));
    w.env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("absolut sicher"));
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Legen Sie bitte die Sicherungsdiskette 1"));
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Legen Sie bitte die Sicherungsdiskette 2"));
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("ordnungsgemäß wiederhergestellt"));
    frm.cmdok_Click();
    QCOMPARE(w.einheiten(), 3);
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT length(x) FROM Ballast")).toInt(), 1500000);
}

void tst_sicherung::zielFehlt()
{
    Welt w;
    const QByteArray vorher = w.inhalt(w.hof);
    sichern frm;
    frm.Form_Load();
    frm.txtpfad->setText(w.env.tempPath(QStringLiteral("abgezogen")));
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Fehler 76 beim Sichern der Daten."));
    frm.cmdok_Click();
    // Nothing was done: no compaction, no record, the window stays usable.
    QCOMPARE(w.inhalt(w.hof), vorher);
    QVERIFY(frm.cmdok->isEnabled());
    QVERIFY(wert(w.hof, QStringLiteral("SELECT sicherungsdatum FROM Betrieb2")).isNull());
}

void tst_sicherung::ohneDiskettenlaufwerk()
{
    Welt w;
    sichern frm;
    frm.Form_Load();
    frm.txtpfad->setText(QStringLiteral("A:"));
    frm.chkkomprimieren->setChecked(true);
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Fehler 71 beim Kopieren der Datenbank."));
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok,
                                  QStringLiteral("ACHTUNG: Der Betrieb Hof wurde NICHT gesichert."));
    frm.cmdok_Click();
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT Sicherungpfad FROM Betrieb2")).toString(), QStringLiteral("A:"));
    QCOMPARE(w.einheiten(), 3);
}

void tst_sicherung::fremdesArchivWirdAbgelehnt_data()
{
    QTest::addColumn<QStringList>("eintraege");
    QTest::addColumn<bool>("abschneiden");
    QTest::newRow("another plant") << QStringList{"Anger.0001"} << false;
    QTest::newRow("a path") << QStringList{"../Hof.0001"} << false;
    QTest::newRow("two entries") << QStringList{"Hof.0001", "x.txt"} << false;
    QTest::newRow("cut short") << QStringList{"Hof.0001"} << true;
}

void tst_sicherung::fremdesArchivWirdAbgelehnt()
{
    QFETCH(QStringList, eintraege);
    QFETCH(bool, abschneiden);
    Welt w;
    const QByteArray plant = w.inhalt(w.hof);
    const QString archiv = QDir(w.ziel).filePath(QStringLiteral("Hof0001.ZIP"));
    {
        QuaZip zip(archiv);
        QVERIFY(zip.open(QuaZip::mdCreate));
        for (const QString &e : eintraege) {
            QuaZipFile f(&zip);
            QVERIFY(f.open(QIODevice::WriteOnly, QuaZipNewInfo(e)));
            f.write(plant);
        }
    }
    if (abschneiden) {
        const QByteArray ganz = w.inhalt(archiv);
        QFile f(archiv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ganz.left(ganz.size() * 2 / 3));
    }
    PlantDb::schliessen();
    w.ruecksichern(archiv, true, QStringLiteral("beim Rücksichern der Daten."));
    QCOMPARE(w.inhalt(w.hof), plant);
    QVERIFY(!QFileInfo::exists(w.env.tempPath(QStringLiteral("Hof.0001"))));
    QVERIFY(!QFileInfo::exists(QDir(w.env.dataDir()).filePath(QStringLiteral("Anger.0001"))));
}

// A file under a plant's name that is no plant: no database at all, or the database of
// another program. The user reads it in German; the plant stays.
void tst_sicherung::keineDatenbankWirdAbgelehnt_data()
{
    QTest::addColumn<bool>("sqlite");
    QTest::newRow("no database") << false;
    QTest::newRow("another program's database") << true;
}

void tst_sicherung::keineDatenbankWirdAbgelehnt()
{
    QFETCH(bool, sqlite);
    Welt w;
    const QByteArray plant = w.inhalt(w.hof);
    const QString kopie = QDir(w.ziel).filePath(QStringLiteral("Hof.0001"));
    if (sqlite) {
        {
            QSqlDatabase fremd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fremd"));
            fremd.setDatabaseName(kopie);
            QVERIFY(fremd.open());
            QSqlQuery q(fremd);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE notizen (text TEXT)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO notizen VALUES ('x')")));
            fremd.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fremd"));
    } else {
        QFile f(kopie);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    PlantDb::schliessen();
    rsichern frm;
    frm.Form_Load();
    frm.txtpfad->setText(kopie);
    w.env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("überschreiben?"));
    w.env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("absolut sicher"));
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Fehler 3031 beim Kopieren der Datenbank."));
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok,
                                  QStringLiteral("ACHTUNG: Das BF-Jahr 0001 wurde NICHT wiederhergestellt."));
    frm.cmdok_Click();
    QCOMPARE(w.env.dialogs().pending(), 0);
    for (const QString &t : w.env.dialogs().texts())
        QVERIFY2(!t.contains(QStringLiteral("table")) && !t.contains(QStringLiteral("database")), qPrintable(t));
    QCOMPARE(w.inhalt(w.hof), plant);
    QVERIFY(!QFileInfo::exists(QDir(w.env.dataDir()).filePath(QStringLiteral("rHof.0001"))));
}

// A refused archive: the message names the archive the user chose, never the restore's own
// working copy; what the program cannot unpack is "not supported", not damaged. Nothing is
// written, in the data folder or on the way.
void tst_sicherung::abgelehntesArchivNenntDieWahl_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("meldung"); // %1: the chosen archive
    QTest::newRow("states 1.5 GB") << "riesig"
                                   << "Fehler 3031 beim Rücksichern der Daten.\n\nDas Archiv %1 gibt für Hof.0001 "
                                      "eine unmögliche Größe an (1500000000 Bytes).";
    QTest::newRow("encrypted") << "verschluesselt"
                               << "Fehler 3251 beim Rücksichern der Daten.\n\nDas Archiv %1 ist verschlüsselt; "
                                  "verschlüsselte Archive werden nicht unterstützt.";
    QTest::newRow("Deflate64") << "deflate64"
                               << "Fehler 3251 beim Rücksichern der Daten.\n\nDas Archiv %1 ist mit dem Verfahren "
                                  "Deflate64 gepackt, das nicht unterstützt wird; packen Sie es bitte mit dem "
                                  "Verfahren Deflate neu.";
    QTest::newRow("no database inside") << "text"
                                        << "Fehler 3031 beim Rücksichern der Daten.\n\nDie Datei Hof.0001 im Archiv "
                                           "%1 ist keine gültige Datenbank.";
    QTest::newRow("cut short") << "abgeschnitten"
                               << "Fehler 3031 beim Rücksichern der Daten.\n\nDas Archiv %1 ist beschädigt oder "
                                  "kein Zip-Archiv.";
}

void tst_sicherung::abgelehntesArchivNenntDieWahl()
{
    QFETCH(QString, art);
    QFETCH(QString, meldung);
    Welt w;
    const QByteArray plant = w.inhalt(w.hof);
    const QString archiv = QDir(w.ziel).filePath(QStringLiteral("Hof0001.ZIP"));
    if (art == u"verschluesselt") {
        QuaZip zip(archiv);
        QVERIFY(zip.open(QuaZip::mdCreate));
        QuaZipFile f(&zip);
        QVERIFY(f.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("Hof.0001")), "geheim"));
        f.write(plant);
    } else {
        Archivfixture::bauen(archiv, QStringLiteral("Hof.0001"),
                             art == u"text"     ? QByteArray(5000, 'x')
                             : art == u"riesig" ? QByteArray(1 << 20, '\0')
                                                : plant);
    }
    if (art == u"riesig")
        Archivfixture::groesseAngeben(archiv, 1500000000);
    if (art == u"deflate64")
        Archivfixture::verfahrenAngeben(archiv, 9);
    if (art == u"abgeschnitten") {
        const QByteArray ganz = w.inhalt(archiv);
        QFile f(archiv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ganz.left(ganz.size() - 30));
    }
    w.ruecksichern(archiv, true, meldung.arg(archiv));
    QCOMPARE(w.env.dialogs().pending(), 0);
    for (const QString &t : w.env.dialogs().texts())
        QVERIFY2(!t.contains(QStringLiteral("rHof0001")), qPrintable(t));
    QCOMPARE(w.inhalt(w.hof), plant);
    QCOMPARE(QDir(w.env.dataDir()).entryList(QDir::Files), QStringList{"Hof.0001"});
    QCOMPARE(w.pendingName(), QStringList());
}

// A plant whose name has umlauts goes into its archive and comes back under that name.
void tst_sicherung::umlauteImNamen()
{
    Welt w;
    const QString groessl = anlegen(w.env.dataDir(), QStringLiteral("Größl.0001"));
    aendern(groessl, QStringLiteral("INSERT INTO Einheiten (Nummer, Bezeichnung, aktiv) VALUES (555, 'Grün', 1)"));
    PlantDb::schliessen();
    g().Betriebsdatei = QStringLiteral("Größl.0001");
    w.sichernNach(w.ziel, true, QStringLiteral("Der Betrieb Größl wurde ordnungsgemäß gesichert."));
    const QString archiv = QDir(w.ziel).filePath(QStringLiteral("Größl0001.ZIP"));
    QVERIFY(QFileInfo::exists(archiv));
    aendern(groessl, QStringLiteral("DELETE FROM Einheiten WHERE Nummer = 555"));
    rsichern frm;
    frm.Form_Load();
    frm.txtpfad->setText(archiv);
    w.env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("des Betriebes Größl mit"));
    w.env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("absolut sicher"));
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok,
                                  QStringLiteral("Das BF-Jahr 0001 wurde ordnungsgemäß wiederhergestellt."));
    frm.cmdok_Click();
    QCOMPARE(wert(groessl, QStringLiteral("SELECT Bezeichnung FROM Einheiten WHERE Nummer = 555")).toString(),
             QStringLiteral("Grün"));
}

void tst_sicherung::neinAendertNichts()
{
    Welt w;
    w.sichernNach(w.ziel, false, QStringLiteral("ordnungsgemäß gesichert"));
    aendern(w.hof, QStringLiteral("DELETE FROM Einheiten WHERE Nummer > 101"));
    rsichern frm;
    frm.Form_Load();
    frm.txtpfad->setText(QDir(w.ziel).filePath(QStringLiteral("Hof.0001")));
    w.env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("überschreiben?"));
    w.env.dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("absolut sicher"));
    frm.cmdok_Click();
    QCOMPARE(w.einheiten(), 1);
    QVERIFY(frm.cmdok->isEnabled());

    // A plant that is not there yet is restored without a question.
    QFile::copy(QDir(w.ziel).filePath(QStringLiteral("Hof.0001")), QDir(w.ziel).filePath(QStringLiteral("Neu.0002")));
    w.ruecksichern(QDir(w.ziel).filePath(QStringLiteral("Neu.0002")), false,
                   QStringLiteral("Das BF-Jahr 0002 wurde ordnungsgemäß wiederhergestellt."));
    QCOMPARE(wert(QDir(w.env.dataDir()).filePath(QStringLiteral("Neu.0002")),
                  QStringLiteral("SELECT count(*) FROM Einheiten WHERE Nummer > 100"))
                 .toInt(),
             3);
}

void tst_sicherung::arbeitskopieLaesstAndereBetriebe()
{
    Welt w;
    w.sichernNach(w.ziel, false, QStringLiteral("ordnungsgemäß gesichert"));
    // A plant whose name is that of the restore's working copy.
    const QString rhof = anlegen(w.env.dataDir(), QStringLiteral("rHof.0001"));
    aendern(rhof, QStringLiteral("INSERT INTO Einheiten (Nummer, Bezeichnung, aktiv) VALUES (777, 'eigen', 1)"));
    const QByteArray vorher = w.inhalt(rhof);
    aendern(w.hof, QStringLiteral("DELETE FROM Einheiten WHERE Nummer > 101"));
    w.ruecksichern(QDir(w.ziel).filePath(QStringLiteral("Hof.0001")), true,
                   QStringLiteral("Das BF-Jahr 0001 wurde ordnungsgemäß wiederhergestellt."));
    QCOMPARE(w.einheiten(), 3);
    QCOMPARE(w.inhalt(rhof), vorher);
}

void tst_sicherung::ungueltigerName()
{
    Welt w;
    rsichern frm;
    frm.Form_Load();
    frm.txtpfad->setText(QDir(w.ziel).filePath(QStringLiteral("HOF000A.ZIP")));
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keine gültige Datensicherung"));
    frm.cmdok_Click();
    QCOMPARE(frm.Fehler, 1);
}

void tst_sicherung::dateiwahl_data()
{
    QTest::addColumn<QString>("wahl");
    QTest::addColumn<QString>("danach");
    QTest::addColumn<bool>("meldung");
    QTest::newRow("archive") << "/usb/Hof0001.ZIP"
                             << "/usb/Hof0001.ZIP" << false;
    QTest::newRow("archive, small letters") << "/usb/hof0001.zip"
                                            << "/usb/hof0001.zip" << false;
    QTest::newRow("plant copy") << " /usb/Hof.0001 "
                                << "/usb/Hof.0001" << false;
    QTest::newRow("template") << "/usb/Stammdaten allgemein.0000"
                              << "/usb/Stammdaten allgemein.0000" << false;
    QTest::newRow("another year") << "/usb/Hof.0002"
                                  << "" << true;
    QTest::newRow("another file") << "/usb/Hof.txt"
                                  << "" << true;
    QTest::newRow("cancelled") << ""
                               << "A:" << true;
}

void tst_sicherung::dateiwahl()
{
    QFETCH(QString, wahl);
    QFETCH(QString, danach);
    QFETCH(bool, meldung);
    Welt w;
    rsichern frm;
    frm.Form_Load();
    frm.txtpfad->setText(QStringLiteral("A:"));
    w.env.dialogs().expectOpenFile(wahl);
    if (meldung)
        w.env.dialogs().expectMessage(Dialogs::Answer::Ok,
                                      QStringLiteral("Sie haben keine gültige Datenbank festgelegt!\n\n"
                                                     "Die Datenbank muss eine Endung .0001 oder .zip haben."));
    frm.cmdpfad_Click();
    QCOMPARE(frm.txtpfad->text(), danach);
}

void tst_sicherung::zielwahl()
{
    Welt w;
    sichern frm;
    frm.Form_Load();
    w.env.dialogs().expectChooseFolder(w.env.dataDir().toUpper() == w.env.dataDir() ? w.env.dataDir()
                                                                                    : w.env.dataDir() + u'/');
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Datenordner auch als Sicherungsordner"));
    frm.cmdpfad_Click();
    w.env.dialogs().expectChooseFolder(w.env.programDir());
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Programmordner auch als Sicherungsordner"));
    frm.cmdpfad_Click();
    w.env.dialogs().expectChooseFolder(QString());
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keinen gültigen Ordner"));
    frm.cmdpfad_Click();

    frm.chkkomprimieren->setChecked(true);
    w.env.dialogs().expectChooseFolder(w.ziel + u'/');
    frm.cmdpfad_Click();
    QCOMPARE(frm.txtpfad->text(), w.ziel);
    QVERIFY(!frm.chkkomprimieren->isChecked());
    // The folder set up as the diskette drive stands for "A:".
    SettingsStore::instance().save(Sicherung::EinstellungAbschnitt, Sicherung::EinstellungLaufwerk, w.ziel);
    w.env.dialogs().expectChooseFolder(w.ziel);
    frm.cmdpfad_Click();
    QCOMPARE(frm.txtpfad->text(), QStringLiteral("A:"));
    QVERIFY(frm.chkkomprimieren->isChecked());
}

// A plant never backed up is offered a folder of the user's, which the backup makes; the chooser
// starts there, not in the program's folder. A trial in a folder of its own (`FERMO_DATA_DIR`) is
// offered a folder inside it and writes nothing into the home folder.
void tst_sicherung::vorgegebenesZiel_data()
{
    QTest::addColumn<bool>("eigenerOrdner");
    QTest::newRow("the user's home folder") << false;
    QTest::newRow("a trial's data folder") << true;
}

void tst_sicherung::vorgegebenesZiel()
{
    QFETCH(bool, eigenerOrdner);
    Welt w;
    const QString heim = w.env.tempPath(QStringLiteral("heim"));
    QDir().mkpath(heim);
    const QString versuch = w.env.tempPath(QStringLiteral("versuch"));
    QDir().mkpath(versuch);
    const QByteArray vorher = qgetenv("HOME");
    const QByteArray vorherOrdner = qgetenv(SettingsStore::DataFolderVariable);
    qputenv("HOME", QFile::encodeName(heim));
    if (eigenerOrdner)
        qputenv(SettingsStore::DataFolderVariable, QFile::encodeName(versuch));
    else
        qunsetenv(SettingsStore::DataFolderVariable);
    const auto zurueck = qScopeGuard([&] {
        qputenv("HOME", vorher);
        if (vorherOrdner.isNull())
            qunsetenv(SettingsStore::DataFolderVariable);
        else
            qputenv(SettingsStore::DataFolderVariable, vorherOrdner);
    });
    const QString ordner = eigenerOrdner ? versuch : heim;
    const QString vorgabe = QDir(ordner).filePath(QStringLiteral("Datensicherung"));
    {
        sichern frm;
        frm.Form_Load();
        QCOMPARE(frm.txtpfad->text(), vorgabe);
        w.env.dialogs().expectChooseFolder(QString());
        w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keinen gültigen Ordner"));
        frm.cmdpfad_Click();
        QCOMPARE(w.env.dialogs().shown().first().folder, ordner);
        w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("ordnungsgemäß gesichert"));
        frm.cmdok_Click();
    }
    QVERIFY(QFileInfo::exists(QDir(vorgabe).filePath(QStringLiteral("Hof.0001"))));
    if (eigenerOrdner)
        QCOMPARE(QDir(heim).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT Sicherungpfad FROM Betrieb2")).toString(), vorgabe);
    // A target typed in is the one taken.
    const QString getippt = w.env.tempPath(QStringLiteral("getippt"));
    QDir().mkpath(getippt);
    sichern frm;
    frm.Form_Load();
    frm.txtpfad->selectAll();
    QTest::keyClicks(frm.txtpfad, getippt);
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("ordnungsgemäß gesichert"));
    frm.cmdok_Click();
    QVERIFY(QFileInfo::exists(QDir(getippt).filePath(QStringLiteral("Hof.0001"))));
    QCOMPARE(wert(w.hof, QStringLiteral("SELECT Sicherungpfad FROM Betrieb2")).toString(), getippt);
}

// The restore offers the last backup of the plant, which it then takes: the file in the folder
// of the last backup, or the folder itself, which stands for that file.
void tst_sicherung::ruecksichernAusDemOrdner_data()
{
    QTest::addColumn<bool>("zip");
    QTest::addColumn<bool>("ordnerGetippt");
    QTest::newRow("copy, as offered") << false << false;
    QTest::newRow("archive, as offered") << true << false;
    QTest::newRow("archive, the folder typed") << true << true;
}

void tst_sicherung::ruecksichernAusDemOrdner()
{
    QFETCH(bool, zip);
    QFETCH(bool, ordnerGetippt);
    Welt w;
    w.sichernNach(w.ziel, zip, QStringLiteral("ordnungsgemäß gesichert"));
    aendern(w.hof, QStringLiteral("DELETE FROM Einheiten WHERE Nummer > 101"));
    rsichern frm;
    frm.Form_Load();
    const QString datei = QDir(w.ziel).filePath(zip ? QStringLiteral("Hof0001.ZIP") : QStringLiteral("Hof.0001"));
    QCOMPARE(frm.txtpfad->text(), datei);
    if (ordnerGetippt)
        frm.txtpfad->setText(w.ziel + u'/');
    w.env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("überschreiben?"));
    w.env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("absolut sicher"));
    w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("ordnungsgemäß wiederhergestellt"));
    frm.cmdok_Click();
    QCOMPARE(w.einheiten(), 3);
}

// Enter in the path field goes on to OK where Enter moves to the next field, and starts the
// restore where it presses the default button.
void tst_sicherung::enterImPfad_data()
{
    QTest::addColumn<int>("enterAlsTab");
    QTest::newRow("Enter moves to the next field") << 1;
    QTest::newRow("Enter presses the default button") << 0;
}

void tst_sicherung::enterImPfad()
{
    QFETCH(int, enterAlsTab);
    Welt w;
    w.sichernNach(w.ziel, false, QStringLiteral("ordnungsgemäß gesichert"));
    g().EnterAlsTab = enterAlsTab;
    rsichern frm;
    frm.Form_Load();
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    frm.activateWindow();
    frm.txtpfad->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return frm.txtpfad->hasFocus(); }));
    const int vorher = int(w.env.dialogs().shown().size());
    if (enterAlsTab == 0)
        w.env.dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("überschreiben?"));
    QTest::keyClick(frm.txtpfad, Qt::Key_Return);
    QCOMPARE(w.env.dialogs().pending(), 0);
    QCOMPARE(int(w.env.dialogs().shown().size()) - vorher, enterAlsTab == 0 ? 1 : 0);
    if (enterAlsTab == 1)
        QCOMPARE(QApplication::focusWidget(), frm.cmdok);
}

// A backup kept deep down a folder tree: the run's status line names it, and the window keeps
// its width on the screen while the whole path stays in the status line's text and the field.
void tst_sicherung::langePfadeBleibenAufDemBildschirm_data()
{
    QTest::addColumn<bool>("zurueck");
    QTest::newRow("backup") << false;
    QTest::newRow("restore") << true;
}

void tst_sicherung::langePfadeBleibenAufDemBildschirm()
{
    QFETCH(bool, zurueck);
    Welt w;
    QString tief = w.ziel;
    // As deep as the plant's record of the backup folder holds (255 characters).
    for (int i = 0; i < 3; ++i)
        tief += QStringLiteral("/Sicherungen des Betriebes Hof im Jahr 2026 Ordner %1").arg(i);
    QVERIFY(QDir().mkpath(tief));
    if (zurueck)
        w.sichernNach(tief, false, QStringLiteral("ordnungsgemäß gesichert"));
    std::unique_ptr<sichern> hin;
    std::unique_ptr<rsichern> her;
    BackupDialog *frm = nullptr;
    QLineEdit *txtpfad = nullptr;
    if (zurueck) {
        her = std::make_unique<rsichern>();
        frm = her.get();
        her->Form_Load();
        txtpfad = her->txtpfad;
    } else {
        hin = std::make_unique<sichern>();
        frm = hin.get();
        hin->Form_Load();
        txtpfad = hin->txtpfad;
    }
    const QString pfad = zurueck ? QDir(tief).filePath(QStringLiteral("Hof.0001")) : tief;
    txtpfad->setText(pfad);
    frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(frm));
    // A usual path can be read in the field at a glance.
    QVERIFY(txtpfad->width() >= txtpfad->fontMetrics().averageCharWidth() * 40);
    const int breite = frm->width();
    const QRect bildschirm = frm->screen()->availableGeometry();
    QVERIFY(breite <= bildschirm.width());

    if (zurueck) {
        w.env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("Wollen Sie das BF-Jahr"));
        w.env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("absolut sicher"));
        w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("ordnungsgemäß wiederhergestellt"));
        her->cmdok_Click();
    } else {
        w.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("ordnungsgemäß gesichert"));
        hin->cmdok_Click();
    }
    QCoreApplication::processEvents();
    QVERIFY2(frm->panstatus->text().contains(pfad), qPrintable(frm->panstatus->text()));
    QVERIFY(qobject_cast<ElidedLabel *>(frm->panstatus)->isElided());
    QCOMPARE(frm->width(), breite);
    QCOMPARE(txtpfad->text(), pfad);
}

QTEST_MAIN(tst_sicherung)
#include "tst_sicherung.moc"
