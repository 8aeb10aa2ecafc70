/*
 * Starts the program again and again in one process, each time on a program folder prepared for
 * the case, and checks what the start returns, shows and leaves on disk. A test builds its own
 * ShellWelt, writes or removes the marker, language and plant files, queues the answers to the
 * message boxes it expects, and only then calls Start::Main() or loads frmstart alone. Results are
 * read from the globals behind g(), the main window, the recorded dialogs and the files. Hooks and
 * environment variables outlive a single test, so a test that sets one has to put it back. A
 * second start inside one test needs Start::zuruecksetzen() first.
 */
#include "shellfixture.h"
#include "ui/formularuebersetzen.h"

#include "common/file.h"
#include "common/plantdb.h"
#include "common/protokoll.h"
#include "common/texte.h"
#include "plant/templates.h"
#include "shell/mdi0.h"
#include "shell/programmbild.h"
#include "support/smallplant.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSerialPort>
#include <QTimer>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

// The start of the program as the files of the program folder find it.
class tst_start : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { shellVorlage(); }

    void missingTemplateEndsTheProgram_data()
    {
        QTest::addColumn<QString>("fehlt");
        // The rows come from Start::vorlagen() itself, so a template added to that list is tested
        // without a change here.
        for (const QString &v : Start::vorlagen())
            QTest::newRow(qPrintable(v)) << v;
    }
    void missingTemplateEndsTheProgram()
    {
        QFETCH(QString, fehlt);
        // The names given to ShellWelt are the templates its program folder goes without.
        ShellWelt w({fehlt});
        // The marker starts at 1, so the 0 checked below can only come from this run. A start that
        // got further would also ask about the crash; the single box shown proves that the
        // template check ends it before that.
        dateiSchreiben(w.programm("STATUS.DAT"), "1\r\n");
        w.dialogs().expectMessage(Dialogs::Answer::Ok, "Die Datei '" + fehlt +
                                                           "' ist im Programmordner nicht vorhanden.\n\nOhne diese "
                                                           "Datei kann das Programm nicht gestartet werden!");
        QVERIFY(!Start::Main());
        QVERIFY(Start::beendet());
        QVERIFY(!Start::hauptfenster());
        QCOMPARE(w.dialogs().shown().size(), 1);
        // The clean-end marker is written; the plant was never opened.
        QCOMPARE(dateiText(w.programm("STATUS.DAT")), QStringLiteral("0"));
        QVERIFY(g().Betriebsdatei.isEmpty());
    }

    void onlyTheFirstMissingTemplateIsReported()
    {
        // Entries 1 and 4 are missing but only entry 1 has an answer queued: the check follows the
        // order of the list and stops at the first gap.
        ShellWelt w({Start::vorlagen()[1], Start::vorlagen()[4]});
        w.dialogs().expectMessage(Dialogs::Answer::Ok, Start::vorlagen()[1]);
        QVERIFY(!Start::Main());
        QCOMPARE(w.dialogs().shown().size(), 1);
    }

    // A first start makes the program-data folder its variable names and fills it from the
    // install folder: templates, the demo plant (opened, so a read-only shipped copy must become
    // writable) and the report templates; the text database stays where it was installed. A
    // later start brings back only what is missing, never over the user's files.
    void firstStartFillsTheProgramDataFolder()
    {
        ShellWelt w; // its program folder plays the install folder
        const QDir install(w.env.programDir());
        betriebKopieren(install.path(), File::DemoPlant);
        QFile::setPermissions(install.filePath(File::DemoPlant), QFile::ReadOwner | QFile::ReadOther);
        QVERIFY(install.mkpath(File::Reporte));
        dateiSchreiben(install.filePath("Reporte/Liste.lst"), "ausgeliefert");
        // These are compared byte for byte with the install folder after the first start.
        const QStringList gefuellt = Start::vorlagen() + QStringList{File::DemoPlant, "Reporte/Liste.lst"};

        const QDir daten(w.env.tempPath("home/fermo"));
        // With the path cleared, the folder compared below can only be the one the start worked
        // out from the environment variable.
        g().Programmpfad.clear();
        qputenv(SettingsStore::DataFolderVariable, QFile::encodeName(daten.path()));
        const auto alt = Texte::chooseLanguageHook();
        // Answers 1, German, in place of a window, should the start ask for the language.
        Texte::chooseLanguageHook() = [](QWidget *) -> std::optional<int> { return 1; };
        // The result is kept and checked one step later: a failing QVERIFY leaves the function at
        // once, and the variable would then still be set for the tests that follow.
        const bool gestartet = Start::Main();
        qunsetenv(SettingsStore::DataFolderVariable);
        QVERIFY(gestartet);
        QCOMPARE(g().Programmpfad, daten.path());
        for (const QString &datei : gefuellt)
            QCOMPARE(dateiInhalt(daten.filePath(datei)), dateiInhalt(install.filePath(datei)));
        QVERIFY(!daten.exists("texte.db"));
        // The default data folder is the program-data folder, and the demo plant opens there.
        QCOMPARE(dateiText(daten.filePath("PFAD.DAT")), daten.path());
        QCOMPARE(PlantDb::pfad(), daten.filePath(File::DemoPlant));
        QVERIFY(QFile::permissions(daten.filePath(File::DemoPlant)) & QFile::WriteOwner);
        QVERIFY(w.dialogs().shown().isEmpty());

        // The second start runs in the same process, so the state of the first and its open
        // database connections must go first. connectionNames() returns a list of its own, so
        // closing connections inside the loop does not disturb it.
        Start::zuruecksetzen();
        for (const QString &c : QSqlDatabase::connectionNames())
            Db::close(c);
        dateiSchreiben(daten.filePath("STATUS.DAT"), "0\r\n"); // the first run ended cleanly
        // The user changed a template and a report; a newer program ships other ones; a template
        // was deleted.
        dateiSchreiben(daten.filePath(Start::vorlagen()[2]), "vom Benutzer");
        // User files and shipped files now hold different texts, so the checks can tell a kept
        // file ("vom Benutzer") from an overwritten one ("neu").
        dateiSchreiben(daten.filePath("Reporte/Liste.lst"), "vom Benutzer");
        dateiSchreiben(install.filePath(Start::vorlagen()[2]), "neu");
        dateiSchreiben(install.filePath("Reporte/Liste.lst"), "neu");
        // The one file that is really missing; only this one may be copied again.
        QVERIFY(QFile::remove(daten.filePath(Start::vorlagen()[4])));
        Texte::chooseLanguageHook() = alt;
        QVERIFY(Start::Main());
        QCOMPARE(dateiText(daten.filePath(Start::vorlagen()[2])), QStringLiteral("vom Benutzer"));
        QCOMPARE(dateiText(daten.filePath("Reporte/Liste.lst")), QStringLiteral("vom Benutzer"));
        QCOMPARE(dateiInhalt(daten.filePath(Start::vorlagen()[4])),
                 dateiInhalt(install.filePath(Start::vorlagen()[4])));
        QVERIFY(w.dialogs().shown().isEmpty());
    }

    // Each row gives the raw bytes of SPRACHE.DAT, the language number the start must take from
    // them, and the text the file must hold afterwards.
    void language_data()
    {
        QTest::addColumn<QByteArray>("inhalt"); // "-" = no file
        QTest::addColumn<int>("sprache");
        QTest::addColumn<QString>("datei");
        QTest::newRow("3 French") << QByteArray("3\r\n") << 3 << "3";
        QTest::newRow("12 reads 1") << QByteArray("12\r\n") << 1 << "1";
        // What stands before the comma counts: "5,2" gives language 5, and the file is written
        // back as a plain 5.
        QTest::newRow("first field") << QByteArray("5,2\r\n") << 5 << "5";
        // A number without texts reads German and is written back as German.
        QTest::newRow("x reads German") << QByteArray("x\r\n") << 1 << "1";
        // Without a file the hook is asked; it answers 2, and that number is stored for the next
        // start.
        QTest::newRow("missing asks") << QByteArray("-") << 2 << "2";
    }
    void language()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(int, sprache);
        QFETCH(QString, datei);
        ShellWelt w;
        // The file goes first in every row, so "-" really means that there is none.
        QFile::remove(w.programm("SPRACHE.DAT"));
        if (inhalt != "-")
            dateiSchreiben(w.programm("SPRACHE.DAT"), inhalt);
        // Becomes true only if the hook is called while the title is still empty. It stays false
        // both when nobody asks and when the question comes too late, so the one comparison below
        // covers both.
        bool gefragt = false;
        const auto alt = Texte::chooseLanguageHook();
        Texte::chooseLanguageHook() = [&](QWidget *) -> std::optional<int> {
            // The titles are built after the choice, in the chosen language.
            gefragt = g().MeldungTitel2.isEmpty();
            return 2;
        };
        // Only the form is loaded, without Start::Main(), so no plant or main window is involved.
        frmstart f;
        f.Form_Load();
        // The hook captures locals of this function by reference, so it is put back before the
        // first check that could leave the function early.
        Texte::chooseLanguageHook() = alt;
        QCOMPARE(gefragt, inhalt == "-");
        QCOMPARE(g().SpracheNr, sprache);
        QCOMPARE(dateiText(w.programm("SPRACHE.DAT")), datei);
        QCOMPARE(g().MeldungTitel2, g().ProgramTitle + " " + Texte::textlesen("Allgemein", "pf2"));
        QCOMPARE(g().Datenpfad, g().Programmpfad);
    }

    void programType_data()
    {
        QTest::addColumn<QString>("titel");
        QTest::addColumn<int>("typ");
        QTest::addColumn<QString>("beschriftung");
        QTest::newRow("biogas") << "Ferovia-Biogas" << 7 << "Biogas";
        QTest::newRow("merchandise") << "Ferovia-Warenwirtschaft" << 3 << "Warenwirtschaft";
        // The title is compared exactly; any other leaves the type at 0 and the label as it was.
        QTest::newRow("other case") << "ferovia-biogas" << 0 << "Programm";
        QTest::newRow("other title") << "Ferovia" << 0 << "Programm";
    }
    void programType()
    {
        QFETCH(QString, titel);
        QFETCH(int, typ);
        QFETCH(QString, beschriftung);
        ShellWelt w;
        // The title must be set before Form_Load(), which derives the type number, the label and
        // the message titles from it.
        g().ProgramTitle = titel;
        frmstart f;
        f.Form_Load();
        QCOMPARE(g().ProgramTypeNr, typ);
        QCOMPARE(f.lblprogrammname->text(), beschriftung);
        // The message title is built from the program title as it stands, also when the title
        // matches no known type.
        QCOMPARE(g().MeldungTitel5, titel + " " + Texte::textlesen("Allgemein", "pf5"));
    }

    // The splash shows the program type's own picture: the merchandise program not the biogas
    // plant's digester; the main window's icon is the same picture.
    void pictureOfTheProgramType()
    {
        ShellWelt w;
        // The picture is in place once the form is constructed, so the type is set before that and
        // Form_Load() is not needed. The image is returned by value and outlives the form.
        const auto bild = [](const QString &typ) {
            g().Programmtyp = typ;
            frmstart f;
            return f.Image1->pixmap().toImage();
        };
        const QImage biogas = bild(QStringLiteral("Biogas"));
        const QImage waren = bild(QStringLiteral("Warenwirtschaft"));
        QVERIFY(!biogas.isNull() && !waren.isNull());
        QVERIFY(biogas != waren);
        // Compares with the merchandise picture because that type was set last; swapping the two
        // calls above would break this line.
        QCOMPARE(Programmbild::bild(96).toImage(), waren);
    }

    // A missing file, 0 and 2 pass without a question. Anything else, an empty or unreadable file
    // included, counts as a crash, unless the command line holds "/D". In rows without a question
    // the answer is a filler that is not used.
    void crashMarker_data()
    {
        QTest::addColumn<QByteArray>("status"); // "-" = no file
        QTest::addColumn<QString>("befehlszeile");
        QTest::addColumn<bool>("frage");
        QTest::addColumn<int>("antwort");
        QTest::newRow("first start") << QByteArray("-") << "" << false << 0;
        QTest::newRow("clean 0") << QByteArray("0\r\n") << "" << false << 0;
        QTest::newRow("clean 2") << QByteArray("2\r\n") << "" << false << 0;
        QTest::newRow("crashed, No") << QByteArray("1\r\n") << "" << true << int(Dialogs::Answer::No);
        QTest::newRow("crashed, Yes compacts") << QByteArray("1\r\n") << "" << true << int(Dialogs::Answer::Yes);
        QTest::newRow("empty file") << QByteArray("") << "" << true << int(Dialogs::Answer::No);
        QTest::newRow("garbled") << QByteArray("x\r\n") << "" << true << int(Dialogs::Answer::No);
        QTest::newRow("/d suppresses") << QByteArray("1\r\n") << "/d" << false << 0;
        // The switch is looked for anywhere in the line, not as an argument of its own:
        // "C:/DATEN/X" contains "/D" and so suppresses the question too.
        QTest::newRow("/D inside an argument") << QByteArray("1\r\n") << "C:/DATEN/X" << false << 0;
    }
    void crashMarker()
    {
        QFETCH(QByteArray, status);
        QFETCH(QString, befehlszeile);
        QFETCH(bool, frage);
        QFETCH(int, antwort);
        ShellWelt w;
        if (status != "-")
            dateiSchreiben(w.programm("STATUS.DAT"), status);
        // Makes the plant file worth compacting: 200 rows of 2000 random bytes, written as 4000
        // hex digits each, are about 800,000 characters. After the DELETE, SQLite keeps the freed
        // pages in the file, so its size falls only when it is compacted.
        aufBetrieb(w.hof(), {"CREATE TABLE Ballast (x TEXT)",
                             "INSERT INTO Ballast SELECT hex(randomblob(2000)) FROM "
                             "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                             "SELECT i FROM n)",
                             "DELETE FROM Ballast"});
        const qint64 vorher = QFileInfo(w.hof()).size();
        // The start expects the command line in capitals; this is how the row with "/d" takes
        // effect as "/D".
        g().CommandRow = befehlszeile.toUpper();
        if (frage)
            w.dialogs().expectMessage(Dialogs::Answer(antwort), Texte::textlesen("Allgemein", "ordnungsende1") +
                                                                    "\n\n" +
                                                                    Texte::textlesen("Allgemein", "ordnungsende2"));
        QVERIFY(Start::Main());
        // While the program runs the marker is 1, and a clean end sets it to 0. A 1 found at the
        // start therefore means that the last run did not get to its end.
        QCOMPARE(dateiText(w.programm("STATUS.DAT")), QStringLiteral("1"));
        const bool kompaktiert = QFileInfo(w.hof()).size() < vorher;
        // The file may shrink only after a question answered with Yes; No and the silent rows must
        // leave the size alone.
        QCOMPARE(kompaktiert, frage && antwort == int(Dialogs::Answer::Yes));
        if (frage) {
            const auto &m = w.dialogs().shown().first();
            QCOMPARE(m.title, g().MeldungTitel3);
            QCOMPARE(m.buttons, Dialogs::Buttons::YesNo);
        }
    }

    void startOpensTheLastPlant()
    {
        ShellWelt w;
        // Without the old log the start has to make a new one, so the first row read below is the
        // message of this start.
        QFile::remove(w.programm("fermo1.dat"));
        QVERIFY(Start::Main());
        MDI0 *mdi = Start::hauptfenster();
        QVERIFY(mdi && mdi->isVisible());
        QCOMPARE(g().Betriebsdatei, QStringLiteral("Hof.0001"));
        // The title shows the plant without its number: Hof.0001 becomes "Hof".
        QCOMPARE(mdi->windowTitle(), g().ProgramTitle + ", Betrieb: Hof");
        // No user accounts: every right, the built-in address as the user.
        QCOMPARE(g().BenutzerName, QStringLiteral("-1"));
        QCOMPARE(g().BenutzerNr,
                 wertAus(w.hof(), "SELECT lnummer FROM Kunden WHERE Name = 'nicht zugeordnet'").toLongLong());
        QVERIFY(mdi->werkzeug("Menü_System", "Menue_SystemImportWaage")->isEnabled());
        QCOMPARE(g().BetriebKennwort, QStringLiteral("ohneSperre"));
        // The month names are indexed from 1: March is 3, December is 12.
        QCOMPARE(g().Monatsnamen[3], QStringLiteral("März"));
        QCOMPARE(g().MonatsnamenKurz[12], QStringLiteral("Dez"));
        // The activity log is made when missing and holds the start.
        QCOMPARE(wertAus(Protokoll::pfad(), "SELECT Text FROM Protokoll").toString(),
                 QStringLiteral("Ferovia-Biogas wurde gestartet!"));
        QVERIFY(w.dialogs().shown().isEmpty());
    }

    // The delivered empty log becomes the log; like a log made from nothing, only its owner may
    // read it (it has no password of its own).
    void logMadeFromTheDeliveredCopy()
    {
        ShellWelt w;
        QFile::remove(w.programm("fermo1.dat"));
        // Despite its ending this is an SQLite database. The row put into it below makes the copy
        // recognisable, since a log made from nothing would not have it.
        const QString kopie = w.programm("fermo1.exe");
        {
            const QString c = QStringLiteral("fermo1exe");
            // Db::create() and Db::exec() return something that tests true on an error, hence the
            // negation.
            QVERIFY(!Db::create(kopie, c));
            QVERIFY(!Db::exec(Db::connection(c), "CREATE TABLE Protokoll (status INTEGER, Benutzer TEXT, Datum TEXT, "
                                                 "Zeit TEXT, Text TEXT)"));
            QVERIFY(!Db::exec(Db::connection(c), "INSERT INTO Protokoll (status, Text) VALUES (0, 'ausgeliefert')"));
            // The connection must be closed before the start copies the file.
            Db::close(c);
        }
        // The rights are set wide on purpose: QFile::copy() carries the permissions of the source
        // over, so a plain copy would leave the log readable for everyone and fail the check
        // below.
        QFile::setPermissions(kopie, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                         QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        QVERIFY(Start::Main());
        QCOMPARE(wertAus(Protokoll::pfad(), "SELECT group_concat(Text, '|') FROM Protokoll").toString(),
                 QStringLiteral("ausgeliefert|Ferovia-Biogas wurde gestartet!"));
        QCOMPARE(QFile::permissions(Protokoll::pfad()) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
        // The delivered file is copied, not moved.
        QVERIFY(QFile::exists(kopie));
    }

    void lastPlantMissingOpensTheGeneralTemplate()
    {
        ShellWelt w;
        // FERMO.DAT holds only the file name; the folder is added from the data folder, as the
        // full path in the message shows.
        dateiSchreiben(w.programm("FERMO.DAT"), "Weg.0001\r\n");
        // The path in the message is written with this system's separator.
        w.dialogs().expectMessage(Dialogs::Answer::Ok,
                                  "Der zuletzt verwendete Betrieb '" +
                                      QDir::toNativeSeparators(QDir(w.env.dataDir()).filePath("Weg.0001")) + "'");
        QVERIFY(Start::Main());
        QCOMPARE(g().Betriebsdatei, QStringLiteral("Stammdaten allgemein.0000"));
        QCOMPARE(Start::hauptfenster()->windowTitle(), g().ProgramTitle + ", Stammdatenbetrieb: Stammdaten allgemein");
        // A template is open: no takeover of axle-scale data.
        QVERIFY(!Start::hauptfenster()->werkzeug("Menü_System", "Menue_SystemImportWaage")->isEnabled());
        // The choice stays for the next start (the share may be back by then).
        QCOMPARE(dateiText(w.programm("FERMO.DAT")), QStringLiteral("Weg.0001"));
    }

    void noLastPlantShowsThePlantWindow()
    {
        ShellWelt w;
        QFile::remove(w.programm("FERMO.DAT"));
        // With no last plant named, the start opens the demo plant, so a copy must lie in the data
        // folder.
        betriebKopieren(w.env.dataDir(), "Demobetrieb.0001");
        QVERIFY(Start::Main());
        QCOMPARE(g().Betriebsdatei, QStringLiteral("Demobetrieb.0001"));
        QVERIFY(WindowFactory::find("Betriebe"));
    }

    void journalOpensWhenThePlantAsks()
    {
        ShellWelt w;
        aufBetrieb(w.hof(), {"UPDATE Betrieb1 SET VorgaengeFensterStarten = 1"});
        QVERIFY(Start::Main());
        QVERIFY(WindowFactory::find("vorgänge"));
    }

    void defaultPrinterAndOwnReports()
    {
        ShellWelt w;
        // One row for each case: the empty name and 'x' get the label of the Windows default
        // printer, while NULL and a full printer name keep theirs. The report path is set to the
        // value the templates carry, which the start must replace with a folder inside the program
        // folder.
        aufBetrieb(w.hof(),
                   {"DELETE FROM Einstellungen", "INSERT INTO Einstellungen (NameDr1, BezDr1) VALUES ('', 'a')",
                    "INSERT INTO Einstellungen (NameDr1, BezDr1) VALUES ('x', 'b')",
                    "INSERT INTO Einstellungen (NameDr1, BezDr1) VALUES (NULL, 'c')",
                    "INSERT INTO Einstellungen (NameDr1, BezDr1) VALUES ('Drucker B', 'd')",
                    "UPDATE Betrieb1 SET AuswertungPfad = '" + Templates::AuswertungPfadVorlage + "'"});
        QVERIFY(Start::Main());
        QCOMPARE(wertAus(w.hof(), "SELECT group_concat(coalesce(BezDr1, '-'), '|') FROM Einstellungen").toString(),
                 QStringLiteral("Windows-Standarddrucker|Windows-Standarddrucker|c|d"));
        // Row 'c' keeps its NULL, and none of the replaced names turns into NULL.
        QCOMPARE(wertAus(w.hof(), "SELECT count(*) FROM Einstellungen WHERE NameDr1 IS NULL").toInt(), 1);
        QCOMPARE(wertAus(w.hof(), "SELECT AuswertungPfad FROM Betrieb1").toString(),
                 QDir(g().Programmpfad).filePath("Eigene Reporte"));
    }

    void plantWithAccountsNeedsASignOn()
    {
        ShellWelt w;
        // A named user in the table System is what makes the start ask for a sign-on.
        aufBetrieb(w.hof(),
                   {"INSERT INTO System (Kunde, Benutzername, admin, Anmerkung) VALUES (42, 'Anna', 0, NULL)"});
        // The user gives up at the sign-on.
        WindowFactory::registerWindow("Benutzerkonto", [](QWidget *parent) {
            auto *d = new QDialog(parent);
            // The delay of 0 lets the dialog close itself as soon as its event loop runs; a
            // reject() before that would have no effect on a dialog not yet shown. With d as the
            // context the call is dropped if the dialog is gone first.
            QTimer::singleShot(0, d, [d] { d->reject(); });
            return d;
        });
        // Without a sign-on the plant is not used: the program ends.
        QVERIFY(!Start::Main());
        // Giving up at the sign-on is a clean end, so the next start does not ask about a crash.
        QCOMPARE(dateiText(w.programm("STATUS.DAT")), QStringLiteral("0"));
    }

    void signedOnUserGetsHerMenus()
    {
        ShellWelt w;
        aufBetrieb(w.hof(), {"INSERT INTO System (Kunde, Benutzername, admin, Anmerkung) VALUES (42, 'Anna', 0, NULL)",
                             "UPDATE Betrieb1 SET VorgaengeFensterStarten = 1"});
        WindowFactory::registerWindow("Benutzerkonto", [](QWidget *parent) {
            auto *d = new QDialog(parent);
            // The sign-on hands over its result through g().BenutzerNr, which must be set before
            // accept() lets the start go on. 42 is the Kunde of the row above, and from it the
            // start finds the name Anna.
            QTimer::singleShot(0, d, [d] {
                g().BenutzerNr = 42;
                d->accept();
            });
            return d;
        });
        QVERIFY(Start::Main());
        QCOMPARE(g().BenutzerName, QStringLiteral("Anna"));
        QCOMPARE(Start::hauptfenster()->windowTitle(), g().ProgramTitle + ", Betrieb: Hof, Benutzer: Anna");
        QVERIFY(!Start::hauptfenster()->werkzeug("Menü_Eingabe", "mnueingabebetrieb")->isEnabled());
        // No journal right: the journal does not open by itself, though the plant asks for it.
        QVERIFY(g().SperreVorgaengeFensterStart);
        QVERIFY(!WindowFactory::find("vorgänge"));
    }

    // A folder of that name blocks the writing for every user, root included, whom removed write
    // rights would not stop.
    void crashMarkerThatCannotBeWritten()
    {
        ShellWelt w;
        // A folder where the marker belongs: it cannot be written, as in a folder without rights.
        QVERIFY(QDir(w.env.programDir()).mkdir("STATUS.DAT"));
        w.dialogs().expectMessage(Dialogs::Answer::Ok, "Sie haben kein Zugriffsrecht im Pfad: " + g().Programmpfad +
                                                           ".\n\nDas Programm kann nicht ausgeführt werden.");
        QVERIFY(!Start::Main());
        QVERIFY(Start::beendet());
        QCOMPARE(w.dialogs().shown().last().title, g().MeldungTitel2);
        QCOMPARE(w.dialogs().shown().last().icon, Dialogs::Icon::Critical);
        // The obstacle itself must be left as it was, neither deleted nor replaced by a file.
        QVERIFY(QFileInfo(w.programm("STATUS.DAT")).isDir());
    }

    void keyReaderWithoutDevice()
    {
        ShellWelt w;
        // The port is stored counting from 0: 0 is COM1, and the 2 in the next test is COM3. The
        // environment variable gives the device path for that port, here one that does not exist.
        aufBetrieb(w.hof(), {"UPDATE Einstellungen SET magnetschlossverwenden = 1, Comportmagnetschloss = 0"});
        qputenv("FERMO_SERIAL_COM1", QFile::encodeName(w.env.tempPath("kein-geraet")));
        w.dialogs().expectMessage(Dialogs::Answer::Ok, "Keine Verbindung zum Magnetschloss.");
        QVERIFY(Start::Main());
        qunsetenv("FERMO_SERIAL_COM1");
        QVERIFY(!Start::hauptfenster()->comschloss()->isOpen());
        // The timer runs although the port is closed; a missing reader costs a message, not the
        // start.
        QVERIFY(Start::hauptfenster()->timerschloss()->isActive());
    }

    void keyReaderOnAPseudoTerminal()
    {
        ShellWelt w;
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0);
        // The other end of the pseudo terminal can be opened only after both calls have succeeded.
        QVERIFY(grantpt(master) == 0 && unlockpt(master) == 0);
        aufBetrieb(w.hof(), {"UPDATE Einstellungen SET magnetschlossverwendenb = -1, Comportmagnetschloss = 2"});
        qputenv("FERMO_SERIAL_COM3", ptsname(master));
        QString gesehen;
        // Takes the place of the check of the reader and notes which port it was given. It refers
        // to a local variable, so it is removed right after the start.
        MDI0::schlossKontrolle() = [&](QSerialPort &port) {
            gesehen = port.portName();
            return QStringLiteral("Ok");
        };
        QVERIFY(Start::Main());
        MDI0::schlossKontrolle() = nullptr;
        qunsetenv("FERMO_SERIAL_COM3");
        // A path such as /dev/pts/3 loses its first five characters and leaves pts/3, the form in
        // which QSerialPort names the port.
        QCOMPARE(gesehen, QString::fromLocal8Bit(ptsname(master)).mid(5)); // without "/dev/"
        QVERIFY(Start::hauptfenster()->comschloss()->isOpen());
        QCOMPARE(Start::hauptfenster()->comschloss()->baudRate(), 9600);
        QVERIFY(Start::hauptfenster()->timerschloss()->isActive());
        // The port is closed before the master: closing the master first would hang up the line
        // under a port still in use.
        Start::hauptfenster()->comschloss()->close();
        ::close(master);
    }

    // A last plant that cannot be used never reaches the upgrade chain and never locks the user
    // out: the opening's own message, the choice of another plant, a clean end that the next
    // start does not repeat, and the file as it was.
    void badLastPlant_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("meldung"); // the first message
        QTest::addColumn<bool>("wahl");       // another plant is offered
        QTest::addColumn<bool>("startet");
        QTest::addColumn<QString>("fermoDat"); // FERMO.DAT afterwards
        const QString kaputt = "Die Datenbank Test.0001 ist beschädigt und kann nicht verwendet werden.";
        // Whoever gives up the choice of another plant finds the general template in FERMO.DAT;
        // this keeps the next start from meeting the same bad file again.
        const QString vorlage = "Stammdaten allgemein.0000";
        QTest::newRow("empty") << "leer" << kaputt << true << false << vorlage;
        QTest::newRow("not a database") << "text" << kaputt << true << false << vorlage;
        QTest::newRow("truncated") << "gekuerzt" << kaputt << true << false << vorlage;
        QTest::newRow("damaged settings page") << "betrieb2" << kaputt << true << false << vorlage;
        QTest::newRow("damaged page, upgrade due") << "seite" << kaputt << true << false << vorlage;
        // A database of another program is said to be none of this program's plants.
        QTest::newRow("no Betrieb2") << "ohne"
                                     << "Die Datei Test.0001 ist kein Betrieb dieses Programms und kann nicht "
                                        "verwendet werden."
                                     << true << false << vorlage;
        QTest::newRow("newer structure") << "neuer"
                                         << "ACHTUNG: Ihre Datenbank gehört zu einer neueren Programmversion." << false
                                         << true << "Test.0001";
        // The chain's own message; the user keeps the plant for the next start.
        QTest::newRow("read-only") << "schreibgeschuetzt"
                                   << "Test.0001' kann nicht geöffnet werden." << false << false << "Test.0001";
    }
    void badLastPlant()
    {
        QFETCH(QString, art);
        QFETCH(QString, meldung);
        QFETCH(bool, wahl);
        QFETCH(bool, startet);
        QFETCH(QString, fermoDat);
        ShellWelt w;
        const QString test = QDir(w.env.dataDir()).filePath("Test.0001");
        // The kinds differ in where the fault shows. SQLite accepts a file of zero bytes as an
        // empty database, so opening it gives no error by itself.
        if (art == "leer") {
            dateiSchreiben(test, {});
        } else if (art == "text") {
            // 24 characters repeated 100 times give 2400 bytes: long enough for a database header,
            // but without SQLite's signature.
            dateiSchreiben(test, QByteArray("Das ist keine Datenbank.").repeated(100));
        } else if (art == "ohne") {
            QVERIFY(!Db::create(test, "ohne"));
            QVERIFY(!Db::exec(Db::connection("ohne"), "CREATE TABLE Betrieb1 (x TEXT)"));
            Db::close("ohne");
        } else {
            // The remaining kinds start from a sound plant and change one thing about it.
            betriebKopieren(w.env.dataDir(), "Test.0001");
            if (art == "gekuerzt")
                QVERIFY(QFile::resize(test, QFileInfo(test).size() / 2));
            else if (art == "betrieb2")
                SmallPlant::damageTable(test, "Betrieb2");
            else if (art == "seite") {
                // The version is lowered while the file can still be written through SQLite, and
                // only then is a page damaged. The damage lies in Kunden, not in Betrieb2, so the
                // version can be read and an upgrade looks due; the fault must be found before the
                // upgrade begins.
                aufBetrieb(test, {"UPDATE Betrieb2 SET datenbankversion3 = 120"});
                SmallPlant::damageTable(test, "Kunden");
            } else if (art == "neuer")
                aufBetrieb(test, {"UPDATE Betrieb2 SET datenbankversion3 = 999"});
            else if (art == "schreibgeschuetzt")
                QFile::setPermissions(test, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        }
        // Taken after all preparations, so the comparison below shows any byte the start itself
        // changed.
        const QByteArray vorher = dateiInhalt(test);
        dateiSchreiben(w.programm("FERMO.DAT"), "Test.0001\r\n");
        // "Anderer Betrieb …": the third button, which the box of a foreign database (no
        // "Reorganisieren") gives as Cancel.
        w.dialogs().expectMessage(art == "ohne" ? Dialogs::Answer::Cancel : Dialogs::Answer::Ok, meldung);
        // No file is picked, as when the user cancels the choice; the start then ends.
        if (wahl)
            w.dialogs().expectOpenFile(QString());
        // The No keeps the plant as the last one, which is why FERMO.DAT still names Test.0001 in
        // this row.
        if (art == "schreibgeschuetzt")
            w.dialogs().expectMessage(Dialogs::Answer::No, "Soll beim nächsten Programmstart");
        QCOMPARE(Start::Main(), startet);
        QCOMPARE(w.dialogs().pending(), 0);
        // The condition covers the whole "or": two dialogs where another plant is offered or the
        // second question follows, otherwise one.
        QCOMPARE(w.dialogs().shown().size(), wahl || art == "schreibgeschuetzt" ? 2 : 1);
        QCOMPARE(dateiText(w.programm("FERMO.DAT")), fermoDat);
        // The plant of a newer structure does start, so its marker stands at 1 and is left out
        // here.
        if (!startet)
            QCOMPARE(dateiText(w.programm("STATUS.DAT")), QStringLiteral("0"));
        QVERIFY(dateiInhalt(test) == vorher);
        if (!wahl)
            return;
        // The next start opens the general template and says why.
        Start::zuruecksetzen();
        // Forgets the dialogs of the first start, so the count of 1 below is that of the second
        // alone.
        w.dialogs().clear();
        w.dialogs().expectMessage(Dialogs::Answer::Ok, "Stammdaten allgemein.0000' ist nicht vorhanden.");
        QVERIFY(Start::Main());
        QCOMPARE(g().Betriebsdatei, QStringLiteral("Stammdaten allgemein.0000"));
        QCOMPARE(w.dialogs().shown().size(), 1);
    }

    void damagedLastPlantAnotherChosen()
    {
        ShellWelt w;
        const QString test = QDir(w.env.dataDir()).filePath("Test.0001");
        // A file of zeros is neither empty nor a database, and its content is easy to compare
        // again at the end.
        dateiSchreiben(test, QByteArray(8192, '\0'));
        dateiSchreiben(w.programm("FERMO.DAT"), "Test.0001\r\n");
        w.dialogs().expectMessage(Dialogs::Answer::Cancel, "Die Datenbank Test.0001 ist beschädigt");
        // This time a usable plant is picked, so the same start goes on with it and stores it as
        // the last plant.
        w.dialogs().expectOpenFile(w.hof());
        QVERIFY(Start::Main());
        QCOMPARE(g().Betriebsdatei, QStringLiteral("Hof.0001"));
        QCOMPARE(Start::hauptfenster()->windowTitle(), g().ProgramTitle + ", Betrieb: Hof");
        QCOMPARE(dateiText(w.programm("FERMO.DAT")), QStringLiteral("Hof.0001"));
        QCOMPARE(dateiInhalt(test), QByteArray(8192, '\0'));
    }

    void aWindowThatKeepsAChangeStopsTheEnd()
    {
        ShellWelt w;
        QVERIFY(Start::Main());
        // A window whose pending change cannot be stored refuses to close.
        struct Haelt : QWidget
        {
            using QWidget::QWidget;
            // While this is true the window refuses to close; the test switches it off later to
            // let the same window go.
            bool halten = true;
            void closeEvent(QCloseEvent *e) override { halten ? e->ignore() : e->accept(); }
        };
        auto *haelt = new Haelt;
        Start::hauptfenster()->mdiArea()->addSubWindow(haelt)->show();
        // The main window asks its inner windows first, and one refusal is enough to stop the end.
        QVERIFY(!Start::hauptfenster()->close());
        QVERIFY(!Start::beendet());
        QVERIFY(Start::hauptfenster()->isVisible());
        // After a refused end the user works on, so the plant must still be open.
        QVERIFY(PlantDb::plantDatabase().isOpen());
        // The second attempt uses the same main window, which shows that the refused one left
        // nothing behind that blocks a later end.
        haelt->halten = false;
        QVERIFY(Start::hauptfenster()->close());
        QVERIFY(Start::beendet());
        QCOMPARE(dateiText(w.programm("STATUS.DAT")), QStringLiteral("0"));
    }

    void closingTheMainWindowEndsCleanly()
    {
        ShellWelt w;
        QVERIFY(Start::Main());
        QVERIFY(Start::hauptfenster()->close());
        QVERIFY(Start::beendet());
        QCOMPARE(dateiText(w.programm("STATUS.DAT")), QStringLiteral("0"));
    }
};

QTEST_MAIN(tst_start)
#include "tst_start.moc"
