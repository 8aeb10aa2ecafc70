/*
 * Makes the plant files of the manifest once from the seed directory and then checks them by SQL
 * through a connection named "template". initTestCase fills the manifest list and the directory of
 * made files; the data functions loop over that list, so they depend on it having run first. The
 * later tests open a made file in place or copy it when they are going to change it or expect a
 * failure. Two tests work on seed files of their own, written to a temporary directory and made
 * with Templates::make. After each test the connections are closed before the environment goes, so
 * the next test finds the connection name free.
 */
#include "common/plantdb.h"
#include "common/upcalls.h"
#include "plant/plantopening.h"
#include "plant/templates.h"
#include "plant/upgrade.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "support/planttest.h"
#include "support/testenvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>

// The template databases and the demo plant as the build makes them, and the committed dump of
// the structure the upgrade chain produces.
class tst_templates : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object and removes its directory when it is destroyed. The tests
    // share these files, so a test that writes has to work on a copy.
    QTemporaryDir made; // the files of the manifest, made once
    // Filled by initTestCase, which Qt Test runs before the data functions of the tests; those
    // loops would otherwise add no rows. The order is that of the manifest, and
    // manifestNamesTheProgramFiles checks it.
    QList<Templates::Entry> entries;
    std::unique_ptr<TestEnvironment> env;
    const QString conn = QStringLiteral("template");

    // The macro has to expand to a string literal: it is joined with the path by the compiler,
    // inside QStringLiteral, and not at run time.
    static QString seedDir() { return QStringLiteral(FERMO_SOURCE_DIR "/resources/seed"); }
    static QString dumpFile() { return QStringLiteral(FERMO_SOURCE_DIR "/resources/schema/struktur.txt"); }

    // Fetched by name on each call, so the object keeps no QSqlDatabase copy that would outlive
    // Db::close(conn). After a close and a new opening the same helpers read the new file.
    QSqlDatabase db() { return Db::connection(conn); }
    QVariant value(const QString &sql, const QVariantList &values = {}) { return PlantTest::value(db(), sql, values); }
    QStringList column(const QString &sql) { return PlantTest::column(db(), sql); }
    // Takes the whole content, so a change of one byte shows even where every row still reads the
    // same. That is how the tests tell "nothing written" from "written with equal values".
    static QByteArray hashOf(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    QString madePath(const QString &file) const { return made.filePath(file); }

    // The tables whose built-in row "nicht zugeordnet" the program looks up.
    static QStringList catalogues()
    {
        // The built-in row is the one with Aktiv = -1, and everyFileIsCurrent wants exactly one of
        // them in each table named here. MesswerteTM is not in the list because its row is
        // recognised by Datum and Zeit of '0' and is checked on its own. Names with umlauts are
        // the reason why the query puts them through Schema::quoted.
        return {"Arbeitsbereiche", "Analyse",        "Analyseparameter", "Artikel",       "Kunden",
                "Formulare",       "Artikelgruppen", "Bankverbindungen", "Bezirke",       "Einheiten",
                "Fahrzeuge",       "Gebinde",        "Kostenstellen",    "Kundengruppen", "Lagerstellen",
                "Länder",          "Mitarbeiter",    "Messwerte",        "Preislisten",   "Qualitätskriterien",
                "Saisonen",        "Schläge",        "Sorten",           "Staaten",       "Standorte",
                "Steuergruppen",   "Steuersätze",    "Touren",           "Zahlungsziele", "Zeiträume",
                "Zuordnungen",     "Wartungsarbeit", "Zapfsäulen",       "Kalibrierung",  "Sender",
                "Eigentümer",      "Grafiken"};
    }

    // The file name serves both as the tag of the row and as its value, so a failure names the
    // file and a single file can be run from the command line.
    void addEntryRows()
    {
        QTest::addColumn<QString>("file");
        for (const Templates::Entry &e : entries)
            QTest::newRow(qPrintable(e.file)) << e.file;
    }

private slots:
    // A failed check here makes Qt Test skip the test functions, so none of them has to ask
    // whether the files exist. The manifest is read separately from makeAll because the tests need
    // its entries, not just the files.
    void initTestCase()
    {
        QVERIFY(made.isValid());
        DbError e;
        entries = Templates::manifest(seedDir(), &e);
        QVERIFY2(!e, qPrintable(e.text));
        e = Templates::makeAll(seedDir(), made.path());
        QVERIFY2(!e, qPrintable(e.text));
    }
    // Runs before every data row, not just once per function, so each row has its own environment,
    // empty list of shown dialogs and data directory.
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        g().MeldungTitel2 = "Titel2";
        g().MeldungTitel5 = "Titel5";
    }
    // The connections go first, while the environment still exists, because newPlantStartsWork
    // opens a plant that lies in env->dataDir(). This also runs after a failed check, so a test
    // that stops halfway leaves no open connection to the next one.
    void cleanup()
    {
        Db::close(conn);
        PlantDb::schliessen();
        env.reset();
    }

    // The start-up check needs the five templates and the first start the demo plant.
    void manifestNamesTheProgramFiles()
    {
        QStringList files;
        for (const auto &e : entries)
            files << e.file;
        // The lists are compared position by position. An entry added to the manifest or moved
        // within it needs the same change here.
        QCOMPARE(files,
                 (QStringList{"Leerdatenbank.0000", "Stammdaten allgemein.0000", "Stammdaten Biogas Deutschland.0000",
                              "Stammdaten Biogas Österreich.0000", "Stammdaten Deutschland.0000", "Demobetrieb.0001"}));
        for (const QString &f : files)
            QVERIFY2(QFile::exists(madePath(f)), qPrintable(f));
        // Neither a successful make, as here, nor a failed one, as in seedErrors, may leave a file
        // ending in .neu beside the results.
        QVERIFY(QDir(made.path()).entryList({"*.neu"}).isEmpty());
    }

    // Every file is at the current version: opening it runs no step and writes nothing; it
    // holds the single settings rows, the 26 form slots and every built-in row, no accounts and
    // no password.
    void everyFileIsCurrent_data() { addEntryRows(); }
    void everyFileIsCurrent()
    {
        QFETCH(QString, file);
        const QString path = madePath(file);
        const QByteArray before = hashOf(path);
        QCOMPARE(Upgrade::DatenbankAnpassen1(path), Upgrade::Outcome::Completed);
        QCOMPARE(env->dialogs().shown().size(), 0);
        // Compared before the test opens the file itself, so that a difference can only come from
        // the upgrade driver.
        QCOMPARE(hashOf(path), before);

        // A DbError converts to true when there is an error, so the negated call is the check for
        // success. The same form is used for Db::query and Db::openExisting throughout.
        QVERIFY(!Db::openExisting(path, conn, {true}));
        // Written as a number and not read from the registry: when an upgrade step is added, this
        // fails until the number is raised as well.
        QCOMPARE(value("SELECT datenbankversion3 FROM Betrieb2").toInt(), 136);
        for (const char *table : {"Betrieb1", "Betrieb2", "Einstellungen", "EinstellungenWaage"})
            QCOMPARE(value(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(), 1);
        QStringList slotNumbers;
        // Comparing the list itself finds a gap or a duplicate: slots 1 to 25 and a second 25
        // would still give a count of 26.
        for (int i = 1; i <= 26; ++i)
            slotNumbers << QString::number(i);
        QCOMPARE(column("SELECT nummer FROM Einstellungformulare ORDER BY nummer"), slotNumbers);
        for (const QString &table : catalogues())
            QVERIFY2(
                value(QStringLiteral("SELECT count(*) FROM %1 WHERE Aktiv = -1").arg(Schema::quoted(table))).toInt() ==
                    1,
                qPrintable(table));
        QCOMPARE(value("SELECT Name FROM Kunden WHERE Aktiv = -1").toString(), QString("nicht zugeordnet"));
        QCOMPARE(value("SELECT count(*) FROM MesswerteTM WHERE Datum = '0' AND Zeit = '0'").toInt(), 1);
        QCOMPARE(value("SELECT count(*) FROM System").toInt(), 0);
        QVERIFY(value("SELECT Emailadresse FROM Betrieb2").isNull());
        QCOMPARE(value("SELECT AuswertungPfad FROM Betrieb1").toString(), Templates::AuswertungPfadVorlage);
        QCOMPARE(value("SELECT JournalJahr FROM Betrieb2").toInt(), 0);
        QCOMPARE(value("SELECT währungskürzel FROM Betrieb1").toString(), QString("EUR"));
        QSqlQuery check(db());
        QVERIFY(!Db::query(check, "PRAGMA foreign_key_check"));
        QVERIFY(!check.next());
        QVERIFY(!Db::query(check, "PRAGMA integrity_check"));
        QVERIFY(check.next());
        QCOMPARE(check.value(0).toString(), QString("ok"));
    }

    // What each kind of plant needs first: the country's VAT rates and its state, a complete tax matrix,
    // prices; a biogas plant its storage places and substrates with dry matter.
    void masterData_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        // The active rates in whole percent, joined in order of Nummer: stored values 200000,
        // 100000, 0 and 130000 read "20,10,0,13". An empty text marks the template without master
        // data and makes the test return early.
        QTest::addColumn<QString>("rates");
        // Decides both the kinds of storage places and the number of substrates that the end of
        // the test expects.
        QTest::addColumn<bool>("biogas");
        QTest::addColumn<QString>("states"); // the active states the address window offers
        QTest::newRow("empty") << "Leerdatenbank.0000"
                               << ""
                               << "" << false << "";
        QTest::newRow("Austria, merchandise") << "Stammdaten allgemein.0000"
                                              << "Stammdaten allgemein"
                                              << "20,10,0,13" << false << "Österreich";
        QTest::newRow("Germany, biogas") << "Stammdaten Biogas Deutschland.0000"
                                         << "Stammdaten Biogas Deutschland"
                                         << "19,7,0" << true << "Deutschland";
        QTest::newRow("Austria, biogas") << "Stammdaten Biogas Österreich.0000"
                                         << "Stammdaten Biogas Österreich"
                                         << "20,10,0,13" << true << "Österreich";
        QTest::newRow("Germany, merchandise") << "Stammdaten Deutschland.0000"
                                              << "Stammdaten Deutschland"
                                              << "19,7,0" << false << "Deutschland";
        QTest::newRow("demo plant") << "Demobetrieb.0001"
                                    << "Demobetrieb"
                                    << "19,7,0" << true << "Deutschland";
    }
    void masterData()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(QString, rates);
        QFETCH(bool, biogas);
        QVERIFY(!Db::openExisting(madePath(file), conn, {true}));
        QCOMPARE(value("SELECT Betriebname FROM Betrieb1").toString(), name);
        // Currency columns hold ten-thousandths.
        QCOMPARE(column("SELECT Prozent / 10000 FROM Steuersätze WHERE Aktiv = 1 ORDER BY Nummer").join(','), rates);
        // QTEST fetches the column "states" by its name and compares with it, so this column needs
        // no QFETCH above.
        QTEST(column("SELECT Bezeichnung FROM Staaten WHERE Aktiv = 1 ORDER BY Nummer").join(','), "states");
        // One row per table is the built-in one, which everyFileIsCurrent has shown to be there; a
        // count of 2 would mean that master data got into the empty template. The return is needed
        // because the checks below ask for articles, prices and payment terms.
        if (rates.isEmpty()) {
            // The empty template: structure and settings, no master data.
            for (const char *table : {"Artikel", "Artikelgruppen", "Einheiten", "Lagerstellen", "Steuersätze"})
                QCOMPARE(value(QStringLiteral("SELECT count(*) FROM %1").arg(Schema::quoted(table))).toInt(), 1);
            return;
        }
        // Every active article group has a row for every tax group, and every rate exists.
        QCOMPARE(value("SELECT count(*) FROM Artikelgruppen g, Steuergruppen s WHERE g.Aktiv = 1 AND s.Aktiv <> 0 "
                       "AND NOT EXISTS (SELECT 1 FROM Steuertabellen t JOIN Steuersätze v ON v.Lnummer = "
                       "t.verkaufustsatz JOIN Steuersätze z ON z.Lnummer = t.zukaufustsatz WHERE t.Artikelgruppe = "
                       "g.Lnummer AND t.steuergruppe = s.Lnummer)")
                     .toInt(),
                 0);
        // The minimum counts are lower bounds and not exact numbers, so the seed files can gain
        // rows without a change here.
        QVERIFY(value("SELECT count(*) FROM Steuergruppen WHERE Aktiv = 1").toInt() >= 3);
        // Every article has a unit, a group and a price on the default price list.
        QCOMPARE(value("SELECT count(*) FROM Artikel a WHERE a.Aktiv = 1 AND (a.Einheit IS NULL OR a.Artikelgruppe IS "
                       "NULL OR NOT EXISTS (SELECT 1 FROM Preise p JOIN Einstellungen e ON e.preisliste = "
                       "p.preisliste WHERE p.artikel = a.Lnummer))")
                     .toInt(),
                 0);
        QVERIFY(value("SELECT count(*) FROM Artikel WHERE Aktiv = 1").toInt() >= 5);
        QVERIFY(value("SELECT count(*) FROM Zahlungsziele WHERE Aktiv = 1").toInt() > 0);
        // Grouping gives one line per kind however many places there are. A biogas plant must have
        // both kinds 1 and 2 and no other positive one, and a merchandise plant must have no
        // positive kind at all.
        QCOMPARE(column("SELECT Art FROM Lagerstellen WHERE Aktiv = 1 AND Art > 0 GROUP BY Art ORDER BY Art"),
                 biogas ? QStringList({"1", "2"}) : QStringList());
        const int substrates =
            value("SELECT count(*) FROM Artikel WHERE Aktiv = 1 AND Komponente = 1 AND TM > 0 AND ArtikelTM = 1")
                .toInt();
        // Works in both directions: with biogas set, fewer than five substrates fail, and without
        // it five or more fail.
        QCOMPARE(substrates >= 5, biogas);
    }

    // A new plant is a byte copy of a template; it passes the opening of a plant and the reads of
    // the main window's start without a message.
    void newPlantStartsWork_data()
    {
        // The prefixes let five of the six files through and leave out Leerdatenbank.0000.
        QTest::addColumn<QString>("file");
        for (const Templates::Entry &e : entries)
            if (e.file.startsWith("Stammdaten") || e.file.startsWith("Demo"))
                QTest::newRow(qPrintable(e.file)) << e.file;
    }
    void newPlantStartsWork()
    {
        QFETCH(QString, file);
        // QFile::copy does not overwrite, which is no problem here because the data directory is
        // new for each row. The copy is what gets opened, so the made file stays unchanged for the
        // other tests.
        QVERIFY(QFile::copy(madePath(file), env->dataDir() + "/Neuhof.0001"));
        // BetriebOeffnen takes no arguments and finds the plant through these globals, so the
        // three have to be set before the call. The program path is the directory of made files,
        // where the templates lie.
        g().Programmpfad = made.path();
        g().Datenpfad = env->dataDir();
        g().Betriebsdatei = "Neuhof.0001";
        QVERIFY(BetriebOeffnen());
        QCOMPARE(env->dialogs().shown().size(), 0);
        QCOMPARE(g().Waehrungskuerzel, QString("EUR"));
        // These keys come from the opening of the plant, one for each catalogue it looks up. A
        // further check below ties one of them to its row: the key for Kunden must be the lnummer
        // of the address "nicht zugeordnet".
        for (qint64 key : {g().StdLNrArtikel, g().StdLNrKunden, g().StdLNrEinheiten, g().StdLNrSteuersaetze,
                           g().StdLNrSteuergruppen, g().StdLNrLagerstellen, g().StdLNrFahrzeuge, g().StdLNrSorten,
                           g().StdLNrArbeitsbereiche, g().StdLNrKalibrierung, g().StdLNrMesswerteTM})
            QVERIFY(key > 0);
        // The main window's reads: the user accounts (none: every right), the built-in address
        // as the user, the printer and key-reader settings.
        QVERIFY(!Db::openExisting(PlantDb::pfad(), conn));
        QCOMPARE(value("SELECT count(*) FROM System").toInt(), 0);
        QCOMPARE(value("SELECT lnummer FROM Kunden WHERE Name = 'nicht zugeordnet'").toLongLong(), g().StdLNrKunden);
        // The SQL operator || joins the three switches to one text, so "000" means that all three
        // are 0. A Null in one of them would make the whole result Null and fail the comparison
        // too.
        QCOMPARE(value("SELECT magnetschlossverwenden || magnetschlossverwendenb || Comportmagnetschloss FROM "
                       "Einstellungen")
                     .toString(),
                 QString("000"));
        QVERIFY(value("SELECT NameDr1 FROM Einstellungen").toString() != "<none>");
    }

    // The structure the chain produces is the committed one, and so is every template's.
    void structureIsTheCommittedDump()
    {
        QFile f(dumpFile());
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(dumpFile()));
        const QString committed = QString::fromUtf8(f.readAll());
        QTemporaryDir dir;
        const QString path = dir.filePath("Kette.0001");
        // Leaves the new plant open on the connection whose name it gets, which is why db() can be
        // dumped in the next statement without an opening.
        const DbError e = Upgrade::createPlantAtVersion(path, Upgrade::Registry::instance().currentVersion(), conn);
        QVERIFY2(!e, qPrintable(e.text));
        const QString chain = Templates::structureDump(db());
        if (chain != committed) {
            const QStringList a = chain.split('\n'), b = committed.split('\n');
            int i = 0;
            while (i < a.size() && i < b.size() && a[i] == b[i])
                ++i;
            QFAIL(qPrintable(QStringLiteral("line %1: chain \"%2\", committed \"%3\" (regenerate with make_templates "
                                            "--dump resources/schema/struktur.txt)")
                                 .arg(i + 1)
                                 .arg(a.value(i), b.value(i))));
        }
        // The name has to be free again before the loop opens the templates under it, one after
        // the other.
        Db::close(conn);
        for (const Templates::Entry &entry : entries) {
            QVERIFY(!Db::openExisting(madePath(entry.file), conn, {true}));
            QVERIFY2(Templates::structureDump(db()) == committed, qPrintable(entry.file));
            Db::close(conn);
        }
    }

    // Seed files: what they may say, and a bad one leaves no file behind and keeps the old one.
    void seedErrors_data()
    {
        QTest::addColumn<QString>("seed");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown table") << "[insert Artikle]\nNummer\n1"
                                       << "unbekannte Tabelle";
        QTest::newRow("unknown field") << "[insert Einheiten]\nnummer\tGewicht\n9\t1"
                                       << "unbekanntes Feld Gewicht";
        // The x at the end is what makes this no amount; seedValues shows that a decimal comma as
        // in 50,5 is accepted.
        QTest::newRow("not an amount") << "[insert Einheiten]\nnummer\tfaktor\n9\t1.000,5x"
                                       << "kein Betrag";
        QTest::newRow("not a number") << "[insert Einheiten]\nnummer\n9a"
                                      << "keine ganze Zahl";
        // A reference has the form @table.field=value and stands for the key of the matching row.
        // The empty template has just its built-in unit, so no row has number 77.
        QTest::newRow("no row to refer to") << "[insert Artikel]\nkürzel\tEinheit\nX\t@Einheiten.nummer=77"
                                            << "keine Zeile für @Einheiten.nummer=77";
        QTest::newRow("reference to an unknown field") << "[insert Artikel]\nkürzel\tEinheit\nX\t@Einheiten.x=1"
                                                       << "unbekannte Tabelle oder unbekanntes Feld";
        QTest::newRow("too many values") << "[insert Einheiten]\nnummer\n9\t1"
                                         << "mehr Werte als Spalten";
        QTest::newRow("row before a section") << "nummer\n9"
                                              << "Zeile vor dem ersten Abschnitt";
        QTest::newRow("refused by the table") << "[insert Einheiten]\nnummer\n0"
                                              << "seed.tsv:4: ";
        QTest::newRow("unknown section") << "[delete Einheiten]"
                                         << "unbekannter Abschnitt";
    }
    void seedErrors()
    {
        QFETCH(QString, seed);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QFile f(dir.filePath("seed.tsv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Written as UTF-8 because the seeds contain umlauts, such as the column kürzel. The file
        // is closed before the make so that its content is on the disk when it is read.
        f.write(("# a comment\n" + seed + "\n").toUtf8());
        f.close();
        const QString target = dir.filePath("Alt.0001");
        QVERIFY(QFile::copy(madePath("Leerdatenbank.0000"), target));
        const QByteArray before = hashOf(target);
        // The seed is named without its extension: "seed" is read from seed.tsv in the directory
        // given last.
        const DbError e = Templates::make(target, Templates::Entry{"Alt.0001", {"seed"}, ""}, dir.path());
        QVERIFY(e);
        QVERIFY2(e.text.contains(error), qPrintable(e.text));
        // The message must name the full path of the seed file, not just its name, besides the
        // reason expected by the row.
        QVERIFY(e.text.contains(dir.filePath("seed.tsv")));
        QCOMPARE(hashOf(target), before);
        QCOMPARE(QDir(dir.path()).entryList({"*.neu"}), QStringList());
    }

    // The values of a seed: references, amounts, the empty text and Null.
    void seedValues()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("werte.tsv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Mixes line ends and a blank line between sections on purpose of the check: CR LF in the
        // first section, LF in the others. The empty field between two tabs becomes Null, while
        // two single quotes stand for the empty text.
        f.write("[insert Einheiten]\r\nnummer\tbezeichnung\tkurzbezeichnung\tfaktor\taktiv\r\n"
                "5\tZentner\t\t50,5\t1\r\n\r\n"
                "[insert Artikel]\nkürzel\tbezeichnung\tEinheit\tAktiv\n"
                "Z1\t''\t@Einheiten.bezeichnung=zentner\t1\n"
                "[update Betrieb1]\nBetriebname\nHof am See\n");
        f.close();
        const QString target = dir.filePath("Werte.0001");
        QVERIFY2(!Templates::make(target, Templates::Entry{"Werte.0001", {"werte"}, ""}, dir.path()), "make failed");
        QVERIFY(!Db::openExisting(target, conn, {true}));
        // 50,5 times 10000 is 505000, the way a Currency column stores it.
        QCOMPARE(value("SELECT faktor FROM Einheiten WHERE nummer = 5").toLongLong(), 505000);
        QVERIFY(value("SELECT kurzbezeichnung FROM Einheiten WHERE nummer = 5").isNull());
        // The seed refers to "zentner" while the row says "Zentner", so the reference has to find
        // its row without regard to case. It also names a row that an earlier section of the same
        // seed inserted.
        QCOMPARE(value("SELECT Einheit FROM Artikel WHERE kürzel = 'Z1'"),
                 value("SELECT Lnummer FROM Einheiten WHERE nummer = 5"));
        // The Null check is needed beside the comparison, because a Null also converts to an empty
        // QString.
        QVERIFY(!value("SELECT bezeichnung FROM Artikel WHERE kürzel = 'Z1'").isNull());
        QCOMPARE(value("SELECT bezeichnung FROM Artikel WHERE kürzel = 'Z1'").toString(), QString());
        QCOMPARE(value("SELECT Betriebname FROM Betrieb1").toString(), QString("Hof am See"));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the output of moc
// has to be included after it.
QTEST_MAIN(tst_templates)
#include "tst_templates.moc"
