// Program-folder files, opening, listing and compacting plants, and the program end.
#include "common/defaults.h"
#include "common/file.h"
#include "common/plantdb.h"
#include "common/services.h"
#include "common/texte.h"
#include "common/upcalls.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "support/smallplant.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace SmallPlant;

// Runs the functions that find, open, list and close plants against real files in the program and
// data folders of a TestEnvironment. The functions under test pass their results through the
// globals in g(), mostly Datenpfad and Betriebsdatei, so a test sets files and globals first,
// makes the call and then compares globals and file contents. Message boxes are scripted: a test
// announces the expected text before the call that shows it. init and cleanup give each data row
// an environment of its own, and cleanup closes the plant before that environment goes.
class tst_betrieb : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // The reference is valid only between init and cleanup, as env is null outside them.
    ScriptedDialogs &dlg() { return env->dialogs(); }
    QString inProgram(const QString &name) { return QDir(env->programDir()).filePath(name); }
    QString inData(const QString &name) { return QDir(env->dataDir()).filePath(name); }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        // A made-up title, so that a test can tell from a shown box which of the title globals was
        // used.
        g().MeldungTitel2 = QStringLiteral("Titel2");
    }
    void cleanup()
    {
        // Closed first, while the folder holding the plant file still belongs to a living
        // environment. Tests that open no plant pass here too, so closing has to work with nothing
        // open.
        PlantDb::schliessen();
        env.reset();
    }

    // --- PFAD.DAT ------------------------------------------------------------------------
    void datenpfadLaden_data()
    {
        QTest::addColumn<QByteArray>("content"); // "<none>" = no file
        QTest::addColumn<QString>("expected");   // "<program>" = the program folder
        QTest::newRow("missing") << QByteArray("<none>") << "<program>";
        // Differs from the row before: here the file exists with zero bytes, there no file is
        // written.
        QTest::newRow("empty") << QByteArray("") << "<program>";
        QTest::newRow("blank line") << QByteArray("   \r\n") << "<program>";
        QTest::newRow("case kept, separator dropped") << QByteArray("/Srv/Daten/\r\n") << "/Srv/Daten";
        QTest::newRow("second line ignored") << QByteArray("/a/B\r\n/c\r\n") << "/a/B";
        // The bytes come back as they are: reading the path does not check that it names a usable
        // folder.
        QTest::newRow("binary garbage") << QByteArray("\x01\x02x") << "\x01\x02x";
    }
    void datenpfadLaden()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        if (content != "<none>")
            writeFile(inProgram("PFAD.DAT"), content);
        // Emptied so that the value compared below can only come from the call, not from the
        // environment's set-up.
        g().Datenpfad.clear();
        DatenpfadLaden();
        // The data function runs before init, when env is still null, so a row can't name the real
        // folder. It carries a placeholder that is resolved here.
        if (expected == "<program>") {
            expected = env->programDir();
            // The file is written so that it exists from now on.
            QCOMPARE(File::ersteZeile(inProgram("PFAD.DAT")).value_or("?"), env->programDir());
        }
        QCOMPARE(g().Datenpfad, expected);
    }

    void datenpfadLadenFindsTheFileInAnyCase()
    {
        writeFile(inProgram("pfad.dat"), "/x/Y\r\n");
        DatenpfadLaden();
        QCOMPARE(g().Datenpfad, QStringLiteral("/x/Y"));
        // A second file beside pfad.dat would leave two paths to choose from. The check needs a
        // file system that tells upper from lower case; elsewhere both names mean the same file.
        QVERIFY(!QFile::exists(inProgram("PFAD.DAT")));
    }

    // --- FERMO.DAT ----------------------------------------------------------------------
    void letztenBetriebLaden_data()
    {
        QTest::addColumn<QByteArray>("fermoDat"); // "<none>" = no file
        QTest::addColumn<QString>("datenpfad");   // "<data>" / "<program>" / other = as given
        QTest::addColumn<QString>("betriebsdatei");
        QTest::addColumn<int>("geladen");
        QTest::addColumn<bool>("message");
        // Without FERMO.DAT the demo plant is named, but BetriebGeladen stays 0 and no message
        // comes. The fallback rows below do report 1.
        QTest::newRow("no file: demo plant") << QByteArray("<none>") << "<data>"
                                             << "Demobetrieb.0001" << 0 << false;
        QTest::newRow("plant present") << QByteArray("Hof Meier.0001\r\n") << "<data>"
                                       << "Hof Meier.0001" << 1 << false;
        // Betriebsdatei takes the spelling of the file on disk, not the one in FERMO.DAT.
        QTest::newRow("plant in other case") << QByteArray("HOF MEIER.0001") << "<data>"
                                             << "Hof Meier.0001" << 1 << false;
        QTest::newRow("plant missing") << QByteArray("Weg.0001") << "<program>"
                                       << "Stammdaten allgemein.0000" << 1 << true;
        // An empty FERMO.DAT is not treated like a missing one: it names no plant that exists, so
        // the message and the fallback follow.
        QTest::newRow("empty file") << QByteArray("") << "<program>"
                                    << "Stammdaten allgemein.0000" << 1 << true;
        QTest::newRow("path outside the data folder") << QByteArray("../../etc/passwd") << "<program>"
                                                      << "Stammdaten allgemein.0000" << 1 << true;
        // The length 4 is needed because the third byte is zero; without it the array would end
        // after two bytes.
        QTest::newRow("binary garbage") << QByteArray("\xff\xfe\x00\x01", 4) << "<program>"
                                        << "Stammdaten allgemein.0000" << 1 << true;
    }
    void letztenBetriebLaden()
    {
        QFETCH(QByteArray, fermoDat);
        QFETCH(QString, datenpfad);
        QFETCH(QString, betriebsdatei);
        QFETCH(int, geladen);
        QFETCH(bool, message);
        // One byte is enough: the call looks only for the file's presence, so this plant counts as
        // loaded without being a database.
        writeFile(inData("Hof Meier.0001"), "x");
        writeFile(inProgram("PFAD.DAT"), env->dataDir().toUtf8() + "\r\n");
        if (fermoDat != "<none>")
            writeFile(inProgram("FERMO.DAT"), fermoDat);
        const QByteArray fermoBefore = readAll(inProgram("FERMO.DAT"));
        // The expected text begins at the quote after the file name, so the same string serves all
        // failing rows, whatever name they hold.
        if (message)
            dlg().expectMessage(Dialogs::Answer::Ok, QStringLiteral("' ist nicht vorhanden.\n\nDas Programm lädt den "
                                                                    "ersten Stammdatenbetrieb im Programmordner!"));
        LetztenBetriebLaden();
        // Turns the row's placeholder into the real folder, which exists only since init.
        QCOMPARE(g().Datenpfad, datenpfad == "<data>"      ? env->dataDir()
                                : datenpfad == "<program>" ? env->programDir()
                                                           : datenpfad);
        QCOMPARE(g().Betriebsdatei, betriebsdatei);
        QCOMPARE(g().BetriebGeladen, geladen);
        if (message) {
            QCOMPARE(dlg().shown().first().title, QStringLiteral("Titel2"));
            QCOMPARE(dlg().shown().first().icon, Dialogs::Icon::Critical);
        }
        // The fallback holds for this run only: the files keep the user's choice.
        QCOMPARE(readAll(inProgram("FERMO.DAT")), fermoBefore);
        QCOMPARE(readAll(inProgram("PFAD.DAT")), env->dataDir().toUtf8() + "\r\n");
    }

    void letztenBetriebLadenWithVanishedDataFolder()
    {
        // Set directly in the global: the message expected below names the plant under this
        // folder, so the call works from Datenpfad as it finds it.
        g().Datenpfad = env->tempPath("gone");
        writeFile(inProgram("FERMO.DAT"), "Hof.0001\r\n");
        // The box shows the path with the platform's own separators, so the expected text has to
        // be converted as well.
        dlg().expectMessage(Dialogs::Answer::Ok,
                            QDir::toNativeSeparators(env->tempPath("gone/Hof.0001")) + "' ist nicht vorhanden.");
        LetztenBetriebLaden();
        QCOMPARE(g().Datenpfad, env->programDir());
        QCOMPARE(g().Betriebsdatei, QStringLiteral("Stammdaten allgemein.0000"));
    }

    void letztenBetriebSpeichern()
    {
        g().Betriebsdatei = QStringLiteral("Hof Müller.0001");
        LetztenBetriebSpeichern();
        // The name is stored in a single-byte encoding: ü is the one byte FC, where UTF-8 would
        // write C3 BC. The line ends with CR LF.
        QCOMPARE(readAll(inProgram("FERMO.DAT")), QByteArray("Hof M\xfcller.0001\r\n"));
    }

    // --- STATUS.DAT ---------------------------------------------------------------------
    void crashMarker_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("clean");
        QTest::newRow("missing") << QByteArray("<none>") << true;
        QTest::newRow("0") << QByteArray("0\r\n") << true;
        QTest::newRow("2") << QByteArray("2") << true;
        // Only the first field counts, and its quotes are dropped: "0",17 reads as 0.
        QTest::newRow("quoted 0 with more fields") << QByteArray("\"0\",17\r\n") << true;
        QTest::newRow("1") << QByteArray("1\r\n") << false;
        // An existing file without content counts as a crash, while a missing file counts as a
        // clean end.
        QTest::newRow("empty") << QByteArray("") << false;
        QTest::newRow("x") << QByteArray("x") << false;
        // The explicit length keeps the leading zero byte; without it the content would be empty
        // and repeat the row above.
        QTest::newRow("garbage") << QByteArray("\x00\x01\x02", 3) << false;
    }
    void crashMarker()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, clean);
        if (content != "<none>")
            writeFile(inProgram("STATUS.DAT"), content);
        QCOMPARE(ProgramState::cleanlyEnded(), clean);
    }

    void crashMarkerOneFileWhateverItsCase()
    {
        // Starts out as cleanly ended, so the change seen after markStart must come from that
        // call.
        writeFile(inProgram("Status.dat"), "0\r\n");
        QVERIFY(ProgramState::markStart());
        QVERIFY(!ProgramState::cleanlyEnded());
        QVERIFY(!QFile::exists(inProgram("STATUS.DAT")));
        // The marker went into the file already there, under its existing spelling; a second
        // STATUS.DAT could contradict it.
        QCOMPARE(readAll(inProgram("Status.dat")), QByteArray("1\r\n"));
        QVERIFY(ProgramState::markEnd());
        QVERIFY(ProgramState::cleanlyEnded());
    }

    void dateiVorhanden()
    {
        writeFile(inData("Hof.0001"), "x");
        QVERIFY(DateiVorhanden(env->dataDir(), "HOF.0001"));
        // Blanks around the name are ignored, as is its case.
        QVERIFY(DateiVorhanden(env->dataDir(), " hof.0001 "));
        QVERIFY(!DateiVorhanden(env->dataDir(), "Hof.0002"));
        // An empty name joined to the folder would give the folder itself, which does exist; it
        // still must not count as a file.
        QVERIFY(!DateiVorhanden(env->dataDir(), ""));
        QVERIFY(!DateiVorhanden(env->tempPath("gone"), "Hof.0001"));
        QDir(env->dataDir()).mkdir("Ordner.0001");
        // A folder whose name looks like a plant is not one.
        QVERIFY(!DateiVorhanden(env->dataDir(), "Ordner.0001"));
    }

    // --- Opening a plant -----------------------------------------------------------------
    void standardwerteLadenYearsFromDatedDocumentsOnly()
    {
        makePlant(inData("Hof.0001"),
                  {"INSERT INTO \"Vorgänge\" (lnummer, Datum1) VALUES (1, '')",
                   "INSERT INTO \"Vorgänge\" (lnummer, Datum1) VALUES (2, '00000101')",
                   "INSERT INTO \"Vorgänge\" (lnummer, Datum1) VALUES (3, '20190315')",
                   "INSERT INTO \"Vorgänge\" (lnummer, Datum1) VALUES (4, '20230101')",
                   "INSERT INTO \"Vorgänge\" (lnummer, Datum1) VALUES (5, 'x')"});
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        StandardwerteLaden();
        // 2019 comes from document 3. The empty date, the year 0000 and 'x' are passed over;
        // counted in, the year 0 would become the first one.
        QCOMPARE(g().ErstesJahr, 2019);
        // One year beyond the newest date inserted above, 20230101.
        QCOMPARE(g().LetztesJahr, 2024);
    }

    void standardwerteLadenKeepsValuesOfMissingRows()
    {
        makePlant(inData("Hof.0001"), {"INSERT INTO Kunden VALUES (7, -1)"});
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        // Values set beforehand show whether the call leaves them alone: a default number with no
        // row to read it from must not be reset to 0.
        g().StdLNrLagerstellen = 12;
        g().StdLNrArtikel = 13; // table missing entirely
        StandardwerteLaden();
        QCOMPARE(g().StdLNrKunden, 7);
        QCOMPARE(g().StdLNrLagerstellen, 12);
        QCOMPARE(g().StdLNrArtikel, 13);
    }

    // Every master table there: read in one go, a table without its built-in row still keeps
    // its value.
    void standardwerteLadenAllTables()
    {
        QStringList extra;
        for (const char *t :
             {"Arbeitsbereiche", "Analyse", "Analyseparameter", "Artikel", "Formulare", "Artikelgruppen",
              "Bankverbindungen", "Bezirke", "Einheiten", "Fahrzeuge", "Gebinde", "Kostenstellen", "Kundengruppen",
              "Länder", "Mitarbeiter", "Messwerte", "Preislisten", "Qualitätskriterien", "Saisonen", "Schläge",
              "Sorten", "Staaten", "Standorte", "Steuergruppen", "Touren", "Zahlungsziele", "Zeiträume",
              "Zuordnungen", "Wartungsarbeit", "Zapfsäulen", "Kalibrierung"})
            extra << QStringLiteral("CREATE TABLE \"%1\" (lnummer INTEGER PRIMARY KEY, aktiv INTEGER)")
                         .arg(QString::fromUtf8(t));
        // The second column marks the built-in row with -1. Customer 3 has the lower number but
        // carries 1, so 7 is expected; of the two marked articles 9 and 4, the lower number 4 is
        // taken.
        extra << QStringLiteral("INSERT INTO Kunden VALUES (7, -1)") << QStringLiteral("INSERT INTO Kunden VALUES (3, 1)")
              << QStringLiteral("INSERT INTO Artikel VALUES (9, -1)") << QStringLiteral("INSERT INTO Artikel VALUES (4, -1)")
              << QStringLiteral("INSERT INTO MesswerteTM VALUES (5, '0', '0')");
        makePlant(inData("Hof.0001"), extra);
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        g().StdLNrLagerstellen = 12;
        // The table for this value is created above but gets no row, so 14 has to survive the
        // read.
        g().StdLNrSchlaege = 14;
        StandardwerteLaden();
        QCOMPARE(g().StdLNrKunden, 7);
        QCOMPARE(g().StdLNrArtikel, 4);
        QCOMPARE(g().StdLNrMesswerteTM, 5);
        QCOMPARE(g().StdLNrLagerstellen, 12);
        QCOMPARE(g().StdLNrSchlaege, 14);
    }

    // --- Listing plants ------------------------------------------------------------------
    void betriebeAuflisten_data()
    {
        QTest::addColumn<bool>("mitStamm");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QStringList>("expected"); // text:number
        QTest::addColumn<int>("selected");
        // The last column is an index into the shown list, not a plant number: x.0002 stands
        // second, hence 1.
        QTest::newRow("templates hidden") << false << "x.0002" << QStringList{"Hof Meier:1", "x:2"} << 1;
        QTest::newRow("templates shown, first")
            << true << "Hof Meier.0001"
            << QStringList{"Stammdaten allgemein:0", "Beispiel:5", "Demobetrieb:1", "Hof Meier:1", "x:2"} << 3;
        // With templates switched off, only the one that is open is let in; Beispiel and
        // Demobetrieb stay out.
        QTest::newRow("open template stays listed")
            << false << "Stammdaten allgemein.0000" << QStringList{"Stammdaten allgemein:0", "Hof Meier:1", "x:2"} << 0;
        QTest::newRow("open plant not listed: first")
            << false << "Anders.0001" << QStringList{"Hof Meier:1", "x:2"} << 0;
    }
    void betriebeAuflisten()
    {
        QFETCH(bool, mitStamm);
        QFETCH(QString, open);
        QFETCH(QStringList, expected);
        QFETCH(int, selected);
        // Names that must not appear are mixed in: extensions of two, three or five digits, a name
        // without extension, and Leerdatenbank.0000, which stays out even when templates are
        // shown.
        for (const char *name :
             {"Hof Meier.0001", "HOF MEIER.0001", "x.0002", "Leerdatenbank.0000", "abc.01", "Stammdaten allgemein.0000",
              "Beispiel.0005", "Demobetrieb.0001", "a.001", "kurz", "Hof.00012"})
            writeFile(inData(name), "x");
        // A folder with a valid plant name, which the listing has to skip.
        QDir(env->dataDir()).mkdir("Ordner.0001");
        g().Betriebsdatei = open;
        const PlantList liste = BetriebeAuflisten(mitStamm);
        QStringList got;
        for (const PlantEntry &e : liste.plantEntries)
            got << e.text.toUpper() + ":" + QString::number(e.nummer);
        // "Hof Meier" and "HOF MEIER" are one plant; whichever the listing gives first stands for it.
        for (QString &e : expected)
            e = e.toUpper();
        QCOMPARE(got, expected);
        QCOMPARE(liste.selectedEntry, selected);
        // Deleting is released by the number of the selected entry: with Stammdaten allgemein.0000
        // open the selected number is 0 and the answer is no, with x.0002 it is 2 and the answer
        // is yes.
        QCOMPARE(BetriebLoeschenFreigeben(liste), liste.plantEntries[selected].nummer != 0);
    }

    void betriebeAuflistenFolderGone()
    {
        // Gives the program folder one plant to list once the path has switched to it. As it is a
        // template, the listing below is asked for with templates.
        writeFile(inProgram("Stammdaten allgemein.0000"), "x");
        writeFile(inProgram("PFAD.DAT"), "/nicht/da\r\n");
        g().Datenpfad = QStringLiteral("/nicht/da");
        dlg().expectMessage(Dialogs::Answer::Ok,
                            QStringLiteral("Der Datenbankpfad /nicht/da ist nicht verfügbar!\n\nAls Datenpfad wird der "
                                           "Standardordner: ") +
                                env->programDir() + QStringLiteral(" verwendet.\n\n"));
        const PlantList liste = BetriebeAuflisten(true);
        QCOMPARE(g().Datenpfad, env->programDir());
        QCOMPARE(liste.plantEntries.size(), 1);
        QCOMPARE(liste.plantEntries[0].text, QStringLiteral("Stammdaten allgemein"));
        // The switch to the program folder changes the global only; the stored path stays for a
        // later start, when the folder may be reachable again.
        QCOMPARE(readAll(inProgram("PFAD.DAT")), QByteArray("/nicht/da\r\n"));
    }

    // A plant given back leaves no lock file beside it, unless another workstation still has it
    // open: then its lock stays and still guards the plant.
    void closingTidiesTheLockFile_data()
    {
        QTest::addColumn<bool>("elsewhereOpen");
        QTest::newRow("alone") << false;
        QTest::newRow("open at another workstation") << true;
    }
    void closingTidiesTheLockFile()
    {
        QFETCH(bool, elsewhereOpen);
        makePlant(inData("Hof.0001"));
        g().Datenpfad = env->dataDir();
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        const QString lockFile = FileLock::lockFileFor(inData("Hof.0001"));
        FileLock elsewhere(lockFile);
        // A shared lock, because the plant must still open below while this one is held. In the
        // other row the object exists but holds no lock.
        if (elsewhereOpen)
            QCOMPARE(elsewhere.lock(FileLock::Mode::Shared), FileLock::Result::Locked);
        // Opens the plant named by the two globals, so both have to be set before this call.
        QVERIFY(PlantDb::plantDatabase().isOpen());
        QVERIFY(QFileInfo::exists(lockFile));
        PlantDb::schliessen();
        QCOMPARE(QFileInfo::exists(lockFile), elsewhereOpen);
        if (elsewhereOpen) {
            FileLock restore(lockFile);
            // The file's presence alone does not prove that it guards anything: an exclusive lock
            // must be refused as long as the shared one is held.
            QCOMPARE(restore.lock(FileLock::Mode::Exclusive, 50), FileLock::Result::Busy);
        }
    }

    void stammbetriebMeldungen()
    {
        g().MeldungTitel5 = QStringLiteral("Titel5");
        // Announced in the order in which the two calls show them; the checks on shown() rely on
        // the same order.
        dlg().expectMessage(Dialogs::Answer::Ok, Texte::textlesen("Allgemein", "infostamm"));
        dlg().expectMessage(Dialogs::Answer::Ok, Texte::textlesen("Allgemein", "leiderstamm"));
        InfoStammbetrieb();
        LeiderStammbetrieb();
        QCOMPARE(dlg().shown().size(), 2);
        QCOMPARE(dlg().shown()[0].title, QStringLiteral("Titel5"));
        QCOMPARE(dlg().shown()[0].icon, Dialogs::Icon::Information);
        QCOMPARE(dlg().shown()[1].title, QStringLiteral("Titel2"));
        QCOMPARE(dlg().shown()[1].icon, Dialogs::Icon::Critical);
    }

    void meldungstitel()
    {
        SetMessageTitle();
        // The expected title is built from the same parts as the real one, so the test holds for
        // any wording. What it checks is that title 1 takes text pf1 and title 7 takes pf7.
        QCOMPARE(g().MeldungTitel1, g().ProgramTitle + " " + Texte::textlesen("Allgemein", "pf1"));
        QCOMPARE(g().MeldungTitel7, g().ProgramTitle + " " + Texte::textlesen("Allgemein", "pf7"));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it; otherwise its meta-object code would be missing when linking.
QTEST_MAIN(tst_betrieb)
#include "tst_betrieb.moc"
