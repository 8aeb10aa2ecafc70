// Measures the data layer on a plant-sized table. Run by hand: build/bench/fermo-bench
#include "plant/upgrade.h"
#include "platform/currency.h"
#include "platform/db.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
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

// A plant at version 0 with `rows` rows in each of its large tables, upgraded through the whole
// chain, against one online copy of the same file (the cost of rewriting it once).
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

    const QString copy = folder + QStringLiteral("/copy.0001");
    double vacuumMs = 0;
    {
        Db::openExisting(base, conn);
        QElapsedTimer t;
        t.start();
        if (DbError e = Db::exec(Db::connection(conn), QStringLiteral("VACUUM INTO ?"), {copy}))
            std::fprintf(stderr, "%s\n", qPrintable(e.text));
        vacuumMs = t.nsecsElapsed() / 1e6;
        Db::close(conn);
    }
    Db::openExisting(copy, conn);
    QElapsedTimer t;
    t.start();
    // FERMO_BENCH_STEPS=1: one step at a time, and the slowest steps listed.
    std::optional<Upgrade::Failure> failure;
    QList<std::pair<double, int>> steps;
    if (qEnvironmentVariableIsSet("FERMO_BENCH_STEPS")) {
        for (int v = 1; v <= Upgrade::Registry::instance().currentVersion() && !failure; ++v) {
            QElapsedTimer st;
            st.start();
            failure = Upgrade::runChain(Db::connection(conn), v, copy);
            steps << std::pair{st.nsecsElapsed() / 1e6, v - 1};
        }
    } else {
        failure = Upgrade::runChain(Db::connection(conn), 1 << 30, copy);
    }
    const double upgradeMs = t.nsecsElapsed() / 1e6;
    const int reached = Upgrade::storedVersion(Db::connection(conn)).value_or(-1);
    Db::close(conn);
    if (failure) {
        std::fprintf(stderr, "step %d: %s\n", failure->version, qPrintable(failure->error.text));
        return 1;
    }
    std::printf("%-40s %10.1f ms  VACUUM INTO %6.1f ms  ratio %.2f (version %d, %d rows in 3 tables)\n",
                "upgrade from version 0", upgradeMs, vacuumMs, upgradeMs / vacuumMs, reached, rows);
    std::sort(steps.begin(), steps.end(), std::greater<>());
    for (int i = 0; i < steps.size() && i < 20; ++i)
        std::printf("  step %3d %10.1f ms\n", steps[i].second, steps[i].first);
    return 0;
}

} // namespace

int run();

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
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
    return upgradeBench(dir.path(), rows);
}
