/*
 * Builds plant databases at a chosen version, lets Upgrade::runChain carry them on, and compares
 * the resulting structure and rows with fixed texts. The version number is that of the next step:
 * a plant at version 17 has steps 0 to 16 behind it, and running it to 18 performs step 17. Tests
 * that run steps or change rows work on a file of their own on the connection "plant", opened by
 * plantAt and closed by cleanup. The field list of version 42 is read from one shared file
 * instead, made once in initTestCase.
 */
#include "plant/upgrade.h"
#include "platform/db.h"
#include "support/testenvironment.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using Schema::Type;

// Steps 0 to 41: the structure they leave at version 42 and what they do to rows.
class tst_upgradesteps : public QObject
{
    Q_OBJECT

private:
    // Made anew by init for each test function and each data row, so no test sees the rows or
    // files of another.
    std::unique_ptr<TestEnvironment> env;
    const QString conn = QStringLiteral("plant");
    QSqlDatabase db() { return Db::connection(conn); }

    // Turns a whole result into one string: columns joined by commas, rows by semicolons. Two rows
    // (1, NULL) and (2, '') give "1,NULL;2,". A result without rows gives the empty string.
    QString value(const QString &sql)
    {
        QSqlQuery q(db());
        // The error text becomes the result, so a statement that fails cannot pass for one that
        // found no rows.
        if (DbError e = Db::query(q, sql))
            return "error: " + e.text;
        QStringList rows;
        while (q.next()) {
            QStringList cols;
            // NULL is spelled out because toString would give the empty string for it, and several
            // steps are tested on exactly that difference.
            for (int i = 0; i < q.record().count(); ++i)
                cols << (q.value(i).isNull() ? QString("NULL") : q.value(i).toString());
            rows << cols.join(',');
        }
        return rows.join(';');
    }

    // Creates the file in the test's own environment and leaves it open on conn, where db() finds
    // it. QVERIFY2 returns from this helper only: after a failure here the calling test still runs
    // on to its own checks.
    void plantAt(int version)
    {
        const DbError e = Upgrade::createPlantAtVersion(env->tempPath("p.0001"), version, conn);
        QVERIFY2(!e, qPrintable(e.text));
    }

    // Holds the version 42 file for the whole run, unlike env, because running the chain again for
    // each field row would be slow and the rows only read it.
    QTemporaryDir v42dir;

private slots:
    // The connection "v42" stays open after this, since structureAtVersion42 reads through it;
    // cleanupTestCase closes it.
    void initTestCase()
    {
        const DbError e = Upgrade::createPlantAtVersion(v42dir.filePath("v42.0001"), 42, "v42");
        QVERIFY2(!e, qPrintable(e.text));
    }
    void cleanupTestCase() { Db::close("v42"); }
    void init() { env = std::make_unique<TestEnvironment>(); }
    // The connection is closed before the environment that supplied the file's path is destroyed.
    void cleanup()
    {
        Db::close(conn);
        env.reset();
    }

    // The base: every table the templates bring, with as many fields as its owners give it less
    // what the chain adds, and the built-in rows that the steps look up.
    void baseStructure_data()
    {
        // Expected values per table: the number of fields and the number of rows at version 0,
        // before step 0 has run.
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("rows");
        // The list has 42 entries, the same number that baseStructure expects of the database, so
        // a table added to the templates needs an entry here and a new total there.
        const QList<std::tuple<const char *, int, int>> counts{
            {"Betrieb1", 39, 1},        {"Betrieb2", 18, 1},
            {"Kunden", 51, 1},          {"Adressen", 27, 0},
            {"Artikel", 42, 1},         {"Preise", 8, 0},
            {"Artikelgruppen", 6, 1},   {"Steuertabellen", 14, 0},
            {"Steuergruppen", 6, 1},    {"Steuersätze", 7, 1},
            {"Zahlungsziele", 6, 1},    {"Gebinde", 6, 1},
            {"Kostenstellen", 6, 1},    {"Kundengruppen", 6, 1},
            {"Einheiten", 8, 1},        {"Bankverbindungen", 6, 1},
            {"Lagerstellen", 7, 1},     {"Vorgänge", 54, 0},
            {"Bewegungen", 38, 0},      {"Formulare", 7, 1},
            {"Wiegungen", 37, 0},       {"Gewichte", 10, 0},
            {"MesswerteWaage", 7, 0},   {"EinstellungenWaage", 47, 1},
            {"Einstellungen", 10, 1},   {"Einstellungformulare", 5, 24},
            {"Fahrzeuge", 13, 1},       {"Schläge", 9, 1},
            {"Mitarbeiter", 6, 1},      {"Preislisten", 7, 1},
            {"Saisonen", 6, 1},         {"Qualitätskriterien", 6, 1},
            {"Standorte", 6, 1},        {"Touren", 6, 1},
            {"Zeiträume", 6, 1},        {"Zuordnungen", 6, 1},
            {"Staaten", 7, 1},          {"Länder", 7, 1},
            {"Bezirke", 7, 1},          {"Eigentümer", 6, 1},
            {"MesswerteStunde", 23, 0}, {"MesswerteTag", 22, 0}};
        for (const auto &[t, n, r] : counts)
            QTest::newRow(t) << QString(t) << n << r;
    }
    void baseStructure()
    {
        QFETCH(QString, table);
        QFETCH(int, fields);
        QFETCH(int, rows);
        plantAt(0);
        // The total is checked for each row as well, which catches a table that exists but is not
        // in the list.
        QCOMPARE(Schema::tableNames(db()).size(), 42);
        const auto t = Schema::readTable(db(), table);
        // readTable gives something that can be empty; stopping here keeps the next line from
        // reading through it.
        QVERIFY(t);
        QCOMPARE(t->fields.size(), fields);
        QCOMPARE(value("SELECT count(*) FROM \"" + table + "\""), QString::number(rows));
    }

    // Fields the steps add or create, as version 42 has them.
    void structureAtVersion42_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("zeroLength");
        // Size and zeroLength have defaults for fields that are not text: their textSize is
        // expected to be 0, and zeroLength is not compared for them. Memo fields pass 0 as well,
        // as they have no size.
        const auto row = [](const char *t, const char *f, Type type, int size = 0, bool zls = false) {
            QTest::addRow("%s.%s", t, f) << QString(t) << QString(f) << int(type) << size << zls;
        };
        row("Betrieb2", "Journaljahr", Type::Integer);
        row("MesswerteStunde", "Messwert21", Type::Currency);
        row("MesswerteStunde", "Messwert50", Type::Currency);
        row("MesswerteTag", "Messwert50", Type::Currency);
        row("Messwerte", "Lnummer", Type::Counter);
        row("Messwerte", "Bezeichnung", Type::Text, 50, true);
        row("Messwerte", "Kurzbezeichnung", Type::Text, 10, true);
        // This memo refuses the empty text while the one in Zapfsäulen takes it; the built-in row
        // of step 4 accordingly has NULL here.
        row("Messwerte", "Anmerkung", Type::Memo, 0, false);
        row("Messwerte", "Dezimalstellen", Type::Integer);
        row("Fahrzeuge", "Messwert", Type::Long);
        row("Fahrzeuge", "TNummer", Type::Text, 5, true);
        row("Fahrzeuge", "TKey", Type::Text, 10, true);
        row("Einstellungen", "BioVorluxVerwenden", Type::Integer);
        row("Einstellungen", "TalvikVerwenden", Type::Integer);
        row("Artikel", "BarCode", Type::Text, 128, true);
        row("Artikel", "Zapfsaeule", Type::Integer);
        row("AusPreisliste", "Kürzel", Type::Text, 20, true);
        row("AusPreisliste", "KurzbezeichnungE", Type::Text, 5, true);
        row("AusPreisliste", "PreislistePreis3", Type::Currency);
        row("AusPreisliste", "Menge1", Type::Double);
        row("AusPreisliste", "KommaPreis", Type::Integer);
        row("Zapfsäulen", "Kürzel", Type::Text, 20, true);
        row("Zapfsäulen", "Artikel", Type::Long);
        row("Zapfsäulen", "Anmerkung", Type::Memo, 0, true);
        row("Wartungsarbeit", "Bezeichnung", Type::Text, 60, true);
        row("Vorgänge", "Wartungsarbeit", Type::Long);
        row("Vorgänge", "Bh", Type::Currency);
        row("Vorgänge", "Zapfsäule", Type::Long);
        row("Grafiken", "Wert10", Type::Long);
        row("Grafiken", "FarbeSollwert10", Type::Long);
        row("Grafiken", "Sollwert1", Type::Integer);
        row("Grafiken", "TM10", Type::Integer);
        row("Grafiken", "FarbeTM", Type::Long);
        row("Grafiken", "Perioden", Type::Integer);
        row("Einstellungen", "TalvikBildPfad", Type::Text, 200, true);
        row("Schläge", "Fahrzeit", Type::Currency);
        row("Artikel", "TM", Type::Currency);
        row("Bewegungen", "TM", Type::Currency);
        row("Artikel", "Zusatzkomponente", Type::Integer);
        row("Wiegungen", "TM", Type::Currency);
        row("Kunden", "ZuordnungEigentuemer", Type::Integer);
        // Holds a key from Kunden in an Integer, which is narrower than the Long used for other
        // references such as Fahrzeuge.Messwert. A key such as 40000 does not fit, and step 36
        // then fails, as stepsFailingOnMissingRows shows.
        row("Fahrzeuge", "Mitarbeiter", Type::Integer);
        row("Fahrzeuge", "FixKostenh", Type::Currency);
        row("Fahrzeuge", "VariableKostenh", Type::Currency);
        row("Kunden", "Kosten", Type::Currency);
    }
    void structureAtVersion42()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(int, type);
        QFETCH(int, size);
        QFETCH(bool, zeroLength);
        // Reads the shared file, not db(): this test never calls plantAt.
        const auto t = Schema::readTable(Db::connection("v42"), table);
        QVERIFY2(t, qPrintable(table));
        const Schema::Field *f = t->field(field);
        QVERIFY2(f, qPrintable(field));
        QCOMPARE(int(f->type), type);
        QCOMPARE(f->textSize(), size);
        // Whether the empty text is allowed means something for text fields only, so other types
        // skip the comparison.
        if (f->isText())
            QCOMPARE(f->allowZeroLength, zeroLength);
    }

    void tablesAndRelationsAtVersion42()
    {
        plantAt(42);
        QCOMPARE(value("SELECT datenbankversion3 FROM Betrieb2"), QString("42"));
        const QStringList tables = Schema::tableNames(db());
        // The 42 tables of the base plus the five named below; no step up to here removes one, and
        // Eigentümer stays although its relations go.
        QCOMPARE(tables.size(), 42 + 5);
        for (const char *t : {"Messwerte", "AusPreisliste", "Zapfsäulen", "Wartungsarbeit", "Grafiken"})
            QVERIFY2(tables.contains(QString(t)), t);
        // The chain's key indexes.
        for (const char *t : {"Messwerte", "AusPreisliste", "Zapfsäulen", "Wartungsarbeit", "Grafiken"})
            QCOMPARE(Schema::readTable(db(), t)->indexes.value(0), (Schema::Index{"Lnummer", {"Lnummer"}, true, true}));
        // Each relation becomes one line of the form name:table.field>foreignTable.foreignField,
        // where the table before the arrow holds the key and the one after it refers to it.
        QStringList relations;
        for (const auto &r : Schema::readRelations(db()))
            relations << QString("%1:%2.%3>%4.%5").arg(r.name, r.table, r.field, r.foreignTable, r.foreignField);
        QStringList expected{"EinheitenMesswerte:Einheiten.Lnummer>Messwerte.Einheit",
                             "MesswerteFahrzeuge:Messwerte.Lnummer>Fahrzeuge.Messwert",
                             "ArtikelZapfsäulen:Artikel.Lnummer>Zapfsäulen.Artikel",
                             "FahrzeugeVorgänge:Fahrzeuge.Lnummer>Vorgänge.Fahrzeug",
                             "WartungsarbeitVorgänge:Wartungsarbeit.Lnummer>Vorgänge.Wartungsarbeit",
                             "ZapfsäuleVorgänge:Zapfsäulen.Lnummer>Vorgänge.Zapfsäule",
                             "KundenSchläge:Kunden.Lnummer>Schläge.Eigentümer",
                             "KundenFahrzeuge:Kunden.Lnummer>Fahrzeuge.Eigentümer",
                             "FormulareKunden:Formulare.Lnummer>Kunden.Formularangebot",
                             "FormulareKunden7:Formulare.Lnummer>Kunden.FormulareRechnung",
                             "FormulareEinstellungformulare:Formulare.Lnummer>Einstellungformulare.formular"};
        // The order matters: the position in this list gives the number in the relation's name, so
        // Formularreservierung belongs to FormulareKunden1 and Formularelieferschein to
        // FormulareKunden6.
        const QStringList forms{"Formularreservierung", "Formularbestellung",  "Formularlieferschein",
                                "FormularRechnung",     "Formularebestellung", "Formularelieferschein"};
        for (int i = 1; i <= 6; ++i)
            expected << QString("FormulareKunden%1:Formulare.Lnummer>Kunden.%2").arg(i).arg(forms[i - 1]);
        // The same number stands in the relation's name and in the field's, from
        // MesswerteGrafiken1 with Wert1 to MesswerteGrafiken10 with Wert10.
        for (int i = 1; i <= 10; ++i)
            expected << QString("MesswerteGrafiken%1:Messwerte.Lnummer>Grafiken.Wert%1").arg(i);
        for (const QString &e : expected)
            QVERIFY2(relations.contains(e), qPrintable(e));
        // The owners' relations are gone.
        QVERIFY(Schema::relationsBetween(db(), "Eigentümer", "Schläge").isEmpty());
        // Schläge and Fahrzeuge now refer to Kunden for their owner, as the KundenSchläge and
        // KundenFahrzeuge entries above require.
        QVERIFY(Schema::relationsBetween(db(), "Eigentümer", "Fahrzeuge").isEmpty());
        // 11 listed relations, 6 for the forms and 10 for the charts make 27. With each of them
        // found above, the equal total leaves no room for an unexpected one.
        QCOMPARE(relations.size(), expected.size());
        // SQLite returns one row per violation, so the empty string means that each reference has
        // its row.
        QCOMPARE(value("PRAGMA foreign_key_check"), QString());
        QCOMPARE(value("PRAGMA integrity_check"), QString("ok"));
    }

    // One row fixture per data step: the rows before the step, and what they hold after it.
    void dataSteps_data()
    {
        // The step to run, the statements that prepare the rows, the query asked afterwards and
        // its result in the notation of value.
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("fixture");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        // Goes first in a fixture that deletes rows others may refer to. dataSteps switches
        // enforcement back on before the step runs.
        const QString noChecks = "PRAGMA foreign_keys = OFF";
        QTest::newRow("0 journal year") << 0 << QStringList{} << "SELECT Journaljahr FROM Betrieb2"
                                        << "2006";
        // The existing 70000 must come through unchanged while the new fields read 0 instead of
        // NULL, in the hourly and in the daily table.
        QTest::newRow("1 hourly and daily values")
            << 1
            << QStringList{"INSERT INTO MesswerteStunde (Datum, Stunde, Messwert1) VALUES ('20240101', 1, 70000)",
                           "INSERT INTO MesswerteTag (Datum) VALUES ('20240101')"}
            << "SELECT s.Messwert1, s.Messwert21, s.Messwert50, t.Messwert21, t.Messwert50 FROM MesswerteStunde s, "
               "MesswerteTag t"
            << "70000,0,0,0,0";
        // The unit 'kg' has Nummer -5 and is not marked as built-in, yet the new measured value
        // refers to it: the step does not look for Aktiv = -1 among the units.
        QTest::newRow("4 built-in measured value")
            << 4 << QStringList{"INSERT INTO Einheiten (Nummer, Aktiv, bezeichnung) VALUES (-5, 1, 'kg')"}
            << "SELECT m.Status, m.Aktiv, m.Nummer, m.Bezeichnung, m.Kurzbezeichnung, m.Farbe, e.bezeichnung, "
               "m.Summierung, m.Sollwert, m.Dezimalstellen, m.Anmerkung FROM Messwerte m JOIN Einheiten e ON "
               "e.Lnummer = m.Einheit"
            << "0,-1,0,kein Messwert,keinM,16777215,kg,0,0,1,NULL";
        // Two vehicles, the built-in one and an inactive one: one distinct reference, equal to the
        // smallest Lnummer in Messwerte, over 2 rows gives "1,1,2".
        QTest::newRow("5 vehicles refer to the first measured value")
            << 5 << QStringList{"INSERT INTO Fahrzeuge (Nummer, Aktiv) VALUES (7, 0)"}
            << "SELECT count(DISTINCT Messwert), min(Messwert) = (SELECT min(Lnummer) FROM Messwerte), count(*) FROM "
               "Fahrzeuge"
            << "1,1,2";
        // Four empty columns and then the type of the last one. NULL would read "NULL" in value
        // and 'null' in typeof.
        QTest::newRow("7 fuelling data empty texts")
            << 7 << QStringList{} << "SELECT TNummer, TBezeichnung, TPin, TKey, typeof(TKey) FROM Fahrzeuge"
            << ",,,,text";
        QTest::newRow("9 second scale")
            << 9 << QStringList{} << "SELECT BioVorluxVerwenden, ComPortTalvik, TalvikVerwenden FROM Einstellungen"
            << "0,0,0";
        // An empty BarCode followed by three zeros makes "000" per article. If one of the fields
        // were NULL, the concatenation would be NULL and group_concat would leave that article
        // out.
        QTest::newRow("10 article fields")
            << 10 << QStringList{"INSERT INTO Artikel (kürzel, Aktiv) VALUES ('A', 0)"}
            << "SELECT group_concat(BarCode || TankstellenArtikel || VerbrauchsArtikel || Zapfsaeule, '/') FROM Artikel"
            << "000/000";
        // The extra article '!' sorts before '0', but the pump must still refer to the built-in
        // article '0'; neither the text order nor an ordinary active row decides here.
        QTest::newRow("14 built-in fuel pump")
            << 14 << QStringList{"INSERT INTO Artikel (kürzel, Aktiv) VALUES ('!', 1)"}
            << "SELECT z.Aktiv, z.Kürzel, z.Bezeichnung, a.kürzel FROM Zapfsäulen z JOIN Artikel a ON a.Lnummer = "
               "z.Artikel"
            << "-1,0,nicht zugeordnet,0";
        QTest::newRow("16 built-in maintenance job")
            << 16 << QStringList{} << "SELECT Status, Aktiv, Nummer, Bezeichnung, Anmerkung FROM Wartungsarbeit"
            << "0,-1,0,nicht zugeordnet,NULL";
        // Vehicle 3 is marked -1 too, so two rows qualify as built-in and the one numbered 0 must
        // win. All three heads, whatever their Art, get job 0, vehicle 0 and Bh 0, which DISTINCT
        // folds into a single "0/0/0".
        QTest::newRow("17 document heads")
            << 17
            << QStringList{"INSERT INTO Fahrzeuge (Nummer, Aktiv) VALUES (3, -1)",
                           "INSERT INTO Vorgänge (Art, nummer) VALUES (8, 1), (41, 1), (42, 1)"}
            << "SELECT group_concat(DISTINCT (SELECT Nummer FROM Wartungsarbeit w WHERE w.Lnummer = v.Wartungsarbeit) "
               "|| '/' || (SELECT Nummer FROM Fahrzeuge f WHERE f.Lnummer = v.Fahrzeug) || '/' || Bh), count(*) FROM "
               "Vorgänge v"
            << "0/0/0,3";
        // Without heads there is nothing to fill, so the missing vehicle does not matter. With one
        // head the same lack makes the step fail, as the test of failing steps shows.
        QTest::newRow("17 no built-in vehicle but no heads either")
            << 17 << QStringList{noChecks, "DELETE FROM Fahrzeuge"} << "SELECT count(*) FROM Vorgänge"
            << "0";
        QTest::newRow("20 built-in chart") << 20 << QStringList{}
                                           << "SELECT g.Aktiv, g.Nummer, g.Bezeichnung, m.Bezeichnung, g.Wert1 = "
                                              "g.Wert10 FROM Grafiken g JOIN Messwerte "
                                              "m ON m.Lnummer = g.Wert1"
                                           << "-1,0,nicht zugeordnet,kein Messwert,1";
        // Of the three rows dated '1' only hour 3 remains. The single row dated '-1' stays, and so
        // do '20240101' and the short '1999'.
        QTest::newRow("22 rows without a date")
            << 22
            << QStringList{"INSERT INTO MesswerteStunde (Datum, Stunde) VALUES ('1', 1), ('1', 2), ('1', 3), ('-1', "
                           "4), ('20240101', 5), ('1999', 6)"}
            << "SELECT group_concat(x, ' ') FROM (SELECT Datum || ':' || Stunde AS x FROM MesswerteStunde ORDER BY "
               "Stunde)"
            << "1:3 -1:4 20240101:5 1999:6";
        // As text '10' comes before '11' and '9', so pump '10' is chosen although 9 is the smaller
        // number. The former pump '0' is renamed to '11' so that it cannot come first. Both heads,
        // Art 42 and Art 8, get the same pump.
        QTest::newRow("23 fuel pump by text order")
            << 23
            << QStringList{"INSERT INTO Zapfsäulen (Aktiv, Kürzel) VALUES (-1, '9'), (-1, '10')",
                           "UPDATE Zapfsäulen SET Kürzel = '11' WHERE Kürzel = '0'",
                           "INSERT INTO Vorgänge (Art) VALUES (42), (8)"}
            << "SELECT group_concat(DISTINCT z.Kürzel) FROM Vorgänge v JOIN Zapfsäulen z ON z.Lnummer = v.Zapfsäule"
            << "10";
        QTest::newRow("25 scale pictures")
            << 25 << QStringList{}
            << "SELECT FeroviaVerwenden, TalvikBildErstellen, typeof(TalvikBildPfad) FROM "
               "Einstellungen"
            << "0,0,text";
        // One movement of each Richtung, so that a fill restricted to one direction would show as
        // NULL missing from the "0,0".
        QTest::newRow("28 movements dry matter")
            << 28 << QStringList{"INSERT INTO Bewegungen (Vorgang, Richtung) VALUES (NULL, 0), (NULL, 1)"}
            << "SELECT group_concat(TM) FROM Bewegungen"
            << "0,0";
        QTest::newRow("30 weighings dry matter")
            << 30 << QStringList{"INSERT INTO Wiegungen (nummer) VALUES (1)"} << "SELECT TM FROM Wiegungen"
            << "0";
        QTest::newRow("31 owners' relations")
            << 31 << QStringList{} << "SELECT count(*) FROM schema_relations WHERE tbl = 'Eigentümer'"
            << "0";
        // The name says 33 but the run starts at 32. Fields with owners 2 and 3 and a vehicle
        // without an owner must all end at the address with kürzel '0', with no field left at
        // NULL.
        QTest::newRow("33 owners become the built-in address")
            << 32
            << QStringList{"INSERT INTO Eigentümer (Nummer, Aktiv) VALUES (2, 1), (3, 1)",
                           "INSERT INTO Schläge (nummer, Eigentümer) VALUES (1, 2), (2, 3)",
                           "INSERT INTO Fahrzeuge (Nummer, Eigentümer) VALUES (5, NULL)"}
            << "SELECT (SELECT group_concat(DISTINCT k.kürzel) FROM Schläge s JOIN Kunden k ON k.Lnummer = "
               "s.Eigentümer), (SELECT group_concat(DISTINCT k.kürzel) FROM Fahrzeuge f JOIN Kunden k ON k.Lnummer = "
               "f.Eigentümer), (SELECT count(*) FROM Schläge WHERE Eigentümer IS NULL)"
            << "0,0,0";
        QTest::newRow("35 no address is an owner")
            << 35 << QStringList{"INSERT INTO Kunden (kürzel, Aktiv) VALUES ('K', 0)"}
            << "SELECT group_concat(ZuordnungEigentuemer) FROM Kunden"
            << "0,0";
        // Mitarbeiter is compared with the key of the built-in row in Kunden, not with one in the
        // table Mitarbeiter. The result "1" means that the comparison holds for both vehicles.
        QTest::newRow("36 vehicle employees")
            << 36 << QStringList{"INSERT INTO Fahrzeuge (Nummer, Aktiv) VALUES (4, 0)"}
            << "SELECT group_concat(DISTINCT Mitarbeiter = (SELECT Lnummer FROM Kunden WHERE aktiv = -1)) FROM "
               "Fahrzeuge"
            << "1";
        // Without a built-in address the step still succeeds and leaves the field NULL;
        // count(Mitarbeiter) skips NULL and gives 0. The owners are cleared first so that no row
        // points at a deleted address.
        QTest::newRow("36 without a built-in address")
            << 36
            << QStringList{noChecks, "UPDATE Schläge SET Eigentümer = NULL", "UPDATE Fahrzeuge SET Eigentümer = NULL",
                           "DELETE FROM Kunden"}
            << "SELECT count(Mitarbeiter) FROM Fahrzeuge"
            << "0";
        QTest::newRow("37 chart colours")
            << 37 << QStringList{"INSERT INTO Grafiken (Nummer, Aktiv) VALUES (1, 0)"}
            << "SELECT group_concat(FarbeMesswert1 || Sollwert10 || FarbeSollwert10, '/') FROM Grafiken"
            << "000/000";
        // Reading the parts in order: Artikel1 is the built-in article, Artikel10 equals it, the
        // article colour is 255, TM1 and SummeTM are 0 and FarbeTM is 255. DISTINCT gives one text
        // for both charts.
        QTest::newRow("38 article series")
            << 38 << QStringList{"INSERT INTO Grafiken (Nummer, Aktiv) VALUES (1, 0)"}
            << "SELECT group_concat(DISTINCT (Artikel1 = (SELECT Lnummer FROM Artikel WHERE aktiv = -1)) || '/' || "
               "(Artikel10 = Artikel1) || '/' || FarbeArtikel10 || '/' || TM1 || '/' || SummeTM || '/' || FarbeTM) "
               "FROM Grafiken"
            << "1/1/255/0/0/255";
        // A missing article does not fail this step, but the colours and TM1, which do not depend
        // on an article, stay NULL as well: the fill happens as a whole or not at all.
        QTest::newRow("38 without a built-in article")
            << 38 << QStringList{noChecks, "DELETE FROM Zapfsäulen", "DELETE FROM Artikel"}
            << "SELECT Artikel1, FarbeArtikel1, TM1, FarbeTM FROM Grafiken"
            << "NULL,NULL,NULL,NULL";
        // FarbeArtikel1 comes from step 38, which ran while the plant was made; its 255 shows that
        // step 39 leaves the earlier colours alone.
        QTest::newRow("39 chart periods")
            << 39 << QStringList{} << "SELECT Perioden, SummeFM, FarbeFM, FarbeArtikel1 FROM Grafiken"
            << "0,0,255,255";
        QTest::newRow("40 vehicle costs") << 40 << QStringList{"INSERT INTO Fahrzeuge (Nummer, Aktiv) VALUES (6, 0)"}
                                          << "SELECT group_concat(FixKostenh || VariableKostenh) FROM Fahrzeuge"
                                          << "00,00";
        QTest::newRow("41 address costs") << 41 << QStringList{} << "SELECT Kosten FROM Kunden"
                                          << "0";
    }
    void dataSteps()
    {
        QFETCH(int, step);
        QFETCH(QStringList, fixture);
        QFETCH(QString, query);
        QFETCH(QString, expected);
        // At version step the earlier steps have run and the tested one has not, so the fixture
        // can use the tables and built-in rows they left.
        plantAt(step);
        for (const QString &sql : fixture) {
            const DbError e = Db::exec(db(), sql);
            QVERIFY2(!e, qPrintable(sql + ": " + e.text));
        }
        // Switched on for every row, whether or not its fixture had switched it off, so the step
        // runs under enforced references.
        Db::exec(db(), "PRAGMA foreign_keys = ON");
        // Up to version 34, so that a step's effect is seen with the relations that guard it.
        const int upTo = step == 32 ? 35 : step + 1;
        // One step for most rows. Step 32 goes on to version 35, which runs steps 32, 33 and 34
        // together, since the move of the owners is complete only after them.
        const auto f = Upgrade::runChain(db(), upTo);
        // The result is empty on success, so the error text is read only when there is a failure.
        QVERIFY2(!f, f ? qPrintable(f->error.text) : "");
        QCOMPARE(value("SELECT datenbankversion3 FROM Betrieb2"), QString::number(upTo));
        QCOMPARE(value(query), expected);
    }

    // A look-up without its row is a failure of the step, and the step leaves nothing behind.
    void stepsFailingOnMissingRows_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("fixture");
        // The articles let go of their unit first, so that only the absence of units remains for
        // the step to meet.
        QTest::newRow("4 without units") << 4
                                         << QStringList{"UPDATE Artikel SET Einheit = NULL", "DELETE FROM Einheiten"};
        QTest::newRow("14 without built-in article") << 14 << QStringList{"DELETE FROM Artikel"};
        // The counterpart to the data step without heads: a single head needs a vehicle, and there
        // is none.
        QTest::newRow("17 heads without built-in vehicle")
            << 17 << QStringList{"INSERT INTO Vorgänge (Art) VALUES (8)", "DELETE FROM Fahrzeuge"};
        // The measured value is still there, only its mark has changed from -1 to 1, so the step
        // must look for the mark and not settle for any row.
        QTest::newRow("20 without built-in measured value") << 20 << QStringList{"UPDATE Messwerte SET Aktiv = 1"};
        // 40000 is above 32767, the largest value of a signed 16-bit number, so the key cannot be
        // stored in Fahrzeuge.Mitarbeiter.
        QTest::newRow("36 built-in address beyond 16 bits")
            << 36 << QStringList{"UPDATE Kunden SET Lnummer = 40000 WHERE aktiv = -1"};
    }
    void stepsFailingOnMissingRows()
    {
        QFETCH(int, step);
        QFETCH(QStringList, fixture);
        plantAt(step);
        Db::exec(db(), "PRAGMA foreign_keys = OFF");
        for (const QString &sql : fixture)
            QVERIFY2(!Db::exec(db(), sql), qPrintable(sql));
        Db::exec(db(), "PRAGMA foreign_keys = ON");
        // The joined SQL of all tables and indexes serves as a fingerprint: a field or table left
        // over from a half-done step would change it.
        const QString before = value("SELECT group_concat(sql, ';') FROM sqlite_master");
        // Called without a target version, so the chain would run on past this step if it did not
        // fail.
        const auto f = Upgrade::runChain(db());
        QVERIFY(f);
        // The failure carries the version the plant had, not the one the step was to reach, and
        // the stored version agrees with it.
        QCOMPARE(f->version, step);
        QCOMPARE(value("SELECT datenbankversion3 FROM Betrieb2"), QString::number(step));
        QCOMPARE(value("SELECT group_concat(sql, ';') FROM sqlite_master"), before);
    }

    // After the relations exist, the database guards the built-in rows.
    void relationsGuardBuiltInRows()
    {
        plantAt(42);
        // Gives the vehicle a head that refers to it, so that the deletion on the next line has
        // something to violate.
        QVERIFY(!Db::exec(db(), "INSERT INTO Vorgänge (Art, Fahrzeug) VALUES (41, (SELECT Lnummer FROM Fahrzeuge))"));
        QCOMPARE(Db::exec(db(), "DELETE FROM Fahrzeuge").kind, DbError::Kind::ForeignKey);
        // Measured values are held by the vehicles and by the charts.
        QCOMPARE(Db::exec(db(), "DELETE FROM Messwerte").kind, DbError::Kind::ForeignKey);
        QCOMPARE(Db::exec(db(), "UPDATE Grafiken SET Wert3 = 999").kind, DbError::Kind::ForeignKey);
        // NULL is exempt from a foreign key, so a chart may drop a series although it may not name
        // an unknown one.
        QVERIFY(!Db::exec(db(), "UPDATE Grafiken SET Wert3 = NULL"));
    }
};

// The class is declared in a .cpp file, so the output of moc has to be included after it for the
// test to link.
QTEST_MAIN(tst_upgradesteps)
#include "tst_upgradesteps.moc"
