/*
 * Takes a plant database from version 89 up to 122 and checks the structure, the rows, what the
 * new rules refuse and what a failing step leaves behind. A template file is made once before the
 * tests; each test copies it into a fresh environment with `plantAt()`, adds rows and goes on to a
 * later version with `runTo()`. Step n turns version n into n + 1, so `runTo(102)` on a plant at
 * 101 runs step 101 alone. Helpers and tests share one named connection, which has to be closed
 * before another file is opened under it. Results are mostly compared as text, through `value()`
 * and `verify()`.
 */
#include "plant/upgrade.h"
#include "platform/currency.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "support/planttest.h"
#include "support/testenvironment.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// Steps 89 to 121 of the upgrade chain (`DatenbankAnpassen3`).
class tst_upgrade89 : public QObject
{
    Q_OBJECT

private:
    // Lives from `init()` to `cleanup()`, so each test and each data row has its own data folder
    // and its own record of shown dialogs.
    std::unique_ptr<PlantTest::UpgradeEnvironment> env;
    // The plant file of the running test, inside the data folder of `env`; `init()` sets it,
    // `plantAt()` creates the file.
    QString path;
    const QString conn = QStringLiteral("plant");

    // Looks the connection up by name on each call instead of keeping a handle, so it still fits
    // after a test has closed the connection and opened it again, even on another file.
    QSqlDatabase db() { return Db::connection(conn); }

    // The first value of a query as text; "<null>" for Null, "<none>" without a row.
    QString value(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(db());
        // A failed query comes back as text, so the comparison in the caller fails and shows the
        // database's message.
        if (DbError e = Db::query(q, sql, values))
            return QStringLiteral("<error> ") + e.text;
        if (!q.next())
            return QStringLiteral("<none>");
        return q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString();
    }

    // `QVERIFY2` leaves only the function it stands in: after a failure here the test is marked as
    // failed, but the calling test goes on with its next line. The same holds for `plantAt()`,
    // `runTo()` and `verify()`.
    void exec(const QString &sql, const QVariantList &values = {})
    {
        const DbError e = Db::exec(db(), sql, values);
        QVERIFY2(!e, qPrintable(sql + ": " + e.text));
    }

    // -1 stands for a plant without a readable version; no test expects it, so a comparison with
    // it fails.
    int version() { return Upgrade::storedVersion(db()).value_or(-1); }

    // A plant at 89, made once by the real chain and copied for each test.
    QTemporaryDir plant89Dir;
    // Path of the template file. Its folder is a member, so it outlasts the environment that is
    // used only while the template is made.
    QString plant89;

    // A plant at `version` (89 to 122).
    void plantAt(int version)
    {
        // `QFile::copy` does not overwrite, so `plantAt()` works once per test; a second call
        // would fail on this line.
        QVERIFY(QFile::copy(plant89, path));
        QVERIFY(!Db::openExisting(path, conn));
        runTo(version);
    }

    // Runs the steps from the stored version up to `version` (without messages).
    void runTo(int version)
    {
        // `version` is the version to reach, not the last step to run: with 122 the last step is
        // 121. The result is empty on success, else it holds the failed step and its error.
        const auto f = Upgrade::runChain(db(), version, path);
        // The condition in the message keeps `f` from being read when the chain succeeded and
        // there is no failure to describe.
        QVERIFY2(!f, f ? qPrintable(QString("step %1: %2").arg(f->version).arg(f->error.text)) : "");
        // `this->` is needed because the parameter hides the method of the same name. The version
        // is read back from the database, so a step that ran without storing its version is
        // noticed.
        QCOMPARE(this->version(), version);
    }

    // Runs the whole chain as a plant opening does, on the file with the test's connection closed.
    Upgrade::Outcome openPlant()
    {
        Db::close(conn);
        const auto o = Upgrade::DatenbankAnpassen1(path);
        // Opened again whatever the outcome, so the caller can look at the plant after a failed
        // upgrade too.
        Db::openExisting(path, conn);
        return o;
    }

    // Text form of the structure, for comparing two plants or one plant before and after: the SQL
    // of every schema object by name, then the names of the relations. Rows are not part of it.
    QString structureDump()
    {
        QStringList out;
        QSqlQuery q(db());
        // SQLite keeps Null as the SQL of the indexes it makes by itself for keys; these are left
        // out. The sorting makes the text independent of the order of creation.
        Db::query(q, "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY name");
        while (q.next())
            out << q.value(0).toString();
        for (const auto &r : Schema::readRelations(db()))
            out << r.name;
        return out.join('\n');
    }

    // Names in the order of the table's fields, which the position checks below rely on. A table
    // that cannot be read gives an empty list.
    QStringList fieldNames(const QString &table)
    {
        QStringList out;
        if (const auto t = Schema::readTable(db(), table))
            for (const auto &f : t->fields)
                out << f.name;
        return out;
    }

    QString key(const QString &table, const QString &where)
    {
        return value(QString("SELECT Lnummer FROM %1 WHERE %2 ORDER BY Lnummer LIMIT 1").arg(table, where));
    }

    // Every check is a query and the value it must give.
    using Checks = QList<std::pair<QString, QString>>;
    void verify(const Checks &checks)
    {
        // Stops at the first check that fails. The query then runs again for the message, so
        // checks have to be queries that change nothing.
        for (const auto &[sql, expected] : checks)
            QVERIFY2(value(sql) == expected,
                     qPrintable(QString("%1\n   gives %2, expected %3").arg(sql, value(sql), expected)));
    }

private slots:
    void initTestCase()
    {
        // Needed only while the template is made; it ends with this function, and the tests get
        // their own environment from `init()`.
        TestEnvironment environment;
        plant89 = plant89Dir.filePath("Vorlage.0001");
        const DbError e = Upgrade::createPlantAtVersion(plant89, 89, conn);
        QVERIFY2(!e, qPrintable(e.text));
        QCOMPARE(version(), 89);
        // The template has to be closed before the tests copy the file, and the connection name
        // has to be free for `plantAt()`.
        Db::close(conn);
    }
    void init()
    {
        // The first part of this program version, 1, is the value `versionStores()` looks for in
        // `programmversion1`.
        env = std::make_unique<PlantTest::UpgradeEnvironment>(Upgrade::ProgramVersion{1, 0, 0});
        path = env->dataDir() + "/Test.0001";
    }
    void cleanup()
    {
        // Closed first, because the open file lies in the data folder of the environment that ends
        // on the next line.
        Db::close(conn);
        env.reset();
    }

    // A plant at 89 passes the whole stretch in one opening and leaves it at 122 with the new
    // tables, fields, indexes and relations.
    void structureAfterStep121_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("fields");
        // Whether the table has a unique index on `Nummer` besides the one on `Lnummer`.
        QTest::addColumn<bool>("uniqueNummer");
        QTest::addColumn<QString>("spot"); // "position:name:declared type"
        // Positions count from 0, with the key `Lnummer` at 0: "4:Bezeichnung:TEXT(50)" is the
        // fifth of the 12 fields.
        QTest::newRow("Kalibrierung") << "Kalibrierung" << 12 << false << "4:Bezeichnung:TEXT(50)";
        QTest::newRow("Kalibrierungswerte") << "Kalibrierungswerte" << 4 << false << "3:Feuchtigkeit:CURRENCY";
        QTest::newRow("MesswerteTM") << "MesswerteTM" << 6 << false << "2:Datum:NONEMPTY TEXT(8)";
        QTest::newRow("System") << "System" << 14 << false << "4:Kennwort:NONEMPTY TEXT(200)";
        QTest::newRow("Analyseparameter") << "Analyseparameter" << 17 << true << "3:Nummer:DOUBLE";
        QTest::newRow("Analyse") << "Analyse" << 32 << true << "24:Farbe10:INTEGER";
        QTest::newRow("Arbeitsbereiche") << "Arbeitsbereiche" << 12 << true << "4:Bezeichnung:NONEMPTY TEXT(50)";
        QTest::newRow("Vertraege") << "Vertraege" << 35 << true << "26:Vertragsbedingungen:NONEMPTY TEXT";
        QTest::newRow("VertraegeDetails") << "VertraegeDetails" << 11 << false << "10:Sortebezeichnung:TEXT(50)";
        QTest::newRow("Katastralgemeinde") << "Katastralgemeinde" << 14 << true << "7:Anmerkung:TEXT";
        QTest::newRow("Analysen") << "Analysen" << 72 << true << "64:AWert10:CURRENCY";
        QTest::newRow("Sorten") << "Sorten" << 15 << true << "6:Kulturkürzel:NONEMPTY TEXT(20)";
    }
    // Each row runs all 33 steps again on a new copy and then looks at one table: number of
    // fields, the key in first place, one sample field by position, name and declared type, and
    // the key indexes.
    void structureAfterStep121()
    {
        QFETCH(QString, table);
        QFETCH(int, fields);
        QFETCH(bool, uniqueNummer);
        QFETCH(QString, spot);
        plantAt(89);
        runTo(122);
        // A stretch without errors must not show a single dialog.
        QCOMPARE(env->dialogs().shown().size(), 0);

        const auto t = Schema::readTable(db(), table);
        QVERIFY(t);
        QCOMPARE(t->fields.size(), fields);
        QCOMPARE(t->fields[0].type, Schema::Type::Counter);
        // Gives position, name and declared type; the declared types used here contain no colon,
        // so there are exactly three parts.
        const QStringList s = spot.split(':');
        QCOMPARE(t->fields[s[0].toInt()].name, s[1]);
        QCOMPARE(Schema::declaredType(t->fields[s[0].toInt()]), s[2]);
        QStringList indexes;
        for (const auto &i : t->indexes)
            indexes << QString("%1 %2%3").arg(i.name, i.fields.join(','), i.unique ? " unique" : "");
        // Sorting puts "Lnummer" before "Nummer", the order in which `expected` is built.
        indexes.sort();
        QStringList expected{"Lnummer Lnummer unique"};
        if (uniqueNummer)
            expected << "Nummer Nummer unique";
        // Relations bring an index on their foreign field each; only the two key indexes count.
        QStringList keyIndexes;
        // The blank after the name makes it match whole index names only, not longer names that
        // begin alike.
        for (const QString &i : indexes)
            if (i.startsWith("Lnummer ") || i.startsWith("Nummer "))
                keyIndexes << i;
        QCOMPARE(keyIndexes, expected);
    }

    // The relations of the stretch, each from `Lnummer` of its table to its foreign field.
    void relationsAfterStep121()
    {
        plantAt(89);
        runTo(122);
        // Each entry reads "relation table foreignTable.foreignField", the form in which the
        // relations found are written below.
        QStringList expected{
            "EinstellungenKalibrierung Kalibrierung EinstellungenWaage.FKalibrierung",
            "KalibrierungWerte Kalibrierung Kalibrierungswerte.Kalibrierung",
            "KundenSystem Kunden System.Kunde",
            "WartungArbeitsbereich Arbeitsbereiche Wartungsarbeit.Arbeitsbereich",
            "WartungKunde Kunden Wartungsarbeit.Mitarbeiter",
            "WartungFahrzeug Fahrzeuge Wartungsarbeit.Fahrzeug",
            "WartungAnalyse Analyse Wartungsarbeit.Analyse",
            "KundeVertraege Kunden Vertraege.Lieferant",
            "EinheitenVertraege Einheiten Vertraege.Einheit",
            "ArtikelVertraege Artikel Vertraege.Artikel",
            "VertraegeVertraegeDetails Vertraege VertraegeDetails.LNrVertrag",
            "SchlagVertraegeDetails Schläge VertraegeDetails.Schlag",
            "KgSchlaege Katastralgemeinde Schläge.Kg",
            "AnalysenArtikel1 Artikel Analysen.Artikel",
            "AnalysenArtikel Lagerstellen Analysen.Lagerstelle",
            "AnalysenKunden Kunden Analysen.Probenehmer",
            "AnalysenAnalyse Analyse Analysen.Analyse",
            "AnalysenUntersucher Kunden Analysen.Untersucher",
            "SortenArtikel Artikel Sorten.Kultur",
        };
        // Ten parameter slots give two relations each. Those of `Analysen` are numbered from 10
        // while their fields start at 1: i = 1 gives "AnalysenAnalyseparamter10" for
        // `Aparameter1`, i = 10 gives "AnalysenAnalyseparamter19" for `Aparameter10`.
        for (int i = 1; i <= 10; ++i) {
            expected << QString("AnalyseAnalyseParameter%1 Analyseparameter Analyse.AParameter%1").arg(i);
            expected << QString("AnalysenAnalyseparamter%1 Analyseparameter Analysen.Aparameter%2").arg(i + 9).arg(i);
        }
        QStringList found;
        for (const auto &r : Schema::readRelations(db()))
            if (r.field == "Lnummer")
                found << QString("%1 %2 %3.%4").arg(r.name, r.table, r.foreignTable, r.foreignField);
        // Only asks that the expected relations are there; further ones, such as those of older
        // tables, do not matter.
        for (const QString &e : expected)
            QVERIFY2(found.contains(e), qPrintable(e));

        // The slot fields of an analysis kind come in pairs, of an analysis record in fours.
        const QStringList kind = fieldNames("Analyse");
        // Slot n begins at position 5 + 2 * (n - 1), so `Farbe10` is at 5 + 18 + 1 = 24, the
        // position checked in the structure test.
        QCOMPARE(kind.mid(5, 4), QStringList({"AParameter1", "Farbe1", "AParameter2", "Farbe2"}));
        const QStringList record = fieldNames("Analysen");
        // Slot n begins at position 25 + 4 * (n - 1). `AWert10` is therefore at 25 + 36 + 3 = 64,
        // and the seven fields from 65 on complete the 72 of the table.
        QCOMPARE(record.mid(25, 5),
                 QStringList({"Aparameter1", "AparameterNummer1", "AparameterBezeichnung1", "AWert1", "Aparameter2"}));
        QCOMPARE(record.mid(65), QStringList({"Anmerkung", "LNrAnlage", "DatumAnlage", "UhrzeitAnlage", "LNrAenderung",
                                              "DatumAenderung", "UhrzeitAenderung"}));

        // The record stamps in the 34 tables of step 114, and nowhere else among the old tables.
        const QStringList stamped{
            "Analyse",      "Analyseparameter", "Arbeitsbereiche",    "Artikelgruppen", "Bankverbindungen",
            "Bezirke",      "Einheiten",        "Fahrzeuge",          "Gebinde",        "Grafiken",
            "Kalibrierung", "Kostenstellen",    "Kundengruppen",      "Lagerstellen",   "Länder",
            "Messwerte",    "Preislisten",      "Qualitätskriterien", "Schläge",        "Staaten",
            "Standorte",    "Steuergruppen",    "Steuersätze",        "Touren",         "Zahlungsziele",
            "Zapfsäulen",   "Zeiträume",        "Zuordnungen",        "Wartungsarbeit", "Artikel",
            "Kunden",       "Vorgänge",         "MesswerteStunde",    "Wiegungen"};
        // Guards the list itself: a table dropped from it by mistake would otherwise just go
        // unchecked.
        QCOMPARE(stamped.size(), 34);
        for (const QString &table : stamped)
            for (const char *f :
                 {"LNrAnlage", "DatumAnlage", "UhrzeitAnlage", "LNrAenderung", "DatumAenderung", "UhrzeitAenderung"})
                QVERIFY2(Schema::hasField(db(), table, f), qPrintable(table + "." + f));
        for (const char *table : {"Bewegungen", "Adressen", "System", "Betrieb1", "Einstellungen"})
            QVERIFY2(!Schema::hasField(db(), table, "LNrAnlage"), table);
    }

    // A check that every row of `table` (and at least one) meets `condition`.
    static std::pair<QString, QString> all(const QString &table, const QString &condition)
    {
        // With 3 rows of which 2 meet the condition, this is 2 > 0 AND 2 = 3, so 0 and a failure.
        // An empty table fails by the first part, and a row for which the condition is Null is not
        // counted, so it fails too.
        return {QString("SELECT count(*) > 0 AND count(*) = (SELECT count(*) FROM %1) FROM %1 WHERE %2")
                    .arg(table, condition),
                "1"};
    }

    // What the new keys, relations and text rules accept and refuse once the stretch has run.
    void newRulesHold()
    {
        plantAt(122);
        // Each statement is paired with whether the database must accept it. An UPDATE that meets
        // no row would be accepted, so the refused UPDATE cases also need a row in their table,
        // which the plant has to bring along at 122.
        const QList<std::pair<QString, bool>> cases{
            {"INSERT INTO System (Kunde) VALUES (999999)", false},
            {"INSERT INTO System (Kunde) VALUES (NULL)", true},
            {"INSERT INTO System (Benutzername) VALUES ('')", false},
            {"INSERT INTO System (Kennwort) VALUES (?)", true}, // a stored password form of 200
            {"UPDATE EinstellungenWaage SET FKalibrierung = 999999", false},
            {"INSERT INTO Kalibrierungswerte (Kalibrierung) VALUES (999999)", false},
            {"DELETE FROM Kalibrierung", false},
            {"INSERT INTO Kalibrierung (Nummer) VALUES (0)", true},
            {"DELETE FROM Analyseparameter", false},
            {"INSERT INTO Analyseparameter (Nummer) VALUES (0)", false},
            {"INSERT INTO Arbeitsbereiche (Nummer) VALUES (0)", false},
            {"UPDATE Wartungsarbeit SET Mitarbeiter = 999999", false},
            {"UPDATE Schläge SET Kg = 999999", false},
            {"INSERT INTO Sorten (Nummer, Kultur) VALUES (5, 999999)", false},
            {"INSERT INTO Analysen (Nummer, Aparameter10) VALUES (1, 999999)", false},
            {"INSERT INTO Analysen (Nummer, Anmerkung) VALUES (1, '')", true},
            {"INSERT INTO Analysen (Nummer, AnalyseBezeichnung) VALUES (1, '')", false},
            {"INSERT INTO Vertraege (Nummer, Lieferant) VALUES (1, 999999)", false},
            {"INSERT INTO VertraegeDetails (Sorte, Sortebezeichnung) VALUES (999999, '')", true},
        };
        for (const auto &[sql, accepted] : cases) {
            // Every case runs inside a savepoint and is taken back whether accepted or not, so no
            // case sees the rows of another. ROLLBACK TO leaves the savepoint itself open; RELEASE
            // then removes it.
            exec("SAVEPOINT probe");
            // Only the `Kennwort` case has a placeholder. It gets 200 characters, exactly the
            // declared length of the field.
            const DbError e = Db::exec(db(), sql, sql.contains('?') ? QVariantList{QString(200, 'x')} : QVariantList{});
            exec("ROLLBACK TO probe");
            exec("RELEASE probe");
            QVERIFY2(!e == accepted, qPrintable(sql + (accepted ? " was refused: " + e.text : " was accepted")));
        }
    }

    // The rows the steps write, on a plant with rows in the tables they walk.
    void rowPasses()
    {
        // The rows go in at 89, before the steps run, so that they count as existing data for
        // every step of the stretch.
        plantAt(89);
        exec("INSERT INTO Grafiken (Status) VALUES (0)");
        exec("INSERT INTO Einstellungen (Comportbiovorlux) VALUES (0)");
        // At least two rows are needed to tell a step that writes only the first row (93) from one
        // that writes every row (99).
        exec("INSERT INTO EinstellungenWaage DEFAULT VALUES");
        exec("INSERT INTO EinstellungenWaage DEFAULT VALUES");
        exec("INSERT INTO Wiegungen (TM) VALUES (?)", {Currency::fromDouble(12.5).toSql()});
        // 0 and Null are separate cases: both have to end as 1, and a condition such as "Aktiv <>
        // 1" would pass over the Null.
        exec("INSERT INTO Vorgänge (Aktiv) VALUES (0)");
        exec("INSERT INTO Vorgänge (Aktiv) VALUES (NULL)");
        exec("INSERT INTO Adressen (Kunde) VALUES (NULL)");
        exec("INSERT INTO Schläge (Status, Aktiv) VALUES (0, 1)");
        exec("INSERT INTO Wartungsarbeit (Status, Aktiv, Nummer, Bezeichnung) VALUES (0, 1, 1, 'Ölwechsel')");
        exec("INSERT INTO Kunden (Status, Aktiv, kürzel, Name) VALUES (0, 1, 'MAYR', 'Mayr')");
        exec("INSERT INTO Artikel (Status, Aktiv, kürzel, Bezeichnung) VALUES (0, 1, 'MAIS', 'Mais')");
        // Reset so that the comparison at the end shows the upgrade itself put the key of the
        // built-in article here.
        g().StdLNrArtikel = 0;
        runTo(122);

        // The keys are looked up after the run, because some of these built-in rows are only
        // created by the steps.
        const QString article = key("Artikel", "Aktiv = -1");
        // Found by its name, not by `Aktiv`, since the expected creator in the stamps of steps
        // 114, 117 and 120 is the address with this name.
        const QString address = key("Kunden", "Name = 'nicht zugeordnet'");
        const QString curve = key("Kalibrierung", "Aktiv = -1");
        const QString reading = key("MesswerteTM", "Datum = '0'");
        const QString community = key("Katastralgemeinde", "Aktiv = -1");
        QVERIFY(article != "<none>" && address != "<none>" && curve != "<none>" && reading != "<none>");
        // Many checks join several fields into one text. "1nicht zugeordnet-100''" is one row, the
        // name, `Aktiv` -1, `Nummer` 0, `Status` 0 and an empty remark. One Null in such a chain
        // makes the whole text Null, so fields that may be Null or empty go through `quote()`.
        // Currency values appear as whole numbers with four decimals, 12.5 as 125000 and 30 as
        // 300000. "-10.0" is `Aktiv` -1 followed by `Nummer` 0.0, a DOUBLE.
        verify({
            // 89: series 11 and 12 of every chart
            all("Grafiken", "Artikel11 = " + article + " AND Artikel12 = " + article +
                                " AND FarbeArtikel11 = 255 AND FarbeArtikel12 = 255 AND Sollwert11 = 0 AND "
                                "Sollwert12 = 0 AND FarbeSollwert11 = 0 AND FarbeSollwert12 = 0"),
            // 90: the representative of every settings row
            all("Einstellungen", "Vertreter = " + key("Kunden", "Aktiv = -1")),
            // 91, 97: one built-in curve and reading
            {"SELECT count(*) || Bezeichnung || Aktiv || Nummer || Status || quote(Anmerkung) FROM Kalibrierung",
             "1nicht zugeordnet-100''"},
            {"SELECT count(*) || Datum || Zeit || Messwert || Temperatur || Status FROM MesswerteTM", "100000"},
            // 93: the first scale settings row only; 99: every row
            {"SELECT FKalibrierung || '/' || FZuordnung || '/' || Feuchtemessg || '/' || FFahrtrichtung || '/' || "
             "FComPort FROM EinstellungenWaage ORDER BY rowid LIMIT 1",
             curve + "/1/0/0/0"},
            {"SELECT count(*) = (SELECT count(*) - 1 FROM EinstellungenWaage) FROM EinstellungenWaage "
             "WHERE FKalibrierung IS NULL AND FZuordnung IS NULL",
             "1"},
            all("EinstellungenWaage", "AltMessverfahren = 20"),
            // 96, 98, 101: the weighing's curve, reading and dry matter
            {"SELECT FKalibrierung || '/' || MesswerteTM || '/' || FMesswert || '/' || FTemperatur || '/' || FTM "
             "FROM Wiegungen",
             curve + "/" + reading + "/0/0/125000"},
            // 105: the plant's own report folder
            {"SELECT AuswertungPfad FROM Betrieb1", g().Programmpfad + "/Reporte"},
            // 106, 113, 115: article fields
            all("Artikel", "VerrechnungTMBasis = 0 AND TMBasis = 300000 AND ZuschlagTMBasis = 10000 AND "
                           "AbschlagTMBasis = 10000 AND AmaBezeichnung = ''"),
            {"SELECT ZuordnungVertrag || '/' || BezeichnungVertrag FROM Artikel WHERE kürzel = '0'",
             "1/nicht zugeordnet"},
            {"SELECT ZuordnungVertrag || '/' || quote(BezeichnungVertrag) FROM Artikel WHERE kürzel = 'MAIS'", "0/''"},
            // 107: every document active
            all("Vorgänge", "Aktiv = 1"),
            // 109 to 111: built-in rows naming the built-in rows
            {"SELECT count(*) || '/' || Einheit || '/' || Farbe || '/' || SollWert || Von || Bis || '/' || "
             "Bezeichnung || Aktiv || Nummer FROM Analyseparameter",
             "1/" + key("Einheiten", "Aktiv = -1") + "/16777215/000/nicht zugeordnet-10.0"},
            {"SELECT count(*) FROM Analyse WHERE AParameter1 = " + key("Analyseparameter", "Aktiv = -1") +
                 " AND AParameter10 = AParameter1 AND Farbe1 = 16777215 AND Farbe10 = 16777215 AND Nummer = 0",
             "1"},
            {"SELECT count(*) || Bezeichnung || Aktiv || Nummer FROM Arbeitsbereiche", "1nicht zugeordnet-10"},
            // 112: every job, the built-in one too, names the four built-in rows
            all("Wartungsarbeit", "Arbeitsbereich = " + key("Arbeitsbereiche", "Aktiv = -1") +
                                      " AND Mitarbeiter = " + key("Kunden", "Aktiv = -1") +
                                      " AND Fahrzeug = " + key("Fahrzeuge", "Aktiv = -1") +
                                      " AND Analyse = " + key("Analyse", "Aktiv = -1") + " AND Intervall = 0"),
            // 113: roles and farm numbers, the journal switch
            all("Kunden", "ZuordnungFahrer = 0 AND ZuordnungFirma = 0 AND BetriebNr = ''"),
            all("Adressen", "BetriebNr = ''"),
            all("Betrieb1", "VorgaengeFensterStarten = 0"),
            // 114: existing rows name the built-in address as creator, dates stay empty
            all("Grafiken", "LNrAnlage = " + address + " AND LNrAenderung = " + address +
                                " AND DatumAnlage IS NULL AND UhrzeitAnlage IS NULL AND DatumAenderung IS NULL "
                                "AND UhrzeitAenderung IS NULL"),
            all("Kunden", "LNrAnlage = " + address + " AND LNrAenderung = " + address),
            all("Wiegungen", "LNrAnlage = " + address),
            all(QString("Vorgänge"), "LNrAenderung = " + address),
            // 117: every field names the built-in community, which carries the address's stamps
            all(QString("Schläge"), "Kg = " + community),
            {"SELECT count(*) || Bezeichnung || Aktiv || Status || Nummer || Fahrzeit || Entfernung || '/' || "
             "LNrAnlage || '/' || LNrAenderung || quote(DatumAnlage) FROM Katastralgemeinde",
             "1nicht zugeordnet-10000/" + address + "/" + address + "NULL"},
            // 119: the recipe names the built-in article ten times
            all("Einstellungen", "Befüllungsartikel1 = " + article + " AND Befüllungsartikel10 = " + article +
                                     " AND Befüllungsmenge1 = 0 AND Befüllungsmenge10 = 0 AND "
                                     "FunkDisplayVerwenden = 0 AND ComPortFunkDisplay = 0 AND ComPortMischer = 0"),
            // 120: the built-in variety
            {"SELECT count(*) || '/' || Kultur || '/' || typeof(Kulturkürzel) || Kulturkürzel || '/' || "
             "Kulturbezeichnung || '/' || LNrAnlage || '/' || LNrAenderung || '/' || Nummer || Aktiv FROM Sorten",
             "1/" + article + "/text0/nicht zugeordnet/" + address + "/" + address + "/0-1"},
            // 104 and 118: the new tables start empty
            {"SELECT count(*) FROM System", "0"},
            {"SELECT count(*) FROM Analysen", "0"},
        });
        QCOMPARE(QString::number(g().StdLNrArtikel), article);
    }

    // Step 101: the moisture meter's dry matter takes the weighing's where it is still 0.
    void dryMatterFromWeighing()
    {
        plantAt(101);
        const QVariant tm = Currency::fromDouble(12.5).toSql();
        // The four rows, in order: 0 takes the weighing's 12.5; a value of its own, 30, stays;
        // Null is not 0 and stays; 0 with an empty `TM` takes over the Null.
        exec("INSERT INTO Wiegungen (TM, FTM) VALUES (?, 0)", {tm});
        exec("INSERT INTO Wiegungen (TM, FTM) VALUES (?, ?)", {tm, Currency::fromInt(30).toSql()});
        exec("INSERT INTO Wiegungen (TM, FTM) VALUES (?, NULL)", {tm});
        exec("INSERT INTO Wiegungen (TM, FTM) VALUES (NULL, 0)");
        runTo(102);
        // `group_concat` skips Null, so `quote()` turns it into the text NULL first. The inner
        // query fixes the order to that of the inserts.
        QCOMPARE(value("SELECT group_concat(quote(FTM), ' ') FROM (SELECT FTM FROM Wiegungen ORDER BY Lnummer)"),
                 QString("125000 300000 NULL NULL"));
    }

    // Steps 101 and 107 leave alone the rows that hold their values already: the plant they
    // give, structure and every row, is the one their statements over every row gave.
    void equalRowsLeftAlone()
    {
        plantAt(101);
        // Covers rows that are equal already, rows to be copied, and Null on either side. The
        // values 0.0 are there because they equal 0 in a comparison but may be stored in another
        // form, which `quote()` would show.
        exec("INSERT INTO Wiegungen (TM, FTM) VALUES (0, 0), (125000, 0), (NULL, 0), (0, 300000), (125000, 125000), "
             "(0, NULL), (0.0, 0), (0, 0.0)");
        // The same idea for `Aktiv`: 1 as number, as text and as 1.0, next to values that do have
        // to change.
        exec("INSERT INTO Vorgänge (Art, nummer, Aktiv) VALUES (1, 1, 1), (1, 2, -1), (1, 3, 0), (1, 4, NULL), "
             "(1, 5, '1'), (1, 6, 1.0), (1, 7, 1.5)");
        // Describes whichever file is open at the moment of the call: the structure, then every
        // row of the two tables the steps write and of `Betrieb2`, which holds the stored
        // versions.
        const auto plant = [&] {
            QStringList out{structureDump()};
            for (const QString table : {"Wiegungen", "Vorgänge", "Betrieb2"}) {
                QStringList columns;
                // Quoting each field keeps a Null from emptying the whole row and tells the text
                // '1' from the number 1.
                for (const QString &f : fieldNames(table))
                    columns << QString("quote(\"%1\")").arg(f);
                QSqlQuery q(db());
                Db::query(q, QString("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(columns.join(" || '/' || "), table));
                while (q.next())
                    out << q.value(0).toString();
            }
            return out.join('\n');
        };
        // Both files must start from the same rows, so the copy is made after the inserts, with
        // the file closed.
        Db::close(conn);
        const QString former = env->dataDir() + "/Vorher.0001";
        QVERIFY(QFile::copy(path, former));
        QVERIFY(!Db::openExisting(path, conn));
        runTo(108);
        // Has to be taken before the connection moves to the other file.
        const QString now = plant();
        Db::close(conn);
        QVERIFY(!Db::openExisting(former, conn));
        // From here the second file gets steps 101 and 107 as plain statements, while the chain
        // runs the steps between them. Setting version 102 by hand makes `runTo(107)` begin with
        // step 102.
        exec("UPDATE Wiegungen SET FTM = TM WHERE FTM = 0");
        exec("UPDATE Betrieb2 SET datenbankversion3 = 102");
        runTo(107);
        exec("UPDATE Vorgänge SET Aktiv = 1");
        // Step 107 stores the program version as well, step 101 does not; so only this one needs
        // the call for the two `Betrieb2` rows to match.
        QVERIFY(!Upgrade::ProgrammversionSpeichern(db()));
        exec("UPDATE Betrieb2 SET datenbankversion3 = 108");
        QCOMPARE(now, plant());
        // Two dumps that both lack the rows would be equal too; this shows that the inserted
        // values are in them.
        QVERIFY(now.contains("125000"));
    }

    // Step 115: an article whose short name reads as the number 0 is offered for contracts under
    // the built-in name; every other one is not.
    void contractArticles()
    {
        plantAt(115);
        // Leading zeros, blanks around the number and a decimal comma still read as 0. Letters,
        // another number and an empty short name do not.
        const QList<std::pair<QVariant, QString>> cases{
            {QString("00"), "1/nicht zugeordnet"},
            {QString(" 0 "), "1/nicht zugeordnet"},
            {QString("0,0"), "1/nicht zugeordnet"},
            {QString("A0"), "0/''"},
            {QString("10"), "0/''"},
            {QVariant(), "0/''"},
        };
        // Inserted with `Aktiv` 1 and in the order of the cases, so the query below can leave out
        // the built-in article and compare the results by position.
        for (const auto &[shortName, expected] : cases)
            exec("INSERT INTO Artikel (Status, Aktiv, kürzel, Bezeichnung) VALUES (0, 1, ?, 'x')", {shortName});
        runTo(116);
        QStringList got;
        QSqlQuery q(db());
        QVERIFY(!Db::query(q, "SELECT ZuordnungVertrag || '/' || quote(BezeichnungVertrag) FROM Artikel "
                              "WHERE Aktiv = 1 ORDER BY Lnummer"));
        // `quote()` shows an empty name as '' but also puts quotes around a filled one; these are
        // removed so the text matches the form used in the cases.
        while (q.next())
            got << q.value(0).toString().replace("'nicht zugeordnet'", "nicht zugeordnet");
        QStringList expected;
        for (const auto &c : cases)
            expected << c.second;
        QCOMPARE(got, expected);
        QCOMPARE(value("SELECT ZuordnungVertrag || BezeichnungVertrag FROM Artikel WHERE Aktiv = -1"),
                 QString("1nicht zugeordnet"));
    }

    // Step 116: the contract's report slot, and the full rights string for administrators only.
    void userAccounts_data()
    {
        // A QVariant, because the flag can be Null as well as a number.
        QTest::addColumn<QVariant>("admin");
        QTest::addColumn<QString>("after");
        const QString full = "1/5555555555555555555555555333330555555555555555555555555555555";
        QTest::newRow("administrator") << QVariant(1) << full;
        // A value other than 0 counts as administrator and is written back as 1, as is Null in the
        // next row.
        QTest::newRow("other administrator value") << QVariant(-1) << full;
        QTest::newRow("empty flag (administrator to the main window)") << QVariant() << full;
        QTest::newRow("restricted user keeps the rights") << QVariant(0) << "0/1100000000000000000000000";
    }
    void userAccounts()
    {
        QFETCH(QVariant, admin);
        QFETCH(QString, after);
        plantAt(116);
        // The step adds the new report slot only where there are slots already;
        // `noSlotWithoutSlots()` covers the other side.
        exec("INSERT INTO Einstellungformulare (nummer, formular, Kopien) VALUES (1, 0, 1)");
        const QString address = key("Kunden", "Aktiv = -1");
        // `Anmerkung` carries the rights string here, one that differs from the full one so that a
        // replacement can be seen.
        exec("INSERT INTO System (Status, Kunde, Benutzername, Kennwort, Admin, Anmerkung) VALUES "
             "(0, ?, 'huber', 'hash', ?, '1100000000000000000000000')",
             {address, admin});
        runTo(117);
        QCOMPARE(value("SELECT Admin || '/' || Anmerkung FROM System"), after);
        // The rest of the account must come through unchanged, above all name and stored password.
        QCOMPARE(value("SELECT Kunde || Benutzername || Kennwort || Status FROM System"), address + "huberhash0");
        // "1/011/..." reads: one row with number 25, `formular` 0, one copy, `Vorschau` 1, then
        // the printer entry.
        QCOMPARE(value("SELECT count(*) || '/' || formular || Kopien || Vorschau || '/' || Drucker "
                       "FROM Einstellungformulare WHERE nummer = 25"),
                 QString("1/011/Vorgänge_Vertrag_Formular"));
    }

    // Without any slot, step 116 adds none.
    void noSlotWithoutSlots()
    {
        plantAt(116);
        exec("DELETE FROM Einstellungformulare");
        runTo(117);
        QCOMPARE(value("SELECT count(*) FROM Einstellungformulare"), QString("0"));
    }

    // Step 119 on a plant without a built-in article keeps `StdLNrArtikel` and writes it.
    void recipeWithoutBuiltInArticle()
    {
        plantAt(119);
        // Leaves no article with `Aktiv` -1, so the step finds no built-in one and has to fall
        // back on the global key.
        exec("UPDATE Artikel SET Aktiv = 1");
        // Set after `plantAt()`, so that nothing the earlier steps do to the global can replace
        // it.
        g().StdLNrArtikel = 7;
        runTo(120);
        QCOMPARE(g().StdLNrArtikel, 7);
        QCOMPARE(value("SELECT Befüllungsartikel1 || '/' || Befüllungsartikel10 FROM Einstellungen"), QString("7/7"));
    }

    // Step 121: every contract position gets the built-in variety.
    void contractPositions()
    {
        plantAt(121);
        exec("INSERT INTO Vertraege (Status, Aktiv, Nummer) VALUES (0, 1, 1)");
        const QString contract = key("Vertraege", "Nummer = 1");
        exec("INSERT INTO VertraegeDetails (LNrVertrag, Position) VALUES (?, 1)", {contract});
        exec("INSERT INTO VertraegeDetails (LNrVertrag, Position) VALUES (?, 2)", {contract});
        runTo(122);
        // Both positions must name the same variety, number 0; a single `arg()` fills both places
        // marked %1.
        QCOMPARE(value("SELECT group_concat(Sorte || '/' || Sortenummer || '/' || Sortebezeichnung, ' ') "
                       "FROM VertraegeDetails"),
                 QString("%1/0/nicht zugeordnet %1/0/nicht zugeordnet").arg(key("Sorten", "Aktiv = -1")));
    }

    // Steps 98 to 105 store only the database version; the others the program's too.
    void versionStores_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("programVersion");
        // The rows lie on both sides of each border: 97 and 98, 105 and 106.
        QTest::newRow("97") << 97 << true;
        QTest::newRow("98") << 98 << false;
        QTest::newRow("101") << 101 << false;
        QTest::newRow("104") << 104 << false;
        QTest::newRow("105") << 105 << false;
        QTest::newRow("106") << 106 << true;
        QTest::newRow("121") << 121 << true;
    }
    void versionStores()
    {
        QFETCH(int, step);
        QFETCH(bool, programVersion);
        plantAt(step);
        // Emptied first, so a 1 afterwards can only come from the step under test.
        exec("UPDATE Betrieb2 SET programmversion1 = NULL");
        runTo(step + 1);
        QCOMPARE(value("SELECT quote(programmversion1) FROM Betrieb2"), programVersion ? "1" : "NULL");
    }

    // An opening at a middle version runs the due steps only.
    void partialRunFromTheMiddle()
    {
        plantAt(105);
        exec("INSERT INTO Vorgänge (Aktiv) VALUES (0)");
        QCOMPARE(openPlant(), Upgrade::Outcome::Completed);
        // An opening runs to the newest registered version, so the test asks for that one instead
        // of a fixed number.
        QCOMPARE(version(), Upgrade::Registry::instance().currentVersion());
        QCOMPARE(value("SELECT Aktiv FROM Vorgänge"), QString("1"));
        // Step 97 adds a reading each time it runs: it did not run again.
        QCOMPARE(value("SELECT count(*) FROM MesswerteTM"), QString("1"));
    }

    // A failing step ends the program with the upgrade message and leaves the plant exactly as it
    // was before the step; a field that exists already is no exception here.
    void failingStepChangesNothing_data()
    {
        // Each row names the step that must fail, the statement that brings the plant into the
        // state for it, and the error number the message must show.
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("prepare");
        QTest::addColumn<int>("code");
        QTest::newRow("90 without built-in address") << 90 << "UPDATE Kunden SET Aktiv = 1" << 3021;
        QTest::newRow("100 with UID already there") << 100 << "ALTER TABLE Betrieb1 ADD COLUMN UID TEXT" << 3191;
        QTest::newRow("109 without built-in unit") << 109 << "UPDATE Einheiten SET Aktiv = 1" << 3021;
        QTest::newRow("114 with rows but no address 'nicht zugeordnet'")
            << 114 << "UPDATE Kunden SET Name = 'Niemand'" << 3021;
        QTest::newRow("117 without address 'nicht zugeordnet'") << 117 << "UPDATE Kunden SET Name = 'Niemand'" << 3021;
    }
    void failingStepChangesNothing()
    {
        QFETCH(int, step);
        QFETCH(QString, prepare);
        QFETCH(int, code);
        plantAt(step);
        exec(prepare);
        // Gives the steps that write to existing charts a row to work on; the case for step 114
        // needs rows to be stamped.
        exec("INSERT INTO Grafiken (Status) VALUES (0)");
        // Taken after the preparation, so the field added for step 100 belongs to the state that
        // has to remain.
        const QString before = structureDump();
        // Where the table does not exist yet, `value()` gives an error text instead of a number;
        // it is the same before and after, so the comparison still holds.
        const QString rows = value("SELECT count(*) FROM MesswerteTM");
        // The message names the version that was to be reached, not the step: a failure in step 90
        // speaks of version 91. It has to be announced before the opening that shows it.
        env->dialogs().expectMessage(Dialogs::Answer::Ok,
                                     QString("Bei der Anpassung der Datenbank '%1' auf die "
                                             "Datenbankversion %2 ist ein Fehler %3 aufgetreten.\n\n")
                                         .arg(path)
                                         .arg(step + 1)
                                         .arg(code));
        QCOMPARE(openPlant(), Upgrade::Outcome::EndProgram);
        const auto &shown = env->dialogs().shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].icon, Dialogs::Icon::Critical);
        QCOMPARE(shown[0].buttons, Dialogs::Buttons::Ok);
        QCOMPARE(shown[0].title, QString("Titel2"));
        QVERIFY(shown[0].text.endsWith(".\n\nDas Programm muss neu gestartet werden."));
        // Two blank lines mean three parts: the opening sentence, the error's own text and the
        // request to restart.
        QCOMPARE(shown[0].text.count("\n\n"), 2);
        // The plant must be as it was before the step in all three respects: stored version,
        // structure and rows.
        QCOMPARE(version(), step);
        QCOMPARE(structureDump(), before);
        QCOMPARE(value("SELECT count(*) FROM MesswerteTM"), rows);
    }

    // Step 120 cannot give the built-in variety a crop that is no article of this plant.
    void varietyNeedsAnArticle()
    {
        plantAt(120);
        exec("UPDATE Artikel SET Aktiv = 1");
        g().StdLNrArtikel = 0;
        // Calls the chain directly, since `runTo()` would report the expected failure as a failed
        // test.
        const auto f = Upgrade::runChain(db(), 121, path);
        QVERIFY(f);
        QCOMPARE(f->version, 120);
        QCOMPARE(version(), 120);
        // The failed step must not leave its new table behind, or the next attempt would start
        // from a half-changed plant.
        QVERIFY(!Schema::hasTable(db(), "Sorten"));
    }
};

// Supplies `main()`. The generated moc code is included after it because the class with `Q_OBJECT`
// is defined in this source file and has to be known there.
QTEST_MAIN(tst_upgrade89)
#include "tst_upgrade89.moc"
