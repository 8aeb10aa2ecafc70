#include "plant/upgrade.h"
#include "stock/figure/artikelbestand.h"
#include "platform/db.h"
#include "support/planttest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <csignal>

// The chain's jump over many steps in one transaction against the same steps one by one: the
// same structure and the same rows, for small plants and for big tables whose rebuilds wait for
// the end of the jump; and a jump killed half-way leaves the plant as it was.
class tst_upgradejump : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PlantTest::UpgradeEnvironment> env;

    static int current() { return Upgrade::Registry::instance().currentVersion(); }

    // Everything of the file the chain writes: the definitions, and every row of every table
    // (the relations and the key counters included) with the storage class of each value.
    static QStringList contents(const QSqlDatabase &db)
    {
        QStringList out, tables;
        QSqlQuery q(db);
        Db::query(q, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name");
        while (q.next()) {
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString()}
                       .join(' ');
            if (q.value(0).toString() == "table")
                tables << q.value(1).toString();
        }
        for (const QString &table : tables) {
            // The key counters are SQLite's own rows, in whatever order it wrote them.
            QSqlQuery r(db);
            Db::query(r, table == "sqlite_sequence"
                             ? QString("SELECT * FROM sqlite_sequence ORDER BY name")
                             : QString("SELECT rowid, * FROM %1 ORDER BY rowid").arg(Schema::quoted(table)));
            while (r.next()) {
                QStringList row{table};
                for (int i = 0; i < r.record().count(); ++i) {
                    const QVariant v = r.value(i);
                    row << (v.isNull()                        ? QString("NULL")
                            : v.typeId() == QMetaType::Double ? "REAL " + QString::number(v.toDouble(), 'g', 17)
                                                              : QString(v.typeName()) + ' ' + v.toString());
                }
                out << row.join('|');
            }
        }
        return out;
    }

    static void compareLines(const QStringList &a, const QStringList &b)
    {
        for (int i = 0; i < std::min(a.size(), b.size()); ++i)
            if (a[i] != b[i])
                QFAIL(qPrintable(
                    QString("line %1:\n  jump:  %2\n  steps: %3").arg(i).arg(a[i].left(600), b[i].left(600))));
        QCOMPARE(a.size(), b.size());
    }

    // A plant at `version` with the fixture's rows, on its own connection.
    static void makePlant(const QString &path, int version, const QStringList &fixture, const QString &conn)
    {
        const DbError e = Upgrade::createPlantAtVersion(path, version, conn);
        QVERIFY2(!e, qPrintable(e.text));
        TransactionGuard tx(Db::connection(conn));
        for (const QString &sql : fixture) {
            const DbError f = Db::exec(Db::connection(conn), sql);
            QVERIFY2(!f, qPrintable(sql + ": " + f.text));
        }
        QVERIFY(!tx.commit());
    }

    // `count` rows of a numbered series for INSERT ... SELECT: i from 1.
    static QString series(int count)
    {
        return QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(count);
    }

    // Heads, movements and weighings of a plant at version 0 that has run for a while; the
    // movements of kinds 25 and 42 and the withdrawals of feedings meet the steps that change
    // them, the heads of kinds 20 and 25 the dry-matter sums.
    static QStringList yearsOfWork(int count)
    {
        const QString unit = "(SELECT Lnummer FROM Einheiten WHERE Aktiv = -1)";
        return {
            "INSERT INTO Kunden (kürzel, status, Aktiv, Name, Namenszeile, Vorname, Ort) VALUES ('K1', 0, 0, "
            "'  Meier ', 'Meier Hof', ' Hans', 'Linz  ')",
            "INSERT INTO Artikel (kürzel, bezeichnung, Aktiv, status, Einheit) VALUES ('MS', '  Maissilage sehr "
            "lang benannt', 0, 0, " +
                unit + "), ('GS', 'Gras', 0, 0, " + unit + ")",
            "INSERT INTO Einheiten (nummer, bezeichnung, kurzbezeichnung, faktor, aktiv, status) VALUES "
            "(7, 'Tonne', 't', 25000, 0, 0)",
            series(count) +
                "INSERT INTO Vorgänge (status, Aktiv, Art, nummer, Datum1, Kunde, Kundenname, Nettosumme, "
                "Bruttosumme) SELECT 0, 1, CASE i % 5 WHEN 0 THEN 25 WHEN 1 THEN 20 ELSE i % 12 END, i, '2024' || "
                "printf('%02d%02d', 1 + i % 12, 1 + i % 28), (SELECT Lnummer FROM Kunden WHERE Aktiv = -1), "
                "'Kunde ' || i, i * 7919 % 1000003, i * 104729 % 99991 FROM n",
            series(count) +
                "INSERT INTO Bewegungen (Vorgang, Richtung, laufnummer, Datum, Zeit, Belegeart, artikel, "
                "mengeist, preis, wert, Einheit, Text) SELECT i, i % 2, 3 - i % 3, '20240101', printf('%06d', i "
                "* 37 % 235959), CASE i % 7 WHEN 0 THEN 25 WHEN 1 THEN 42 ELSE i % 12 END, (SELECT Lnummer FROM "
                "Artikel WHERE kürzel = 'MS'), i * 3331 % 777777, i % 9999, i * 13, (SELECT Lnummer FROM "
                "Einheiten WHERE nummer = 7), 'Text ' || i FROM n",
            series(count) +
                "INSERT INTO Wiegungen (status, Aktiv, nummer, Datum, Zeit, Gesamtgewicht, Richtung, "
                "artikelbezeichnung, Anmerkung, Ok, Schlag, Adresse, artikel, Fahrzeug1, Fahrzeug2, Fahrzeug3, "
                "zuordnung, Leergewichtverwenden, Leergewicht) SELECT 0, 1, i, '20240301', '120000', i * 7919 % "
                "100000000, 1, 'Mais', '', 1, (SELECT Lnummer FROM Schläge WHERE Aktiv = -1), (SELECT Lnummer FROM "
                "Kunden WHERE Aktiv = -1), (SELECT Lnummer FROM Artikel WHERE Aktiv = -1), (SELECT Lnummer FROM "
                "Fahrzeuge WHERE Aktiv = -1), (SELECT Lnummer FROM Fahrzeuge WHERE Aktiv = -1), (SELECT Lnummer "
                "FROM Fahrzeuge WHERE Aktiv = -1), (SELECT Lnummer FROM Zuordnungen WHERE Aktiv = -1), CASE i % 3 "
                "WHEN 0 THEN NULL ELSE i % 2 END, i * 31 % 5000000 FROM n",
        };
    }

    // Weighings at version 43 with hours, vehicles and drivers that cost, tares and prices: the
    // values steps 49, 54 and 61 compute, exact halves of the fourth decimal among them.
    static QStringList weighingCosts(int count)
    {
        return {
            "INSERT INTO Preislisten (Status, Aktiv, Nummer, Bezeichnung) VALUES (0, 0, 5, 'Liste')",
            "INSERT INTO Kunden (kürzel, status, Aktiv, Name, Namenszeile, kosten, preisliste) VALUES ('L', 0, 0, "
            "'Lohn', 'Lohnunternehmen mit einem langen Namen', 25005, (SELECT Lnummer FROM Preislisten WHERE "
            "Nummer = 5)), ('F', 0, 0, 'Fahrer', 'Fahrer', NULL, NULL)",
            "INSERT INTO Artikel (kürzel, bezeichnung, Aktiv, status) VALUES ('MS', 'Mais', 0, 0)",
            "INSERT INTO Preise (status, artikel, preisliste, preis) VALUES (0, (SELECT Lnummer FROM Artikel WHERE "
            "kürzel = 'MS'), (SELECT Lnummer FROM Preislisten WHERE Nummer = 5), 123455)",
            "INSERT INTO Fahrzeuge (Nummer, Bezeichnung, Aktiv, Status, FixKostenh, VariableKostenh) VALUES (1, "
            "'Traktor', 0, 0, 123455, 5), (2, 'Hänger', 0, 0, 15, NULL), (3, 'Lader', 0, 0, -33335, 10001)",
            series(count) +
                "INSERT INTO Wiegungen (status, Aktiv, nummer, Datum, Zeit, Gesamtgewicht, Leergewicht, "
                "Leergewichtverwenden, Adresse, artikel, Fahrzeug1, Fahrzeug2, Fahrzeug3, Fahrer, h, TM) SELECT 0, "
                "1, i, '20240301', '120000', CASE i % 11 WHEN 0 THEN NULL ELSE i * 7919 % 100000000 END, CASE i % 13 "
                "WHEN 0 THEN NULL ELSE i * 31 % 5000000 END, CASE i % 3 WHEN 0 THEN NULL ELSE i % 2 END, (SELECT "
                "Lnummer FROM Kunden WHERE kürzel = CASE i % 3 WHEN 0 THEN 'L' WHEN 1 THEN 'F' ELSE '0' END), "
                "(SELECT Lnummer FROM Artikel WHERE kürzel = CASE i % 2 WHEN 0 THEN 'MS' ELSE '0' END), (SELECT "
                "Lnummer FROM Fahrzeuge WHERE Nummer = 1 + i % 3), (SELECT Lnummer FROM Fahrzeuge WHERE Nummer = 1 + "
                "(i + 1) % 3), (SELECT Lnummer FROM Fahrzeuge WHERE Aktiv = -1), (SELECT Lnummer FROM Kunden WHERE "
                "kürzel = CASE i % 2 WHEN 0 THEN 'L' ELSE 'F' END), CASE i % 7 WHEN 0 THEN NULL ELSE i * 5 % 200000 "
                "END, i * 17 % 400000 FROM n",
        };
    }

    // Weighings at version 61 of an article billed by dry matter, with nets, dry matters and
    // prices, some of them empty.
    static QStringList dryMatterBilling(int count)
    {
        return {
            "INSERT INTO Artikel (kürzel, bezeichnung, Aktiv, status, VerrechnungTM) VALUES ('TM', 'Nach TM', 0, 0, "
            "1), ('FM', 'Nach FM', 0, 0, 0)",
            series(count) +
                "INSERT INTO Wiegungen (status, Aktiv, nummer, Datum, Zeit, artikel, Nettogewicht, TM, Preis) "
                "SELECT 0, 1, i, '20240301', '120000', CASE i % 4 WHEN 0 THEN NULL ELSE (SELECT Lnummer FROM "
                "Artikel WHERE kürzel = CASE i % 4 WHEN 1 THEN 'TM' ELSE 'FM' END) END, CASE i % 9 WHEN 0 THEN NULL "
                "ELSE i * 7919 % 90000000 END, CASE i % 10 WHEN 0 THEN NULL ELSE i * 13 % 350000 END, CASE i % 8 "
                "WHEN 0 THEN NULL ELSE i * 101 % 3000000 END FROM n",
        };
    }

private slots:
    void init() { env = std::make_unique<PlantTest::UpgradeEnvironment>(Upgrade::ProgramVersion{1, 0, 0}); }
    void cleanup()
    {
        for (const char *conn : {"jump", "steps"})
            Db::close(conn);
        env.reset();
    }

    void jumpEqualsStepByStep_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QStringList>("fixture");
        const int big = Schema::BigTableRows + 200;
        QTest::newRow("new plant") << 0 << QStringList{};
        QTest::newRow("small plant from version 0") << 0 << yearsOfWork(30);
        QTest::newRow("big tables from version 0") << 0 << yearsOfWork(big);
        QTest::newRow("weighing costs from version 43") << 43 << weighingCosts(big);
        // Weighings the pass that sets the values aside must leave to the steps' row passes: a flag
        // stored as a fraction, a vehicle that is gone.
        QTest::newRow("unusual weighing costs from version 43")
            << 43
            << weighingCosts(big) + QStringList{"UPDATE Wiegungen SET Leergewichtverwenden = 1.25 WHERE nummer = 5"};
        QTest::newRow("dry-matter billing from version 61") << 61 << dryMatterBilling(big);
        QTest::newRow("small weighing costs from version 43") << 43 << weighingCosts(40);
        QTest::newRow("accounts from version 105")
            << 105
            << QStringList{"INSERT INTO System (Benutzername, Kennwort, Admin, Anmerkung) VALUES ('chef', 'x', 1, "
                           "'1'), ('gast', 'y', 0, '0'), ('alt', 'z', NULL, NULL)"};
    }
    // The jump holds (the fixtures break no rule of a step) and gives what the steps one by one
    // give: the same definitions, rows and stored types.
    void jumpEqualsStepByStep()
    {
        QFETCH(int, start);
        QFETCH(QStringList, fixture);
        const QString jumped = env->dataDir() + "/Sprung.0001", stepped = env->dataDir() + "/Schritte.0001";
        makePlant(jumped, start, fixture, "jump");
        if (QTest::currentTestFailed())
            return;
        Db::close("jump");
        QVERIFY(QFile::copy(jumped, stepped));
        QVERIFY(!Db::openExisting(jumped, "jump"));
        QVERIFY(!Db::openExisting(stepped, "steps"));

        QVERIFY(Upgrade::runJump(Db::connection("jump")));
        for (int v = start + 1; v <= current(); ++v) {
            const auto f = Upgrade::runChain(Db::connection("steps"), v);
            QVERIFY2(!f, qPrintable(f ? QString("step %1: %2").arg(f->version).arg(f->error.text) : QString()));
        }
        QCOMPARE(Upgrade::storedVersion(Db::connection("jump")), std::optional<int>(current()));
        compareLines(contents(Db::connection("jump")), contents(Db::connection("steps")));
    }

    // Steps 49 and 61 change the weighings by one statement each, or row by row where a row
    // might read differently in SQL (a text beyond the basic plane, a flag stored as a fraction):
    // both give the same rows. A row that only the look-ups could meet makes the difference here.
    void setBasedEqualsRowByRow_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QStringList>("fixture");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("unusual");
        QTest::newRow("costs, step 49")
            << 43 << weighingCosts(60) << "INSERT INTO Kunden (kürzel, status, Aktiv) VALUES ('Zz', 0, 0)"
            << QString("INSERT INTO Kunden (kürzel, status, Aktiv) VALUES ('Z%1', 0, 0)").arg(QChar::fromUcs4(0x1F69C));
        QTest::newRow("amounts, step 61")
            << 61 << dryMatterBilling(60) << "INSERT INTO Artikel (kürzel, Aktiv, VerrechnungTM) VALUES ('Z', 0, 2)"
            << "INSERT INTO Artikel (kürzel, Aktiv, VerrechnungTM) VALUES ('Z', 0, 1.5)";
    }
    void setBasedEqualsRowByRow()
    {
        QFETCH(int, start);
        QFETCH(QStringList, fixture);
        QFETCH(QString, plain);
        QFETCH(QString, unusual);
        makePlant(env->dataDir() + "/Satz.0001", start, fixture + QStringList{plain}, "jump");
        makePlant(env->dataDir() + "/Zeilen.0001", start, fixture + QStringList{unusual}, "steps");
        if (QTest::currentTestFailed())
            return;
        for (const char *conn : {"jump", "steps"})
            QVERIFY(!Upgrade::runChain(Db::connection(conn), 62));
        const auto weighings = [](const char *conn) {
            return contents(Db::connection(conn)).filter(QRegularExpression("^Wiegungen\\|"));
        };
        QCOMPARE(weighings("jump").size(), 60);
        compareLines(weighings("jump"), weighings("steps"));
    }

    // The same business recorded before and after the feedings' withdrawals changed their sign:
    // 14 containers of 10 bought, one taken out by a feeding. Upgraded by the jump or step by
    // step, both plants give the same stock, by count and by quantity.
    void feedingWithdrawalsCountAsToday_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("withdrawal"); // count, quantity of the feeding's row out (stored)
        QTest::addColumn<QString>("flag");       // the stock-movement column where the version has it
        QTest::addColumn<bool>("stepwise");
        for (const bool stepwise : {false, true}) {
            const char *weg = stepwise ? "step by step" : "jump";
            QTest::addRow("old sign, version 84, %s", weg) << 84 << "-10000, -100000" << "" << stepwise;
            QTest::addRow("old sign, version 85, %s", weg) << 85 << "-10000, -100000" << ", 1" << stepwise;
            QTest::addRow("today's sign, version 86, %s", weg) << 86 << "10000, 100000" << ", 1" << stepwise;
        }
    }
    void feedingWithdrawalsCountAsToday()
    {
        QFETCH(int, start);
        QFETCH(QString, withdrawal);
        QFETCH(QString, flag);
        QFETCH(bool, stepwise);
        const QString article = "(SELECT Lnummer FROM Artikel WHERE kürzel = 'MS')";
        const QString place = "(SELECT Lnummer FROM Lagerstellen WHERE Aktiv = -1)";
        const QString columns = QString("Vorgang, Richtung, laufnummer, Datum, Zeit, Belegeart, artikel, lagerstelle, "
                                        "Anzahl, mengeist%1")
                                    .arg(flag.isEmpty() ? QString() : QString(", Lagerbewegung"));
        const QString row = "INSERT INTO Bewegungen (" + columns + ") VALUES (%1, %2, 1, '20240101', '080000', %3, " +
                            article + ", " + place + ", %4" + flag + ")";
        makePlant(env->dataDir() + "/Fuetterung.0001", start,
                  {"INSERT INTO Artikel (kürzel, bezeichnung, Aktiv, status) VALUES ('MS', 'Mais', 0, 0)",
                   row.arg("1", "1", "7", "140000, 1400000"), row.arg("2", "0", "25", withdrawal)},
                  "jump");
        if (QTest::currentTestFailed())
            return;
        const QSqlDatabase db = Db::connection("jump");
        if (stepwise)
            for (int v = start + 1; v <= current(); ++v) {
                const auto f = Upgrade::runChain(db, v);
                QVERIFY2(!f, qPrintable(f ? QString("step %1: %2").arg(f->version).arg(f->error.text) : QString()));
            }
        else
            QVERIFY(Upgrade::runJump(db));
        QCOMPARE(Upgrade::storedVersion(db), std::optional<int>(current()));
        QSqlQuery q(db);
        QVERIFY(!Db::query(q, "SELECT " + article + ", " + place));
        QVERIFY(q.next());
        std::optional<Lagerbestand::Stand> stand;
        QVERIFY(!Lagerbestand::ArtikelBestand(db, q.value(0).toLongLong(), "20241231", {q.value(1).toLongLong()},
                                              stand));
        QVERIFY(stand);
        QCOMPARE(stand->anzahl, Currency::fromInt(13));
        QCOMPARE(stand->menge, Currency::fromInt(130));
    }

    // The chain sets its connection up for rewriting whole tables and gives it back as it was:
    // the page cache and where temporary tables live, and a temporary table the connection held
    // before with its rows.
    void chainLeavesTheConnectionAsItWas()
    {
        makePlant(env->dataDir() + "/Verbindung.0001", 0, yearsOfWork(30), "jump");
        if (QTest::currentTestFailed())
            return;
        const QSqlDatabase db = Db::connection("jump");
        const auto pragma = [&](const char *name) {
            QSqlQuery q(db);
            return !Db::query(q, QString("PRAGMA %1").arg(name)) && q.next() ? q.value(0).toInt() : -1;
        };
        QVERIFY(!Db::exec(db, "PRAGMA cache_size = -4000"));
        QVERIFY(!Db::exec(db, "PRAGMA temp_store = FILE"));
        QVERIFY(!Db::exec(db, "CREATE TEMP TABLE Merkliste (n INTEGER)"));
        QVERIFY(!Db::exec(db, "INSERT INTO Merkliste VALUES (7)"));
        const auto f = Upgrade::runChain(db);
        QVERIFY2(!f, qPrintable(f ? f->error.text : QString()));
        QCOMPARE(Upgrade::storedVersion(db), std::optional<int>(current()));
        QCOMPARE(pragma("cache_size"), -4000);
        QCOMPARE(pragma("temp_store"), 1);
        QSqlQuery q(db);
        QVERIFY(!Db::query(q, "SELECT n FROM temp.Merkliste"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 7);
    }

    // A program killed while the jump's transaction is open leaves the plant at its version with
    // every row: the next opening rolls the journal back.
    void killedJumpLeavesThePlant()
    {
        const QString path = env->dataDir() + "/Abbruch.0001";
        makePlant(path, 0, yearsOfWork(3 * Schema::BigTableRows), "jump");
        if (QTest::currentTestFailed())
            return;
        const QStringList before = contents(Db::connection("jump"));
        Db::close("jump");

        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--jump", path});
        QVERIFY(child.waitForStarted());
        // The journal appears with the transaction's first change; the jump is then far from its end.
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(path + "-journal") && child.state() == QProcess::Running && waited.elapsed() < 30000)
            QThread::msleep(2);
        QVERIFY2(QFile::exists(path + "-journal"), "the jump did not begin");
        QThread::msleep(20);
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        QVERIFY(!Db::openExisting(path, "jump"));
        QCOMPARE(Upgrade::storedVersion(Db::connection("jump")), std::optional<int>(0));
        compareLines(contents(Db::connection("jump")), before);
    }
};

// With "--jump PATH" the executable is the program the test kills: it runs the chain's jump on
// the plant at PATH.
int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--jump") == 0) {
        QCoreApplication app(argc, argv);
        if (Db::openExisting(QString::fromLocal8Bit(argv[2]), "child"))
            return 2;
        return Upgrade::runJump(Db::connection("child")) ? 0 : 1;
    }
    QApplication app(argc, argv);
    tst_upgradejump t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_upgradejump.moc"
