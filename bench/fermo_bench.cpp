// Measures the data layer on a plant-sized table, the upgrade of a large plant and the start of
// the program. Run by hand: build/bench/fermo-bench; with FERMO_BENCH_STEPS=1 the upgrade also
// prints its phases and slowest steps, and runs once more step by step; FERMO_BENCH_ONLY picks
// single items (see gewaehlteMessungen).
#include "../tests/support/fakeserialline.h"
#include "../tests/support/vorluxsimulator.h"
#include "common/belegspeicher.h"
#include "common/belegumwandlung.h"
#include "common/betrieb.h"
#include "common/datacontrol.h"
#include "common/dateien.h"
#include "common/datum.h"
#include "common/documentstore.h"
#include "common/journaldevicehost.h"
#include "common/positionarray.h"
#include "common/sqlidentifier.h"
#include "common/standardwerte.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "common/vorgangskopf.h"
#include "common/wiegungsbilder.h"
#include "documents/journalliste.h"
#include "documents/journalloeschen.h"
#include "documents/journalsummen.h"
#include "documents/vorgaenge.h"
#include "documents/vorgaenge1.h"
#include "documents/wiegungenfiltern.h"
#include "documents/wiegungsverrechnung.h"
#include "evaluations/ausarbeitszeit.h"
#include "evaluations/ausbetriebstagebuch.h"
#include "evaluations/auslagerbestand.h"
#include "evaluations/auspreise.h"
#include "evaluations/auswiegungen.h"
#include "evaluations/katalogliste.h"
#include "evaluations/tankungsaufbau.h"
#include "feeding/befuellung.h"
#include "feeding/biovorluximport.h"
#include "feeding/feedingdocumentwriter.h"
#include "feeding/ladelauf.h"
#include "masterdata/articletable.h"
#include "masterdata/artikel.h"
#include "masterdata/cataloguetable.h"
#include "masterdata/kassa.h"
#include "masterdata/kunden.h"
#include "masterdata/kundentabelle.h"
#include "masterdata/stamm.h"
#include "masterdata/stammschlaege.h"
#include "masterdata/taxmatrix.h"
#include "operations/chart.h"
#include "operations/chartdrawing.h"
#include "operations/chartplantreader.h"
#include "operations/frmanalysen.h"
#include "operations/messwerte.h"
#include "operations/pictureboxsurface.h"
#include "operations/stundenwerte.h"
#include "operations/tankung.h"
#include "operations/ausvertraege.h"
#include "operations/vertragssatz.h"
#include "operations/tankungimport.h"
#include "operations/wartungsbeleg.h"
#include "plant/plantcheck.h"
#include "plant/plantopening.h"
#include "plant/schema.h"
#include "plant/upgrade.h"
#include "platform/currency.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/filelock.h"
#include "platform/formatierung.h"
#include "platform/globals.h"
#include "platform/report/printercatalog.h"
#include "platform/report/reportdialogs.h"
#include "platform/report/reportengine.h"
#include "platform/report/reporttexts.h"
#include "platform/report/textmeasure.h"
#include "platform/richtext.h"
#include "platform/settingsstore.h"
#include "platform/textfile.h"
#include "platform/vbcolor.h"
#include "reports/reporthost.h"
#include "reports/reportoutput.h"
#include "settings/einst.h"
#include "shell/mdi0.h"
#include "shell/start.h"
#include "stock/bestand.h"
#include "stock/eigen.h"
#include "stock/figure/artikelbestand.h"
#include "stock/produktionsmonat.h"
#include "stock/schwund.h"
#include "ui/datefield.h"
#include "ui/evaluationtree.h"
#include "ui/filtergrid.h"
#include "ui/filterlist.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/picturebox.h"
#include "ui/recordeditor.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"
#include "weighing/axlediagram.h"
#include "weighing/importwaage.h"
#include "weighing/moisturecurve.h"
#include "weighing/sourcedatabase.h"
#include "weighing/wiegungen.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

// Gives the fastest of `runs` calls of f in milliseconds. Other load on the machine can only
// lengthen a run, so the shortest one is nearest to the true cost. f is really carried out `runs`
// times: a callback that writes documents writes that many, which is why the callers count their
// document number up inside the callback. With `runs` at 0 the start value 1e100 comes back.
double timeMs(const std::function<void()> &f, int runs = 3)
{
    double best = 1e100;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        // Nanoseconds to milliseconds: 2,500,000 ns become 2.5. The clock is made anew for each
        // round, so the time between two rounds is not counted.
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

// The bare side of many comparisons: runs one statement with its bound values and steps to the
// last row without asking for a column. A failing statement prints its error and returns early, so
// the figure beside it is then too small and the message on stderr is the hint to that. Use
// readAll where the values themselves must be fetched too.
void drain(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    // Forward-only must be set before the query runs. Qt then keeps no rows it has passed, so
    // memory stays flat even for 100,000 rows and the caching does not enter the figure.
    q.setForwardOnly(true);
    if (DbError e = Db::query(q, sql, values)) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text));
        return;
    }
    while (q.next()) {
    }
}

// The texts that most generated rows are built from. The callers pick with `rng.bounded(12)` or `i
// % 12`, so the number of entries and that literal 12 must change together. The literals are UTF-8
// and go through QString::fromUtf8; the umlauts and the ß give case folding and the collation
// letters beyond ASCII to deal with.
const char *Words[] = {"Maissilage", "Grassilage", "Gülle", "Ölrettich", "Zuckerrüben", "Getreide",
                       "Äpfel",      "Straße",     "Mist",  "Roggen",    "Weizen",      "Übergabe"};

// Answers every dialog at once, so a run never waits for a person.
class StilleDialoge : public Dialogs
{
public:
    using Dialogs::message;
    // A question with Yes and No gets No, a message with other buttons gets Ok. The text is
    // written to stderr first, so a run that took an unexpected turn leaves a trace. JaDialoge and
    // Still further down derive from this class and change just this answer.
    Answer message(const Message &m) override
    {
        std::fprintf(stderr, "dialog during the start: %s\n", qPrintable(m.text));
        return m.buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
    // The remaining questions come back empty: no text, no path, no colour, no font. The caller
    // goes on as if nothing had been chosen, and no window waits on the screen.
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return std::nullopt; }
    QString openFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<QColor> chooseColor(const QColor &, const QString &) override { return std::nullopt; }
    std::optional<QFont> chooseFont(const QFont &, int, int, bool) override { return std::nullopt; }
    void beep() override {}
};

// Replaces the content of a file. Truncate drops what an older, longer version held, which matters
// for the DAT files that StartPlace::run writes again before each start. A path that cannot be
// opened gives no message here; it shows up where the file is read.
void schreiben(const QString &path, const QByteArray &content)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

// Both figures are milliseconds, and -1 stands for "not measured". StartPlace::run hands the pair
// out only when both windows came up, so the callers do not meet the -1 inside an engaged result.
struct StartFigures
{
    double start = -1;      // the start procedure to the shown main window
    double masterData = -1; // opening the master-data window in it
};

// A program folder and a data folder with the demo plant, or with `plant` (a plant file at the
// current version) in its place, in which the program is started again and again.
class StartPlace
{
public:
    // Lays out the two folders once, so that run() can start the program in them many times. A
    // plant at the current version is created first, made complete, and copied to the program
    // folder under each name that Start::vorlagen() gives. `plant`, when given, then takes the
    // place of the demo plant. If the creation fails the constructor returns early with m_ready
    // still false, and run() yields nothing from then on.
    explicit StartPlace(const QString &plant = {})
        : m_programm(m_dir.filePath(QStringLiteral("program"))), m_daten(m_dir.filePath(QStringLiteral("data")))
    {
        QDir().mkpath(m_programm);
        QDir().mkpath(m_daten);
        const QString demo = QDir(m_daten).filePath(QStringLiteral("Demobetrieb.0001"));
        if (DbError e = Upgrade::createPlantAtVersion(demo, Upgrade::Registry::instance().currentVersion(),
                                                      QStringLiteral("bench_demo"))) {
            std::fprintf(stderr, "%s\n", qPrintable(e.text));
            return;
        }
        // completed() opens the same file under this same connection name, so the connection that
        // created the plant has to be closed first.
        Db::close(QStringLiteral("bench_demo"));
        completed(demo);
        // The templates are copied while `demo` is still the small plant. Swapping in the big
        // plant first would put 100,000-row files into the program folder as well and change what
        // a start has to handle there.
        for (const QString &v : Start::vorlagen())
            QFile::copy(demo, QDir(m_programm).filePath(v));
        // QFile::copy refuses to overwrite, so the demo file is removed before the other plant is
        // copied to its name. The name stays "Demobetrieb.0001" in both cases, because run()
        // writes just that name into FERMO.DAT. The new file needs completed() again, as the one
        // treated above is gone.
        if (!plant.isEmpty()) {
            QFile::remove(demo);
            QFile::copy(plant, demo);
            completed(demo);
        }
        QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(m_programm).filePath(QStringLiteral("texte.db")));
        m_ready = true;
    }

    // One start and one opening of the master-data window; nothing when the program did not start.
    std::optional<StartFigures> run()
    {
        // Without a demo plant there is nothing to start on; the caller sees an empty result, the
        // same as for a start that failed.
        if (!m_ready)
            return std::nullopt;
        // Each start begins from the same state: this object's own settings file, silent dialogs,
        // fresh globals and up-calls. The resets come before the two folder paths are set, since
        // these live in the globals. Two StartPlace objects can therefore take turns in one
        // process, as plantSizeBench does.
        SettingsStore::instance().useFile(m_dir.filePath(QStringLiteral("settings.ini")));
        Dialogs::install(std::make_unique<StilleDialoge>());
        resetGlobals();
        resetUpcalls();
        g().Programmpfad = m_programm;
        g().installFolder = m_programm;
        // The start reads its folder, plant and options from these files. They are written anew
        // before each run, so a start that changed one of them does not influence the next. The
        // path goes out as UTF-8, and the lines end in CR LF.
        schreiben(QDir(m_programm).filePath(QStringLiteral("PFAD.DAT")), m_daten.toUtf8() + "\r\n");
        schreiben(QDir(m_programm).filePath(QStringLiteral("FERMO.DAT")), "Demobetrieb.0001\r\n");
        schreiben(QDir(m_programm).filePath(QStringLiteral("SPRACHE.DAT")), "1\r\n");
        schreiben(QDir(m_programm).filePath(QStringLiteral("STATUS.DAT")), "0\r\n");
        Start::hooksInstallieren();
        StartFigures f;
        QElapsedTimer t;
        t.start();
        // The chain stops at the first part that fails. Reaching a visible main window is not
        // enough: the user name must be "-1" and a printer name must be set, so that a start which
        // skipped its user or printer step does not pass as a fast one. The time is taken after
        // these checks, failed or not.
        bool ok = Start::Main() && Start::hauptfenster() && Start::hauptfenster()->isVisible() &&
                  g().BenutzerName == u"-1" && !g().Druckername.isEmpty();
        f.start = t.nsecsElapsed() / 1e6;
        // The master-data window is measured only in a program that really started. Its failure
        // sets `ok` back to false, which drops the start figure of this run as well.
        if (ok) {
            t.restart();
            stamm *s = stamm::oeffnen();
            ok = s && s->isVisible();
            f.masterData = t.nsecsElapsed() / 1e6;
        }
        // The program is taken down first and the database connections after it, so that windows
        // do not lose their connection while they still stand.
        Start::zuruecksetzen();
        // connectionNames() returns a list of its own, so closing connections inside the loop does
        // not disturb it. A connection left over would still be registered under its name when the
        // next start opens a plant.
        for (const QString &name : QSqlDatabase::connectionNames())
            Db::close(name);
        // The silent dialogs are taken out again at the end of each run, so code that runs between
        // two starts does not answer through them unnoticed.
        Dialogs::install(nullptr);
        return ok ? std::optional<StartFigures>(f) : std::nullopt;
    }

private:
    // What the start reads that a chain still being built may not make yet; a failing statement
    // means the chain has it already.
    static void completed(const QString &file)
    {
        Db::openExisting(file, QStringLiteral("bench_demo"));
        // The statements run one by one and their errors are dropped: adding a column that exists
        // already fails in SQLite and changes nothing. The order counts at the end, where the two
        // UPDATEs write the columns Name, NameDr1 and magnetschlossverwenden that the ALTERs
        // before them may have just added.
        for (const char *sql :
             {"CREATE TABLE IF NOT EXISTS System (Kunde INTEGER, Benutzername TEXT, Kennwort TEXT, admin INTEGER, "
              "Anmerkung TEXT)",
              "ALTER TABLE Kunden ADD COLUMN Name TEXT", "ALTER TABLE Betrieb1 ADD COLUMN AuswertungPfad TEXT",
              "ALTER TABLE Betrieb1 ADD COLUMN VorgaengeFensterStarten INTEGER",
              "ALTER TABLE Einstellungen ADD COLUMN NameDr1 TEXT", "ALTER TABLE Einstellungen ADD COLUMN BezDr1 TEXT",
              "ALTER TABLE Einstellungen ADD COLUMN magnetschlossverwenden INTEGER",
              "ALTER TABLE Einstellungen ADD COLUMN magnetschlossverwendenb INTEGER",
              "ALTER TABLE Einstellungen ADD COLUMN Comportmagnetschloss INTEGER",
              "UPDATE Kunden SET Name = 'nicht zugeordnet' WHERE Namenszeile = 'nicht zugeordnet'",
              "UPDATE Einstellungen SET NameDr1 = 'Drucker', magnetschlossverwenden = 0"})
            Db::exec(Db::connection(QStringLiteral("bench_demo")), QString::fromLatin1(sql));
        Db::close(QStringLiteral("bench_demo"));
    }

    // Declared first on purpose: members are initialised in the order of their declaration, and
    // the two paths below are built from this folder's path. It is also destroyed last, which
    // removes both folders with everything in them.
    QTemporaryDir m_dir;
    QString m_programm;
    QString m_daten;
    // Set at the very end of the constructor, after the demo plant was made; run() refuses to work
    // while it is false.
    bool m_ready = false;
};

// Takes the list by value, so sorting it leaves the caller's order alone. With an even count the
// upper of the two middle values is returned: for 1, 2, 3, 4 the index is 4 / 2 = 2, which gives
// 3. An empty list gives -1, the same mark that startZeit uses for a failure.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values[values.size() / 2];
}

// From the start procedure to the shown main window with the demo plant open; the median of
// several runs in milliseconds, or a negative value when the program did not start.
double startZeit(int runs)
{
    StartPlace place;
    QList<double> starts;
    for (int i = 0; i < runs; ++i) {
        // One failed start makes the whole result negative. A median over the starts that happened
        // to work would hide the failure from run(), which prints "did not start" for a value
        // below zero.
        const auto f = place.run();
        if (!f)
            return -1;
        starts << f->start;
    }
    return median(starts);
}

// Start and the master-data window on the upgraded 100,000-row plant against the same on the
// demo plant, the runs of the two taking turns so that both meet the same load of the machine.
// The first start on the upgraded plant makes the indexes of the lists; it is left out.
void plantSizeBench(const QString &bigPlant)
{
    // An odd number, so that the median is a value really measured: the fifth of nine after
    // sorting.
    const int runs = 9;
    StartPlace demo, big(bigPlant);
    // Index 0 belongs to the demo plant and index 1 to the big one, in both arrays. The numbering
    // follows the order of the two addresses in the loop below, so that list and these indexes
    // must stay in step.
    QList<double> starts[2], masterData[2];
    bool ok = bool(big.run());
    for (int i = 0; i < runs && ok; ++i) {
        int n = 0;
        for (StartPlace *place : {&demo, &big}) {
            const auto f = place->run();
            // Once false, `ok` stays false, and the outer condition ends the rounds. The other
            // place of the same round still gets its run, but its figures are not printed any
            // more.
            ok = ok && f;
            if (f) {
                starts[n] << f->start;
                masterData[n] << f->masterData;
            }
            ++n;
        }
    }
    if (!ok) {
        std::printf("%-40s did not start\n", "start, 100,000-row plant");
        return;
    }
    // The ratio is the big plant over the demo plant. Near 1 it says that the time of a start does
    // not depend on the number of rows; a ratio that grows points to something in the start that
    // reads whole tables.
    std::printf("%-40s %10.1f ms  demo     %8.1f ms  ratio %.2f\n", "start, 100,000-row plant", median(starts[1]),
                median(starts[0]), median(starts[1]) / median(starts[0]));
    std::printf("%-40s %10.1f ms  demo     %8.1f ms  ratio %.2f\n", "master-data window, 100,000-row plant",
                median(masterData[1]), median(masterData[0]), median(masterData[1]) / median(masterData[0]));
}

// Prints where an upgrade spent its time: the sums of the four phases, then the number of steps
// with their total, then up to twelve of the slowest. upgradeBench calls it for the jump over the
// whole chain and upgradeStepByStep for the same upgrade done singly.
void printPhases(const Schema::PhaseTimes &p)
{
    std::printf("  row passes %10.1f ms  structure %10.1f ms  key checks %8.1f ms  commits %8.1f ms\n", p.rowPasses,
                p.structure, p.keyChecks, p.commits);
    // A copy, because the sorting below would otherwise need the caller's list to change. Each
    // entry is a pair of milliseconds and step number.
    auto steps = p.steps;
    double sum = 0;
    for (const auto &s : steps)
        sum += s.first;
    std::printf("  %d steps %10.1f ms\n", int(steps.size()), sum);
    // Pairs compare by their first part, here the milliseconds, and `greater` puts the slowest
    // step on top. The step number decides only between two steps of equal time.
    std::sort(steps.begin(), steps.end(), std::greater<>());
    for (int i = 0; i < steps.size() && i < 12; ++i)
        std::printf("    step %3d %10.1f ms\n", steps[i].second, steps[i].first);
}

// FERMO_BENCH_STEPS=1: the same upgrade one step at a time (the way a failed jump is redone), with
// its phases and its slowest steps.
int upgradeStepByStep(const QString &base, const QString &copy)
{
    const QString conn = QStringLiteral("steps");
    // The steps change the file they work on, so they run on a copy and the version-0 plant in
    // `base` stays as it was.
    QFile::copy(base, copy);
    Db::openExisting(copy, conn);
    Schema::PhaseTimes times;
    // The schema layer writes into this local variable from now on. The matching call with nullptr
    // below must be reached before the function returns, or the layer would keep a pointer into a
    // stack frame that is gone.
    Schema::collectPhaseTimes(&times);
    std::optional<Upgrade::Failure> failure;
    QElapsedTimer t;
    t.start();
    // As the chain goes when a jump failed: each step checks the keys of what it changed, the
    // last one every key.
    const int last = Upgrade::Registry::instance().currentVersion() - 1;
    // With a current version of N the steps 0 to N - 1 are run, the number in the registry being
    // the version a step starts from. The first failure ends the loop and is reported with its
    // step number after the connection has been closed.
    for (int v = 0; v <= last && !failure; ++v)
        failure =
            Upgrade::runStep(Db::connection(conn), *Upgrade::Registry::instance().step(v), copy,
                             v == last ? Schema::Transaction::KeyCheck::All : Schema::Transaction::KeyCheck::Changed);
    // Read before the collecting is switched off and the file closed, so the figure holds the
    // steps and nothing else.
    const double ms = t.nsecsElapsed() / 1e6;
    Schema::collectPhaseTimes(nullptr);
    Db::close(conn);
    if (failure) {
        std::fprintf(stderr, "step %d: %s\n", failure->version, qPrintable(failure->error.text));
        return 1;
    }
    std::printf("%-40s %10.1f ms\n", "the same, step by step", ms);
    printPhases(times);
    return 0;
}

// The compaction of the plant (`DatenbankKompaktieren`: the online copy, its check, the swap)
// against one plain online copy of the same file.
void compactionBench(const QString &plant)
{
    // The copy is made in the folder of the plant itself, so both ways write to the same disk.
    const QString folder = QFileInfo(plant).absolutePath();
    const QString conn = QStringLiteral("compaction");
    QList<double> plain, compaction;
    for (int i = 0; i < 3; ++i) {
        const QString copy = folder + QStringLiteral("/plain.0001");
        // SQLite's VACUUM INTO refuses a target that already holds data. A copy left over from an
        // earlier, broken run has to go before the statement can work.
        QFile::remove(copy);
        // Opening the plant happens before the clock starts. The plain figure is the copying
        // statement alone.
        Db::openExisting(plant, conn);
        QElapsedTimer t;
        t.start();
        if (DbError e = Db::exec(Db::connection(conn), QStringLiteral("VACUUM INTO ?"), {copy}))
            std::fprintf(stderr, "%s\n", qPrintable(e.text));
        plain << t.nsecsElapsed() / 1e6;
        // The compaction replaces the plant file, so the connection used for the plain copy must
        // not stay open on it.
        Db::close(conn);
        QFile::remove(copy);

        // DatenbankKompaktieren takes no argument: it works on the plant that the globals name.
        // They are reset and then given the folder and the file name again, so nothing from the
        // start measured before has a say.
        resetGlobals();
        g().Datenpfad = folder;
        g().Betriebsdatei = QFileInfo(plant).fileName();
        t.restart();
        if (DbError e = DatenbankKompaktieren())
            std::fprintf(stderr, "%s\n", qPrintable(e.text));
        compaction << t.nsecsElapsed() / 1e6;
    }
    // Three runs of each, compared by their medians. The ratio shows what the check and the swap
    // add to the one copy that cannot be avoided.
    std::printf("%-40s %10.1f ms  VACUUM INTO %6.1f ms  ratio %.2f\n", "compaction, 100,000-row plant",
                median(compaction), median(plain), median(compaction) / median(plain));
}

// What every opening of a plant does besides opening it, since a plant is held under its lock
// file: the shared lock and the check that the file is a sound plant. Per opening in
// milliseconds, against the start it is a part of.
void oeffnungsSchutz(double startMs)
{
    // A plant of its own in a folder of its own, since the folder of StartPlace is gone when
    // startZeit returns. The globals have to name it before the plant is created, because
    // Betrieb::pfad() gives the path for the creation.
    QTemporaryDir dir;
    resetGlobals();
    g().Datenpfad = dir.path();
    g().Betriebsdatei = QStringLiteral("Hof.0001");
    if (DbError e = Upgrade::createPlantAtVersion(Betrieb::pfad(), Upgrade::Registry::instance().currentVersion(),
                                                  QStringLiteral("bench_schutz"))) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text));
        return;
    }
    Db::close(QStringLiteral("bench_schutz"));
    // One lock and check is too short to be timed singly, so 200 of them are measured in one
    // stretch and the sum is divided by 200.
    const int runs = 200;
    QElapsedTimer t;
    t.start();
    // The connection itself is the opening's own cost.
    const QSqlDatabase db = Betrieb::datenbank();
    for (int i = 0; i < runs; ++i) {
        FileLock sperre(FileLock::lockFileFor(Betrieb::pfad()));
        // The right-hand call yields an error, so a true value means that the check failed; it is
        // skipped when the shared lock was not granted. In either case the run continues and the
        // message on stderr tells that the figure is not to be used.
        if (sperre.lock(FileLock::Mode::Shared) != FileLock::Result::Locked ||
            PlantCheck::soundPlant(db, Betrieb::pfad()))
            std::fprintf(stderr, "the plant did not open\n");
    }
    const double ms = t.nsecsElapsed() / 1e6 / runs;
    std::printf("%-40s %10.3f ms  start    %8.1f ms  ratio %.4f\n", "lock file and check, per opening", ms, startMs,
                ms / startMs);
}

// A plant at version 0 with `rows` rows in each of its large tables, upgraded through the whole
// chain, against one online copy of the upgraded file (the cost of rewriting it once).
int upgradeBench(const QString &folder, int rows)
{
    // `base` is kept at version 0 through the whole function. The chain works on a copy of it, and
    // the step-by-step run at the end takes another copy of the same file.
    const QString base = folder + QStringLiteral("/v0.0001");
    const QString conn = QStringLiteral("upgrade");
    if (DbError e = Upgrade::createPlantAtVersion(base, 0, conn)) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text));
        return 1;
    }
    {
        const QSqlDatabase db = Db::connection(conn);
        // One transaction holds the 3 x `rows` inserts. Without it SQLite would commit each
        // statement on its own, and filling the plant would take far longer than the upgrade to be
        // measured.
        TransactionGuard tx(db);
        // A fixed seed gives the same rows on each run, so figures from two builds of the program
        // describe the same plant.
        QRandomGenerator rng(7);
        QSqlQuery head(db), line(db), weighing(db);
        // The customer is looked up by `Aktiv = -1`, the mark of the built-in row in this plant,
        // instead of by a fixed key. The article of the position rows is found in the same way.
        head.prepare(QStringLiteral("INSERT INTO Vorgänge (status, Aktiv, Art, nummer, Datum1, Kunde, Kundenname, "
                                    "Nettosumme, Bruttosumme) VALUES (0, 1, ?, ?, ?, (SELECT Lnummer FROM Kunden "
                                    "WHERE Aktiv = -1), ?, ?, ?)"));
        line.prepare(QStringLiteral("INSERT INTO Bewegungen (Vorgang, Richtung, Datum, Belegeart, artikel, mengeist, "
                                    "preis, wert, Text) VALUES (?, 1, ?, ?, (SELECT Lnummer FROM Artikel WHERE Aktiv = "
                                    "-1), ?, ?, ?, ?)"));
        // Weighings name the built-in rows where nothing was chosen, as the weighing window writes.
        weighing.prepare(QStringLiteral(
            "INSERT INTO Wiegungen (status, Aktiv, nummer, Datum, Zeit, Gesamtgewicht, Richtung, "
            "artikelbezeichnung, Anmerkung, Ok, Schlag, Adresse, artikel, Fahrzeug1, Fahrzeug2, Fahrzeug3, "
            "zuordnung) VALUES (0, 1, ?, ?, '120000', ?, 1, ?, '', 1, (SELECT Lnummer FROM Schläge WHERE Aktiv = "
            "-1), (SELECT Lnummer FROM Kunden WHERE Aktiv = -1), (SELECT Lnummer FROM Artikel WHERE Aktiv = -1), "
            "(SELECT Lnummer FROM Fahrzeuge WHERE Aktiv = -1), (SELECT Lnummer FROM Fahrzeuge WHERE Aktiv = -1), "
            "(SELECT Lnummer FROM Fahrzeuge WHERE Aktiv = -1), (SELECT Lnummer FROM Zuordnungen WHERE Aktiv = -1))"));
        for (int i = 1; i <= rows; ++i) {
            // The upper bound of `bounded` is not included, so months run from 1 to 12 and days
            // from 1 to 28. Stopping at 28 makes the date valid in each month. Month 3 and day 7
            // give "20240307".
            const QString date = QStringLiteral("2024%1%2")
                                     .arg(rng.bounded(1, 13), 2, 10, QChar(u'0'))
                                     .arg(rng.bounded(1, 29), 2, 10, QChar(u'0'));
            const QString word = QString::fromUtf8(Words[rng.bounded(12)]);
            // Raw currency values count ten-thousandths: a raw 12345678 is the amount 1234.5678.
            // The values here stay below 10,000.
            const QVariant amount = Currency::fromRaw(qint64(rng.bounded(100000000))).toSql();
            // Spreads the documents evenly over twelve kinds. The journal benches, which open this
            // plant after its upgrade, therefore find about a twelfth of the 100,000 rows under
            // one kind.
            head.bindValue(0, 1 + i % 12);
            head.bindValue(1, double(i));
            head.bindValue(2, date);
            head.bindValue(3, word);
            head.bindValue(4, amount);
            head.bindValue(5, amount);
            if (DbError e = Db::exec(head)) {
                std::fprintf(stderr, "%s\n", qPrintable(e.text));
                return 1;
            }
            // The position row points to its head by the key that SQLite has just given, so it can
            // be bound only after the head was written. lastInsertId must be asked before another
            // insert runs on this connection.
            line.bindValue(0, head.lastInsertId());
            line.bindValue(1, date);
            line.bindValue(2, 1 + i % 12);
            line.bindValue(3, amount);
            line.bindValue(4, amount);
            line.bindValue(5, amount);
            line.bindValue(6, word);
            weighing.bindValue(0, i);
            weighing.bindValue(1, date);
            weighing.bindValue(2, amount);
            weighing.bindValue(3, word);
            // The two remaining statements of this round, with one error path for both. The first
            // error ends the bench, as a plant with gaps would give a figure that means nothing.
            for (QSqlQuery *q : {&line, &weighing})
                if (DbError e = Db::exec(*q)) {
                    std::fprintf(stderr, "%s\n", qPrintable(e.text));
                    return 1;
                }
        }
        tx.commit();
    }
    Db::close(conn);

    // The chain works on a copy; the figure it is measured against is one online copy of the file
    // it produces, the larger of the two.
    const QString copy = folder + QStringLiteral("/copy.0001");
    // Copies a plant with VACUUM INTO and returns the milliseconds of that statement. Opening and
    // closing lie outside the clock. It serves twice: once to make the copy the chain will work
    // on, and once, over the finished file, as the figure the upgrade is compared with.
    const auto vacuumInto = [&](const QString &from, const QString &to) {
        Db::openExisting(from, conn);
        QElapsedTimer t;
        t.start();
        if (DbError e = Db::exec(Db::connection(conn), QStringLiteral("VACUUM INTO ?"), {to}))
            std::fprintf(stderr, "%s\n", qPrintable(e.text));
        const double ms = t.nsecsElapsed() / 1e6;
        Db::close(conn);
        return ms;
    };
    // The returned time is not used here; the call just makes the working copy.
    vacuumInto(base, copy);
    const bool phases = qEnvironmentVariableIsSet("FERMO_BENCH_STEPS");
    Schema::PhaseTimes times;
    Db::openExisting(copy, conn);
    // Without FERMO_BENCH_STEPS the pointer is null and no phases are collected, so the plain run
    // is measured without that extra work.
    Schema::collectPhaseTimes(phases ? &times : nullptr);
    QElapsedTimer t;
    t.start();
    const auto failure = Upgrade::runChain(Db::connection(conn), 1 << 30, copy);
    const double upgradeMs = t.nsecsElapsed() / 1e6;
    Schema::collectPhaseTimes(nullptr);
    // Read while the connection is still open and printed with the result, so the output shows
    // which version the chain arrived at; -1 stands for a version that could not be read.
    const int reached = Upgrade::storedVersion(Db::connection(conn)).value_or(-1);
    Db::close(conn);
    if (failure) {
        std::fprintf(stderr, "step %d: %s\n", failure->version, qPrintable(failure->error.text));
        return 1;
    }
    // The upgraded file is the larger one, so copying it is the least that any method of rewriting
    // the plant once would cost.
    const double vacuumMs = vacuumInto(copy, folder + QStringLiteral("/upgraded.0001"));
    std::printf("%-40s %10.1f ms  VACUUM INTO %6.1f ms  ratio %.2f (version %d, %d rows in 3 tables, %.0f MB)\n",
                "upgrade from version 0", upgradeMs, vacuumMs, upgradeMs / vacuumMs, reached, rows,
                QFileInfo(copy).size() / 1e6);
    if (phases) {
        printPhases(times);
        // With the variable set the result of the whole bench item depends on the second run too:
        // its 1 is passed on when a step fails there.
        return upgradeStepByStep(base, folder + QStringLiteral("/steps.0001"));
    }
    return 0;
}

// The engine's dialogs of a bench: no options, no printer setup, a preview that shows nothing.
struct NoDialogs : Report::ReportDialogs
{
    std::optional<Report::OutputChoice> options(const QString &, const Report::OutputChoice &,
                                                const QStringList &) override
    {
        return std::nullopt;
    }
    std::optional<QString> printerSetup(const QString &, const QString &) override { return std::nullopt; }
    void preview(const Report::DisplayDocument &, const QString &) override {}
    void design(const Report::DesignRequest &) override {}
};

// The journal open on a plant in its own program folder and settings, on a main window's work
// area; every dialog answered at once.
class JournalSitzung
{
public:
    // Brings up everything the journal window leans on, in an order that matters: text database
    // and settings file first, then globals and up-calls are reset and filled, then the main
    // window is shown and made known, and at last the journal is registered and opened. If it does
    // not open, `w` stays null and the callers have to test it before they use it.
    JournalSitzung(const QString &folder, const QString &datei)
    {
        const QString programm = folder + QStringLiteral("/journalprogramm");
        QDir().mkpath(programm);
        // Does nothing when the file is there already, since QFile::copy does not overwrite. Two
        // sessions on the same folder, as journalBench and journalFilterBench make them, thus
        // share one text database.
        QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(programm).filePath(QStringLiteral("texte.db")));
        SettingsStore::instance().useFile(folder + QStringLiteral("/journal.ini"));
        Dialogs::install(std::make_unique<StilleDialoge>());
        resetGlobals();
        resetUpcalls();
        Globals &gl = g();
        gl.Programmpfad = programm;
        gl.installFolder = programm;
        gl.Datenpfad = folder;
        gl.Betriebsdatei = datei;
        gl.ProgrammtypNr = 7;
        gl.JournalJahr = 2024;
        // The month array is used from 1 to 12. Month 5 takes its name from the text "monat5" of
        // the group "Allgemein", or an empty string when that text is missing.
        for (int m = 1; m <= 12; ++m)
            gl.Monatsnamen[m] = Texte::textOrEmpty(QStringLiteral("Allgemein"), QStringLiteral("monat%1").arg(m));
        SettingsStore::instance().save(QStringLiteral("vorgänge_Settings"), QStringLiteral("ZuletztVorgänge"),
                                       QStringLiteral("Lieferscheine"));
        // The main window takes ownership of the work area, so it needs no delete of its own.
        haupt.setCentralWidget(new QMdiArea);
        haupt.resize(1200, 800);
        haupt.show();
        // The function stored here captures `this`. It is valid only while the session lives, and
        // the object must not be moved; a later bench has to set or reset the up-call before it
        // opens windows.
        upcalls().mainWindow = [this]() -> QWidget * { return &haupt; };
        vorgaengeFensterRegistrieren();
        w = qobject_cast<vorgaenge *>(WindowFactory::open(WindowName::Journal));
        // Lets the show, layout and paint events of the freshly opened window run now. Otherwise
        // they would fall into the first measurement.
        QCoreApplication::processEvents();
        if (!w)
            std::fprintf(stderr, "journal did not open\n");
    }
    // Takes things down in reverse: the journal window closes and its pending events run while the
    // plant is still open, then the plant is closed, then the dialogs go. The main window, a
    // member, is destroyed after this body.
    ~JournalSitzung()
    {
        WindowFactory::close(WindowName::Journal);
        QCoreApplication::processEvents();
        Betrieb::schliessen();
        Dialogs::install(nullptr);
    }
    // The list is on show once its grid has painted the rows in view.
    void gemalt() const
    {
        // repaint() paints at once, unlike update(), which only queues a request. The painting of
        // the first page therefore falls inside the time of the caller. A journal without a grid
        // is skipped.
        if (FilterGrid *grd = w->JournalGridHolen())
            grd->viewport()->repaint();
    }
    // Every value of every row of the journal's current query, read bare.
    double bareSelect(int runs = 3) const
    {
        // Built from the filter and the sort order that the journal itself left in the globals, so
        // the bare side reads the same rows in the same order as the list. Both are read at the
        // moment of the call: after a change of the kind, the filter or the order, the next call
        // follows it.
        const QString sql = QStringLiteral("SELECT * FROM \"Vorgänge\"") + g().JournalFilter.whereClause() +
                            QStringLiteral(" ORDER BY ") + g().SortierungVorgaenge;
        const SqlFilter filter = g().JournalFilter;
        return timeMs(
            [&] {
                QSqlQuery q(Betrieb::datenbank());
                q.setForwardOnly(true);
                if (Db::query(q, sql, filter.binds()))
                    return;
                // The column count is asked once for the statement, not for each row. A failing
                // statement returns before this and yields a time near zero.
                const int n = q.record().count();
                while (q.next())
                    for (int i = 0; i < n; ++i)
                        q.value(i);
            },
            runs);
    }

    QMainWindow haupt;
    // Points to the window that the factory opened; it is closed through the factory and not
    // deleted here. Null when the journal did not open.
    vorgaenge *w = nullptr;
};

// The journal on the upgraded plant of 100,000 documents, twelve kinds in one year: the list of a
// kind for the year up to its first page painted, and a switch to another kind's node, each
// against the bare SELECT of the same rows (every value of every row read).
int journalBench(const QString &folder, const QString &datei)
{
    JournalSitzung s(folder, datei);
    vorgaenge *w = s.w;
    if (!w)
        return 1;
    // Chooses a node of the journal tree by its name and paints the list, which together is what a
    // user waits for after a click.
    const auto nachArt = [&](const QString &knoten) {
        w->ArtAusKnoten(knoten);
        s.gemalt();
    };
    nachArt(QStringLiteral("Angebote"));
    // Taken before the measurements; it goes into the printed line so that the ratio can be read
    // against the number of rows behind it.
    const int zeilen = w->datvorgaenge->recordCount();
    const double floorMs = s.bareSelect();
    const double listeMs = timeMs([&] {
        w->Anzeige();
        s.gemalt();
    });
    // Each run switches twice, there and back, because choosing the node that is already open
    // would not be a change. The result is halved to give one switch. The floor is the SELECT of
    // "Angebote" for both directions.
    const double wechselMs = timeMs([&] {
                                 nachArt(QStringLiteral("Lieferscheine"));
                                 nachArt(QStringLiteral("Angebote"));
                             }) /
                             2;
    std::printf("%-40s %10.1f ms  SELECT   %8.1f ms  ratio %.2f (%d of 100000 rows)\n", "journal list, kind and year",
                listeMs, floorMs, listeMs / floorMs, zeilen);
    std::printf("%-40s %10.1f ms  SELECT   %8.1f ms  ratio %.2f\n", "journal node switch", wechselMs, floorMs,
                wechselMs / floorMs);
    return 0;
}

// The same list narrowed by one character typed in its customer filter cell, and ordered by a click
// on a column header, each up to the first page painted, against the bare SELECT with the same
// bound LIKE, or the same ORDER BY. On a shared machine the two sides take turns, so that both
// meet the same load, and the best run of each counts.
int journalFilterBench(const QString &folder, const QString &datei)
{
    JournalSitzung s(folder, datei);
    vorgaenge *w = s.w;
    if (!w)
        return 1;
    const int laeufe = 9;
    // Runs the given action and the bare SELECT in turn, nine rounds of one call each, and keeps
    // the best of either side. Timing nine of the one and then nine of the other would let a short
    // burst of load hit just one side and bend the ratio. The pair holds our time first, then the
    // floor.
    const auto abwechselnd = [&](const std::function<void()> &unsere) {
        double wir = 1e100, boden = 1e100;
        for (int i = 0; i < laeufe; ++i) {
            wir = std::min(wir, timeMs(unsere, 1));
            boden = std::min(boden, s.bareSelect(1));
        }
        return std::pair{wir, boden};
    };
    w->ArtAusKnoten(QStringLiteral("Angebote"));
    FilterGrid *grd = w->grdAngebote;
    // The filter cell of column 4; the same column number is used below for the click on the
    // header, so both figures concern one column.
    QLineEdit *zelle = grd->filterZelle(4);
    // Setting the text does not count as a user's typing, so the filter routine is called by hand
    // right after it. Painting follows, as for the list itself. The floor reads the filter from
    // the globals and so gets the same bound pattern.
    const auto [filterMs, filterFloorMs] = abwechselnd([&] {
        zelle->setText(QStringLiteral("M"));
        w->grd_FilterChange();
        s.gemalt();
    });
    // The row count is taken while the filter is still set; the two lines below clear it, so that
    // the sort is measured on the full list of the kind.
    const int gefiltert = w->datvorgaenge->recordCount();
    zelle->clear();
    w->grd_FilterChange();
    // Each round clicks the same header again. The floor is built from the sort order in the
    // globals after the click, so it keeps in step with whatever order that click has chosen; the
    // last one is printed with the figure.
    const auto [sortMs, sortFloorMs] = abwechselnd([&] {
        w->grd_HeadClick(grd, 4);
        s.gemalt();
    });
    std::printf("%-40s %10.1f ms  SELECT   %8.1f ms  ratio %.2f (%d rows)\n", "journal filter cell, one character",
                filterMs, filterFloorMs, filterMs / filterFloorMs, gefiltert);
    std::printf("%-40s %10.1f ms  SELECT   %8.1f ms  ratio %.2f (%s)\n", "journal header sort", sortMs, sortFloorMs,
                sortMs / sortFloorMs, qPrintable(g().SortierungVorgaenge));
    return 0;
}

// The floor of a list printed as PDF: the rows of `select` read and their texts drawn with
// QPainter on a QPdfWriter in one loop, one column per width (in millimetres), 58 rows a page.
double pdfFloorMs(const QSqlDatabase &db, const QString &select, const QList<double> &widths, const QString &pdf)
{
    // Gives the best of two runs. The SELECT and its column order have to match `widths`: column c
    // is drawn with width c, and columns beyond the list are read but not drawn. The database is
    // expected to be open; the file at `pdf` is written anew in each run.
    return timeMs(
        [&] {
            QPdfWriter writer(pdf);
            writer.setResolution(1200);
            QPainter p(&writer);
            QFont font(QStringLiteral("Liberation Sans"));
            font.setPointSizeF(9);
            p.setFont(font);
            // At 1200 dots an inch a millimetre is about 47.24 units. The whole geometry below is
            // given in millimetres and multiplied by this.
            const double mm = 1200 / 25.4;
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(select);
            int onPage = 0;
            while (q.next()) {
                // The break comes before the 59th row is drawn, so no empty page is left at the
                // end. The last row of a page lies at 20 + 57 x 4.5 = 276.5 mm, still on an A4
                // page of 297 mm.
                if (onPage == 58) {
                    writer.newPage();
                    onPage = 0;
                }
                double x = 15;
                const double y = (20 + onPage * 4.5) * mm;
                // Texts are drawn as they are stored, without number or date formats and without
                // clipping to the column. The floor thus holds reading, text drawing and PDF
                // writing, and what the report engine does beyond that shows in the ratio.
                for (int c = 0; c < widths.size(); ++c) {
                    p.drawText(QPointF(x * mm, y), q.value(c).toString());
                    x += widths.at(c);
                }
                ++onPage;
            }
        },
        2);
}

// A list job of 20,000 rows and 8 columns written as a PDF through the report engine, as a list
// print drives it (declare the row, printFields, a new page on -998), against the floor of the
// same work done bare: the SELECT of those rows and their texts drawn with QPainter on a
// QPdfWriter in one loop.
int reportBench(const QString &folder)
{
    const int rows = 20000;
    // A small database of its own rather than a plant, because the engine is driven here directly,
    // with no window and no plant structure around it.
    const QString conn = QStringLiteral("report");
    const QString dbPath = folder + QStringLiteral("/report.0001");
    if (DbError e = Db::create(dbPath, conn)) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text));
        return 1;
    }
    const QSqlDatabase db = Db::connection(conn);
    Db::exec(db, QStringLiteral("CREATE TABLE Liste (Nummer INTEGER, Bezeichnung TEXT, Datum TEXT, Menge CURRENCY, "
                                "Preis CURRENCY, Betrag CURRENCY, Lager TEXT, Anmerkung TEXT)"));
    {
        // The rows are written in one transaction, outside the clock, from a fixed seed.
        TransactionGuard tx(db);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO Liste VALUES (?,?,?,?,?,?,?,?)"));
        QRandomGenerator rng(11);
        for (int i = 1; i <= rows; ++i) {
            q.bindValue(0, i);
            q.bindValue(1, QString::fromUtf8(Words[rng.bounded(12)]) + u' ' + QString::number(rng.bounded(1000)));
            q.bindValue(2, QStringLiteral("2025%1%2")
                               .arg(rng.bounded(1, 13), 2, 10, QChar(u'0'))
                               .arg(rng.bounded(1, 29), 2, 10, QChar(u'0')));
            q.bindValue(3, Currency::fromRaw(qint64(rng.bounded(100000000))).toSql());
            q.bindValue(4, Currency::fromRaw(qint64(rng.bounded(10000000))).toSql());
            q.bindValue(5, Currency::fromRaw(qint64(rng.bounded(1000000000))).toSql());
            q.bindValue(6, QStringLiteral("Lager %1").arg(rng.bounded(20)));
            q.bindValue(7, QString::fromUtf8(Words[rng.bounded(12)]));
            q.exec();
        }
        tx.commit();
    }
    // Both sides run this same statement, so they read the same rows in the same order.
    const QString select = QStringLiteral("SELECT * FROM Liste ORDER BY Nummer");
    // The widths add up to 180 mm, which is the A4 width of 210 less the two side margins of 15 in
    // the template. The floor and the template text below both take them from here, so the two
    // layouts cannot drift apart.
    const double widths[8] = {15, 40, 20, 20, 20, 25, 20, 20};

    const double floorMs = pdfFloorMs(db, select, QList<double>(std::begin(widths), std::end(widths)),
                                      folder + QStringLiteral("/floor.pdf"));

    // The engine finds its folders through this path. The bench points it to the temporary folder,
    // so the export lands there.
    g().Programmpfad = folder;
    // The start measured above is gone, and its text database with it.
    Report::setTextProvider({});
    const QString tpl = folder + QStringLiteral("/Liste.lst");
    // The report template is written out as text: page, head, foot and one table, followed by a
    // COL line per column. Number columns stand to the right with a pattern, and "Betrag" is
    // summed as well, so the job has the work of a real list.
    QString body = QStringLiteral("#FERMO-REPORT 1 list\n#TITLE Liste\nSORT=default\n"
                                  "PAGE size=A4 margins=15,10,15,10 font=\"Liberation Sans\",9\n"
                                  "KOPF every\n  TEXT x=10 y=7 bold \"{Titel}\"\n"
                                  "FUSS every\n  TEXT x=150 y=287 w=50 right \"Seite {Page}\"\nTABLE *\n");
    const char *cols[8] = {"right \"Nr.\" \"{Nummer|0}\"",
                           "\"Bezeichnung\" \"{Bezeichnung}\"",
                           "\"Datum\" \"{Datum|date}\"",
                           "right \"Menge\" \"{Menge|#,##0.00}\"",
                           "right \"Preis\" \"{Preis|#,##0.0000}\"",
                           "right \"Betrag\" \"{Betrag|#,##0.00}\" sum",
                           "\"Lager\" \"{Lager}\"",
                           "\"Anmerkung\" \"{Anmerkung}\""};
    for (int c = 0; c < 8; ++c)
        body += QStringLiteral("  COL w=%1 %2\n").arg(widths[c]).arg(QString::fromUtf8(cols[c]));
    schreiben(tpl, body.toUtf8());
    int pages = 0;
    bool failed = false;
    const double engineMs = timeMs(
        [&] {
            // A new engine for each run, so no variable, field or page of the run before is left
            // in it.
            Report::ReportEngine e;
            e.defineVariable(QStringLiteral("Titel"), QStringLiteral("Liste"), Report::ValueType::Text);
            // A return value other than 0 is a failure. The second call is made only after the job
            // could be started; after a failure of either the run ends and the message comes once,
            // behind the measurement.
            if (e.printWithBoxStart(Report::ProjectKind::List, tpl, Report::ReportEngine::ToExport,
                                    QStringLiteral("Drucken")) != 0 ||
                e.setOptionString(QStringLiteral("PDF")) != 0) {
                failed = true;
                return;
            }
            e.xSetParameter(QStringLiteral("PDF"), QStringLiteral("Export.File"), QStringLiteral("Liste.PDF"));
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(select);
            const QSqlRecord r = q.record();
            e.print();
            // The sequence a list print follows: declare the fields of one row, then print them.
            // Repeat means that the row did not fit; a new page is begun and the same row is
            // offered again without declaring it anew. A loop is used because the answer has to be
            // asked again after the new page.
            while (q.next()) {
                e.defineFieldStart();
                for (int c = 0; c < 8; ++c) {
                    // The first column and the three amounts are declared as numbers, so that the
                    // patterns and the sum of the template apply to them; the other columns go in
                    // as text.
                    const QVariant v = q.value(c);
                    // Currency columns arrive as ten-thousandths and are declared as German numbers.
                    const bool money = c >= 3 && c <= 5;
                    e.defineField(r.fieldName(c), money ? Currency::fromSql(v).toString(4) : v.toString(),
                                  money || c == 0 ? Report::ValueType::Number : Report::ValueType::Text);
                }
                while (e.printFields() == Report::Code::Repeat)
                    e.print();
            }
            // The end of the table can need further pages too, so it is asked for until it no
            // longer answers Repeat. Leaving after the first call could lose what is still to be
            // printed below the last row.
            while (e.printFieldsEnd() == Report::Code::Repeat) {
            }
            // The document is looked at before printEnd, while the job is still open.
            pages = e.document().pages.size();
            failed = e.printEnd() != 0;
        },
        2);
    Db::close(conn);
    if (failed) {
        std::fprintf(stderr, "report job failed\n");
        return 1;
    }
    std::printf("%-40s %10.1f ms  floor %8.1f ms  ratio %.2f (%d rows x 8 columns, %d pages)\n",
                "report list job to PDF", engineMs, floorMs, engineMs / floorMs, rows, pages);
    return 0;
}

// The report layer on a plant made from a template. The data model: LLVerbindungenOeffnen and
// LLDatenstrukturDefinieren on the whole plant structure (every table with its first row, every
// relation with its parent's and grandparent's first row) against reading sqlite_master, the
// foreign keys and one row of each table bare. A document form over 2,000 documents with 20,000
// positions (the vehicle and its owner looked up for each document, the positions as a
// sub-table) laid out for the preview, against the same rows read by bare SELECTs and handed to
// the engine directly.
int reportOutputBench(const QString &folder)
{
    // Copies the plant template by hand and without StandardwerteLaden. The connection stays open
    // through both measurements, and the report host's state is cleared at the end for the benches
    // that follow.
    const QString datei = QStringLiteral("druck.0001");
    if (!QFile::copy(QStringLiteral(FERMO_TEMPLATE_FOLDER "/Stammdaten Deutschland.0000"),
                     QDir(folder).filePath(datei))) {
        std::fprintf(stderr, "no template database\n");
        return 1;
    }
    // QFile::copy takes the permissions over with the file, so a read-only template would give a
    // read-only plant. The copy is made writable for its owner before it is opened.
    QFile::setPermissions(QDir(folder).filePath(datei), QFile::ReadOwner | QFile::WriteOwner);
    Globals &gl = g();
    gl.Datenpfad = folder;
    gl.Betriebsdatei = datei;
    gl.Programmpfad = folder;
    QDir(folder).mkpath(QStringLiteral("Reporte"));
    const QSqlDatabase db = Betrieb::datenbank();
    // The factory returns no box, so no progress window is built or painted during the jobs.
    Report::ReportEngine::setProgressBoxFactory([] { return std::unique_ptr<Report::ProgressBox>(); });
    // The preview shows nothing here: the figure is the layout up to the display list.
    Report::ReportDialogs::install(std::make_unique<NoDialogs>());

    // Fetches each value of the rows and returns how many rows there were. The statement must have
    // been run; a statement without rows gives 0.
    auto readRows = [](QSqlQuery &q) {
        int n = 0;
        const int columns = q.record().count();
        while (q.next()) {
            for (int i = 0; i < columns; ++i)
                q.value(i);
            ++n;
        }
        return n;
    };
    const double modelMs = timeMs(
        [] {
            LLVerbindungenOeffnen();
            LLDatenstrukturDefinieren(nullptr);
        },
        5);
    const double modelFloor = timeMs(
        [&] {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            // The underscore is a wildcard in LIKE, so it is escaped to leave out exactly the
            // tables whose names begin with "sqlite_".
            Db::query(q, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                        "'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
            QStringList tables;
            while (q.next())
                tables << q.value(0).toString();
            Db::query(q, QStringLiteral("SELECT m.name, f.\"table\", f.\"from\", f.\"to\" FROM sqlite_master m, "
                                        "pragma_foreign_key_list(m.name) f WHERE m.type = 'table'"));
            readRows(q);
            for (const QString &t : std::as_const(tables)) {
                Db::query(q, QStringLiteral("SELECT * FROM \"%1\" LIMIT 1").arg(t));
                readRows(q);
            }
        },
        5);
    // The three counts are printed beside the figure; the cost of the model grows with them, so a
    // ratio can only be judged together with the size of the structure.
    const int fields = int(frmAus9().ListLabel1.declarations().fieldNames().size());
    std::printf("%-40s %10.1f ms  bare     %8.1f ms  ratio %.2f (%d tables, %d relations, %d fields)\n",
                "report data model", modelMs, modelFloor, modelMs / modelFloor, int(frmAus9().LLSchemaTabellen.size()),
                int(frmAus9().LLSchemaRelationen.size()), fields);

    // The documents and their positions, under the relation a form prints positions through.
    const int documents = 2000, perDocument = 10;
    {
        // The relation is created through the schema layer and in its own transaction, before the
        // rows go in. It is what lets the form print the positions below their document.
        Schema::Transaction t(db);
        Schema::apply(db, Schema::Change::createRelation({QStringLiteral("VorgängeBewegungen"),
                                                          QStringLiteral("Vorgänge"), QStringLiteral("Lnummer"),
                                                          QStringLiteral("Bewegungen"), QStringLiteral("Vorgang")}));
        t.commit();
    }
    {
        TransactionGuard tx(db);
        QSqlQuery q(db);
        QList<qint64> vehicles;
        // Twenty vehicles, each with its own owner, so the two look-ups of the form go through
        // vehicle to address and find different rows.
        for (int i = 0; i < 20; ++i) {
            Db::query(q, QStringLiteral("INSERT INTO Kunden (\"kürzel\", Name, Aktiv) VALUES (?, ?, 1)"),
                      {QStringLiteral("H%1").arg(i), QStringLiteral("Halter %1").arg(i)});
            const qint64 owner = q.lastInsertId().toLongLong();
            Db::query(q,
                      QStringLiteral("INSERT INTO Fahrzeuge (Nummer, Bezeichnung, Kennzeichen, \"Eigentümer\", Aktiv) "
                                     "VALUES (?, 'Traktor', ?, ?, 1)"),
                      {100 + i, QStringLiteral("LL-%1AB").arg(100 + i), owner});
            vehicles << q.lastInsertId().toLongLong();
        }
        QSqlQuery head(db), pos(db);
        head.prepare(QStringLiteral("INSERT INTO \"Vorgänge\" (Art, nummer, Datum1, Fahrzeug, BezahltAm) "
                                    "VALUES (1, ?, '20240506', ?, '0')"));
        pos.prepare(QStringLiteral("INSERT INTO Bewegungen (Vorgang, position, Text, mengeist, wert) "
                                   "VALUES (?, ?, ?, ?, ?)"));
        QRandomGenerator rng(5);
        for (int d = 1; d <= documents; ++d) {
            head.bindValue(0, d);
            // Document d gets vehicle d modulo 20, so each vehicle stands on 100 of the 2,000
            // documents, and neighbouring documents have different ones: a look-up that only
            // remembers the last vehicle gains nothing.
            head.bindValue(1, vehicles[d % vehicles.size()]);
            head.exec();
            const qint64 key = head.lastInsertId().toLongLong();
            // The positions are stored in falling order, 10 down to 1. The form sorts them by
            // position, so the job has real sorting to do rather than rows that lie in order by
            // chance.
            for (int i = perDocument; i >= 1; --i) {
                pos.bindValue(0, key);
                pos.bindValue(1, i);
                pos.bindValue(2, QString::fromUtf8(Words[rng.bounded(12)]));
                pos.bindValue(3, Currency::fromRaw(qint64(rng.bounded(100000000))).toSql());
                pos.bindValue(4, Currency::fromRaw(qint64(rng.bounded(1000000000))).toSql());
                pos.exec();
            }
        }
        tx.commit();
    }
    const QString tpl = QDir(folder).filePath(QStringLiteral("Reporte/Belege.lst"));
    // The form holds a table of documents with a sub-table of positions. The third column follows
    // the vehicle key to its number plate, the fourth goes one step further from the vehicle to
    // the name of its owner. The relation is named here as "Vorgänge2Bewegungen", and the floor
    // below registers it with the engine under that same name.
    schreiben(tpl, QStringLiteral("#FERMO-REPORT 1 list\n#TITLE Belege\nSORT=default\n"
                                  "PAGE size=A4 margins=15,10,15,10 font=\"Liberation Sans\",9\n"
                                  "TABLE Vorgänge sort=\"nummer ASC\"\n"
                                  "  COL w=20 right \"Nr\" \"{Vorgänge.nummer|0}\"\n"
                                  "  COL w=25 \"Datum\" \"{Vorgänge.Datum1|date}\"\n"
                                  "  COL w=35 \"Fahrzeug\" \"{Vorgänge.Fahrzeug@Fahrzeuge.Lnummer:Kennzeichen}\"\n"
                                  "  COL w=50 \"Halter\" \"{Vorgänge.Fahrzeug@Fahrzeuge.Lnummer:Fahrzeuge."
                                  "Eigentümer@Kunden.Lnummer:Name}\"\n"
                                  "  SUBTABLE relation=\"Vorgänge2Bewegungen\" sort=\"position ASC\"\n"
                                  "    COL w=15 right \"Pos\" \"{Bewegungen.position|0}\"\n"
                                  "    COL w=60 \"Text\" \"{Bewegungen.Text}\"\n"
                                  "    COL w=30 right \"Menge\" \"{Bewegungen.mengeist|#,##0.00}\"\n"
                                  "    COL w=30 right \"Wert\" \"{Bewegungen.wert|#,##0.00}\" sum\n")
                       .toUtf8());

    int pages = 0;
    int rc = 0;
    const double jobMs = timeMs(
        [&] {
            // Closing and opening the connections again makes each run carry the cost of building
            // the data model, as a first print would. `rc` and `pages` keep the values of the last
            // run.
            frmAus9().LLVorlage = tpl;
            frmAus9().LLDruckTitel = QStringLiteral("Drucken");
            LLVerbindungenSchliessen();
            LLVerbindungenOeffnen();
            int kopien = 1;
            // The same condition as in the floor, Art = 1, with its value bound. The page count is
            // taken from the engine of the report host afterwards.
            rc = LLDrucken(nullptr, 0, {}, ReportFilter::bedingung(QStringLiteral(" WHERE Art = ?"), {1}), kopien);
            pages = int(frmAus9().ListLabel1.document().pages.size());
        },
        3);
    int floorPages = 0;
    const double jobFloor = timeMs(
        [&] {
            // The floor drives the engine by hand: tables and relation are announced, the job is
            // started on the same template, and the rows come from plain prepared statements. What
            // the ratio shows is therefore the report layer above the engine and not the engine
            // itself.
            Report::ReportEngine e;
            e.dbAddTable(QStringLiteral("Vorgänge"));
            e.dbAddTable(QStringLiteral("Bewegungen"));
            e.dbAddTableRelation(QStringLiteral("Bewegungen"), QStringLiteral("Vorgänge"),
                                 QStringLiteral("Vorgänge2Bewegungen"));
            e.printWithBoxStart(Report::ProjectKind::List, tpl, Report::ReportEngine::ToExport,
                                QStringLiteral("Drucken"));
            e.setOptionString(QStringLiteral("PRV"));
            e.print();
            QSqlQuery heads(db), vehicle(db), owner(db), positions(db);
            heads.setForwardOnly(true);
            Db::query(heads, QStringLiteral("SELECT * FROM \"Vorgänge\" WHERE Art = ?"), {1});
            vehicle.prepare(QStringLiteral("SELECT * FROM Fahrzeuge WHERE Lnummer = ?"));
            owner.prepare(QStringLiteral("SELECT Kunden.* FROM Fahrzeuge INNER JOIN Kunden ON Fahrzeuge.\"Eigentümer\" "
                                         "= Kunden.Lnummer WHERE Fahrzeuge.Lnummer = ?"));
            positions.prepare(QStringLiteral("SELECT * FROM Bewegungen WHERE Vorgang = ?"));
            // The places of the columns are looked up once by name, before the loop; inside it the
            // values are fetched by number.
            const QSqlRecord r = heads.record();
            const int nummer = r.indexOf(QStringLiteral("nummer")), datum = r.indexOf(QStringLiteral("Datum1")),
                      fahrzeug = r.indexOf(QStringLiteral("Fahrzeug")), key = r.indexOf(QStringLiteral("Lnummer"));
            const int columns = r.count();
            // Column counts and places, found once per statement as the report layer finds them.
            std::pair<int, int> vehicleShape{-1, -1}, ownerShape{-1, -1};
            // `pc` at -1 means that the columns of the positions have not been looked up yet. That
            // is done after the first run of the statement, since the record has to come from a
            // query that was run.
            int pc = -1, position = 0, text = 0, menge = 0, wert = 0;
            while (heads.next()) {
                for (int i = 0; i < columns; ++i)
                    heads.value(i);
                e.defineField(QStringLiteral("Vorgänge.nummer"), QString::number(heads.value(nummer).toDouble()),
                              Report::ValueType::Number);
                e.defineField(QStringLiteral("Vorgänge.Datum1"), heads.value(datum).toString(),
                              Report::ValueType::Text);
                // The vehicle and its owner, every value of their row read as a copy reads it.
                const QVariant v = heads.value(fahrzeug);
                // The two look-ups differ only in statement, searched column and the name of the
                // field they fill, so one loop body serves both. The long field names have to
                // match the expressions of the template letter by letter.
                for (auto [q, shape, name, field] :
                     {std::tuple{&vehicle, &vehicleShape, "Kennzeichen",
                                 "Vorgänge.Fahrzeug@Fahrzeuge.Lnummer:Kennzeichen"},
                      std::tuple{&owner, &ownerShape, "Name",
                                 "Vorgänge.Fahrzeug@Fahrzeuge.Lnummer:Fahrzeuge.Eigentümer@Kunden.Lnummer:Name"}}) {
                    q->bindValue(0, v);
                    q->exec();
                    // The shape is asked once per statement and kept over the 2,000 documents; -1
                    // marks a statement that has not run yet.
                    if (shape->first < 0) {
                        shape->first = q->record().count();
                        shape->second = q->record().indexOf(QString::fromUtf8(name));
                    }
                    if (q->next()) {
                        for (int i = 0; i < shape->first; ++i)
                            q->value(i);
                        e.defineField(QString::fromUtf8(field), q->value(shape->second).toString(),
                                      Report::ValueType::Text);
                    }
                    // Resets the statement, so that the next document can bind another key and no
                    // read stays open.
                    q->finish();
                }
                // The answer of printFields steers what follows. Repeat asks for a new page and
                // the same row again. TableChange says that the row is printed and its sub-table
                // is expected, so the positions are read and declared at that point and not
                // earlier.
                int rc2 = e.printFields();
                while (rc2 == Report::Code::Repeat) {
                    e.print();
                    rc2 = e.printFields();
                }
                while (rc2 == Report::Code::TableChange) {
                    positions.bindValue(0, heads.value(key));
                    positions.exec();
                    if (pc < 0) {
                        const QSqlRecord pr = positions.record();
                        pc = pr.count();
                        position = pr.indexOf(QStringLiteral("position"));
                        text = pr.indexOf(QStringLiteral("Text"));
                        menge = pr.indexOf(QStringLiteral("mengeist"));
                        wert = pr.indexOf(QStringLiteral("wert"));
                    }
                    // The positions are handed over with the same page-break rule as the
                    // documents. They are read without ORDER BY.
                    while (positions.next()) {
                        for (int i = 0; i < pc; ++i)
                            positions.value(i);
                        e.defineField(QStringLiteral("Bewegungen.position"), positions.value(position).toString(),
                                      Report::ValueType::Number);
                        e.defineField(QStringLiteral("Bewegungen.Text"), positions.value(text).toString(),
                                      Report::ValueType::Text);
                        e.defineField(QStringLiteral("Bewegungen.mengeist"),
                                      Format::kurz(Currency::fromSql(positions.value(menge))),
                                      Report::ValueType::Number);
                        e.defineField(QStringLiteral("Bewegungen.wert"),
                                      Format::kurz(Currency::fromSql(positions.value(wert))),
                                      Report::ValueType::Number);
                        int r3 = e.printFields();
                        while (r3 == Report::Code::Repeat) {
                            e.print();
                            r3 = e.printFields();
                        }
                    }
                    // Closes the sub-table. Its answer goes back into `rc2`, so the enclosing loop
                    // runs again if yet another sub-table is asked for, and ends otherwise.
                    rc2 = e.printFieldsEnd();
                    while (rc2 == Report::Code::Repeat)
                        rc2 = e.printFieldsEnd();
                }
            }
            while (e.printFieldsEnd() == Report::Code::Repeat) {
            }
            floorPages = int(e.document().pages.size());
            e.printEnd();
        },
        3);
    // Connections, report host, progress factory and dialogs are process-wide, so they are put
    // back before the plant is closed and before the result is judged, in the good and in the bad
    // case.
    LLVerbindungenSchliessen();
    ReportHost::reset();
    Report::ReportEngine::setProgressBoxFactory({});
    Report::ReportDialogs::install(nullptr);
    Betrieb::schliessen();
    // The comparison is worth printing only when both sides laid out the same number of pages. A
    // differing count means that they printed different content, and the item fails.
    if (rc != 0 || pages != floorPages) {
        std::fprintf(stderr, "report container job failed (%d, %d pages against %d)\n", rc, pages, floorPages);
        return 1;
    }
    std::printf("%-40s %10.1f ms  bare     %8.1f ms  ratio %.2f (%d documents, %d positions, %d pages)\n",
                "report container job to the display list", jobMs, jobFloor, jobMs / jobFloor, documents,
                documents * perDocument, pages);
    return 0;
}

// Reads every value of every row, as a load does.
int readAll(QSqlQuery &q)
{
    // Counterpart to drain for the cases where values matter: the caller has already run the
    // statement, and each value of each row is fetched. Returns the number of rows, so a caller
    // can compare it with the rows a window lists.
    int rows = 0;
    const int columns = q.record().count();
    while (q.next()) {
        for (int i = 0; i < columns; ++i)
            q.value(i);
        ++rows;
    }
    return rows;
}

int documentFigures(const QSqlDatabase &db, int count);

// A copy of the template database "Stammdaten Deutschland" as the open plant; false without one.
bool vorlageOeffnen(const QString &folder, const QString &datei)
{
    // The benches share one temporary folder, and QFile::copy does not overwrite. Each of them
    // therefore passes a file name of its own; a name used twice would end here with the message
    // about the template.
    if (!QFile::copy(QStringLiteral(FERMO_TEMPLATE_FOLDER "/Stammdaten Deutschland.0000"),
                     QDir(folder).filePath(datei))) {
        std::fprintf(stderr, "no template database\n");
        return false;
    }
    QFile::setPermissions(QDir(folder).filePath(datei), QFile::ReadOwner | QFile::WriteOwner);
    // Only the globals are set; the file itself is opened when Betrieb::datenbank() is called
    // afterwards. Callers that reset the globals must do so before this function, not after it.
    g().Datenpfad = folder;
    g().Betriebsdatei = datei;
    return true;
}

// A stored document's head and rows as read back by key, and their bare insertion under another
// number in one transaction with one prepared statement each: the floor of a document save.
struct GelesenerBeleg
{
    QSqlRecord kopf;
    QList<QSqlRecord> zeilen;
};

// Reads a saved document back so that belegBarEinfuegen can write the very same values without the
// program's own logic. For an unknown key the head stays an empty record and the list stays empty,
// so a caller that goes on to insert has to be sure that the document was saved.
GelesenerBeleg belegLesen(const QSqlDatabase &db, qint64 key)
{
    GelesenerBeleg b;
    QSqlQuery q(db);
    Db::query(q, QStringLiteral("select * from \"Vorgänge\" where Lnummer = ?"), {key});
    if (q.next())
        b.kopf = q.record();
    Db::query(q, QStringLiteral("select * from Bewegungen where Vorgang = ? order by laufnummer"), {key});
    while (q.next())
        b.zeilen << q.record();
    return b;
}

// The floor of a document load: its head and rows by key, read bare.
void belegBarLesen(const QSqlDatabase &db, qint64 key)
{
    // The same two statements that several benches write out for their loads, with the values
    // fetched and thrown away.
    QSqlQuery s(db);
    s.setForwardOnly(true);
    Db::query(s, QStringLiteral("select * from \"Vorgänge\" where Lnummer = ?"), {key});
    readAll(s);
    Db::query(s, QStringLiteral("select * from Bewegungen where Vorgang = ? order by position"), {key});
    readAll(s);
}

// Writes the document as one transaction with two prepared statements, the least work that stores
// these rows. The head gets `nummer`, the positions get the key of the new head, and the rest is
// taken over unchanged. The document must have at least one position, since the first one supplies
// the column list.
void belegBarEinfuegen(const QSqlDatabase &db, const GelesenerBeleg &b, double nummer)
{
    // Column 0 is left out: it is the key of the row, which SQLite assigns anew. A record with the
    // columns Lnummer, Art and Zeit gives `("Art","Zeit") values (?,?)`.
    const auto insertSql = [](const QString &table, const QSqlRecord &r) {
        QStringList names, marks;
        for (int i = 1; i < r.count(); ++i) {
            names << u'"' + r.fieldName(i) + u'"';
            marks << QStringLiteral("?");
        }
        return QStringLiteral("insert into \"%1\" (%2) values (%3)").arg(table, names.join(u','), marks.join(u','));
    };
    TransactionGuard tx(db);
    QSqlQuery h(db), z(db);
    h.prepare(insertSql(QStringLiteral("Vorgänge"), b.kopf));
    const int n = b.kopf.indexOf(QStringLiteral("nummer"));
    // Since the first column is missing from the statement, column i of the record belongs to
    // placeholder i - 1. The same shift applies to the positions below.
    for (int i = 1; i < b.kopf.count(); ++i)
        h.bindValue(i - 1, i == n ? QVariant(nummer) : b.kopf.value(i));
    Db::exec(h);
    // Must be fetched before the first position is inserted, because the next insert on this
    // connection replaces the value.
    const QVariant neu = h.lastInsertId();
    z.prepare(insertSql(QStringLiteral("Bewegungen"), b.zeilen[0]));
    const int vorgang = b.zeilen[0].indexOf(QStringLiteral("Vorgang"));
    for (const QSqlRecord &r : b.zeilen) {
        for (int i = 1; i < r.count(); ++i)
            z.bindValue(i - 1, i == vorgang ? neu : r.value(i));
        Db::exec(z);
    }
    tx.commit();
}

// A document of 2,000 positions on a plant made from a template: the save (number check, head,
// stamps, rows, all in one transaction) against bare INSERTs of the same head and rows in one
// transaction; the load by key against bare SELECTs of them; the totals over the positions.
int documentBench(const QString &folder)
{
    const int count = 2000;
    if (!vorlageOeffnen(folder, QStringLiteral("beleg.0001")))
        return 1;
    // Fills the keys of the built-in rows in the globals (g().StdLNrEinheiten and the like). The
    // figures below build their positions from them, so it runs before documentFigures and needs
    // the open plant's globals.
    StandardwerteLaden();
    // The figures sit in a function of their own, so the plant is closed here on each of its ways
    // out.
    const int rc = documentFigures(Betrieb::datenbank(), count);
    Betrieb::schliessen();
    return rc;
}

int documentFigures(const QSqlDatabase &db, int count)
{
    // The one address the documents are made out to; its key is read back by the short name
    // further down.
    Db::exec(db, QStringLiteral("insert into Kunden (\"kürzel\", Name, aktiv) values ('BENCH', 'Bench', 1)"));

    PositionArray positionen;
    positionen.neu(g().StdLNrEinheiten);
    QRandomGenerator rng(3);
    for (int i = 1; i <= count; ++i) {
        // The array is counted from 1, and neu() has already made the first position. Only from
        // the second on is one added.
        if (i > 1)
            positionen.add(g().StdLNrEinheiten);
        Belegposition &p = positionen[i];
        // Articles 2 to 6 and tax rates 2 to 4 in turn, so that the totals have several tax rates
        // to keep apart.
        p.artikel = 2 + i % 5;
        p.ustsatz = 2 + i % 3;
        p.einheit = 2;
        p.anzahl = Currency::fromInt(rng.bounded(1, 50));
        p.mengeist = Currency::fromRaw(qint64(rng.bounded(1, 10000000)));
        p.preis = Currency::fromRaw(qint64(rng.bounded(1, 1000000)));
        // The amount is the product rounded to two decimals: 2.5000 times 1.2345 is 3.08625 and is
        // stored as 3.09 or 3.08 according to the rounding rule of the currency type.
        p.wert = (p.mengeist * p.preis).rounded(2);
        p.tm = Currency::fromInt(88);
        p.lagerstelle = g().StdLNrLagerstellen;
        p.text = QString::fromUtf8(Words[i % 12]);
        // One position in ten carries an article text in RTF, the others none, so the rows differ
        // in size.
        p.artikeltext = i % 10 ? QString() : QStringLiteral("{\\rtf1 Zeile %1}").arg(i);
    }
    DocumentHead kopf;
    kopf.Art = 1;
    kopf.Datum1 = QStringLiteral("20240506");
    {
        QSqlQuery q(db);
        Db::query(q, QStringLiteral("select Lnummer from Kunden where \"kürzel\" = 'BENCH'"));
        q.next();
        kopf.Kunde = q.value(0).toLongLong();
    }
    kopf.netto = 1;
    // Seven references of the head are set to key 1 in one go, through pointers to the members.
    for (qint64 *k : {&kopf.steuergruppe, &kopf.preisliste, &kopf.Standort, &kopf.Mitarbeiter, &kopf.Tour,
                      &kopf.Bankverbindung, &kopf.zahlungsziel})
        *k = 1;
    DocumentError fehler;
    // The totals need the tax tables of the plant. They are read once here, for the documents to
    // be saved, and read again within the timed totals at the end.
    const SumTables tabellen = SumTables::read(db, &fehler);
    const BelegSummen::Head summenKopf{true, Currency(), Currency(), g().StdLNrSteuersaetze, QStringLiteral("Rabatt")};
    // The totals are part of the head and are worked out before the save, outside its time. The
    // save figure therefore covers storing, and the adding up has its own line.
    kopf.takeTotals(BelegSummen::berechnen(BelegSummen::positionsOf(positionen), tabellen, summenKopf));

    double nummer = 0;
    qint64 key = 0;
    const double saveMs = timeMs(
        [&] {
            // Each of the five runs saves a new document with the next number, since the store
            // checks the number. `key` ends up as the key of the fifth one, and the comparisons
            // below read that document.
            DocumentStore::SaveRequest r;
            r.kopf = kopf;
            r.kopf.nummer = ++nummer;
            const DocumentStore::SaveResult e = DocumentStore::save(r, positionen);
            if (!e.ok())
                std::fprintf(stderr, "save: %s\n", qPrintable(e.fehler.text));
            key = e.lnummer;
        },
        5);

    // The same head and rows as the save wrote them, inserted bare.
    const GelesenerBeleg gelesen = belegLesen(db, key);
    // The numbers go on from where the saves stopped, 6 to 10, so the bare rows do not repeat a
    // number.
    const double bareInsertMs = timeMs([&] { belegBarEinfuegen(db, gelesen, ++nummer); }, 5);

    PositionArray geladen;
    const double loadMs = timeMs(
        [&] {
            // The load as a window does it: the head by key, an array emptied to its first state,
            // and then the positions put into it. The head must exist, as it is used without a
            // test; it was saved just before.
            const std::optional<DocumentHead> h = DocumentStore::readHead(key);
            geladen.neu(g().StdLNrEinheiten);
            DocumentStore::readPositions(*h, 3, geladen);
        },
        5);
    const double bareSelectMs = timeMs(
        [&] {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            Db::query(q, QStringLiteral("select * from \"Vorgänge\" where Lnummer = ?"), {key});
            readAll(q);
            Db::query(q, QStringLiteral("select * from Bewegungen where Vorgang = ? order by position"), {key});
            readAll(q);
        },
        5);
    const double summenMs = timeMs(
        [&] {
            DocumentError e;
            // Works on the positions that were loaded, so this figure comes after the load.
            // Reading the tax tables is included in it.
            BelegSummen::berechnen(BelegSummen::positionsOf(geladen), SumTables::read(db, &e), summenKopf);
        },
        5);
    // A load that brought fewer or more positions than were saved would make the ratio
    // meaningless, so the item fails before anything is printed.
    if (geladen.PositionenAnzahl() != count) {
        std::fprintf(stderr, "load: %d positions\n", geladen.PositionenAnzahl());
        return 1;
    }
    std::printf("%-40s %10.1f ms  bare INSERT %6.1f ms  ratio %.2f (%d positions)\n", "document save", saveMs,
                bareInsertMs, saveMs / bareInsertMs, count);
    std::printf("%-40s %10.1f ms  bare SELECT %6.1f ms  ratio %.2f\n", "document load by key", loadMs, bareSelectMs,
                loadMs / bareSelectMs);
    std::printf("%-40s %10.1f ms\n", "document totals (BelegSummen)", summenMs);
    return 0;
}

// The document editor's benches: a program folder of their own with the texts, silent dialogs
// and a plant made from the template.
bool editorAnlage(const QString &folder, const QString &name)
{
    // The program folder carries the name of the bench, so the editor benches can share the outer
    // folder without meeting each other's files.
    const QString programm = folder + u'/' + name + QStringLiteral("programm");
    QDir().mkpath(programm);
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(programm).filePath(QStringLiteral("texte.db")));
    Dialogs::install(std::make_unique<StilleDialoge>());
    // The resets must come before the folders are set and before the plant is chosen, because both
    // are kept in the globals. The dialogs are already in place, so a message during the opening
    // waits for no one.
    resetGlobals();
    resetUpcalls();
    g().Programmpfad = programm;
    g().installFolder = programm;
    if (!vorlageOeffnen(folder, name + QStringLiteral(".0001")))
        return false;
    StandardwerteLaden();
    return true;
}

// A stored offer of `anzahl` positions, numbered `nummer`, for the new address "BENCH"; nothing
// when it could not be saved.
std::optional<qint64> editorBeleg(const QSqlDatabase &db, int anzahl, double nummer)
{
    Db::exec(db, QStringLiteral(
                     "insert into Kunden (\"kürzel\", Name, aktiv, ZuordnungKunde) values ('BENCH', 'Bench', 1, 1)"));
    PositionArray positionen;
    positionen.neu(g().StdLNrEinheiten);
    // Quantities and articles run through short cycles instead of random numbers: article 2, 3 or
    // 4, a count of 1 to 7 and a quantity of 1 to 11 at a price of 3. With i = 10 the quantity is
    // 11 and the amount 33.
    for (int i = 1; i <= anzahl; ++i) {
        if (i > 1)
            positionen.add(g().StdLNrEinheiten);
        Belegposition &p = positionen[i];
        p.artikel = 2 + i % 3;
        p.ustsatz = g().StdLNrSteuersaetze;
        p.lagerstelle = g().StdLNrLagerstellen;
        p.anzahl = Currency::fromInt(i % 7 + 1);
        p.mengeist = Currency::fromInt(i % 11 + 1);
        p.preis = Currency::fromInt(3);
        p.wert = p.mengeist * Currency::fromInt(3);
    }
    DocumentStore::SaveRequest r;
    r.kopf.Art = 1;
    r.kopf.nummer = nummer;
    r.kopf.Datum1 = QStringLiteral("20240506");
    {
        // The address is read back by its short name rather than by the last insert, since the
        // insert above runs in a helper that does not hand out the key.
        QSqlQuery q(db);
        Db::query(q, QStringLiteral("select Lnummer from Kunden where \"kürzel\" = 'BENCH'"));
        q.next();
        r.kopf.Kunde = q.value(0).toLongLong();
    }
    for (qint64 *k : {&r.kopf.steuergruppe, &r.kopf.preisliste, &r.kopf.Standort, &r.kopf.Mitarbeiter, &r.kopf.Tour,
                      &r.kopf.Bankverbindung, &r.kopf.zahlungsziel})
        *k = 1;
    DocumentError fehler;
    // The totals are put into the head before the save, as the editor itself would have done.
    r.kopf.takeTotals(BelegSummen::berechnen(BelegSummen::positionsOf(positionen), SumTables::read(db, &fehler),
                                             {true, Currency(), Currency(), g().StdLNrSteuersaetze, "Rabatt"}));
    const DocumentStore::SaveResult gespeichert = DocumentStore::save(r, positionen);
    if (!gespeichert.ok()) {
        std::fprintf(stderr, "editor bench: %s\n", qPrintable(gespeichert.fehler.text));
        return std::nullopt;
    }
    return gespeichert.lnummer;
}

// The editor opened for an offer as the journal hands it over, and really activated.
// Makes an editor the work area's active child window once more, so that it takes the journal's
// hand-over as when the user clicks into it.
void editorAktivieren(QMdiArea *flaeche, QWidget *w)
{
    // The hand-over is taken when the window is activated, and JournalAktionOffen still being
    // non-zero shows that this has not happened. Activating a window that is active already would
    // change nothing, so an empty window is put in front first, and then the editor is brought
    // back. The events are run after each change so that the activation really arrives.
    if (w && g().JournalAktionOffen != 0) {
        QMdiSubWindow *anderes = flaeche->addSubWindow(new QWidget);
        anderes->show();
        flaeche->setActiveSubWindow(anderes);
        QCoreApplication::processEvents();
        flaeche->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->parentWidget()));
        QCoreApplication::processEvents();
    }
}

// Opens the editor the way the journal does: the kind and the hand-over (window name, kind,
// action, key) are set first, then the window is opened and picks them up when it becomes active.
// For a new document the key is 0. The result is null when no editor came up, so the callers test
// it.
vorgaenge1 *editorOeffnen(QMdiArea *flaeche, int aktion, qint64 key)
{
    const QString name = QStringLiteral("vorgänge1");
    g().JournalArt = 1;
    JournalLink::uebergeben({name, 1, aktion, key});
    auto *w = qobject_cast<vorgaenge1 *>(RecordEditor::oeffnen(name, QStringLiteral("Beleg")));
    QCoreApplication::processEvents();
    editorAktivieren(flaeche, w);
    return w;
}

// The document editor on a template plant with 100,000 offers and one of 2,000 positions, open in
// a work area: `Neu` (the next number of the offers' sequence among them) against the bare
// SELECT of that sequence as a new number reads it, and `Laden` of the big offer up to its
// first rows on show against the bare SELECT of its head and rows.
int editorBench(const QString &folder)
{
    if (!editorAnlage(folder, QStringLiteral("editor")))
        return 1;
    const QSqlDatabase db = Betrieb::datenbank();
    // 100,000 heads without positions fill the number sequence, and one offer of 2,000 positions
    // serves for the load.
    const int koepfe = 100000, anzahl = 2000;
    {
        // The heads are written bare, numbers 1 to 100,000, in one transaction; going through the
        // store for each would take far longer and is not the matter here.
        TransactionGuard tx(db);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("insert into \"Vorgänge\" (Art, nummer, Datum1, Aktiv) values (1, ?, '20240101', 1)"));
        for (int i = 1; i <= koepfe; ++i) {
            q.bindValue(0, double(i));
            Db::exec(q);
        }
        tx.commit();
    }
    // The big offer takes number 100,001. That makes 100,002 the number a new document must show,
    // which is tested as soon as the editor is open.
    const std::optional<qint64> beleg = editorBeleg(db, anzahl, koepfe + 1);
    if (!beleg)
        return 1;

    QMainWindow haupt;
    auto *flaeche = new QMdiArea;
    haupt.setCentralWidget(flaeche);
    haupt.resize(1400, 900);
    haupt.show();
    // The function refers to the local main window, so the up-call is good only until this bench
    // returns; the next user of windows sets or resets it.
    upcalls().mainWindow = [&haupt]() -> QWidget * { return &haupt; };
    vorgaenge1FensterRegistrieren();
    const QString name = QStringLiteral("vorgänge1");
    const auto uebergeben = [&](int aktion, qint64 key) { return editorOeffnen(flaeche, aktion, key); };
    vorgaenge1 *w = uebergeben(JournalLink::Neu, 0);
    if (!w || w->txtbelegnummer->value() != Currency::fromInt(koepfe + 2)) {
        std::fprintf(stderr, "editor bench: new document not numbered\n");
        return 1;
    }
    // The window is already open and holds a new document, so the figure is `Neu` alone, without
    // building the window.
    const double neuMs = timeMs([&] { w->Neu(); }, 5);
    // Reads all heads of the kind in number order. It is meant as the upper comparison for `Neu`,
    // so a ratio far below 1 is the expected picture here, unlike in most other lines.
    const double nummerMs = timeMs(
        [&] {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            Db::query(q, QStringLiteral("select * from \"Vorgänge\" where Art = 1 order by nummer"));
            readAll(q);
        },
        5);
    // The number alone, as the store reads it through the kind and number index.
    const double indexMs = timeMs(
        [&] {
            DocumentError e;
            DocumentStore::naechsteNummer(1, &e);
        },
        5);
    // The same window is used again for a change of the stored offer. Its 2,000 positions must be
    // in the editor before the load is timed.
    w = uebergeben(JournalLink::Aendern, *beleg);
    if (w->positionen().PositionenAnzahl() != anzahl) {
        std::fprintf(stderr, "editor bench: %d positions loaded\n", w->positionen().PositionenAnzahl());
        return 1;
    }
    // `Laden` is followed by an immediate repaint of the input area, so the figure ends when the
    // first rows are visible and not when the data is in memory.
    const double ladenMs = timeMs(
        [&] {
            w->Laden();
            w->paneingabe->repaint();
        },
        5);
    const double kopfZeilenMs = timeMs(
        [&] {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            Db::query(q, QStringLiteral("select * from \"Vorgänge\" where Lnummer = ?"), {*beleg});
            readAll(q);
            Db::query(q, QStringLiteral("select * from Bewegungen where Vorgang = ? order by position"), {*beleg});
            readAll(q);
        },
        5);
    std::printf("%-40s %10.1f ms  bare SELECT %6.1f ms  ratio %.2f (%d positions)\n", "document editor Laden", ladenMs,
                kopfZeilenMs, ladenMs / kopfZeilenMs, anzahl);
    std::printf("%-40s %10.1f ms  bare SELECT %6.1f ms  ratio %.3f (%d heads of the kind)\n", "document editor Neu",
                neuMs, nummerMs, neuMs / nummerMs, koepfe);
    std::printf("%-40s %10.3f ms\n", "next number by index", indexMs);
    // The editor goes before the plant, and the events in between let the closing finish while the
    // database is still open. The dialogs are taken out last.
    RecordEditor::entladen({name});
    QCoreApplication::processEvents();
    Betrieb::schliessen();
    Dialogs::install(nullptr);
    return 0;
}

// The document editor's OK on a stored document of 2,000 positions, open for a change: the totals,
// the check and the save in one transaction, against a bare transaction inserting the same head
// and rows with one prepared statement each.
int editorOkBench(const QString &folder)
{
    if (!editorAnlage(folder, QStringLiteral("editorok")))
        return 1;
    const QSqlDatabase db = Betrieb::datenbank();
    const int anzahl = 2000;
    // This offer has number 1 and is the only document in its plant at first; the bare inserts
    // later take their numbers from 1001.
    const std::optional<qint64> beleg = editorBeleg(db, anzahl, 1);
    if (!beleg)
        return 1;
    QMainWindow haupt;
    auto *flaeche = new QMdiArea;
    haupt.setCentralWidget(flaeche);
    haupt.show();
    upcalls().mainWindow = [&haupt]() -> QWidget * { return &haupt; };
    vorgaenge1FensterRegistrieren();
    vorgaenge1 *w = editorOeffnen(flaeche, JournalLink::Aendern, *beleg);
    if (!w || w->positionen().PositionenAnzahl() != anzahl) {
        std::fprintf(stderr, "editor OK bench: document not loaded\n");
        return 1;
    }
    // A changed text, so that the document held by the editor differs from the stored one when OK
    // is pressed for the first time.
    w->txtInfo->setText(QStringLiteral("geändert"));
    // The five runs press OK on the same open document, so the same rows are written again each
    // time and the document count stays the same.
    const double okMs = timeMs([&] { w->cmdok_Click(); }, 5);
    // The click returns nothing; a failure is left in this global. It is looked at once, after the
    // last run.
    if (g().FehlerGlobal != 0) {
        std::fprintf(stderr, "editor OK bench: not saved\n");
        return 1;
    }

    // The head and rows as OK stored them, inserted bare under another number.
    const GelesenerBeleg gelesen = belegLesen(db, *beleg);
    // The stored rows are counted before they serve as the floor, since a save that lost or
    // doubled positions would make the comparison false.
    if (gelesen.zeilen.size() != anzahl) {
        std::fprintf(stderr, "editor OK bench: %lld rows stored\n", qlonglong(gelesen.zeilen.size()));
        return 1;
    }
    double nummer = 1000;
    const double bareMs = timeMs([&] { belegBarEinfuegen(db, gelesen, ++nummer); }, 5);
    std::printf("%-40s %10.1f ms  bare INSERT %6.1f ms  ratio %.2f (%d positions)\n", "document editor OK", okMs,
                bareMs, okMs / bareMs, anzahl);
    RecordEditor::entladen({QStringLiteral("vorgänge1")});
    QCoreApplication::processEvents();
    Betrieb::schliessen();
    Dialogs::install(nullptr);
    return 0;
}

// One typed character in a row's article look-up and the address list of a new document, each
// over 20,000 rows, against the bare bound SELECT of the same rows, every value read.
int nachschlagenBench(const QString &folder)
{
    Dialogs::install(std::make_unique<StilleDialoge>());
    resetGlobals();
    resetUpcalls();
    // A program folder of its own with the texts; the reset globals are then pointed to it before
    // the plant is chosen.
    const QString programm = folder + QStringLiteral("/nachschlagenprogramm");
    QDir().mkpath(programm);
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(programm).filePath(QStringLiteral("texte.db")));
    g().Programmpfad = programm;
    g().installFolder = programm;
    if (!vorlageOeffnen(folder, QStringLiteral("nachschlagen.0001")))
        return 1;
    StandardwerteLaden();
    const QSqlDatabase db = Betrieb::datenbank();
    const int zeilen = 20000;
    {
        TransactionGuard tx(db);
        QSqlQuery a(db), k(db);
        a.prepare(QStringLiteral("insert into Artikel (\"kürzel\", bezeichnung, aktiv, Kurzbezeichnung) "
                                 "values (?, ?, 1, 'b')"));
        k.prepare(QStringLiteral("insert into Kunden (\"kürzel\", Name, Namenszeile, \"Straße\", Ort, aktiv, "
                                 "ZuordnungKunde) values (?, ?, ?, 'Weg 1', 'Dorf', 1, 1)"));
        for (int i = 0; i < zeilen; ++i) {
            // Five digits with leading zeros, "00000" to "19999". Text order is then number order,
            // and the prefix "Artikel 1" meets exactly the 10,000 new articles from 10000 on, half
            // of the list.
            const QString n = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
            a.bindValue(0, QStringLiteral("B") + n);
            a.bindValue(1, QStringLiteral("Artikel ") + n);
            Db::exec(a);
            k.bindValue(0, QStringLiteral("K") + n);
            k.bindValue(1, QStringLiteral("Kunde ") + n);
            k.bindValue(2, QStringLiteral("Kunde ") + n);
            Db::exec(k);
        }
        tx.commit();
    }
    QMainWindow haupt;
    auto *flaeche = new QMdiArea;
    haupt.setCentralWidget(flaeche);
    haupt.show();
    upcalls().mainWindow = [&haupt]() -> QWidget * { return &haupt; };
    vorgaenge1FensterRegistrieren();
    const QString name = QStringLiteral("vorgänge1");
    g().JournalArt = 1;
    JournalLink::uebergeben({name, 1, JournalLink::Neu, 0});
    auto *w = qobject_cast<vorgaenge1 *>(RecordEditor::oeffnen(name, QStringLiteral("Beleg")));
    QCoreApplication::processEvents();
    if (!w) {
        std::fprintf(stderr, "look-up bench: no editor\n");
        return 1;
    }
    // "Artikel 1": the first row of the list narrowed by each character typed before.
    LookupCombo *cbo = w->cboArtikel[0];
    // Decides which column the typed text is compared with. The bare SELECT below compares and
    // sorts by Bezeichnung as well.
    cbo->setListField(QStringLiteral("Bezeichnung"));
    const double tippenMs = timeMs(
        [&] {
            // Setting the text from code is not typing, so the signal that a user's keystroke
            // would cause is sent by hand with the text now in the field.
            cbo->setText(QStringLiteral("Artikel 1"));
            emit cbo->userTextChanged(cbo->text());
        },
        5);
    // The number of rows left in the list after the last run. It is printed next to the 20,000, so
    // the ratio can be read with the amount of data behind it.
    const int gelistet = w->datArtikel[0]->recordCount();
    const double praefixMs = timeMs(
        [&] {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            Db::query(q,
                      QStringLiteral("select lnummer, \"Kürzel\", Bezeichnung, Verrechnungeinheit, VerrechnungTM from "
                                     "Artikel where (aktiv = 1) and Bezeichnung like ? escape '\\' order by "
                                     "Bezeichnung"),
                      {Db::likePrefixPattern(QStringLiteral("Artikel 1"))});
            readAll(q);
        },
        5);
    // Loads the address list for customers and interested parties. The new addresses are marked as
    // customers, so the list holds these 20,000; the bare statement states the same condition and
    // order.
    const double kundenMs = timeMs([&] { w->KundenLaden(vorgaenge1::Adressliste::KundenInteressenten); }, 5);
    const int adressen = w->datKunde->recordCount();
    const double kundenFloorMs = timeMs(
        [&] {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            Db::query(q, QStringLiteral("select * from Kunden where aktiv = 1 and (ZuordnungInteressent = 1 or "
                                        "ZuordnungKunde = 1) order by \"kürzel\""));
            readAll(q);
        },
        5);
    std::printf("%-40s %10.1f ms  bare SELECT %6.1f ms  ratio %.2f (%d of %d articles)\n",
                "article look-up, one typed character", tippenMs, praefixMs, tippenMs / praefixMs, gelistet, zeilen);
    std::printf("%-40s %10.1f ms  bare SELECT %6.1f ms  ratio %.2f (%d addresses)\n", "document editor KundenLaden",
                kundenMs, kundenFloorMs, kundenMs / kundenFloorMs, adressen);
    // Same order as in the other editor benches: window, pending events, plant, dialogs.
    RecordEditor::entladen({name});
    QCoreApplication::processEvents();
    Betrieb::schliessen();
    Dialogs::install(nullptr);
    return 0;
}

// A million amounts through the number pattern of the lists and reports, against the German
// locale formatting the same values as doubles.
void musterBench()
{
    const int count = 1000000;
    QRandomGenerator rng(7);
    QVector<Currency> amounts;
    QVector<double> doubles;
    amounts.reserve(count);
    doubles.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The raw values run from -1,000,000,000,000 to just below +1,000,000,000,000, which are
        // amounts of up to 100 million with either sign. Signs, thousands separators and short
        // numbers all occur. The factor is applied in 64 bits, as the product does not fit into
        // 32.
        const Currency c = Currency::fromRaw(qint64(rng.bounded(2000000000)) * 1000 - 1000000000000LL);
        amounts << c;
        doubles << c.toDouble();
    }
    // Two decimals and thousands separators, the same form that the locale gives with 'f' and 2.
    const QString pattern = QStringLiteral("###,###,##0.00");
    const QLocale german(QLocale::German, QLocale::Germany);
    // The lengths are added up and printed, so the formatted texts are used for something and the
    // loops keep their work.
    qsizetype length = 0;
    const double ours = timeMs([&] {
        for (const Currency &c : amounts)
            length += Format::muster(c, pattern).size();
    });
    const double qt = timeMs([&] {
        for (double d : doubles)
            length += german.toString(d, 'f', 2).size();
    });
    std::printf("%-40s %10.1f ms  QLocale  %8.1f ms  ratio %.2f (%d values, %lld characters)\n",
                "amounts through a number pattern", ours, qt, ours / qt, count, qlonglong(length));
}

// An article text of 1 MB with words in bold, italic and colour, written as RTF and read back,
// against Qt's own round trip of the same document through HTML.
void richTextBench()
{
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    QTextCursor cursor(&document);
    // `plain` stays without settings and so falls back to the default font of the document. Each
    // of the other three changes something different: weight, slant with a second font family,
    // colour with another size.
    QTextCharFormat plain, bold, italic, red;
    bold.setFontWeight(QFont::Bold);
    italic.setFontItalic(true);
    italic.setFontFamilies({QStringLiteral("Times New Roman")});
    red.setForeground(QColor(Qt::red));
    red.setFontPointSize(12);
    QRandomGenerator rng(11);
    for (int word = 1; document.characterCount() < 1000000; ++word) {
        // The first match wins, so a word number divisible by both 7 and 11, such as 77, is bold.
        // Frequent changes of format make the writer open and close many runs.
        const QTextCharFormat &format = word % 7 == 0 ? bold : word % 11 == 0 ? italic : word % 13 == 0 ? red : plain;
        cursor.insertText(QString::fromUtf8(Words[rng.bounded(12)]) + QStringLiteral(" 12,5 m³ € "), format);
        // A new paragraph after fifteen words, which gives the document many blocks instead of a
        // single long one.
        if (word % 15 == 0)
            cursor.insertBlock();
    }
    qsizetype rtfSize = 0;
    // Both sides go there and back: out of the same document into text, and from that text into a
    // fresh document. Dropping one of the directions on one side would make the ratio meaningless.
    const double rtfMs = timeMs([&] {
        const QString rtf = RichText::write(document);
        rtfSize = rtf.size();
        QTextDocument copy;
        RichText::read(rtf, copy);
    });
    const double htmlMs = timeMs([&] {
        QTextDocument copy;
        copy.setHtml(document.toHtml());
    });
    std::printf("%-40s %10.1f ms  HTML     %8.1f ms  ratio %.2f (%d characters, %lld of RTF)\n",
                "rich text written and read", rtfMs, htmlMs, rtfMs / htmlMs, document.characterCount(),
                qint64(rtfSize));
}

// The address window over 20,000 addresses. (1) A keystroke in the "Name" filter cell: the list
// queried anew, its first address loaded and the list painted, against the bare SELECT with the
// same bound LIKE and ORDER BY read to its last row. (2) F5 over 2,000 listed addresses, each
// saved again with its address rows and the next one loaded, against bare UPDATEs of the same
// rows, one transaction per address.
int addressBench(const QString &folder)
{
    // 20,000 addresses in all, of which the first 2,000 stand in one town; the second part of the
    // bench narrows the list to these.
    const int count = 20000;
    const int listed = 2000;
    if (!vorlageOeffnen(folder, QStringLiteral("adressen.0001")))
        return 1;
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(folder).filePath(QStringLiteral("texte.db")));
    g().installFolder = folder;
    g().Programmpfad = folder;
    SettingsStore::instance().useFile(QDir(folder).filePath(QStringLiteral("adressen.ini")));
    Dialogs::install(std::make_unique<StilleDialoge>());
    const QSqlDatabase db = Betrieb::datenbank();
    // Key of the built-in row of a table, the one with aktiv = -1, or 0 when the table has none.
    // The table name is put into the statement, so it is passed as a fixed name by the code below
    // and not from data.
    const auto eingebaut = [&](const char *t) {
        QSqlQuery q(db);
        Db::query(q, QStringLiteral("select Lnummer from \"%1\" where aktiv = -1").arg(QString::fromUtf8(t)));
        return q.next() ? q.value(0) : QVariant(0);
    };
    {
        // The names here and the keys in `refWerte` belong together by position, fourteen of each.
        // The insert of the address row below also picks Staat, Land and Bezirk from the places
        // 11, 12 and 13, so an entry may only be added at the end or with these numbers changed.
        const QStringList refs{"Gruppe1",      "Gruppe2",        "Gruppe3",     "steuergruppe", "preisliste",
                               "zahlungsziel", "Bankverbindung", "Mitarbeiter", "Tour",         "Standort",
                               "kostenstelle", "Staat",          "Land",        "Bezirk"};
        const QVariantList refWerte{
            eingebaut("Kundengruppen"),    eingebaut("Kundengruppen"), eingebaut("Kundengruppen"),
            eingebaut("Steuergruppen"),    eingebaut("Preislisten"),   eingebaut("Zahlungsziele"),
            eingebaut("Bankverbindungen"), eingebaut("Kunden"),        eingebaut("Touren"),
            eingebaut("Standorte"),        eingebaut("Kostenstellen"), eingebaut("Staaten"),
            eingebaut("Länder"),           eingebaut("Bezirke")};
        TransactionGuard tx(db);
        QSqlQuery k(db), a(db);
        // The ten columns filled per address, in the order of the list `v` in the loop; the
        // reference columns are appended to the names here and to the values there.
        QStringList spalten{"\"kürzel\"", "Name",       "Vorname", "Namenszeile",    "Ort",
                            "Plz",        "\"Straße\"", "Aktiv",   "Zuordnungkunde", "Geschlecht"};
        for (const QString &r : refs)
            spalten << r;
        k.prepare(QStringLiteral("insert into Kunden (%1) values (%2)")
                      .arg(spalten.join(u','), QStringList(spalten.size(), QStringLiteral("?")).join(u',')));
        a.prepare(QStringLiteral("insert into Adressen (Kunde, nummer, status, Aktiv, Geschlecht, Name, Vorname, Ort, "
                                 "Plz, \"Straße\", Staat, Land, Bezirk) values (?,0,0,1,1,?,?,?,?,?,?,?,?)"));
        QRandomGenerator rng(7);
        for (int i = 1; i <= count; ++i) {
            const QString name = QString::fromUtf8(Words[rng.bounded(12)]) + QString::number(i);
            const QString vorname = QString::fromUtf8(Words[rng.bounded(12)]);
            // The first 2,000 addresses get the town "Prüfstadt", a name that is not in the word
            // list. Typing "Prüf" into the town filter therefore finds these and no others.
            const QString ort = i <= listed ? QStringLiteral("Prüfstadt") : QString::fromUtf8(Words[rng.bounded(12)]);
            QVariantList v{QString::number(i),
                           name,
                           vorname,
                           name + u' ' + vorname,
                           ort,
                           QString::number(10000 + i),
                           QStringLiteral("Weg %1").arg(i),
                           1,
                           1,
                           1};
            v << refWerte;
            for (int j = 0; j < v.size(); ++j)
                k.bindValue(j, v[j]);
            Db::exec(k);
            // The address row that belongs to the customer: it repeats name and place and points
            // to the key just created, so it is bound after the customer was written.
            const QVariantList w{k.lastInsertId(),
                                 name,
                                 vorname,
                                 ort,
                                 QString::number(10000 + i),
                                 QStringLiteral("Weg %1").arg(i),
                                 refWerte[11],
                                 refWerte[12],
                                 refWerte[13]};
            for (int j = 0; j < w.size(); ++j)
                a.bindValue(j, w[j]);
            Db::exec(a);
        }
        tx.commit();
    }

    // Created on the heap so that it can be deleted before the plant is closed at the end.
    auto *fenster = new kunden;
    fenster->show();
    QCoreApplication::processEvents();
    QLineEdit *nameZelle = fenster->grdKunden->filterZelle(1);
    QLineEdit *ortZelle = fenster->grdKunden->filterZelle(3);
    // The list must show the generated addresses and nothing else, or both parts would be measured
    // on an unknown number of rows.
    if (fenster->datkunden->recordCount() != count) {
        std::fprintf(stderr, "address list: %d rows\n", fenster->datkunden->recordCount());
        return 1;
    }
    // From the keystroke to the painted list, the full list restored before each run.
    double tasteMs = 1e100;
    // Each round goes back to the full list first, outside the clock. Narrowing a list that is
    // already narrowed would be a smaller task.
    for (int i = 0; i < 5; ++i) {
        nameZelle->setText(QString());
        fenster->AnzeigeKunden();
        QElapsedTimer t;
        t.start();
        // A real key event is sent instead of setting the text, so the figure runs through the
        // filter cell's own handling up to the new list. The following repaint paints it inside
        // the same time.
        QKeyEvent taste(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("M"));
        QApplication::sendEvent(nameZelle, &taste);
        fenster->grdKunden->viewport()->repaint();
        tasteMs = std::min(tasteMs, t.nsecsElapsed() / 1e6);
        // What the window leaves to the event loop (freeing the list before) is not the keystroke's.
        QCoreApplication::processEvents();
    }
    const int gefunden = fenster->datkunden->recordCount();
    // The statement and its bound values are asked from the same function family the window's list
    // is built on, with the window's current sort order, so that the floor cannot differ from the
    // list by a forgotten condition.
    const KundenTabelle::Listing liste =
        KundenTabelle::listing({QString(), QStringLiteral("M")}, 0, fenster->Sortierung);
    const double selectMs = timeMs(
        [&] {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            Db::query(q, liste.sql, liste.binds);
            const int n = q.record().count();
            while (q.next())
                for (int c = 0; c < n; ++c)
                    q.value(c);
        },
        5);

    // F5 over the listed addresses of one town.
    nameZelle->setText(QString());
    ortZelle->setText(QStringLiteral("Prüf"));
    fenster->AnzeigeKunden();
    if (fenster->datkunden->recordCount() != listed) {
        std::fprintf(stderr, "F5 list: %d rows\n", fenster->datkunden->recordCount());
        return 1;
    }
    // The keys are collected before F5, in list order, because afterwards the list and its current
    // row may have moved. The floor needs them to touch the same addresses.
    QList<qint64> schluessel;
    for (int r = 0; r < listed; ++r)
        schluessel << fenster->datkunden->value(r, QStringLiteral("Lnummer")).toLongLong();
    QElapsedTimer t;
    t.start();
    // Key code of F5. It stands in a variable because the handler wants something it can write to.
    int f5 = 116;
    fenster->Form_KeyDown(f5, 0);
    const double f5Ms = t.nsecsElapsed() / 1e6;
    // Only a save through the window sets the change date; the generated rows have none. Counting
    // the dates tells how many addresses F5 has really saved.
    int gestempelt = 0;
    {
        QSqlQuery q(db);
        Db::query(q, QStringLiteral("select count(*) from Kunden where DatumAenderung is not null"));
        gestempelt = q.next() ? q.value(0).toInt() : 0;
    }
    t.restart();
    // The rows F5 writes: the address and its address row.
    for (int i = 0; i < listed - 1; ++i) {
        // One transaction for each address, as the window saves one address after the other. A
        // single transaction around all would give a floor that the window could not reach.
        TransactionGuard tx(db);
        Db::exec(db, QStringLiteral("update Kunden set status = 0 where Lnummer = ?"), {schluessel[i]});
        Db::exec(db, QStringLiteral("update Adressen set status = 0 where Kunde = ?"), {schluessel[i]});
        tx.commit();
    }
    const double updateMs = t.nsecsElapsed() / 1e6;
    delete fenster;
    Betrieb::schliessen();
    Dialogs::install(nullptr);
    std::printf("%-40s %10.1f ms  bare SELECT %6.1f ms  ratio %.2f (%d of %d addresses)\n",
                "address list, keystroke in Name", tasteMs, selectMs, tasteMs / selectMs, gefunden, count);
    std::printf("%-40s %10.1f ms  bare UPDATE %6.1f ms  ratio %.2f (%d addresses, %d saved)\n", "address window F5",
                f5Ms, updateMs, f5Ms / updateMs, listed, gestempelt);
    // One fewer than listed: the run counts as correct when 1,999 of the 2,000 addresses carry a
    // change date, and the floor above updates the same number.
    return gestempelt == listed - 1 ? 0 : 1;
}

// A plant from a template with 2,000 more article groups, each with its tax-matrix row for every
// tax group: the save of a new tax group (its row, its stamps and one matrix row per article
// group, copied from a tax group, in one transaction) against a bare INSERT ... SELECT of the same
// matrix rows in one transaction.
int steuergruppeBench(const QString &folder)
{
    if (!vorlageOeffnen(folder, QStringLiteral("steuer.0001")))
        return 1;
    const QSqlDatabase db = Betrieb::datenbank();
    // The matrix has one row per article group and tax group, so 2,000 more groups make 2,000 more
    // rows for a new tax group to copy.
    const int gruppen = 2000;
    {
        TransactionGuard tx(db);
        QSqlQuery q(db);
        q.prepare(
            QStringLiteral("insert into Artikelgruppen (Nummer, Bezeichnung, Aktiv, Status) values (?, ?, 1, 0)"));
        // The numbers start at 1000. The following statement picks out the new groups by that
        // bound and leaves the groups of the template alone.
        for (int i = 0; i < gruppen; ++i) {
            q.bindValue(0, 1000 + i);
            q.bindValue(1, QString::fromUtf8(Words[i % 12]) + QString::number(i));
            Db::exec(q);
        }
        // Joins the new article groups with all tax groups without a condition between the two,
        // which gives each pair its row.
        Db::exec(db, QStringLiteral("insert into Steuertabellen (status, Artikelgruppe, steuergruppe, verkaufustsatz, "
                                    "verkaufverrechnen, verkaufkst, verkaufkonto, verkaufkontoanz, zukaufustsatz, "
                                    "zukaufverrechnen, zukaufkst, zukaufkonto, zukaufkontoanz) "
                                    "select 0, a.lnummer, s.lnummer, 2, 0, 1, 4000, 0, 2, 0, 1, 5000, 0 "
                                    "from Artikelgruppen a, Steuergruppen s where a.Nummer >= 1000"));
        tx.commit();
    }
    const qint64 quelle = 2; // "Inland"
    // The save goes through a data control positioned on the list of tax groups, as in the
    // catalogue window; the built-in row is kept out of that list.
    DataControl dat(QStringLiteral("dat"));
    dat.setDatabase(db);
    dat.setRecordSource(QStringLiteral("select * from Steuergruppen where aktiv <> -1 order by nummer"));
    dat.refresh();
    const CatalogueTable tabelle(QStringLiteral("Steuergruppen"), true);
    // Counted up before use, so the five runs save the numbers 11 to 15.
    int nummer = 10;
    int zeilen = 0;
    const double saveMs = timeMs(
        [&] {
            CatalogueTable::Row r;
            r.number = ++nummer;
            r.name = QStringLiteral("Gruppe %1").arg(nummer);
            r.activity = 1;
            try {
                // The function passed last is called with the key of the new tax group and copies
                // the matrix rows for it. An error thrown on the way ends in the handler below,
                // which reports it and lets the remaining runs go on.
                tabelle.save(dat, CatalogueTable::Save::Insert, r, {},
                             [&](qint64 schluessel) { zeilen = TaxMatrix::addTaxGroup(db, quelle, schluessel); });
            } catch (const DbError &e) {
                std::fprintf(stderr, "tax group: %s\n", qPrintable(e.text));
            }
        },
        5);
    const double bareMs = timeMs(
        [&] {
            TransactionGuard tx(db);
            // The copied rows get the group 99, not the source's own key. The source keeps its
            // number of rows, so each of the five runs copies the same amount.
            Db::exec(db,
                     QStringLiteral("insert into Steuertabellen (status, Artikelgruppe, steuergruppe, verkaufustsatz, "
                                    "verkaufverrechnen, verkaufkst, verkaufkonto, verkaufkontoanz, zukaufustsatz, "
                                    "zukaufverrechnen, zukaufkst, zukaufkonto, zukaufkontoanz) "
                                    "select status, Artikelgruppe, 99, verkaufustsatz, verkaufverrechnen, verkaufkst, "
                                    "verkaufkonto, verkaufkontoanz, zukaufustsatz, zukaufverrechnen, zukaufkst, "
                                    "zukaufkonto, zukaufkontoanz from Steuertabellen where steuergruppe = ?"),
                     {quelle});
            tx.commit();
        },
        5);
    Betrieb::schliessen();
    std::printf("%-40s %10.1f ms  bare INSERT %6.1f ms  ratio %.2f (%d matrix rows)\n", "new tax group, matrix copied",
                saveMs, bareMs, saveMs / bareMs, zeilen);
    // 2,000 rows for the new article groups plus the six that the source has from the template.
    // Another number means that the matrix was copied incompletely or twice.
    return zeilen == gruppen + 6 ? 0 : 1;
}

// The cash desk with 15 x 12 article keys on a plant from a template: from creating the window to
// its being shown, against the bare SELECTs of those articles and of their cash prices.
int kassaBench(const QString &folder)
{
    if (!vorlageOeffnen(folder, QStringLiteral("kassa.0001")))
        return 1;
    const QSqlDatabase db = Betrieb::datenbank();
    const int zeilen = 15, spalten = 12;
    {
        TransactionGuard tx(db);
        // The cash desk works for the customer named in the settings, and its prices come from
        // that customer's price list, here number 2. Without the customer the keys would have no
        // price list to take their prices from.
        Db::exec(db, QStringLiteral(
                         "insert into Kunden (\"kürzel\", Name, aktiv, preisliste) values ('KASSE', 'Kasse', 1, 2)"));
        Db::exec(db,
                 QStringLiteral(
                     "update Einstellungen set Kassakunde = (select lnummer from Kunden where \"kürzel\" = 'KASSE')"));
        QSqlQuery a(db), p(db);
        a.prepare(QStringLiteral(
            "insert into Artikel (\"kürzel\", bezeichnung, aktiv, Zeile, Spalte, Text, "
            "Hintergrundfarbe, Schriftname, Schriftfett) values (?, ?, 1, ?, ?, ?, ?, 'Liberation Sans', -1)"));
        p.prepare(QStringLiteral("insert into Preise (artikel, preisliste, preis) values (?, 2, ?)"));
        for (int z = 1; z <= zeilen; ++z)
            for (int s = 1; s <= spalten; ++s) {
                // Row and column make a number that occurs once: row 3, column 7 gives 307, used
                // for the short name K307 and as the end of the label.
                const QString name = QString::fromUtf8(Words[(z * spalten + s) % 12]) + QString::number(z * 100 + s);
                a.bindValue(0, QStringLiteral("K%1").arg(z * 100 + s));
                a.bindValue(1, name);
                a.bindValue(2, z);
                a.bindValue(3, s);
                a.bindValue(4, name);
                // The key's background, a colour number with three bytes. It makes the window
                // paint coloured keys and not default ones.
                a.bindValue(5, 0xC0FFFF);
                Db::exec(a);
                p.bindValue(0, a.lastInsertId());
                p.bindValue(1, qint64(z * 10000 + s * 100));
                Db::exec(p);
            }
        tx.commit();
    }
    int tasten = 0;
    const double zeigenMs = timeMs(
        [&] {
            kassa k;
            // The size is given in twips, 15 to a pixel, so this is a window of 1280 x 800 pixels.
            // The window is built inside the clock, because the user waits for that as well.
            k.Form_Load(QSize(1280 * 15, 800 * 15));
            k.show();
            QCoreApplication::processEvents();
            // The array is counted from 1, so its place 0 is not a key and is taken off.
            tasten = int(k.cmdArtikel.size()) - 1;
        },
        5);
    const double bareMs = timeMs(
        [&] {
            // Two statements suffice for the whole window: the articles that have a place on the
            // desk, and the prices of its list. A ratio that grows with the number of keys would
            // point to a query for each key.
            drain(db, QStringLiteral("select lnummer, Zeile, Spalte, Text, Hintergrundfarbe, Schriftname, Schriftfett, "
                                     "Schriftkursiv, Schriftunterstrichen, Schriftdurchgestrichen, bild, bezeichnung "
                                     "from Artikel where Zeile > 0 and Spalte > 0"));
            drain(db, QStringLiteral("select artikel, preis from Preise where preisliste = 2"));
        },
        5);
    Betrieb::schliessen();
    std::printf("%-40s %10.1f ms  bare SELECT %6.1f ms  ratio %.1f (%d keys)\n", "cash desk to the shown window",
                zeigenMs, bareMs, zeigenMs / bareMs, tasten);
    // Each of the 15 x 12 places must have got its key: 180.
    return tasten == zeilen * spalten ? 0 : 1;
}

} // namespace

// The plant's active price lists grow to 40 (the template has one), the article with that number
// priced in each.
static void vierzigPreislisten(const QSqlDatabase &db, const QString &kuerzel)
{
    // Lists 2 to 40 are added, 39 of them, to the one the template brings. Both steps lie in one
    // transaction. articleBench and articleSaveBench later test for exactly 40, so the plant must
    // not have been given lists before.
    TransactionGuard tx(db);
    for (int n = 2; n <= 40; ++n)
        Db::exec(db,
                 QStringLiteral("INSERT INTO Preislisten (Nummer, Bezeichnung, netto, Aktiv, Status, DatumVon, "
                                "DatumBis) VALUES (?, 'Liste', 1, 1, 0, '20240101', '20301231')"),
                 {n});
    // Joins the one article with the active lists, the new ones included, since they were inserted
    // before in the same transaction. The price 120000 is 12.0000.
    Db::exec(db,
             QStringLiteral("INSERT INTO Preise (status, artikel, preisliste, preis, preis1, preis2, preis3) "
                            "SELECT 0, a.lnummer, l.lnummer, 120000, 0, 0, 0 FROM Artikel a, Preislisten l "
                            "WHERE a.\"kürzel\" = ? AND l.aktiv = 1"),
             {kuerzel});
    tx.commit();
}

// The article window on a plant of 20,000 articles made from a template: a keystroke in the name
// filter, without and with the old "*" wildcard, to the list's first page shown, against the bare
// SELECT of the list with the same bound pattern and order; then the load of one article with 40
// active price lists against the bare SELECTs of its row and its price rows.
int articleBench(const QString &folder)
{
    // Works without resetting the globals: the paths, the settings file and the dialogs that it
    // needs are set one by one below.
    const int count = 20000;
    const QString datei = QStringLiteral("artikel.0001");
    // The address figures may have put the text database there already.
    const QString texte = QDir(folder).filePath(QStringLiteral("texte.db"));
    if (!QFile::copy(QStringLiteral(FERMO_TEMPLATE_FOLDER "/Stammdaten Deutschland.0000"),
                     QDir(folder).filePath(datei)) ||
        (!QFile::exists(texte) && !QFile::copy(QStringLiteral(FERMO_TEXTE_DB), texte))) {
        std::fprintf(stderr, "no template or text database\n");
        return 1;
    }
    QFile::setPermissions(QDir(folder).filePath(datei), QFile::ReadOwner | QFile::WriteOwner);
    SettingsStore::instance().useFile(QDir(folder).filePath(QStringLiteral("artikel.ini")));
    Dialogs::install(std::make_unique<StilleDialoge>());
    g().installFolder = folder;
    g().Programmpfad = folder;
    g().Datenpfad = folder;
    g().Betriebsdatei = datei;
    const QSqlDatabase db = Betrieb::datenbank();
    QRandomGenerator rng(7);
    {
        TransactionGuard tx(db);
        QSqlQuery q(db);
        // The new articles take their group, unit, storage place and containers from the
        // template's article "HW", so their references point to existing rows. If that article
        // were missing, the SELECT would give no row and nothing would be inserted.
        q.prepare(QStringLiteral("INSERT INTO Artikel (\"kürzel\", bezeichnung, Kurzbezeichnung, Aktiv, status, "
                                 "Artikelgruppe, Einheit, lagerstelle, gebinde1, gebinde2, gebinde3, Standort, "
                                 "Lieferant, Verrechnungeinheit, kommamenge, kommapreis) SELECT ?, ?, 'Bench', ?, 0, "
                                 "a.Artikelgruppe, a.Einheit, a.lagerstelle, a.gebinde1, a.gebinde2, a.gebinde3, "
                                 "a.Standort, a.Lieferant, 1, 2, 2 FROM Artikel a WHERE a.\"kürzel\" = 'HW'"));
        for (int i = 0; i < count; ++i) {
            q.bindValue(0, QStringLiteral("B%1").arg(i, 5, 10, QChar(u'0')));
            q.bindValue(1, QString::fromUtf8(Words[rng.bounded(12)]) + u' ' + QString::number(rng.bounded(1000)));
            // Every tenth article is inactive. The list shows the active ones, so the filter on
            // activity has rows to leave out.
            q.bindValue(2, i % 10 ? 1 : 0);
            q.exec();
        }
        tx.commit();
    }
    int rc = 0;
    {
        artikel w;
        w.show();
        QCoreApplication::processEvents();
        std::printf("article window, %d articles\n", count);
        // First a beginning of a word, then a pattern with a leading wildcard. The second cannot
        // be answered from the start of the text, so it shows the cost of comparing each name.
        for (const QString &getippt : {QStringLiteral("Mais"), QStringLiteral("*silage")}) {
            w.grdArtikel->filterZelle(1)->setText(getippt);
            // Built from the same inputs as the window's list: no short name, the typed text,
            // active articles, ordered by number.
            const ArticleTable::Listing l = ArticleTable::listing({QString(), getippt, ArticleTable::Activity::Active},
                                                                  ArticleTable::Sort::ByNumber);
            int zeilen = 0;
            // Alternating, so that both see the same load of the machine; the best of each.
            double fenster = 1e100;
            double bare = 1e100;
            for (int i = 0; i < 9; ++i) {
                fenster = std::min(fenster, timeMs(
                                                [&] {
                                                    // The filter text was set before the clock started;
                                                    // the search is run by this call and painted by the
                                                    // next.
                                                    w.AnzeigeArtikel();
                                                    w.grdArtikel->viewport()->repaint();
                                                },
                                                1));
                bare = std::min(bare, timeMs(
                                          [&] {
                                              QSqlQuery q(db);
                                              q.setForwardOnly(true);
                                              Db::query(q, l.sql, l.binds);
                                              zeilen = readAll(q);
                                          },
                                          1));
            }
            std::printf("%-40s %10.1f ms  bare SELECT %6.1f ms  ratio %.2f (%d rows listed)\n",
                        qPrintable(QStringLiteral("list keystroke \"%1\"").arg(getippt)), fenster, bare, fenster / bare,
                        zeilen);
            // Window and bare statement must list the same number of rows. A difference is
            // remembered in `rc` and the bench goes on, so the remaining figures are still
            // printed.
            if (w.datArtikel->recordCount() != zeilen)
                rc = 1;
        }
        // The plant's price lists grow to 40, each with a price of the article loaded.
        vierzigPreislisten(db, QStringLiteral("B00001"));
        // The name filter is opened with "*" and the short name narrowed to one article. Otherwise
        // the text from the loop above would still hold and the wanted article would not be
        // listed.
        w.grdArtikel->filterZelle(1)->setText(QStringLiteral("*"));
        w.grdArtikel->filterZelle(0)->setText(QStringLiteral("B00001"));
        w.AnzeigeArtikel();
        // Key of the one article now listed. It is fetched from the list and used by the bare
        // statements, so both sides read the same article.
        const qint64 schluessel = w.datArtikel->field(QStringLiteral("lnummer")).toLongLong();
        double laden = 1e100;
        double bare = 1e100;
        for (int i = 0; i < 20; ++i) {
            // Twenty single runs in turn with the bare reads, because one load is short and a
            // single disturbed run should not count.
            laden = std::min(laden, timeMs([&] { w.ladenartikel(); }, 1));
            bare = std::min(
                bare, timeMs(
                          [&] {
                              QSqlQuery q(db);
                              q.setForwardOnly(true);
                              Db::query(q, QStringLiteral("SELECT * FROM Artikel WHERE lnummer = ?"), {schluessel});
                              readAll(q);
                              Db::query(q, QStringLiteral("SELECT * FROM Preise WHERE artikel = ?"), {schluessel});
                              readAll(q);
                          },
                          1));
        }
        std::printf("%-40s %10.1f ms  bare SELECT %6.1f ms  ratio %.2f (%d price lists)\n", "article load", laden, bare,
                    laden / bare, w.PreiszeilenAnzahl);
        // The load must have put a price line for each of the 40 lists into the window and
        // reported itself as complete.
        if (w.PreiszeilenAnzahl != 40 || !w.LadenVollstaendig)
            rc = 1;
    }
    Dialogs::install(nullptr);
    Betrieb::schliessen();
    return rc;
}

// Saving one article of a plant with 40 active price lists through the window (its row, its
// change stamp, the delete and insert of its 40 price rows in one transaction) against the bare
// statements of the same writes in one transaction.
int articleSaveBench(const QString &folder)
{
    const QString datei = QStringLiteral("artikelsichern.0001");
    if (!QFile::copy(QStringLiteral(FERMO_TEMPLATE_FOLDER "/Stammdaten Deutschland.0000"),
                     QDir(folder).filePath(datei)))
        return 1;
    QFile::setPermissions(QDir(folder).filePath(datei), QFile::ReadOwner | QFile::WriteOwner);
    Dialogs::install(std::make_unique<StilleDialoge>());
    g().Datenpfad = folder;
    g().Betriebsdatei = datei;
    const QSqlDatabase db = Betrieb::datenbank();
    // The template's own article is used here, given a price in each of the 40 lists.
    vierzigPreislisten(db, QStringLiteral("HW"));
    int rc = 0;
    {
        artikel w;
        w.show();
        QCoreApplication::processEvents();
        // Narrows the list to the article, so that the window has it loaded and the save writes
        // this one.
        w.grdArtikel->filterZelle(0)->setText(QStringLiteral("HW"));
        w.AnzeigeArtikel();
        const qint64 schluessel = w.datArtikel->field(QStringLiteral("lnummer")).toLongLong();
        QSqlQuery zeile(db);
        // The row is read back whole, so the bare UPDATE can write the same columns with the same
        // values.
        Db::query(zeile, QStringLiteral("SELECT * FROM Artikel WHERE lnummer = ?"), {schluessel});
        zeile.next();
        const QSqlRecord gespeichert = zeile.record();
        zeile.finish();
        QStringList spalten;
        QVariantList werte;
        // The key is compared without regard to case and left out, since it belongs into the WHERE
        // part. The key's value is therefore appended to the list after the loop, where the last
        // placeholder stands.
        for (int i = 0; i < gespeichert.count(); ++i)
            if (gespeichert.fieldName(i).compare(QLatin1String("lnummer"), Qt::CaseInsensitive) != 0) {
                spalten << QStringLiteral("\"%1\" = ?").arg(gespeichert.fieldName(i));
                werte << gespeichert.value(i);
            }
        werte << schluessel;
        const QString update =
            QStringLiteral("UPDATE Artikel SET %1 WHERE lnummer = ?").arg(spalten.join(QStringLiteral(", ")));
        // The list of keys is read once, outside the clock. The bare side loops over it to delete
        // and insert one price row per list.
        QVector<qint64> listen;
        QSqlQuery l(db);
        Db::query(l, QStringLiteral("SELECT lnummer FROM Preislisten WHERE aktiv = 1"));
        while (l.next())
            listen << l.value(0).toLongLong();
        double fenster = 1e100;
        double bare = 1e100;
        for (int i = 0; i < 15; ++i) {
            // Saves the article again without a change by the user; the whole set of writes is
            // done nevertheless, the replacement of the price rows included.
            fenster = std::min(fenster, timeMs([&] { w.speichernartikel(); }, 1));
            bare = std::min(
                bare, timeMs(
                          [&] {
                              TransactionGuard tx(db);
                              Db::exec(db, update, werte);
                              Db::exec(db,
                                       QStringLiteral("UPDATE Artikel SET LNrAenderung = 1, DatumAenderung "
                                                      "= '20260101', UhrzeitAenderung = '120000' WHERE "
                                                      "lnummer = ?"),
                                       {schluessel});
                              QSqlQuery weg(db), neu(db);
                              weg.prepare(QStringLiteral("DELETE FROM Preise WHERE artikel = ? AND preisliste = ?"));
                              neu.prepare(QStringLiteral("INSERT INTO Preise (status, artikel, preisliste, "
                                                         "preis, preis1, preis2, preis3) VALUES (0, ?, ?, "
                                                         "120000, 0, 0, 0)"));
                              // The old price row of a list has to go before the new one is
                              // written, otherwise a second row for the same article and list
                              // would stand beside it.
                              for (qint64 liste : std::as_const(listen)) {
                                  weg.bindValue(0, schluessel);
                                  weg.bindValue(1, liste);
                                  weg.exec();
                                  neu.bindValue(0, schluessel);
                                  neu.bindValue(1, liste);
                                  neu.exec();
                              }
                              tx.commit();
                          },
                          1));
        }
        std::printf("%-40s %10.1f ms  bare writes %6.1f ms  ratio %.2f (%d price lists)\n", "article save", fenster,
                    bare, fenster / bare, int(listen.size()));
        QSqlQuery n(db);
        // After fifteen saves from either side there must still be 40 price rows. More of them
        // would show that rows were added instead of replaced.
        Db::query(n, QStringLiteral("SELECT count(*) FROM Preise WHERE artikel = ?"), {schluessel});
        if (w.SpeicherFehler != 0 || !n.next() || n.value(0).toInt() != 40)
            rc = 1;
    }
    Dialogs::install(nullptr);
    Betrieb::schliessen();
    return rc;
}

// The delete check of one address on a plant of 100,000 documents, 50,000 weighings and 20,000
// addresses: the reference counts as the address window runs them against the same COUNT
// statements run bare, first on the structure as it is (no index on the counted columns), then
// with an index on each counted column.
int deleteCheckBench(const QString &folder)
{
    // The reference columns of the documents and weighings have no index in this plant at first,
    // so a count reads the tables to their ends.
    const int adressen = 20000, vorgaenge = 100000, wiegungen = 50000;
    if (!vorlageOeffnen(folder, QStringLiteral("loeschen.0001")))
        return 1;
    const QSqlDatabase db = Betrieb::datenbank();
    QRandomGenerator rng(11);
    {
        TransactionGuard tx(db);
        QSqlQuery k(db), v(db), w(db);
        k.prepare(QStringLiteral("insert into Kunden (\"kürzel\", Name, Aktiv) values (?, ?, 1)"));
        for (int i = 1; i <= adressen; ++i) {
            k.bindValue(0, QStringLiteral("B%1").arg(i));
            k.bindValue(1, QStringLiteral("Name %1").arg(i));
            Db::exec(k);
        }
        // The smallest key of the generated addresses. They were inserted one after the other, so
        // the keys from here on are taken as running, and a random offset below 20,000 names one
        // of them.
        QSqlQuery erster(db);
        Db::query(erster, QStringLiteral("select min(Lnummer) from Kunden where \"kürzel\" like 'B%'"));
        const qint64 basis = erster.next() ? erster.value(0).toLongLong() : 1;
        v.prepare(QStringLiteral("insert into \"Vorgänge\" (Kunde, Mitarbeiter) values (?, ?)"));
        for (int i = 0; i < vorgaenge; ++i) {
            v.bindValue(0, basis + rng.bounded(adressen));
            v.bindValue(1, basis + rng.bounded(adressen));
            Db::exec(v);
        }
        w.prepare(QStringLiteral("insert into Wiegungen (Adresse, Fahrer) values (?, ?)"));
        for (int i = 0; i < wiegungen; ++i) {
            w.bindValue(0, basis + rng.bounded(adressen));
            w.bindValue(1, basis + rng.bounded(adressen));
            Db::exec(w);
        }
        // The commit's own error is tested as well: constraints that SQLite checks late are
        // reported only there.
        if (const DbError e = tx.commit()) {
            std::fprintf(stderr, "delete check: %s\n", qPrintable(e.text));
            return 1;
        }
    }
    QSqlQuery q(db);
    // One address out of the middle. Its short name is compared as a whole, so "B7770" is not
    // meant.
    Db::query(q, QStringLiteral("select Lnummer from Kunden where \"kürzel\" = 'B777'"));
    const qint64 key = q.next() ? q.value(0).toLongLong() : 0;
    // The statements are taken from the address table itself. A reference added there is thus
    // measured here too, without a change to this bench.
    const QStringList abfragen = KundenTabelle::verweisAbfragen();
    int treffer = 0;
    // Measures the check and the bare COUNT statements under one heading and returns our time. It
    // is called twice, before and after the indexes are made, with the same key and the same
    // statements.
    const auto messen = [&](const char *was) {
        const double ours = timeMs([&] { treffer = int(KundenTabelle::verweise(db, key).size()); }, 5);
        const double bare = timeMs(
            [&] {
                for (const QString &sql : abfragen) {
                    QSqlQuery c(db);
                    c.prepare(sql);
                    c.addBindValue(key);
                    c.exec();
                    c.next();
                }
            },
            5);
        std::printf("%-40s %10.2f ms  bare COUNT %7.2f ms  ratio %.2f (%lld statements, %d kinds hit)\n", was, ours,
                    bare, ours / bare, static_cast<long long>(abfragen.size()), treffer);
        return ours;
    };
    // Has to come before the loop that creates the indexes; they are not dropped again.
    const double ohne = messen("address delete check, no index");
    for (const QString &sql : abfragen) {
        // Reads table and column out of the statement text. From `from "Vorgänge" where
        // Mitarbeiter = ?` it takes "Vorgänge" with its quotes and Mitarbeiter. The quotes are
        // removed for the name of the index and kept for the table, and the name then becomes
        // bench_VorgängeMitarbeiter.
        static const QRegularExpression teile(QStringLiteral("from (\\S+) where (\\S+) ="));
        const QRegularExpressionMatch m = teile.match(sql);
        Db::exec(db,
                 QStringLiteral("create index if not exists %1 on %2 (%3)")
                     .arg(quoted(QStringLiteral("bench_") + m.captured(1).remove(u'"') + m.captured(2).remove(u'"')),
                          m.captured(1), m.captured(2)));
    }
    const double mit = messen("address delete check, columns indexed");
    std::printf("%-40s %10.2f ms  no index %8.2f ms  ratio %.3f\n", "delete check, indexed against not", mit, ohne,
                mit / ohne);
    return 0;
}

int run();

// The journal's commands on plants made from a template: the sum row of the invoice list over
// 100,000 documents against the bare aggregate SELECT of the same sums and counts; deleting
// 1,000 documents of 10 positions each, one transaction a document, against the bare DELETEs in
// the same transactions; 200 selected invoices printed on paper (a printer writing a PDF
// file) through the shipped form, per document.
int journalBefehleBench(const QString &folder)
{
    // The three parts use one plant after the other: the 100,000 invoices stay in it while the
    // deletes are measured, so these work in a filled table. Before the print the tables are
    // emptied.
    if (!vorlageOeffnen(folder, QStringLiteral("befehle.0001")))
        return 1;
    QSqlDatabase db = Betrieb::datenbank();
    QRandomGenerator rng(23);
    // Makes documents of one kind and date with their positions in one transaction. It is used for
    // the sum row, for both delete runs and for the invoices to be printed, with different
    // numbers.
    const auto belege = [&](int anzahl, int positionen, int art, const QString &datum) {
        TransactionGuard t(db);
        QSqlQuery kopf(db), pos(db);
        kopf.prepare(QStringLiteral("INSERT INTO \"Vorgänge\" (Art, nummer, Datum1, Aktiv, Nettosumme, ustsumme, "
                                    "Bruttosumme, Anzahlung, Mengensumme, mengensumme2, Kundenname, FormularName1, "
                                    "Kopien1, Vorschau1, EndSumme) VALUES (?, ?, ?, 1, ?, ?, ?, 0, ?, ?, ?, "
                                    "'Vorgänge_Rechnungen_Formular', 1, 0, 0)"));
        pos.prepare(QStringLiteral("INSERT INTO Bewegungen (Vorgang, position, wert) VALUES (?, ?, ?)"));
        for (int i = 0; i < anzahl; ++i) {
            // Multiples of 100 ten-thousandths, so whole cents. The tax is a fifth and the gross
            // amount the sum of the two: 100.00 net gives 20.00 and 120.00.
            const qint64 netto = qint64(rng.bounded(100000000)) * 100;
            kopf.addBindValue(art);
            kopf.addBindValue(i + 1);
            kopf.addBindValue(datum);
            kopf.addBindValue(netto);
            kopf.addBindValue(netto / 5);
            kopf.addBindValue(netto + netto / 5);
            kopf.addBindValue(qint64(rng.bounded(1000000)) * 100);
            // Every seventh document has no second quantity. A count over that column then differs
            // from the number of documents, which the sum row and the aggregate both have to get
            // right.
            kopf.addBindValue(i % 7 ? QVariant(qint64(rng.bounded(1000000)) * 100) : QVariant());
            kopf.addBindValue(QStringLiteral("Kunde %1").arg(i));
            kopf.exec();
            // The key is fetched before the positions are written, since they carry it.
            const qint64 k = kopf.lastInsertId().toLongLong();
            for (int p = 1; p <= positionen; ++p) {
                pos.addBindValue(k);
                pos.addBindValue(p);
                pos.addBindValue(netto / 10);
                pos.exec();
            }
        }
        t.commit();
    };

    // Sum row.
    belege(100000, 0, 7, QStringLiteral("20240601"));
    // The journal's own condition for invoices. Both sides use it, so they sum the same documents.
    const SqlFilter filter = Journalliste::bedingung(7, 0);
    JournalSummen::Texte texte;
    const double summeMs = timeMs([&] { JournalSummen::berechnen(db, 7, filter, &texte); });
    QStringList teile;
    // Sum and count of each of the six columns, put together into one statement. One pass over the
    // table is the floor.
    for (const char *s : {"Nettosumme", "Ustsumme", "Bruttosumme", "Anzahlung", "Mengensumme", "Mengensumme2"})
        teile << QStringLiteral("Sum(%1), Count(%1)").arg(QString::fromLatin1(s));
    const double aggregatMs = timeMs([&] {
        drain(db,
              QStringLiteral("SELECT ") + teile.join(u',') + QStringLiteral(" FROM \"Vorgänge\"") +
                  filter.whereClause(),
              filter.binds());
    });
    std::printf("%-40s %10.1f ms  SELECT   %8.1f ms  ratio %.2f (100000 documents)\n", "journal sum row, invoices",
                summeMs, aggregatMs, summeMs / aggregatMs);

    // Delete: the same documents made again for each of the two ways.
    const auto schluessel = [&] {
        // The documents of kind 1 only; the invoices for the sum row have kind 7 and are left
        // alone by the delete runs.
        QList<qint64> k;
        QSqlQuery q(db);
        Db::query(q, QStringLiteral("SELECT lnummer FROM \"Vorgänge\" WHERE Art = 1"));
        while (q.next())
            k << q.value(0).toLongLong();
        return k;
    };
    belege(1000, 10, 1, QStringLiteral("20240601"));
    QList<qint64> keys = schluessel();
    QElapsedTimer uhr;
    uhr.start();
    // Deletes one document per call. The list of pictures is filled for the caller and not used
    // here. The run is made once, as deleted documents cannot be deleted again; the same set is
    // created anew for the bare way.
    for (const qint64 k : keys) {
        QStringList bilder;
        JournalLoeschen::datensatz(db, 1, k, &bilder);
    }
    const double loeschenMs = double(uhr.nsecsElapsed()) / 1e6;
    belege(1000, 10, 1, QStringLiteral("20240601"));
    keys = schluessel();
    uhr.restart();
    for (const qint64 k : keys) {
        // Positions first, then the head they point to, in a transaction for each document as in
        // the other way.
        TransactionGuard t(db);
        Db::exec(db, QStringLiteral("DELETE FROM Bewegungen WHERE Vorgang = ?"), {k});
        Db::exec(db, QStringLiteral("DELETE FROM \"Vorgänge\" WHERE lnummer = ?"), {k});
        t.commit();
    }
    const double bareMs = double(uhr.nsecsElapsed()) / 1e6;
    std::printf("%-40s %10.1f ms  DELETE   %8.1f ms  ratio %.2f (1000 documents, 10 positions each)\n",
                "journal delete, one transaction each", loeschenMs, bareMs, loeschenMs / bareMs);
    // The tables are emptied, so that the journal lists exactly the 200 invoices made next.
    // selectAll would otherwise choose the 100,000 as well.
    Db::exec(db, QStringLiteral("DELETE FROM \"Vorgänge\""));
    Db::exec(db, QStringLiteral("DELETE FROM Bewegungen"));
    belege(200, 5, 7, QStringLiteral("20240601"));
    // The journal session resets the globals and opens the plant for itself, so the connection
    // used so far is closed before.
    Betrieb::schliessen();

    // Paper: 200 selected invoices, one job each, on a printer that writes a PDF file.
    struct PdfDrucker : Report::PrinterCatalog
    {
        QString datei;
        QStringList printerNames() const override { return {QStringLiteral("PDF")}; }
        QString defaultPrinterName() const override { return QStringLiteral("PDF"); }
        std::unique_ptr<QPrinter> printer(const QString &) const override
        {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(datei);
            return p;
        }
    };
    auto drucker = std::make_unique<PdfDrucker>();
    drucker->datei = QDir(folder).filePath(QStringLiteral("belege.pdf"));
    // The path is copied before the catalogue object is moved away; the size of the file is read
    // from it at the end.
    const QString pdf = drucker->datei;
    Report::PrinterCatalog::install(std::move(drucker));
    Report::ReportDialogs::install(std::make_unique<NoDialogs>());
    Report::ReportEngine::setProgressBoxFactory([] { return std::unique_ptr<Report::ProgressBox>(); });
    int rc = 0;
    {
        JournalSitzung s(folder, QStringLiteral("befehle.0001"));
        if (!s.w)
            return 1;
        // The session pointed the install folder to its own program folder. It is set to the
        // shipped templates now, so that the report forms can be copied from there before the
        // print needs them.
        g().installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
        Datei::fillFromInstallFolder({Datei::Reporte});
        s.w->ArtAusKnoten(QStringLiteral("Rechnungen"));
        FilterGrid *grd = s.w->JournalGridHolen();
        // The count of the list is the test that the node shows the new invoices. The print is
        // only started with 200 of them.
        const int anzahl = s.w->datvorgaenge->recordCount();
        if (!grd || anzahl != 200) {
            std::fprintf(stderr, "journal print: %d invoices listed\n", anzahl);
            rc = 1;
        } else {
            grd->selectAll();
            // The value in "Tag" tells the button which output the click is meant for; it has to
            // be set before the click. The whole selection is printed by this one call.
            s.w->cmdLL->setProperty("Tag", QStringLiteral("1"));
            uhr.restart();
            s.w->cmdLL_Click();
            const double druckMs = double(uhr.nsecsElapsed()) / 1e6;
            std::printf("%-40s %10.1f ms  per document %6.1f ms (%d documents, %lld bytes of PDF)\n",
                        "journal print, selected invoices", druckMs, druckMs / anzahl, anzahl,
                        qint64(QFileInfo(pdf).size()));
        }
    }
    // Reached after the session has gone, so the journal window no longer uses the printer
    // catalogue or the dialogs that are removed here.
    Report::PrinterCatalog::install(nullptr);
    Report::ReportDialogs::install(nullptr);
    Report::ReportEngine::setProgressBoxFactory({});
    return rc;
}

// The cash-customer look-up of the document settings page over 20,000 customer addresses: from one
// typed character to the narrowed list painted, against the bare bound SELECT of the same rows.
int kassakundeBench(const QString &folder)
{
    const int count = 20000;
    if (!vorlageOeffnen(folder, QStringLiteral("kassakunde.0001")))
        return 1;
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(folder).filePath(QStringLiteral("texte.db")));
    g().installFolder = folder;
    g().Programmpfad = folder;
    SettingsStore::instance().useFile(QDir(folder).filePath(QStringLiteral("kassakunde.ini")));
    Dialogs::install(std::make_unique<StilleDialoge>());
    // The page stands alone here, beside no navigator and in no main window.
    resetUpcalls();
    const QSqlDatabase db = Betrieb::datenbank();
    {
        TransactionGuard tx(db);
        QSqlQuery k(db);
        // The addresses are marked as customers, since the look-up of the page offers these. Their
        // names begin with one of the twelve words, so "M" leaves a part of them.
        k.prepare(QStringLiteral("insert into Kunden (\"kürzel\", Namenszeile, Ort, Aktiv, Zuordnungkunde) "
                                 "values (?, ?, ?, 1, 1)"));
        QRandomGenerator rng(11);
        for (int i = 1; i <= count; ++i) {
            k.addBindValue(QStringLiteral("K%1").arg(i));
            k.addBindValue(QString::fromUtf8(Words[rng.bounded(12)]) + u' ' + QString::number(i));
            k.addBindValue(QString::fromUtf8(Words[rng.bounded(12)]));
            k.exec();
        }
        tx.commit();
    }
    auto *seite = new Einst;
    seite->show();
    QCoreApplication::processEvents();
    LookupCombo *cbo = seite->cbokassakunde;
    double tasteMs = 1e100;
    for (int i = 0; i < 5; ++i) {
        // Back to the closed, empty field with its events done, so that each round begins with the
        // full list and measures the first character.
        cbo->closeUp();
        cbo->setText(QString());
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        // The key goes to the line edit inside the combo box, as it would from the keyboard. The
        // list is painted within the same time.
        QKeyEvent taste(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("M"));
        QApplication::sendEvent(cbo->lineEdit(), &taste);
        cbo->listView()->viewport()->repaint();
        tasteMs = std::min(tasteMs, t.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    const int gefunden = cbo->dataControl()->recordCount();
    // The statement that the control used for the narrowed list is taken over as it is, and the
    // pattern is bound here again. So the floor reads the rows that the list shows.
    const QString sql = cbo->dataControl()->recordSource();
    const double selectMs = timeMs(
        [&] {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            Db::query(q, sql, {Db::jetLikePattern(QStringLiteral("M*"))});
            const int n = q.record().count();
            while (q.next())
                for (int c = 0; c < n; ++c)
                    q.value(c);
        },
        5);
    delete seite;
    Betrieb::schliessen();
    Dialogs::install(nullptr);
    std::printf("%-40s %10.1f ms  bare SELECT %6.1f ms  ratio %.2f (%d of %d addresses)\n",
                "cash customer look-up, one character", tasteMs, selectMs, tasteMs / selectMs, gefunden, count);
    // Some rows, but not all, must have been found. Zero or the full count would mean that the key
    // press did not reach the filter.
    return gefunden > 0 && gefunden < count ? 0 : 1;
}

// The evaluation windows stand beside the evaluation tree in a main window of its own (the
// figures before may have left the up-call on a main window that is gone), with a fresh report
// host and no progress box; its end closes the group and the plant.
struct AuswertungsBuehne
{
    QMainWindow haupt;
    // The report host is reset before the windows are made, so no job or template of an earlier
    // bench is left in it. The main window has to be known through the up-call before the first
    // evaluation window is shown beside the tree.
    AuswertungsBuehne()
    {
        ReportHost::reset();
        Report::ReportEngine::setProgressBoxFactory([] { return std::unique_ptr<Report::ProgressBox>(); });
        haupt.setCentralWidget(new QMdiArea);
        haupt.resize(1400, 900);
        upcalls().mainWindow = [this]() -> QWidget * { return &haupt; };
        haupt.show();
    }
    // The evaluation tree with its windows is closed first and its events are run; then the
    // up-call that refers to this object is withdrawn, and the plant is closed at the end. The
    // benches end this object before they print, so they must have finished with the database by
    // then.
    ~AuswertungsBuehne()
    {
        EvaluationTree::close();
        QCoreApplication::processEvents();
        resetUpcalls();
        ReportHost::reset();
        Report::ReportEngine::setProgressBoxFactory({});
        Betrieb::schliessen();
    }
};

// Empties the export folder and exports the window's list as PDF, as a user chooses "PDF" at the
// print button; true when exactly one PDF was written.
bool pdfExportieren(AuswertungsDruck &w)
{
    // The folder is emptied first, so the count at the end sees the export of this call and
    // nothing older. The files are removed within the callers' time.
    const QDir exporte(Datei::imProgrammordner(Datei::Exporte));
    for (const QString &f : exporte.entryList(QDir::Files))
        QFile::remove(exporte.filePath(f));
    w.druck->cboLL_Click(Ausgabemodus::Pdf);
    return exporte.entryList({QStringLiteral("*.PDF")}, QDir::Files).size() == 1;
}

// A plant from a template in a program folder of its own, with the shipped report templates and
// an own report folder, as the evaluation figures print from it.
bool auswertungsordner(const QString &ordner, const QString &datei)
{
    // Each evaluation bench passes a folder of its own. It serves as data folder and as program
    // folder together.
    QDir().mkpath(ordner);
    if (!vorlageOeffnen(ordner, datei))
        return false;
    Globals &gl = g();
    gl.installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
    gl.Programmpfad = ordner;
    // Copies the shipped report forms into the program folder. Both paths have to be set before,
    // since they say where from and where to.
    Datei::fillFromInstallFolder({Datei::Reporte});
    QDir(ordner).mkpath(QStringLiteral("eigene"));
    // With a closing slash, because the path is put before a file name as it stands.
    gl.Auswertungspfad = QDir(ordner).filePath(QStringLiteral("eigene")) + u'/';
    return true;
}

// The catalogue list of fields with 20,000 rows exported as PDF from its evaluation window, as a
// user presses the print button, against the floor: the same rows read bare and one line a row
// painted on a QPdfWriter.
int evaluationBench(const QString &folder)
{
    const int rows = 20000;
    const QString ordner = QDir(folder).filePath(QStringLiteral("auswertung"));
    if (!auswertungsordner(ordner, QStringLiteral("auswertung.0001")))
        return 1;
    Dialogs::install(std::make_unique<StilleDialoge>());
    // Held by a pointer so that it can be ended before the result is judged, while the function
    // still goes on.
    auto buehne = std::make_unique<AuswertungsBuehne>();
    const QSqlDatabase db = Betrieb::datenbank();
    {
        TransactionGuard tx(db);
        QSqlQuery q(db);
        q.prepare(
            QStringLiteral("INSERT INTO \"Schläge\" (Aktiv, nummer, bezeichnung, Anmerkung) VALUES (1, ?, ?, ?)"));
        QRandomGenerator rng(30);
        for (int i = 1; i <= rows; ++i) {
            q.bindValue(0, 1000 + i);
            q.bindValue(1, QString::fromUtf8(Words[rng.bounded(12)]) + u' ' + QString::number(rng.bounded(1000)));
            // Every fourth field has no remark, so the list has empty cells too.
            q.bindValue(2, i % 4 ? QVariant(QStringLiteral("Hanglage, Drainage %1").arg(i)) : QVariant());
            q.exec();
        }
        tx.commit();
    }
    // Measured while the plant is open; ending the stage closes it. The three columns are as wide
    // as they would be printed, 175 mm together.
    const double floorMs = pdfFloorMs(
        db, QStringLiteral("SELECT nummer, bezeichnung, Anmerkung FROM \"Schläge\" WHERE Aktiv = 1 ORDER BY nummer"),
        {25, 80, 70}, QDir(ordner).filePath(QStringLiteral("floor.pdf")));

    int rc = 1;
    const double listMs = timeMs(
        [&] {
            // The window is made, shown and closed in each run, so its opening counts with the
            // export. The first entry of the filter is chosen before the print.
            AusSchlaege w;
            w.show();
            QCoreApplication::processEvents();
            w.cboFilter->setCurrentIndex(0);
            rc = pdfExportieren(w) ? 0 : 1;
        },
        3);
    buehne.reset();
    if (rc) {
        std::fprintf(stderr, "the list of fields wrote no PDF\n");
        return 1;
    }
    std::printf("%-40s %10.1f ms  floor %8.1f ms  ratio %.2f (%d rows)\n", "list of fields to PDF", listMs, floorMs,
                listMs / floorMs, rows);
    return 0;
}

// The price list of 20,000 articles with three price lists through the price-list evaluation (the
// work table filled, then the list written as PDF) against a bare INSERT ... SELECT of the same
// rows plus the floor of painting them; "alle auswählen" over 20,000 grid rows, the grid read
// again, against the bare UPDATE of the same marks.
int stammauswertungBench(const QString &folder)
{
    const int rows = 20000;
    const QString ordner = QDir(folder).filePath(QStringLiteral("stammauswertung"));
    if (!auswertungsordner(ordner, QStringLiteral("stammauswertung.0001")))
        return 1;
    // This evaluation asks before it goes on, and the silent dialogs would answer No. Here a
    // question with Yes and No gets Yes; other messages are handled as before, with their text on
    // stderr.
    class JaDialoge : public StilleDialoge
    {
    public:
        using Dialogs::message;
        Answer message(const Message &m) override
        {
            return m.buttons == Buttons::YesNo ? Answer::Yes : StilleDialoge::message(m);
        }
    };
    Dialogs::install(std::make_unique<JaDialoge>());
    auto buehne = std::make_unique<AuswertungsBuehne>();
    const QSqlDatabase db = Betrieb::datenbank();
    QList<qint64> listen;
    {
        TransactionGuard tx(db);
        QSqlQuery q(db);
        // Three price lists whose names begin with "Bankliste"; the selection in the window
        // further down finds them by that beginning.
        for (int l = 1; l <= 3; ++l) {
            Db::query(q, QStringLiteral("INSERT INTO Preislisten (Nummer, Bezeichnung, aktiv) VALUES (?, ?, 1)"),
                      {900 + l, QStringLiteral("Bankliste %1").arg(l)});
            listen << q.lastInsertId().toLongLong();
        }
        QSqlQuery a(db), pr(db);
        a.prepare(QStringLiteral("INSERT INTO Artikel (\"kürzel\", bezeichnung, aktiv, status, Einheit, kommapreis, "
                                 "kommamenge) VALUES (?, ?, 1, 0, 2, 2, 0)"));
        pr.prepare(QStringLiteral("INSERT INTO Preise (artikel, preisliste, preis) VALUES (?, ?, ?)"));
        QRandomGenerator rng(47);
        for (int i = 1; i <= rows; ++i) {
            a.bindValue(0, QStringLiteral("B%1").arg(i, 6, 10, QChar(u'0')));
            a.bindValue(1, QString::fromUtf8(Words[rng.bounded(12)]) + u' ' + QString::number(rng.bounded(1000)));
            a.exec();
            const qint64 k = a.lastInsertId().toLongLong();
            // A price in each of the three lists for each article, so the joins of the floor lose
            // no article.
            for (qint64 l : listen) {
                pr.bindValue(0, k);
                pr.bindValue(1, l);
                pr.bindValue(2, qint64(rng.bounded(1000000)) * 100);
                pr.exec();
            }
        }
        tx.commit();
    }
    // The template's own articles are set to the mark of built-in rows, which the evaluation
    // leaves out. What remains are the 20,000 with a short name in "B".
    Db::exec(db, QStringLiteral("UPDATE Artikel SET aktiv = -1 WHERE \"kürzel\" NOT LIKE 'B%'"));

    // The floor: the same rows by a bare INSERT ... SELECT, then painted.
    const double insertMs = timeMs([&] {
        // Filling a temporary table and painting from it is measured in two parts that are added
        // for the printed floor. The table is emptied in each run, so the second and third run do
        // not pile up rows.
        TransactionGuard tx(db);
        Db::exec(db, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS BankPreise (k TEXT, b TEXT, e TEXT, p1, p2, p3)"));
        Db::exec(db, QStringLiteral("DELETE FROM BankPreise"));
        Db::exec(
            db,
            QStringLiteral("INSERT INTO BankPreise SELECT a.\"kürzel\", a.bezeichnung, e.kurzbezeichnung, p1.preis, "
                           "p2.preis, p3.preis FROM Artikel a JOIN Einheiten e ON e.lnummer = a.Einheit JOIN "
                           "Preise p1 ON p1.artikel = a.lnummer AND p1.preisliste = ? JOIN Preise p2 ON "
                           "p2.artikel = a.lnummer AND p2.preisliste = ? JOIN Preise p3 ON p3.artikel = a.lnummer "
                           "AND p3.preisliste = ? WHERE a.aktiv = 1 ORDER BY a.\"kürzel\""),
            {listen[2], listen[1], listen[0]});
        tx.commit();
    });
    // Reads the table that the last insert run has left, so it has to follow it on the same
    // connection, where a TEMP table lives.
    const double paintMs = pdfFloorMs(db, QStringLiteral("SELECT k, b, e, p1, p2, p3 FROM BankPreise"),
                                      {22, 60, 13, 27, 27, 27}, QDir(ordner).filePath(QStringLiteral("floor.pdf")));

    int rc = 1;
    double listeMs = 0;
    double markMs = 0;
    double updateMs = 0;
    {
        AusPreise w;
        w.show();
        QCoreApplication::processEvents();
        // Selects the three new lists and takes the selection from any other, so the price list
        // has exactly these columns.
        for (int i = 0; i < w.lstPreisliste->count(); ++i)
            w.lstPreisliste->item(i)->setSelected(w.lstPreisliste->item(i)->text().startsWith(u"Bankliste"));
        // Filling the work table and writing the PDF both lie inside, which is why the floor is
        // the sum of insert and painting.
        listeMs = timeMs([&] { rc = pdfExportieren(w) ? 0 : 1; }, 2);

        // Marks: each run starts from unmarked rows.
        w.tab->setCurrentIndex(1);
        QCoreApplication::processEvents();
        markMs = updateMs = 1e100;
        for (int i = 0; i < 3; ++i) {
            // Unmarked again before each of the two ways. Marking rows that are marked already
            // would give the bare UPDATE nothing to do.
            Db::exec(db, QStringLiteral("UPDATE Artikel SET status = 0"));
            QElapsedTimer t;
            t.start();
            w.cmdAktivieren_Click();
            markMs = std::min(markMs, t.nsecsElapsed() / 1e6);
            Db::exec(db, QStringLiteral("UPDATE Artikel SET status = 0"));
            t.restart();
            Db::exec(db, QStringLiteral("UPDATE Artikel SET status = 1 WHERE aktiv <> -1 AND status = 0"));
            updateMs = std::min(updateMs, t.nsecsElapsed() / 1e6);
        }
    }
    // Ended before the report of a failure, so the plant and the windows are put away in either
    // case.
    buehne.reset();
    if (rc) {
        std::fprintf(stderr, "the price list wrote no PDF\n");
        return 1;
    }
    std::printf("%-40s %10.1f ms  floor %8.1f ms  ratio %.2f (%d articles, 3 price lists)\n",
                "price list filled and written as PDF", listeMs, insertMs + paintMs, listeMs / (insertMs + paintMs),
                rows);
    std::printf("%-40s %10.1f ms  bare UPDATE %6.1f ms  ratio %.2f (%d rows)\n", "\"alle auswählen\", grid read again",
                markMs, updateMs, markMs / updateMs, rows);
    return 0;
}

// The delete check of a price list on a plant from a template with 200,000 prices, 100,000
// documents and 20,000 addresses, none naming the list (every table is read to its end), against
// the bare COUNT statements over the same columns.
int preislisteLoeschenBench(const QString &folder)
{
    if (!vorlageOeffnen(folder, QStringLiteral("preislisten.0001")))
        return 1;
    const QSqlDatabase db = Betrieb::datenbank();
    // Kept over the three loops: each of them stops at the first error, and the commit is then
    // left out. The message is printed after the test of the new list's key.
    DbError fehler;
    {
        TransactionGuard tx(db);
        QSqlQuery p(db), v(db), k(db);
        p.prepare(QStringLiteral("insert into Preise (artikel, preisliste) values "
                                 "((select min(Lnummer) from Artikel), ?)"));
        for (int i = 0; i < 200000 && !fehler; ++i) {
            // The prices name lists from 100000 on. The list to be checked gets a key of its own
            // by the insert further down, and none of the rows refers to it, so the check cannot
            // stop early at a hit.
            p.bindValue(0, 100000 + i);
            fehler = Db::exec(p);
        }
        v.prepare(QStringLiteral("insert into Vorgänge (status, Aktiv, Art, nummer, Datum1, Kunde, preisliste) values "
                                 "(0, 1, 1, ?, '20260101', (select Lnummer from Kunden where Aktiv = -1), ?)"));
        for (int i = 0; i < 100000 && !fehler; ++i) {
            v.bindValue(0, i + 1);
            v.bindValue(1, 100000 + i % 100);
            fehler = Db::exec(v);
        }
        k.prepare(
            QStringLiteral("insert into Kunden (\"kürzel\", Namenszeile, Aktiv, preisliste) values (?, ?, 1, ?)"));
        for (int i = 0; i < 20000 && !fehler; ++i) {
            k.bindValue(0, QStringLiteral("B%1").arg(i));
            k.bindValue(1, QString::fromUtf8(Words[i % 12]));
            k.bindValue(2, 100000 + i % 100);
            fehler = Db::exec(k);
        }
        if (!fehler)
            fehler = tx.commit();
    }
    // The list to be deleted: number 900, used by nothing. Its key is read back by the number.
    Db::exec(db, QStringLiteral("insert into Preislisten (Status, Aktiv, Nummer, Bezeichnung, netto, DatumVon, "
                                "DatumBis) values (0, 1, 900, 'Ungenutzt', 1, '19800101', '21001231')"));
    QSqlQuery q(db);
    Db::query(q, QStringLiteral("select Lnummer from Preislisten where Nummer = 900"));
    const qint64 schluessel = q.next() ? q.value(0).toLongLong() : -1;
    if (fehler || schluessel < 0) {
        std::fprintf(stderr, "price-list plant: %s\n", qPrintable(fehler.text));
        Betrieb::schliessen();
        return 1;
    }
    // Starts as true, which counts as a failure at the end, so only a check that really ran and
    // found nothing gives success.
    bool benutzt = true;
    const double checkMs =
        timeMs([&] { benutzt = CatalogueTable::referenced(db, schluessel, CatalogueReferences::priceLists()); }, 5);
    const double bareMs = timeMs(
        [&] {
            // Table and column are taken from the same list of references as the check, so the
            // floor counts in the same places. The names are put in quotes, and the key is bound.
            for (const CatalogueTable::Reference &r : CatalogueReferences::priceLists())
                drain(db, QStringLiteral("select count(*) from \"%1\" where \"%2\" = ?").arg(r.table, r.column),
                      {schluessel});
        },
        5);
    Betrieb::schliessen();
    std::printf("%-40s %10.1f ms  COUNT    %8.1f ms  ratio %.2f\n", "price-list delete check", checkMs, bareMs,
                checkMs / bareMs);
    // A list that is reported as used would be wrong here: nothing in the plant refers to it.
    return benutzt ? 1 : 0;
}

// 200,000 weighings on a plant made from a template. A new weighing in the window (next number,
// date and time, the look-ups' built-in rows, the ticket) against the bare SELECTs of the next
// number and of the last weighing; a weighing opened by key and saved changed (its load with the
// look-up lists, the save with price, costs and stamps) against the bare SELECT by key and one
// UPDATE in a transaction.
// A template plant with `count` weighings on the built-in rows, opened with the texts, the
// ticket template and silent dialogs the weighing window needs.
bool wiegungsanlage(const QString &folder, const QString &name, int count)
{
    // Prepares what the weighing window needs, without opening the window. weighingBench and
    // weighingLookupBench both use it, with different names and numbers of rows, so they can share
    // a folder.
    if (!vorlageOeffnen(folder, name + QStringLiteral(".0001")))
        return false;
    // The texts and the weighing ticket's template the window reads.
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(folder).filePath(QStringLiteral("texte.db")));
    g().installFolder = folder;
    QDir(folder).mkpath(QStringLiteral("Reporte"));
    g().Programmpfad = folder;
    SettingsStore::instance().useFile(QDir(folder).filePath(name + QStringLiteral(".ini")));
    Dialogs::install(std::make_unique<StilleDialoge>());
    // An empty file is enough: the window looks for the form of the ticket by its name, and the
    // benches do not print one.
    QFile(QDir(folder).filePath(QStringLiteral("Reporte/Vorgänge_Wiegungen_Formular.lst"))).open(QIODevice::WriteOnly);
    // Must come before the rows are built, as they take the built-in keys from the globals. The
    // plant has to be chosen at that point.
    StandardwerteLaden();
    const QSqlDatabase db = Betrieb::datenbank();
    {
        TransactionGuard tx(db);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO Wiegungen (nummer, Datum, Zeit, Gesamtgewicht, Adresse, fahrer, artikel, "
                                 "Fahrzeug1, Fahrzeug2, Fahrzeug3, Schlag, lagerstelle, zuordnung, "
                                 "Leergewichtverwenden, Leerverwiegung, Aktiv, Kopien, FormularName) "
                                 "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,1,1,'Vorgänge_Wiegungen_Formular')"));
        QRandomGenerator rng(7);
        const QDate start(2015, 1, 1);
        for (int i = 1; i <= count; ++i) {
            // Sixty weighings a day from 2015 on: number 200,000 falls on day 3,333, in February
            // 2024. The time is the running number as six digits. Every seventh weighing has the
            // value 3 for Leergewichtverwenden, the others 1.
            const QVariantList v{i,
                                 start.addDays(i / 60).toString(QStringLiteral("yyyyMMdd")),
                                 QStringLiteral("%1").arg(i % 86400, 6, 10, QChar(u'0')),
                                 Currency::fromInt(rng.bounded(5000, 40000)).toSql(),
                                 g().StdLNrKunden,
                                 g().StdLNrKunden,
                                 g().StdLNrArtikel,
                                 g().StdLNrFahrzeuge,
                                 g().StdLNrFahrzeuge,
                                 g().StdLNrFahrzeuge,
                                 g().StdLNrSchlaege,
                                 g().StdLNrLagerstellen,
                                 g().StdLNrZuordnungen,
                                 i % 7 == 0 ? 3 : 1};
            for (int k = 0; k < v.size(); ++k)
                q.bindValue(k, v[k]);
            Db::exec(q);
        }
        tx.commit();
    }
    return true;
}

int weighingBench(const QString &folder)
{
    const int count = 200000;
    if (!wiegungsanlage(folder, QStringLiteral("wiegung"), count))
        return 1;
    const QSqlDatabase db = Betrieb::datenbank();
    int rc = 0;
    {
        // The window is not shown; the measured routines are called directly. Its block ends
        // before the plant is closed.
        Wiegungen w;
        const double neuMs = timeMs([&] { w.Neu(); }, 5);
        const double neuBareMs = timeMs(
            [&] {
                QSqlQuery q(db);
                q.setForwardOnly(true);
                Db::query(q, QStringLiteral("SELECT max(nummer) FROM Wiegungen"));
                readAll(q);
                Db::query(q, QStringLiteral("SELECT * FROM Wiegungen ORDER BY nummer DESC LIMIT 1"));
                readAll(q);
            },
            5);
        // The highest number in the plant is 200,000, so a new weighing must offer 200,001. The
        // text of the field is compared, as the user would see it.
        if (w.txtnummer->text() != QString::number(count + 1)) {
            std::fprintf(stderr, "new weighing: number %s\n", qPrintable(w.txtnummer->text()));
            rc = 1;
        }

        QSqlQuery k(db);
        Db::query(k, QStringLiteral("SELECT lnummer FROM Wiegungen WHERE nummer = ?"), {count / 2});
        k.next();
        const qint64 key = k.value(0).toLongLong();
        // The weighing is handed over as from the journal, then the activation is called by hand
        // because the window is not on the screen. After that `Laden` can be called again and
        // again for the same weighing.
        JournalLink::uebergeben({QStringLiteral("Wiegungen"), 44, JournalLink::Aendern, key});
        w.Form_Activate();
        int n = 0;
        // The remark gets another number in each round, so each save has something new to write.
        // The error mark is cleared before the save, because it is looked at right after it.
        const auto oeffnenSpeichern = [&] {
            w.Laden();
            w.txtanmerkung->setPlainText(QStringLiteral("geändert %1").arg(++n));
            g().FehlerGlobal = 0;
            w.WiegungSpeichern();
        };
        // Uses the same counter for its text, so its UPDATE changes the row as well.
        const auto bar = [&] {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            Db::query(q, QStringLiteral("SELECT * FROM Wiegungen WHERE lnummer = ?"), {key});
            readAll(q);
            TransactionGuard tx(db);
            Db::exec(db, QStringLiteral("UPDATE Wiegungen SET Anmerkung = ? WHERE lnummer = ?"),
                     {QStringLiteral("bar %1").arg(++n), key});
            tx.commit();
        };
        // Taken in turns, so that a busy machine slows both alike.
        double saveMs = 1e100, saveBareMs = 1e100;
        for (int i = 0; i < 15; ++i) {
            saveMs = std::min(saveMs, timeMs(oeffnenSpeichern, 1));
            // Tested in each round, not just at the end: the next round would clear the mark
            // again.
            if (g().FehlerGlobal == 1) {
                std::fprintf(stderr, "weighing save failed\n");
                rc = 1;
            }
            saveBareMs = std::min(saveBareMs, timeMs(bar, 1));
        }
        std::printf("%-40s %10.1f ms  bare SELECT %6.1f ms  ratio %.2f (%d weighings)\n", "new weighing (Neu)", neuMs,
                    neuBareMs, neuMs / neuBareMs, count);
        std::printf("%-40s %10.1f ms  bare SELECT+UPDATE %6.1f ms  ratio %.2f\n", "weighing opened by key and saved",
                    saveMs, saveBareMs, saveMs / saveBareMs);
    }
    Betrieb::schliessen();
    Dialogs::install(nullptr);
    return rc;
}

// The field catalogue over 9,999 fields: one character typed into the owner column's filter cell,
// and a click on that column's heading, each until the list's first page is painted, against the
// bare SELECT of the same rows with the same bound LIKE and collation.
int schlagListeBench(const QString &folder)
{
    // Four digits at most, numbers 1 to 9,999, used for the number and the MFA column alike.
    const int count = 9999;
    if (!vorlageOeffnen(folder, QStringLiteral("schlaege.0001")))
        return 1;
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(folder).filePath(QStringLiteral("texte.db")));
    g().installFolder = folder;
    g().Programmpfad = folder;
    SettingsStore::instance().useFile(QDir(folder).filePath(QStringLiteral("schlaege.ini")));
    Dialogs::install(std::make_unique<StilleDialoge>());
    resetUpcalls();
    const QSqlDatabase db = Betrieb::datenbank();
    {
        TransactionGuard tx(db);
        QSqlQuery k(db);
        k.prepare(QStringLiteral("insert into \"Schläge\" (aktiv, status, nummer, MFA, bezeichnung, EigentuemerBez, "
                                 "\"Fläche\", Entfernung, Fahrzeit) values (1, 0, ?, ?, ?, ?, 0, 0, 0)"));
        QRandomGenerator rng(17);
        for (int i = 1; i <= count; ++i) {
            k.addBindValue(i);
            k.addBindValue(i);
            k.addBindValue(QStringLiteral("Schlag %1").arg(i));
            k.addBindValue(QString::fromUtf8(Words[rng.bounded(12)]) + u' ' + QString::number(i));
            k.exec();
        }
        tx.commit();
    }
    auto *ed = new stammschlaege;
    // Shown first and then loaded by hand, so that the list is filled before the filter cell is
    // taken.
    ed->show();
    ed->Form_Load();
    QCoreApplication::processEvents();
    // Column 2 is the owner; the click on the heading further down uses the same number.
    QLineEdit *zelle = ed->grd->filterZelle(2);
    zelle->setFocus();
    double tasteMs = 1e100;
    for (int i = 0; i < 5; ++i) {
        // The cell is emptied and the events are run outside the clock, which brings back the full
        // list.
        zelle->clear();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        QKeyEvent taste(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("M"));
        QApplication::sendEvent(zelle, &taste);
        ed->grd->viewport()->repaint();
        tasteMs = std::min(tasteMs, t.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    // Read before the sorting, which works on the list as the last keystroke left it. The same
    // number is printed with both lines.
    const int gefunden = ed->dat->recordCount();
    // Times one statement with its values, each value of each row read, five runs. It serves both
    // the filter and the sort, which differ only in their ORDER BY.
    const auto bare = [&db](const QString &sql, const QVariantList &werte) {
        return timeMs(
            [&] {
                QSqlQuery q(db);
                q.setForwardOnly(true);
                Db::query(q, sql, werte);
                const int n = q.record().count();
                while (q.next())
                    for (int c = 0; c < n; ++c)
                        q.value(c);
            },
            5);
    };
    // The %1 takes the order. The condition is the one of the narrowed list: no built-in row,
    // active fields, owner beginning with the bound text.
    const QString filter = QStringLiteral("select * from \"Schläge\" where aktiv <> -1 and \"EigentuemerBez\" like ? "
                                          "escape '\\' and aktiv = 1 order by %1");
    const QVariantList muster{Db::likePrefixPattern(QStringLiteral("M"))};
    const double selectMs = bare(filter.arg(QStringLiteral("nummer, lnummer")), muster);
    double sortMs = 1e100;
    for (int i = 0; i < 5; ++i) {
        // Puts the list back to number order before the clock starts. Without it the second round
        // would click on a list already sorted by owner.
        ed->Sortierung = QStringLiteral("Nummer");
        ed->Anzeige();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        ed->grd_HeadClick(2);
        ed->grd->viewport()->repaint();
        sortMs = std::min(sortMs, t.nsecsElapsed() / 1e6);
    }
    // The same rows ordered with the collation DE, which the connection of the program brings
    // along; number and key decide between equal owners, so the order is fixed.
    const double sortSelectMs =
        bare(filter.arg(QStringLiteral("\"EigentuemerBez\" collate DE, nummer, lnummer")), muster);
    delete ed;
    Betrieb::schliessen();
    Dialogs::install(nullptr);
    std::printf("%-40s %10.1f ms  bare SELECT %6.1f ms  ratio %.2f (%d of %d fields)\n",
                "field list, owner filter one character", tasteMs, selectMs, tasteMs / selectMs, gefunden, count);
    std::printf("%-40s %10.1f ms  bare SELECT %6.1f ms  ratio %.2f (%d fields)\n", "field list, sort by owner", sortMs,
                sortSelectMs, sortMs / sortSelectMs, gefunden);
    return gefunden > 0 && gefunden < count ? 0 : 1;
}

// The weighing window's look-ups on a large plant: a typed character narrowing the driver list,
// and the load of one stored weighing against the bare reads of its sources.
int weighingLookupBench(const QString &folder)
{
    const int adressen = 50000, artikel = 20000, wiegungen = 100000;
    if (!wiegungsanlage(folder, QStringLiteral("wiegungsuche"), wiegungen))
        return 1;
    const QSqlDatabase db = Betrieb::datenbank();
    // Twenty surnames given out in turn. Just one of them, "Marx", begins with "Mar", so the typed
    // text leaves a twentieth of the addresses: 2,500 of 50,000.
    const QStringList stamm{
        QStringLiteral("Maier"),  QStringLiteral("Huber"),   QStringLiteral("Gruber"), QStringLiteral("Bauer"),
        QStringLiteral("Wagner"), QStringLiteral("Pichler"), QStringLiteral("Moser"),  QStringLiteral("Steiner"),
        QStringLiteral("Hofer"),  QStringLiteral("Leitner"), QStringLiteral("Berger"), QStringLiteral("Fuchs"),
        QStringLiteral("Eder"),   QStringLiteral("Fischer"), QStringLiteral("Schmid"), QStringLiteral("Winkler"),
        QStringLiteral("Weber"),  QStringLiteral("Schwarz"), QStringLiteral("Marx"),   QStringLiteral("Lang")};
    {
        TransactionGuard tx(db);
        QSqlQuery q(db);
        // The same query object is prepared a second time for the articles, after the addresses
        // are in.
        q.prepare(QStringLiteral("INSERT INTO Kunden (kürzel, Namenszeile, aktiv) VALUES (?, ?, 1)"));
        for (int i = 0; i < adressen; ++i) {
            q.bindValue(0, QStringLiteral("K%1").arg(i, 5, 10, QChar(u'0')));
            q.bindValue(1, QStringLiteral("%1 %2").arg(stamm[i % stamm.size()]).arg(i));
            Db::exec(q);
        }
        q.prepare(QStringLiteral("INSERT INTO Artikel (kürzel, bezeichnung, aktiv) VALUES (?, ?, 1)"));
        for (int i = 0; i < artikel; ++i) {
            q.bindValue(0, QStringLiteral("A%1").arg(i, 5, 10, QChar(u'0')));
            q.bindValue(1, QStringLiteral("Artikel %1").arg(i));
            Db::exec(q);
        }
        tx.commit();
    }
    int rc = 0;
    {
        Wiegungen w;
        w.Neu();
        LookupCombo *cbo = w.cboFahrer;
        // The column that the typed text is matched against; the bare statement filters and sorts
        // by the same one.
        cbo->setListField(QStringLiteral("Namenszeile"));
        g().KontrolleGlobal = 1;
        const double tippenMs = timeMs(
            [&] {
                // The first two letters are set, and the third is typed with a key event. So the
                // figure is the step from "Ma" to "Mar", with the list narrowed by the combined
                // text.
                cbo->setText(QStringLiteral("Ma"));
                QKeyEvent taste(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, QStringLiteral("r"));
                QCoreApplication::sendEvent(cbo->lineEdit(), &taste);
            },
            9);
        // The number of drivers listed after the last keystroke. It must reach at least the 2,500
        // generated ones; the template may add some.
        const int zeilen = w.datFahrer->recordCount();
        const double tippenBareMs = timeMs(
            [&] {
                QSqlQuery q(db);
                q.setForwardOnly(true);
                Db::query(q,
                          QStringLiteral("SELECT lnummer, Kürzel, Namenszeile, aktiv FROM Kunden WHERE (aktiv <> 0) "
                                         "AND Namenszeile LIKE ? ESCAPE '\\' ORDER BY Namenszeile"),
                          {QStringLiteral("Mar%")});
                readAll(q);
            },
            9);
        if (zeilen < adressen / int(stamm.size())) {
            std::fprintf(stderr, "typing: %d rows listed\n", zeilen);
            rc = 1;
        }
        std::printf("%-40s %10.1f ms  bare SELECT %6.1f ms  ratio %.2f (%d addresses, %d rows)\n",
                    "typed character narrows the driver list", tippenMs, tippenBareMs, tippenMs / tippenBareMs,
                    adressen, zeilen);

        QSqlQuery k(db);
        Db::query(k, QStringLiteral("SELECT lnummer FROM Wiegungen WHERE nummer = ?"), {wiegungen / 2});
        k.next();
        const qint64 key = k.value(0).toLongLong();
        JournalLink::uebergeben({QStringLiteral("Wiegungen"), 44, JournalLink::Aendern, key});
        w.Form_Activate();
        const double ladenMs = timeMs([&] { w.Laden(); }, 9);
        // The sources of one load: the weighing, the two address lists for customer and driver,
        // the articles, fields, storage places, assignments, three times the vehicles, the
        // calibrations, and the weighings of three days that were tared with the value 3. Repeated
        // statements stand for lists that the window has more than once.
        const QStringList quellen{
            QStringLiteral("SELECT * FROM Wiegungen WHERE lnummer = %1").arg(key),
            QStringLiteral("SELECT lnummer, kürzel, Namenszeile, aktiv FROM Kunden WHERE aktiv <> 0 OR lnummer = 0 "
                           "ORDER BY kürzel"),
            QStringLiteral("SELECT lnummer, kürzel, Namenszeile, aktiv FROM Kunden WHERE aktiv <> 0 OR lnummer = 0 "
                           "ORDER BY kürzel"),
            QStringLiteral("SELECT lnummer, kürzel, bezeichnung, aktiv FROM Artikel WHERE aktiv <> 0 OR lnummer = 0 "
                           "ORDER BY kürzel"),
            QStringLiteral("SELECT lnummer, nummer, bezeichnung, aktiv FROM Schläge WHERE aktiv <> 0 ORDER BY nummer"),
            QStringLiteral(
                "SELECT lnummer, nummer, bezeichnung, aktiv FROM Lagerstellen WHERE aktiv <> 0 ORDER BY nummer"),
            QStringLiteral(
                "SELECT lnummer, nummer, bezeichnung, aktiv FROM Zuordnungen WHERE aktiv <> 0 ORDER BY nummer"),
            QStringLiteral(
                "SELECT lnummer, nummer, bezeichnung, aktiv FROM Fahrzeuge WHERE aktiv <> 0 ORDER BY nummer"),
            QStringLiteral(
                "SELECT lnummer, nummer, bezeichnung, aktiv FROM Fahrzeuge WHERE aktiv <> 0 ORDER BY nummer"),
            QStringLiteral(
                "SELECT lnummer, nummer, bezeichnung, aktiv FROM Fahrzeuge WHERE aktiv <> 0 ORDER BY nummer"),
            QStringLiteral("SELECT lnummer, nummer, bezeichnung, aktiv FROM Kalibrierung ORDER BY nummer"),
            QStringLiteral("SELECT * FROM Wiegungen WHERE Leergewichtverwenden = 3 AND Datum BETWEEN '20190101' AND "
                           "'20190103' ORDER BY nummer")};
        const double ladenBareMs = timeMs(
            [&] {
                for (const QString &sql : quellen) {
                    QSqlQuery q(db);
                    q.setForwardOnly(true);
                    Db::query(q, sql);
                    readAll(q);
                }
            },
            9);
        std::printf("%-40s %10.1f ms  bare SELECTs %6.1f ms  ratio %.2f (%d weighings)\n", "weighing loaded (Laden)",
                    ladenMs, ladenBareMs, ladenMs / ladenBareMs, wiegungen);
        // The lists a load leaves unread are read by the check before a save.
        const double pruefenMs = timeMs(
            [&] {
                // The check needs the lists which the load has put off, so both are run in one go
                // and compared with the full set of sources. The error mark is cleared before,
                // since it is the only answer of the check.
                w.Laden();
                g().KontrolleGlobal = 1;
                g().FehlerGlobal = 0;
                w.Kontrolle();
            },
            9);
        if (g().FehlerGlobal == 1) {
            std::fprintf(stderr, "weighing check failed\n");
            rc = 1;
        }
        std::printf("%-40s %10.1f ms  bare SELECTs %6.1f ms  ratio %.2f\n", "weighing loaded and checked", pruefenMs,
                    ladenBareMs, pruefenMs / ladenBareMs);
    }
    Betrieb::schliessen();
    Dialogs::install(nullptr);
    return rc;
}

// The axle-scale takeover of 10,000 weighings, each with 4 axles of 50 points, from the SQLite
// stand-in through the window's OK: against bare SELECTs of the same source rows (weighings,
// their axles, the axles' points) plus one bare transaction inserting the same rows.
int waagenuebernahmeBench(const QString &folder)
{
    // The product of the three numbers, 2,000,000 points, is what the takeover mostly spends its
    // time on.
    const int wiegungen = 10000, achsen = 4, punkte = 50;
    const QString ordner = QDir(folder).filePath(QStringLiteral("waagequelle"));
    QDir().mkpath(ordner);
    const QString quelle = QStringLiteral("bench_waage");
    // Creates the source database with the structure that the takeover expects, under a connection
    // name of its own, next to the plant but in another folder. The file name is the one looked
    // for in that folder.
    if (const DbError e = standInAnlegen(QDir(ordner).filePath(QStringLiteral("waage.mdb")), quelle)) {
        std::fprintf(stderr, "stand-in: %s\n", qPrintable(e.text));
        return 1;
    }
    {
        const QSqlDatabase db = Db::connection(quelle);
        TransactionGuard tx(db);
        Db::exec(db, QStringLiteral("INSERT INTO Einstellungen (Name) VALUES ('Biohof')"));
        // Twenty addresses, articles and vehicles. The weighings below refer to them by number and
        // not by key, so the takeover has to find or create them.
        for (int i = 1; i <= 20; ++i) {
            Db::exec(db, QStringLiteral("INSERT INTO Adressen (nummer, Aktiv, Name, Anschrift2) VALUES (?, 1, ?, ?)"),
                     {9000 + i, QStringLiteral("Hof %1").arg(i), QStringLiteral("4020 Linz")});
            Db::exec(db, QStringLiteral("INSERT INTO Artikel (nummer, Aktiv, bezeichnung) VALUES (?, 1, ?)"),
                     {9000 + i, QString::fromUtf8(Words[i % 12])});
            Db::exec(db,
                     QStringLiteral("INSERT INTO Fahrzeuge (nummer, Aktiv, bezeichnung, Eigengewicht) "
                                    "VALUES (?, 1, ?, 4000)"),
                     {900 + i, QStringLiteral("Fahrzeug %1").arg(i)});
        }
        Db::exec(db, QStringLiteral("INSERT INTO Kalibrierung (Lnummer, Aktiv, Nummer, Bezeichnung) VALUES "
                                    "(1, 1, 901, 'Mais'), (2, 1, 902, 'Gras')"));
        // A thousand moisture measurements, ten seconds apart as six-digit texts, which the
        // weighings refer to in turn.
        for (int i = 0; i < 1000; ++i)
            Db::exec(db,
                     QStringLiteral("INSERT INTO MesswerteTM (Lnummer, Datum, Zeit, Messwert, Temperatur) "
                                    "VALUES (?, '20240105', ?, ?, 12)"),
                     {i + 1, QStringLiteral("%1").arg(i * 10, 6, 10, QChar(u'0')), 30 + i % 7});
        QSqlQuery w(db), g(db), m(db);
        w.prepare(QStringLiteral(
            "INSERT INTO Wiegungen (lnummer, nummer, Aktiv, Datum, Zeit, Gesamtgewicht, Richtung, Leergewicht, "
            "Leergewichtverwenden, Adressenummer, Adressebezeichnung, artikelnummer, artikelbezeichnung, "
            "Fahrzeug1nummer, Fahrzeug1bezeichnung, Fahrzeug1leergewicht, Fkalibrierung, MesswerteTM, FTM, "
            "FTemperatur, FMesswert, Ok) VALUES (?, ?, 1, '20240105', '081500', 18000, 0, 6000, 1, ?, 'Hof', ?, "
            "'Mais', ?, 'Traktor', 6000, ?, ?, 31.5, 12, 30, 1)"));
        g.prepare(QStringLiteral("INSERT INTO Gewichte (lnummer, Wiegung, Achse, Gewicht, Messverfahren, Ok) "
                                 "VALUES (?, ?, ?, 4500, 20, 1)"));
        m.prepare(QStringLiteral("INSERT INTO Messwerte (Gewicht, status, Messwert, l1, l2, Zeit) "
                                 "VALUES (?, 1, ?, 0, 0, ?)"));
        int achse = 0;
        for (int i = 1; i <= wiegungen; ++i) {
            w.addBindValue(i);
            // The numbers run against the keys: key 1 has number 10,000. A takeover or a test that
            // mixed up the two orders would show.
            w.addBindValue(wiegungen + 1 - i);
            w.addBindValue(QString::number(9001 + i % 20));
            w.addBindValue(QString::number(9001 + i % 20));
            w.addBindValue(901 + i % 20);
            w.addBindValue(1 + i % 2);
            w.addBindValue(1 + i % 1000);
            w.exec();
            // The axle key is counted by hand over all weighings, so it is known for the points
            // without asking the database: weighing 3 has the axles 9 to 12.
            for (int a = 1; a <= achsen; ++a) {
                g.addBindValue(++achse);
                g.addBindValue(i);
                g.addBindValue(a);
                g.exec();
                for (int p = 0; p < punkte; ++p) {
                    m.addBindValue(achse);
                    m.addBindValue(4400.0 + p);
                    m.addBindValue(p * 20);
                    m.exec();
                }
            }
        }
        tx.commit();
    }
    // The source is closed, because the floor opens it again under the same name for reading only,
    // and the window opens it for itself later.
    Db::close(quelle);

    // The floor: the same source reads and one transaction of the same rows, on a plant of its own.
    if (!vorlageOeffnen(folder, QStringLiteral("waageboden.0001")))
        return 1;
    double bodenMs = 0;
    {
        const QSqlDatabase db = Betrieb::datenbank();
        Db::Options nurLesen;
        // The source must not be changed by reading it, so the floor opens it read-only.
        nurLesen.readOnly = true;
        Db::openExisting(QDir(ordner).filePath(QStringLiteral("waage.mdb")), quelle, nurLesen);
        const QSqlDatabase src = Db::connection(quelle);
        bodenMs = timeMs(
            [&] {
                // The whole floor, the reading of the source included, is one transaction on the
                // plant. There are three levels of statements, each prepared once: weighings,
                // their axles, the points of an axle.
                TransactionGuard tx(db);
                QSqlQuery alle(src), ga(src), ma(src), wi(db), gi(db), mi(db);
                alle.setForwardOnly(true);
                ga.setForwardOnly(true);
                ma.setForwardOnly(true);
                ga.prepare(QStringLiteral("SELECT lnummer, Achse, Gewicht, Messverfahren, Standardabweichung, "
                                          "RegrGerSteigung, Geschwindigkeit, Ok, anzahlmesspunkte FROM Gewichte "
                                          "WHERE Wiegung = ?"));
                ma.prepare(QStringLiteral("SELECT status, Messwert, l1, l2, Zeit FROM Messwerte WHERE Gewicht = ?"));
                QStringList spalten, platz;
                // The columns that the takeover fills in a weighing. The floor needs the number of
                // values written rather than their meaning, so that the same amount of data is
                // stored.
                for (const char *c : {"status",
                                      "Aktiv",
                                      "nummer",
                                      "Datum",
                                      "Zeit",
                                      "Gesamtgewicht",
                                      "Richtung",
                                      "Ladung",
                                      "Schlag",
                                      "Schlagnummer",
                                      "SchlagBezeichnung",
                                      "Adresse",
                                      "Adressenummer",
                                      "Adressebezeichnung",
                                      "artikel",
                                      "artikelnummer",
                                      "artikelbezeichnung",
                                      "Fahrzeug1",
                                      "Fahrzeug1nummer",
                                      "Fahrzeug1bezeichnung",
                                      "Fahrzeug1leergewicht",
                                      "Fahrzeug2",
                                      "Fahrzeug2nummer",
                                      "Fahrzeug2bezeichnung",
                                      "Fahrzeug2leergewicht",
                                      "Fahrzeug3",
                                      "Fahrzeug3nummer",
                                      "Fahrzeug3bezeichnung",
                                      "Fahrzeug3leergewicht",
                                      "zuordnung",
                                      "Zuordnungnummer",
                                      "Zuordnungbezeichnung",
                                      "Leergewichtverwenden",
                                      "Leergewicht",
                                      "Anmerkung",
                                      "Ok",
                                      "TM",
                                      "fahrer",
                                      "km",
                                      "h",
                                      "lagerstelle",
                                      "lagerstelleNummer",
                                      "lagerstelleBezeichnung",
                                      "FahrzeugKosten1",
                                      "FahrzeugKosten2",
                                      "FahrzeugKosten3",
                                      "FahrerKürzel",
                                      "FahrerBezeichnung",
                                      "FahrerKosten",
                                      "idwaage",
                                      "Nettogewicht",
                                      "NettoTM",
                                      "preis",
                                      "betrag",
                                      "Fkalibrierung",
                                      "FTemperatur",
                                      "FMesswert",
                                      "FTM",
                                      "MesswerteTM"}) {
                    spalten << QStringLiteral("\"%1\"").arg(QString::fromUtf8(c));
                    platz << QStringLiteral("?");
                }
                wi.prepare(
                    QStringLiteral("INSERT INTO Wiegungen (%1) VALUES (%2)").arg(spalten.join(u','), platz.join(u',')));
                gi.prepare(QStringLiteral("INSERT INTO Gewichte (Achse, Gewicht, Wiegung, Messverfahren, "
                                          "Standardabweichung, RegrGerSteigung, Geschwindigkeit, Ok, "
                                          "anzahlmesspunkte) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
                mi.prepare(QStringLiteral("INSERT INTO MesswerteWaage (status, Messwert, l1, l2, Gewicht, Zeit) "
                                          "VALUES (?, ?, ?, ?, ?, ?)"));
                alle.exec(QStringLiteral("SELECT * FROM Wiegungen ORDER BY nummer"));
                while (alle.next()) {
                    // The values are taken by position from the source row, and places beyond it
                    // get 0. The floor copies volume and does not translate one structure into the
                    // other.
                    for (int i = 0; i < spalten.size(); ++i)
                        wi.bindValue(i, i < alle.record().count() ? alle.value(i) : QVariant(0));
                    // The first column is the status and is overwritten with 0 after the loop.
                    wi.bindValue(0, 0);
                    wi.exec();
                    // Key of the new weighing in the plant; the axles must point to it and not to
                    // the key they had in the source. The same is done for the axles and their
                    // points one level below.
                    const QVariant wiegung = wi.lastInsertId();
                    ga.bindValue(0, alle.value(0));
                    ga.exec();
                    while (ga.next()) {
                        for (int i = 0; i < 9; ++i)
                            gi.bindValue(i, ga.value(i));
                        // Replaces what the loop has put at this place: the parent's new key
                        // belongs there.
                        gi.bindValue(2, wiegung);
                        gi.exec();
                        const QVariant achse = gi.lastInsertId();
                        ma.bindValue(0, ga.value(0));
                        ma.exec();
                        while (ma.next()) {
                            for (int i = 0; i < 5; ++i)
                                mi.bindValue(i, ma.value(i));
                            // The last two places are set by hand: the new key of the axle and the
                            // time of the point.
                            mi.bindValue(4, achse);
                            mi.bindValue(5, ma.value(4));
                            mi.exec();
                        }
                    }
                }
                tx.commit();
            },
            1);
    }
    Db::close(quelle);
    Betrieb::schliessen();

    if (!vorlageOeffnen(folder, QStringLiteral("waage.0001")))
        return 1;
    // The takeover reports its result with a message. Here it is answered with Ok without a line
    // on stderr, because the result is tested by counting rows.
    struct Still : StilleDialoge
    {
        using Dialogs::message;
        Answer message(const Message &) override { return Answer::Ok; }
    };
    Dialogs::install(std::make_unique<Still>());
    g().Rechte = Rights();
    double laufMs = 0;
    {
        ImportWaage fenster;
        // The window gets the folder, not the file.
        fenster.txtpfad->setText(ordner);
        // Run once only: the plant has to hold the rows of exactly one takeover when they are
        // counted afterwards.
        laufMs = timeMs([&] { fenster.cmdok_Click(); }, 1);
    }
    Dialogs::install(nullptr);
    QString zahlen;
    {
        QSqlQuery q(Betrieb::datenbank());
        Db::query(q, QStringLiteral("SELECT (SELECT COUNT(*) FROM Wiegungen) || ' ' || (SELECT COUNT(*) FROM "
                                    "Gewichte) || ' ' || (SELECT COUNT(*) FROM MesswerteWaage)"));
        if (q.next())
            zahlen = q.value(0).toString();
    }
    Betrieb::schliessen();
    int rc = 0;
    // 10,000 weighings, 4 axles each make 40,000, and 50 points each make 2,000,000. The three
    // counts are compared as one text, in the order of the statement.
    if (zahlen != QStringLiteral("10000 40000 2000000")) {
        std::fprintf(stderr, "axle-scale takeover: %s rows\n", qPrintable(zahlen));
        rc = 1;
    }
    std::printf("%-40s %10.1f ms  bare SELECT+INSERT %6.1f ms  ratio %.2f (%d weighings, %d points)\n",
                "axle-scale takeover", laufMs, bodenMs, laufMs / bodenMs, wiegungen, wiegungen * achsen * punkte);
    return rc;
}

int main(int argc, char *argv[])
{
    // The windows are drawn into memory unless the caller has chosen a platform. The variable must
    // be set before the QApplication is made, which reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rc = run();
    // Closes what a bench may have left open, for example after an early return, while the
    // application object still exists.
    for (const QString &name : QSqlDatabase::connectionNames())
        Db::close(name);
    return rc;
}

// 2,000 sales articles, 10 storage places (none a mixer) and 500,000 movements of 2024: first one
// stock-taking per article and place in January, then movements of other kinds, one in ten not
// counted for stock. The articles' keys go to `artikel`.
void lagerbewegungenAnlegen(const QSqlDatabase &db, QList<qint64> &artikel)
{
    // The same three numbers are repeated in lagerbestandBench for its test and its output; they
    // have to be changed together.
    const int artikelAnzahl = 2000;
    const int plaetze = 10;
    const int bewegungen = 500000;
    {
        TransactionGuard tx(db);
        QSqlQuery a(db), b(db), l(db);
        // Keys of the storage places, which the movements pick from. The article keys go to the
        // caller's list in the same way; the list is added to and not emptied.
        QList<qint64> lager;
        l.prepare(QStringLiteral("insert into Lagerstellen (nummer, bezeichnung, aktiv, Art) values (?, ?, 1, 0)"));
        for (int i = 0; i < plaetze; ++i) {
            l.addBindValue(900 + i);
            l.addBindValue(QStringLiteral("Lager %1").arg(i));
            l.exec();
            lager << l.lastInsertId().toLongLong();
        }
        a.prepare(QStringLiteral(
            "insert into Artikel (\"kürzel\", bezeichnung, aktiv, Verkaufsartikel, Einheit) values (?, ?, 1, 1, ?)"));
        for (int i = 0; i < artikelAnzahl; ++i) {
            a.addBindValue(QStringLiteral("LB%1").arg(i));
            a.addBindValue(QStringLiteral("Lagerartikel %1").arg(i));
            a.addBindValue(g().StdLNrEinheiten);
            a.exec();
            artikel << a.lastInsertId().toLongLong();
        }
        b.prepare(QStringLiteral("insert into Bewegungen (Belegeart, artikel, lagerstelle, Datum, Zeit, Richtung, "
                                 "Lagerbewegung, Anzahl, mengeist, TM) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        QRandomGenerator rng(49);
        for (int i = 0; i < bewegungen; ++i) {
            // The first 20,000 rows are one stock-taking per article and place in January.
            const bool inventur = i < artikelAnzahl * plaetze;
            b.addBindValue(inventur ? 20 : 1 + rng.bounded(19));
            // The article changes with each row and the place after 2,000 rows. Row 4,321 belongs
            // to article 321 and place 2. So the first 20,000 rows meet each pair exactly once.
            b.addBindValue(artikel[i % artikelAnzahl]);
            b.addBindValue(lager[(i / artikelAnzahl) % plaetze]);
            b.addBindValue(inventur ? QStringLiteral("20240115")
                                    : QStringLiteral("2024%1%2")
                                          .arg(rng.bounded(1, 13), 2, 10, QChar(u'0'))
                                          .arg(rng.bounded(1, 29), 2, 10, QChar(u'0')));
            b.addBindValue(QStringLiteral("%1").arg(rng.bounded(240000), 6, 10, QChar(u'0')));
            b.addBindValue(rng.bounded(2));
            // 0 in one case out of ten. Such a movement must not count for the stock, and the bare
            // SELECT leaves it out by its condition.
            b.addBindValue(rng.bounded(10) ? 1 : 0);
            // Amounts are stored as whole numbers in ten-thousandths, so the count is multiplied
            // by the scale. The quantity below is given directly in steps of 0.0125.
            b.addBindValue(qint64(rng.bounded(1, 100)) * Currency::Scale);
            b.addBindValue(qint64(rng.bounded(1, 100000)) * 125);
            b.addBindValue(qint64(rng.bounded(10, 40)) * Currency::Scale);
            b.exec();
        }
        tx.commit();
    }
}

// The stock of 2,000 articles on a key date over 10 storage places and 500,000 movements, every
// article's figure from its per-place stock-taking and the counted movements after it, against
// the bare grouped SELECT summing the same counted rows.
int lagerbestandBench(const QString &folder)
{
    if (!vorlageOeffnen(folder, QStringLiteral("lagerbestand.0001")))
        return 1;
    StandardwerteLaden();
    const QSqlDatabase db = Betrieb::datenbank();
    const int artikelAnzahl = 2000;
    const int bewegungen = 500000;
    QList<qint64> artikel;
    lagerbewegungenAnlegen(db, artikel);
    // In the middle of the year, so the stock-taking in January lies before it and about half of
    // the movements after it.
    const QString stichtag = QStringLiteral("20240630");
    QHash<qint64, Lagerbestand::Stand> staende;
    // Works out the figures for the whole article list in one call; the result is one entry per
    // article. An error is printed, and the missing entries then make the final test fail.
    const double ms = timeMs([&] {
        if (DbError e = Lagerbestand::ArtikelBestaende(db, artikel, stichtag, {}, staende))
            std::fprintf(stderr, "%s\n", qPrintable(e.text));
    });
    const double boden = timeMs([&] {
        // Reads the same counted rows and adds them up, but takes no notice of the stock-takings.
        // It is a floor for the reading and summing, not a second way to the same numbers.
        drain(db,
              QStringLiteral("select artikel, sum(Anzahl), sum(mengeist), sum(mengeist * TM) from Bewegungen where "
                             "Lagerbewegung = 1 and Datum <= ? group by artikel"),
              {stichtag});
    });
    std::printf("%-40s %10.1f ms  SELECT   %8.1f ms  ratio %.2f (%d articles, %d movements)\n",
                "stock of every article on a key date", ms, boden, ms / boden, int(staende.size()), bewegungen);
    Betrieb::schliessen();
    return staende.size() == artikelAnzahl ? 0 : 1;
}

// Production months: 20 years of them among 100,000 heads and movements of other kinds. Finding
// today's month and the previous month's reading against the bare indexed SELECTs of the same
// rows; saving a full month against a bare transaction inserting the same head and 62 rows.
int erzeugungBench(const QString &folder)
{
    if (!vorlageOeffnen(folder, QStringLiteral("erzeugung.0001")))
        return 1;
    StandardwerteLaden();
    const QSqlDatabase db = Betrieb::datenbank();
    Db::exec(db,
             QStringLiteral("insert into Artikel (\"kürzel\", bezeichnung, aktiv, erzeugnis, Einheit) "
                            "values ('GASB', 'Biogas', 1, 1, ?)"),
             {g().StdLNrEinheiten});
    // The article that the months produce. Its key is needed for the movements and for the search
    // of the last reading; the query is finished so that it does not stay open during the writes.
    QSqlQuery q(db);
    Db::query(q, QStringLiteral("select lnummer from Artikel where \"kürzel\" = 'GASB'"));
    q.next();
    const qint64 gas = q.value(0).toLongLong();
    q.finish();
    {
        TransactionGuard tx(db);
        QSqlQuery h(db), b(db);
        h.prepare(QStringLiteral("insert into \"Vorgänge\" (Art, nummer, Datum1, Kunde) values (?, ?, ?, ?)"));
        b.prepare(QStringLiteral("insert into Bewegungen (Vorgang, Belegeart, artikel, Datum, position, laufnummer) "
                                 "values (?, ?, ?, ?, 1, 1)"));
        QRandomGenerator rng(7);
        // Documents of thirty other kinds over twenty years. They fill the tables and their
        // indexes, so that the months have to be found among many rows.
        for (int i = 0; i < 100000; ++i) {
            const int art = 1 + i % 30;
            const QString datum = QStringLiteral("%1%2%3")
                                      .arg(2005 + rng.bounded(20))
                                      .arg(rng.bounded(1, 13), 2, 10, QChar(u'0'))
                                      .arg(rng.bounded(1, 29), 2, 10, QChar(u'0'));
            h.addBindValue(art == 40 ? 41 : art);
            h.addBindValue(i);
            h.addBindValue(datum);
            h.addBindValue(g().StdLNrKunden);
            h.exec();
            b.addBindValue(h.lastInsertId());
            b.addBindValue(art == 40 ? 41 : art);
            b.addBindValue(gas);
            b.addBindValue(datum);
            b.exec();
        }
        tx.commit();
    }
    PositionArray tage(16);
    int nummer = 0;
    // Fills the shared array with one reading per day of the month and returns the head for it.
    // Setting the count to 0 first throws away the rows of the month before; growing again from
    // there gives fresh ones. The reading is made of the date: 15 June 2024 gives 20240615, so it
    // rises from day to day. Each call takes the next number.
    const auto monatFuellen = [&](int jahr, int monat) {
        tage.setAnzahl(0);
        tage.setAnzahl(Produktionsmonat::tageImMonat(monat, jahr));
        for (int d = 1; d <= tage.PositionenAnzahl(); ++d) {
            tage[d].zeit1 = QStringLiteral("060000");
            tage[d].zaehlerstand1 = Currency::fromInt(jahr * 10000 + monat * 100 + d);
            tage[d].mengeist1 = Currency::fromInt(d);
        }
        return Produktionsmonat::Kopf{double(++nummer), jahr, monat, 0, gas, g().StdLNrArtikel, {}, {}};
    };
    // 20 years of 12 months: the 240 months named in the output. They are saved through the
    // program's own routine and not written bare.
    for (int jahr = 2005; jahr < 2025; ++jahr)
        for (int monat = 1; monat <= 12; ++monat)
            Produktionsmonat::speichern(db, 4, 0, monatFuellen(jahr, monat), tage, 0);

    const int runs = 2000;
    // One search takes far less than a millisecond, so 2,000 calls are timed together, the best of
    // three such rounds is taken and divided by 2,000.
    const auto jeAufruf = [runs](const std::function<void()> &f) {
        return timeMs([&] {
                   for (int i = 0; i < runs; ++i)
                       f();
               }) /
               runs;
    };
    const double findenMs = jeAufruf([&] { Produktionsmonat::monatSuchen(db, 2024, 6); });
    const double findenBare = jeAufruf([&] {
        // The dates are compared as text, so "20240631" works as an upper bound for June although
        // there is no such day.
        drain(db, QStringLiteral("select * from \"Vorgänge\" where Art = ? and Datum1 >= ? and Datum1 <= ?"),
              {40, QStringLiteral("20240601"), QStringLiteral("20240631")});
    });
    const double vormonatMs = jeAufruf([&] { Produktionsmonat::letzteAblesungVormonat(db, gas, 2024, 6); });
    const double vormonatBare = jeAufruf([&] {
        drain(db,
              QStringLiteral("select \"Zählerstand\", Zeit, Datum from Bewegungen where Belegeart = ? and "
                             "artikel = ? and Datum >= ? and Datum <= ?"),
              {40, gas, QStringLiteral("20240501"), QStringLiteral("20240531")});
    });

    // A full month: 31 days of two products.
    const int saves = 50;
    // Collected over 50 saves and then divided: these two are means, not best values, because each
    // save is another month.
    double speichernMs = 0, speichernBare = 0;
    for (int i = 0; i < saves; ++i) {
        // January of the years 2030 to 2079. These months do not exist yet, so each save is an
        // insert and not the change of a month.
        const Produktionsmonat::Kopf k = monatFuellen(2030 + i, 1);
        QElapsedTimer t;
        t.start();
        Produktionsmonat::speichern(db, 4, 0, k, tage, 0);
        speichernMs += t.nsecsElapsed() / 1e6;
        // Same clock, started again for the bare side. The two ways alternate month by month.
        t.restart();
        {
            TransactionGuard tx(db);
            QSqlQuery h(db);
            h.prepare(QStringLiteral("insert into \"Vorgänge\" (Art, nummer, Datum1, Kunde, Mengensumme) "
                                     "values (40, ?, ?, ?, 0)"));
            // Moved up by 100,000, so the bare heads do not take a number that a saved month has.
            h.addBindValue(k.nummer + 100000);
            h.addBindValue(QStringLiteral("20300101"));
            h.addBindValue(g().StdLNrKunden);
            h.exec();
            const qint64 kopf = h.lastInsertId().toLongLong();
            QSqlQuery b(db);
            b.prepare(QStringLiteral("insert into Bewegungen (Vorgang, Richtung, laufnummer, Datum, Zeit, position, "
                                     "Belegeart, Art, artikel, \"Zählerstand\", mengesoll, mengeist, Lagerbewegung) "
                                     "values (?, 1, ?, ?, ?, ?, 40, 1, ?, ?, ?, ?, 1)"));
            // Two products of 31 days each make the 62 rows of the output. The running number goes
            // on over the products: day 1 of the second one is 32.
            for (int produkt = 0; produkt < 2; ++produkt)
                for (int d = 1; d <= 31; ++d) {
                    const Belegposition &p = tage[d];
                    for (const QVariant &v :
                         {QVariant(kopf), QVariant(d + 31 * produkt),
                          QVariant(QStringLiteral("203001%1").arg(d, 2, 10, QChar(u'0'))), QVariant(p.zeit1.stored()),
                          QVariant(d + 31 * produkt), QVariant(gas), QVariant(p.zaehlerstand1.toSql()),
                          QVariant(p.mengesoll.toSql()), QVariant(p.mengeist1.toSql())})
                        b.addBindValue(v);
                    b.exec();
                }
            tx.commit();
        }
        speichernBare += t.nsecsElapsed() / 1e6;
    }
    speichernMs /= saves;
    speichernBare /= saves;
    std::printf("%-40s %10.3f ms  bare SELECT %6.3f ms  ratio %.2f (240 of 100,240 heads)\n",
                "production month found for today", findenMs, findenBare, findenMs / findenBare);
    std::printf("%-40s %10.3f ms  bare SELECT %6.3f ms  ratio %.2f\n", "production previous month's reading",
                vormonatMs, vormonatBare, vormonatMs / vormonatBare);
    std::printf("%-40s %10.3f ms  bare INSERT %6.3f ms  ratio %.2f (62 movements)\n", "production month saved",
                speichernMs, speichernBare, speichernMs / speichernBare);
    Betrieb::schliessen();
    return 0;
}

// Listing one weighing's pictures among 10,000 picture files, against a bare listing of the
// folder: the weighing's list is read when a weighing is loaded or deleted.
int wiegebilderBench(const QString &folder)
{
    const QString ordner = QDir(folder).filePath(QStringLiteral("bilder"));
    QDir().mkpath(ordner);
    const int dateien = 10000;
    // The files are made empty, as only their names are listed.
    for (int i = 0; i < dateien; ++i) {
        // 2,500 weighings with four pictures each, some of them above 99999.
        const qint64 nummer = i / 4 + (i % 8 < 4 ? 1 : 100000);
        QFile f(QDir(ordner).filePath(Wiegungsbilder::dateiname(nummer, i % 4 + 1)));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
    }
    QList<double> unsere, nackt;
    // Both counts are kept for the final test and for the output.
    qsizetype gefunden = 0, alle = 0;
    // Nine rounds in turn, judged by the median, because listing a folder depends on the file
    // cache and a single best value would flatter one side.
    for (int lauf = 0; lauf < 9; ++lauf) {
        QElapsedTimer t;
        t.start();
        // Weighing 1233 is one of those that were created: the files 4,928 to 4,931 give 1,232 +
        // 1. Its four pictures must be found among the 10,000 files.
        gefunden = Wiegungsbilder::liste(ordner, 1233).size();
        unsere << t.nsecsElapsed() / 1e6;
        t.restart();
        alle = QDir(ordner).entryList(QDir::Files).size();
        nackt << t.nsecsElapsed() / 1e6;
    }
    const double ours = median(unsere), floor = median(nackt);
    std::printf("%-40s %10.2f ms  QDir     %8.2f ms  ratio %.2f (%lld of %lld files)\n", "pictures of one weighing",
                ours, floor, ours / floor, qlonglong(gefunden), qlonglong(alle));
    return gefunden == 4 && alle == dateien ? 0 : 1;
}

// A calibration curve used by 50,000 weighings: their recomputation against a bare transaction
// updating the same rows with the same figures. Six axles of 2,000 points drawn with their
// figures against the bare SELECT of those points.
int achsenFeuchteBench(const QString &folder)
{
    if (!vorlageOeffnen(folder, QStringLiteral("achsen.0001")))
        return 1;
    StandardwerteLaden();
    const QSqlDatabase db = Betrieb::datenbank();
    // All weighings use the one curve created below, so recomputing that curve touches each of
    // them.
    const int anzahl = 50000;
    QSqlQuery q(db);
    Db::exec(db, QStringLiteral("INSERT INTO Kalibrierung (Status, Aktiv, Nummer, Bezeichnung) VALUES (0, 1, 1, 'K')"));
    Db::query(q, QStringLiteral("SELECT max(Lnummer) FROM Kalibrierung"));
    q.next();
    const qint64 kurve = q.value(0).toLongLong();
    q.finish();
    QRandomGenerator rng(11);
    {
        TransactionGuard tx(db);
        // Five points of the curve, measured value against moisture, stored in ten-thousandths.
        // Between the points the moisture has to be worked out, and the measured values of the
        // weighings lie within 100 to 899, inside the curve.
        for (const auto &[m, f] :
             std::initializer_list<std::pair<int, int>>{{100, 60}, {300, 65}, {500, 70}, {700, 72}, {900, 80}})
            Db::exec(db,
                     QStringLiteral("INSERT INTO Kalibrierungswerte (Kalibrierung, Messwert, Feuchtigkeit) "
                                    "VALUES (?, ?, ?)"),
                     {kurve, qint64(m) * 10000, qint64(f) * 10000});
        QSqlQuery w(db);
        // Moisture and dry weight start at 1, a value that the recomputation will replace, so it
        // has to write the rows.
        w.prepare(QStringLiteral("INSERT INTO Wiegungen (nummer, FKalibrierung, FMesswert, Nettogewicht, FTM, NettoTM) "
                                 "VALUES (?, ?, ?, ?, 1, 1)"));
        for (int i = 0; i < anzahl; ++i) {
            w.addBindValue(i + 1000);
            w.addBindValue(kurve);
            w.addBindValue(qint64(100 + rng.bounded(800)) * 10000);
            w.addBindValue(qint64(1000 + rng.bounded(30000)) * 10000);
            w.exec();
        }
        tx.commit();
    }
    // Sets both results back to 1. It is called before each of the two ways, so both begin with
    // rows that have to be changed.
    const auto zuruecksetzen = [&] { Db::exec(db, QStringLiteral("UPDATE Wiegungen SET FTM = 1, NettoTM = 1")); };
    zuruecksetzen();
    QElapsedTimer t;
    t.start();
    const MoistureCurve::Neuberechnung n = MoistureCurve(db).WiegungenNeuBerechnen(kurve);
    const double neuMs = t.nsecsElapsed() / 1e6;
    // The floor: the same rows and values, written by key in one transaction.
    QList<std::array<QVariant, 3>> werte;
    Db::query(q, QStringLiteral("SELECT FTM, NettoTM, lnummer FROM Wiegungen WHERE FKalibrierung = ?"), {kurve});
    while (q.next())
        werte.append({q.value(0), q.value(1), q.value(2)});
    // Finished before the rows are updated, so no open read stands against the writes.
    q.finish();
    zuruecksetzen();
    t.restart();
    {
        TransactionGuard tx(db);
        QSqlQuery u(db);
        u.prepare(QStringLiteral("UPDATE Wiegungen SET FTM = ?, NettoTM = ? WHERE lnummer = ?"));
        for (const auto &r : std::as_const(werte)) {
            u.bindValue(0, r[0]);
            u.bindValue(1, r[1]);
            u.bindValue(2, r[2]);
            u.exec();
        }
        tx.commit();
    }
    const double bareMs = t.nsecsElapsed() / 1e6;
    std::printf("%-40s %10.1f ms  bare UPDATE %6.1f ms  ratio %.2f (%d weighings)\n", "calibration curve recomputation",
                neuMs, bareMs, neuMs / bareMs, n.geschrieben);

    // Six axles of 2,000 points.
    QList<qint64> achsen;
    {
        TransactionGuard tx(db);
        QSqlQuery a(db), p(db);
        a.prepare(QStringLiteral("INSERT INTO Gewichte (Wiegung, Achse, Messverfahren) VALUES (1, ?, 0)"));
        p.prepare(QStringLiteral("INSERT INTO MesswerteWaage (Gewicht, status, Messwert, l1, l2, Zeit) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"));
        for (int achse = 1; achse <= 6; ++achse) {
            a.addBindValue(achse);
            a.exec();
            achsen << a.lastInsertId().toLongLong();
            for (int i = 0; i < 2000; ++i) {
                p.addBindValue(achsen.last());
                // Marks parts of the measuring line: points 401 to 1,599 have status 1, points 201
                // to 299 the first light mark and 1,701 to 1,799 the second. The diagram then has
                // marked and unmarked stretches to draw.
                p.addBindValue(i > 400 && i < 1600 ? 1 : 0);
                p.addBindValue(qint64(4000 + rng.bounded(2000)) * 10000);
                p.addBindValue(i > 200 && i < 300 ? 1 : 0);
                p.addBindValue(i > 1700 && i < 1800 ? 1 : 0);
                p.addBindValue(i * 5);
                p.exec();
            }
        }
        tx.commit();
    }
    PictureBox bild;
    bild.resize(600, 400);
    // The settings of the drawing are the same for all six axles.
    const AxleDiagram::Einstellungen e{1, 3000, 10, Currency::fromInt(15), Currency::fromInt(10), Currency::fromInt(5)};
    // Reading the points of an axle is part of the figure, as are the drawing and the finished
    // picture that bild() gives. The floor holds just the reading, so the ratio is expected to be
    // well above 1.
    const double zeichnenMs = timeMs([&] {
        for (qint64 a : achsen) {
            AxleDiagram::zeichnen(bild, AxleWeights::punkte(db, a), e, 2);
            bild.bild();
        }
    });
    const double selectMs = timeMs([&] {
        for (qint64 a : achsen)
            drain(db, QStringLiteral("SELECT * FROM MesswerteWaage WHERE Gewicht = ? ORDER BY Lnummer"), {a});
    });
    std::printf("%-40s %10.1f ms  bare SELECT %6.1f ms  ratio %.2f (6 axles x 2000 points)\n", "axle diagrams drawn",
                zeichnenMs, selectMs, zeichnenMs / selectMs);
    Betrieb::schliessen();
    return 0;
}

// 100,000 hourly rows and 50 definitions: opening one hour in the window (the hand-over, Laden
// with ZeilenAufbauen) against a bare SELECT of the row by key and of the definitions with their
// units; saving a new hour (the date-and-hour check, the INSERT and the stamp in one transaction)
// against a bare indexed check and INSERT in one transaction.
int messwerteBench(const QString &folder)
{
    // The program folder with the texts is needed by the window; the file name differs from the
    // other benches in the shared folder.
    const QString programm = folder + QStringLiteral("/messwerteprogramm");
    QDir().mkpath(programm);
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(programm).filePath(QStringLiteral("texte.db")));
    Dialogs::install(std::make_unique<StilleDialoge>());
    resetGlobals();
    resetUpcalls();
    g().Programmpfad = programm;
    g().installFolder = programm;
    if (!vorlageOeffnen(folder, QStringLiteral("messwerte.0001")))
        return 1;
    StandardwerteLaden();
    const QSqlDatabase db = Betrieb::datenbank();
    {
        TransactionGuard tx(db);
        QSqlQuery d(db);
        d.prepare(QStringLiteral("insert into Messwerte (Status, Aktiv, Nummer, Bezeichnung, Kurzbezeichnung, "
                                 "Einheit, Farbe, Summierung, Sollwert, Dezimalstellen) values (0, 1, ?, ?, ?, ?, 0, "
                                 "0, 0, ?)"));
        // As many definitions as the window has fields. The decimals go from 0 to 4 in turn.
        for (int n = 1; n <= MesswerteAnzahl; ++n) {
            for (const QVariant &v :
                 {QVariant(n), QVariant(QStringLiteral("Messwert %1").arg(n)), QVariant(QStringLiteral("M%1").arg(n)),
                  QVariant(g().StdLNrEinheiten), QVariant(n % 5)})
                d.addBindValue(v);
            d.exec();
        }
        // Date and hour first, then the columns of the measured values, in the order in which the
        // loop below binds them. messwertSpalten() is used again for the bare insert.
        QStringList spalten{QStringLiteral("Datum"), QStringLiteral("Stunde")};
        spalten << messwertSpalten();
        QSqlQuery h(db);
        h.prepare(QStringLiteral("insert into MesswerteStunde (%1) values (%2)")
                      .arg(spalten.join(u','), QStringList(spalten.size(), QStringLiteral("?")).join(u',')));
        const QDate start(2010, 1, 1);
        // 24 rows a day from 2010 on, so the 100,000 hours reach into 2021. The searched hour, 6
        // June 2015 at 12, lies in the middle of them.
        for (int i = 0; i < 100000; ++i) {
            h.addBindValue(start.addDays(i / 24).toString(QStringLiteral("yyyyMMdd")));
            h.addBindValue(i % 24);
            for (int n = 1; n <= MesswerteAnzahl; ++n)
                h.addBindValue(qint64(i) * 10000 + n);
            h.exec();
        }
        tx.commit();
    }
    QSqlQuery k(db);
    Db::query(k, QStringLiteral("select lnummer from MesswerteStunde where Datum = '20150606' and Stunde = 12"));
    k.next();
    const qint64 schluessel = k.value(0).toLongLong();
    // The read is finished before the window starts to work with the same database.
    k.finish();

    Messwerte fenster;
    fenster.show();
    QCoreApplication::processEvents();
    const int runs = 200;
    QList<double> oeffnen, oeffnenBare;
    for (int lauf = 0; lauf < 5; ++lauf) {
        QElapsedTimer t;
        t.start();
        // 200 openings in one stretch, repeated five times in turn with the bare reads. The
        // hand-over has to be made anew for each opening, because the activation uses it up.
        for (int i = 0; i < runs; ++i) {
            JournalLink::uebergeben({QStringLiteral("Messwerte"), Stundenwerte::Art, JournalLink::Aendern, schluessel});
            fenster.Form_Activate();
        }
        oeffnen << t.nsecsElapsed() / 1e6 / runs;
        t.restart();
        for (int i = 0; i < runs; ++i) {
            drain(db, QStringLiteral("select * from MesswerteStunde where Lnummer = ?"), {schluessel});
            drain(db, QStringLiteral("select m.*, e.Kurzbezeichnung from Messwerte m left join Einheiten e on "
                                     "e.Lnummer = m.Einheit where m.Aktiv >= 0 order by m.Nummer"));
        }
        oeffnenBare << t.nsecsElapsed() / 1e6 / runs;
    }
    // Looks at the window after the last opening: the last of the 50 fields must be enabled and
    // the hour must be 12. It is tested now because the saves below do not go through the window.
    const bool geladen = fenster.txtMesswert[49]->isEnabled() && fenster.txtStunde->value() == Currency::fromInt(12);

    Stundenwerte::Stunde s;
    s.datum = QStringLiteral("20300101");
    for (int n = 0; n < MesswerteAnzahl; ++n)
        s.werte[n] = Currency::fromInt(n);
    QList<double> speichern, speichernBare;
    int gespeichert = 0;
    for (int lauf = 0; lauf < 5; ++lauf) {
        const int neue = 24;
        QElapsedTimer t;
        t.start();
        for (int h = 0; h < neue; ++h) {
            // Month and day as a number with four digits: round 0 gives "20300101", round 4
            // "20300109". With the hours 0 to 23 no date and hour comes twice, so the check before
            // the insert finds nothing.
            s.datum = QStringLiteral("2030%1").arg(101 + lauf * 2, 4, 10, QChar(u'0'));
            s.stunde = h;
            // The comparison adds 1 for each hour that was saved; 5 rounds of 24 hours must give
            // 120.
            gespeichert +=
                Stundenwerte::speichern(db, JournalLink::Neu, 0, s).art == Stundenwerte::Ergebnis::Gespeichert;
        }
        speichern << t.nsecsElapsed() / 1e6 / neue;
        QStringList spalten{QStringLiteral("Datum"), QStringLiteral("Stunde")};
        spalten << messwertSpalten();
        const QString insert =
            QStringLiteral("insert into MesswerteStunde (%1) values (%2)")
                .arg(spalten.join(u','), QStringList(spalten.size(), QStringLiteral("?")).join(u','));
        t.restart();
        for (int h = 0; h < neue; ++h) {
            TransactionGuard tx(db);
            // Another year than the hours saved by the program, so the two ways do not meet in the
            // same rows.
            const QString datum = QStringLiteral("2031%1").arg(101 + lauf * 2, 4, 10, QChar(u'0'));
            drain(db, QStringLiteral("select 1 from MesswerteStunde where Datum = ? and Stunde = ?"), {datum, h});
            QVariantList werte{datum, h};
            for (const std::optional<Currency> &w : s.werte)
                werte << w->toSql();
            Db::exec(db, insert, werte);
            tx.commit();
        }
        speichernBare << t.nsecsElapsed() / 1e6 / neue;
    }
    // The four medians for the two lines of output.
    const double o = median(oeffnen), ob = median(oeffnenBare), sp = median(speichern), sb = median(speichernBare);
    std::printf("%-40s %10.3f ms  bare SELECT %6.3f ms  ratio %.2f (50 definitions, 100,000 hours)\n",
                "measured values: one hour opened", o, ob, o / ob);
    std::printf("%-40s %10.3f ms  bare INSERT %6.3f ms  ratio %.2f\n", "measured values: new hour saved", sp, sb,
                sp / sb);
    fenster.close();
    Betrieb::schliessen();
    return geladen && gespeichert == 120 ? 0 : 1;
}

// Fuelling: the operating-hours preset over 100,000 hourly rows against the bare max() of the
// same column; a fuelling of 200 lines saved against a bare transaction inserting its head and rows.
int tankenBench(const QString &folder)
{
    const QString programm = folder + QStringLiteral("/tankenprogramm");
    QDir().mkpath(programm);
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(programm).filePath(QStringLiteral("texte.db")));
    Dialogs::install(std::make_unique<StilleDialoge>());
    resetGlobals();
    resetUpcalls();
    g().Programmpfad = programm;
    g().installFolder = programm;
    if (!vorlageOeffnen(folder, QStringLiteral("tanken.0001")))
        return 1;
    StandardwerteLaden();
    const QSqlDatabase db = Betrieb::datenbank();
    Db::exec(db,
             QStringLiteral("insert into Messwerte (Status, Aktiv, Nummer, Bezeichnung, Kurzbezeichnung, Einheit, "
                            "Farbe, Summierung, Sollwert, Dezimalstellen) values (0, 1, 7, 'Bh', 'Bh', ?, 0, 0, 0, 2)"),
             {g().StdLNrEinheiten});
    // The vehicle points to the measured value number 7 as its operating hours. Through this link
    // the preset knows which column of the hourly rows it has to read.
    Db::exec(db, QStringLiteral("insert into Fahrzeuge (aktiv, nummer, bezeichnung, Tanken, Messwert) "
                                "select 1, 3, 'Traktor', 1, lnummer from Messwerte where Nummer = 7"));
    Db::exec(db,
             QStringLiteral("insert into Artikel (aktiv, \"kürzel\", bezeichnung, Einheit, TankstellenArtikel) "
                            "values (1, 'D', 'Diesel', ?, 1)"),
             {g().StdLNrEinheiten});
    QSqlQuery q(db);
    Db::query(q, QStringLiteral("select lnummer from Fahrzeuge where nummer = 3"));
    q.next();
    const qint64 traktor = q.value(0).toLongLong();
    Db::query(q, QStringLiteral("select lnummer from Artikel where \"kürzel\" = 'D'"));
    q.next();
    const qint64 diesel = q.value(0).toLongLong();
    q.finish();
    {
        TransactionGuard tx(db);
        QSqlQuery h(db);
        h.prepare(QStringLiteral("insert into MesswerteStunde (Datum, Stunde, Messwert7) values (?, ?, ?)"));
        QRandomGenerator rng(11);
        for (int i = 0; i < 100000; ++i) {
            // The first day counted on as a plain number. The rows only have to differ; the preset
            // looks for a highest value and not for a date.
            h.addBindValue(QStringLiteral("%1").arg(20100101 + i / 24));
            h.addBindValue(i % 24);
            h.addBindValue(qint64(rng.bounded(100000000)));
            h.exec();
        }
        tx.commit();
    }
    const int runs = 20;
    QList<double> vorbelegen, bareMax;
    Currency gefunden;
    for (int i = 0; i < runs; ++i) {
        // The preset and the bare max() alternate, one call of each in twenty rounds. The value
        // found is kept for the test at the end, where it must be above zero.
        vorbelegen << timeMs([&] { gefunden = Tankung::BetriebsstundenVorbelegen(db, traktor); }, 1);
        bareMax << timeMs([&] { drain(db, QStringLiteral("select max(Messwert7) from MesswerteStunde")); }, 1);
    }

    PositionArray zeilen;
    // 200 lines, counted from 1. Quantity and amount of line i are both i at a price of 1, and the
    // input mark for the price is set.
    zeilen.setAnzahl(200);
    for (int i = 1; i <= 200; ++i) {
        zeilen[i].artikel = diesel;
        zeilen[i].mengeist = Currency::fromInt(i);
        zeilen[i].preis = Currency::fromInt(1);
        zeilen[i].wert = Currency::fromInt(i);
        zeilen[i].preiseingabe = 1;
    }
    Tankung::Kopf kopf;
    kopf.datum = QStringLiteral("20240305");
    kopf.zeit = QStringLiteral("083000");
    kopf.fahrzeug = traktor;
    kopf.zapfsaeule = g().StdLNrZapfsaeulen;
    kopf.preisliste = g().StdLNrPreislisten;
    // The sum of 1 to 200: 200 x 201 / 2 = 20,100. It fits the lines above, so head and lines
    // agree.
    kopf.betragssumme = Currency::fromInt(20100);
    kopf.mengensumme = Currency::fromInt(20100);
    QList<double> speichern, bare;
    int gespeichert = 0;
    for (int lauf = 0; lauf < 10; ++lauf) {
        // A new number for each of the ten saves. The bare heads take theirs from 1000 on.
        kopf.nummer = lauf + 1;
        speichern << timeMs(
            [&] {
                gespeichert +=
                    Tankung::speichern(db, JournalLink::Neu, 0, kopf, zeilen).art == Tankung::Ergebnis::Gespeichert;
            },
            1);
        bare << timeMs(
            [&] {
                TransactionGuard tx(db);
                QSqlQuery h(db), b(db);
                h.prepare(QStringLiteral("insert into \"Vorgänge\" (Art, nummer, Datum1, Zeit) values (42, ?, ?, ?)"));
                h.addBindValue(1000 + lauf);
                h.addBindValue(kopf.datum);
                h.addBindValue(kopf.zeit);
                h.exec();
                const qint64 k = h.lastInsertId().toLongLong();
                b.prepare(
                    QStringLiteral("insert into Bewegungen (Vorgang, Richtung, laufnummer, Datum, Zeit, position, "
                                   "Belegeart, Art, artikel, mengesoll, mengeist, preis, wert, effektivpreis, "
                                   "effektivwert, Lagerbewegung) values (?, 0, ?, ?, ?, ?, 42, 1, ?, ?, ?, ?, ?, "
                                   "?, ?, 1)"));
                for (int i = 1; i <= 200; ++i) {
                    // The same twelve values for each line as the save would write, in the order
                    // of the placeholders. Quantity, price and amount appear twice: as target and
                    // actual quantity, and as given and effective price and amount.
                    for (const QVariant &v :
                         QVariantList{k, i, kopf.datum, kopf.zeit, i, diesel, zeilen[i].mengeist.toSql(),
                                      zeilen[i].mengeist.toSql(), zeilen[i].preis.toSql(), zeilen[i].wert.toSql(),
                                      zeilen[i].preis.toSql(), zeilen[i].wert.toSql()})
                        b.addBindValue(v);
                    b.exec();
                }
                tx.commit();
            },
            1);
    }
    const double v = median(vorbelegen), vb = median(bareMax), sp = median(speichern), sb = median(bare);
    std::printf("%-40s %10.3f ms  bare SELECT %6.3f ms  ratio %.2f (100,000 hours)\n",
                "fuelling: operating-hours preset", v, vb, v / vb);
    std::printf("%-40s %10.3f ms  bare INSERT %6.3f ms  ratio %.2f (200 lines)\n", "fuelling: 200 lines saved", sp, sb,
                sp / sb);
    Betrieb::schliessen();
    // The preset must have found a value, and all ten fuellings must have been saved.
    if (gefunden <= Currency() || gespeichert != 10) {
        std::fprintf(stderr, "fuelling bench: preset %s, %d of 10 saved: %s\n", qPrintable(gefunden.toString()),
                     gespeichert, qPrintable(Tankung::speichern(db, JournalLink::Neu, 0, kopf, zeilen).fehler.text));
        return 1;
    }
    return 0;
}

// The fuel dispenser import: a file of 10,000 dispensings into a plant with 100,000 fuellings,
// each dispensing its own transaction, against bare per-record transactions that run the same
// duplicate SELECT and insert the same head and movement rows.
int tankungImportBench(const QString &folder)
{
    Dialogs::install(std::make_unique<StilleDialoge>());
    resetGlobals();
    resetUpcalls();
    if (!vorlageOeffnen(folder, QStringLiteral("tankimport.0001")))
        return 1;
    StandardwerteLaden();
    const QSqlDatabase db = Betrieb::datenbank();
    const Globals &gl = g();
    Db::exec(db,
             QStringLiteral("insert into Artikel (aktiv, \"kürzel\", bezeichnung, Einheit, lagerstelle, kommamenge, "
                            "kommapreis, TankstellenArtikel, gebinde1, gebinde2, gebinde3) "
                            "values (1, 'D', 'Diesel', ?, ?, 2, 3, 1, ?, ?, ?)"),
             {gl.StdLNrEinheiten, gl.StdLNrLagerstellen, gl.StdLNrGebinde, gl.StdLNrGebinde, gl.StdLNrGebinde});
    // First column of the first row as a key, or 0 when the statement finds nothing. It is used
    // for keys and, at the end, for a count.
    auto schluessel = [&](const QString &sql) {
        QSqlQuery q(db);
        Db::query(q, sql);
        return q.next() ? q.value(0).toLongLong() : 0;
    };
    const qint64 diesel = schluessel(QStringLiteral("select lnummer from Artikel where \"kürzel\" = 'D'"));
    const qint64 liste = schluessel(QStringLiteral("select lnummer from Preislisten where aktiv > 0 order by nummer"));
    // The list is made valid for the whole century, so the price of a dispensing in 2025 can be
    // found in it.
    Db::exec(db,
             QStringLiteral("update Preislisten set DatumVon = '20000101', DatumBis = '20991231' where lnummer = ?"),
             {liste});
    // The price 15000 is 1.5000 per unit; the bare rows use the same number.
    Db::exec(db, QStringLiteral("insert into Preise (artikel, preisliste, preis) values (?, ?, 15000)"),
             {diesel, liste});
    // The pump carries the short name "1" and the vehicle the text "TR1". The lines of the file
    // name them in this way, and the import has to find both.
    Db::exec(db,
             QStringLiteral("insert into \"Zapfsäulen\" (Aktiv, \"Kürzel\", Bezeichnung, Artikel) values "
                            "(1, '1', 'Hof', ?)"),
             {diesel});
    Db::exec(db, QStringLiteral("insert into Fahrzeuge (aktiv, nummer, bezeichnung, TBezeichnung, Tanken) values "
                                "(1, 3, 'Traktor', 'TR1', 1)"));
    {
        TransactionGuard tx(db);
        QSqlQuery h(db), b(db);
        h.prepare(QStringLiteral("insert into \"Vorgänge\" (Art, nummer, Datum1, Zeit, Kunde, Mengensumme) "
                                 "values (42, ?, ?, ?, ?, 10000)"));
        b.prepare(QStringLiteral("insert into Bewegungen (Vorgang, Belegeart, artikel, Datum, position, laufnummer, "
                                 "mengeist) values (?, 42, ?, ?, 1, 1, 10000)"));
        QRandomGenerator rng(17);
        // 100,000 fuellings from 2010 to 2024. The file's dispensings lie in 2025, so none of them
        // meets one of these as a duplicate.
        for (int i = 0; i < 100000; ++i) {
            const QString datum = QStringLiteral("%1%2%3")
                                      .arg(2010 + rng.bounded(15))
                                      .arg(rng.bounded(1, 13), 2, 10, QChar(u'0'))
                                      .arg(rng.bounded(1, 29), 2, 10, QChar(u'0'));
            h.addBindValue(i + 1);
            h.addBindValue(datum);
            h.addBindValue(QStringLiteral("%1").arg(rng.bounded(0, 2400) * 100, 6, 10, QChar(u'0')));
            h.addBindValue(gl.StdLNrKunden);
            h.exec();
            b.addBindValue(h.lastInsertId());
            b.addBindValue(diesel);
            b.addBindValue(datum);
            b.exec();
        }
        tx.commit();
    }
    const int anzahl = 10000;
    QStringList zeilen;
    QList<Tankungimport::Abgabe> abgaben;
    for (int i = 0; i < anzahl; ++i) {
        // Ten lines without a dispensing stand before each real one, so the import has far more
        // lines to pass over than to book.
        for (int k = 0; k < 10; ++k)
            zeilen << QStringLiteral("Zapfsäule 1");
        // A hundred dispensings a day, each with a time of its own: number 37 falls on the first
        // day at 07:20. Date and time together therefore occur once in the file, and no two
        // dispensings look like duplicates of each other.
        const QDate tag = QDate(2025, 1, 1).addDays(i / 100);
        const QString zeit =
            QStringLiteral("%1:%2").arg(i % 100 / 5, 2, 10, QChar(u'0')).arg(i % 5 * 10, 2, 10, QChar(u'0'));
        // The fields of a line are separated by tabs. The quotes are unequal on purpose of the
        // format: one before the time, a pair around the vehicle.
        zeilen << QStringList{tag.toString(QStringLiteral("dd.MM.yyyy")),
                              u'"' + zeit,
                              QStringLiteral("1"),
                              QStringLiteral("x"),
                              QString::number(i),
                              QStringLiteral("\"TR1\""),
                              QString::number(1000 + i % 500),
                              QStringLiteral("EUR")}
                      .join(u'\t');
        // The line is cut by the import's own routine, so the bare side works with the same values
        // that the import will read. The result is used without a test, which holds as long as the
        // line above has the form the routine knows.
        abgaben << *Tankungimport::schneiden(zeilen.last()).abgabe;
    }
    const QString pfad = QDir(folder).filePath(QStringLiteral("zapfsaeule.txt"));
    TextFile::write(pfad, zeilen);

    // The floor: per dispensing, the duplicate SELECT, then head and movement in a transaction.
    Tankungimport::Abgabe muster = abgaben.first();
    Vorgangskopf::Werte w;
    w.art = 42;
    // The full set of columns with which the program fills a fuelling's head. The bare insert
    // names them all, so the two ways write heads of the same width.
    const Spaltenwerte felder = Vorgangskopf::felder(db, w);
    QStringList namen, marken;
    for (const auto &f : felder) {
        namen << u'"' + f.first + u'"';
        marken << QStringLiteral("?");
    }
    // The highest key before the bare run. What is added after it can then be removed by a simple
    // comparison.
    const qint64 vorher = schluessel(QStringLiteral("select max(Lnummer) from \"Vorgänge\""));
    const double bare = timeMs(
        [&] {
            QSqlQuery d(db), h(db), b(db);
            // The same question the import asks before it books: is there a fuelling with this
            // date, time, pump, vehicle, text and quantity?
            d.prepare(QStringLiteral("select Lnummer, nummer from \"Vorgänge\" where Art = ? and Datum1 = ? and "
                                     "Zeit = ? and \"Zapfsäule\" = ? and Fahrzeug = ? and ifnull(werbetext, '') = ? "
                                     "and Mengensumme = ?"));
            h.prepare(
                QStringLiteral("insert into \"Vorgänge\" (%1) values (%2)").arg(namen.join(u','), marken.join(u',')));
            b.prepare(Tankung::bewegungEinfuegen() +
                      QStringLiteral("values (?, 0, 1, ?, ?, 1, 42, 1, ?, '', '', '', 0, 0, 0, 0, 0, ?, ?, ?, ?, 0, "
                                     "1, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 0, 0, 1)"));
            for (const Tankungimport::Abgabe &a : abgaben) {
                // One transaction for each dispensing, as in the import. One for all 10,000 would
                // make the floor much lower than the import may go.
                TransactionGuard tx(db);
                for (const QVariant &v : QVariantList{42, a.datum, a.zeit, 0, 0, QString(), a.menge.toSql()})
                    d.addBindValue(v);
                d.exec();
                // Reads the answer to its end; there is normally no row.
                while (d.next()) {
                }
                for (const auto &f : felder)
                    h.addBindValue(f.second);
                h.exec();
                for (const QVariant &v : QVariantList{h.lastInsertId(), a.datum, a.zeit, diesel, a.menge.toSql(),
                                                      a.menge.toSql(), 15000, a.menge.toSql()})
                    b.addBindValue(v);
                b.exec();
                tx.commit();
            }
        },
        1);
    // The bare rows are removed before the import runs, the movements before their heads. The
    // import then finds the plant as it was, with 100,000 fuellings, and the count at the end
    // comes out.
    Db::exec(db, QStringLiteral("delete from Bewegungen where Vorgang > ?"), {vorher});
    Db::exec(db, QStringLiteral("delete from \"Vorgänge\" where Lnummer > ?"), {vorher});
    Q_UNUSED(muster)

    Tankungimport::Lauf lauf;
    // One run, since a second import of the same file is another task: it is measured separately
    // below.
    const double ours = timeMs([&] { lauf = Tankungimport::importieren(db, pfad); }, 1);
    Tankungimport::Lauf nochmal;
    // The same file again. Each dispensing is already there, so the run finds them all and books
    // nothing new, which the count of the fuellings proves.
    const double wieder = timeMs([&] { nochmal = Tankungimport::importieren(db, pfad); }, 1);
    const int gebucht = int(schluessel(QStringLiteral("select count(*) from \"Vorgänge\" where Art = 42")));
    std::printf("%-40s %10.1f ms  bare txns %7.1f ms  ratio %.2f (%d dispensings, 100,000 fuellings)\n",
                "fuel dispenser import", ours, bare, ours / bare, lauf.gebucht);
    std::printf("%-40s %10.1f ms  bare txns %7.1f ms  ratio %.2f (all %d found again)\n",
                "fuel dispenser import, rerun", wieder, bare, wieder / bare, nochmal.gebucht);
    Betrieb::schliessen();
    // 10,000 dispensings reported by each of the two imports, and 110,000 fuellings in the plant.
    // A rerun that had booked again would give 120,000.
    if (lauf.fehler || lauf.gebucht != anzahl || nochmal.gebucht != anzahl || gebucht != 100000 + anzahl) {
        std::fprintf(stderr, "dispenser import bench: %d booked, %d rebooked, %d fuellings: %s\n", lauf.gebucht,
                     nochmal.gebucht, gebucht, qPrintable(lauf.grund));
        return 1;
    }
    return 0;
}

// A maintenance record of 500 consumables: saving it against a bare transaction inserting the same
// head and rows, loading it against the bare SELECTs of its head and rows by key.
int wartungBench(const QString &folder)
{
    Dialogs::install(std::make_unique<StilleDialoge>());
    resetGlobals();
    resetUpcalls();
    if (!vorlageOeffnen(folder, QStringLiteral("wartung.0001")))
        return 1;
    StandardwerteLaden();
    const QSqlDatabase db = Betrieb::datenbank();
    const Globals &gl = g();
    Db::exec(
        db,
        QStringLiteral("insert into Artikel (aktiv, \"kürzel\", bezeichnung, Einheit, gebinde1, gebinde2, gebinde3, "
                       "VerbrauchsArtikel) values (1, 'OEL', 'Öl', ?, ?, ?, ?, 1)"),
        {gl.StdLNrEinheiten, gl.StdLNrGebinde, gl.StdLNrGebinde, gl.StdLNrGebinde});
    QSqlQuery q(db);
    Db::query(q, QStringLiteral("select lnummer from Artikel where \"kürzel\" = 'OEL'"));
    q.next();
    const qint64 oel = q.value(0).toLongLong();
    q.finish();
    // 500 positions, counted from 1, all of the same consumable with the quantity i.
    const int anzahl = 500;
    PositionArray positionen;
    positionen.setAnzahl(anzahl);
    for (int i = 1; i <= anzahl; ++i) {
        positionen[i].position = i;
        positionen[i].artikel = oel;
        positionen[i].anzahl = Currency::fromInt(i % 7);
        positionen[i].mengeist = Currency::fromInt(i);
        positionen[i].lagerstelle = gl.StdLNrLagerstellen;
    }
    Wartungsbeleg::Kopf kopf;
    kopf.datum = QStringLiteral("20240305");
    kopf.wartungsarbeit = gl.StdLNrWartungsarbeit;
    kopf.fahrzeug = gl.StdLNrFahrzeuge;
    kopf.bh = Currency::fromInt(812);
    // Only the kind is set; the routine supplies the other columns of the head with its own
    // defaults. The list is used for the bare insert alone.
    Vorgangskopf::Werte w;
    w.art = Wartungsbeleg::Art;
    const Spaltenwerte felder = Vorgangskopf::felder(db, w);
    QStringList namen, marken;
    for (const auto &f : felder) {
        namen << u'"' + f.first + u'"';
        marken << QStringLiteral("?");
    }
    QList<double> speichern, bare, laden, bareLaden;
    qint64 schluessel = 0;
    int gespeichert = 0, geladen = 0;
    // In each of the ten rounds the four actions follow each other: save, bare insert, load, bare
    // read. The load reads the record that the same round has saved.
    for (int lauf = 0; lauf < 10; ++lauf) {
        kopf.nummer = lauf + 1;
        speichern << timeMs(
            [&] {
                const Belegspeicher::Ergebnis e =
                    Wartungsbeleg::speichern(db, JournalLink::Neu, 0, 0, kopf, positionen);
                // Adds 1 for a save that succeeded; the key is kept for the two reads of this
                // round.
                gespeichert += e.art == Belegspeicher::Ergebnis::Gespeichert;
                schluessel = e.lnummer;
            },
            1);
        bare << timeMs(
            [&] {
                TransactionGuard tx(db);
                QSqlQuery h(db), b(db);
                h.prepare(QStringLiteral("insert into \"Vorgänge\" (%1) values (%2)")
                              .arg(namen.join(u','), marken.join(u',')));
                // The number is replaced by 1000 and up, as the default would be the same for each
                // head. The other values go in as the routine gave them.
                for (const auto &f : felder)
                    h.addBindValue(f.first == QLatin1String("nummer") ? QVariant(1000 + lauf) : f.second);
                h.exec();
                const qint64 k = h.lastInsertId().toLongLong();
                b.prepare(Tankung::bewegungEinfuegen() +
                          QStringLiteral("values (?, 0, ?, ?, '000000', ?, 41, 1, ?, '', '', '', ?, ?, ?, ?, 0, ?, ?, "
                                         "0, 0, 0, 0, ?, 0, 0, 0, 0, 0, 0, 0, '', ?, ?, ?, 0, 0, 0, 1)"));
                for (int i = 1; i <= anzahl; ++i) {
                    const Belegposition &p = positionen[i];
                    // Thirteen values for the open placeholders; the rest of the row stands as
                    // constants in the statement. The order has to follow the column list of
                    // Tankung::bewegungEinfuegen().
                    for (const QVariant &v :
                         QVariantList{k, i, kopf.datum, p.position, oel, p.anzahl.toSql(), gl.StdLNrGebinde,
                                      gl.StdLNrGebinde, gl.StdLNrGebinde, p.mengeist.toSql(), p.mengeist.toSql(),
                                      gl.StdLNrSteuersaetze, gl.StdLNrKostenstellen, gl.StdLNrEinheiten, p.lagerstelle})
                        b.addBindValue(v);
                    b.exec();
                }
                tx.commit();
            },
            1);
        laden << timeMs(
            [&] {
                PositionArray p;
                const std::optional<Wartungsbeleg::Kopf> k = Wartungsbeleg::laden(db, schluessel, false, p);
                // Counts a load only when the head was found and the 500 positions are complete.
                geladen += k && p.PositionenAnzahl() == anzahl;
            },
            1);
        bareLaden << timeMs(
            [&] {
                drain(db, QStringLiteral("select * from \"Vorgänge\" where Lnummer = ?"), {schluessel});
                drain(db, QStringLiteral("select * from Bewegungen where Vorgang = ? order by position"), {schluessel});
            },
            1);
    }
    const double sp = median(speichern), sb = median(bare), la = median(laden), lb = median(bareLaden);
    std::printf("%-40s %10.3f ms  bare INSERT %6.3f ms  ratio %.2f (%d positions)\n", "maintenance record saved", sp,
                sb, sp / sb, anzahl);
    std::printf("%-40s %10.3f ms  bare SELECT %6.3f ms  ratio %.2f (%d positions)\n", "maintenance record loaded", la,
                lb, la / lb, anzahl);
    Betrieb::schliessen();
    // Both counters must have reached ten; the figures have been printed by then, and the exit
    // code tells that they are not to be used.
    if (gespeichert != 10 || geladen != 10) {
        std::fprintf(stderr, "maintenance bench: %d of 10 saved, %d of 10 loaded\n", gespeichert, geladen);
        return 1;
    }
    return 0;
}

// Opening an analysis from the journal (Laden: the kind, article, storage place, sampler,
// examiner and ten parameter lists, each also offering the record's own row) in a plant with
// 5,000 parameters, 20,000 addresses and 50,000 analyses, against bare SELECTs of the same rows.
int analysenBench(const QString &folder)
{
    Dialogs::install(std::make_unique<StilleDialoge>());
    resetGlobals();
    resetUpcalls();
    const QString programm = folder + QStringLiteral("/analysenprogramm");
    QDir().mkpath(programm);
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(programm).filePath(QStringLiteral("texte.db")));
    g().Programmpfad = programm;
    g().installFolder = programm;
    if (!vorlageOeffnen(folder, QStringLiteral("analysen.0001")))
        return 1;
    StandardwerteLaden();
    const QSqlDatabase db = Betrieb::datenbank();
    const Globals &gl = g();
    {
        TransactionGuard tx(db);
        QSqlQuery p(db);
        p.prepare(QStringLiteral("insert into Analyseparameter (Status, Aktiv, Nummer, Bezeichnung, Einheit, Farbe, "
                                 "SollWert, Von, Bis) values (0, 1, ?, ?, ?, 0, 10000, 0, 0)"));
        for (int n = 1; n <= 5000; ++n) {
            p.addBindValue(n);
            p.addBindValue(QStringLiteral("Parameter %1").arg(n));
            p.addBindValue(gl.StdLNrEinheiten);
            p.exec();
        }
        QSqlQuery k(db);
        k.prepare(QStringLiteral("insert into Kunden (\"Kürzel\", Namenszeile, aktiv, status, ZuordnungMitarbeiter, "
                                 "ZuordnungFirma) values (?, ?, 1, 0, ?, ?)"));
        // Every second address is an employee and every third a company. The lists for sampler and
        // examiner choose by these marks, so they get different parts of the 20,000.
        for (int n = 1; n <= 20000; ++n) {
            k.addBindValue(QStringLiteral("K%1").arg(n));
            k.addBindValue(QStringLiteral("Adresse %1").arg(n));
            k.addBindValue(n % 2);
            k.addBindValue(n % 3 == 0 ? 1 : 0);
            k.exec();
        }
        // The fixed columns of an analysis; the ten pairs of parameter and value are appended by
        // number. The values are bound in this order in the loop below.
        QStringList spalten{
            QStringLiteral("Status"),      QStringLiteral("Aktiv"),       QStringLiteral("Nummer"),
            QStringLiteral("Analyse"),     QStringLiteral("Artikel"),     QStringLiteral("Lagerstelle"),
            QStringLiteral("Probenehmer"), QStringLiteral("Untersucher"), QStringLiteral("DatumProbennahme")};
        for (int i = 1; i <= 10; ++i)
            spalten << QStringLiteral("Aparameter%1").arg(i) << QStringLiteral("AWert%1").arg(i);
        QSqlQuery a(db);
        a.prepare(QStringLiteral("insert into Analysen (%1) values (%2)")
                      .arg(spalten.join(u','), QStringList(spalten.size(), QStringLiteral("?")).join(u',')));
        QSqlQuery pk(db);
        // The smallest key of the active parameters. The 5,000 were inserted one after the other,
        // so the others follow it.
        Db::query(pk, QStringLiteral("select min(lnummer) from Analyseparameter where aktiv = 1"));
        pk.next();
        const qint64 erster = pk.value(0).toLongLong();
        pk.finish();
        for (int n = 1; n <= 50000; ++n) {
            for (const QVariant &v : {QVariant(0), QVariant(1), QVariant(n), QVariant(gl.StdLNrAnalyse),
                                      QVariant(gl.StdLNrArtikel), QVariant(gl.StdLNrLagerstellen),
                                      QVariant(gl.StdLNrKunden), QVariant(gl.StdLNrKunden), QVariant("20240105")})
                a.addBindValue(v);
            for (int i = 0; i < 10; ++i) {
                // Ten neighbouring parameters, starting with another one in each analysis.
                // Analysis 25,000 has the offsets 0 to 9, so its tenth is "Parameter 10", which
                // the test after the measurement looks for.
                a.addBindValue(erster + (n + i) % 5000);
                a.addBindValue(qint64(n) * 100);
            }
            a.exec();
        }
        tx.commit();
    }
    QSqlQuery k(db);
    Db::query(k, QStringLiteral("select lnummer from Analysen where Nummer = 25000"));
    k.next();
    const qint64 schluessel = k.value(0).toLongLong();
    k.finish();

    frmAnalysen fenster;
    fenster.show();
    QCoreApplication::processEvents();
    const int runs = 10;
    QList<double> oeffnen, bare;
    for (int lauf = 0; lauf < 5; ++lauf) {
        QElapsedTimer t;
        t.start();
        // Ten openings in one stretch. The hand-over is made again for each, and the events are
        // run inside the time, so the lists are also shown.
        for (int i = 0; i < runs; ++i) {
            JournalLink::uebergeben({QStringLiteral("frmAnalysen"), 46, JournalLink::Aendern, schluessel});
            fenster.Form_Activate();
            QCoreApplication::processEvents();
        }
        oeffnen << t.nsecsElapsed() / 1e6 / runs;
        t.restart();
        for (int i = 0; i < runs; ++i) {
            const QVariant s = schluessel;
            drain(db, QStringLiteral("select * from Analysen where Lnummer = ?"), {s});
            drain(db, QStringLiteral("select * from Analyse where aktiv <> 0 or lnummer = ? order by Nummer"),
                  {gl.StdLNrAnalyse});
            drain(db, QStringLiteral("select * from Artikel where aktiv <> 0 or lnummer = ? order by \"Kürzel\""),
                  {gl.StdLNrArtikel});
            drain(db,
                  QStringLiteral("select * from Lagerstellen where aktiv = -1 or aktiv > 0 or lnummer = ? order by "
                                 "Nummer"),
                  {gl.StdLNrLagerstellen});
            drain(db,
                  QStringLiteral("select * from Kunden where (aktiv = -1 or (aktiv > 0 and ZuordnungMitarbeiter = 1)) "
                                 "or lnummer = ? order by \"Kürzel\""),
                  {gl.StdLNrKunden});
            drain(db,
                  QStringLiteral("select * from Kunden where (aktiv = -1 or (aktiv > 0 and (ZuordnungMitarbeiter = 1 "
                                 "or ZuordnungFirma = 1))) or lnummer = ? order by \"Kürzel\""),
                  {gl.StdLNrKunden});
            // Ten times the same statement, because the window has ten parameter lists and each of
            // them is filled on its own. With 5,000 parameters these lists make up most of the
            // floor.
            for (int slot = 0; slot < 10; ++slot)
                drain(db,
                      QStringLiteral("select * from Analyseparameter where aktiv <> 0 or lnummer = ? order by Nummer"),
                      {gl.StdLNrAnalyseparameter});
        }
        bare << t.nsecsElapsed() / 1e6 / runs;
    }
    // Tests the window after the last opening: the number of the analysis and the text in the last
    // of the ten lists. A window that had left its lists empty would fail here.
    const bool geladen = fenster.txtnummer->value() == Currency::fromInt(25000) &&
                         fenster.cboAParameter[9]->text().endsWith(QStringLiteral(" Parameter 10"));
    const double o = median(oeffnen), b = median(bare);
    std::printf("%-40s %10.1f ms  bare SELECT %6.1f ms  ratio %.2f (5,000 parameters, 20,000 addresses)\n",
                "analysis opened from the journal", o, b, o / b);
    fenster.close();
    Betrieb::schliessen();
    return geladen ? 0 : 1;
}

// A stock-taking voucher of 1,000 positions: the save (number check, head with stamps and rows
// in one transaction) against a bare transaction inserting the same head and rows; the load by
// key against the bare SELECTs of them. Another voucher of the family runs the same with its
// switches.
int bestandBench(const QString &folder, const Belegschalter &schalter = bestand::schalterwerte(),
                 const char *name = "stock voucher")
{
    // The file is named after the form of the voucher kind, so the stock-taking, shrinkage and
    // own-consumption runs get a plant each in the shared folder.
    if (!vorlageOeffnen(folder, schalter.form + QStringLiteral(".0001")))
        return 1;
    StandardwerteLaden();
    const QSqlDatabase db = Betrieb::datenbank();
    Db::exec(
        db,
        QStringLiteral("insert into Artikel (\"kürzel\", bezeichnung, aktiv, Einheit) values ('BMAIS', 'Mais', 1, ?)"),
        {g().StdLNrEinheiten});
    QSqlQuery q(db);
    Db::query(q, QStringLiteral("select lnummer from Artikel where \"kürzel\" = 'BMAIS'"));
    q.next();
    const qint64 artikel = q.value(0).toLongLong();
    q.finish();
    const int count = 1000;
    PositionArray positionen;
    positionen.neu(g().StdLNrEinheiten);
    // neu() leaves one position; the count is then set to 1,000 and the positions are filled from
    // 1 on.
    positionen.setAnzahl(count);
    for (int i = 1; i <= count; ++i) {
        Belegposition &p = positionen[i];
        // Count, quantity and amount grow with i and fit together: for i = 3 the quantity is 30,
        // the price 2 and the amount 60.
        p.artikel = artikel;
        p.anzahl = Currency::fromInt(i);
        p.mengeist = Currency::fromInt(10 * i);
        p.preis = Currency::fromInt(2);
        p.wert = Currency::fromInt(20 * i);
        p.tm = Currency::fromInt(30);
        p.anzahleingabe = 1;
        p.preiseingabe = 1;
        p.lagerstelle = g().StdLNrLagerstellen;
        p.ustsatz = g().StdLNrSteuersaetze;
    }
    // The order to the store: the switches decide how this kind of voucher is written, and the
    // kind in the head is taken from them, so the two cannot differ.
    Belegspeicher::Auftrag a;
    a.schalter = schalter;
    a.kopf.art = a.schalter.art;
    a.kopf.datum1 = QStringLiteral("20240305");
    a.kopf.preisliste = g().StdLNrPreislisten;
    double nummer = 0;
    qint64 key = 0;
    const double saveMs = timeMs(
        [&] {
            // A new number for each of the five runs. The last key is the voucher used for the
            // reads.
            a.kopf.nummer = ++nummer;
            const Belegspeicher::Ergebnis e = Belegspeicher::speichern(db, a, positionen);
            if (e.art != Belegspeicher::Ergebnis::Gespeichert)
                std::fprintf(stderr, "voucher save: %s\n", qPrintable(e.fehler.text));
            key = e.lnummer;
        },
        5);
    q.finish();
    const GelesenerBeleg gelesen = belegLesen(db, key);
    // The bare copies keep the number of the voucher they were read from. No check stands in their
    // way, since they do not go through the store.
    const double bareInsertMs =
        timeMs([&] { belegBarEinfuegen(db, gelesen, gelesen.kopf.value(QStringLiteral("nummer")).toDouble()); }, 5);
    PositionArray geladen;
    const double loadMs = timeMs(
        [&] {
            // The array is set back before each load, so the positions of the run before are not
            // left in it.
            geladen.neu(g().StdLNrEinheiten);
            Belegspeicher::laden(db, key, false, geladen);
        },
        5);
    const double bareSelectMs = timeMs(
        [&] {
            QSqlQuery s(db);
            s.setForwardOnly(true);
            Db::query(s, QStringLiteral("select * from \"Vorgänge\" where Lnummer = ?"), {key});
            readAll(s);
            Db::query(s, QStringLiteral("select * from Bewegungen where Vorgang = ? order by position"), {key});
            readAll(s);
        },
        5);
    std::printf("%-40s %10.1f ms  bare INSERT %6.1f ms  ratio %.2f (%d positions)\n",
                qPrintable(QString::fromUtf8(name) + QStringLiteral(" saved")), saveMs, bareInsertMs,
                saveMs / bareInsertMs, count);
    std::printf("%-40s %10.1f ms  bare SELECT %6.1f ms  ratio %.2f\n",
                qPrintable(QString::fromUtf8(name) + QStringLiteral(" loaded by key")), loadMs, bareSelectMs,
                loadMs / bareSelectMs);
    Betrieb::schliessen();
    // The rows read back bare and the positions loaded by the program must both number 1,000. A
    // store that wrote more than one row per position would fail here.
    return gelesen.zeilen.size() == count && geladen.PositionenAnzahl() == count ? 0 : 1;
}

// A shrinkage voucher of 1,000 positions, saved and loaded as the stock-taking's.
int schwundBench(const QString &folder)
{
    return bestandBench(folder, schwund::schalterwerte(), "shrinkage voucher");
}

// An own-consumption voucher of 1,000 positions, each with its VAT rate, saved and loaded as the
// stock-taking's.
int eigenBench(const QString &folder)
{
    return bestandBench(folder, eigen::schalterwerte(), "own-consumption voucher");
}

// The PDF export of a document of 2,000 positions from the document editor's print button: the
// whole road a click runs (check, save, the record variables, the job on the shipped offer form)
// against the floor of the same document read bare (its head and rows) and the same texts, at
// the same places and in the same fonts, painted on a bare QPdfWriter.
int editorPdfBench(const QString &folder)
{
    if (!editorAnlage(folder, QStringLiteral("editorpdf")))
        return 1;
    // The install folder is changed to the shipped templates after editorAnlage, which had set it
    // to the bench's own program folder. The forms are then copied from there.
    g().installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
    Datei::fillFromInstallFolder({Datei::Reporte});
    // A fresh report host without a progress box, so nothing of an earlier job counts into the
    // first export.
    ReportHost::reset();
    Report::ReportEngine::setProgressBoxFactory([] { return std::unique_ptr<Report::ProgressBox>(); });
    const QSqlDatabase db = Betrieb::datenbank();
    const int anzahl = 2000;
    const std::optional<qint64> beleg = editorBeleg(db, anzahl, 1);
    if (!beleg)
        return 1;
    // The offer's form in print row 1 alone, and a text on every position.
    Db::exec(db,
             QStringLiteral("update \"Vorgänge\" set FormularName1 = 'Vorgänge_Angebote_Formular', "
                            "FormularName2 = ' ', FormularName3 = ' ', Kopien1 = 1, Kopien2 = 0, Kopien3 = 0 "
                            "where Lnummer = ?"),
             {*beleg});
    Db::exec(db, QStringLiteral("update Bewegungen set Text = 'Maissilage Lieferung ' || position where Vorgang = ?"),
             {*beleg});
    QMainWindow haupt;
    auto *flaeche = new QMdiArea;
    haupt.setCentralWidget(flaeche);
    haupt.show();
    upcalls().mainWindow = [&haupt]() -> QWidget * { return &haupt; };
    vorgaenge1FensterRegistrieren();
    vorgaenge1 *w = editorOeffnen(flaeche, JournalLink::Aendern, *beleg);
    if (!w || w->positionen().PositionenAnzahl() != anzahl) {
        std::fprintf(stderr, "editor PDF bench: document not loaded\n");
        return 1;
    }
    const QDir exporte(Datei::imProgrammordner(Datei::Exporte));
    int dateien = 0;
    const double exportMs = timeMs(
        [&] {
            // The value 5 in "Tag" makes the click an export to PDF. The files are counted within
            // the run; the count after the last one is kept.
            w->cmdLL->setProperty("Tag", QStringLiteral("5"));
            w->cmdLL_Click();
            dateien = int(exporte.entryList({QStringLiteral("*.PDF")}, QDir::Files).size());
        },
        5);
    // A copy of the finished pages of the last export. The floor paints from it, so it does not
    // have to work out a layout, and its texts, places and fonts are the same.
    const Report::DisplayDocument doc = frmAus9().ListLabel1.document();
    const double floorMs = timeMs(
        [&] {
            belegLesen(db, *beleg);
            QPdfWriter writer(QDir(g().Programmpfad).filePath(QStringLiteral("floor.pdf")));
            writer.setResolution(1200);
            QPainter p(&writer);
            const double mm = 1200 / 25.4;
            // The fonts are made once for the whole document, in the order in which the items
            // refer to them by number.
            QList<QFont> schriften;
            for (const Report::DisplayFont &f : doc.fonts)
                schriften << Report::TextMeasure::qfont(f.spec);
            for (int s = 0; s < doc.pages.size(); ++s) {
                if (s > 0)
                    writer.newPage();
                for (const Report::DisplayItem &i : doc.pages[s].items) {
                    // Lines, boxes and items without a font are passed over; the floor counts the
                    // texts alone.
                    if (i.kind != Report::DisplayItem::Kind::Text || i.font < 0)
                        continue;
                    p.setFont(schriften[i.font]);
                    // QPainter takes the baseline of a text, while the item gives its upper edge,
                    // so the ascent of the font is added. Positions are in millimetres until the
                    // factor is applied.
                    p.drawText(QPointF(i.rect.left() * mm, (i.rect.top() + doc.fonts[i.font].ascent) * mm), i.text);
                }
            }
        },
        5);
    RecordEditor::entladen({QStringLiteral("vorgänge1")});
    QCoreApplication::processEvents();
    // The up-call refers to the local main window and is withdrawn before it goes out of scope.
    resetUpcalls();
    ReportHost::reset();
    Report::ReportEngine::setProgressBoxFactory({});
    Betrieb::schliessen();
    Dialogs::install(nullptr);
    // Each of the five clicks must have written a file of its own; fewer would mean that an export
    // failed or replaced an earlier one.
    if (dateien != 5) {
        std::fprintf(stderr, "editor PDF bench: %d exports written\n", dateien);
        return 1;
    }
    std::printf("%-40s %10.1f ms  floor %8.1f ms  ratio %.2f (%d positions, %d pages)\n", "document editor to PDF",
                exportMs, floorMs, exportMs / floorMs, anzahl, int(doc.pages.size()));
    return 0;
}
int chartBench(const QString &folder);
int chartZeichnenBench();
int vertragBench(const QString &folder);
int vertragsauswertungBench(const QString &folder);
int konvertierungBench(const QString &folder);
int feedingBench(const QString &folder);
int ladelaufBench(const QString &folder);
int vorluxImportBench(const QString &folder);
int verrechnungBench(const QString &folder);
int tankungsauswertungBench(const QString &folder);
int wiegungsauswertungBench(const QString &folder);
int arbeitszeitauswertungBench(const QString &folder);
int lagerbestandauswertungBench(const QString &folder);
int betriebstagebuchBench(const QString &folder);

// FERMO_BENCH_ONLY=name[,name...]: only these items run, each on a fresh folder, so that one
// figure can be measured again quickly. Unknown names are reported; -1 when the variable is unset.
int gewaehlteMessungen()
{
    // An empty variable counts like an unset one, so the full programme runs. The result is 0 or 1
    // when items were named, and run() then returns at once.
    const QString auswahl = qEnvironmentVariable("FERMO_BENCH_ONLY");
    if (auswahl.isEmpty())
        return -1;
    // The items that can be chosen, by name. Each needs nothing but a folder, so it can run
    // without the benches that come before it in the full programme.
    const QList<std::pair<QString, std::function<int(const QString &)>>> messungen{
        {QStringLiteral("weighing"), weighingBench},
        {QStringLiteral("weighing-evaluation"), wiegungsauswertungBench},
        {QStringLiteral("stock-evaluation"), lagerbestandauswertungBench},
    };
    int rc = 0;
    // Empty parts, such as those from a doubled comma, are skipped, and blanks around a name are
    // ignored by the comparison.
    for (const QString &name : auswahl.split(u',', Qt::SkipEmptyParts)) {
        const auto it =
            std::find_if(messungen.begin(), messungen.end(), [&](const auto &m) { return m.first == name.trimmed(); });
        if (it == messungen.end()) {
            std::fprintf(stderr, "unknown bench item %s\n", qPrintable(name));
            // An unknown name makes the exit code 1, and the names after it are still run.
            rc = 1;
            continue;
        }
        QTemporaryDir dir;
        // The results are joined by OR, so one failed item is not covered up by a good one after
        // it.
        rc |= it->second(dir.path());
    }
    return rc;
}

int run()
{
    // -1 means that no selection was made. With 0 or above the chosen items have run already.
    if (const int gewaehlt = gewaehlteMessungen(); gewaehlt >= 0)
        return gewaehlt;
    // One temporary folder for the whole programme. The benches keep apart in it by their file
    // names, and it is removed when run() returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.0001"));
    if (DbError e = Db::create(path, QStringLiteral("ours"))) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text));
        return 1;
    }
    const QSqlDatabase ours = Db::connection(QStringLiteral("ours"));
    Db::exec(ours, QStringLiteral("CREATE TABLE Bewegungen (lnummer INTEGER PRIMARY KEY AUTOINCREMENT, "
                                  "Bezeichnung TEXT, Datum TEXT, Menge CURRENCY, Betrag CURRENCY)"));
    const int rows = 100000;
    QRandomGenerator rng(42);
    // Run once: a second run would double the rows on which the following figures are measured.
    const double insertMs = timeMs(
        [&] {
            TransactionGuard tx(ours);
            QSqlQuery q(ours);
            q.prepare(QStringLiteral("INSERT INTO Bewegungen (Bezeichnung, Datum, Menge, Betrag) VALUES (?,?,?,?)"));
            for (int i = 0; i < rows; ++i) {
                const QString name =
                    QString::fromUtf8(Words[rng.bounded(12)]) + u' ' + QString::number(rng.bounded(1000));
                // Every third name is in capitals, so the LIKE with case folding and the collation
                // have pairs that differ in case only.
                q.bindValue(0, i % 3 ? name : name.toUpper());
                q.bindValue(1, QStringLiteral("2026%1%2")
                                   .arg(rng.bounded(1, 13), 2, 10, QChar(u'0'))
                                   .arg(rng.bounded(1, 29), 2, 10, QChar(u'0')));
                q.bindValue(2, Currency::fromRaw(qint64(rng.bounded(100000000))).toSql());
                // Up to 10 million with whole cents. 100,000 such amounts fit easily into the
                // 64-bit sum of whole ten-thousandths.
                q.bindValue(3, Currency::fromRaw(qint64(rng.bounded(1000000000)) * 100).toSql());
                q.exec();
            }
            tx.commit();
        },
        1);

    // The same file through a connection with SQLite's own LIKE and no collation of ours.
    QSqlDatabase builtin = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("builtin"));
    // Made through Qt directly, so the connection lacks the functions and the collation that Db
    // adds. It reads the same file.
    builtin.setDatabaseName(path);
    builtin.open();

    const QString likeSql = QStringLiteral("SELECT lnummer FROM Bewegungen WHERE Bezeichnung LIKE ? ESCAPE '\\'");
    // One pattern for both sides. The built-in LIKE folds only ASCII letters, which is enough for
    // this prefix, so both find the same rows.
    const QVariantList likeArg{Db::likePrefixPattern(QStringLiteral("mais"))};
    const double likeOurs = timeMs([&] { drain(ours, likeSql, likeArg); });
    const double likeBuiltin = timeMs([&] { drain(builtin, likeSql, likeArg); });
    const double sortOurs = timeMs(
        [&] { drain(ours, QStringLiteral("SELECT Bezeichnung FROM Bewegungen ORDER BY Bezeichnung COLLATE DE")); });
    const double sortBinary = timeMs(
        [&] { drain(ours, QStringLiteral("SELECT Bezeichnung FROM Bewegungen ORDER BY Bezeichnung COLLATE BINARY")); });
    // Summing the stored whole numbers against summing them as floating-point numbers. The cast is
    // part of the comparison side.
    const double sumCurrency = timeMs([&] { drain(ours, QStringLiteral("SELECT sum(Betrag) FROM Bewegungen")); });
    const double sumReal =
        timeMs([&] { drain(ours, QStringLiteral("SELECT sum(CAST(Betrag AS REAL)) FROM Bewegungen")); });

    std::printf("fermo-bench, %d rows\n", rows);
    std::printf("%-40s %10.1f ms\n", "insert in one transaction", insertMs);
    std::printf("%-40s %10.1f ms  built-in %8.1f ms  ratio %.2f\n", "LIKE prefix, case folding", likeOurs, likeBuiltin,
                likeOurs / likeBuiltin);
    std::printf("%-40s %10.1f ms  BINARY   %8.1f ms  ratio %.2f\n", "ORDER BY with collation", sortOurs, sortBinary,
                sortOurs / sortBinary);
    std::printf("%-40s %10.1f ms  as REAL  %8.1f ms  ratio %.2f\n", "Sum over a Currency column", sumCurrency, sumReal,
                sumCurrency / sumReal);
    musterBench();
    richTextBench();
    const int startRuns = 7;
    const double start = startZeit(startRuns);
    // The protection of an opening is shown as a share of the start, so it is measured only when
    // there is a start to compare with.
    if (start < 0)
        std::printf("%-40s did not start\n", "start to the shown main window");
    else {
        std::printf("%-40s %10.1f ms  (median of %d, offscreen)\n", "start to the shown main window", start, startRuns);
        oeffnungsSchutz(start);
    }
    const int report = reportBench(dir.path());
    const int documents = documentBench(dir.path());
    const int reportOutput = reportOutputBench(dir.path());
    const int steuer = steuergruppeBench(dir.path());
    const int kasse = kassaBench(dir.path());
    const int adressen = addressBench(dir.path());
    // Leaves the upgraded plant behind as "copy.0001". The start, compaction and journal figures
    // that follow all work on that file, so the item must come before them.
    const int upgrade = upgradeBench(dir.path(), rows);
    // 0 is success. Without the upgraded plant these two are left out, and the journal items below
    // count as failed without being run.
    if (!upgrade) {
        plantSizeBench(dir.filePath(QStringLiteral("copy.0001")));
        compactionBench(dir.filePath(QStringLiteral("copy.0001")));
    }
    // The journal works on the plant the upgrade made.
    const int journal = upgrade ? 1 : journalBench(dir.path(), QStringLiteral("copy.0001"));
    // Runs on the same plant as the item before it, with a session of its own; the first session
    // has closed its window and the plant by then.
    const int journalFilter = upgrade ? 1 : journalFilterBench(dir.path(), QStringLiteral("copy.0001"));
    const int articles = articleBench(dir.path());
    const int auswertung = evaluationBench(dir.path());
    const int preislisten = preislisteLoeschenBench(dir.path());
    const int editor = editorBench(dir.path());
    const int journalBefehle = journalBefehleBench(dir.path());
    const int kassakunde = kassakundeBench(dir.path());
    const int schlagListe = schlagListeBench(dir.path());
    const int articleSave = articleSaveBench(dir.path());
    const int loeschen = deleteCheckBench(dir.path());
    const int wiegungen = weighingBench(dir.path());
    const int wiegungsuche = weighingLookupBench(dir.path());
    const int erzeugung = erzeugungBench(dir.path());
    const int nachschlagen = nachschlagenBench(dir.path());
    const int bilder = wiegebilderBench(dir.path());
    const int bestandBeleg = bestandBench(dir.path());
    const int schwundBeleg = schwundBench(dir.path());
    const int eigenBeleg = eigenBench(dir.path());
    const int achsenFeuchte = achsenFeuchteBench(dir.path());
    const int waagenuebernahme = waagenuebernahmeBench(dir.path());
    const int stammauswertung = stammauswertungBench(dir.path());
    const int messwerte = messwerteBench(dir.path());
    const int tanken = tankenBench(dir.path());
    const int editorOk = editorOkBench(dir.path());
    const int editorPdf = editorPdfBench(dir.path());
    const int chart = chartBench(dir.path());
    const int chartZeichnen = chartZeichnenBench();
    const int konvertierung = konvertierungBench(dir.path());
    const int verrechnung = verrechnungBench(dir.path());
    const int analysen = analysenBench(dir.path());
    const int befuellung = feedingBench(dir.path());
    const int tankungsauswertung = tankungsauswertungBench(dir.path());
    const int wiegungsauswertung = wiegungsauswertungBench(dir.path());
    const int arbeitszeitauswertung = arbeitszeitauswertungBench(dir.path());
    const int lagerbestandauswertung = lagerbestandauswertungBench(dir.path());
    const int betriebstagebuch = betriebstagebuchBench(dir.path());
    const int vertrag = vertragBench(dir.path());
    const int vertragsauswertung = vertragsauswertungBench(dir.path());
    const int tankungImport = tankungImportBench(dir.path());
    const int wartung = wartungBench(dir.path());
    const int vorluxImport = vorluxImportBench(dir.path());
    const int lagerbestand = lagerbestandBench(dir.path());
    // Every item has run by now; a failed loading run fails the whole bench.
    if (ladelaufBench(dir.path()) != 0)
        return 1;
    // Joined by a bitwise OR over the stored results. The benches have been run one by one above,
    // so a failure in one does not keep the others from printing their figures.
    return upgrade | documents | report | journal | reportOutput | steuer | kasse | journalFilter | articles |
           adressen | auswertung | preislisten | editor | journalBefehle | kassakunde | articleSave | loeschen |
           wiegungen | wiegungsuche | erzeugung | nachschlagen | bilder | schlagListe | waagenuebernahme | messwerte |
           editorOk | bestandBeleg | schwundBeleg | eigenBeleg | achsenFeuchte | editorPdf | chart | stammauswertung |
           tanken | konvertierung | analysen | chartZeichnen | befuellung | verrechnung | tankungsauswertung |
           wiegungsauswertung | vertrag | vertragsauswertung | tankungImport | wartung | vorluxImport | lagerbestand |
           arbeitszeitauswertung | lagerbestandauswertung | betriebstagebuch;
}

// A chart of 10 measured values, 4 feedstock articles and 2 products over 999 days (24 hourly
// rows and 20 feedings a day): loading the series and computing the period against the bare
// SELECTs of the same rows.
int chartBench(const QString &folder)
{
    if (!vorlageOeffnen(folder, QStringLiteral("grafik.0001")))
        return 1;
    const QSqlDatabase db = Betrieb::datenbank();
    // A helper for keys, with 0 when nothing is found. The statements below look up by number or
    // short name what they have just inserted.
    auto schluessel = [&](const QString &sql, const QVariantList &v = {}) {
        QSqlQuery q(db);
        Db::query(q, sql, v);
        return q.next() ? q.value(0).toLongLong() : 0;
    };
    Db::exec(db, QStringLiteral("INSERT INTO Einheiten (nummer, bezeichnung, kurzbezeichnung, faktor) "
                                "VALUES (91, 'Tonnen', 't', 10000000)"));
    const qint64 tonne = schluessel(QStringLiteral("SELECT Lnummer FROM Einheiten WHERE nummer = 91"));
    const qint64 grafik = schluessel(QStringLiteral("SELECT Lnummer FROM Grafiken LIMIT 1"));
    // The changes to the chart definition are gathered as column parts and values side by side and
    // written with one UPDATE. The two lists have to be filled in the same order.
    QStringList setzen;
    QVariantList werte;
    for (int n = 1; n <= 10; ++n) {
        Db::exec(db,
                 QStringLiteral("INSERT INTO Messwerte (Status, Aktiv, Nummer, Bezeichnung, Kurzbezeichnung, Einheit, "
                                "Farbe, Summierung, Sollwert, Dezimalstellen) VALUES (0, -1, ?, ?, ?, ?, 0, ?, 5, 1)"),
                 {n, QStringLiteral("Messwert %1").arg(n), QStringLiteral("M%1").arg(n), tonne, n == 10 ? 1 : 0});
        // Each of the ten measured values gets its column of the chart; every second one has its
        // target line switched on as well.
        setzen << QStringLiteral("Wert%1 = ?").arg(n) << QStringLiteral("Sollwert%1 = ?").arg(n);
        werte << schluessel(QStringLiteral("SELECT Lnummer FROM Messwerte WHERE Nummer = ?"), {n}) << (n % 2);
    }
    QVector<qint64> artikel;
    for (int a = 1; a <= 6; ++a) {
        Db::exec(db,
                 QStringLiteral("INSERT INTO Artikel (\"kürzel\", bezeichnung, aktiv, Einheit, GrafikSollwert) "
                                "VALUES (?, ?, 1, ?, 100)"),
                 {QStringLiteral("GR%1").arg(a), QStringLiteral("Grafikartikel %1").arg(a), tonne});
        artikel << schluessel(QStringLiteral("SELECT Lnummer FROM Artikel WHERE \"kürzel\" = ?"),
                              {QStringLiteral("GR%1").arg(a)});
        // The first four articles go to the columns 1 to 4 and the last two to 11 and 12, the
        // columns for products: article 5 gives 5 + 6 = 11.
        const int spalte = a <= 4 ? a : a + 6;
        setzen << QStringLiteral("Artikel%1 = ?").arg(spalte);
        werte << artikel.last();
    }
    // This part has no placeholders, so it adds no values. The key of the chart comes last, for
    // the WHERE of the UPDATE.
    setzen << QStringLiteral("TM2 = 1, SummeFM = 1, SummeTM = 1, Sollwert11 = 1, Sollwert12 = 1, Periodenr = 30");
    werte << grafik;
    Db::exec(db, QStringLiteral("UPDATE Grafiken SET %1 WHERE Lnummer = ?").arg(setzen.join(QStringLiteral(", "))),
             werte);
    const int tage = ChartTageMax;
    {
        TransactionGuard tx(db);
        QSqlQuery h(db), b(db);
        QString spalten, platz;
        for (int n = 1; n <= 10; ++n) {
            spalten += QStringLiteral(", Messwert%1").arg(n);
            platz += QStringLiteral(", ?");
        }
        h.prepare(QStringLiteral("INSERT INTO MesswerteStunde (Datum, Stunde%1) VALUES (?, ?%2)").arg(spalten, platz));
        b.prepare(QStringLiteral("INSERT INTO Bewegungen (Belegeart, Richtung, Datum, position, artikel, mengeist, "
                                 "mengesoll, TM, Einheit) VALUES (?, 1, ?, ?, ?, ?, ?, 250000, ?)"));
        QRandomGenerator rng(54);
        QString datum = QStringLiteral("20261231");
        // The days are written from 31 December 2026 backwards, as many as a chart may have: 999.
        // The first day is then 7 April 2024, the lower bound that the floor uses.
        for (int t = 0; t < tage; ++t, VorigerTag(datum)) {
            for (int s = 0; s < 24; ++s) {
                h.addBindValue(datum);
                h.addBindValue(s);
                for (int n = 1; n <= 10; ++n)
                    h.addBindValue(qint64(rng.bounded(1000000)) + (n == 10 ? qint64(t) * 10000000 : 0));
                h.exec();
            }
            // 22 movements a day: 1 to 20 are feedings of the four feedstock articles in turn, 21
            // and 22 are the production of the two products. For 21 the index is 3 + 21 - 20 = 4,
            // the fifth article.
            for (int p = 1; p <= 22; ++p) {
                const bool erzeugung = p > 20;
                b.addBindValue(erzeugung ? 40 : 25);
                b.addBindValue(datum);
                b.addBindValue(p);
                b.addBindValue(artikel[erzeugung ? 3 + p - 20 : (p - 1) % 4]);
                b.addBindValue(qint64(rng.bounded(100000000)));
                b.addBindValue(qint64(rng.bounded(100000000)));
                b.addBindValue(tonne);
                b.exec();
            }
        }
        tx.commit();
    }
    QSqlQuery g(db);
    Db::query(g, QStringLiteral("SELECT * FROM Grafiken WHERE Lnummer = ?"), {grafik});
    g.next();
    const QSqlRecord definition = g.record();
    const QFontMetricsF metrik(QFont(QStringLiteral("Liberation Sans"), 8));
    // Text widths are asked in twips, so the pixels of the font metrics are multiplied by 15.
    const auto breite = [&](const QString &s) { return metrik.horizontalAdvance(s) * 15; };
    int linien = 0;
    const double chartMs = timeMs([&] {
        // A new chart and a new reader for each run, so nothing that was loaded before can be used
        // again. The first step finds the series of the definition, the second reads the period
        // and works out the values.
        Chart c;
        c.Tage = tage;
        c.TageswerteAb = 30;
        c.Bezugsdatum = QStringLiteral("20261231");
        ChartPlantReader r(db);
        c.LinienLaden(definition, r);
        c.berechnen(r, breite);
        linien = c.LinienAnzahl();
    });
    const double floorMs = timeMs([&] {
        const QVariantList periode{QStringLiteral("20240407"), QStringLiteral("20261231")};
        drain(db,
              QStringLiteral("SELECT Datum, Stunde, Messwert1, Messwert2, Messwert3, Messwert4, Messwert5, Messwert6, "
                             "Messwert7, Messwert8, Messwert9, Messwert10 FROM MesswerteStunde "
                             "WHERE Datum BETWEEN ? AND ? ORDER BY Datum, Stunde"),
              periode);
        drain(
            db,
            QStringLiteral("SELECT Datum, artikel, mengeist, mengesoll, TM, Einheit FROM Bewegungen "
                           "WHERE Belegeart = 25 AND Richtung = 1 AND Datum BETWEEN ? AND ? ORDER BY Datum, position"),
            periode);
        drain(db,
              QStringLiteral("SELECT Datum, artikel, mengeist, mengesoll, TM, Einheit FROM Bewegungen "
                             "WHERE Belegeart = 40 AND Datum BETWEEN ? AND ? ORDER BY Datum, position"),
              periode);
    });
    std::printf("%-40s %10.1f ms  SELECT   %8.1f ms  ratio %.2f (%d series, %d days)\n", "chart, load and compute",
                chartMs, floorMs, chartMs / floorMs, linien, tage);
    // The number of series that the definition must give with its values, articles, sums and
    // target lines. A missing series would make the load cheaper and the figure wrong.
    return linien == 25 ? 0 : 1;
}

// Converting 50 selected documents of 200 positions each into one invoice, with the sources
// marked and a reference line per source, against bare INSERTs of the same head and rows in one
// transaction.
int konvertierungBench(const QString &folder)
{
    if (!vorlageOeffnen(folder, QStringLiteral("konvertierung.0001")))
        return 1;
    const QSqlDatabase db = Betrieb::datenbank();
    const int belege = 50;
    const int zeilen = 200;
    // The keys in the order of the documents; the conversion gets them as the user's selection.
    QList<qint64> quellen;
    {
        TransactionGuard tx(db);
        QSqlQuery h(db), b(db);
        h.prepare(QStringLiteral("insert into \"Vorgänge\" (Art, nummer, Datum1, Aktiv) values (4, ?, '20240506', 1)"));
        b.prepare(QStringLiteral("insert into Bewegungen (Vorgang, Belegeart, Datum, position, laufnummer, mengeist, "
                                 "artikeltext) values (?, 4, '20240506', ?, ?, ?, ?)"));
        for (int i = 1; i <= belege; ++i) {
            h.addBindValue(i);
            h.exec();
            const qint64 key = h.lastInsertId().toLongLong();
            quellen << key;
            // Position and running number are the same here. The first position of each document
            // has a text in RTF, the others an empty one.
            for (int z = 1; z <= zeilen; ++z) {
                b.addBindValue(key);
                b.addBindValue(z);
                b.addBindValue(z);
                b.addBindValue(Currency::fromInt(z).toSql());
                b.addBindValue(z == 1 ? QStringLiteral("{\\rtf1\\ansi\\viewkind4\\uc1\\pard Text\\par }") : QString());
                b.exec();
            }
        }
        tx.commit();
    }
    // Both options are switched on, so the run also has to mark the 50 sources and to write a
    // reference for each of them.
    Belegumwandlung::Optionen optionen;
    optionen.verarbeitet = true;
    optionen.verweis = true;
    qint64 neu = 0;
    // The same sources are converted five times, each time into a new invoice. The last one is
    // read back for the floor.
    const double konvMs = timeMs(
        [&] {
            Belegumwandlung::Ergebnis e;
            if (const DbError f =
                    Belegumwandlung::BelegeUmwandeln(db, 7, quellen, optionen, QStringLiteral("20240601"), &e))
                std::fprintf(stderr, "conversion: %s\n", qPrintable(f.text));
            neu = e.lnummer;
        },
        5);
    const GelesenerBeleg gelesen = belegLesen(db, neu);
    // 50 x 200 positions must have arrived in the invoice. Nothing is printed when some are
    // missing.
    if (gelesen.zeilen.size() != belege * zeilen) {
        std::fprintf(stderr, "conversion: %d positions\n", int(gelesen.zeilen.size()));
        return 1;
    }
    double nummer = 1000;
    const double bareMs = timeMs([&] { belegBarEinfuegen(db, gelesen, ++nummer); }, 5);
    std::printf("%-40s %10.1f ms  bare INSERT %6.1f ms  ratio %.2f (%d documents, %d positions)\n",
                "document conversion", konvMs, bareMs, konvMs / bareMs, belege, belege * zeilen);
    Betrieb::schliessen();
    return 0;
}

// Drawing 20 hourly series over 999 days (`Anzeige` after the computation) on the chart's picture
// box, against a bare QPainter run that draws the same dots and segments on an image of the same
// size; and one redraw after a resize.
int chartZeichnenBench()
{
    constexpr int reihen = 20;
    constexpr int tage = ChartTageMax;
    // A reader without a database: it hands out random values between 1 and just under 101 for
    // each hour, and no feedings or production. So the bench needs no plant, and the drawing is
    // the only thing measured. The seed is fixed by the member.
    class Zufall : public ChartDataReader
    {
    public:
        void periode(const QString &, const QString &, const QVector<int> &) override {}
        std::vector<ChartStundenZeile> stunden(const QString &) override
        {
            std::vector<ChartStundenZeile> z(24);
            for (int h = 0; h < 24; ++h) {
                z[std::size_t(h)].stunde = h;
                for (int j = 0; j < reihen; ++j)
                    z[std::size_t(h)].werte.push_back(Currency::fromRaw(qint64(m_rng.bounded(1000000)) + 10000));
            }
            return z;
        }
        std::vector<ChartBewegung> fuetterungen(const QString &) override { return {}; }
        std::vector<ChartBewegung> erzeugungen(const QString &) override { return {}; }
        std::optional<Currency> einheitFaktor(qint64) override { return Currency::fromInt(1); }

    private:
        QRandomGenerator m_rng{36};
    } leser;
    Chart c;
    c.Tage = tage;
    // One day beyond the period, so the chart does not change to daily values and has 24 points a
    // day to draw: 23,976 for each series.
    c.TageswerteAb = tage + 1;
    c.Bezugsdatum = QStringLiteral("20261231");
    Skala s;
    s.EinheitKurzbezeichnung = QStringLiteral("m³");
    c.Skalen << s;
    for (int j = 1; j <= reihen; ++j) {
        Linie l;
        l.Art = 1;
        l.Messwertnummer = j;
        l.Farbe = qint32(j * 0x0A0B0C);
        l.Skala = 1;
        l.Punktgroesse = 3;
        l.Strichstaerke = 1;
        c.Linien << l;
    }
    // Computed once, outside the clock. The width of a text is a simple estimate of 90 per
    // character.
    c.berechnen(leser, [](const QString &t) { return 90.0 * t.size(); });

    PictureBox box;
    box.resize(1600, 800);
    PictureBoxSurface flaeche(box);
    ChartGeometrie g;
    const double zeichnenMs = timeMs([&] {
        // The geometry is kept, because the bare painter works out its pixels from it. Fetching
        // the picture afterwards ends the drawing work.
        g = ChartDrawing::Anzeige(c, flaeche);
        box.bild();
    });

    // The same dots and segments, their pixels worked out in plain doubles.
    const double tpp = box.twipsProPixel();
    const double h = flaeche.hoehe();
    const double links = c.RandLinks.toDouble();
    const double stunde = g.TagBreite.toDouble() / 24;
    const double dh = g.DiagrammHoehe.toDouble();
    const double unten = h - g.RandUnten.toDouble();
    const double m = c.Skalen[1].Maximum;
    QImage bild(box.size(), QImage::Format_RGB32);
    const double bareMs = timeMs([&] {
        bild.fill(Qt::white);
        QPainter p(&bild);
        // One dot per value and a line from the dot before, without anti-aliasing settings or
        // axes. The first slot has no predecessor and gets a dot alone.
        for (int j = 1; j <= reihen; ++j) {
            const QColor farbe = fromVbColor(c.Linien[j].Farbe);
            QPen stift(farbe, 1);
            stift.setCapStyle(Qt::SquareCap);
            p.setPen(stift);
            QPointF vorher;
            for (int slot = 1; slot <= tage * 24; ++slot) {
                const QPointF pt((links + (slot - 1) * stunde) / tpp,
                                 (unten - dh * c.Werte(slot, j).toDouble() / m) / tpp);
                p.fillRect(QRect(qRound(pt.x() - 1.5), qRound(pt.y() - 1.5), 3, 3), farbe);
                if (slot > 1)
                    p.drawLine(vorher, pt);
                vorher = pt;
            }
        }
    });
    // A smaller box, so the whole chart is laid out and painted again from the values already
    // computed. It is compared with the bare run at the former size.
    box.resize(1200, 700);
    const double resizeMs = timeMs([&] {
        ChartDrawing::Anzeige(c, flaeche);
        box.bild();
    });
    std::printf("%-40s %10.1f ms  QPainter %8.1f ms  ratio %.2f (%d series, %d days)\n", "chart drawing (Anzeige)",
                zeichnenMs, bareMs, zeichnenMs / bareMs, reihen, tage);
    std::printf("%-40s %10.1f ms  QPainter %8.1f ms  ratio %.2f\n", "chart redraw after a resize", resizeMs, bareMs,
                resizeMs / bareMs);
    return g.gezeichnet ? 0 : 1;
}

// A feeding of 500 components (1,000 movement rows): written by the feeding document's writer
// against a bare transaction inserting the same head and rows, and loaded by the feeding window
// (open for a change in a work area) against the bare SELECT of its head and rows by key.
int feedingBench(const QString &folder)
{
    if (!editorAnlage(folder, QStringLiteral("befuellung")))
        return 1;
    const QSqlDatabase db = Betrieb::datenbank();
    // The feeding needs a mixer, which is a storage place of Art 1, and a component with a
    // dry-matter content. Both keys are read back with one statement below.
    Db::exec(db, QStringLiteral(
                     "insert into Lagerstellen (nummer, bezeichnung, aktiv, Art) values (901, 'BMischer', 1, 1)"));
    Db::exec(db,
             QStringLiteral("insert into Artikel (\"kürzel\", bezeichnung, aktiv, komponente, Einheit, TM, kommamenge) "
                            "values ('BKOMP', 'Komponente', 1, 1, ?, 300000, 2)"),
             {g().StdLNrEinheiten});
    QSqlQuery q(db);
    Db::query(q, QStringLiteral("select (select lnummer from Artikel where \"kürzel\" = 'BKOMP'), "
                                "(select lnummer from Lagerstellen where bezeichnung = 'BMischer')"));
    q.next();
    const qint64 artikel = q.value(0).toLongLong(), mischer = q.value(1).toLongLong();
    q.finish();
    const int anzahl = 500;
    // The writer's own routine gives a feeding as the window would make it; date, mixer and
    // components are added here.
    FeedingDocumentWriter::Feeding f = FeedingDocumentWriter::ausFenster(4, 0);
    f.datum1 = QStringLiteral("20240305");
    f.mischer = mischer;
    f.kommastellenmenge = 2;
    // One component is used 500 times with changing quantities: target i + 1 and actual i, at 30
    // per cent dry matter.
    for (int i = 1; i <= anzahl; ++i)
        f.components.append({i, artikel, 0, 0, 0, g().StdLNrEinheiten, Currency::fromInt(30), Currency::fromInt(i + 1),
                             Currency::fromInt(i), g().StdLNrLagerstellen});
    double nummer = 0;
    qint64 key = 0;
    const double saveMs = timeMs(
        [&] {
            f.nummer = ++nummer;
            // The writer reports its errors by throwing. The key stays that of the run before when
            // a save fails, and the message tells which figure is spoilt.
            try {
                key = FeedingDocumentWriter::write(db, f).value_or(0);
            } catch (const DbError &e) {
                std::fprintf(stderr, "feeding save: %s\n", qPrintable(e.text));
            }
        },
        5);
    const GelesenerBeleg gelesen = belegLesen(db, key);
    const double bareInsertMs = timeMs([&] { belegBarEinfuegen(db, gelesen, ++nummer); }, 5);

    QMainWindow haupt;
    auto *flaeche = new QMdiArea;
    haupt.setCentralWidget(flaeche);
    haupt.resize(1400, 900);
    haupt.show();
    upcalls().mainWindow = [&haupt]() -> QWidget * { return &haupt; };
    befuellungFensterRegistrieren();
    const QString name = QStringLiteral("befüllung");
    // The feeding is handed over like any journal document, with the kind 25 in the globals and in
    // the hand-over. editorAktivieren makes sure that the window has really taken it.
    g().JournalArt = 25;
    JournalLink::uebergeben({name, 25, JournalLink::Aendern, key});
    auto *w = qobject_cast<befuellung *>(RecordEditor::oeffnen(name, QStringLiteral("Befüllung")));
    QCoreApplication::processEvents();
    editorAktivieren(flaeche, w);
    if (!w || w->positionen().PositionenAnzahl() != anzahl) {
        std::fprintf(stderr, "feeding bench: the feeding was not loaded\n");
        return 1;
    }
    // Loads the open feeding again and paints the window at once.
    const double loadMs = timeMs(
        [&] {
            w->Laden();
            w->repaint();
        },
        5);
    const double bareSelectMs = timeMs([&] { belegBarLesen(db, key); }, 5);
    std::printf("%-40s %10.1f ms  bare INSERT %6.1f ms  ratio %.2f (%d positions, %d rows)\n", "feeding saved", saveMs,
                bareInsertMs, saveMs / bareInsertMs, anzahl, int(gelesen.zeilen.size()));
    std::printf("%-40s %10.1f ms  bare SELECT %6.1f ms  ratio %.2f\n", "feeding loaded by key", loadMs, bareSelectMs,
                loadMs / bareSelectMs);
    RecordEditor::entladen({name});
    QCoreApplication::processEvents();
    Betrieb::schliessen();
    Dialogs::install(nullptr);
    // A feeding of 500 components is stored as 1,000 rows, two for each component.
    return gelesen.zeilen.size() == 2 * anzahl ? 0 : 1;
}

// The invoicing of 20,000 weighings of 100 addresses, one position per weighing: the run (the
// filter's address list, positions, pricing, one transaction per document) against the bare
// SELECT of those weighings plus one bare transaction inserting the same heads and rows.
int verrechnungBench(const QString &folder)
{
    if (!editorAnlage(folder, QStringLiteral("verrechnung")))
        return 1;
    const QSqlDatabase db = Betrieb::datenbank();
    const int adressen = 100;
    const int jeAdresse = 200;
    {
        TransactionGuard tx(db);
        // Two settings are switched off before the run, so that the weighings are taken by their
        // plain direction and without the other system's treatment.
        Db::exec(db, QStringLiteral("update Einstellungen set Feroviaverwenden = 0, TalvikRichtunglinks = 0"));
        // Each article gets its prices in list 2, with three grades: 5, 4 and 3. The weighings use
        // the articles 2 to 4.
        Db::exec(db, QStringLiteral("insert into Preise (artikel, preisliste, preis, preis1, preis2, preis3) "
                                    "select Lnummer, 2, 50000, 40000, 30000, 0 from Artikel where Lnummer > 1"));
        QSqlQuery k(db), w(db);
        k.prepare(QStringLiteral("insert into Kunden (\"kürzel\", Name, Namenszeile, aktiv, ZuordnungKunde) "
                                 "values (?, ?, ?, 1, 1)"));
        w.prepare(QStringLiteral("insert into Wiegungen (nummer, Datum, Richtung, Adresse, Adressenummer, artikel, "
                                 "Schlag, zuordnung, Lagerstelle, Fahrzeug1, Fahrzeug2, Fahrzeug3, Fahrer, "
                                 "Leergewichtverwenden, Nettogewicht, NettoTM, TM, FTM) "
                                 "values (?, '20240603', 1, ?, ?, ?, 1, 1, 1, 1, 1, 1, 1, 1, ?, ?, ?, ?)"));
        int nummer = 0;
        for (int a = 1; a <= adressen; ++a) {
            // Three digits with leading zeros, so the order of the names is the order of the
            // numbers.
            const QString kuerzel = QStringLiteral("A%1").arg(a, 3, 10, QLatin1Char('0'));
            k.addBindValue(kuerzel);
            k.addBindValue(kuerzel);
            k.addBindValue(kuerzel);
            Db::exec(k);
            const qint64 adresse = k.lastInsertId().toLongLong();
            for (int i = 0; i < jeAdresse; ++i) {
                // The net weight is 1000 to 1199 and the dry matter 20 to 34 per cent. The dry
                // weight follows from both: 1000 at 20 per cent gives 200.
                const Currency netto = Currency::fromInt(1000 + i);
                const Currency tm = Currency::fromInt(20 + i % 15);
                for (const QVariant &v :
                     QVariantList{++nummer, adresse, kuerzel, 2 + i % 3, netto.toSql(),
                                  Currency::mulDiv(netto, tm, Currency::fromInt(100)).toSql(), tm.toSql(), tm.toSql()})
                    w.addBindValue(v);
                Db::exec(w);
            }
        }
        tx.commit();
    }
    // The filter is wide open: one day, dry matter up to 999, both directions. Thus it takes in
    // all 20,000 weighings, and the run has to go through them all.
    WiegungenFiltern::Auswahl auswahl;
    auswahl.datumVon = auswahl.datumBis = QStringLiteral("20240603");
    auswahl.tmBis = Currency::fromInt(999);
    auswahl.ein = auswahl.aus = true;
    Wiegungsverrechnung::Beleg beleg{7, QStringLiteral("20240603"), QString(),
                                     Wiegungsverrechnung::Gruppierung::Wiegung};
    double start = 1000;
    int meldungen = 0;
    // The offer holds what the filter lists would show. Choosing each of its entries is the state
    // of a window in which the user has left everything ticked.
    const WiegungenFiltern::Angebot o = WiegungenFiltern::angebot(db, auswahl.datumVon, auswahl.datumBis, 7);
    for (int l = 0; l < WiegungenFiltern::ListenAnzahl; ++l) {
        auswahl.listen[l].eintraege = int(o.listen[l].size());
        for (const WiegungenFiltern::Eintrag &e : o.listen[l])
            auswahl.listen[l].gewaehlt << e.schluessel;
    }
    // The condition and the list of addresses belong to the time, as the user's click starts with
    // them. If either cannot be built, it counts as a message, and the check behind the
    // measurement fails.
    const double laufMs = timeMs(
        [&] {
            const std::optional<SqlFilter> f = WiegungenFiltern::bedingung(db, auswahl, false);
            const std::optional<QList<qint64>> liste = f ? WiegungenFiltern::adressen(db, *f, auswahl) : std::nullopt;
            if (!liste) {
                ++meldungen;
                return;
            }
            Wiegungsverrechnung v;
            PositionArray positionen;
            v.Lauf(db, *f, *liste, start, beleg, positionen,
                   [&](const Wiegungsverrechnung::Meldung &) { ++meldungen; });
            // One invoice per address, so the next run begins 100 numbers further: 1000, 1100 and
            // 1200.
            start += adressen;
        },
        3);
    QList<GelesenerBeleg> gelesen;
    QSqlQuery q(db);
    // The invoices of the first run, by their numbers 1000 to 1099. They serve for the test and as
    // the rows of the floor.
    Db::query(q, QStringLiteral("select Lnummer from \"Vorgänge\" where Art = 7 and nummer >= 1000 and nummer < 1100"));
    while (q.next())
        gelesen << belegLesen(db, q.value(0).toLongLong());
    int zeilen = 0;
    for (const GelesenerBeleg &b : gelesen)
        zeilen += int(b.zeilen.size());
    // No message, 100 invoices and one position per weighing are expected. Otherwise the run has
    // left something out.
    if (meldungen != 0 || gelesen.size() != adressen || zeilen != adressen * jeAdresse) {
        std::fprintf(stderr, "invoicing: %d messages, %d documents, %d positions\n", meldungen, int(gelesen.size()),
                     zeilen);
        return 1;
    }
    double nummer = 100000;
    const double bareMs = timeMs(
        [&] {
            drain(db, QStringLiteral("select * from Wiegungen where Datum >= ? and Datum <= ? order by Adressenummer"),
                  {auswahl.datumVon, auswahl.datumBis});
            TransactionGuard tx(db);
            for (const GelesenerBeleg &b : gelesen)
                belegBarEinfuegen(db, b, ++nummer);
            tx.commit();
        },
        3);
    std::printf("%-40s %10.1f ms  bare     %8.1f ms  ratio %.2f (%d addresses, %d weighings)\n",
                "invoicing of weighings", laufMs, bareMs, laufMs / bareMs, adressen, adressen * jeAdresse);
    Betrieb::schliessen();
    return 0;
}

// The fuelling evaluation's work table: 20,000 fuellings of a year (50 vehicles, 5 pumps, one
// movement each) filled for the whole year, against a bare INSERT ... SELECT of the same values
// into a TEMP table.
int tankungsauswertungBench(const QString &folder)
{
    // Vehicles and pumps are few, the fuellings many, so the joins of the work table meet the same
    // small tables again and again.
    const int fuellings = 20000;
    const QString ordner = QDir(folder).filePath(QStringLiteral("tankungsauswertung"));
    QDir().mkpath(ordner);
    if (!vorlageOeffnen(ordner, QStringLiteral("tankungsauswertung.0001")))
        return 1;
    const QSqlDatabase db = Betrieb::datenbank();
    {
        TransactionGuard tx(db);
        QSqlQuery q(db);
        QList<qint64> fahrzeuge;
        QList<qint64> saeulen;
        // Each vehicle gets a keeper of its own, which the work table shows by name.
        for (int i = 1; i <= 50; ++i) {
            Db::query(q, QStringLiteral("INSERT INTO Kunden (kürzel, Name, Namenszeile, aktiv) VALUES (?, ?, ?, 1)"),
                      {QStringLiteral("BT%1").arg(i), QStringLiteral("Halter %1").arg(i),
                       QStringLiteral("Halter %1").arg(i)});
            const qint64 halter = q.lastInsertId().toLongLong();
            Db::query(q,
                      QStringLiteral("INSERT INTO Fahrzeuge (Nummer, Bezeichnung, Eigentümer, Aktiv) VALUES (?, ?, "
                                     "?, 1)"),
                      {5000 + i, QStringLiteral("Fahrzeug %1").arg(i), halter});
            fahrzeuge << q.lastInsertId().toLongLong();
        }
        for (int i = 1; i <= 5; ++i) {
            Db::query(q, QStringLiteral("INSERT INTO Zapfsäulen (Kürzel, Bezeichnung, Aktiv) VALUES (?, ?, 1)"),
                      {QStringLiteral("Z%1").arg(i), QStringLiteral("Zapfsäule %1").arg(i)});
            saeulen << q.lastInsertId().toLongLong();
        }
        QSqlQuery v(db), b(db);
        v.prepare(QStringLiteral("INSERT INTO Vorgänge (Art, Datum1, Zeit, Zapfsäule, Fahrzeug, Bh, kommastellenmenge, "
                                 "KommastellenPreis) VALUES (42, ?, ?, ?, ?, ?, 2, 3)"));
        b.prepare(
            QStringLiteral("INSERT INTO Bewegungen (Vorgang, Belegeart, Datum, mengeist, preis) VALUES (?, 42, ?, "
                           "?, 14590)"));
        QRandomGenerator rng(48);
        const QDate anfang(2024, 1, 1);
        for (int i = 0; i < fuellings; ++i) {
            // 2024 has 366 days, and the offset runs from 0 to 365, so the dates cover exactly
            // this year.
            const QString datum = anfang.addDays(rng.bounded(366)).toString(QStringLiteral("yyyyMMdd"));
            v.bindValue(0, datum);
            v.bindValue(1, QStringLiteral("%1").arg(rng.bounded(240000), 6, 10, QChar(u'0')));
            v.bindValue(2, saeulen[rng.bounded(5)]);
            v.bindValue(3, fahrzeuge[rng.bounded(50)]);
            v.bindValue(4, qint64(rng.bounded(100000)) * 10000);
            v.exec();
            b.bindValue(0, v.lastInsertId().toLongLong());
            b.bindValue(1, datum);
            b.bindValue(2, qint64(rng.bounded(2000000)) * 100);
            b.exec();
        }
        tx.commit();
    }
    // Filled by the routine as an output; the error is kept as well and judged after the three
    // runs.
    int zeilen = 0;
    DbError fehler;
    const double fillMs = timeMs([&] {
        fehler =
            Tankungsaufbau::aufbauen(db, SqlFilter(), QStringLiteral("20240101"), QStringLiteral("20241231"), zeilen);
    });
    // Each fuelling has one movement, so the table must hold one row for each of them. An inner
    // join that lost rows would be seen here.
    if (fehler || zeilen != fuellings) {
        std::fprintf(stderr, "the fuelling work table holds %d rows: %s\n", zeilen, qPrintable(fehler.text));
        return 1;
    }
    const double bareMs = timeMs([&] {
        // The table is created once and emptied in each run, and the filling is one statement that
        // joins the names in the same way. The order is by date, time and key, as a printed list
        // needs it.
        TransactionGuard tx(db);
        Db::exec(db,
                 QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS BankTankungen (Datum, K, Be, Vorname, Name, Zeile, "
                                "Fahrzeug, FahrzeugBe, Bh, Menge, Preis)"));
        Db::exec(db, QStringLiteral("DELETE FROM BankTankungen"));
        Db::exec(db,
                 QStringLiteral("INSERT INTO BankTankungen SELECT v.Datum1, z.Kürzel, z.Bezeichnung, k.Vorname, "
                                "k.Name, k.Namenszeile, f.Nummer, f.Bezeichnung, v.Bh, b.mengeist, b.preis FROM "
                                "Vorgänge v JOIN Zapfsäulen z ON z.Lnummer = v.Zapfsäule JOIN Fahrzeuge f ON "
                                "f.Lnummer = v.Fahrzeug JOIN Kunden k ON k.Lnummer = f.Eigentümer JOIN Bewegungen b "
                                "ON b.Vorgang = v.Lnummer WHERE v.Art = 42 AND v.Datum1 >= '20240101' AND "
                                "v.Datum1 <= '20241231' ORDER BY v.Datum1, v.Zeit, v.Lnummer"));
        tx.commit();
    });
    Betrieb::schliessen();
    std::printf("%-40s %10.1f ms  bare INSERT %6.1f ms  ratio %.2f (%d fuellings)\n", "fuelling work table filled",
                fillMs, bareMs, fillMs / bareMs, fuellings);
    return 0;
}

// The weighing evaluation over 100,000 weighings of a year: its seven filter lists (with the
// dry-matter range and the directions) against the bare EXISTS SELECTs of the same lists; its list
// written as PDF against the bare joined SELECT of the same rows plus one painted line per row.
int wiegungsauswertungBench(const QString &folder)
{
    const int weighings = 100000;
    const QString ordner = QDir(folder).filePath(QStringLiteral("wiegungsauswertung"));
    if (!auswertungsordner(ordner, QStringLiteral("wiegungsauswertung.0001")))
        return 1;
    Dialogs::install(std::make_unique<StilleDialoge>());
    auto buehne = std::make_unique<AuswertungsBuehne>();
    const QSqlDatabase db = Betrieb::datenbank();
    {
        TransactionGuard tx(db);
        QSqlQuery q(db);
        // Runs an insert and returns the new key. It uses the shared query, while the weighings
        // have a prepared statement of their own.
        const auto schluessel = [&](const QString &sql, const QVariantList &werte) {
            Db::query(q, sql, werte);
            return q.lastInsertId().toLongLong();
        };
        // The keys of the five master tables; the weighings draw from them at random, so the
        // filter lists have entries with many weighings each.
        QList<qint64> artikel, kunden, schlaege, zuordnungen, fahrzeuge;
        for (int i = 1; i <= 200; ++i)
            artikel << schluessel(QStringLiteral("INSERT INTO Artikel (kürzel, bezeichnung, aktiv) VALUES (?, ?, 1)"),
                                  {QStringLiteral("BW%1").arg(i), QStringLiteral("Wiegeartikel %1").arg(i)});
        for (int i = 1; i <= 500; ++i)
            kunden << schluessel(
                QStringLiteral("INSERT INTO Kunden (kürzel, Name, Namenszeile, aktiv) VALUES (?, ?, ?, 1)"),
                {QStringLiteral("BW%1").arg(i), QStringLiteral("Lieferant %1").arg(i),
                 QStringLiteral("Lieferant %1").arg(i)});
        for (int i = 1; i <= 100; ++i)
            schlaege << schluessel(QStringLiteral("INSERT INTO Schläge (nummer, bezeichnung, aktiv) VALUES (?, ?, 1)"),
                                   {5000 + i, QStringLiteral("Schlag %1").arg(i)});
        for (int i = 1; i <= 20; ++i)
            zuordnungen << schluessel(
                QStringLiteral("INSERT INTO Zuordnungen (Nummer, Bezeichnung, Aktiv) VALUES (?, ?, 1)"),
                {5000 + i, QStringLiteral("Zuordnung %1").arg(i)});
        for (int i = 1; i <= 50; ++i)
            fahrzeuge << schluessel(
                QStringLiteral("INSERT INTO Fahrzeuge (Nummer, Bezeichnung, Aktiv) VALUES (?, ?, 1)"),
                {6000 + i, QStringLiteral("Fahrzeug %1").arg(i)});
        // Left empty when the plant has no standard storage place, instead of pointing to the key
        // 0.
        const QVariant lager = g().StdLNrLagerstellen ? QVariant(g().StdLNrLagerstellen) : QVariant();
        QSqlQuery w(db);
        w.prepare(QStringLiteral(
            "INSERT INTO Wiegungen (nummer, Datum, Zeit, artikel, Adresse, Schlag, zuordnung, Lagerstelle, Fahrzeug1, "
            "Fahrzeug2, Fahrer, Richtung, Leergewichtverwenden, TM, Nettogewicht, DatumAnlage, UhrzeitAnlage, "
            "DatumAenderung, UhrzeitAenderung, FormularName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "'20240101', '120000', '20240101', '120000', 'Wiegeschein')"));
        QRandomGenerator rng(49);
        const QDate anfang(2024, 1, 1);
        // The order of the values follows the column list of the statement. Supplier and driver
        // come from the same addresses but are drawn separately, so the two lists have to be
        // filled on their own.
        for (int i = 0; i < weighings; ++i) {
            const QVariantList werte{i + 1,
                                     anfang.addDays(rng.bounded(366)).toString(QStringLiteral("yyyyMMdd")),
                                     QStringLiteral("%1").arg(rng.bounded(240000), 6, 10, QChar(u'0')),
                                     artikel[rng.bounded(200)],
                                     kunden[rng.bounded(500)],
                                     schlaege[rng.bounded(100)],
                                     zuordnungen[rng.bounded(20)],
                                     lager,
                                     fahrzeuge[rng.bounded(50)],
                                     fahrzeuge[rng.bounded(50)],
                                     kunden[rng.bounded(500)],
                                     rng.bounded(2),
                                     1 + rng.bounded(2),
                                     qint64(200000 + rng.bounded(300000)),
                                     qint64(rng.bounded(30000)) * 10000};
            for (int c = 0; c < werte.size(); ++c)
                w.bindValue(c, werte[c]);
            w.exec();
        }
        tx.commit();
    }

    // The floor of the lists: one bare EXISTS SELECT per list over the year.
    const double listenBareMs = timeMs([&] {
        // Goes through the same description of the lists that the evaluation uses: table, text
        // column and the column of the weighing that refers to it. %2 appears twice and is filled
        // in both places.
        for (const Wiegungsauswahl::Liste &l : Wiegungsauswahl::listen())
            drain(
                db,
                QStringLiteral("SELECT k.lnummer, k.%2 FROM %1 k WHERE EXISTS (SELECT 1 FROM Wiegungen m WHERE m.%3 = "
                               "k.lnummer AND m.Datum >= '20240101' AND m.Datum <= '20241231') ORDER BY k.%2")
                    .arg(Db::quotedName(QString::fromUtf8(l.tabelle)), Db::quotedName(QString::fromUtf8(l.textSpalte)),
                         Db::quotedName(QString::fromUtf8(l.referenz))));
    });
    // The joined statement contains tables whose columns it does not print, because the evaluation
    // has to join them for its fields as well.
    const double paintMs = pdfFloorMs(
        db,
        QStringLiteral("SELECT w.Datum, w.nummer, k.Namenszeile, a.bezeichnung, f.Bezeichnung, w.Nettogewicht, "
                       "w.TM FROM Wiegungen w LEFT JOIN Kunden k ON k.Lnummer = w.Adresse LEFT JOIN Artikel a "
                       "ON a.Lnummer = w.artikel LEFT JOIN Fahrzeuge f ON f.Lnummer = w.Fahrzeug1 LEFT JOIN "
                       "Schläge s ON s.Lnummer = w.Schlag LEFT JOIN Zuordnungen z ON z.Lnummer = w.zuordnung "
                       "LEFT JOIN Lagerstellen l ON l.Lnummer = w.Lagerstelle LEFT JOIN Fahrzeuge f1 ON "
                       "f1.Lnummer = w.Fahrzeug2 LEFT JOIN Fahrzeuge f2 ON f2.Lnummer = w.Fahrzeug3 LEFT JOIN "
                       "Einheiten e ON e.Lnummer = a.Einheit WHERE w.Datum >= '20240101' AND w.Datum <= "
                       "'20241231' ORDER BY w.Datum, w.Zeit"),
        {20, 14, 40, 38, 28, 20, 15}, QDir(ordner).filePath(QStringLiteral("floor.pdf")));

    // Starts as failed and is cleared only by an export that wrote its file.
    int rc = 1;
    double listenMs = 0;
    double pdfMs = 0;
    {
        AusWiegungen w;
        w.show();
        QCoreApplication::processEvents();
        // The period has to be set before the lists are filled, since they offer only what occurs
        // in it.
        w.txtDatumVon->setValue(QStringLiteral("20240101"));
        w.txtDatumBis->setValue(QStringLiteral("20241231"));
        listenMs = timeMs([&] { w.FilterlistenFuellen(); });
        // One run only: 100,000 weighings make a long document, and a single export is long enough
        // to be timed.
        pdfMs = timeMs([&] { rc = pdfExportieren(w) ? 0 : 1; }, 1);
    }
    buehne.reset();
    if (rc) {
        std::fprintf(stderr, "the weighing evaluation wrote no PDF\n");
        return 1;
    }
    std::printf("%-40s %10.1f ms  bare EXISTS %6.1f ms  ratio %.2f (%d weighings, 7 lists)\n",
                "weighing evaluation, filter lists", listenMs, listenBareMs, listenMs / listenBareMs, weighings);
    std::printf("%-40s %10.1f ms  floor %8.1f ms  ratio %.2f (%d weighings)\n", "weighing evaluation to PDF", pdfMs,
                paintMs, pdfMs / paintMs, weighings);
    return 0;
}

// A supply contract changed and saved with the most positions a contract holds (255, `Position`
// is a Byte column) over 50 fields: head, stamps, old positions deleted, new ones written with
// their name copies, against a bare transaction deleting and inserting the same rows.
int vertragBench(const QString &folder)
{
    // The window itself is not opened here; the contract is saved through the routine behind it.
    const QString programm = folder + QStringLiteral("/vertragprogramm");
    QDir().mkpath(programm);
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(programm).filePath(QStringLiteral("texte.db")));
    Dialogs::install(std::make_unique<StilleDialoge>());
    resetGlobals();
    resetUpcalls();
    g().Programmpfad = programm;
    g().installFolder = programm;
    if (!vorlageOeffnen(folder, QStringLiteral("vertrag.0001")))
        return 1;
    StandardwerteLaden();
    const QSqlDatabase db = Betrieb::datenbank();
    QList<qint64> schlaege;
    QSqlQuery q(db);
    // 50 fields for 255 positions, so each field stands in five or six of them.
    for (int i = 1; i <= 50; ++i) {
        Db::query(q, QStringLiteral("insert into \"Schläge\" (nummer, bezeichnung, aktiv, status) values (?, ?, 1, 0)"),
                  {1000 + i, QStringLiteral("Schlag %1").arg(i)});
        schlaege << q.lastInsertId().toLongLong();
    }
    q.finish();
    // The largest number of positions a contract takes, from the constant of the program. If it
    // changes, the bench follows.
    const int n = Vertragssatz::MaxPositionen;
    PositionArray pos;
    pos.setAnzahl(n);
    for (int i = 1; i <= n; ++i) {
        pos[i].schlag = schlaege[i % 50];
        pos[i].sorte = g().StdLNrSorten;
        pos[i].flaeche = Currency::fromInt(i);
        pos[i].menge = Currency::fromInt(10 * i);
    }
    Vertragssatz::Kopf kopf;
    kopf.nummer = 1;
    kopf.datum = QStringLiteral("20240305");
    kopf.erntejahr = 2024;
    kopf.lieferant = g().StdLNrKunden;
    kopf.artikel = g().StdLNrArtikel;
    kopf.einheit = g().StdLNrEinheiten;
    // The contract is created once, outside the measurement. The timed runs change this contract
    // by its key.
    const Vertragssatz::Ergebnis neu = Vertragssatz::speichern(db, JournalLink::Neu, 0, kopf, pos);
    if (neu.art != Vertragssatz::Ergebnis::Gespeichert) {
        std::fprintf(stderr, "contract bench: %s\n", qPrintable(neu.fehler.text));
        return 1;
    }
    QList<double> speichern, bare;
    int gespeichert = 0;
    // Change and bare rewrite alternate, fifteen times, on the same contract. The bare way leaves
    // 255 rows behind too, so each save finds the same amount to delete.
    for (int lauf = 0; lauf < 15; ++lauf) {
        speichern << timeMs(
            [&] {
                gespeichert += Vertragssatz::speichern(db, JournalLink::Aendern, neu.lnummer, kopf, pos).art ==
                               Vertragssatz::Ergebnis::Gespeichert;
            },
            1);
        bare << timeMs(
            [&] {
                TransactionGuard tx(db);
                QSqlQuery d(db), b(db);
                // Head and stamps are not part of the floor; it is the deleting and inserting of
                // the positions, by far the larger part.
                d.prepare(QStringLiteral("delete from VertraegeDetails where LNrVertrag = ?"));
                d.addBindValue(neu.lnummer);
                d.exec();
                b.prepare(QStringLiteral("insert into VertraegeDetails (LNrVertrag, Position, Schlag, SchlagNummer, "
                                         "SchlagBezeichnung, Sorte, Sortenummer, Sortebezeichnung, Flaeche, Menge) "
                                         "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
                for (int i = 1; i <= n; ++i) {
                    for (const QVariant &v : QVariantList{
                             neu.lnummer, i, pos[i].schlag, 1000 + i % 50, QStringLiteral("Schlag"), pos[i].sorte, 0,
                             QStringLiteral("nicht zugeordnet"), pos[i].flaeche.toSql(), pos[i].menge.toSql()})
                        b.addBindValue(v);
                    b.exec();
                }
                tx.commit();
            },
            1);
    }
    const double sp = median(speichern), sb = median(bare);
    std::printf("%-40s %10.3f ms  bare DELETE+INSERT %6.3f ms  ratio %.2f (%d positions)\n", "contract: change saved",
                sp, sb, sp / sb, n);
    Betrieb::schliessen();
    return gespeichert == 15 ? 0 : 1;
}

// The grouped contract evaluation of 2,000 positions (100 contracts of 50 suppliers over 200
// fields in 10 cadastral communities) with 100,000 weighings of the year, exported to PDF through
// the evaluation window and the report engine, against one bare grouped SELECT of the same lines
// and sums painted line by line on a QPdfWriter.
int vertragsauswertungBench(const QString &folder)
{
    const QString programm = folder + QStringLiteral("/auswertungprogramm");
    QDir().mkpath(programm);
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(programm).filePath(QStringLiteral("texte.db")));
    Dialogs::install(std::make_unique<StilleDialoge>());
    resetGlobals();
    resetUpcalls();
    g().Programmpfad = programm;
    g().installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
    // The forms are copied from the shipped templates, because this evaluation prints the grouped
    // list that is named below.
    Datei::fillFromInstallFolder({Datei::Reporte});
    if (!vorlageOeffnen(folder, QStringLiteral("vertragsauswertung.0001")))
        return 1;
    StandardwerteLaden();
    Report::ReportDialogs::install(std::make_unique<NoDialogs>());
    Report::ReportEngine::setProgressBoxFactory([] { return std::unique_ptr<Report::ProgressBox>(); });
    const QSqlDatabase db = Betrieb::datenbank();
    QRandomGenerator rng(40);
    QList<qint64> lieferanten, schlaege;
    qint64 kultur = 0;
    {
        TransactionGuard tx(db);
        QSqlQuery q(db);
        Db::query(q, QStringLiteral("insert into Artikel (aktiv, \"kürzel\", bezeichnung, BezeichnungVertrag, "
                                    "ZuordnungVertrag) values (1, 'SM', 'Silomais', 'Silomais', 1)"));
        kultur = q.lastInsertId().toLongLong();
        for (int i = 0; i < 50; ++i) {
            Db::query(q,
                      QStringLiteral("insert into Kunden (aktiv, status, \"Kürzel\", Namenszeile, ZuordnungLieferant, "
                                     "\"Straße\", Plz, Ort) values (1, 0, ?, ?, 1, 'Weg 1', '4020', 'Linz')"),
                      {QStringLiteral("L%1").arg(i), QStringLiteral("Lieferant %1").arg(i, 2, 10, QChar(u'0'))});
            lieferanten << q.lastInsertId().toLongLong();
        }
        // 10 communities with 20 fields each, numbered through from 1 to 200. The field refers to
        // its community, by which the list is grouped.
        for (int k = 0; k < 10; ++k) {
            Db::query(q,
                      QStringLiteral("insert into Katastralgemeinde (Status, Aktiv, Nummer, Bezeichnung) values (0, 1, "
                                     "?, ?)"),
                      {k + 1, QStringLiteral("Gemeinde %1").arg(k)});
            const qint64 kg = q.lastInsertId().toLongLong();
            for (int f = 0; f < 20; ++f) {
                Db::query(q,
                          QStringLiteral("insert into \"Schläge\" (nummer, bezeichnung, aktiv, status, Kg, MFA) "
                                         "values (?, ?, 1, 0, ?, 1)"),
                          {k * 20 + f + 1, QStringLiteral("Schlag %1").arg(k * 20 + f + 1), kg});
                schlaege << q.lastInsertId().toLongLong();
            }
        }
        QSqlQuery d(db);
        d.prepare(QStringLiteral("insert into VertraegeDetails (LNrVertrag, Position, Schlag, SchlagNummer, "
                                 "SchlagBezeichnung, Sorte, Sortenummer, Sortebezeichnung, Flaeche, Menge) values (?, "
                                 "?, ?, ?, ?, ?, 0, 'nicht zugeordnet', 50000, 1000000)"));
        // 100 contracts, two for each of the 50 suppliers, in the order 0 to 49 and again.
        for (int v = 0; v < 100; ++v) {
            const qint64 lieferant = lieferanten[v % 50];
            Db::query(q,
                      QStringLiteral("insert into Vertraege (Status, Aktiv, Nummer, Datum, Erntejahr, Lieferant, "
                                     "LieferantKuerzel, LieferantBezeichnung, Artikel, ArtikelKuerzel, "
                                     "ArtikelBezeichnung, Einheit, EinheitNummer, EinheitBezeichnung, Preis, "
                                     "FormularName, Kopien) values (0, 1, ?, '20240110', '2024', ?, 'L', ?, ?, 'SM', "
                                     "'Silomais', ?, 0, 'x', 0, 'x', 1)"),
                      {v + 1, lieferant, QStringLiteral("Lieferant %1").arg(v % 50), kultur, g().StdLNrEinheiten});
            const qint64 vertrag = q.lastInsertId().toLongLong();
            for (int i = 1; i <= 20; ++i) {
                // A contract covers 20 neighbouring fields: contract 0 the places 1 to 20,
                // contract 9 begins at 181 and runs over the end to 0. The 2,000 positions meet
                // each field ten times.
                const int f = (v * 20 + i) % 200;
                for (const QVariant &x : QVariantList{vertrag, i, schlaege[f], f + 1,
                                                      QStringLiteral("Schlag %1").arg(f + 1), g().StdLNrSorten})
                    d.addBindValue(x);
                d.exec();
            }
        }
        QSqlQuery w(db);
        w.prepare(QStringLiteral("insert into Wiegungen (Datum, Schlag, artikel, Adresse, Leergewichtverwenden, "
                                 "Vertragslieferung, Gesamtgewicht, Leergewicht, Nettogewicht, TM) values (?, ?, ?, ?, "
                                 "1, 1, ?, 100000000, ?, 300000)"));
        for (int i = 0; i < 100000; ++i) {
            // A net weight of 5,000 to 29,999 with a fixed tare of 10,000, so gross minus tare is
            // the net weight. The statement of the floor computes with this difference.
            const qint64 netto = 10000 * qint64(rng.bounded(5000, 30000));
            // The year in front is what the evaluation and the floor select by; the four digits
            // behind it spread the weighings over different dates.
            for (const QVariant &x : QVariantList{QStringLiteral("2024%1").arg(101 + i % 1100, 4, 10, QChar(u'0')),
                                                  schlaege[rng.bounded(200)], kultur, lieferanten[rng.bounded(50)],
                                                  netto + 100000000, netto})
                w.addBindValue(x);
            w.exec();
        }
        tx.commit();
    }
    int rc = 0;
    QList<double> auswertung;
    {
        AusVertraege fenster;
        // The year, the lists and the form are put into the window by hand, as it is not shown.
        // The output mode is set to PDF before the button is pressed.
        fenster.cboErnteJahr->addItem(QStringLiteral("2024"), 2024);
        fenster.FilterlistenFuellen();
        fenster.cboLLFilter->addItem(QStringLiteral("Vorgänge_Vertraege_Liste_Gruppierung"));
        fenster.druck->setModus(Ausgabemodus::Pdf);
        for (int lauf = 0; lauf < 3; ++lauf)
            auswertung << timeMs([&] { fenster.cmdLL_Click(); }, 1);
        // 2,000 positions, one line each. The number of lines is read from the window after the
        // last run.
        if (fenster.Zeilenanzahl() != 2000) {
            std::fprintf(stderr, "contract evaluation: %d lines\n", fenster.Zeilenanzahl());
            rc = 1;
        }
    }
    // The weighings are summed first by field, article and supplier and then joined to the
    // positions. Joining the weighings directly would repeat positions and give more lines than
    // the list has.
    const double boden = pdfFloorMs(
        db,
        QStringLiteral(
            "select k.Bezeichnung, v.LieferantBezeichnung, d.SchlagNummer, d.SchlagBezeichnung, d.Flaeche, w.e, w.tm "
            "from Vertraege v join VertraegeDetails d on d.LNrVertrag = v.Lnummer join \"Schläge\" s on s.Lnummer = "
            "d.Schlag join Katastralgemeinde k on k.Lnummer = s.Kg left join (select Schlag, artikel, Adresse, "
            "sum(Nettogewicht) as e, sum((Gesamtgewicht - Leergewicht) * TM) as tm from Wiegungen where "
            "substr(Datum, 1, 4) = '2024' and Leergewichtverwenden = 1 and Vertragslieferung = 1 group by Schlag, "
            "artikel, Adresse) w on w.Schlag = s.Lnummer and w.artikel = v.Artikel and w.Adresse = v.Lieferant "
            "where v.Erntejahr = '2024' order by k.Bezeichnung"),
        {30, 40, 12, 28, 15, 20, 20}, QDir(folder).filePath(QStringLiteral("vertraege_boden.pdf")));
    const double a = median(auswertung);
    std::printf("%-40s %10.1f ms  floor %8.1f ms  ratio %.2f (2,000 positions, 100,000 weighings)\n",
                "contract evaluation grouped to PDF", a, boden, a / boden);
    Report::ReportDialogs::install(nullptr);
    Report::ReportEngine::setProgressBoxFactory({});
    Betrieb::schliessen();
    return rc;
}


// The feeding controller's import of 100 days x 20 components from the simulated controller with
// no waits: the booking (one transaction per day through the feeding document's writer, with its
// log lines) against bare per-day transactions inserting the same heads and rows.
int vorluxImportBench(const QString &folder)
{
    if (!editorAnlage(folder, QStringLiteral("vorluximport")))
        return 1;
    const QSqlDatabase db = Betrieb::datenbank();
    // The mixers of the template become ordinary storage places, so the one inserted next is the
    // only mixer that the import can book on.
    Db::exec(db, QStringLiteral("update Lagerstellen set Art = 0 where Art = 1"));
    Db::exec(db, QStringLiteral(
                     "insert into Lagerstellen (nummer, bezeichnung, aktiv, Art) values (902, 'VMischer', 1, 1)"));
    Db::exec(db, QStringLiteral("insert into Einheiten (nummer, kurzbezeichnung, bezeichnung, faktor, aktiv) "
                                "values (902, 't', 'Tonne', 10000000, 1)"));
    VorluxSimulator sim;
    QList<VorluxSimulator::Eintrag> eintraege;
    // The twenty components carry the name that the controller reports, "VK01" to "VK20", in a
    // column of their own. The import finds the article by it. The quantities go from 1,037 to
    // 1,740.
    for (int k = 1; k <= 20; ++k) {
        const QString name = QStringLiteral("VK%1").arg(k, 2, 10, QLatin1Char('0'));
        Db::exec(
            db,
            QStringLiteral("insert into Artikel (\"kürzel\", bezeichnung, Bezeichnungbiovorlux, aktiv, komponente, "
                           "Einheit, TM, kommamenge, lagerstelle) values (?, ?, ?, 1, 1, "
                           "(select Lnummer from Einheiten where nummer = 902), 300000, 2, ?)"),
            {name, name, name, g().StdLNrLagerstellen});
        eintraege.append({VorluxSimulator::name(name.toLatin1().constData()), quint32(1000 + 37 * k)});
    }
    // The same twenty components for each of 100 days in a row from 1 January 2023 on. Each day
    // becomes one feeding.
    for (int d = 0; d < 100; ++d)
        sim.tage.append({QDate(2023, 1, 1).addDays(d), eintraege});
    // The line has no device behind it: what the import sends goes to the simulator, and its
    // answer comes back. `sim` and `line` are declared before the import, since it works with them
    // until the end.
    FakeSerialLine line;
    line.geraet = [&sim](const QByteArray &b) { return sim.antwort(b); };
    BioVorluxImport import(line, db);
    import.setWartezeit(0);
    QElapsedTimer gespraechZeit;
    // The conversation is held once and timed apart. The days that it has fetched stay in the
    // import, so the booking can be repeated without asking again.
    gespraechZeit.start();
    import.gespraech();
    const double gespraechMs = gespraechZeit.nsecsElapsed() / 1e6;
    // Removes the feedings, the movements before the heads. It is called before each booking run
    // and each bare run, so both write into the same empty state and no day is refused as already
    // present.
    const auto leeren = [&db] {
        Db::exec(db, QStringLiteral("delete from Bewegungen where Belegeart = 25"));
        Db::exec(db, QStringLiteral("delete from \"Vorgänge\" where Art = 25"));
    };
    int gebucht = 0;
    double buchenMs = 1e100;
    for (int i = 0; i < 3; ++i) {
        leeren();
        QElapsedTimer t;
        t.start();
        // The return value is the number of days booked; 100 are expected at the end.
        gebucht = import.buchen();
        buchenMs = std::min(buchenMs, t.nsecsElapsed() / 1e6);
    }
    QList<GelesenerBeleg> belege;
    QSqlQuery q(db);
    Db::query(q, QStringLiteral("select Lnummer from \"Vorgänge\" where Art = 25 order by nummer"));
    // The keys are collected and the query is closed before the documents are read one by one with
    // queries of their own.
    QList<qint64> keys;
    while (q.next())
        keys << q.value(0).toLongLong();
    q.finish();
    for (const qint64 k : keys)
        belege << belegLesen(db, k);
    double bareMs = 1e100;
    for (int i = 0; i < 3; ++i) {
        // The bare way also starts from an empty state and writes one transaction per day.
        leeren();
        QElapsedTimer t;
        t.start();
        double nummer = 0;
        for (const GelesenerBeleg &b : belege)
            belegBarEinfuegen(db, b, ++nummer);
        bareMs = std::min(bareMs, t.nsecsElapsed() / 1e6);
    }
    std::printf("%-40s %10.1f ms  bare INSERT %6.1f ms  ratio %.2f (%d days x 20, conversation %.1f ms)\n",
                "feeding-controller import booked", buchenMs, bareMs, buchenMs / bareMs, gebucht, gespraechMs);
    Betrieb::schliessen();
    Dialogs::install(nullptr);
    return gebucht == 100 && belege.size() == 100 ? 0 : 1;
}

// The end of a loading run with ten components (`funkdisplaystop`: the number, the articles and
// units read, a head and 20 rows written in one transaction) in a plant of 100,000 feedings,
// against a bare transaction inserting the same head and rows.
int ladelaufBench(const QString &folder)
{
    if (!editorAnlage(folder, QStringLiteral("ladelauf")))
        return 1;
    const QSqlDatabase db = Betrieb::datenbank();
    Db::exec(db, QStringLiteral("update Lagerstellen set Art = 0 where Art = 1"));
    Db::exec(db, QStringLiteral(
                     "insert into Lagerstellen (nummer, bezeichnung, aktiv, Art) values (903, 'LMischer', 1, 1)"));
    Db::exec(db, QStringLiteral("insert into Einheiten (nummer, kurzbezeichnung, bezeichnung, faktor, aktiv) "
                                "values (903, 't', 'Tonne', 10000000, 1)"));
    {
        TransactionGuard t(db);
        // The counter table is made by the statement itself, from 1 to 100,000, and the heads are
        // inserted in one go. Only the numbers matter here, so the heads have no rows.
        Db::exec(db, QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000) "
                                    "insert into \"Vorgänge\" (Art, nummer, datum1, lagerstelle) select 25, i, "
                                    "'20240101', (select Lnummer from Lagerstellen where nummer = 903) from n"));
        t.commit();
    }
    // The host asks this factory for its serial lines. It must be set before the host is made, so
    // that a silent line is used and no port is opened.
    JournalDeviceHost::lineFactory() = [] { return std::make_unique<FakeSerialLine>(); };
    JournalDeviceHost host;
    Ladelauf &lauf = Ladelauf::von(host);
    // One article for each place of the loading run, counted from 1. Its key is entered directly
    // into the run, as if the operator had put the recipe together.
    for (int k = 1; k <= Ladelauf::Komponenten; ++k) {
        QSqlQuery q(db);
        Db::query(q,
                  QStringLiteral("insert into Artikel (\"kürzel\", kurzbezeichnung, bezeichnung, aktiv, komponente, "
                                 "Einheit, TM, kommamenge, lagerstelle) values (?, ?, ?, 1, 1, "
                                 "(select Lnummer from Einheiten where nummer = 903), 300000, 2, ?)"),
                  {QStringLiteral("LK%1").arg(k), QStringLiteral("LK%1").arg(k), QStringLiteral("Komponente %1").arg(k),
                   g().StdLNrLagerstellen});
        lauf.FunkdisplayArtikel[k] = q.lastInsertId().toLongLong();
    }
    // Puts the run into the state in which all ten components are loaded, and then ends it.
    // Everything is set again for each of the five runs, since ending a run may clear it.
    // Component 3 has a quantity of 337.
    const auto ende = [&lauf] {
        lauf.FunkdisplayAnzahl = Ladelauf::Komponenten;
        for (int k = 1; k <= Ladelauf::Komponenten; ++k)
            lauf.FunkdisplayMenge[k] = 100 * k + 37;
        lauf.FunkdisplayPosition = Ladelauf::Komponenten;
        // The start weight of the last place is set to the current weight, so that no further
        // amount is added for it at the end.
        lauf.FunkdisplayStartgewicht[Ladelauf::Komponenten] = lauf.FunkdisplayGewicht();
        lauf.funkdisplaystop();
    };
    const double stopMs = timeMs(ende, 5);
    QSqlQuery q(db);
    // The newest feeding by its key, which is the one the fifth run has booked. Number and key are
    // both needed below.
    Db::query(q,
              QStringLiteral("select Lnummer, nummer from \"Vorgänge\" where Art = 25 order by Lnummer desc limit 1"));
    q.next();
    const qint64 key = q.value(0).toLongLong();
    double nummer = q.value(1).toDouble();
    q.finish();
    // Five runs, five feedings numbered on from the plant's 100,000.
    const bool gezaehlt = nummer == 100005;
    // Read back after the measurement; its rows feed the bare inserts, whose numbers go on behind
    // it.
    const GelesenerBeleg gelesen = belegLesen(db, key);
    const double bareMs = timeMs([&] { belegBarEinfuegen(db, gelesen, ++nummer); }, 5);
    std::printf("%-40s %10.2f ms  bare INSERT %6.2f ms  ratio %.2f (%d rows, 100000 feedings)\n",
                "loading run booked (funkdisplaystop)", stopMs, bareMs, stopMs / bareMs, int(gelesen.zeilen.size()));
    Betrieb::schliessen();
    Dialogs::install(nullptr);
    // Two rows for each component, 20 in all, and a number that has followed on without a gap.
    return gelesen.zeilen.size() == 2 * Ladelauf::Komponenten && gezaehlt ? 0 : 1;
}

// The working-time evaluation over 100,000 bookings of a year: its two filter lists against the
// bare EXISTS SELECTs of the same lists; its list written as PDF against the bare SELECT of the
// same rows plus one painted line per row.
int arbeitszeitauswertungBench(const QString &folder)
{
    const int buchungen = 100000;
    const QString ordner = QDir(folder).filePath(QStringLiteral("arbeitszeitauswertung"));
    if (!auswertungsordner(ordner, QStringLiteral("arbeitszeitauswertung.0001")))
        return 1;
    Dialogs::install(std::make_unique<StilleDialoge>());
    auto buehne = std::make_unique<AuswertungsBuehne>();
    const QSqlDatabase db = Betrieb::datenbank();
    {
        TransactionGuard tx(db);
        QSqlQuery q(db);
        QList<qint64> mitarbeiter, bereiche;
        // 40 employees and 12 areas. The bookings refer to them by key and hold a copy of their
        // names, so the print of the list needs no join.
        for (int i = 1; i <= 40; ++i) {
            Db::query(q, QStringLiteral("INSERT INTO Kunden (kürzel, Name, Namenszeile, aktiv) VALUES (?, ?, ?, 1)"),
                      {QStringLiteral("AZ%1").arg(i), QStringLiteral("Mitarbeiter %1").arg(i),
                       QStringLiteral("Mitarbeiter %1").arg(i)});
            mitarbeiter << q.lastInsertId().toLongLong();
        }
        for (int i = 1; i <= 12; ++i) {
            Db::query(
                q,
                QStringLiteral("INSERT INTO Arbeitsbereiche (Aktiv, Nummer, Bezeichnung, Anmerkung) VALUES (1, ?, "
                               "?, '-')"),
                {7000 + i, QStringLiteral("Bereich %1").arg(i)});
            bereiche << q.lastInsertId().toLongLong();
        }
        QSqlQuery w(db);
        w.prepare(QStringLiteral(
            "INSERT INTO Arbeitszeit (Status, Mitarbeiter, MitarbeiterKürzel, MitarbeiterNamenszeile, Arbeitsbereich, "
            "ArbeitsbereichBezeichnung, Datum, UhrzeitVon, UhrzeitBis, Arbeitszeit, manuell, DatumAnlage) VALUES (1, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '20240101')"));
        QRandomGenerator rng(62);
        const QDate anfang(2024, 1, 1);
        for (int i = 0; i < buchungen; ++i) {
            // The work begins between 06:00 and 10:59 and lasts 30 to 509 minutes, so it ends at
            // 19:28 at the latest and no booking passes midnight.
            const int m = rng.bounded(40), b = rng.bounded(12), von = 360 + rng.bounded(300),
                      dauer = 30 + rng.bounded(480);
            // The order follows the statement. The duration is written as hours with a comma: 90
            // minutes become "1,50". The names are built in the same way as in the master rows
            // above, from the index plus 1.
            const QVariantList werte{mitarbeiter[m],
                                     QStringLiteral("AZ%1").arg(m + 1),
                                     QStringLiteral("Mitarbeiter %1").arg(m + 1),
                                     bereiche[b],
                                     QStringLiteral("Bereich %1").arg(b + 1),
                                     anfang.addDays(rng.bounded(366)).toString(QStringLiteral("yyyyMMdd")),
                                     QTime(0, 0).addSecs(von * 60).toString(QStringLiteral("hh:mm")),
                                     QTime(0, 0).addSecs((von + dauer) * 60).toString(QStringLiteral("hh:mm")),
                                     QString::number(dauer / 60.0, 'f', 2).replace(u'.', u',')};
            for (int c = 0; c < werte.size(); ++c)
                w.bindValue(c, werte[c]);
            w.exec();
        }
        tx.commit();
    }

    // One statement for each of the two lists. Both look for at least one booking in the year and
    // stop at the first one found for a row.
    const double listenBareMs = timeMs([&] {
        drain(db, QStringLiteral("SELECT k.Lnummer, k.Namenszeile FROM Kunden k WHERE EXISTS (SELECT 1 FROM "
                                 "Arbeitszeit a WHERE a.Mitarbeiter = k.Lnummer AND a.Datum >= '20240101' AND "
                                 "a.Datum <= '20241231') ORDER BY k.Namenszeile"));
        drain(db, QStringLiteral("SELECT b.Lnummer, b.Bezeichnung FROM Arbeitsbereiche b WHERE b.aktiv <> 0 AND "
                                 "EXISTS (SELECT 1 FROM Arbeitszeit a WHERE a.Arbeitsbereich = b.Lnummer AND a.Datum "
                                 ">= '20240101' AND a.Datum <= '20241231') ORDER BY b.Bezeichnung"));
    });
    // The list reads the copies in the bookings themselves, so the bare statement uses a single
    // table.
    const double paintMs = pdfFloorMs(
        db,
        QStringLiteral(
            "SELECT Datum, MitarbeiterKürzel, MitarbeiterNamenszeile, ArbeitsbereichBezeichnung, UhrzeitVon, "
            "UhrzeitBis, Arbeitszeit FROM Arbeitszeit WHERE Datum >= '20240101' AND Datum <= '20241231' "
            "ORDER BY Datum, UhrzeitVon, Lnummer"),
        {20, 20, 45, 40, 12, 12, 16}, QDir(ordner).filePath(QStringLiteral("floor.pdf")));

    int rc = 1;
    double listenMs = 0;
    double pdfMs = 0;
    {
        AusArbeitszeit w;
        w.show();
        QCoreApplication::processEvents();
        // Both dates are set before the lists and the export, which take their period from the
        // fields.
        w.txtDatumVon->setValue(QStringLiteral("20240101"));
        w.txtDatumBis->setValue(QStringLiteral("20241231"));
        listenMs = timeMs([&] { w.FilterlistenFuellen(); });
        pdfMs = timeMs([&] { rc = pdfExportieren(w) ? 0 : 1; }, 1);
    }
    buehne.reset();
    if (rc) {
        std::fprintf(stderr, "the working-time evaluation wrote no PDF\n");
        return 1;
    }
    std::printf("%-40s %10.1f ms  bare EXISTS %6.1f ms  ratio %.2f (%d bookings, 2 lists)\n",
                "working-time evaluation, filter lists", listenMs, listenBareMs, listenMs / listenBareMs, buchungen);
    std::printf("%-40s %10.1f ms  floor %8.1f ms  ratio %.2f (%d bookings, all printed)\n",
                "working-time evaluation to PDF", pdfMs, paintMs, pdfMs / paintMs, buchungen);
    // The lists alone are below a millisecond, where fixed widget work outweighs the query; the
    // user waits for both together.
    std::printf("%-40s %10.1f ms  floor %8.1f ms  ratio %.2f (%d bookings)\n", "working-time evaluation, lists + PDF",
                listenMs + pdfMs, listenBareMs + paintMs, (listenMs + pdfMs) / (listenBareMs + paintMs), buchungen);
    return 0;
}

// The stock evaluation of 2,000 articles over 10 storage places and 500,000 movements on a key
// date, exported as PDF from its window as a user presses the print button (the articles searched,
// then every row's stock computed while the list prints), against the floor: one bare grouped
// SELECT summing the same counted rows, joined with the articles' names, and one line a row
// painted on a QPdfWriter.
int lagerbestandauswertungBench(const QString &folder)
{
    const QString ordner = QDir(folder).filePath(QStringLiteral("lagerbestandauswertung"));
    if (!auswertungsordner(ordner, QStringLiteral("lagerbestandauswertung.0001")))
        return 1;
    // The stage resets no globals, so the built-in keys loaded here stay valid for the rows made
    // below.
    StandardwerteLaden();
    Dialogs::install(std::make_unique<StilleDialoge>());
    auto buehne = std::make_unique<AuswertungsBuehne>();
    const QSqlDatabase db = Betrieb::datenbank();
    QList<qint64> artikel;
    // The same plant as in lagerbestandBench, made by the same routine. There the routine is
    // measured alone, here with the window and the print around it.
    lagerbewegungenAnlegen(db, artikel);
    // The sums come from one grouped statement and are painted with the names. The widths make up
    // 161 mm.
    const double bodenMs = pdfFloorMs(
        db,
        QStringLiteral("SELECT a.\"kürzel\", a.bezeichnung, s.n, s.m, s.t FROM (SELECT artikel, sum(Anzahl) AS n, "
                       "sum(mengeist) AS m, sum(mengeist * TM) AS t FROM Bewegungen WHERE Lagerbewegung = 1 AND Datum "
                       "<= '20240630' GROUP BY artikel) s JOIN Artikel a ON a.Lnummer = s.artikel ORDER BY "
                       "a.bezeichnung"),
        {25, 62, 22, 26, 26}, QDir(ordner).filePath(QStringLiteral("floor.pdf")));
    int rc = 1;
    double pdfMs = 0;
    {
        AusLagerbestand w;
        w.show();
        QCoreApplication::processEvents();
        // The evaluation has a single date field for its key date, the same day as in the floor.
        w.txtDatumVon->setValue(QStringLiteral("20240630"));
        pdfMs = timeMs([&] { rc = pdfExportieren(w) ? 0 : 1; }, 2);
    }
    buehne.reset();
    if (rc) {
        std::fprintf(stderr, "the stock evaluation wrote no PDF\n");
        return 1;
    }
    std::printf("%-40s %10.1f ms  floor %8.1f ms  ratio %.2f (%d articles, 500000 movements)\n",
                "stock on a key date to PDF", pdfMs, bodenMs, pdfMs / bodenMs, int(artikel.size()));
    return 0;
}

// The plant diary of a month holding 30,000 feeding rows of 60 articles among a year of them,
// exported as PDF from its window as a user presses the print button, against the bare SELECT of
// that month's rows plus one line a printed row painted on a QPdfWriter.
int betriebstagebuchBench(const QString &folder)
{
    // The number of articles decides how many rows the diary prints, the number of movements how
    // many it has to add up.
    const int artikelAnzahl = 60;
    const int imMonat = 30000;
    const QString ordner = QDir(folder).filePath(QStringLiteral("betriebstagebuch"));
    if (!auswertungsordner(ordner, QStringLiteral("betriebstagebuch.0001")))
        return 1;
    Dialogs::install(std::make_unique<StilleDialoge>());
    auto buehne = std::make_unique<AuswertungsBuehne>();
    const QSqlDatabase db = Betrieb::datenbank();
    {
        TransactionGuard tx(db);
        QSqlQuery a(db), b(db);
        QList<qint64> artikel;
        a.prepare(QStringLiteral("INSERT INTO Artikel (\"kürzel\", bezeichnung, aktiv, Komponente, Einheit) VALUES "
                                 "(?, ?, 1, 1, ?)"));
        for (int i = 0; i < artikelAnzahl; ++i) {
            a.addBindValue(QStringLiteral("BT%1").arg(i));
            a.addBindValue(QStringLiteral("Komponente %1").arg(i));
            a.addBindValue(g().StdLNrEinheiten);
            a.exec();
            artikel << a.lastInsertId().toLongLong();
        }
        b.prepare(
            QStringLiteral("INSERT INTO Bewegungen (Vorgang, Belegeart, Richtung, artikel, lagerstelle, Datum, "
                           "Zeit, Einheit, mengeist, Lagerbewegung) VALUES (?, 25, ?, ?, 1, ?, '000000', ?, ?, 1)"));
        QRandomGenerator rng(107);
        // Both directions of the year's feedings; the diary's month is March with 30,000 rows in.
        for (int i = 0; i < 12 * imMonat; ++i) {
            // The first 60,000 rows fall into March, half of them in each direction, so 30,000
            // have the direction that the diary counts. For the others a month from 1 to 11 is
            // drawn, and from 3 on it is moved up by one: 2 stays 2, 3 becomes 4, 11 becomes 12.
            // March gets no further rows in this way.
            int monat = 3;
            if (i >= imMonat * 2) {
                monat = 1 + rng.bounded(11);
                monat += monat >= 3 ? 1 : 0;
            }
            // Twenty rows in a row share a document number; no heads are created for them.
            b.addBindValue(i / 20);
            b.addBindValue(i % 2);
            b.addBindValue(artikel[rng.bounded(artikelAnzahl)]);
            // The day stays below 30 in February, which has 29 days in 2024, and runs to 30 in the
            // other months.
            b.addBindValue(QStringLiteral("2024%1%2")
                               .arg(monat, 2, 10, QChar(u'0'))
                               .arg(rng.bounded(1, monat == 2 ? 30 : 31), 2, 10, QChar(u'0')));
            b.addBindValue(g().StdLNrEinheiten);
            b.addBindValue(qint64(rng.bounded(1, 100000)) * 125);
            b.exec();
        }
        tx.commit();
    }
    // The month's rows with direction 1. The statement is timed and then run again to count the
    // rows for the output.
    const QString auswahl = QStringLiteral("SELECT artikel, Datum, Einheit, mengeist FROM Bewegungen WHERE Belegeart = "
                                           "25 AND Richtung = 1 AND Datum >= '20240301' AND Datum <= '20240331'");
    const double bareMs = timeMs([&] { drain(db, auswahl); });
    int zeilen = 0;
    {
        QSqlQuery q(db);
        Db::query(q, auswahl);
        while (q.next())
            ++zeilen;
    }
    // One painted line for each row the diary prints: every article twice.
    QString zeilenAbfrage = QStringLiteral("SELECT bezeichnung, 'kg', 1, 2, 3, 4, 5, 6, 7, 8 FROM Artikel WHERE "
                                           "\"kürzel\" LIKE 'BT%' UNION ALL SELECT bezeichnung, 'kg', 1, 2, 3, 4, 5, "
                                           "6, 7, 8 FROM Artikel WHERE \"kürzel\" LIKE 'BT%'");
    // Ten columns for each line, as in the diary. The numbers are constants, because the floor is
    // to paint the lines and not to compute them.
    const double paintMs = pdfFloorMs(db, zeilenAbfrage, {40, 10, 12, 12, 12, 12, 12, 12, 12, 12},
                                      QDir(ordner).filePath(QStringLiteral("floor.pdf")));
    int rc = 1;
    double datenMs = 0;
    double pdfMs = 0;
    {
        AusBetriebstagebuch w;
        w.show();
        QCoreApplication::processEvents();
        // Year and month are found by their value in the lists and not by their place, so the
        // order of the entries does not matter.
        w.cbojahr->setCurrentIndex(w.cbojahr->findData(2024));
        w.cbomonat->setCurrentIndex(w.cbomonat->findData(3));
        pdfMs = timeMs([&] { rc = pdfExportieren(w) ? 0 : 1; });
        // The data routine and every row's declaration, without the engine's pages (after a print,
        // so that the chosen template is set).
        datenMs = timeMs([&] {
            // The articles are searched once, then each of them is worked out twice, for the two
            // blocks of the diary. The loop moves through the report host's own data control, the
            // one that the print uses.
            w.ArtikelSuchen();
            for (int block = 0; block < 2; ++block)
                for (frmAus9().datLL1.moveFirst(); !frmAus9().datLL1.eof(); frmAus9().datLL1.moveNext())
                    w.DatBetriebstagebuch(frmAus9().datLL1.field(QStringLiteral("lnummer")).toLongLong(), block);
        });
        // The window reports here that it found nothing to print. An empty diary would give a fine
        // figure, so it counts as a failure.
        if (w.KeineDaten == 1)
            rc = 1;
    }
    buehne.reset();
    if (rc) {
        std::fprintf(stderr, "the plant diary wrote no PDF\n");
        return 1;
    }
    std::printf("%-40s %10.1f ms  SELECT   %8.1f ms  ratio %.2f (%d rows of the month, %d articles)\n",
                "plant diary, month's rows and fields", datenMs, bareMs, datenMs / bareMs, zeilen, artikelAnzahl);
    std::printf("%-40s %10.1f ms  floor %8.1f ms  ratio %.2f (%d rows of the month)\n", "plant diary of a month to PDF",
                pdfMs, bareMs + paintMs, pdfMs / (bareMs + paintMs), zeilen);
    return 0;
}
