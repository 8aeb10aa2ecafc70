/*
 * Restores a plant database from a backup chosen in a dialog. `cmdok_Click` drives the run: it
 * resolves the path, asks before overwriting, locks the target, copies the backup into a temporary
 * folder and goes on with `expandieren` for an archive or `kopieren` for a plain database. Both
 * check the result and only then put it in the target's place. The steps share `m_ordner`,
 * `m_target`, `m_fortschritt`, `Fehler` and `m_stopped`, which `cmdok_Click` prepares before it
 * calls them.
 */
#include "rsichern.h"
#include "ui/formularuebersetzen.h"

#include "plantrow.h"

#include "common/file.h"
#include "common/plantdb.h"
#include "common/progress.h"
#include "common/protokoll.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/globals.h"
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
#include <QUrl>

#include <optional>

using namespace Sicherung;

namespace {

// The backup lies on the diskette set: "A:..." or a file in the drive's folder.
bool isFromDiskettes(const QString &pfad)
{
    const QString t = pfad.trimmed();
    return t.startsWith(Laufwerk, Qt::CaseInsensitive) || istLaufwerk(QFileInfo(t).absolutePath());
}

} // namespace

rsichern::rsichern(QWidget *parent)
    : BackupDialog(QStringLiteral("rsichern"), QStringLiteral("Daten rücksichern"), QStringLiteral("Rücksichern.HTM"),
                   parent)
{
    Ui::rsichernRows::setupUi(zeilen());
    pfadfeld(txtpfad);
    enterZuOk(txtpfad);

    connect(cmdpfad, &QPushButton::clicked, this, &rsichern::cmdpfad_Click);
    connect(cmdok, &QPushButton::clicked, this, &rsichern::cmdok_Click);
}

void rsichern::Form_Load()
{
    FormZentrieren(this);
    formularuebersetzen(this);
    Laden();
}

void rsichern::Laden()
{
    QSqlRecord b2;
    if (!betrieb2Lesen(b2))
        return;
    const auto v = PlantRow::wert(b2, QStringLiteral("Sicherungpfad"));
    if (!v)
        return;
    // The last backup's folder names the open plant's backup in it, which the restore takes.
    const QString ordner = v->toString().trimmed();
    // The flag only decides which kind of backup is looked for first; a missing or Null field
    // counts as not packed.
    const auto gepackt = PlantRow::wert(b2, QStringLiteral("Sicherungkomprimieren"));
    const QString datei = backupIn(ordner, gepackt && gepackt->toInt() != 0);
    txtpfad->setText(datei.isEmpty() ? ordner : datei);
}

QString rsichern::backupIn(const QString &ordner, bool gepacktZuerst)
{
    if (ordner.isEmpty() || istLaufwerk(ordner) || !QFileInfo(ordner).isDir())
        return {};
    const QString plant = QFileInfo(PlantDb::pfad()).fileName();
    // The archive comes first unless the swap puts the plain copy there; the loop returns the
    // first name that is found.
    QStringList namen{archivName(plant), plant};
    if (!gepacktZuerst)
        std::swap(namen[0], namen[1]);
    for (const QString &n : namen)
        if (const QString gefunden = Files::findNoCase(ordner, n); !gefunden.isEmpty())
            return gefunden;
    return {};
}

void rsichern::cmdpfad_Click()
{
    const QString meldung = QStringLiteral("Sie haben keine gültige Datenbank festgelegt!\n\n"
                                           "Die Datenbank muss eine Endung .0001 oder .zip haben.");
    QString start = txtpfad->text().trimmed();
    if (start.compare(Laufwerk, Qt::CaseInsensitive) == 0)
        start = laufwerk().ordner();
    // The folder of the backup named, or the nearest folder there is; never the program's own.
    if (QFileInfo(start).isFile())
        start = QFileInfo(start).absolutePath();
    // Climbs from a missing folder to the nearest parent that exists, for example from D:/a/b over
    // D:/a to D:/. The last condition ends the loop at a root, whose parent path is itself.
    while (!start.isEmpty() && !QFileInfo(start).isDir() && QFileInfo(start).absolutePath() != start)
        start = QFileInfo(start).absolutePath();
    if (!QFileInfo(start).isDir())
        start = File::userFolder();
    const QString wahl = dialogs().openFile(QStringLiteral("Datensicherung wählen"), start,
                                            QStringLiteral("Datensicherungen (*.zip *.ZIP *.0001 *.0000)"));
    if (wahl.trimmed().isEmpty()) {
        dialogs().message(meldung, g().MeldungTitel2, Dialogs::Icon::Critical);
        return;
    }
    txtpfad->setText(wahl.trimmed());
    // Four characters are enough for each ending: `.zip` becomes `.ZIP`, while `.0001` leaves
    // `0001`. The field is already filled by now, so a wrong choice has to empty it again.
    const QString ende = wahl.trimmed().right(4).toUpper();
    if (ende != u".ZIP" && ende != u"0001" && ende != u"0000") {
        txtpfad->clear();
        dialogs().message(meldung, g().MeldungTitel2, Dialogs::Icon::Critical);
    }
}

void rsichern::fileError(const Sicherung::Fehler &f, const QString &text)
{
    // A full disk gets a fixed message and `text` is not used; otherwise its %1 takes the number
    // and %2 the reason.
    if (f.festplatteVoll())
        dialogs().message(QStringLiteral("Ihre Festplatte ist voll."), g().MeldungTitel2, Dialogs::Icon::Critical);
    else
        dialogs().message(text.arg(f.nummer).arg(f.text), g().MeldungTitel5, Dialogs::Icon::Critical);
    Fehler = 1;
}

bool rsichern::stoppedBy(const Sicherung::Fehler &f)
{
    // A stop arrives in two ways: as the error of a step that broke off, or as a wish noticed
    // after a step that succeeded. Any other error is not turned into a stop, even if the user
    // asked for one meanwhile, so its reason still gets reported.
    if (f.abgebrochen() || (!f && stopGewuenscht())) {
        m_stopped = true;
        Fehler = 1;
    }
    // The member stays set until the next run, so after one stop each later call answers true,
    // whatever `f` holds.
    return m_stopped;
}

QString rsichern::workingPath(const QString &name) const
{
    // Needs `m_ordner` to be filled: with an empty one the name would resolve against the current
    // directory.
    return QDir(m_ordner).filePath(name);
}

void rsichern::ruecksicherung(const QString &arbeitskopie)
{
    const QString quelle = txtpfad->text().trimmed();
    const QString ziel = workingPath(arbeitskopie);
    Fehler = 0;
    // A leftover copy must go first; if it cannot be deleted, the run ends before the backup is
    // read.
    if (QFileInfo::exists(ziel) && !QFile::remove(ziel)) {
        fileError({Nummer::ZugriffVerweigert, QStringLiteral("Die Datei %1 kann nicht gelöscht werden").arg(ziel)},
                  QStringLiteral("Fehler %1 beim Rücksichern der Datenbank.\n%2"));
        return;
    }
    schritt(QStringLiteral(" Kopieren: ") + quelle, 0);
    Sicherung::Fehler f;
    if (!isFromDiskettes(quelle)) {
        // The run shares out one scale: copying takes 0 to 40, unpacking 40 to 80 and checking 80
        // to 100. A plain database has nothing to unpack, so it jumps from 40 to 80.
        StepProgress teil(m_fortschritt, QStringLiteral("Kopieren: ") + quelle, 0, 40);
        f = Sicherung::kopieren(quelle, ziel, &teil);
    } else {
        f = vonDiskettenLesen(namenBilden(quelle).datei, ziel, [](int k, bool beep) {
            if (beep)
                QApplication::beep();
            dialogs().message(QStringLiteral("Legen Sie bitte die Sicherungsdiskette %1 in das Laufwerk A.").arg(k),
                              g().MeldungTitel5, Dialogs::Icon::Information);
        });
    }
    // `stoppedBy` is asked only when there is an error, so a stop wish during a copy that still
    // succeeds is picked up by a later check.
    if (f && !stoppedBy(f))
        fileError(f, QStringLiteral("Fehler %1 beim Rücksichern der Datenbank.\n%2"));
}

Sicherung::Fehler rsichern::expandieren(const QString &arbeitskopie)
{
    // The user knows the archive they chose; its working copy is ours and hidden.
    const QString gewaehlt = txtpfad->text().trimmed();
    schritt(QStringLiteral(" Expandieren: ") + gewaehlt, 40);
    const Namen n = namenBilden(gewaehlt);
    // Unpacked beside the plant's folder and checked there; only a whole database replaces it.
    const QString neu = workingPath(n.ziel);
    StepProgress entpackt(m_fortschritt, QStringLiteral("Expandieren: ") + gewaehlt, 40, 80);
    // Errors go back unreported, as the caller's `abbruch` shows them, whereas `kopieren` reports
    // its own through `fileError`. An empty result can also mean a stop, which shows only in
    // `Fehler` and `m_stopped`.
    if (Sicherung::Fehler f = entpacken(workingPath(arbeitskopie), n.ziel, neu, gewaehlt, &entpackt))
        return f;
    schritt(QStringLiteral(" Prüfen: ") + gewaehlt, 80);
    StepProgress geprueft(m_fortschritt, QStringLiteral("Prüfen: ") + gewaehlt, 80, 100);
    if (Sicherung::Fehler f = datenbankPruefen(neu, n.ziel + QStringLiteral(" im Archiv ") + gewaehlt, &geprueft))
        return f;
    // The last moment a stop leaves the plant as it was.
    if (stoppedBy({}))
        return {};
    return ersetzen(neu, m_target);
}

void rsichern::kopieren(const QString &arbeitskopie)
{
    const QString kopie = workingPath(arbeitskopie);
    schritt(QStringLiteral(" Prüfen: ") + txtpfad->text().trimmed(), 80);
    StepProgress geprueft(m_fortschritt, QStringLiteral("Prüfen: ") + txtpfad->text().trimmed(), 80, 100);
    Sicherung::Fehler f = datenbankPruefen(kopie, txtpfad->text().trimmed(), &geprueft);
    // Covers a check that was broken off as well as a stop wish after a good one, so `ersetzen` is
    // reached after neither.
    if (stoppedBy(f))
        return;
    if (!f)
        f = ersetzen(kopie, m_target);
    if (f)
        fileError(f, QStringLiteral("Fehler %1 beim Kopieren der Datenbank.\n%2"));
}

void rsichern::cmdok_Click()
{
    const Globals &gl = g();
    Fehler = 0;
    // A folder stands for the open plant's backup in it.
    if (const QString datei = backupIn(txtpfad->text().trimmed(), true); !datei.isEmpty())
        txtpfad->setText(datei);
    const QString pfad = txtpfad->text();
    if (!gueltigeSicherung(pfad)) {
        Fehler = 1;
        dialogs().message(QStringLiteral("Sie haben keine gültige Datensicherung eines Betriebes ausgewählt."),
                          gl.MeldungTitel2, Dialogs::Icon::Critical);
        return;
    }
    const Namen n = namenBilden(pfad);
    const QString vorhanden = Files::findNoCase(gl.Datenpfad, n.ziel);
    if (!vorhanden.isEmpty()) {
        // Both questions default to No, and a No to the first skips the second. Leaving at that
        // point needs no cleaning up, since the box, the lock and the folder come later.
        auto frage = [&gl](const QString &text) {
            return dialogs().message(text, gl.MeldungTitel3, Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                                     Dialogs::Answer::No) == Dialogs::Answer::Yes;
        };
        if (!frage(QStringLiteral("Wollen Sie das BF-Jahr ") + n.bfJahr + QStringLiteral(" des Betriebes ") +
                   n.betrieb + QStringLiteral(" mit der Datensicherung überschreiben?")) ||
            !frage(QStringLiteral("Sind Sie wirklich absolut sicher, dass Sie das vorhandene BF-Jahr ") + n.bfJahr +
                   QStringLiteral(" des Betriebes ") + n.betrieb +
                   QStringLiteral(" mit der Datensicherung überschreiben wollen?")))
            return;
    }
    // The existing plant keeps its name; a new one takes the name of the backup.
    m_target = vorhanden.isEmpty() ? QDir(gl.Datenpfad).filePath(n.ziel) : vorhanden;

    laufBeginnen({cmdok, cmdabbrechen, cmdpfad});
    // Every step before the plant's replacement works on copies of the run's own, so the box
    // offers "Abbrechen" throughout.
    m_stopped = false;
    std::optional<ProgressDisplay> box(std::in_place, QStringLiteral("Rücksichern"), true);
    m_fortschritt = &*box;
    // `m_fortschritt` points into the optional, so it is cleared before the box is destroyed.
    const auto boxZu = [&] {
        m_fortschritt = nullptr;
        box.reset();
    };
    Upcall::closeReportConnections();
    const QString nicht =
        QStringLiteral("ACHTUNG: Das BF-Jahr ") + n.bfJahr + QStringLiteral(" wurde NICHT wiederhergestellt.");
    const auto protokoll = [&](bool ok) {
        ProtokollSchreiben((ok ? QStringLiteral("Rücksicherung: %1 aus %2")
                               : QStringLiteral("Rücksicherung NICHT ausgeführt: %1 aus %2"))
                               .arg(QFileInfo(m_target).fileName(), QDir::toNativeSeparators(pfad.trimmed())));
    };
    // The plant stays as it was: the message says so with the reason.
    auto abbruch = [&](const Sicherung::Fehler &f) {
        // This way out does not reach `accept`, so the dialog is not closed by it and the user can
        // choose another backup.
        boxZu();
        laufEnde();
        protokoll(false);
        dialogs().message(
            (f.festplatteVoll()
                 ? QStringLiteral("Ihre Festplatte ist voll.")
                 : QStringLiteral("Fehler %1 beim Rücksichern der Daten.\n\n%2.").arg(f.nummer).arg(f.text)) +
                QStringLiteral("\n\n") + nicht,
            gl.MeldungTitel2, Dialogs::Icon::Critical);
    };
    // Nobody may have the plant open while it is replaced: a workstation left on the old file
    // could not save any more.
    DbError gesperrt;
    // The local owns the lock until the function returns, so it covers copying, checking and
    // replacing on every path out.
    const std::unique_ptr<FileLock> allein = PlantDb::lockExclusive(m_target, &gesperrt);
    if (gesperrt)
        return abbruch({Nummer::ZugriffVerweigert, gesperrt.text});
    // The copies of the run live in the run's own folder (never under a name of the data
    // folder, where "r" + a name can be another plant), and go whatever the outcome.
    m_ordner = File::temporaryFolder();
    if (m_ordner.isEmpty())
        return abbruch({Nummer::PfadZugriffsfehler,
                        QStringLiteral("Im Datenpfad %1 kann kein Ordner angelegt werden").arg(gl.Datenpfad)});
    // Declared after the lock, so the copies are removed before the lock is released. A plain
    // database leaves nothing unpacked under `n.ziel`; removing a missing file merely returns
    // false.
    const auto aufraeumen = qScopeGuard([&] {
        QFile::remove(workingPath(n.arbeitskopie));
        QFile::remove(workingPath(n.ziel));
    });
    Fehler = 0;
    ruecksicherung(n.arbeitskopie);
    if (Fehler == 0) {
        if (n.archiv) {
            // A stop does not go to `abbruch`: `stoppedBy` sets `Fehler`, and the run continues to
            // the common ending below.
            if (const Sicherung::Fehler f = expandieren(n.arbeitskopie); f && !stoppedBy(f))
                return abbruch(f);
        } else {
            kopieren(n.arbeitskopie);
        }
    }
    boxZu();
    laufEnde();
    protokoll(Fehler == 0);
    // `m_stopped` has to be tested first, because a stop also sets `Fehler` to 1 and would
    // otherwise read as a plain failure.
    dialogs().message(m_stopped    ? QStringLiteral("Die Rücksicherung wurde abgebrochen. ") + nicht
                      : Fehler == 1 ? nicht
                                    : QStringLiteral("Das BF-Jahr ") + n.bfJahr +
                                          QStringLiteral(" wurde ordnungsgemäß wiederhergestellt."),
                      gl.MeldungTitel5, Dialogs::Icon::Information);
    accept();
}
