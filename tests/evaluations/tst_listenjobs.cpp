// The long jobs on a plant of two busy years: the list prints of the evaluations, each to PDF and
// to XLS, and the jobs on the plant's file (backup, restore, compaction). In every phase (for a
// list the rows read, laid out, the file written) the job's box shows a change at least every
// second, and an "Abbrechen" there ends the job within a second, without a file of its own left
// and, where it would replace the plant, with the plant the file it was.
#include "support/phasebox.h"
#include "support/windowfixture.h"

#include "common/file.h"
#include "common/texte.h"
#include "evaluations/ausbefuellungen.h"
#include "evaluations/auskunden.h"
#include "evaluations/auslagerbewegung.h"
#include "evaluations/ausumsaetze.h"
#include "evaluations/auswiegungen.h"
#include "operations/ausvertraege.h"
#include "common/plantdb.h"
#include "plant/plantopening.h"
#include "plant/rsichern.h"
#include "plant/sichern.h"
#include "plant/sicherung.h"
#include "platform/globals.h"
#include "platform/report/reportengine.h"
#include "platform/report/reporttexts.h"
#include "reports/druckschalter.h"
#include "reports/reporthost.h"
#include "common/upcalls.h"
#include "platform/db.h"
#include "platform/filelock.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"
#include "weighing/importwaage.h"
#include "weighing/sourcedatabase.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <sys/stat.h>
#include <memory>

namespace {

// The kind of job travels through the test table as a plain int; fileJobs compares that int with
// these values and casts it back only for its switch.
enum FileJob { Backup, PackedBackup, Restore, PackedRestore, Compaction };

using Fenster = std::function<std::unique_ptr<Zeitraumauswertung>()>;

// Gives a maker instead of a window, so the table rows can be built without opening one; the
// window comes into being in the test body. W has to derive from Zeitraumauswertung, or the
// returned pointer does not convert.
template <class W>
Fenster fenster()
{
    return [] { return std::make_unique<W>(); };
}

} // namespace

// The cells share one plant and one pattern: watchPhases sets up the watch and returns the log,
// the timer starts just before the click, the click runs the job, the progress box factory is
// taken off, and the log is then judged by phaseFigures and, for a stopped cell, phaseStopHeld. An
// empty stopAt means the job runs whole.
class tst_listenjobs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_ordner;
    // Path of the plant file handed to the fixture as its template: the one named by the
    // environment, or one made inside m_ordner.
    QString m_betrieb;
    // Built at the end of the plant's making in initTestCase and reset in cleanupTestCase, so it
    // is gone before m_ordner deletes its folder.
    std::unique_ptr<WindowFixture> m_anlage;

    // The folder the prints write to. A print cell empties it before its click, because printCell
    // counts what lies there: one file after a whole run, none after a stopped one.
    QDir exporte() const { return QDir(File::inProgramFolder(File::Exporte)); }

private slots:
    // A check that fails here makes Qt Test skip the test cells, so they can rely on an open
    // plant, the report templates and the text provider.
    void initTestCase()
    {
        // FERMO_JOBS_PLANT names a plant made before by make_plant for the same moment (the run on
        // twenty years); without it the test makes its plant of two years.
        m_betrieb = qEnvironmentVariable("FERMO_JOBS_PLANT");
        if (!m_betrieb.isEmpty()) {
            QVERIFY2(QFileInfo(m_betrieb).isFile(), qPrintable(m_betrieb));
        } else {
            m_betrieb = m_ordner.filePath(QStringLiteral("Phasen.0001"));
            // The process object is local: where the wait below runs out, leaving the function
            // kills the program instead of letting it write on into the temporary folder.
            QProcess p;
            p.start(QStringLiteral(FERMO_MAKE_PLANT),
                    {QStringLiteral("phases"),
                     QDir(QStringLiteral(FERMO_TEMPLATE_FOLDER)).filePath(QStringLiteral("Stammdaten Biogas Deutschland.0000")),
                     m_betrieb, QStringLiteral("2026-03-15T10:00")});
            // Waits two minutes at most. The result is also false where the program could not be
            // started, so the exit code below is read only after a real end.
            QVERIFY(p.waitForFinished(120000));
            QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        }
        WindowFixture::Options o;
        o.vorlage = m_betrieb;
        // The clock of the fixture stands 23 hours after the moment the plant is made for (15
        // March 10:00 to 16 March 9:00), so the plant's data lie just behind "now".
        o.jetzt = QDateTime(QDate(2026, 3, 16), QTime(9, 0));
        m_anlage = std::make_unique<WindowFixture>(QStringList{}, o);
        Globals &gl = g();
        // Has to be set before the fill in the next line, which takes the report templates from
        // this folder.
        gl.installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
        File::fillFromInstallFolder({File::Reporte});
        QDir(gl.Programmpfad).mkpath(QStringLiteral("eigene"));
        // The path ends in a slash, as filePath leaves none at its end.
        gl.Auswertungspfad = QDir(gl.Programmpfad).filePath(QStringLiteral("eigene")) + u'/';
        ReportHost::reset();
        // The box's texts as the program reads them.
        Report::setTextProvider([](const QString &form, const QString &element, const QString &property) {
            return Texte::textOrEmpty(form, element, QString(), property);
        });
    }
    void cleanupTestCase()
    {
        // Comes first, while everything the cells worked with still stands. The text provider and
        // the box factory are static hooks that would outlive this object, so they are emptied
        // before the fixture goes.
        printPhaseTable();
        Report::setTextProvider({});
        ReportHost::reset();
        Report::ReportEngine::setProgressBoxFactory({});
        m_anlage.reset();
    }

    void phasen_data()
    {
        // The table is the product of four lists, two formats and four endings, 32 rows in all,
        // with names such as "turnover XLS stopped writing".
        QTest::addColumn<Fenster>("neu");
        QTest::addColumn<int>("modus");
        QTest::addColumn<QString>("stopAt");
        const struct
        {
            const char *name;
            Fenster neu;
        } listen[] = {{"stock movements", fenster<AusLagerbewegung>()},
                      {"turnover", fenster<AusUmsaetze>()},
                      {"weighings", fenster<AusWiegungen>()},
                      {"fillings", fenster<AusBefuellungen>()}};
        const struct
        {
            const char *name;
            // The beginning of a step line as the box shows it. It is kept as UTF-8 bytes and
            // turned into a QString when the row is added.
            const char *stopAt;
        } phasen[] = {{"whole", ""},
                      {"stopped reading", "Daten werden gelesen"},
                      {"stopped in the rows", "Zeile"},
                      {"stopped writing", "Datei wird geschrieben"}};
        for (const auto &l : listen)
            for (const int modus : {Ausgabemodus::Pdf, Ausgabemodus::Excel})
                for (const auto &ph : phasen)
                    QTest::addRow("%s %s %s", l.name, modus == Ausgabemodus::Pdf ? "PDF" : "XLS", ph.name)
                        << l.neu << modus << QString::fromUtf8(ph.stopAt);
    }
    void phasen()
    {
        QFETCH(Fenster, neu);
        QFETCH(int, modus);
        QFETCH(QString, stopAt);
        // Files of the cell before would spoil the count in printCell.
        for (const QString &f : exporte().entryList(QDir::Files))
            QFile::remove(exporte().filePath(f));
        // Handed to watchPhases before it is started. It starts directly before the click, so
        // making the window and choosing the rows do not count as time of the job.
        QElapsedTimer klick;
        const auto verlauf = watchPhases(stopAt, klick, false);
        {
            // The inner block ends the window's life before printCell judges the run. The click
            // has to return with the job finished, as the log and the export folder are read
            // straight after it.
            std::unique_ptr<Zeitraumauswertung> w = neu();
            w->show();
            QCoreApplication::processEvents();
            w->cmdAlle_Click();
            klick.start();
            w->druck->cboLL_Click(modus);
        }
        printCell(*verlauf, {"Daten werden gelesen", "Zeile", "Datei wird geschrieben"});
    }

    // The labels and form letters of the address evaluation, of all addresses to PDF: read,
    // printed and written under the box as a list is.
    void addressPrints_data()
    {
        // Eight rows: labels and form letters, each run whole and stopped in three phases. Both
        // kinds use the same step texts.
        QTest::addColumn<bool>("letters");
        QTest::addColumn<QString>("stopAt");
        for (const bool letters : {false, true}) {
            const char *name = letters ? "form letters" : "labels";
            QTest::addRow("%s whole", name) << letters << QString();
            QTest::addRow("%s stopped reading", name) << letters << "Daten werden gelesen";
            QTest::addRow("%s stopped printing", name) << letters << "Etikett";
            QTest::addRow("%s stopped writing", name) << letters << "Datei wird geschrieben";
        }
    }
    void addressPrints()
    {
        QFETCH(bool, letters);
        QFETCH(QString, stopAt);
        for (const QString &f : exporte().entryList(QDir::Files))
            QFile::remove(exporte().filePath(f));
        QElapsedTimer klick;
        const auto verlauf = watchPhases(stopAt, klick, false);
        {
            AusKunden w;
            w.show();
            QCoreApplication::processEvents();
            (letters ? w.opt2 : w.opt3)->click();
            // The filter entry is chosen by its position, so a change in the order of the entries
            // changes what this cell prints. It is set before the timer starts.
            w.cboFilter->setCurrentIndex(2);
            klick.start();
            w.druck->cboLL_Click(Ausgabemodus::Pdf);
        }
        // "Etikett" is expected for the form letters too, since both go through the same printing
        // step.
        printCell(*verlauf, {"Daten werden gelesen", "Etikett", "Datei wird geschrieben"});
    }

    // The grouped contract list to PDF and XLS: its lines read, printed and written under the
    // box as a list's rows are.
    void groupedContracts_data()
    {
        // Eight rows: two formats, each run whole and stopped in three phases.
        QTest::addColumn<int>("modus");
        QTest::addColumn<QString>("stopAt");
        for (const int modus : {Ausgabemodus::Pdf, Ausgabemodus::Excel}) {
            const char *name = modus == Ausgabemodus::Pdf ? "PDF" : "XLS";
            QTest::addRow("%s whole", name) << modus << QString();
            QTest::addRow("%s stopped reading", name) << modus << "Daten werden gelesen";
            QTest::addRow("%s stopped in the lines", name) << modus << "Zeile";
            QTest::addRow("%s stopped writing", name) << modus << "Datei wird geschrieben";
        }
    }
    void groupedContracts()
    {
        QFETCH(int, modus);
        QFETCH(QString, stopAt);
        // The contracts have to be in the plant before the window opens and the list is read. Only
        // the first cell inserts them.
        seedContracts();
        // A failed QVERIFY returns only from the function it stands in, so a failure inside
        // seedContracts would not end this cell without the check.
        if (QTest::currentTestFailed())
            return;
        for (const QString &f : exporte().entryList(QDir::Files))
            QFile::remove(exporte().filePath(f));
        QElapsedTimer klick;
        const auto verlauf = watchPhases(stopAt, klick, false);
        {
            AusVertraege w;
            w.show();
            QCoreApplication::processEvents();
            w.cboLLFilter->setCurrentIndex(
                w.cboLLFilter->findText(QStringLiteral("Vorgänge_Vertraege_Liste_Gruppierung")));
            // findText gives -1 where the list is missing from the box, and setting that index
            // leaves nothing chosen; the check ends the cell before it clicks with no list.
            QVERIFY(w.cboLLFilter->currentIndex() >= 0);
            klick.start();
            w.druck->cboLL_Click(modus);
        }
        printCell(*verlauf, {"Daten werden gelesen", "Zeile", "Datei wird geschrieben"});
    }

    void fileJobs_data()
    {
        QTest::addColumn<int>("job");
        QTest::addColumn<QString>("stopAt");
        const struct
        {
            const char *name;
            FileJob job;
            // The phases differ in number, so a job gets one row for the whole run and one for
            // each phase: 4, 5, 3, 4 and 4 rows, 20 in all.
            QStringList phases;
        } jobs[] = {{"backup", Backup, {"Reorganisieren", "Momentaufnahme", "Kopieren"}},
                    {"packed backup", PackedBackup, {"Reorganisieren", "Momentaufnahme", "Komprimieren", "Kopieren"}},
                    {"restore", Restore, {"Kopieren", "Prüfen"}},
                    {"packed restore", PackedRestore, {"Kopieren", "Expandieren", "Prüfen"}},
                    {"compaction", Compaction, {"Datenbank kopieren", "Kopie prüfen", "Datenbank ersetzen"}}};
        for (const auto &j : jobs) {
            QTest::addRow("%s whole", j.name) << int(j.job) << QString();
            for (const QString &ph : j.phases)
                QTest::addRow("%s stopped in %s", j.name, qPrintable(ph)) << int(j.job) << ph;
        }
    }
    // Remembers the state of the plant and of the target folder, runs the job through its own form
    // or function with the dialogs answered by script, and compares afterwards. A whole run is
    // judged by its result, a stopped one by nothing having changed.
    void fileJobs()
    {
        QFETCH(int, job);
        QFETCH(QString, stopAt);
        const QString plant = PlantDb::pfad();
        const QString name = QFileInfo(plant).fileName();
        // A backup's target; the backup a restore reads, made from the plant before the click (a
        // folder of its own for each kind, made once: the plant keeps its rows through the cells).
        QTemporaryDir target;
        // Two flags span the four backup and restore jobs: packed picks the file name and the way
        // the source is made, restore picks the folder. A packed restore, for example, reads from
        // "packed" below m_restoreSources.
        const bool packed = job == PackedBackup || job == PackedRestore;
        const bool restore = job == Restore || job == PackedRestore;
        const QDir folder(restore ? m_restoreSources.filePath(packed ? QStringLiteral("packed") : QStringLiteral("plain"))
                                  : target.path());
        const QString backup = folder.filePath(packed ? Sicherung::archivName(name) : name);
        // Only the first restore cell of a kind gets in here; the later ones find the file and
        // read it again.
        if (restore && !QFileInfo::exists(backup)) {
            // The copy is made in a side folder under the plant's own name and moved or packed
            // from there. If the copying fails, no plain backup exists under the final name that a
            // later cell would take for a finished one.
            const QString copy = m_restoreSources.filePath(QStringLiteral("kopie/") + name);
            QVERIFY(QDir().mkpath(QFileInfo(copy).absolutePath()));
            QVERIFY(QDir().mkpath(folder.path()));
            // The copy and the packing below hand back a value that converts to true on an error,
            // hence the negation.
            QVERIFY(!kompaktKopieren(plant, copy));
            if (packed) {
                QVERIFY(!Sicherung::archivieren(copy, backup));
                QFile::remove(copy);
            } else {
                QVERIFY(QFile::rename(copy, backup));
            }
            // Leaves the side folder gone, so that the other kind of backup starts with an empty
            // one.
            QVERIFY(QDir(m_restoreSources.filePath(QStringLiteral("kopie"))).removeRecursively());
        }
        // Taken after the restore source is made and before the click, so the comparison at the
        // end covers the job alone.
        const QByteArray before = fileHash(plant);
        const quint64 inodeBefore = inode(plant);
        // Hidden files are listed too, so that a half-written file under a dotted name would show
        // up. For a backup the folder is new and the list is empty.
        const QStringList backupFolder = folder.entryList(QDir::Files | QDir::Hidden);

        QElapsedTimer klick;
        const auto verlauf = watchPhases(stopAt, klick, true);
        ScriptedDialogs &d = m_anlage->dialogs();
        // Drops what earlier cells left, so that the count of pending messages further down speaks
        // of this cell only.
        d.clear();
        const bool stopped = !stopAt.isEmpty();
        switch (FileJob(job)) {
        case Backup:
        case PackedBackup: {
            sichern frm;
            frm.Form_Load();
            frm.txtpfad->setText(target.path());
            frm.chkkomprimieren->setChecked(packed);
            // The answers are queued before the click, because the dialogs come up while
            // cmdok_Click is still running. The expected text depends on whether the cell stops
            // the job.
            d.expectMessage(Dialogs::Answer::Ok, stopped ? QStringLiteral("Die Sicherung wurde abgebrochen.")
                                                         : QStringLiteral("wurde ordnungsgemäß gesichert."));
            klick.start();
            frm.cmdok_Click();
            break;
        }
        case Restore:
        case PackedRestore: {
            rsichern frm;
            frm.Form_Load();
            frm.txtpfad->setText(backup);
            // Both questions come before the work starts, so they are expected in stopped cells as
            // well; only the closing message differs.
            d.expectMessage(Dialogs::Answer::Yes, QStringLiteral("Wollen Sie das BF-Jahr"));
            d.expectMessage(Dialogs::Answer::Yes, QStringLiteral("absolut sicher"));
            d.expectMessage(Dialogs::Answer::Ok, stopped ? QStringLiteral("Die Rücksicherung wurde abgebrochen.")
                                                         : QStringLiteral("wurde ordnungsgemäß wiederhergestellt."));
            klick.start();
            frm.cmdok_Click();
            break;
        }
        case Compaction: {
            // Only a stopped compaction has a message to answer. A whole one is expected to end
            // silently with fehler at 0, a stopped one sets it to 1.
            if (stopped)
                d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("Die Reorganisation wurde abgebrochen"));
            int fehler = 0;
            klick.start();
            DatenbankReorganisieren(fehler);
            QCOMPARE(fehler, stopped ? 1 : 0);
            break;
        }
        }
        // Taken off before the checks, since a failing check leaves the function at once and would
        // carry this cell's watch into the next one.
        Report::ReportEngine::setProgressBoxFactory({});
        // A message that was expected but did not come stays pending; the texts that were shown
        // are printed with the failure.
        QVERIFY2(d.pending() == 0, qPrintable(d.texts().join(u'\n')));
        phaseFigures(*verlauf);
        if (QTest::currentTestFailed())
            return;
        // Nothing of the run stays in its own folder, stopped or not.
        QCOMPARE(runLeftovers(), QStringList());
        const bool backupJob = job == Backup || job == PackedBackup;
        const QStringList afterwards = folder.entryList(QDir::Files | QDir::Hidden);
        // A whole backup leaves exactly one file in the target, under the expected name. A whole
        // restore or compaction puts a new file in the plant's place, which shows in a changed
        // inode.
        if (!stopped) {
            if (backupJob)
                QCOMPARE(afterwards, QStringList{QFileInfo(backup).fileName()});
            else
                QVERIFY(inode(plant) != inodeBefore);
            return;
        }
        phaseStopHeld(*verlauf);
        if (QTest::currentTestFailed())
            return;
        // A stopped backup leaves its target as it was; a stopped restore or compaction leaves the
        // plant the very file it was.
        QCOMPARE(afterwards, backupFolder);
        // Both comparisons are needed: the inode alone would miss a change written into the same
        // file, the hash alone would miss a replacement by a file of equal content.
        if (!backupJob) {
            QCOMPARE(inode(plant), inodeBefore);
            QCOMPARE(fileHash(plant), before);
        }
    }

    // The takeover of the older axle-scale program's data, from a stand-in of its database of a
    // few busy years into a new plant made from the template: the source opened, each of its
    // tables read (the weighings sorted before their first row), each step's rows written. Run
    // whole, every row is in the plant; stopped in any phase, the plant is the very file it was.
    void scaleTakeover_data()
    {
        // Qt Test turns a plain literal into a QString from UTF-8, so the umlauts arrive intact.
        // The texts are beginnings of step lines; those ending in an open bracket leave out what
        // follows it.
        QTest::addColumn<QString>("stopAt");
        QTest::newRow("whole") << QString();
        QTest::newRow("stopped opening the source") << "Quelldatenbank öffnen";
        QTest::newRow("stopped reading the addresses") << "Quelle lesen: Adressen";
        QTest::newRow("stopped writing the addresses") << "Tabelle: Kunden importieren (";
        QTest::newRow("stopped reading the readings") << "Quelle lesen: MesswerteTM";
        QTest::newRow("stopped reading the weighings") << "Quelle lesen: Wiegungen";
        QTest::newRow("stopped writing the weighings") << "Tabelle: Wiegung importieren (";
    }
    void scaleTakeover()
    {
        QFETCH(QString, stopAt);
        fillScaleSource();
        if (QTest::currentTestFailed())
            return;
        // The takeover's plant stands in for the phases plant until the cell ends.
        Globals &gl = g();
        // Kept for the guard below, which makes this plant the current one again.
        const QString phasesPlant = gl.Betriebsdatei;
        const QString datei = QStringLiteral("waage.0001");
        // Globals gets the bare file name, while the file operations here use the full path in the
        // data folder.
        const QString plant = QDir(gl.Datenpfad).filePath(datei);
        const auto beenden = upcalls().programmBeenden;
        QList<int> beendet;
        // Runs on every way out, a failed check included. The window is closed before the
        // database, and the database before its file is removed. The guard is declared after
        // beendet and so runs before that list dies; the replaced upcall holds a reference to it
        // and must be put back by then.
        const auto zurueck = qScopeGuard([&] {
            Report::ReportEngine::setProgressBoxFactory({});
            WindowFactory::close(WindowName::ScaleTakeover);
            QCoreApplication::processEvents();
            PlantDb::schliessen();
            gl.Betriebsdatei = phasesPlant;
            StandardwerteLaden();
            QFile::remove(plant);
            QFile::remove(FileLock::lockFileFor(QFileInfo(plant).absoluteFilePath()));
            upcalls().programmBeenden = beenden;
        });
        // The phases plant is closed before the current plant is switched, so that no connection
        // to it stays open under the new name.
        PlantDb::schliessen();
        // QFile::copy does not overwrite, so a file left in this place would make the copy fail.
        QFile::remove(plant);
        QVERIFY(QFile::copy(QDir(QStringLiteral(FERMO_TEMPLATE_FOLDER))
                                .filePath(QStringLiteral("Stammdaten Biogas Deutschland.0000")),
                            plant));
        // The copy takes over the permissions of the template; where that is read-only, the
        // takeover could not write without this.
        QFile::setPermissions(plant, QFile::ReadOwner | QFile::WriteOwner);
        gl.Betriebsdatei = datei;
        // A finished takeover asks for the program to end. Here the call is only recorded with its
        // code, and the test goes on.
        upcalls().programmBeenden = [&beendet](int f) {
            beendet << f;
            return true;
        };
        const QByteArray before = fileHash(plant);

        // Has to come before the open below, which finds the window by its name.
        importWaageRegistrieren();
        auto *w = qobject_cast<ImportWaage *>(WindowFactory::open(WindowName::ScaleTakeover));
        QVERIFY(w);
        QCoreApplication::processEvents();
        // The path names the folder that holds the source, not the database file itself.
        w->txtpfad->setText(m_scaleSource.path());
        ScriptedDialogs &d = m_anlage->dialogs();
        d.clear();
        const bool stopped = !stopAt.isEmpty();
        d.expectMessage(Dialogs::Answer::Ok,
                        stopped ? QStringLiteral("Die Datenübernahme wurde abgebrochen; der Betrieb ist unverändert.")
                                : QStringLiteral("Die Datenübernahme ist abgeschlossen"));
        QElapsedTimer klick;
        const auto verlauf = watchPhases(stopAt, klick, true);
        klick.start();
        w->cmdok_Click();
        Report::ReportEngine::setProgressBoxFactory({});
        QVERIFY2(d.pending() == 0, qPrintable(d.texts().join(u'\n')));
        phaseFigures(*verlauf);
        if (QTest::currentTestFailed())
            return;
        if (!stopped) {
            // The program was asked to end exactly once, with code 0.
            QCOMPARE(beendet, QList<int>{0});
            // Looks for a step line of five phases in the log. startsWith is used because a line
            // may go on after the text, for instance behind the open bracket.
            for (const char *phase : {"Quelldatenbank öffnen", "Quelle lesen: Adressen", "Tabelle: Kunden importieren (",
                                      "Quelle lesen: Wiegungen", "Tabelle: Wiegung importieren ("}) {
                const QString anfang = QString::fromUtf8(phase);
                QVERIFY2(std::any_of(verlauf->schritte.cbegin(), verlauf->schritte.cend(),
                                     [&](const QString &s) { return s.startsWith(anfang); }),
                         qPrintable(anfang + u':' + verlauf->schritte.join(u'|')));
            }
            // Four counts joined into one string are compared at once, here
            // "60000/12000/48000/3000". The LIKE keeps customers that do not come from the
            // source's addresses out of the last figure.
            QCOMPARE(WindowFixture::wert(QStringLiteral("SELECT (SELECT COUNT(*) FROM Wiegungen) || '/' || "
                                                        "(SELECT COUNT(*) FROM Gewichte) || '/' || "
                                                        "(SELECT COUNT(*) FROM MesswerteWaage) || '/' || "
                                                        "(SELECT COUNT(*) FROM Kunden WHERE Namenszeile LIKE 'Lieferant %')"))
                         .toString(),
                     m_scaleCounts);
            return;
        }
        phaseStopHeld(*verlauf);
        if (QTest::currentTestFailed())
            return;
        // A stopped takeover must not ask for the program to end.
        QVERIFY(beendet.isEmpty());
        // Closed first, so that the hash is taken of a file no connection of the program still has
        // open.
        PlantDb::schliessen();
        QCOMPARE(fileHash(plant), before);
    }

private:
    // The stand-in of the older program's database the takeover's cells read, made once.
    void fillScaleSource()
    {
        // The counts double as the mark that the source exists: they are set as the last step,
        // after the commit.
        if (!m_scaleCounts.isEmpty())
            return;
        const QString connection = QStringLiteral("waagequelle_test");
        QVERIFY(m_scaleSource.isValid());
        if (const DbError e = standInAnlegen(m_scaleSource.filePath(QStringLiteral("waage.mdb")), connection))
            QFAIL(qPrintable(e.text));
        // db and q are declared after this guard and are therefore destroyed before it closes the
        // connection. Qt wants no database or query object left in use when a connection is
        // removed.
        const auto schliessen = qScopeGuard([&] { Db::close(connection); });
        QSqlDatabase db = Db::connection(connection);
        // All rows go into one transaction; with a commit for each of the more than 120000 inserts
        // the filling would take far longer.
        QVERIFY(db.transaction());
        QSqlQuery q(db);
        // Prepares the statement once and runs it n times with the values werte gives for 0 to
        // n-1. Values are bound by position, so the list must follow the order of the question
        // marks.
        const auto rows = [&](const QString &sql, int n, const std::function<QVariantList(int)> &werte) {
            QVERIFY2(q.prepare(sql), qPrintable(q.lastError().text()));
            for (int i = 0; i < n; ++i) {
                const QVariantList v = werte(i);
                for (int c = 0; c < v.size(); ++c)
                    q.bindValue(c, v[c]);
                QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            }
        };
        constexpr int Adressen = 3000, Artikel = 80, Fahrzeuge = 60, Schlaege = 400, Kurven = 4, Messwerte = 2000,
                      Wiegungen = 60000;
        rows(QStringLiteral("INSERT INTO Einstellungen (Name) VALUES (?)"), 1,
             [](int) { return QVariantList{QStringLiteral("Hof Altdaten")}; });
        rows(QStringLiteral("INSERT INTO Adressen (nummer, Aktiv, Name, Anschrift1, Anschrift2) VALUES (?, 1, ?, ?, ?)"),
             Adressen, [](int i) {
                 return QVariantList{i + 1, QStringLiteral("Lieferant %1").arg(i + 1),
                                     QStringLiteral("Feldweg %1").arg(i % 90), QStringLiteral("4020 Linz")};
             });
        rows(QStringLiteral("INSERT INTO Artikel (nummer, Aktiv, bezeichnung) VALUES (?, 1, ?)"), Artikel,
             [](int i) { return QVariantList{i + 1, QStringLiteral("Frucht %1").arg(i + 1)}; });
        rows(QStringLiteral("INSERT INTO Fahrzeuge (nummer, Aktiv, bezeichnung, Eigengewicht) VALUES (?, 1, ?, ?)"),
             Fahrzeuge, [](int i) { return QVariantList{i + 1, QStringLiteral("Anhänger %1").arg(i + 1), 4000 + i}; });
        rows(QStringLiteral("INSERT INTO \"Schläge\" (nummer, Aktiv, bezeichnung, \"Fläche\") VALUES (?, 1, ?, ?)"),
             Schlaege, [](int i) { return QVariantList{i + 1, QStringLiteral("Acker %1").arg(i + 1), 1.5 + i % 7}; });
        rows(QStringLiteral("INSERT INTO Zuordnungen (nummer, Aktiv, bezeichnung) VALUES (?, 1, ?)"), 20,
             [](int i) { return QVariantList{i + 1, QStringLiteral("Fuhre %1").arg(i + 1)}; });
        rows(QStringLiteral("INSERT INTO Kalibrierung (Lnummer, Aktiv, Nummer, Bezeichnung) VALUES (?, 1, ?, ?)"), Kurven,
             [](int i) { return QVariantList{i + 1, 900 + i, QStringLiteral("Kurve %1").arg(i + 1)}; });
        // Ten points for each curve: i = 13 gives curve 2, reading 3 and moisture 13. The curve
        // number refers to the Lnummer given in the insert above.
        rows(QStringLiteral("INSERT INTO Kalibrierungswerte (Kalibrierung, Messwert, Feuchtigkeit) VALUES (?, ?, ?)"),
             Kurven * 10, [](int i) { return QVariantList{i / 10 + 1, i % 10, 10 + i % 10}; });
        rows(QStringLiteral("INSERT INTO MesswerteTM (Lnummer, Datum, Zeit, Messwert) VALUES (?, ?, ?, ?)"), Messwerte,
             [](int i) {
                 // Four readings a day over 500 days. i = 6 gives 2 January 2018 and the time text
                 // "100000"; the earlier hours come out with five digits, without a leading zero.
                 return QVariantList{i + 1, QDate(2018, 1, 1).addDays(i / 4).toString(QStringLiteral("yyyyMMdd")),
                                     QStringLiteral("%1").arg(80000 + i % 4 * 10000), 20 + i % 40};
             });
        // Weighings in a shuffled order of their numbers, every tenth with two axles of four
        // points each; about them the masters and readings they name.
        int achsen = 0, punkte = 0;
        rows(QStringLiteral("INSERT INTO Wiegungen (lnummer, nummer, Aktiv, Datum, Zeit, Gesamtgewicht, Leergewicht, "
                            "Adressenummer, artikelnummer, Fahrzeug1nummer, Schlagnummer, Zuordnungnummer, "
                            "Fkalibrierung, MesswerteTM, FTM, Anmerkung) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                            "?, ?, ?, ?)"),
             Wiegungen, [&](int i) {
                 // True for i = 0, 10, 20 and so on, which are the rows with lnummer 1, 11, 21.
                 // The axle rows below compute the same numbers, so the two formulas have to be
                 // changed together.
                 const bool mitAchsen = i % 10 == 0;
                 return QVariantList{i + 1,
                                     (qint64(i) * 7919) % Wiegungen + 1,
                                     QDate(2018, 1, 1).addDays(i / 20).toString(QStringLiteral("yyyyMMdd")),
                                     QStringLiteral("%1").arg(70000 + i % 100 * 100),
                                     20000 + i % 5000,
                                     8000,
                                     QString::number(i % Adressen + 1),
                                     QString::number(i % Artikel + 1),
                                     i % Fahrzeuge + 1,
                                     i % Schlaege + 1,
                                     i % 20 + 1,
                                     mitAchsen ? QVariant(i % Kurven + 1) : QVariant(),
                                     mitAchsen ? QVariant(i % Messwerte + 1) : QVariant(),
                                     mitAchsen ? QVariant(30.5) : QVariant(),
                                     QStringLiteral("Fuhre %1 vom Feld").arg(i)};
             });
        rows(QStringLiteral("INSERT INTO Gewichte (lnummer, Wiegung, Achse, Gewicht, Messverfahren, Ok, "
                            "anzahlmesspunkte) VALUES (?, ?, ?, ?, 20, 1, 4)"),
             Wiegungen / 10 * 2, [&](int i) {
                 ++achsen;
                 // Two axles for each weighing that has them: i = 0 and 1 belong to weighing 1, i
                 // = 2 and 3 to weighing 11, with axle numbers 1 and 2.
                 return QVariantList{i + 1, i / 2 * 10 + 1, i % 2 + 1, 9000 + i % 3000};
             });
        rows(QStringLiteral("INSERT INTO Messwerte (Gewicht, status, Messwert, l1, l2, Zeit) VALUES (?, 0, ?, 0, 1, ?)"),
             Wiegungen / 10 * 2 * 4, [&](int i) {
                 ++punkte;
                 // Four points for each axle row: i = 0 to 3 belong to axle row 1, i = 4 to 7 to
                 // row 2, with times 0, 10, 20 and 30.
                 return QVariantList{i / 4 + 1, 100 + i % 50, i % 4 * 10};
             });
        QVERIFY2(db.commit(), qPrintable(db.lastError().text()));
        // What a whole run leaves in the plant: the weighings, axles, points and the addresses' customers.
        m_scaleCounts = QStringLiteral("%1/%2/%3/%4").arg(Wiegungen).arg(achsen).arg(punkte).arg(Adressen);
    }
    QTemporaryDir m_scaleSource;
    // The expected counts in the form the query of scaleTakeover returns them; empty until the
    // source is filled.
    QString m_scaleCounts;

    // A print's cell after its run: no message; the box's figures; run whole, one file and a step
    // line of each of `steps`; stopped, no file and nothing after the step it was stopped in.
    void printCell(const Verlauf &v, const QStringList &steps)
    {
        // Taken off before the first check, so that a failure does not leave the watch in place
        // for the next cell.
        Report::ReportEngine::setProgressBoxFactory({});
        QVERIFY2(m_anlage->dialogs().shown().isEmpty(), qPrintable(m_anlage->dialogs().texts().join(u'\n')));
        phaseFigures(v);
        if (QTest::currentTestFailed())
            return;
        if (v.stopAt.isEmpty()) {
            QCOMPARE(exporte().entryList(QDir::Files).size(), 1);
            // Each text is put into a regular expression anchored at the line's start, so it must
            // be free of characters with a meaning there. "Zeile" fits a line that goes on with
            // any number.
            for (const QString &schritt : steps)
                QVERIFY2(v.schritte.filter(QRegularExpression(u'^' + schritt)).size() > 0,
                         qPrintable(v.schritte.join(u'|')));
            return;
        }
        phaseStopHeld(v);
        QCOMPARE(exporte().entryList(QDir::Files), QStringList());
    }
    // Contracts of the journal year, once: each field of the plant in a community, and a contract
    // with a position on each of a few fields per supplier, for every contract crop.
    void seedContracts()
    {
        if (m_contracts)
            return;
        // Set before the work, so a seeding that failed is not tried again on a plant it may have
        // half filled.
        m_contracts = true;
        QSqlDatabase db = PlantDb::databaseOrError();
        QSqlQuery q(db);
        // All statements share the one query q. The rows of a select have to be read, and
        // lastInsertId fetched, before the next call replaces them.
        const auto exec = [&q](const QString &sql, const QVariantList &werte = {}) {
            QVERIFY2(q.prepare(sql), qPrintable(q.lastError().text()));
            for (const QVariant &w : werte)
                q.addBindValue(w);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        };
        QVERIFY(db.transaction());
        exec(QStringLiteral("insert into Katastralgemeinde (Status, Aktiv, Nummer, Bezeichnung) values (0, 1, 1, 'Nordau')"));
        const qint64 kg = q.lastInsertId().toLongLong();
        exec(QStringLiteral("update \"Schläge\" set Kg = ?"), {kg});
        QList<qint64> schlaege, artikel;
        QList<std::pair<qint64, QString>> lieferanten;
        exec(QStringLiteral("select Lnummer from \"Schläge\" order by Lnummer"));
        while (q.next())
            schlaege << q.value(0).toLongLong();
        exec(QStringLiteral("select Lnummer from Artikel where aktiv <> 0 and ZuordnungVertrag = 1"));
        while (q.next())
            artikel << q.value(0).toLongLong();
        // At most 100 suppliers, which bounds the seeding: 100 contracts with four positions each
        // for every crop found.
        exec(QStringLiteral("select Lnummer, Namenszeile from Kunden order by Lnummer limit 100"));
        while (q.next())
            lieferanten << std::pair{q.value(0).toLongLong(), q.value(1).toString()};
        // With an empty list the loops would insert nothing, and without fields the modulo below
        // would divide by zero.
        QVERIFY(!schlaege.isEmpty() && !artikel.isEmpty() && !lieferanten.isEmpty());
        // The year the window opens on.
        const Globals &gl = g();
        // The journal year counts only if it lies between the first and last year; otherwise the
        // first year is taken.
        const QString jahr = QString::number(
            gl.JournalJahr >= gl.ErstesJahr && gl.JournalJahr <= gl.LetztesJahr ? gl.JournalJahr : gl.ErstesJahr);
        // Numbering goes on behind the contracts already there; coalesce turns the null of an
        // empty table into 0, so the first number is then 1.
        exec(QStringLiteral("select coalesce(max(Nummer), 0) from Vertraege"));
        QVERIFY(q.next());
        int nummer = q.value(0).toInt();
        for (const qint64 a : std::as_const(artikel)) {
            for (const auto &[lieferant, name] : std::as_const(lieferanten)) {
                exec(QStringLiteral("insert into Vertraege (Status, Aktiv, Nummer, Datum, Erntejahr, Lieferant, "
                                    "LieferantKuerzel, LieferantBezeichnung, Artikel) values (0, 1, ?, ?, ?, ?, ?, ?, ?)"),
                     {++nummer, jahr + QStringLiteral("0101"), jahr, lieferant, QString::number(lieferant),
                      name.left(40), a});
                const qint64 vertrag = q.lastInsertId().toLongLong();
                // The check inside exec leaves only the lambda, so the loops have to be ended
                // here.
                if (QTest::currentTestFailed())
                    return;
                for (int i = 0; i < 4; ++i) {
                    // Each contract takes the next four fields, wrapping at the end of the list:
                    // with 10 fields, number 2 gets the indexes 8, 9, 0 and 1.
                    const qint64 schlag = schlaege[(nummer * 4 + i) % schlaege.size()];
                    exec(QStringLiteral("insert into VertraegeDetails (LNrVertrag, Position, Schlag, SchlagNummer, "
                                        "SchlagBezeichnung, Flaeche, Menge) values (?, ?, ?, ?, 'Acker', 0, 0)"),
                         {vertrag, i + 1, schlag, int(schlag % 30000)});
                }
            }
        }
        QVERIFY(db.commit());
    }
    bool m_contracts = false;
    QTemporaryDir m_restoreSources; // the backups the restores read

    // Tells whether a path still leads to the same file: a file moved into its place brings
    // another inode, writing into it does not. Gives 0 where stat fails.
    static quint64 inode(const QString &path)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
    }
    static QByteArray fileHash(const QString &path)
    {
        // The hash reads the file through the device piece by piece, so a large plant need not fit
        // in memory. A file that cannot be opened or read gives an empty array.
        QFile f(path);
        QCryptographicHash h(QCryptographicHash::Sha256);
        return f.open(QIODevice::ReadOnly) && h.addData(&f) ? h.result() : QByteArray();
    }
    // The files the runs leave in their own folders under the data folder.
    static QStringList runLeftovers()
    {
        QStringList files;
        QDirIterator it(QDir(g().Datenpfad).filePath(File::TemporaryFolder), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        // Subfolders are searched as well. Files named exactly ".lock" are left out, so only other
        // files count as left over; the list holds bare names, which a failing comparison prints.
        while (it.hasNext())
            if (const QString f = it.next(); QFileInfo(f).fileName() != u".lock")
                files << QFileInfo(f).fileName();
        return files;
    }
};

// Makes the application object the windows need and runs the slots. The moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_listenjobs)
#include "tst_listenjobs.moc"
