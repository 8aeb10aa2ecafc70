#include "common/protokoll.h"
#include "plant/upgrade.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "stock/figure/artikelbestand.h"
#include "support/planttest.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>

// The driver of the upgrade chain: which steps run, the version stores, the failure handling.
class tst_upgradechain : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PlantTest::UpgradeEnvironment> env;
    QString path;
    const QString conn = QStringLiteral("plant");

    QSqlDatabase db() { return Db::connection(conn); }

    QVariant value(const QString &sql)
    {
        QSqlQuery q(db());
        if (Db::query(q, sql) || !q.next())
            return QStringLiteral("<none>");
        return q.value(0);
    }

    void makePlant(int version)
    {
        const DbError e = Upgrade::createPlantAtVersion(path, version, conn);
        QVERIFY2(!e, qPrintable(e.text));
    }

    // Runs the driver on the file as a plant opening does, with the test's own connection closed.
    Upgrade::Outcome runDriver()
    {
        Db::close(conn);
        const auto o = Upgrade::DatenbankAnpassen1(path);
        if (QFile::exists(path))
            Db::openExisting(path, conn);
        return o;
    }

    QString structureDump()
    {
        QStringList out;
        QSqlQuery q(db());
        Db::query(q, "SELECT type, name, sql FROM sqlite_master ORDER BY name");
        while (q.next())
            out << q.value(2).toString();
        for (const auto &r : Schema::readRelations(db()))
            out << r.name;
        return out.join('\n');
    }

    int current() { return Upgrade::Registry::instance().currentVersion(); }

    // The same business in any plant: the articles A and B, a stock-taking of 100 of A at New
    // Year, then a document of every kind with one row of each article whose quantity is the
    // kind's number; customers' kinds take goods out, suppliers' kinds bring them in. The stock
    // flags are written where the plant has them: `flag` gives a kind's value, -1 leaves it out.
    static void business(const QSqlDatabase &d, const std::function<int(int)> &flag)
    {
        const auto exec = [&](const QString &sql) {
            const DbError e = Db::exec(d, sql);
            QVERIFY2(!e, qPrintable(sql + ": " + e.text));
        };
        const QString unit = QStringLiteral("(SELECT Lnummer FROM Einheiten WHERE Aktiv = -1)");
        exec("INSERT INTO Artikel (kürzel, bezeichnung, Aktiv, status, Einheit) VALUES ('A', 'Mais', 0, 0, " + unit +
             "), ('B', 'Gras', 0, 0, " + unit + ")");
        for (const int kind : {20, 1, 2, 3, 4, 7, 8, 13, 14, 17, 18}) {
            const bool in = kind == 20 || kind > 10;
            const QString datum = kind == 20 ? QStringLiteral("20240101") : QStringLiteral("20240201");
            const int f = flag(kind);
            const QString head = f < 0 ? QString() : QStringLiteral(", Lagerbewegung");
            const QString value = f < 0 ? QString() : QStringLiteral(", %1").arg(f);
            exec(QStringLiteral("INSERT INTO Vorgänge (status, Aktiv, Art, nummer, Datum1, Kunde%1) SELECT 0, 1, %2, "
                                "%2, '%3', Lnummer%4 FROM Kunden WHERE Aktiv = -1")
                     .arg(head)
                     .arg(kind)
                     .arg(datum, value));
            const bool rowFlag = f >= 0 && Schema::hasField(d, "Bewegungen", "Lagerbewegung");
            for (const auto &[position, article] : {std::pair{1, "A"}, std::pair{2, "B"}}) {
                if (kind == 20 && position == 2)
                    continue;
                exec(QStringLiteral("INSERT INTO Bewegungen (Vorgang, Richtung, laufnummer, position, Datum, Zeit, "
                                    "Belegeart, artikel, Anzahl, mengeist%1) SELECT v.Lnummer, %2, %3, %3, '%4', "
                                    "'100000', %5, a.Lnummer, 10000, %6%7 FROM Vorgänge v, Artikel a WHERE v.Art = "
                                    "%5 AND a.kürzel = '%8'")
                         .arg(rowFlag ? QStringLiteral(", Lagerbewegung") : QString())
                         .arg(in ? 1 : 0)
                         .arg(position)
                         .arg(datum)
                         .arg(kind)
                         .arg(qint64(kind == 20 ? 100 : kind) * 10000)
                         .arg(rowFlag ? QStringLiteral(", %1").arg(f) : QString(), QString::fromLatin1(article)));
            }
        }
    }

    // Each article's stock at the year's end, as the stock windows show it, by short name.
    static QString stock(const QSqlDatabase &d)
    {
        QHash<qint64, Lagerbestand::Stand> figures;
        const DbError e = Lagerbestand::ArtikelBestaende(d, {}, QStringLiteral("20241231"), {}, figures);
        if (e)
            return e.text;
        QStringList out;
        QSqlQuery q(d);
        Db::query(q, "SELECT Lnummer, kürzel FROM Artikel WHERE kürzel IN ('A', 'B') ORDER BY kürzel");
        while (q.next()) {
            const Lagerbestand::Stand s = figures.value(q.value(0).toLongLong());
            out << q.value(1).toString() + ' ' + Lagerbestand::berichtszahl(s.menge, u',') + ' ' +
                       Lagerbestand::berichtszahl(s.anzahl, u',');
        }
        return out.join("; ");
    }

private slots:
    void init()
    {
        env = std::make_unique<PlantTest::UpgradeEnvironment>(Upgrade::ProgramVersion{1, 0, 0});
        path = env->dataDir() + "/Test.0001";
    }
    void cleanup()
    {
        Db::close(conn);
        env.reset();
    }

    // The chain runs from the stored version to the end, storing both versions after each step.
    void runsTheDueStepsOnly_data()
    {
        QTest::addColumn<int>("start");
        QTest::newRow("new plant") << 0;
        QTest::newRow("half way") << 9;
        QTest::newRow("last step") << -1; // current - 1
    }
    void runsTheDueStepsOnly()
    {
        QFETCH(int, start);
        if (start < 0)
            start = current() - 1;
        makePlant(start);
        QCOMPARE(value("SELECT datenbankversion3 FROM Betrieb2").toInt(), start);
        QVERIFY(!Db::exec(db(), "UPDATE Betrieb2 SET programmversion1 = NULL"));
        QCOMPARE(runDriver(), Upgrade::Outcome::Completed);
        QCOMPARE(value("SELECT datenbankversion3 FROM Betrieb2").toInt(), current());
        // The last steps store the structure version only.
        QCOMPARE(value("SELECT programmversion1 FROM Betrieb2").isNull(),
                 start >= 133 && !Upgrade::Registry::instance().step(start)->storesProgramVersion);
        QCOMPARE(env->dialogs().shown().size(), 0);
    }

    // A current plant, a newer one and a negative version run no step and are not changed; a
    // structure past the chain's end was made by a newer program, which the warning says.
    void noStepDue_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("version");
        QTest::newRow("current") << 0 << 0;
        QTest::newRow("newer than the program") << 5 << 0;
        QTest::newRow("negative") << 0 << -3;
    }
    void noStepDue()
    {
        QFETCH(int, offset);
        QFETCH(int, version);
        makePlant(1 << 20);
        const int stored = version ? version : current() + offset;
        QVERIFY(!Db::exec(db(),
                          "UPDATE Betrieb2 SET datenbankversion3 = ?, programmversion1 = 1, "
                          "programmversion2 = 0, programmversion3 = 0",
                          {stored}));
        const QString before = structureDump();
        if (offset > 0)
            env->dialogs().expectMessage(Dialogs::Answer::Ok,
                                         "ACHTUNG: Ihre Datenbank gehört zu einer neueren Programmversion.");
        QCOMPARE(runDriver(), Upgrade::Outcome::Completed);
        QCOMPARE(env->dialogs().pending(), 0);
        QCOMPARE(value("SELECT datenbankversion3 FROM Betrieb2").toInt(), stored);
        QCOMPARE(structureDump(), before);
    }

    // A plant upgraded from an old version counts the same stock as a plant of today with the
    // same business: offers, reservations, orders and supplier orders move none. Before version
    // 72 no document has a stock flag; until 84 only the heads have one, which step 72 set on
    // every head; from 85 on the editor stores its preset with every document.
    void upgradedStockAsToday_data()
    {
        QTest::addColumn<int>("start");
        QTest::newRow("version 0") << 0;
        QTest::newRow("version 84") << 84;
        QTest::newRow("version 86") << 86;
    }
    void upgradedStockAsToday()
    {
        QFETCH(int, start);
        const auto preset = [](int kind) { return kind == 1 || kind == 2 || kind == 3 || kind == 13 ? 0 : 1; };
        const QString todayConn = QStringLiteral("today");
        const DbError e = Upgrade::createPlantAtVersion(env->dataDir() + "/Heute.0001", current(), todayConn);
        QVERIFY2(!e, qPrintable(e.text));
        business(Db::connection(todayConn), preset);
        const QString today = stock(Db::connection(todayConn));
        Db::close(todayConn);
        QCOMPARE(today, QString("A 130 1; B 30 0"));

        makePlant(start);
        business(db(), [&](int kind) { return start < 72 ? -1 : start < 85 ? 1 : preset(kind); });
        QCOMPARE(runDriver(), Upgrade::Outcome::Completed);
        QCOMPARE(value("SELECT datenbankversion3 FROM Betrieb2").toInt(), current());
        QCOMPARE(stock(db()), today);
        // Every row moves stock as its head says.
        QCOMPARE(value("SELECT count(*) FROM Bewegungen b JOIN Vorgänge v ON v.Lnummer = b.Vorgang WHERE "
                       "b.Lagerbewegung IS NOT v.Lagerbewegung OR v.Lagerbewegung IS NOT (v.Art NOT IN (1, 2, 3, 13))")
                     .toInt(),
                 0);
    }

    // A plant made while the baud rates were 16-bit gets them widened when it is opened: the
    // values stay, and the structure is then that of a new plant.
    void narrowRatesAreWidened()
    {
        makePlant(current());
        const QString wide = PlantTest::structure(db());
        QVERIFY(!PlantTest::declareAs(db(), "EinstellungenWaage", {"Baudwaage", "Baudanzeige"}, Schema::Type::Integer));
        QVERIFY(!PlantTest::declareAs(db(), "EinstellungenWaage", {"Kalfaktor"}, Schema::Type::Currency));
        // Money is held in ten-thousandths: 1234,5678.
        QVERIFY(!Db::exec(db(),
                          "UPDATE EinstellungenWaage SET Baudwaage = 9600, Baudanzeige = 19200, Kalfaktor = 12345678"));
        QVERIFY(Db::exec(db(), "UPDATE EinstellungenWaage SET Baudwaage = 57600"));
        QCOMPARE(runDriver(), Upgrade::Outcome::Completed);
        QCOMPARE(PlantTest::structure(db()), wide);
        QCOMPARE(value("SELECT Baudwaage || ' ' || Baudanzeige FROM EinstellungenWaage").toString(), "9600 19200");
        QCOMPARE(value("SELECT Kalfaktor FROM EinstellungenWaage").toDouble(), 1234.5678);
        QVERIFY(!Db::exec(db(), "UPDATE EinstellungenWaage SET Baudwaage = 57600, Baudanzeige = 38400"));
    }

    // A widening that fails leaves the plant usable with the narrow fields; the opening completes
    // and the failure is written to the activity log rather than passed over.
    void failedWideningIsLogged()
    {
        makePlant(current());
        QVERIFY(!PlantTest::declareAs(db(), "EinstellungenWaage", {"Baudwaage"}, Schema::Type::Integer));
        const QString narrow = PlantTest::structure(db());
        // The connection's own scratch table of that name blocks the rebuild of the table.
        QVERIFY(!Db::exec(db(), "CREATE TEMP TABLE schema_rebuild (x)"));
        QCOMPARE(Upgrade::DatenbankAnpassen1(db(), path), Upgrade::Outcome::Completed);
        QCOMPARE(PlantTest::structure(db()), narrow);
        QCOMPARE(env->dialogs().shown().size(), 0);
        const QString log = QStringLiteral("log");
        QVERIFY(!Db::openExisting(Protokoll::pfad(), log));
        {
            QSqlQuery q(Db::connection(log));
            QVERIFY(!Db::query(q, "SELECT Text FROM Protokoll"));
            QVERIFY(q.next());
            QVERIFY2(q.value(0).toString().startsWith("Fehler 1 beim Verbreitern der Felder der Datenbank"),
                     qPrintable(q.value(0).toString()));
            QVERIFY(q.value(0).toString().contains(QDir::toNativeSeparators(path)));
            QVERIFY(!q.next());
        }
        Db::close(log);
    }

    void emptyVersionCountsAsZero()
    {
        makePlant(0);
        QVERIFY(!Db::exec(db(), "UPDATE Betrieb2 SET datenbankversion3 = NULL"));
        QCOMPARE(runDriver(), Upgrade::Outcome::Completed);
        QCOMPARE(value("SELECT datenbankversion3 FROM Betrieb2").toInt(), current());
        QCOMPARE(value("SELECT Journaljahr FROM Betrieb2").toInt(), 2006);
    }

    // A plant last upgraded by a newer program: the warning, and nothing written back.
    void newerProgramWarns_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<bool>("warns");
        QTest::newRow("newer major") << 2 << 0 << true;
        QTest::newRow("newer minor") << 1 << 1 << true;
        QTest::newRow("same") << 1 << 0 << false;
        QTest::newRow("older") << 0 << 9 << false;
    }
    void newerProgramWarns()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(bool, warns);
        makePlant(1 << 20);
        QVERIFY(!Db::exec(db(), "UPDATE Betrieb2 SET programmversion1 = ?, programmversion2 = ?, programmversion3 = 0",
                          {major, minor}));
        if (warns)
            env->dialogs().expectMessage(Dialogs::Answer::Ok,
                                         "ACHTUNG: Ihre Datenbank gehört zu einer neueren Programmversion.\n\nDiese "
                                         "Datenbank wurde nicht mit dieser Programmversion erstellt");
        QCOMPARE(runDriver(), Upgrade::Outcome::Completed);
        QCOMPARE(env->dialogs().shown().size(), warns ? 1 : 0);
        if (warns) {
            QCOMPARE(env->dialogs().shown()[0].title, QString("Titel5"));
            QCOMPARE(env->dialogs().shown()[0].icon, Dialogs::Icon::Exclamation);
        }
        QCOMPARE(value("SELECT programmversion1 FROM Betrieb2").toInt(), major);
    }

    // A field that a step adds exists already: message A, the chain stops, nothing of the step
    // stays, and the same happens at the next opening.
    void versionMismatchStops()
    {
        makePlant(10);
        QVERIFY(!Db::exec(db(), "ALTER TABLE Artikel ADD COLUMN TankstellenArtikel SMALLINT"));
        const QString before = structureDump();
        for (int opening = 0; opening < 2; ++opening) {
            env->dialogs().expectMessage(Dialogs::Answer::Ok,
                                         "Die Versionsnummer Ihrer Datenbank entspricht nicht den Tabellenfeldern.\n\n"
                                         "Das Feld 'TankstellenArtikel' ist in der Tabelle 'Artikel' bereits "
                                         "definiert.");
            QCOMPARE(runDriver(), Upgrade::Outcome::Stopped);
            QCOMPARE(value("SELECT datenbankversion3 FROM Betrieb2").toInt(), 10);
            QVERIFY(!Schema::hasField(db(), "Artikel", "BarCode"));
            QCOMPARE(structureDump(), before);
        }
        QCOMPARE(env->dialogs().shown()[0].title, QString("Titel2"));
    }

    // Any other failure inside a step: message E names the version the step was to reach, the
    // program must end, and the plant is exactly as before the step.
    void failedStepLeavesThePlantAsItWas()
    {
        makePlant(4);
        // Step 4 needs a unit for its built-in measured value.
        QVERIFY(!Db::exec(db(), "PRAGMA foreign_keys = OFF"));
        QVERIFY(!Db::exec(db(), "DELETE FROM Einheiten"));
        QVERIFY(!Db::exec(db(), "UPDATE Artikel SET Einheit = NULL"));
        const QString before = structureDump();
        env->dialogs().expectMessage(Dialogs::Answer::Ok, "Bei der Anpassung der Datenbank '" + path +
                                                              "' auf die Datenbankversion 5 ist ein Fehler 3021 "
                                                              "aufgetreten.\n\n");
        QCOMPARE(runDriver(), Upgrade::Outcome::EndProgram);
        QVERIFY(env->dialogs().texts()[0].endsWith(".\n\nDas Programm muss neu gestartet werden."));
        QCOMPARE(value("SELECT datenbankversion3 FROM Betrieb2").toInt(), 4);
        QCOMPARE(value("SELECT count(*) FROM Messwerte").toInt(), 0);
        QCOMPARE(structureDump(), before);
    }

    // A step that fails in the middle of its own work (after structure and some rows) keeps none.
    void stepFailingHalfWayIsRolledBack()
    {
        makePlant(1);
        QVERIFY(!Db::exec(db(), "INSERT INTO MesswerteStunde (Datum, Stunde) VALUES ('20240101', 1)"));
        const QString before = structureDump();
        Upgrade::Step failing(1, Schema::addFields("MesswerteStunde", {Schema::currency("Messwert21")}),
                              [](const QSqlDatabase &d) {
                                  // A helper's own guard joins the step's transaction.
                                  TransactionGuard inner(d);
                                  if (DbError e = Upgrade::setAll(d, "MesswerteStunde", {{"Messwert21", 5}}))
                                      return e;
                                  if (DbError e = inner.commit())
                                      return e;
                                  return Db::exec(d, "INSERT INTO NichtDa VALUES (1)");
                              });
        const auto f = Upgrade::runStep(db(), failing, path);
        QVERIFY(f);
        QCOMPARE(f->version, 1);
        QCOMPARE(structureDump(), before);
        QCOMPARE(value("SELECT datenbankversion3 FROM Betrieb2").toInt(), 1);
        QCOMPARE(value("SELECT count(*) FROM MesswerteStunde").toInt(), 1);
    }

    // A version that cannot be stored keeps the step from counting: the store's message, the step
    // rolled back, the chain stopped at the stored version.
    void versionStoreFailureKeepsNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("structure version") << "datenbankversion3"
                                           << "beim Speichern der Datenbankversion.\n\n";
        QTest::newRow("program version") << "programmversion1"
                                         << "beim Speichern der Programmversion.\n\n";
    }
    void versionStoreFailureKeepsNothing()
    {
        QFETCH(QString, field);
        QFETCH(QString, message);
        makePlant(40);
        QVERIFY(!Db::exec(db(), QString("CREATE TRIGGER nein BEFORE UPDATE OF %1 ON Betrieb2 BEGIN SELECT "
                                        "RAISE(ABORT, 'gesperrt'); END")
                                    .arg(field)));
        const QString before = structureDump();
        env->dialogs().expectMessage(Dialogs::Answer::Ok, message);
        QCOMPARE(runDriver(), Upgrade::Outcome::Stopped);
        QVERIFY(env->dialogs().texts()[0].startsWith("Fehler "));
        QVERIFY(env->dialogs().texts()[0].endsWith("gesperrt."));
        QCOMPARE(value("SELECT datenbankversion3 FROM Betrieb2").toInt(), 40);
        QCOMPARE(structureDump(), before);
    }

    // The handler of the first stretch tells the failures apart.
    void failureKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("outcome");
        QTest::newRow("field exists") << int(DbError::Kind::Other) << Schema::FieldExistsCode
                                      << "Die Versionsnummer Ihrer Datenbank" << int(Upgrade::Outcome::Stopped);
        QTest::newRow("disk full") << int(DbError::Kind::DiskFull) << 13
                                   << "Die Datenbank 'x' kann nicht geöffnet "
                                      "werden.\n\nplatt.\n\nDas Programm"
                                   << int(Upgrade::Outcome::EndProgram);
        QTest::newRow("i/o error") << int(DbError::Kind::Other) << 266 << "Die Datenbank 'x' kann nicht geöffnet"
                                   << int(Upgrade::Outcome::EndProgram);
        QTest::newRow("step 17 other") << int(DbError::Kind::Constraint) << 19
                                       << "Bei der Anpassung der Datenbank 'x' auf die Datenbankversion 18 ist ein "
                                          "Fehler 19 aufgetreten.\n\nplatt.\n\nDas Programm muss neu gestartet "
                                          "werden."
                                       << int(Upgrade::Outcome::EndProgram);
    }
    void failureKinds()
    {
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(QString, start);
        QFETCH(int, outcome);
        env->dialogs().expectMessage(Dialogs::Answer::Ok, start);
        const Upgrade::Failure f{Upgrade::Failure::Where::Step, 17, DbError::make(DbError::Kind(kind), code, "platt"),
                                 "x"};
        QCOMPARE(int(Upgrade::firstStretchFailure(f)), outcome);
        QVERIFY(env->dialogs().texts()[0].startsWith(start));
        QCOMPARE(env->dialogs().shown()[0].icon, Dialogs::Icon::Critical);
    }

    // Files that are no plant: the general message, the program ends, the file is untouched.
    void notAPlant_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("part");
        QTest::newRow("not SQLite") << "text"
                                    << "auf die Datenbankversion 1 ist ein Fehler";
        QTest::newRow("no Betrieb2") << "noBetrieb2"
                                     << "Der Datenbank fehlt die Tabelle Betrieb2";
        QTest::newRow("Betrieb2 without row") << "emptyBetrieb2"
                                              << "ist ein Fehler 3021 aufgetreten";
    }
    void notAPlant()
    {
        QFETCH(QString, kind);
        QFETCH(QString, part);
        if (kind == "text") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(2048, 'x'));
        } else {
            makePlant(0);
            QVERIFY(!Db::exec(db(), kind == "noBetrieb2" ? "DROP TABLE Betrieb2" : "DELETE FROM Betrieb2"));
            Db::close(conn);
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        env->dialogs().expectMessage(Dialogs::Answer::Ok, part);
        Db::close(conn);
        QCOMPARE(Upgrade::DatenbankAnpassen1(path), Upgrade::Outcome::EndProgram);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // A file that cannot be written: message B, question C; Yes makes the next start open the
    // general master-data template.
    void cannotOpen_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void cannotOpen()
    {
        QFETCH(bool, yes);
        makePlant(0);
        Db::close(conn);
        QVERIFY(Files::writeTextFile(g().Programmpfad + "/FERMO.DAT", "Test.0001\n"));
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        env->dialogs().expectMessage(Dialogs::Answer::Ok, "Die Datenbank '" + path +
                                                              "' kann nicht geöffnet werden.\n\nMögliche Ursachen "
                                                              "sind:\n-Die Datenbank ist schreibgeschützt\n");
        env->dialogs().expectMessage(yes ? Dialogs::Answer::Yes : Dialogs::Answer::No,
                                     "Soll beim nächsten Programmstart der erste Stammdatenbetrieb geladen werden?");
        QCOMPARE(Upgrade::DatenbankAnpassen1(path), Upgrade::Outcome::EndProgram);
        QCOMPARE(env->dialogs().shown()[1].title, QString("Titel3"));
        QCOMPARE(env->dialogs().shown()[1].buttons, Dialogs::Buttons::YesNo);
        QCOMPARE(*Files::readTextFile(g().Programmpfad + "/FERMO.DAT"),
                 yes ? QString("Stammdaten allgemein.0000\n") : QString("Test.0001\n"));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
};

QTEST_MAIN(tst_upgradechain)
#include "tst_upgradechain.moc"
