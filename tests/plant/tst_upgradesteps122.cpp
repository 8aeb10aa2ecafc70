/*
 * Tests the upgrade steps 122 to 135 in two ways. Tests of single steps call Upgrade::runChain up
 * to the next version; tests of a whole opening go through open, which adds what the program does
 * around the chain, such as the message on failure. Each test works on a copy of a cached plant
 * that makePlant puts at path and opens on conn, so it must call makePlant before it uses db().
 * The rows are then compared with fixed values, and the dialogs are answered and recorded by the
 * environment.
 */
#include "plant/upgrade.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "support/planttest.h"
#include "support/testenvironment.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

// Steps 122 to 135 (`DatenbankAnpassen4`) and their failure report.
class tst_upgradesteps122 : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PlantTest::UpgradeEnvironment> env;
    QString path;
    const QString conn = QStringLiteral("plant");

    QSqlDatabase db() { return Db::connection(conn); }

    QVariant value(const QString &sql, const QVariantList &values = {}) { return PlantTest::value(db(), sql, values); }
    QStringList column(const QString &sql) { return PlantTest::column(db(), sql); }
    QString rowsOf(const QString &table) { return PlantTest::rows(db(), table); }
    // The version stored in the plant, which equals the number of the step to run next.
    int version() { return value("SELECT datenbankversion3 FROM Betrieb2").toInt(); }

    // For statements that must succeed. Statements that are meant to be refused go to Db::exec
    // directly, as this helper would report them as failures.
    void exec(const QString &sql, const QVariantList &values = {})
    {
        const DbError e = Db::exec(db(), sql, values);
        QVERIFY2(!e, qPrintable(sql + ": " + e.text));
    }

    // A plant at version v: made by the chain once per version, then copied.
    QTemporaryDir cache;
    // Running more than a hundred steps for each data row would be slow, so each version is built
    // once and kept in cache for the life of the test object.
    void makePlant(int v)
    {
        const QString cached = cache.filePath(QStringLiteral("v%1.0001").arg(v));
        if (!QFile::exists(cached)) {
            const DbError e = Upgrade::createPlantAtVersion(cached, v, QStringLiteral("cache"));
            // Closed before the check and before the copy, so that the file is no longer in use
            // and the name "cache" is free for the next version.
            Db::close(QStringLiteral("cache"));
            QVERIFY2(!e, qPrintable(e.text));
        }
        // QFile::copy does not overwrite, so path must not exist yet. It lies in the directory of
        // a new environment, which means one makePlant per test. Working on a copy keeps the
        // cached plant as the chain left it.
        QVERIFY(QFile::copy(cached, path));
        QVERIFY(!Db::openExisting(path, conn));
        QCOMPARE(version(), v);
    }

    // Opens the plant the way the program does and says how to go on: Completed, or EndProgram
    // after a failed step.
    Upgrade::Outcome open() { return PlantTest::openAsPlant(path, conn); }
    QString structure() { return PlantTest::structure(db()); }

    // The key of the row marked Aktiv = -1, which the templates or a step put there; ordinary rows
    // have 1 or 0. If no row is marked, the conversion to a number gives 0.
    qlonglong builtIn(const QString &table)
    {
        return value(QStringLiteral("SELECT Lnummer FROM %1 WHERE Aktiv = -1").arg(Schema::quoted(table))).toLongLong();
    }

private slots:
    void init()
    {
        // The version 1.2.3 differs from the 0.9.9 that partialRuns writes into the plant, so it
        // is visible whether a run stored it.
        env = std::make_unique<PlantTest::UpgradeEnvironment>(Upgrade::ProgramVersion{1, 2, 3});
        path = env->dataDir() + "/Hof.0001";
    }
    void cleanup()
    {
        Db::close(conn);
        env.reset();
    }

    // The fields each step adds, with their engine types: text sizes, and which texts take the
    // empty text.
    void addedFields_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("type");
        const auto row = [](int step, const char *table, const char *field, const char *type) {
            QTest::addRow("%d %s.%s", step, table, field) << step << table << field << type;
        };
        // Step 122 adds the same five fields to both address tables, so a change to one list of
        // sizes concerns both.
        for (const char *table : {"Kunden", "Adressen"}) {
            row(122, table, "Bank", "TEXT(30)");
            row(122, table, "BLZ", "TEXT(10)");
            row(122, table, "Kontonummer", "TEXT(15)");
            row(122, table, "BIC", "TEXT(11)");
            row(122, table, "IBAN", "TEXT(34)");
        }
        row(124, "Einstellungen", "MagnetschlossVerwenden", "SMALLINT");
        row(124, "Einstellungen", "MagnetschlossVerwendenb", "SMALLINT");
        row(124, "Einstellungen", "ComPortMagnetschloss", "SMALLINT");
        row(125, "Einstellungen", "Magnetschlossdauer", "SMALLINT");
        row(126, "Kunden", "Schlüsselcode", "TEXT(20)");
        row(127, "Wiegungen", "Vertragslieferung", "SMALLINT");
        row(128, "Fahrzeuge", "Anhänger1", "INTEGER");
        row(128, "Fahrzeuge", "Anhänger2", "INTEGER");
        row(129, "Fahrzeuge", "Eigengewichtdatum", "TEXT(8)");
        row(129, "Fahrzeuge", "Eigengewichtuhrzeit", "TEXT(6)");
        // The only text in this list that refuses the empty text; the step fills it with a name,
        // as fillsEveryRow shows.
        row(130, "Wiegungen", "FormularName", "NONEMPTY TEXT(255)");
        row(130, "Wiegungen", "Kopien", "TINYINT");
        row(132, "Sorten", "Züchter", "TEXT(30)");
        row(133, "Artikel", "ArtikelTM", "SMALLINT");
        row(134, "Artikel", "Fix1", "SMALLINT");
        row(134, "Artikel", "Fix2", "SMALLINT");
        row(134, "Artikel", "Fix3", "SMALLINT");
        row(135, "Wiegungen", "Leerverwiegung", "INTEGER");
    }
    void addedFields()
    {
        QFETCH(int, step);
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, type);
        makePlant(step);
        // The field must be missing before the step, otherwise its presence afterwards would prove
        // nothing about this step.
        QVERIFY(!Schema::hasField(db(), table, field));
        QVERIFY(!Upgrade::runChain(db(), step + 1));
        QCOMPARE(version(), step + 1);
        const auto t = Schema::readTable(db(), table);
        QVERIFY(t);
        const Schema::Field *f = t->field(field);
        QVERIFY(f);
        // Pins the exact spelling of the name as well, not only that the look-up finds the field.
        QCOMPARE(f->name, field);
        QCOMPARE(Schema::declaredType(*f), type);
        // Neither required nor given a default: existing rows get their values from the step's own
        // fill, and rows inserted later have NULL unless the writer sets the field.
        QVERIFY(!f->required);
        QVERIFY(f->defaultValue.isNull());
    }

    // The two tables the stretch makes: fields in order, the key index, the relations.
    void newTables_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("relations");
        // The six fields on creation and change that close both tables, in this order.
        const QStringList stamps{"LNrAnlage",    "DatumAnlage",    "UhrzeitAnlage",
                                 "LNrAenderung", "DatumAenderung", "UhrzeitAenderung"};
        QTest::newRow("123 Arbeitszeit") << 123 << "Arbeitszeit"
                                         << (QStringList{"Lnummer", "Status", "Mitarbeiter", "MitarbeiterKürzel",
                                                         "MitarbeiterNamenszeile", "Arbeitsbereich",
                                                         "ArbeitsbereichNummer", "ArbeitsbereichBezeichnung", "Datum",
                                                         "UhrzeitVon", "UhrzeitBis", "Arbeitszeit", "manuell",
                                                         "Anmerkung"} +
                                             stamps)
                                         << QStringList{"ArbeitsbereichArbeitszeit", "KundeArbeitszeit"};
        // Sender names vehicles, an article, an address and more, but no relation guards these
        // keys, so the expected list is empty.
        QTest::newRow("131 Sender") << 131 << "Sender"
                                    << (QStringList{"Lnummer", "Status", "Aktiv", "Nummer", "Bezeichnung", "Anmerkung",
                                                    "Taste", "Fahrzeug1", "Fahrzeug2", "Fahrzeug3", "Artikel",
                                                    "Adresse", "Schlag", "Zuordnung", "Leergewichtverwenden"} +
                                        stamps)
                                    << QStringList{};
    }
    void newTables()
    {
        QFETCH(int, step);
        QFETCH(QString, table);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, relations);
        makePlant(step);
        QVERIFY(!Schema::hasTable(db(), table));
        QVERIFY(!Upgrade::runChain(db(), step + 1));
        const auto t = Schema::readTable(db(), table);
        QVERIFY(t);
        QStringList names;
        for (const auto &f : t->fields)
            names << f.name;
        // Lists are equal only in the same order, so this also fixes the position of each field.
        QCOMPARE(names, fields);
        QCOMPARE(t->indexes.size(), 1);
        QCOMPARE(t->indexes[0].name, QString("Lnummer"));
        QVERIFY(t->indexes[0].primary);
        // The counter comes first and carries the single index, which is the primary key.
        QVERIFY(t->fields[0].type == Schema::Type::Counter);
        QStringList made;
        // Only relations in which the new table is the referring side are collected; those of
        // other tables do not matter here.
        for (const auto &r : Schema::readRelations(db()))
            if (r.foreignTable == table)
                made << r.name;
        // The order in which relations are read is not part of the test, so the names are sorted;
        // the expected lists are written in sorted order.
        made.sort();
        QCOMPARE(made, relations);
    }

    // Working-time records: which texts take the empty text, and the two references enforced.
    void workingTimeRecords()
    {
        makePlant(123);
        QVERIFY(!Upgrade::runChain(db(), 124));
        // An ordinary address serves as the employee, because Arbeitszeit.Mitarbeiter refers to
        // Kunden.
        exec("INSERT INTO Kunden (kürzel, Name, Aktiv, status) VALUES ('MA', 'Mayr', 1, 0)");
        const qlonglong address = value("SELECT Lnummer FROM Kunden WHERE kürzel = 'MA'").toLongLong();
        const qlonglong area = builtIn("Arbeitsbereiche");
        // The fields given '' here must accept it. MitarbeiterKürzel and Arbeitszeit get real
        // texts, because they refuse the empty one.
        exec("INSERT INTO Arbeitszeit (Mitarbeiter, Arbeitsbereich, MitarbeiterKürzel, MitarbeiterNamenszeile, "
             "ArbeitsbereichBezeichnung, Datum, UhrzeitVon, UhrzeitBis, Arbeitszeit, Anmerkung, manuell) "
             "VALUES (?, ?, 'MK', '', '', '', '', '', '7,5', '', 1)",
             {address, area});
        // The working time is kept as text, so the decimal comma of '7,5' comes back as it was
        // written.
        QCOMPARE(value("SELECT count(*) FROM Arbeitszeit WHERE Arbeitszeit = '7,5'").toInt(), 1);
        // Each of these updates must be refused. They need the row inserted above: on an empty
        // table an update changes nothing and succeeds.
        for (const char *field : {"MitarbeiterKürzel", "Arbeitszeit", "DatumAnlage", "UhrzeitAenderung"})
            QVERIFY2(Db::exec(db(), QStringLiteral("UPDATE Arbeitszeit SET %1 = ''").arg(Schema::quoted(field))),
                     field);
        // An unknown employee or area is refused, and so is deleting an address that a
        // working-time record still names.
        QVERIFY(Db::exec(db(), "UPDATE Arbeitszeit SET Mitarbeiter = 999999"));
        QVERIFY(Db::exec(db(), "UPDATE Arbeitszeit SET Arbeitsbereich = 999999"));
        QVERIFY(Db::exec(db(), "DELETE FROM Kunden WHERE Lnummer = ?", {address}));
        // Both references may be empty; NULL is not checked against the other table.
        exec("UPDATE Arbeitszeit SET Mitarbeiter = NULL, Arbeitsbereich = NULL, manuell = 0");
    }

    // One run from version 122 over rows of every kind: each fill writes every row, the built-in
    // and inactive rows included, and nothing else of a row.
    void fillsEveryRow()
    {
        makePlant(122);
        // Together with the built-in address this makes three rows: marked, active and inactive.
        // K1 has a date of change and K2 has none, which is looked at again after the run.
        exec("INSERT INTO Kunden (kürzel, Name, Aktiv, status, DatumAenderung) VALUES ('K1', 'Huber', 1, 0, "
             "'20240101'), ('K2', 'Maier', 0, 0, NULL)");
        const qlonglong customer = value("SELECT Lnummer FROM Kunden WHERE kürzel = 'K1'").toLongLong();
        exec("INSERT INTO Adressen (Kunde, nummer, Name) VALUES (?, 1, 'Lager')", {customer});
        // Copies the settings row so that there are two, since a fill that reached only one would
        // go unnoticed otherwise.
        exec("INSERT INTO Einstellungen (preisliste) SELECT preisliste FROM Einstellungen");
        exec("INSERT INTO Fahrzeuge (Nummer, Bezeichnung, Aktiv, Status) VALUES (2, 'Traktor', 1, 0), "
             "(1, 'Anhänger', 0, 0)");
        exec("INSERT INTO Wiegungen (status, Aktiv, nummer) VALUES (0, 1, 1), (0, 0, 2)");
        exec("INSERT INTO Artikel (kürzel, bezeichnung, Aktiv, status) VALUES ('MS', 'Maissilage', 1, 0), "
             "('ALT', 'Alt', 0, 0)");
        exec("INSERT INTO Sorten (Nummer, Bezeichnung, Aktiv, Status) VALUES (7, 'Früh', 1, 0)");

        QCOMPARE(open(), Upgrade::Outcome::Completed);
        QCOMPARE(env->dialogs().shown().size(), 0);
        QCOMPARE(version(), 136);
        const QStringList twoEmpty{"", ""};
        for (const char *table : {"Kunden", "Adressen"})
            for (const char *field : {"Bank", "BLZ", "Kontonummer", "BIC", "IBAN"}) {
                const QStringList values =
                    column(QStringLiteral("SELECT %1 FROM %2").arg(field, Schema::quoted(table)));
                // An empty list would equal the empty list built from its size, so the rows must
                // be seen to exist first.
                QVERIFY(!values.isEmpty());
                // NULL reads as "NULL" in column, so equality with the empty string shows that the
                // fill wrote the empty text.
                QCOMPARE(values, QStringList(values.size(), QString()));
            }
        QCOMPARE(column("SELECT Schlüsselcode FROM Kunden"), QStringList(3, QString()));
        // The fills do not count as a change by a user: the stored date stays and the missing one
        // stays NULL.
        QCOMPARE(column("SELECT DatumAenderung FROM Kunden WHERE kürzel IN ('K1', 'K2') ORDER BY kürzel"),
                 (QStringList{"20240101", "NULL"}));
        // Three zeros from step 124 and the duration 5 from step 125 make "0005" for each of the
        // two rows.
        QCOMPARE(column("SELECT MagnetschlossVerwenden || MagnetschlossVerwendenb || ComPortMagnetschloss || "
                        "Magnetschlossdauer FROM Einstellungen"),
                 (QStringList{"0005", "0005"}));
        // The other vehicles have the numbers 1 and 2, so the built-in one comes first by number.
        // All three vehicles, the built-in one included, refer to it twice.
        const QString first = QString::number(builtIn("Fahrzeuge"));
        QCOMPARE(column("SELECT Anhänger1 || '/' || Anhänger2 FROM Fahrzeuge"), QStringList(3, first + "/" + first));
        // The date 20000101 and the time 000000 joined together; both are texts, so the leading
        // zeros stay.
        QCOMPARE(column("SELECT Eigengewichtdatum || Eigengewichtuhrzeit FROM Fahrzeuge"),
                 QStringList(3, "20000101000000"));
        // Name and copies come from step 130, the two zeros from steps 127 and 135. A NULL in one
        // part would make the whole text NULL.
        QCOMPARE(column("SELECT FormularName || '/' || Kopien || '/' || Vertragslieferung || '/' || Leerverwiegung "
                        "FROM Wiegungen"),
                 QStringList(2, "Vorgänge_Wiegungen_Formular/1/0/0"));
        QCOMPARE(column("SELECT ArtikelTM || Fix1 || Fix2 || Fix3 FROM Artikel"), QStringList(3, "1111"));
        const QStringList breeders = column("SELECT Züchter FROM Sorten");
        QCOMPARE(breeders, QStringList(breeders.size(), QString()));
        // The three parts of the version given to the environment in init, stored during the run.
        QCOMPARE(value("SELECT programmversion1 || '.' || programmversion2 || '.' || programmversion3 FROM "
                       "Betrieb2")
                     .toString(),
                 "1.2.3");
        QSqlQuery check(db());
        QVERIFY(!Db::query(check, "PRAGMA foreign_key_check"));
        // The check returns a row for each broken reference, so having no first row means there is
        // none.
        QVERIFY(!check.next());
    }

    // Where a run starts decides which steps run; steps 133 to 135 leave the stored program
    // version alone.
    void partialRuns_data()
    {
        // The version to start from, the program version expected afterwards, and whether the
        // articles change.
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("articlesTouched");
        // Step 132 still belongs to the steps that store the version, so the 0.9.9 is replaced by
        // 1.2.3.
        QTest::newRow("132 stores the program version") << 132 << "1.2.3" << true;
        QTest::newRow("133") << 133 << "0.9.9" << true;
        // The articles get their fields in steps 133 and 134; a plant at 135 has these behind it.
        QTest::newRow("135: weighings only") << 135 << "0.9.9" << false;
    }
    void partialRuns()
    {
        QFETCH(int, start);
        QFETCH(QString, program);
        QFETCH(bool, articlesTouched);
        makePlant(start);
        // A known older version, so that both outcomes, kept and replaced, can be told apart.
        exec("UPDATE Betrieb2 SET programmversion1 = 0, programmversion2 = 9, programmversion3 = 9");
        exec("INSERT INTO Sorten (Nummer, Bezeichnung, Aktiv, Status) VALUES (8, 'Spät', 1, 0)");
        const QString articlesBefore = rowsOf("Artikel");
        QCOMPARE(open(), Upgrade::Outcome::Completed);
        QCOMPARE(version(), 136);
        QCOMPARE(value("SELECT programmversion1 || '.' || programmversion2 || '.' || programmversion3 FROM "
                       "Betrieb2")
                     .toString(),
                 program);
        // Starting at 132, the row exists when step 132 adds the field and is filled with the
        // empty text. Starting later, the field is already there, the row is inserted without it,
        // and no remaining step fills it.
        QCOMPARE(value("SELECT Züchter FROM Sorten WHERE Nummer = 8").isNull(), start > 132);
        QCOMPARE(rowsOf("Artikel") != articlesBefore, articlesTouched);
        // A second opening runs nothing.
        const QString before = structure();
        QCOMPARE(open(), Upgrade::Outcome::Completed);
        QCOMPARE(structure(), before);
    }

    // Empty tables: the fields come, no row is written, the version advances.
    void emptyTables()
    {
        makePlant(124);
        // Steps 124 and 125 then find no settings row to fill. Wiegungen is empty from the start,
        // which covers steps 127, 130 and 135.
        exec("DELETE FROM Einstellungen");
        QCOMPARE(open(), Upgrade::Outcome::Completed);
        QCOMPARE(version(), 136);
        QVERIFY(Schema::hasField(db(), "Einstellungen", "Magnetschlossdauer"));
        QCOMPARE(value("SELECT count(*) FROM Einstellungen").toInt(), 0);
        QCOMPARE(value("SELECT count(*) FROM Wiegungen").toInt(), 0);
    }

    // Step 128: every vehicle's trailers are the vehicle first by number, whatever its activity.
    void trailersOfTheFirstVehicle_data()
    {
        QTest::addColumn<int>("lowest");
        // With 1 the built-in vehicle keeps the lowest number; with -1 an inactive vehicle goes
        // ahead of it and must be chosen.
        QTest::newRow("the built-in row") << 1;
        QTest::newRow("an inactive vehicle numbered below it") << -1;
    }
    void trailersOfTheFirstVehicle()
    {
        QFETCH(int, lowest);
        makePlant(128);
        exec("INSERT INTO Fahrzeuge (Nummer, Bezeichnung, Aktiv, Status) VALUES (?, 'Alt', 0, 0), (5, 'Neu', 1, 0)",
             {lowest});
        // Determined before the step by the same order that it is expected to use, then compared
        // with what all three vehicles hold.
        const QString first = value("SELECT Lnummer FROM Fahrzeuge ORDER BY Nummer LIMIT 1").toString();
        QVERIFY(!Upgrade::runChain(db(), 129));
        QCOMPARE(column("SELECT Anhänger1 || '/' || Anhänger2 FROM Fahrzeuge"), QStringList(3, first + "/" + first));
        // Checks the fixture itself: the first vehicle is the built-in one exactly when the
        // inserted number is positive.
        QCOMPARE(first == QString::number(builtIn("Fahrzeuge")), lowest > 0);
    }

    // Step 130 adds the weighing ticket's slot by the number of slots alone.
    void weighingTicketSlot_data()
    {
        QTest::addColumn<int>("slotsBefore");
        QTest::addColumn<int>("slotsAfter");
        // A slot is added for 1 to 25 existing slots, but not when there are 26 or none at all.
        QTest::newRow("25 slots") << 25 << 26;
        QTest::newRow("fewer") << 3 << 4;
        QTest::newRow("26 already") << 26 << 26;
        QTest::newRow("none") << 0 << 0;
    }
    void weighingTicketSlot()
    {
        QFETCH(int, slotsBefore);
        QFETCH(int, slotsAfter);
        makePlant(130);
        const int slotCount = value("SELECT count(*) FROM Einstellungformulare").toInt();
        // The cases below rest on 25 slots at version 130; if an earlier step changes that number,
        // this line says so first.
        QCOMPARE(slotCount, 25);
        // The additional slot gets number 99, not 26. The step still adds nothing, so it goes by
        // the count and does not look for the number.
        if (slotsBefore > slotCount)
            exec("INSERT INTO Einstellungformulare (nummer, Kopien, Vorschau, formular) SELECT 99, Kopien, Vorschau, "
                 "formular FROM Einstellungformulare WHERE nummer = 1");
        else
            exec("DELETE FROM Einstellungformulare WHERE nummer > ?", {slotsBefore});
        QVERIFY(!Upgrade::runChain(db(), 131));
        QCOMPARE(version(), 131);
        QCOMPARE(value("SELECT count(*) FROM Einstellungformulare").toInt(), slotsAfter);
        const bool added = slotsAfter > slotsBefore;
        QCOMPARE(value("SELECT formular || '/' || Kopien || '/' || Drucker FROM Einstellungformulare WHERE nummer = "
                       "26")
                     .toString(),
                 added ? "0/1/Vorgänge_Wiegungen_Formular" : "<none>");
    }

    // Step 131's built-in transmitter presets the built-in rows of five tables.
    void builtInTransmitter()
    {
        makePlant(131);
        QVERIFY(!Upgrade::runChain(db(), 132));
        QCOMPARE(value("SELECT count(*) FROM Sender").toInt(), 1);
        QSqlQuery q(db());
        // q stays on the one row while the look-ups below run in queries of their own.
        QVERIFY(!Db::query(q, "SELECT * FROM Sender"));
        QVERIFY(q.next());
        QCOMPARE(q.value("Aktiv").toInt(), -1);
        QCOMPARE(q.value("Bezeichnung").toString(), QString("nicht zugeordnet"));
        // The remark holds the empty text here, not NULL; the next line alone could not tell the
        // two apart, because toString gives an empty string for both.
        QVERIFY(!q.value("Anmerkung").isNull());
        QCOMPARE(q.value("Anmerkung").toString(), QString());
        for (const char *f : {"Status", "Nummer", "Taste", "Leergewichtverwenden"})
            QCOMPARE(q.value(f).toInt(), 0);
        for (const char *f :
             {"LNrAnlage", "DatumAnlage", "UhrzeitAnlage", "LNrAenderung", "DatumAenderung", "UhrzeitAenderung"})
            QVERIFY(q.value(f).isNull());
        // All three vehicle fields start at the same built-in vehicle.
        for (const char *f : {"Fahrzeug1", "Fahrzeug2", "Fahrzeug3"})
            QCOMPARE(q.value(f).toLongLong(), builtIn("Fahrzeuge"));
        // Declared as keys: a reader that scales CURRENCY columns must not scale them.
        for (const char *f : {"Fahrzeug1", "Fahrzeug2", "Fahrzeug3", "Artikel", "Adresse", "Schlag", "Zuordnung"})
            QCOMPARE(value(QStringLiteral("SELECT type FROM pragma_table_info('Sender') WHERE name = '%1'")
                               .arg(QLatin1String(f)))
                         .toString(),
                     QString("INTEGER"));
        QCOMPARE(q.value("Artikel").toLongLong(), builtIn("Artikel"));
        // Adresse holds a key from Kunden, not from the table Adressen.
        QCOMPARE(q.value("Adresse").toLongLong(), builtIn("Kunden"));
        QCOMPARE(q.value("Schlag").toLongLong(), builtIn("Schläge"));
        QCOMPARE(q.value("Zuordnung").toLongLong(), builtIn("Zuordnungen"));
    }

    // A failing step ends the program with the message naming the file and the version the step
    // was to reach, and the plant stays exactly as before that step.
    void failingStepChangesNothing_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("prepare");
        // The error number expected in the message: 3191 where a field already exists, 3021 where
        // a built-in row is not found.
        QTest::addColumn<int>("code");
        // Only Adressen has the field beforehand, so whatever the step adds to Kunden must be
        // undone along with the rest.
        QTest::newRow("122 field exists") << 122 << "ALTER TABLE Adressen ADD COLUMN Bank TEXT" << 3191;
        // Anhänger1 can still be added, Anhänger2 cannot; after the failure Anhänger1 must be gone
        // again.
        QTest::newRow("128 second field exists") << 128 << "ALTER TABLE Fahrzeuge ADD COLUMN Anhänger2 INTEGER" << 3191;
        QTest::newRow("131 no built-in allocation") << 131 << "UPDATE Zuordnungen SET Aktiv = 1" << 3021;
        // Written in lower case on purpose: SQLite does not distinguish case in column names, so
        // this counts as the same field.
        QTest::newRow("135 field exists") << 135 << "ALTER TABLE Wiegungen ADD COLUMN leerverwiegung INTEGER" << 3191;
    }
    void failingStepChangesNothing()
    {
        QFETCH(int, step);
        QFETCH(QString, prepare);
        QFETCH(int, code);
        makePlant(step);
        exec(prepare);
        // Gives the comparison of rows something to compare, as a new plant has no weighings.
        exec("INSERT INTO Wiegungen (status, Aktiv, nummer) VALUES (0, 1, 1)");
        const QString before = structure();
        const QString rows = rowsOf("Wiegungen");
        // The second opening meets the plant exactly as the first did, so it tries the same step
        // and reports the same error. Each opening needs its own expected message.
        for (int opening = 0; opening < 2; ++opening) {
            env->dialogs().expectMessage(Dialogs::Answer::Ok,
                                         QStringLiteral("Bei der Anpassung der Datenbank '%1' auf die "
                                                        "Datenbankversion %2 ist ein Fehler %3 aufgetreten.\n\n")
                                             .arg(path)
                                             .arg(step + 1)
                                             .arg(code));
            QCOMPARE(open(), Upgrade::Outcome::EndProgram);
            // The message names the version that was to be reached, step + 1, while the plant
            // keeps step.
            QCOMPARE(version(), step);
            QCOMPARE(structure(), before);
            QCOMPARE(rowsOf("Wiegungen"), rows);
        }
        QCOMPARE(env->dialogs().shown()[0].title, QString("Titel2"));
        QCOMPARE(env->dialogs().shown()[0].icon, Dialogs::Icon::Critical);
        QCOMPARE(env->dialogs().shown()[0].buttons, Dialogs::Buttons::Ok);
    }

    // The report's text: three paragraphs, the number as it is, the description as it is.
    void failureReportText_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("description");
        // The part of the message from the number to the full stop after the description; the text
        // around it is the same for all rows.
        QTest::addColumn<QString>("middle");
        QTest::newRow("negative number") << -2147217900 << "Syntaxfehler"
                                         << "-2147217900 aufgetreten.\n\nSyntaxfehler.";
        // An empty description leaves a paragraph with only the full stop.
        QTest::newRow("no description") << 3043 << ""
                                        << "3043 aufgetreten.\n\n.";
        // The full stop is added without looking at the description, so one that ends in a stop
        // shows two.
        QTest::newRow("description with its own stop") << 3051 << "Datei gesperrt."
                                                       << "3051 aufgetreten.\n\nDatei gesperrt..";
    }
    void failureReportText()
    {
        QFETCH(int, code);
        QFETCH(QString, description);
        QFETCH(QString, middle);
        // Any version from 122 to 135 leads to the same stretch; 129 lies inside it, so the
        // look-up is tested on the range and not on an end.
        const auto *stretch = Upgrade::Registry::instance().stretchOf(129);
        QVERIFY(stretch && stretch->onFailure);
        QCOMPARE(stretch->procedure, QString("DatenbankAnpassen4"));
        QCOMPARE(stretch->first, 122);
        QCOMPARE(stretch->last, 135);
        // The failure is put together by hand, so the text can be tested with numbers and
        // descriptions that no step here produces, and without a plant.
        Upgrade::Failure f;
        f.version = 129;
        f.error = DbError::make(DbError::Kind::Other, code, description);
        f.path = "/daten/Hof.0001";
        env->dialogs().expectMessage(Dialogs::Answer::Ok);
        QCOMPARE(stretch->onFailure(f), Upgrade::Outcome::EndProgram);
        // Version 129 in the failure becomes 130 in the text, the version that the step was to
        // reach.
        QCOMPARE(env->dialogs().texts().value(0),
                 "Bei der Anpassung der Datenbank '/daten/Hof.0001' auf die Datenbankversion 130 ist ein Fehler " +
                     middle + "\n\nDas Programm muss neu gestartet werden.");
    }
};

// As the class stands in a .cpp file, the output of moc is included after it; without it the
// members that Q_OBJECT declares would have no definition.
QTEST_MAIN(tst_upgradesteps122)
#include "tst_upgradesteps122.moc"
