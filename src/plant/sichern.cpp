#include "sichern.h"
#include "ui/formularuebersetzen.h"

#include "plantopening.h"
#include "plantrow.h"
#include "upgrade.h"

#include "common/file.h"
#include "common/plantdb.h"
#include "common/progress.h"
#include "common/protokoll.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "ui/formsupport.h"
#include "ui/progressdisplay.h"
#include "ui/windows.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTimer>
#include <QUrl>

#include <optional>

using namespace Sicherung;

namespace {

QString shownDate(const QString &yyyymmdd)
{
    const QDate d = QDate::fromString(yyyymmdd.trimmed(), QStringLiteral("yyyyMMdd"));
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString shownTime(const QString &hhmmss)
{
    const QString t = hhmmss.trimmed();
    if (t.isEmpty() || t == u"0")
        return {};
    const QTime z = QTime::fromString(t.rightJustified(6, u'0'), QStringLiteral("HHmmss"));
    return z.isValid() ? z.toString(QStringLiteral("HH:mm:ss")) : QString();
}

const QString InsertDiskette = QStringLiteral("Legen Sie bitte die Sicherungsdiskette %1 in das Laufwerk A.");
const QString OverwrittenText =
    QStringLiteral("ACHTUNG: Alle vorhandenen Daten auf der Sicherungsdiskette werden überschrieben.");

} // namespace

sichern::sichern(QWidget *parent)
    : BackupDialog(QStringLiteral("sichern"), QStringLiteral("Daten sichern"), QStringLiteral("Daten sichern.HTM"),
                   parent)
{
    Ui::sichernRows::setupUi(zeilen());
    pfadfeld(txtpfad);
    enterZuOk(chkkomprimieren);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);

    connect(Timer1, &QTimer::timeout, this, &sichern::Timer1_Timer);
    connect(cmdpfad, &QPushButton::clicked, this, &sichern::cmdpfad_Click);
    connect(cmdok, &QPushButton::clicked, this, &sichern::cmdok_Click);
}

void sichern::Form_Load()
{
    FormZentrieren(this);
    formularuebersetzen(this);
    Timer1_Timer();
    Timer1->start();
    Laden();
}

void sichern::Laden()
{
    QSqlRecord b2;
    if (!betrieb2Lesen(b2))
        return;
    using PlantRow::wert;
    txtdatum1->setText(shownDate(wert(b2, QStringLiteral("sicherungsdatum")).value_or(QString()).toString()));
    txtzeit1->setText(shownTime(wert(b2, QStringLiteral("sicherungszeit")).value_or(QString()).toString()));
    if (const auto v = wert(b2, QStringLiteral("Sicherungpfad")))
        txtpfad->setText(v->toString().trimmed());
    // A plant never backed up anywhere is offered a folder of the user's own.
    if (txtpfad->text().trimmed().isEmpty())
        txtpfad->setText(presetTarget());
    if (const auto v = wert(b2, QStringLiteral("Sicherungkomprimieren")))
        chkkomprimieren->setChecked(v->toInt() != 0);
}

void sichern::Timer1_Timer()
{
    const QDateTime jetzt = Clock::now();
    m_datum2 = jetzt.date().toString(QStringLiteral("yyyyMMdd"));
    m_zeit2 = jetzt.time().toString(QStringLiteral("HHmmss"));
    txtdatum2->setText(shownDate(m_datum2));
    txtzeit2->setText(shownTime(m_zeit2));
}

QString sichern::presetTarget()
{
    return QDir(File::userFolder()).filePath(QStringLiteral("Datensicherung"));
}

void sichern::cmdpfad_Click()
{
    const Globals &gl = g();
    // The chooser starts at the target, or the nearest folder of it there is; never in the
    // program's own folder.
    QString start = txtpfad->text().trimmed();
    if (istLaufwerk(start))
        start = laufwerk().ordner();
    while (!start.isEmpty() && !QFileInfo(start).isDir() && QFileInfo(start).absolutePath() != start)
        start = QFileInfo(start).absolutePath();
    if (!QFileInfo(start).isDir())
        start = File::userFolder();
    const QString wahl = dialogs().chooseFolder(QStringLiteral("Sicherungslaufwerk bzw. Ordner wählen"), start);
    if (wahl.trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("Sie haben keinen gültigen Ordner festgelegt!\n\nDer bisherige Pfad ") +
                              txtpfad->text() + QStringLiteral(" wird weiterhin verwendet."),
                          gl.MeldungTitel2, Dialogs::Icon::Critical);
        return;
    }
    QString p = File::withoutFinalSeparator(wahl.trimmed());
    if (istLaufwerk(p))
        p = Laufwerk;
    if (const QString nein = refusedTarget(p); !nein.isEmpty()) {
        dialogs().message(nein, gl.MeldungTitel1, Dialogs::Icon::Critical);
        return;
    }
    txtpfad->setText(p);
    chkkomprimieren->setChecked(p == Laufwerk);
}

QString sichern::refusedTarget(const QString &ziel) const
{
    const Globals &gl = g();
    const QString ordner = File::withoutFinalSeparator(istLaufwerk(ziel) ? laufwerk().ordner() : ziel.trimmed());
    if (ordner.isEmpty())
        return {};
    // The same folder by its name, by where it leads (a link, another spelling of the path), or as
    // the system knows it (a bind mount, a path through ".." of another name).
    const QString wirklich = QFileInfo(ordner).canonicalFilePath();
    const std::optional<FileIdentity> wer = fileIdentity(ordner);
    const auto gleich = [&](const QString &anderer) {
        const QString b = QFileInfo(anderer).canonicalFilePath();
        return ordner.compare(File::withoutFinalSeparator(anderer), Qt::CaseInsensitive) == 0 ||
               (!wirklich.isEmpty() && wirklich == b) || (wer && wer == fileIdentity(anderer));
    };
    // A backup there would take the place of the plant it saves, or of its archive.
    if (gleich(gl.Datenpfad) || gleich(QFileInfo(PlantDb::pfad()).absolutePath()))
        return QStringLiteral("Sie können nicht Ihren Datenordner auch als Sicherungsordner verwenden.");
    if (gleich(gl.Programmpfad))
        return QStringLiteral("Sie können nicht Ihren Programmordner auch als Sicherungsordner verwenden.");
    return {};
}

QString sichern::targetFileRefused(const QString &zielDatei, bool nochmals) const
{
    const Globals &gl = g();
    if (const QString nein = refusedTarget(QFileInfo(zielDatei).absolutePath()); !nein.isEmpty())
        return nein;
    const std::optional<FileIdentity> wer = fileIdentity(zielDatei);
    if (!wer)
        return {};
    const QString gezeigt = QDir::toNativeSeparators(zielDatei);
    const QString betrieb = PlantDb::pfad();
    if (wer == fileIdentity(betrieb))
        return QStringLiteral("Die Datei %1 am Sicherungsziel ist der geöffnete Betrieb %2 selbst, nur unter einem "
                              "anderen Namen. Eine Sicherung ersetzt ihn nicht.")
            .arg(gezeigt, QDir::toNativeSeparators(betrieb));
    // Every plant of the data folder, whatever name reaches it.
    const QDir daten(gl.Datenpfad);
    for (const QFileInfo &i : daten.entryInfoList({QStringLiteral("*.[0-9][0-9][0-9][0-9]")}, QDir::Files))
        if (wer == fileIdentity(i.filePath()))
            return QStringLiteral("Die Datei %1 am Sicherungsziel ist der Betrieb %2 Ihres Datenordners, nur unter "
                                  "einem anderen Namen. Eine Sicherung ersetzt ihn nicht.")
                .arg(gezeigt, QDir::toNativeSeparators(i.filePath()));
    if (const QString warum = whyInUse(zielDatei); !warum.isEmpty())
        return QStringLiteral("Die Datei %1 am Sicherungsziel ist ein Betrieb, der gerade benutzt wird (%2). Die "
                              "Sicherung ersetzt ihn nicht.\n\nBitte wählen Sie ein anderes Sicherungsziel.")
            .arg(gezeigt, warum);
    if (nochmals && wer != m_targetBefore && backupMarkOf(zielDatei) != backupMark(betrieb))
        return QStringLiteral("Die Datei %1 am Sicherungsziel ist während der Sicherung angelegt oder ersetzt worden. "
                              "Die Sicherung ersetzt sie nicht.")
            .arg(gezeigt);
    return {};
}

sichern::TargetCheck sichern::checkTargetFile(const QString &zielDatei)
{
    const Globals &gl = g();
    m_targetBefore.reset();
    m_targetIsOurBackup = false;
    if (const QString nein = targetFileRefused(zielDatei, false); !nein.isEmpty()) {
        dialogs().message(nein, gl.MeldungTitel1, Dialogs::Icon::Critical);
        return TargetCheck::Refused;
    }
    m_targetBefore = fileIdentity(zielDatei);
    if (!m_targetBefore)
        return TargetCheck::Clear;
    m_targetIsOurBackup = backupMarkOf(zielDatei) == backupMark(PlantDb::pfad());
    if (m_targetIsOurBackup)
        return TargetCheck::Clear;
    // Perhaps an older backup without the mark, perhaps a file of its own: the user knows.
    const QString frage =
        QStringLiteral("Am Sicherungsziel liegt bereits die Datei %1. Sie ist nicht als frühere Sicherung des "
                       "Betriebes %2 erkennbar.\n\nWollen Sie diese Datei durch die neue Sicherung ersetzen?")
            .arg(QDir::toNativeSeparators(zielDatei), PlantDb::nameWithoutExtension(gl.Betriebsdatei));
    if (dialogs().message(frage, gl.MeldungTitel3, Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                          Dialogs::Answer::No) != Dialogs::Answer::Yes)
        return TargetCheck::Declined;
    return TargetCheck::Clear;
}

Sicherung::Fehler sichern::pfadkontrolle(const QString &ziel)
{
    const auto pfadDat = File::ersteZeile(File::inProgramFolder(File::PfadDat));
    const QByteArray probe = (pfadDat.value_or(g().Datenpfad) + QStringLiteral("\r\n")).toUtf8();
    if (istLaufwerk(ziel)) {
        // Without a drive there is nothing to probe; the copy to it reports that.
        const QString ordner = laufwerk().ordner();
        if (ordner.isEmpty())
            return {};
        return schreibprobe(ordner, probe);
    }
    Sicherung::Fehler f = schreibprobe(ziel.trimmed(), probe);
    if (!f)
        Fehler = 0;
    return f;
}

bool sichern::gestoppt()
{
    if (!m_gestoppt && stopGewuenscht()) {
        m_gestoppt = true;
        Fehler = 1;
    }
    return m_gestoppt;
}

// The header tells the page count where it is current (written with the last change); where it is
// not, or the header cannot be read, the plant is compacted.
bool sichern::compactionWorthwhile(const QString &pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return true;
    const QByteArray kopf = f.read(100);
    if (kopf.size() < 100 || !kopf.startsWith(QByteArrayLiteral("SQLite format 3")))
        return true;
    const auto zahl = [&](int ab) {
        return (quint32(uchar(kopf[ab])) << 24) | (quint32(uchar(kopf[ab + 1])) << 16) |
               (quint32(uchar(kopf[ab + 2])) << 8) | quint32(uchar(kopf[ab + 3]));
    };
    const quint32 seiten = zahl(28);
    if (seiten == 0 || zahl(92) != zahl(24))
        return true;
    return qint64(zahl(36)) * 20 >= qint64(seiten);
}

void sichern::reorganisieren(const QString &datei)
{
    schritt(QStringLiteral(" Reorganisieren: ") + datei, 0);
    Fehler = 0;
    m_notReorganized = false;
    m_compacted.reset();
    if (datei.compare(g().Betriebsdatei, Qt::CaseInsensitive) == 0) {
        Db::closeAllOn(PlantDb::pfad());
        QCoreApplication::processEvents();
    }
    // A plant with hardly a free page gains nothing from a compaction but the wait for it.
    if (!compactionWorthwhile(PlantDb::pfad()))
        return;
    // The compaction's own steps move the bar within this one, and "Abbrechen" stops it inside.
    PartProgress teil(m_fortschritt, QStringLiteral("Reorganisieren: ") + datei, 0, 25);
    CompactedPlant verdichtet;
    const DbError e = DatenbankKompaktieren(m_fortschritt ? &teil : nullptr, &verdichtet);
    if (!e) {
        m_compacted = verdichtet;
        return;
    }
    if (kompaktierenAbgebrochen(e)) {
        m_gestoppt = true;
        Fehler = 1;
        return;
    }
    // Another workstation has the plant open: it cannot be compacted under it, but it can be
    // backed up all the same, from a snapshot.
    if (e.kind == DbError::Kind::Locked) {
        m_notReorganized = true;
        return;
    }
    if (e.kind == DbError::Kind::DiskFull)
        dialogs().message(QStringLiteral("Ihre Festplatte ist voll."), g().MeldungTitel2, Dialogs::Icon::Critical);
    else
        dialogs().message(QStringLiteral("Fehler beim Reorganisieren der Datenbank.\n\n") + e.messageText(), g().MeldungTitel5,
                          Dialogs::Icon::Critical);
    Fehler = 1;
}

namespace {

// How long the snapshot waits for another workstation's write in all. A save on a slow machine
// or a busy shared folder, or one workstation saving in quick succession, can keep the plant
// locked longer than a statement waits; the backup is worth the wait and needs no lock of its
// own once it has begun.
constexpr int SnapshotWaitMs = 60000;

} // namespace

void sichern::schnappschuss(const QString &datei)
{
    schritt(QStringLiteral(" Momentaufnahme: ") + datei, 25);
    Fehler = 0;
    m_snapshot.clear();
    const QString ordner = File::temporaryFolder();
    DbError e;
    if (ordner.isEmpty())
        e = DbError::make(DbError::Kind::Other, Nummer::PfadZugriffsfehler,
                          QStringLiteral("Im Datenpfad %1 kann kein Ordner angelegt werden").arg(g().Datenpfad));
    // Under the plant's shared lock: nobody replaces the file while the snapshot is taken.
    if (!e)
        e = PlantDb::holdLock();
    const QString kopie = QDir(ordner).filePath(datei);
    bool ungeprueft = false;
    if (!e) {
        QFile::remove(kopie);
        PartProgress teil(m_fortschritt, QStringLiteral("Momentaufnahme: ") + datei, 25, 50);
        e = snapshotCopy(QDir(g().Datenpfad).filePath(datei), kopie, m_compacted, m_fortschritt ? &teil : nullptr,
                         SnapshotWaitMs, &ungeprueft);
    }
    // The backup is as private as the plant, and it knows itself as the backup it is: restored, the
    // plant tells when it was backed up.
    if (!e && !QFile::setPermissions(kopie, QFile::permissions(PlantDb::pfad())))
        e = DbError::make(DbError::Kind::Other, Nummer::ZugriffVerweigert,
                          QStringLiteral("Die Rechte der Momentaufnahme %1 können nicht gesetzt werden").arg(kopie));
    if (!e)
        e = recordBackup(kopie, true, 5000, true);
    if (!e) {
        m_snapshot = kopie;
        // The snapshot is checked while it is packed and copied; it reaches the target only
        // checked.
        if (ungeprueft) {
            m_stopSnapshotCheck = false;
            m_snapshotCheckResult = {};
            m_snapshotCheck = std::async(std::launch::async, [this, kopie] { return checkDatabaseOffThread(kopie, &m_stopSnapshotCheck); });
        }
        return;
    }
    QFile::remove(kopie);
    if (kompaktierenAbgebrochen(e)) {
        m_gestoppt = true;
        Fehler = 1;
        return;
    }
    copyError({e.kind == DbError::Kind::DiskFull ? Nummer::FestplatteVoll : e.code, e.messageText()});
}

Sicherung::Fehler sichern::awaitSnapshotCheck(StepProgress *schritt)
{
    if (m_snapshotCheck.valid()) {
        // The step goes on showing how long it has been at work while the check ends.
        while (m_snapshotCheck.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            if (schritt)
                schritt->tick(1);
            else
                QCoreApplication::processEvents();
            if (stopGewuenscht())
                m_stopSnapshotCheck = true;
        }
        m_snapshotCheckResult = m_snapshotCheck.get();
    }
    return m_snapshotCheckResult;
}

QString sichern::quelle(const QString &datei) const
{
    for (const QString &pendingName : {m_snapshot, m_archive})
        if (!pendingName.isEmpty() && QFileInfo(pendingName).fileName() == datei)
            return pendingName;
    return QDir(g().Datenpfad).filePath(datei);
}

Sicherung::Fehler sichern::komprimieren(const QString &datei, const QString &archiv)
{
    const Globals &gl = g();
    schritt(QStringLiteral(" Komprimieren: ") + datei, 50);
    Fehler = 0;
    // The archive and its check are made in the run's own folder: an archive under its name in
    // the data folder is always a whole and checked one, even after a run cut short.
    const QString ordner = File::temporaryFolder();
    if (ordner.isEmpty())
        return {Nummer::PfadZugriffsfehler,
                QStringLiteral("Im Datenpfad %1 kann kein Ordner angelegt werden").arg(gl.Datenpfad)};
    const QString neu = QDir(ordner).filePath(archiv);
    m_archive.clear();
    // The check is unpacked into a folder of its own: the snapshot it is compared with has the
    // plant's name too.
    const QString pruefordner = QDir(ordner).filePath(QStringLiteral("Sicherung"));
    const QString kopie = QDir(pruefordner).filePath(datei);
    QFile::remove(neu);
    QDir(pruefordner).removeRecursively();
    bool geprueft = false;
    const auto aufraeumen = qScopeGuard([&] {
        if (!geprueft)
            QFile::remove(neu);
        QDir(pruefordner).removeRecursively();
    });
    if (!QDir().mkpath(pruefordner))
        return {Nummer::PfadZugriffsfehler,
                QStringLiteral("Im Datenpfad %1 kann kein Ordner angelegt werden").arg(gl.Datenpfad)};
    // Packing, unpacking the check and comparing it each move the bar and stop inside; what a
    // stop leaves half-made goes with the run's folder.
    StepProgress teil(m_fortschritt, QStringLiteral("Komprimieren: ") + datei, 50, 75);
    const auto gestopptIn = [this](const Sicherung::Fehler &f) {
        if (f.abgebrochen()) {
            m_gestoppt = true;
            Fehler = 1;
        }
        return f.abgebrochen();
    };
    if (Sicherung::Fehler f = archivieren(quelle(datei), neu, &teil, 0, 0.5, QDir(gl.Datenpfad).filePath(archiv)))
        return gestopptIn(f) ? Sicherung::Fehler{} : f;
    if (gestoppt())
        return {};
    if (Sicherung::Fehler f = entpacken(neu, datei, kopie, {}, &teil, 0.5, 0.7))
        return gestopptIn(f) ? Sicherung::Fehler{} : f;
    QCoreApplication::processEvents();
    Sicherung::Fehler f;
    const std::optional<bool> gleich = sameContent(quelle(datei), kopie, &f, &teil, 0.7, 1);
    if (!gleich)
        return gestopptIn(f) ? Sicherung::Fehler{} : f;
    if (gestoppt())
        return {};
    if (!*gleich) {
        dialogs().message(QStringLiteral("Komprimieren nicht möglich, bitte starten Sie die Sicherung erneut!"),
                          gl.MeldungTitel2, Dialogs::Icon::Exclamation);
        chkkomprimieren->setChecked(false);
        Fehler = 1;
        return {};
    }
    // The archive waits in the run's folder until its copy at the target is whole and checked:
    // only then does it take the place of the data folder's archive.
    geprueft = true;
    m_archive = neu;
    return {};
}

void sichern::copyError(const Sicherung::Fehler &f)
{
    if (f.festplatteVoll())
        dialogs().message(QStringLiteral("Ihre Festplatte ist voll."), g().MeldungTitel2, Dialogs::Icon::Critical);
    else
        dialogs().message(QStringLiteral("Fehler %1 beim Kopieren der Datenbank.\n%2").arg(f.nummer).arg(f.text),
                          g().MeldungTitel5, Dialogs::Icon::Critical);
    Fehler = 1;
}

void sichern::sicherung(const QString &datei)
{
    const Globals &gl = g();
    Fehler = 0;
    const QString ziel = txtpfad->text().trimmed();
    const QString quelle = this->quelle(datei);
    // The user knows the file by its place in the data folder, not by the snapshot's.
    const QString angezeigt = QDir(gl.Datenpfad).filePath(datei);
    if (!istLaufwerk(ziel)) {
        const QString text = QStringLiteral("Kopieren: ") + angezeigt + QStringLiteral(" -> ") + QDir(ziel).filePath(datei);
        schritt(u' ' + text, 75);
        StepProgress teil(m_fortschritt, text, 75, 100);
        const QString zielDatei = QDir(ziel).filePath(datei);
        QString nein;
        const auto nochmals = [&]() -> Sicherung::Fehler {
            if (const Sicherung::Fehler f = awaitSnapshotCheck(&teil))
                return f;
            nein = targetFileRefused(zielDatei, true);
            return nein.isEmpty() ? Sicherung::Fehler{} : Sicherung::Fehler{Nummer::ZugriffVerweigert, nein};
        };
        if (const Sicherung::Fehler f = kopieren(quelle, zielDatei, &teil, nochmals)) {
            if (f.abgebrochen()) {
                m_gestoppt = true;
                Fehler = 1;
            } else if (!nein.isEmpty()) {
                dialogs().message(nein, gl.MeldungTitel1, Dialogs::Icon::Critical);
                Fehler = 1;
            } else {
                copyError(f);
            }
            return;
        }
        m_targetReplaced = true;
        return;
    }
    if (const Sicherung::Fehler f = awaitSnapshotCheck(nullptr)) {
        if (f.abgebrochen()) {
            m_gestoppt = true;
            Fehler = 1;
        } else {
            copyError(f);
        }
        return;
    }
    if (laufwerk().ordner().isEmpty()) {
        copyError(aufDiskettenSchreiben(quelle, {}, {}));
        return;
    }
    const qint64 laenge = QFileInfo(quelle).size();
    dialogs().message(QStringLiteral("Die Daten werden nun auf die Diskette(n) kopiert. Sie benötigen ca. %1 "
                                     "Diskette(n).\n\n")
                              .arg(angekuendigteDisketten(laenge)) +
                          InsertDiskette.arg(1) + QStringLiteral("\n\n") + OverwrittenText,
                      gl.MeldungTitel5, Dialogs::Icon::Information);
    schritt(QStringLiteral(" Kopieren: ") + angezeigt + QStringLiteral(" -> A:\\") + datei, 75);
    const Upgrade::ProgramVersion v = Upgrade::runningVersion();
    const Sicherung::Fehler f =
        aufDiskettenSchreiben(quelle, {0, 0, v.major, v.minor, v.revision, m_datum2, m_zeit2}, [](int k) {
            dialogs().message(InsertDiskette.arg(k) + QStringLiteral("\n\n") + OverwrittenText, g().MeldungTitel5,
                              Dialogs::Icon::Information);
        });
    if (f)
        copyError(f);
}

QList<QPair<QString, QVariant>> sichern::backupRecordValues(bool mitDatum) const
{
    QList<QPair<QString, QVariant>> werte{{QStringLiteral("Sicherungpfad"), txtpfad->text().trimmed()},
                                          {QStringLiteral("Sicherungkomprimieren"), chkkomprimieren->isChecked() ? 1 : 0}};
    if (mitDatum)
        werte << qMakePair(QStringLiteral("sicherungsdatum"), QVariant(m_datum2))
              << qMakePair(QStringLiteral("sicherungszeit"), QVariant(m_zeit2));
    return werte;
}

DbError sichern::recordBackup(const QString &kopie, bool mitDatum, int wartenMs, bool markieren) const
{
    static int zaehler = 0;
    const QString name = QStringLiteral("fermo_sicherung_vermerk_%1").arg(++zaehler);
    Db::Options optionen;
    optionen.busyTimeoutMs = wartenMs;
    DbError e = Db::openExisting(kopie, name, optionen);
    // The snapshot is a file of the run's own folder that reaches its target only copied and synced
    // there: its record and its mark are written in one go, without waiting for its own disk.
    std::optional<TransactionGuard> zusammen;
    if (!e && markieren) {
        e = Db::exec(Db::connection(name), QStringLiteral("PRAGMA synchronous = OFF"));
        if (!e)
            e = zusammen.emplace(Db::connection(name)).beginError();
    }
    if (!e)
        e = PlantRow::schreiben(Db::connection(name), QStringLiteral("Betrieb2"), backupRecordValues(mitDatum));
    // The copy knows itself as a backup of this plant: the next backup to its place replaces it
    // without a question.
    if (!e && markieren)
        if (const Sicherung::Fehler f = setBackupMark(name, backupMark(PlantDb::pfad())))
            e = DbError::make(DbError::Kind::Other, f.nummer, f.text);
    if (!e && zusammen)
        e = zusammen->commit();
    zusammen.reset();
    Db::close(name);
    return e;
}

DbError sichern::Speichern(bool gesichert)
{
    // Only a backup made and checked counts as the last one; a failed or stopped run keeps the
    // target and the zip choice for the next one. Another workstation's save may hold the plant
    // for a while: the record waits for it as the snapshot does.
    Db::closeAllOn(PlantDb::pfad());
    const DbError e = recordBackup(PlantDb::pfad(), gesichert, SnapshotWaitMs);
    if (e)
        ProtokollSchreiben(QStringLiteral("Datensicherung: Vermerk in %1 NICHT geschrieben (Fehler %2: %3)")
                               .arg(g().Betriebsdatei)
                               .arg(e.code)
                               .arg(e.engineText.isEmpty() ? e.text : e.engineText));
    return e;
}

QString sichern::notBackedUpLine() const
{
    return QStringLiteral("ACHTUNG: Der Betrieb ") + PlantDb::nameWithoutExtension(g().Betriebsdatei) +
           QStringLiteral(" wurde NICHT gesichert.");
}

void sichern::runError(const Sicherung::Fehler &f, const QString &ziel, const std::optional<QDateTime> &bisher)
{
    ProtokollSchreiben(QStringLiteral("Datensicherung NICHT erstellt: %1 nach %2 (Fehler %3)")
                           .arg(g().Betriebsdatei, QDir::toNativeSeparators(txtpfad->text().trimmed()))
                           .arg(f.nummer));
    QString text = (f.festplatteVoll()
                        ? QStringLiteral("Ihre Festplatte ist voll.")
                        : QStringLiteral("Fehler %1 beim Sichern der Daten.\n\n%2.").arg(f.nummer).arg(f.text)) +
                   QStringLiteral("\n\n") + notBackedUpLine();
    if (!istLaufwerk(txtpfad->text()))
        text += QStringLiteral("\n\n") + targetState(ziel, bisher);
    dialogs().message(text, g().MeldungTitel2, Dialogs::Icon::Critical);
}

QString sichern::targetState(const QString &ziel, const std::optional<QDateTime> &bisher) const
{
    const QString pfad = QDir::toNativeSeparators(ziel);
    if (m_targetReplaced)
        return QStringLiteral("Die neue Sicherung %1 ist vollständig und geprüft.").arg(pfad);
    if (bisher && m_targetIsOurBackup)
        return QStringLiteral("Die bisherige Sicherung %1 vom %2 ist unverändert erhalten.")
            .arg(pfad, bisher->toString(QStringLiteral("dd.MM.yyyy, HH:mm 'Uhr'")));
    if (bisher)
        return QStringLiteral("Die Datei %1 am Sicherungsziel ist unverändert erhalten.").arg(pfad);
    return QStringLiteral("Am Sicherungsziel liegt keine Sicherung dieses Betriebes (%1).").arg(pfad);
}

void sichern::cmdok_Click()
{
    const Globals &gl = g();
    // A target typed, stored as the last one or reached through a link is checked as the chooser
    // checks it: a backup never takes the place of the plant it saves.
    if (const QString nein = refusedTarget(txtpfad->text()); !nein.isEmpty()) {
        dialogs().message(nein, gl.MeldungTitel1, Dialogs::Icon::Critical);
        return;
    }
    if (txtpfad->text().trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("Sie haben kein Sicherungsziel angegeben.\n\nBitte wählen Sie mit „...“ "
                                         "einen Ordner oder das Diskettenlaufwerk A: als Sicherungsziel."),
                          gl.MeldungTitel2, Dialogs::Icon::Critical);
        return;
    }
    const QString datei = QFileInfo(PlantDb::pfad()).fileName();
    const bool zip = chkkomprimieren->isChecked();
    const QString archiv = archivName(datei);
    // The backup the target holds before this run, which it keeps unless the new one is whole and
    // checked.
    const bool diskette = istLaufwerk(txtpfad->text());
    const QString ziel = QDir(txtpfad->text().trimmed()).filePath(zip ? archiv : datei);
    std::optional<QDateTime> bisher;
    if (!diskette && QFileInfo::exists(ziel))
        bisher = QFileInfo(ziel).lastModified();
    m_targetReplaced = false;
    m_targetBefore.reset();
    m_targetIsOurBackup = false;
    if (!diskette && checkTargetFile(ziel) != TargetCheck::Clear)
        return;
    // The folder the window offers is made when it is not there yet; any other target is the
    // user's, and one that is missing (a drive not plugged in) is reported.
    if (txtpfad->text().trimmed() == presetTarget())
        QDir().mkpath(presetTarget());
    if (const Sicherung::Fehler f = pfadkontrolle(txtpfad->text())) {
        runError(f, ziel, bisher);
        return;
    }
    Timer1->stop();
    Timer1_Timer();
    laufBeginnen({cmdok, cmdabbrechen, cmdpfad, chkkomprimieren});
    // The run stops between its steps, never inside one that replaces a file: what it made so far
    // is removed, and the plant and the target stay as they were.
    m_gestoppt = false;
    std::optional<ProgressDisplay> box(std::in_place, QStringLiteral("Sichern"), true);
    m_fortschritt = &*box;
    const auto boxZu = [&] {
        m_fortschritt = nullptr;
        box.reset();
    };
    Upcall::closeReportConnections();

    const auto unterwegsWeg = qScopeGuard([this] {
        // A check still under way is not needed any more.
        m_stopSnapshotCheck = true;
        if (m_snapshotCheck.valid())
            m_snapshotCheck.wait();
        m_snapshotCheck = {};
        for (QString *f : {&m_snapshot, &m_archive}) {
            if (!f->isEmpty())
                QFile::remove(*f);
            f->clear();
        }
    });
    reorganisieren(datei);
    // What goes into the backup is one consistent state of the plant, even while another
    // workstation goes on writing to it.
    if (Fehler == 0 && !gestoppt())
        schnappschuss(datei);
    if (Fehler == 0)
        gestoppt();
    // The data folder's archive that could not take the new one's place: the target holds the
    // new backup all the same.
    std::optional<Sicherung::Fehler> archivBleibt;
    if (zip) {
        if (Fehler == 0) {
            if (const Sicherung::Fehler f = komprimieren(datei, archiv)) {
                boxZu();
                laufEnde();
                runError(f, ziel, bisher);
                return;
            }
        }
        if (Fehler == 0 && !gestoppt()) {
            sicherung(archiv);
            // The data folder's archive is the one at the target: it is replaced only now.
            if (Fehler == 0)
                if (const Sicherung::Fehler f = ersetzen(m_archive, QDir(gl.Datenpfad).filePath(archiv), false))
                    archivBleibt = f;
            if (Fehler == 0 && !archivBleibt)
                m_archive.clear();
        }
    } else if (Fehler == 0) {
        sicherung(datei);
    }
    const bool gesichert = Fehler == 0 && !m_gestoppt;
    const DbError vermerk = Speichern(gesichert);
    boxZu();
    laufEnde();
    const QString name = PlantDb::nameWithoutExtension(gl.Betriebsdatei);
    QString schluss = gesichert
                          ? QStringLiteral("Der Betrieb ") + name + QStringLiteral(" wurde ordnungsgemäß gesichert.")
                          : notBackedUpLine();
    if (m_gestoppt && !m_targetReplaced)
        schluss = QStringLiteral("Die Sicherung wurde abgebrochen. ") + schluss;
    if (!gesichert && !diskette)
        schluss += QStringLiteral("\n\n") + targetState(ziel, bisher);
    if (archivBleibt)
        schluss += QStringLiteral("\n\nDas Archiv %1 im Datenordner konnte nicht durch die neue Sicherung ersetzt "
                                  "werden (Fehler %2: %3) und ist das bisherige.")
                       .arg(QDir::toNativeSeparators(QDir(gl.Datenpfad).filePath(archiv)))
                       .arg(archivBleibt->nummer)
                       .arg(archivBleibt->text);
    if (vermerk)
        schluss += gesichert ? QStringLiteral("\n\nDatum und Uhrzeit dieser Sicherung konnten im Betrieb nicht "
                                              "vermerkt werden: %1.")
                                   .arg(vermerk.messageText())
                             : QStringLiteral("\n\nDas Sicherungsziel konnte im Betrieb nicht vermerkt werden: %1.")
                                   .arg(vermerk.messageText());
    if (m_notReorganized)
        schluss += QStringLiteral("\n\nDer Betrieb ist an einem anderen Arbeitsplatz geöffnet und wurde deshalb vor "
                                  "dem Sichern nicht reorganisiert.");
    ProtokollSchreiben((gesichert ? QStringLiteral("Datensicherung: %1 nach %2")
                                  : QStringLiteral("Datensicherung NICHT erstellt: %1 nach %2"))
                           .arg(gl.Betriebsdatei, diskette ? Laufwerk : QDir::toNativeSeparators(ziel)));
    // A part of the run that failed (the record, the data folder's archive) is said as a failure.
    dialogs().message(schluss, gl.MeldungTitel5,
                      vermerk || archivBleibt ? Dialogs::Icon::Critical : Dialogs::Icon::Information);
    accept();
}
