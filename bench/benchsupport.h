// What the items of the bench share: timing, bare reads, silent dialogs, the program folders they
// start in and the plants they open.
#pragma once

#include "common/file.h"
#include "common/stockdocumenthead.h"
#include "common/upcalls.h"
#include "masterdata/artikel.h"
#include "masterdata/stamm.h"
#include "plant/upgrade.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/report/reportdialogs.h"
#include "platform/settingsstore.h"
#include "shell/mdi0.h"
#include "shell/start.h"
#include "support/silentdialogs.h"
#include "weighing/axlediagram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <map>
#include <vector>
#include <string>
#include <optional>

struct sqlite3;
class DataControl;
class QAbstractItemView;
class QStandardItemModel;
class vorgaenge1;

double timeMs(const std::function<void()> &f, int runs = 3);

// The calling thread's CPU time so far, in ms.
double threadCpuNowMs();

// While one lives, timeMs times by the calling thread's CPU time instead of the wall clock, so
// that a floor's timed part is measured as a figure of the GUI thread's CPU time is.
class ThreadCpuClock
{
public:
    ThreadCpuClock();
    ~ThreadCpuClock();
    ThreadCpuClock(const ThreadCpuClock &) = delete;
    ThreadCpuClock &operator=(const ThreadCpuClock &) = delete;

private:
    bool m_before;
};

// FERMO_BENCH_STATEMENTS set: the statements run on the plant's connection while it lives, with
// their count and their summed time, slowest first (on stderr, so the figures stay as they are).
class StatementProfile
{
public:
    StatementProfile();
    StatementProfile(const StatementProfile &) = delete;
    StatementProfile &operator=(const StatementProfile &) = delete;
    ~StatementProfile();
    void print(const QString &was) const;

private:
    static int profiled(unsigned kind, void *self, void *statement, void *);
    void charge(qint64 now);
    sqlite3 *handle = nullptr;
    QElapsedTimer clock;
    // The statements begun and not yet ended, in the order they began, each with the time
    // charged to it so far; the time since `ticked` belongs to the one begun last.
    std::vector<std::pair<void *, qint64>> open;
    qint64 ticked = 0;
    std::map<std::string, std::pair<int, double>> times;
};


// What a ratio sets a figure against: the floor (the bare statements that give the user the same
// rows, a plain widget where the program paints), or a yardstick that is no floor (another
// variant of our own code, the demo plant, a start, a device's own time).
enum class Against { Floor, Yardstick };

struct Comparison
{
    QString name; // what the figure is set against, as the line shows it ("bare SELECT", "demo")
    double ms = 0;
    Against kind = Against::Floor;
};

// Prints one line: `what` and its time, each comparison with its time and ratio, then `note`.
// A ratio to a floor below 0.9 means the floor does more than the program: the line says so.
// Every ratio is counted for the run's summary.
// `unit` names what the figures count where they are no times ("MB" for a peak of memory).
void ratioLine(const QString &what, double ms, const QList<Comparison> &against, const QString &note = {},
               const char *unit = "ms");

// A figure that could not be measured: a line whose ratio fails, counted outside the range, so
// that a reader of the ratios sees it.
void failedRatioLine(const QString &what, const QString &note = {});

// The process's peak of resident memory since the last resetPeakMemory(), in MB, so a print item
// reports its own peak beside its time; -1 where the system does not tell.
void resetPeakMemory();
double peakMemoryMb();
// "peak 66 MB", for a line's note.
QString peakNote();

// The run's count of the ratios printed: to a floor in [0.9, 3], below and above, and to a
// yardstick; nothing when no ratio was printed.
void ratioSummary();

void drain(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

extern const char *const Words[12];

// Answers every dialog at once, so a run never waits for a person.
class StilleDialoge : public SilentDialogs
{
public:
    StilleDialoge() : SilentDialogs("dialog during the start") {}
};

void schreiben(const QString &path, const QByteArray &content);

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
        Db::close(QStringLiteral("bench_demo"));
        completed(demo);
        for (const QString &v : Start::vorlagen())
            QFile::copy(demo, QDir(m_programm).filePath(v));
        if (!plant.isEmpty()) {
            QFile::remove(demo);
            QFile::copy(plant, demo);
            completed(demo);
        }
        QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(m_programm).filePath(QStringLiteral("texte.db")));
        m_ready = true;
    }

    // One start and one opening of the master-data window; nothing when the program did not start.
    // `imLauf` is what the session does before the program ends (a save).
    std::optional<StartFigures> run(const std::function<void()> &imLauf = {})
    {
        if (!m_ready)
            return std::nullopt;
        SettingsStore::instance().useFile(m_dir.filePath(QStringLiteral("settings.ini")));
        Dialogs::install(std::make_unique<StilleDialoge>());
        resetGlobals();
        resetUpcalls();
        g().Programmpfad = m_programm;
        g().installFolder = m_programm;
        schreiben(QDir(m_programm).filePath(QStringLiteral("PFAD.DAT")), m_daten.toUtf8() + "\r\n");
        schreiben(QDir(m_programm).filePath(QStringLiteral("FERMO.DAT")), "Demobetrieb.0001\r\n");
        schreiben(QDir(m_programm).filePath(QStringLiteral("SPRACHE.DAT")), "1\r\n");
        schreiben(QDir(m_programm).filePath(QStringLiteral("STATUS.DAT")), "0\r\n");
        Start::hooksInstallieren();
        StartFigures f;
        QElapsedTimer t;
        t.start();
        bool ok = Start::Main() && Start::hauptfenster() && Start::hauptfenster()->isVisible() &&
                  g().BenutzerName == u"-1" && !g().Druckername.isEmpty();
        f.start = t.nsecsElapsed() / 1e6;
        if (ok) {
            t.restart();
            stamm *s = stamm::oeffnen();
            ok = s && s->isVisible();
            f.masterData = t.nsecsElapsed() / 1e6;
        }
        if (ok && imLauf)
            imLauf();
        Start::zuruecksetzen();
        for (const QString &name : QSqlDatabase::connectionNames())
            Db::close(name);
        Dialogs::install(nullptr);
        return ok ? std::optional<StartFigures>(f) : std::nullopt;
    }

private:
    // What the start reads that a chain still being built may not make yet; a failing statement
    // means the chain has it already.
    static void completed(const QString &file)
    {
        Db::openExisting(file, QStringLiteral("bench_demo"));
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

    QTemporaryDir m_dir;
    QString m_programm;
    QString m_daten;
    bool m_ready = false;
};

double median(QList<double> values);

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

// The rows `q` has still to give drawn as a bare list on a QPdfWriter: their texts with QPainter,
// one column per width (in millimetres), 58 rows a page.
void drawRowsAsPdf(QSqlQuery &q, const QList<double> &widths, const QString &pdf);
// The same with each cell's text given by `cell` (the row as `q` stands on it, the column).
using CellText = std::function<QString(const QSqlQuery &q, int column)>;
void drawRowsAsPdf(QSqlQuery &q, const QList<double> &widths, const QString &pdf, const CellText &cell);
// The floor of a list printed as PDF: the rows of `select` read and their texts drawn with
// QPainter on a QPdfWriter in one loop, one column per width (in millimetres), 58 rows a page.
double pdfFloorMs(const QSqlDatabase &db, const QString &select, const QList<double> &widths, const QString &pdf);

// The bare statements that give the rows a list holds after its refresh, every value read: of a
// chunked list its first rows (and their count where the list took it), of any other the whole.
double listeBar(const DataControl *d, int runs = 3);

// `anzahl` entries of the activity log written bare as every entry is written: each an INSERT into
// the log file of the program folder, committed on its own. False when one could not be written.
bool protokollEintraegeBar(int anzahl);

// How many entries the activity log of the program folder holds (-1: it cannot be read).
int protokollZeilen();

// The same bare reading, untimed, for a floor made of several lists.
void listeBarLesen(const DataControl *d);

// The lists among `lists` with a statement and binds of their own: lists that share their rows
// are read once, and so once by their floor.
QList<const DataControl *> distinctLists(const QList<const DataControl *> &lists);

// What of a list's plain table a floor paints: all of it (a list coming on show), all of it with
// the scroll bars its grid shows (which a plain table only lays out at its next event loop
// pass, after the timed paint), or its rows' area with what the new rows made stale (the
// headings; a list on show read anew).
enum class Gemalt { Ganz, GanzMitLeisten, Zeilen };

// The same rows shown in a plain table the size of the list's grid `raster`, with the columns it
// shows (their fields, captions and widths), its header's filter cells and its footer, and
// painted: the floor of a list up to its first screen on show.
// `auch` is bare work of the same step run with the reading, inside the timed part.
double listeGemalt(const DataControl *d, const QAbstractItemView *raster, int runs = 3, Gemalt was = Gemalt::Ganz,
                   const std::function<void()> &auch = {});

// What the list read on its refresh (as listeBar reads it), read bare into `modell` as texts, at
// most `spalten` of their columns.
void listeInTafel(const DataControl *d, QStandardItemModel &modell, int spalten);

// The first `zeilen` rows of the list's statement read bare into `modell` as texts, at most
// `spalten` of their columns.
void zeilenInTafel(const DataControl *d, QStandardItemModel &modell, int zeilen, int spalten);

// The first `zeilen` rows of the list's statement, read bare and painted in a plain table the size
// of `raster` with its columns: the floor of a list whose rows are already read, of
// which only the rows in view are shown again (a list dropped down, a list after one row was saved).
double zeilenGemalt(const DataControl *d, const QAbstractItemView *raster, int zeilen, int runs = 3);

// The rows of bare statements painted as zeilenGemalt paints them (whole, or their rows' area):
// `abfrage` runs the statements on the query it is given and leaves it on the rows to show;
// false when it has none. Where `davor` is given, as many rows as it says come in above the rows
// read once they are in, the table keeping those in view (a list whose rows before its place
// are counted after it showed them).
double abfrageGemalt(const QAbstractItemView *raster, const std::function<bool(QSqlQuery &)> &abfrage, int runs = 3,
                     Gemalt was = Gemalt::Zeilen, const std::function<int()> &davor = {});

// Reads every value of every row, as a load does.
int readAll(QSqlQuery &q);

// A copy of the template database "Stammdaten Deutschland" as the open plant; false without one.
bool vorlageOeffnen(const QString &folder, const QString &datei);

// A stored document's head and rows as read back by key, and their bare insertion under another
// number in one transaction with one prepared statement each: the floor of a document save.
struct GelesenerBeleg
{
    QSqlRecord headRecord;
    QList<QSqlRecord> zeilen;
};

GelesenerBeleg belegLesen(const QSqlDatabase &db, qint64 key);

// The floor of a weighing's save: its row read by key and its remark written, bare, in one
// transaction.
void wiegungBarSpeichern(const QSqlDatabase &db, qint64 key, const QString &anmerkung);

// A weighing opened by key and saved, bare: the statements of the same rows. The weighing's row;
// the rows its look-ups show and the save reads for the costs and the price (vehicles, driver,
// address, article, field, storage place, assignment), each with the columns the program reads of
// it; the calibrations; the changed remark written with the change stamps, in one transaction.
void wiegungBarLadenSpeichern(const QSqlDatabase &db, qint64 key, const QString &anmerkung);

// The floor of a document load: its head and rows by key, read bare.
void belegBarLesen(const QSqlDatabase &db, qint64 key);

// The statements and values that insert a read document again, bare: what the save wrote into its
// head and rows (the fields a new row's defaults do not give), made before a timing so that the
// floor is the writing alone.
struct BareInsert
{
    QString headSql;
    QVariantList head;
    int numberAt = -1; // the head's number, bound anew for each insert
    QString rowSql;
    QList<QVariantList> rows;
    int headKeyAt = -1; // the rows' head key, the new head's
};

BareInsert bareInsertOf(const QSqlDatabase &db, const GelesenerBeleg &b);

// How a bare insert binds its values: through the database driver's query, or straight on the
// engine (as the documents' rows are written), without the driver's bookkeeping of each value.
enum class Binding { Driver, Engine };

void belegBarEinfuegen(const QSqlDatabase &db, const BareInsert &plan, double nummer,
                       Binding binding = Binding::Driver);

// The same with the plan made on the way.
void belegBarEinfuegen(const QSqlDatabase &db, const GelesenerBeleg &b, double nummer);

// The document editor's benches: a program folder of their own with the texts, silent dialogs
// and a plant made from the template.
bool editorAnlage(const QString &folder, const QString &name);

// The editor opened for an offer as the journal hands it over, and really activated.
vorgaenge1 *editorOeffnen(QMdiArea *flaeche, int aktion, qint64 key);

// Makes an editor the work area's active child window once more, so that it takes the journal's
// hand-over as when the user clicks into it.
void editorAktivieren(QMdiArea *flaeche, QWidget *w);

// 2,000 sales articles, 10 storage places (none a mixer) and 500,000 movements of 2024: first one
// stock-taking per article and place in January, then movements of other kinds, one in ten not
// counted for stock. The articles' keys go to `artikel`.
void lagerbewegungenAnlegen(const QSqlDatabase &db, QList<qint64> &artikel);

// A plant at version 0 with `rows` rows in each of its large tables upgraded through the whole
// chain (copy.0001 in `folder`), against one online copy of the upgraded file.
int upgradeBench(const QString &folder, int rows);
// The upgraded 100,000-row plant of this run in `folder`, made by the upgrade item when the run
// has not made it yet; empty when the upgrade failed.
QString upgradedPlant(const QString &folder);
