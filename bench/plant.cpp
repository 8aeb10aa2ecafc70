// The upgrade chain, the start and the compaction on a plant of 100,000 rows.
#include "benchsupport.h"
#include "registry.h"

#include "common/plantdb.h"
#include "masterdata/artikel.h"
#include "plant/plantcheck.h"
#include "plant/plantopening.h"
#include "plant/schema.h"
#include "plant/upgrade.h"
#include "platform/currency.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "weighing/wiegungen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <tuple>

namespace {

// Start and the master-data window on the upgraded 100,000-row plant against the same on the
// demo plant, the runs of the two taking turns so that both meet the same load of the machine.
// The first start on the upgraded plant makes the indexes of the lists; it is left out.
void plantSizeBench(const QString &bigPlant)
{
    const int runs = 9;
    StartPlace demo, big(bigPlant);
    QList<double> starts[2], masterData[2];
    bool ok = bool(big.run());
    for (int i = 0; i < runs && ok; ++i) {
        int n = 0;
        for (StartPlace *place : {&demo, &big}) {
            const auto f = place->run();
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
    ratioLine(QStringLiteral("start, 100,000-row plant"), median(starts[1]),
              {{QStringLiteral("demo"), median(starts[0]), Against::Yardstick}});
    ratioLine(QStringLiteral("master-data window, 100,000-row plant"), median(masterData[1]),
              {{QStringLiteral("demo"), median(masterData[0]), Against::Yardstick}});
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

// FERMO_BENCH_STATEMENTS=N: every statement of the chain that takes N ms or more, with its time.
int statementProfile(unsigned, void *threshold, void *statement, void *nanoseconds)
{
    const double ms = *static_cast<sqlite3_int64 *>(nanoseconds) / 1e6;
    if (ms >= *static_cast<double *>(threshold)) {
        char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
        std::printf("  %9.1f ms  %.160s\n", ms, sql ? sql : sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
        sqlite3_free(sql);
    }
    return 0;
}

// The explicit indexes of the plant at `path`.
int indexCount(const QString &path)
{
    const QString conn = QStringLiteral("index_count");
    int n = -1;
    if (!Db::openExisting(path, conn, Db::Options{true})) {
        QSqlQuery q(Db::connection(conn));
        if (q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL")) &&
            q.next())
            n = q.value(0).toInt();
    }
    Db::close(conn);
    return n;
}

// The plant file the whole opening leaves in `folder` (its last run).
QString openedPlant(const QString &folder)
{
    return folder + QStringLiteral("/open.0001");
}

// What the opening of a plant at version 0 does before its settings are read, as the program
// opens it: the check of every page, the chain, the widened fields and the added fields, the
// speed indexes handed to the thread that makes them afterwards. Its time, or -1; `later` gets
// how much longer the speed indexes took. With `inPlace` another workstation holds the plant, and
// the chain runs on the plant itself.
double wholeOpening(const QString &base, const QString &folder, bool inPlace = false, double *later = nullptr)
{
    const QString plant = openedPlant(folder);
    QFile::remove(plant);
    if (!QFile::copy(base, plant))
        return -1;
    QFile::setPermissions(plant, QFile::permissions(plant) | QFile::WriteOwner);
    resetGlobals();
    g().Datenpfad = folder;
    g().Betriebsdatei = QFileInfo(plant).fileName();
    QElapsedTimer t;
    t.start();
    DbError e;
    Upgrade::Outcome o = Upgrade::Outcome::Completed;
    // The chain runs while the plant is still being checked, in a copy or, where another
    // workstation holds the plant, on the plant itself.
    std::unique_ptr<FileLock> elsewhere;
    if (inPlace) {
        elsewhere = std::make_unique<FileLock>(FileLock::lockFileFor(QFileInfo(plant).absoluteFilePath()));
        if (elsewhere->lock(FileLock::Mode::Shared) != FileLock::Result::Locked)
            return -1;
    }
    std::unique_ptr<PlantCheck::PageCheck> check;
    {
        const QSqlDatabase db = PlantDb::plantDatabase(&e);
        if (!e)
            e = PlantCheck::soundPlant(db, plant, nullptr, &check);
    }
    if (!e)
        o = betriebAnpassen(plant, check.get());
    check.reset();
    elsewhere.reset();
    if (!e && o != Upgrade::Outcome::Completed)
        e = DbError::make(DbError::Kind::Other, 0, QStringLiteral("the chain did not complete"));
    const QSqlDatabase opened = e ? QSqlDatabase() : PlantDb::plantDatabase(&e);
    if (!e && Upgrade::storedVersion(opened).value_or(0) >= Upgrade::Registry::instance().currentVersion()) {
        Upgrade::ensureAddedFields(opened);
        Upgrade::speedIndexesLater(opened, plant);
    }
    const double ms = t.nsecsElapsed() / 1e6;
    // The speed indexes made afterwards, while the plant is open.
    if (later) {
        Db::waitForLater(plant);
        *later = t.nsecsElapsed() / 1e6 - ms;
    }
    PlantDb::schliessen();
    if (e) {
        std::fprintf(stderr, "opening: %s\n", qPrintable(e.text));
        return -1;
    }
    return ms;
}

// A new file in the structure of `upgraded` (the plant as the chain or the whole opening leaves
// it) with the rows of `rows`, attached and only read: every table's rows copied across once (the
// fields both have), the indexes built once, one sync. From `upgraded` itself it is the floor of
// any upgrade: the rows the user then has, written once; what it leaves out is the upgrade's own
// work on the rows, the values of the new fields computed from other rows and tables. From the
// version-0 file it is no floor: it writes fewer and emptier rows than any upgrade must write.
double onePassFloor(const QString &rows, const QString &upgraded, const QString &target)
{
    QList<std::pair<QString, QString>> objects; // type, sql
    QStringList tables;
    {
        const QString read = QStringLiteral("floor_structure");
        Db::openExisting(upgraded, read, Db::Options{true});
        QSqlQuery q(Db::connection(read));
        q.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE "
                              "'sqlite\\_%' ESCAPE '\\' AND type IN ('table', 'index') ORDER BY rowid"));
        while (q.next()) {
            objects.append({q.value(0).toString(), q.value(2).toString()});
            if (q.value(0).toString() == u"table")
                tables << q.value(1).toString();
        }
        // An index whose first field holds one value in every row (a field the rows lack or
        // leave empty, or one that names the same row throughout) takes the rows in their order while they are copied,
        // more cheaply than a scan and sort of the table after them.
        Db::exec(Db::connection(read), QStringLiteral("ATTACH DATABASE ? AS alt"), {rows});
        for (auto &[type, sql] : objects) {
            if (type != u"index")
                continue;
            QSqlQuery i(Db::connection(read));
            i.exec(QStringLiteral("SELECT m.tbl_name, (SELECT name FROM pragma_index_info(m.name) WHERE seqno = 0) "
                                  "FROM sqlite_master m WHERE m.sql = '%1'")
                       .arg(QString(sql).replace(u'\'', QStringLiteral("''"))));
            if (!i.next())
                continue;
            const QString table = i.value(0).toString(), field = i.value(1).toString();
            QSqlQuery o(Db::connection(read));
            o.prepare(QStringLiteral("SELECT 1 FROM pragma_table_info(?, 'alt') WHERE name = ? COLLATE NOCASE"));
            o.addBindValue(table);
            o.addBindValue(field);
            o.exec();
            bool one = !o.next();
            if (!one) {
                o.exec(QStringLiteral("SELECT count(DISTINCT %1) <= 1 FROM alt.%2").arg(quoted(field), quoted(table)));
                one = o.next() && o.value(0).toBool();
            }
            if (one)
                type = QStringLiteral("early");
        }
        q.finish();
        Db::close(read);
    }
    const QString conn = QStringLiteral("floor");
    QElapsedTimer t;
    t.start();
    if (DbError e = Db::create(target, conn)) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text));
        return -1;
    }
    {
        const QSqlDatabase db = Db::connection(conn);
        // The rows of a sound plant pass their checks already: none of them is made again.
        for (const char *sql :
             {"PRAGMA journal_mode = OFF", "PRAGMA synchronous = OFF", "PRAGMA foreign_keys = OFF",
              "PRAGMA ignore_check_constraints = ON", "PRAGMA cache_size = -262144", "PRAGMA temp_store = MEMORY"})
            Db::exec(db, QString::fromLatin1(sql));
        Db::exec(db, QStringLiteral("ATTACH DATABASE ? AS alt"), {rows});
        QSqlQuery q(db);
        q.exec(QStringLiteral("BEGIN"));
        for (const auto &[type, sql] : std::as_const(objects))
            if (type == u"table" && !q.exec(sql))
                std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        for (const auto &[type, sql] : std::as_const(objects))
            if (type == u"early" && !q.exec(sql))
                std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        for (const QString &table : std::as_const(tables)) {
            QStringList own, old;
            q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?, 'alt')"));
            q.addBindValue(table);
            q.exec();
            while (q.next())
                old << q.value(0).toString().toLower();
            q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?, 'main')"));
            q.addBindValue(table);
            q.exec();
            while (q.next())
                if (old.contains(q.value(0).toString().toLower()))
                    own << quoted(q.value(0).toString());
            if (own.isEmpty())
                continue;
            if (!q.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM alt.%1")
                            .arg(quoted(table), own.join(QStringLiteral(", ")))))
                std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        }
        for (const auto &[type, sql] : std::as_const(objects))
            if (type == u"index" && !q.exec(sql))
                std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        q.exec(QStringLiteral("COMMIT"));
        q.finish();
        Db::exec(db, QStringLiteral("DETACH DATABASE alt"));
    }
    Db::close(conn);
    // The one sync.
    const int fd = ::open(QFile::encodeName(target).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return t.nsecsElapsed() / 1e6;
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
    // As the chain goes when a jump failed: each step checks the keys of what it changed, the
    // last one every key.
    const int last = Upgrade::Registry::instance().currentVersion() - 1;
    for (int v = 0; v <= last && !failure; ++v)
        failure =
            Upgrade::runStep(Db::connection(conn), *Upgrade::Registry::instance().step(v), copy,
                             v == last ? Schema::Transaction::KeyCheck::All : Schema::Transaction::KeyCheck::Changed);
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
    ratioLine(QStringLiteral("compaction, 100,000-row plant"), median(compaction),
              {{QStringLiteral("VACUUM INTO"), median(plain)}});
}

int plantSizeItem(const QString &folder)
{
    const QString plant = upgradedPlant(folder);
    if (plant.isEmpty())
        return 1;
    plantSizeBench(plant);
    return 0;
}

int compactionItem(const QString &folder)
{
    const QString plant = upgradedPlant(folder);
    if (plant.isEmpty())
        return 1;
    compactionBench(plant);
    return 0;
}

// The rows the generator wrote into `base` to make `made`: per table those of `made` that `base`
// does not hold as they are (new rows and rows it changed), with their columns. Read before the
// floor runs, as a generator knows its values before it writes them.
struct WrittenTable
{
    QString name;
    QStringList columns;
    QList<QVariantList> rows;    // new rows: their values
    QList<QVariantList> changed; // rows of the base changed: their values, then their rowid
};

std::optional<QList<WrittenTable>> writtenRows(const QString &base, const QString &made)
{
    const QString conn = QStringLiteral("demo_plants_rows");
    std::optional<QList<WrittenTable>> tables;
    if (const DbError e = Db::openExisting(base, conn, Db::Options{true})) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text));
        return tables;
    }
    {
        const QSqlDatabase db = Db::connection(conn);
        QSqlQuery q(db);
        if (!Db::exec(db, QStringLiteral("ATTACH DATABASE ? AS made"), {made}) &&
            q.exec(QStringLiteral("SELECT name FROM made.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                                  "ORDER BY rowid"))) {
            tables.emplace();
            while (q.next())
                tables->append({q.value(0).toString(), {}, {}, {}});
            for (WrittenTable &t : *tables) {
                QSqlQuery r(db);
                r.setForwardOnly(true);
                if (!r.exec(QStringLiteral("SELECT m.*, m.rowid IN (SELECT rowid FROM main.\"%1\"), m.rowid FROM "
                                           "made.\"%1\" m WHERE m.rowid IN (SELECT rowid FROM (SELECT rowid, * FROM "
                                           "made.\"%1\" EXCEPT SELECT rowid, * FROM main.\"%1\"))")
                                .arg(t.name))) {
                    std::fprintf(stderr, "%s: %s\n", qPrintable(t.name), qPrintable(r.lastError().text()));
                    tables.reset();
                    break;
                }
                const QSqlRecord rec = r.record();
                const int n = rec.count() - 2;
                for (int i = 0; i < n; ++i)
                    t.columns << rec.fieldName(i);
                while (r.next()) {
                    QVariantList row;
                    for (int i = 0; i < n; ++i)
                        row << r.value(i);
                    if (r.value(n).toInt() == 1) {
                        row << r.value(n + 1);
                        t.changed << row;
                    } else {
                        t.rows << row;
                    }
                }
            }
        }
    }
    Db::close(conn);
    return tables;
}

// What making a demo plant must do at least, in ms: start a process of the generator's kind (the
// generator itself, asked without arguments), copy its base and open the copy, and write each row
// the generator wrote with a statement prepared once per table and the row's values bound, all in
// one transaction. `rows` gets the number of rows written.
double demoPlantFloor(const QString &base, const QList<WrittenTable> &tables, const QString &bare, qint64 *rows)
{
    QElapsedTimer t;
    t.start();
    {
        QProcess p;
        p.start(QStringLiteral(FERMO_MAKE_PLANT), {});
        p.waitForFinished(-1);
    }
    QFile::remove(bare);
    if (!QFile::copy(base, bare))
        return -1;
    QFile::setPermissions(bare, QFile::permissions(bare) | QFile::WriteOwner);
    const QString conn = QStringLiteral("demo_plants_floor");
    if (const DbError e = Db::openExisting(bare, conn)) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text));
        return -1;
    }
    *rows = 0;
    bool ok = true;
    {
        const QSqlDatabase db = Db::connection(conn);
        // The generator writes a row after those it names; the tables here come in another order.
        ok = !Db::exec(db, QStringLiteral("BEGIN")) && !Db::exec(db, QStringLiteral("PRAGMA defer_foreign_keys = ON"));
        const auto write = [&](const WrittenTable &w, const QList<QVariantList> &values, const QString &sql) {
            if (values.isEmpty() || !ok)
                return;
            QSqlQuery q(db);
            ok = q.prepare(sql);
            for (const QVariantList &row : values) {
                for (int i = 0; i < row.size(); ++i)
                    q.bindValue(i, row[i]);
                ok = ok && q.exec();
                ++*rows;
            }
            if (!ok)
                std::fprintf(stderr, "%s: %s\n", qPrintable(w.name), qPrintable(q.lastError().text()));
        };
        for (const WrittenTable &w : tables) {
            QStringList names;
            for (const QString &c : w.columns)
                names << Db::quotedName(c);
            write(w, w.changed,
                  QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(Db::quotedName(w.name), names.join(" = ?, ")));
            write(w, w.rows,
                  QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(Db::quotedName(w.name), names.join(u','),
                           QStringLiteral("?,").repeated(w.columns.size()).chopped(1)));
        }
        ok = !Db::exec(db, QStringLiteral("COMMIT")) && ok;
    }
    Db::close(conn);
    return ok ? t.nsecsElapsed() / 1e6 : -1;
}

// The two demo plants made as the build makes them (the median of three runs of the generator)
// against what making them must do at least (demoPlantFloor, the median of three runs). The bare
// copy of their rows into the base (one INSERT ... SELECT per table in one transaction) is printed
// as a yardstick: it starts no process, reads no template and binds no value.
int demoPlantsItem(const QString &folder)
{
    const QDir install(QStringLiteral(FERMO_TEMPLATE_FOLDER));
    const QList<std::pair<QString, QString>> plants{
        {QStringLiteral("demo"), QStringLiteral("Stammdaten Biogas Deutschland.0000")},
        {QStringLiteral("trade"), QStringLiteral("Stammdaten Deutschland.0000")}};
    for (const auto &[scale, basis] : plants) {
        const QString base = install.filePath(basis);
        const QString made = QDir(folder).filePath(scale + QStringLiteral(".0001"));
        QList<double> runs;
        for (int i = 0; i < 3; ++i) {
            QProcess p;
            QElapsedTimer t;
            t.start();
            p.start(QStringLiteral(FERMO_MAKE_PLANT), {scale, base, made});
            if (!p.waitForFinished(-1) || p.exitCode() != 0) {
                std::fprintf(stderr, "demo-plants: %s\n", p.readAllStandardError().constData());
                return 1;
            }
            runs << t.nsecsElapsed() / 1e6;
        }
        const QString bare = QDir(folder).filePath(scale + QStringLiteral("-bare.0001"));
        const std::optional<QList<WrittenTable>> written = writtenRows(base, made);
        if (!written)
            return 1;
        QList<double> floors;
        qint64 writtenCount = 0;
        for (int i = 0; i < 3; ++i) {
            const double ms = demoPlantFloor(base, *written, bare, &writtenCount);
            if (ms < 0)
                return 1;
            floors << ms;
        }
        QFile::remove(bare);
        if (!QFile::copy(base, bare))
            return 1;
        QFile::setPermissions(bare, QFile::permissions(bare) | QFile::WriteOwner);
        const QString conn = QStringLiteral("demo_plants_bare");
        double bareMs = -1;
        qint64 rows = 0;
        {
            if (const DbError e = Db::openExisting(bare, conn)) {
                std::fprintf(stderr, "%s\n", qPrintable(e.text));
                return 1;
            }
            const QSqlDatabase db = Db::connection(conn);
            QSqlQuery q(db);
            if (Db::exec(db, QStringLiteral("ATTACH DATABASE ? AS made"), {made}))
                return 1;
            QStringList tables;
            q.exec(QStringLiteral("SELECT name FROM made.sqlite_master WHERE type = 'table'"));
            while (q.next())
                tables << q.value(0).toString();
            for (const QString &t : std::as_const(tables)) {
                q.exec(QStringLiteral("SELECT count(*) FROM made.\"%1\"").arg(t));
                rows += q.next() ? q.value(0).toLongLong() : 0;
            }
            QElapsedTimer t;
            t.start();
            q.exec(QStringLiteral("BEGIN"));
            for (const QString &table : std::as_const(tables))
                q.exec(QStringLiteral("INSERT OR IGNORE INTO main.\"%1\" SELECT * FROM made.\"%1\"").arg(table));
            q.exec(QStringLiteral("COMMIT"));
            bareMs = t.nsecsElapsed() / 1e6;
            q.finish();
        }
        Db::close(conn);
        ratioLine(scale + QStringLiteral(" plant made by the generator"), median(runs),
                  {{QStringLiteral("start, copy, rows bound"), median(floors)},
                   {QStringLiteral("bare copy of its rows"), bareMs, Against::Yardstick}},
                  QStringLiteral("(%1 rows written, %2 in the plant)").arg(writtenCount).arg(rows));
    }
    return 0;
}

[[maybe_unused]] const bool registered = Bench::add(
    QStringLiteral("plant"),
    {
        {QStringLiteral("upgrade"),
         QStringLiteral("a 100,000-row plant at version 0 upgraded through the whole chain against VACUUM INTO"),
         [](const QString &folder) { return upgradeBench(folder, 100000); }},
        {QStringLiteral("plant-size"),
         QStringLiteral("start and the master-data window on the upgraded 100,000-row plant against the demo plant"),
         plantSizeItem},
        {QStringLiteral("compaction"),
         QStringLiteral("the compaction of the upgraded 100,000-row plant against one VACUUM INTO"), compactionItem},
        {QStringLiteral("demo-plants"),
         QStringLiteral("the biogas and the trade demo plant made by the generator against a bare copy of their rows"),
         demoPlantsItem},
    });

} // namespace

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

    // The chain works on a copy. Its floor is the rows of its three big tables written once in their
    // upgraded shape; an online copy of the file it produces and one of the user's version-0 file
    // are printed beside it as yardsticks only: a copy moves pages and changes no row.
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
    const double v0Ms = vacuumInto(base, copy);
    const bool phases = qEnvironmentVariableIsSet("FERMO_BENCH_STEPS");
    Schema::PhaseTimes times;
    Db::openExisting(copy, conn);
    Schema::collectPhaseTimes(phases ? &times : nullptr);
    static double threshold = 0;
    if (qEnvironmentVariableIsSet("FERMO_BENCH_STATEMENTS")) {
        threshold = qEnvironmentVariable("FERMO_BENCH_STATEMENTS").toDouble();
        sqlite3_trace_v2(Db::rawHandle(Db::connection(conn)), SQLITE_TRACE_PROFILE, statementProfile, &threshold);
    }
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
    const QString upgraded = folder + QStringLiteral("/upgraded.0001");
    const double vacuumMs = vacuumInto(copy, upgraded);
    // What the chain cannot do without: every row of its three big tables written once more in
    // their upgraded shape, in one transaction, without their indexes.
    double rewriteMs = 0;
    {
        Db::openExisting(upgraded, conn);
        const QSqlDatabase db = Db::connection(conn);
        // As the chain's own transaction: a larger page cache and no key checks of each row.
        Db::exec(db, QStringLiteral("PRAGMA cache_size = -262144"));
        Db::exec(db, QStringLiteral("PRAGMA foreign_keys = OFF"));
        QElapsedTimer r;
        r.start();
        TransactionGuard tx(db);
        for (const QString &table :
             {QStringLiteral("Vorgänge"), QStringLiteral("Bewegungen"), QStringLiteral("Wiegungen")})
            for (const QString &sql :
                 {QStringLiteral("CREATE TABLE bench_rewrite AS SELECT * FROM %1"), QStringLiteral("DROP TABLE %1"),
                  QStringLiteral("ALTER TABLE bench_rewrite RENAME TO %1")})
                if (DbError e = Db::exec(db, sql.arg(quoted(table))))
                    std::fprintf(stderr, "%s\n", qPrintable(e.text));
        if (DbError e = tx.commit())
            std::fprintf(stderr, "%s\n", qPrintable(e.text));
        rewriteMs = r.nsecsElapsed() / 1e6;
        Db::close(conn);
    }
    // The chain and the whole opening again, taking turns with the floors, so that all of them
    // meet the same load of the machine; five turns, as a loaded machine spreads single runs
    // widely. Two floors: the rows the chain leaves in its structure (its indexes), and those the
    // whole opening leaves in its structure (the speed indexes and added fields as well).
    constexpr int Turns = 5;
    // The floor into the opened structure builds the speed indexes the opening leaves to the
    // time after it: it is set against the opening with them.
    QList<double> chains{upgradeMs}, openings, inPlace, floors, openedFloors, v0Floors, laterIndexes, openingsWhole,
        inPlaceWhole;
    for (int i = 0; i < Turns; ++i) {
        double later = 0;
        if (const double ms = wholeOpening(base, folder, true, &later); ms >= 0) {
            inPlace << ms;
            inPlaceWhole << ms + later;
        }
        if (const double ms = wholeOpening(base, folder, false, &later); ms >= 0) {
            openings << ms;
            openingsWhole << ms + later;
            laterIndexes << later;
        }
        const QString floorFile = folder + QStringLiteral("/floor.0001");
        for (auto [rows, structure, into] :
             {std::tuple{copy, copy, &floors}, std::tuple{openedPlant(folder), openedPlant(folder), &openedFloors},
              std::tuple{base, copy, &v0Floors}}) {
            QFile::remove(floorFile);
            *into << onePassFloor(rows, structure, floorFile);
        }
        QFile::remove(floorFile);
        if (i == Turns - 1)
            break;
        const QString again = folder + QStringLiteral("/chain.0001");
        QFile::remove(again);
        vacuumInto(base, again);
        Db::openExisting(again, conn);
        QElapsedTimer c;
        c.start();
        if (Upgrade::runChain(Db::connection(conn), 1 << 30, again))
            std::fprintf(stderr, "the chain failed again\n");
        chains << c.nsecsElapsed() / 1e6;
        Db::close(conn);
        QFile::remove(again);
    }
    const double floorMs = median(floors), openedFloorMs = median(openedFloors), v0FloorMs = median(v0Floors);
    // The one pass from the version-0 rows, a yardstick: what the floor was before it wrote the
    // rows the upgrade leaves.
    const Comparison fromV0{QStringLiteral("the same from the version-0 rows"), v0FloorMs, Against::Yardstick};
    const int chainIndexes = indexCount(copy), openedIndexes = indexCount(openedPlant(folder));
    const QString intoChain = QStringLiteral("one pass into the upgraded structure");
    const QString intoOpened = QStringLiteral("the same with the speed indexes");
    ratioLine(
        QStringLiteral("upgrade chain from version 0"), median(chains),
        {{intoChain, floorMs}, fromV0, {QStringLiteral("VACUUM INTO of the version-0 file"), v0Ms, Against::Yardstick}},
        QStringLiteral("(%1 indexes)").arg(chainIndexes));
    const QString withLater = QStringLiteral("  with the speed indexes made afterwards");
    if (!openings.isEmpty()) {
        ratioLine(QStringLiteral("opening of a version-0 plant"), median(openings),
                  {{intoChain, floorMs},
                   fromV0,
                   {QStringLiteral("VACUUM INTO of the version-0 file"), v0Ms, Against::Yardstick}},
                  QStringLiteral("(check, chain, widened fields, added fields; the speed indexes, %1 indexes in "
                                 "all, made while the plant is open in %2 ms more)")
                      .arg(openedIndexes)
                      .arg(median(laterIndexes), 0, 'f', 1));
        ratioLine(withLater, median(openingsWhole), {{intoOpened, openedFloorMs}});
    }
    if (!inPlace.isEmpty()) {
        ratioLine(QStringLiteral("the same on the plant itself"), median(inPlace), {{intoChain, floorMs}},
                  QStringLiteral("(where another workstation has the plant open)"));
        ratioLine(withLater, median(inPlaceWhole), {{intoOpened, openedFloorMs}});
    }
    ratioLine(
        QStringLiteral("upgrade from version 0"), upgradeMs,
        {{QStringLiteral("its 3 tables rewritten once"), rewriteMs},
         {QStringLiteral("VACUUM INTO of the upgraded file"), vacuumMs, Against::Yardstick},
         {QStringLiteral("of the version-0 file"), v0Ms, Against::Yardstick}},
        QString::asprintf("(version %d, %d rows in 3 tables, %.0f MB)", reached, rows, QFileInfo(copy).size() / 1e6));
    if (phases) {
        printPhases(times);
        return upgradeStepByStep(base, folder + QStringLiteral("/steps.0001"));
    }
    return 0;
}

QString upgradedPlant(const QString &folder)
{
    const QString plant = folder + QStringLiteral("/copy.0001");
    if (QFileInfo::exists(plant) || upgradeBench(folder, 100000) == 0)
        return plant;
    return {};
}
