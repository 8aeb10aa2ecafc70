// Measures the data layer on a plant-sized table, the upgrade of a large plant and the start of
// the program. Run by hand: build/bench/fermo-bench
#include "common/upcalls.h"
#include "masterdata/stamm.h"
#include "plant/plantopening.h"
#include "plant/upgrade.h"
#include "platform/currency.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/settingsstore.h"
#include "shell/mdi0.h"
#include "shell/start.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double timeMs(const std::function<void()> &f, int runs = 3)
{
    double best = 1e100;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

void drain(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (DbError e = Db::query(q, sql, values)) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text));
        return;
    }
    while (q.next()) {
    }
}

const char *Words[] = {"Maissilage", "Grassilage", "Gülle", "Ölrettich", "Zuckerrüben", "Getreide",
                       "Äpfel",      "Straße",     "Mist",  "Roggen",    "Weizen",      "Übergabe"};

// Answers every dialog at once, so a run never waits for a person.
class StilleDialoge : public Dialogs
{
public:
    using Dialogs::message;
    Answer message(const Message &m) override
    {
        std::fprintf(stderr, "dialog during the start: %s\n", qPrintable(m.text));
        return m.buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return std::nullopt; }
    QString openFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
};

void schreiben(const QString &path, const QByteArray &content)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

struct StartFigures
{
    double start = -1;      // the start procedure to the shown main window
    double masterData = -1; // opening the master-data window in it
};

// From the start procedure to the shown main window with the demo plant open, and the opening
// of the master-data window; the medians of several runs in milliseconds, negative when the
// program did not start. `plant`, a plant file at the current version, takes the demo plant's
// place when given.
StartFigures startZeiten(int runs, const QString &plant = {})
{
    QTemporaryDir dir;
    const QString programm = dir.filePath(QStringLiteral("program"));
    const QString daten = dir.filePath(QStringLiteral("data"));
    QDir().mkpath(programm);
    QDir().mkpath(daten);
    const QString demo = QDir(daten).filePath(QStringLiteral("Demobetrieb.0001"));
    if (DbError e = Upgrade::createPlantAtVersion(demo, Upgrade::Registry::instance().currentVersion(),
                                                  QStringLiteral("bench_demo"))) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text));
        return {};
    }
    Db::close(QStringLiteral("bench_demo"));
    // What the start reads that a chain still being built may not make yet; a failing statement
    // means the chain has it already.
    const auto completed = [](const QString &file) {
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
    };
    completed(demo);
    for (const QString &v : Start::vorlagen())
        QFile::copy(demo, QDir(programm).filePath(v));
    if (!plant.isEmpty()) {
        QFile::remove(demo);
        QFile::copy(plant, demo);
        completed(demo);
    }
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(programm).filePath(QStringLiteral("texte.db")));
    SettingsStore::instance().useFile(dir.filePath(QStringLiteral("settings.ini")));
    Dialogs::install(std::make_unique<StilleDialoge>());

    QList<double> starts, masterData;
    for (int i = 0; i < runs; ++i) {
        resetGlobals();
        resetUpcalls();
        g().Programmpfad = programm;
        g().installFolder = programm;
        schreiben(QDir(programm).filePath(QStringLiteral("PFAD.DAT")), daten.toUtf8() + "\r\n");
        schreiben(QDir(programm).filePath(QStringLiteral("FERMO.DAT")), "Demobetrieb.0001\r\n");
        schreiben(QDir(programm).filePath(QStringLiteral("SPRACHE.DAT")), "1\r\n");
        schreiben(QDir(programm).filePath(QStringLiteral("STATUS.DAT")), "0\r\n");
        Start::hooksInstallieren();
        QElapsedTimer t;
        t.start();
        bool ok = Start::Main() && Start::hauptfenster() && Start::hauptfenster()->isVisible() &&
                  g().BenutzerName == u"-1" && !g().Druckername.isEmpty();
        starts << t.nsecsElapsed() / 1e6;
        if (ok) {
            t.restart();
            stamm *s = stamm::oeffnen();
            ok = s && s->isVisible();
            masterData << t.nsecsElapsed() / 1e6;
        }
        Start::zuruecksetzen();
        for (const QString &name : QSqlDatabase::connectionNames())
            Db::close(name);
        if (!ok)
            return {};
    }
    Dialogs::install(nullptr);
    std::sort(starts.begin(), starts.end());
    std::sort(masterData.begin(), masterData.end());
    return {starts[starts.size() / 2], masterData[masterData.size() / 2]};
}

// Start and the master-data window on the upgraded 100,000-row plant against the same on the
// demo plant, measured in the same run.
void plantSizeBench(const QString &bigPlant)
{
    const int runs = 7;
    const StartFigures demo = startZeiten(runs);
    const StartFigures big = startZeiten(runs, bigPlant);
    if (demo.start < 0 || big.start < 0) {
        std::printf("%-40s did not start\n", "start, 100,000-row plant");
        return;
    }
    std::printf("%-40s %10.1f ms  demo     %8.1f ms  ratio %.2f\n", "start, 100,000-row plant", big.start, demo.start,
                big.start / demo.start);
    std::printf("%-40s %10.1f ms  demo     %8.1f ms  ratio %.2f\n", "master-data window, 100,000-row plant",
                big.masterData, demo.masterData, big.masterData / demo.masterData);
}

void printPhases(const Schema::PhaseTimes &p)
{
    std::printf("  row passes %10.1f ms  structure %10.1f ms  key checks %8.1f ms  commits %8.1f ms\n", p.rowPasses,
                p.structure, p.keyChecks, p.commits);
    auto steps = p.steps;
    double sum = 0;
    for (const auto &s : steps)
        sum += s.first;
    std::printf("  %d steps %10.1f ms\n", int(steps.size()), sum);
    std::sort(steps.begin(), steps.end(), std::greater<>());
    for (int i = 0; i < steps.size() && i < 12; ++i)
        std::printf("    step %3d %10.1f ms\n", steps[i].second, steps[i].first);
}

// FERMO_BENCH_STEPS=1: the same upgrade one step at a time (the way a failed jump is redone), with
// its phases and its slowest steps.
int upgradeStepByStep(const QString &base, const QString &copy)
{
    const QString conn = QStringLiteral("steps");
    QFile::copy(base, copy);
    Db::openExisting(copy, conn);
    Schema::PhaseTimes times;
    Schema::collectPhaseTimes(&times);
    std::optional<Upgrade::Failure> failure;
    QElapsedTimer t;
    t.start();
    for (int v = 1; v <= Upgrade::Registry::instance().currentVersion() && !failure; ++v)
        failure = Upgrade::runChain(Db::connection(conn), v, copy);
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
    const QString folder = QFileInfo(plant).absolutePath();
    const QString conn = QStringLiteral("compaction");
    QList<double> plain, compaction;
    for (int i = 0; i < 3; ++i) {
        const QString copy = folder + QStringLiteral("/plain.0001");
        QFile::remove(copy);
        Db::openExisting(plant, conn);
        QElapsedTimer t;
        t.start();
        if (DbError e = Db::exec(Db::connection(conn), QStringLiteral("VACUUM INTO ?"), {copy}))
            std::fprintf(stderr, "%s\n", qPrintable(e.text));
        plain << t.nsecsElapsed() / 1e6;
        Db::close(conn);
        QFile::remove(copy);

        resetGlobals();
        g().Datenpfad = folder;
        g().Betriebsdatei = QFileInfo(plant).fileName();
        t.restart();
        if (DbError e = DatenbankKompaktieren())
            std::fprintf(stderr, "%s\n", qPrintable(e.text));
        compaction << t.nsecsElapsed() / 1e6;
    }
    std::sort(plain.begin(), plain.end());
    std::sort(compaction.begin(), compaction.end());
    std::printf("%-40s %10.1f ms  VACUUM INTO %6.1f ms  ratio %.2f\n", "compaction, 100,000-row plant", compaction[1],
                plain[1], compaction[1] / plain[1]);
}

// A plant at version 0 with `rows` rows in each of its large tables, upgraded through the whole
// chain, against one online copy of the upgraded file (the cost of rewriting it once).
int upgradeBench(const QString &folder, int rows)
{
    const QString base = folder + QStringLiteral("/v0.0001");
    const QString conn = QStringLiteral("upgrade");
    if (DbError e = Upgrade::createPlantAtVersion(base, 0, conn)) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text));
        return 1;
    }
    {
        const QSqlDatabase db = Db::connection(conn);
        TransactionGuard tx(db);
        QRandomGenerator rng(7);
        QSqlQuery head(db), line(db), weighing(db);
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
            const QString date = QStringLiteral("2024%1%2")
                                     .arg(rng.bounded(1, 13), 2, 10, QChar(u'0'))
                                     .arg(rng.bounded(1, 29), 2, 10, QChar(u'0'));
            const QString word = QString::fromUtf8(Words[rng.bounded(12)]);
            const QVariant amount = Currency::fromRaw(qint64(rng.bounded(100000000))).toSql();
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
    vacuumInto(base, copy);
    const bool phases = qEnvironmentVariableIsSet("FERMO_BENCH_STEPS");
    Schema::PhaseTimes times;
    Db::openExisting(copy, conn);
    Schema::collectPhaseTimes(phases ? &times : nullptr);
    QElapsedTimer t;
    t.start();
    const auto failure = Upgrade::runChain(Db::connection(conn), 1 << 30, copy);
    const double upgradeMs = t.nsecsElapsed() / 1e6;
    Schema::collectPhaseTimes(nullptr);
    const int reached = Upgrade::storedVersion(Db::connection(conn)).value_or(-1);
    Db::close(conn);
    if (failure) {
        std::fprintf(stderr, "step %d: %s\n", failure->version, qPrintable(failure->error.text));
        return 1;
    }
    const double vacuumMs = vacuumInto(copy, folder + QStringLiteral("/upgraded.0001"));
    std::printf("%-40s %10.1f ms  VACUUM INTO %6.1f ms  ratio %.2f (version %d, %d rows in 3 tables, %.0f MB)\n",
                "upgrade from version 0", upgradeMs, vacuumMs, upgradeMs / vacuumMs, reached, rows,
                QFileInfo(copy).size() / 1e6);
    if (phases) {
        printPhases(times);
        return upgradeStepByStep(base, folder + QStringLiteral("/steps.0001"));
    }
    return 0;
}

} // namespace

int run();

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rc = run();
    for (const QString &name : QSqlDatabase::connectionNames())
        Db::close(name);
    return rc;
}

int run()
{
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
    const double insertMs = timeMs(
        [&] {
            TransactionGuard tx(ours);
            QSqlQuery q(ours);
            q.prepare(QStringLiteral("INSERT INTO Bewegungen (Bezeichnung, Datum, Menge, Betrag) VALUES (?,?,?,?)"));
            for (int i = 0; i < rows; ++i) {
                const QString name =
                    QString::fromUtf8(Words[rng.bounded(12)]) + u' ' + QString::number(rng.bounded(1000));
                q.bindValue(0, i % 3 ? name : name.toUpper());
                q.bindValue(1, QStringLiteral("2026%1%2")
                                   .arg(rng.bounded(1, 13), 2, 10, QChar(u'0'))
                                   .arg(rng.bounded(1, 29), 2, 10, QChar(u'0')));
                q.bindValue(2, Currency::fromRaw(qint64(rng.bounded(100000000))).toSql());
                q.bindValue(3, Currency::fromRaw(qint64(rng.bounded(1000000000)) * 100).toSql());
                q.exec();
            }
            tx.commit();
        },
        1);

    // The same file through a connection with SQLite's own LIKE and no collation of ours.
    QSqlDatabase builtin = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("builtin"));
    builtin.setDatabaseName(path);
    builtin.open();

    const QString likeSql = QStringLiteral("SELECT lnummer FROM Bewegungen WHERE Bezeichnung LIKE ? ESCAPE '\\'");
    const QVariantList likeArg{Db::likePrefixPattern(QStringLiteral("mais"))};
    const double likeOurs = timeMs([&] { drain(ours, likeSql, likeArg); });
    const double likeBuiltin = timeMs([&] { drain(builtin, likeSql, likeArg); });
    const double sortOurs = timeMs(
        [&] { drain(ours, QStringLiteral("SELECT Bezeichnung FROM Bewegungen ORDER BY Bezeichnung COLLATE DE")); });
    const double sortBinary = timeMs(
        [&] { drain(ours, QStringLiteral("SELECT Bezeichnung FROM Bewegungen ORDER BY Bezeichnung COLLATE BINARY")); });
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
    const int startRuns = 7;
    const double start = startZeiten(startRuns).start;
    if (start < 0)
        std::printf("%-40s did not start\n", "start to the shown main window");
    else
        std::printf("%-40s %10.1f ms  (median of %d, offscreen)\n", "start to the shown main window", start, startRuns);
    if (const int rc = upgradeBench(dir.path(), rows))
        return rc;
    plantSizeBench(dir.filePath(QStringLiteral("copy.0001")));
    compactionBench(dir.filePath(QStringLiteral("copy.0001")));
    return 0;
}
