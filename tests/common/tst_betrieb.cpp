// Program-folder files, opening, listing and compacting plants, and the program end.
#include "common/betrieb.h"
#include "common/dateien.h"
#include "common/dienste.h"
#include "common/hooks.h"
#include "common/standardwerte.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// A plant file with the settings rows and a few master tables.
void makePlant(const QString &path, const QStringList &extra = {})
{
    const QString c = QStringLiteral("fixture");
    QVERIFY(!Db::create(path, c));
    QSqlDatabase db = Db::connection(c);
    const QStringList sql = {
        "CREATE TABLE Betrieb1 (FilterArtikel INTEGER, FilterKunde INTEGER, AuswertungPfad TEXT, "
        "einstellungenter INTEGER, \"Währung\" TEXT, \"währungskürzel\" TEXT, \"Währungsfaktor\" CURRENCY, "
        "Druckendatum INTEGER)",
        "CREATE TABLE Betrieb2 (einstellungzusatzansicht INTEGER, einstellungzusatzansicht1 INTEGER, "
        "einstellungzusatzansicht2 INTEGER, einstellungzusatzansicht3 INTEGER, einstellungzusatzansicht4 INTEGER, "
        "JournalTag INTEGER, Journalmonat INTEGER, Journaljahr INTEGER, Kontrollesicherung INTEGER, "
        "Emailadresse TEXT, sicherungsdatum TEXT)",
        "INSERT INTO Betrieb1 VALUES (1, 0, '/srv/reporte/', 1, 'Euro', 'EUR-Kurz', 19558300, 1)",
        "INSERT INTO Betrieb2 VALUES (1, 0, 1, 0, 1, 5, 3, 2024, 7, 'gespeichert', '0')",
        "CREATE TABLE \"Vorgänge\" (lnummer INTEGER PRIMARY KEY, Datum1 TEXT)",
        "CREATE TABLE Kunden (lnummer INTEGER PRIMARY KEY, aktiv INTEGER)",
        "CREATE TABLE Lagerstellen (lnummer INTEGER PRIMARY KEY, aktiv INTEGER)",
        "CREATE TABLE \"Steuersätze\" (lnummer INTEGER PRIMARY KEY, aktiv INTEGER)",
        "CREATE TABLE MesswerteTM (lnummer INTEGER PRIMARY KEY, Datum TEXT, Zeit TEXT)",
        "CREATE TABLE System (Kunde INTEGER, Benutzername TEXT)",
    };
    for (const QString &s : sql + extra)
        QVERIFY2(!Db::exec(db, s), qPrintable(s));
    Db::close(c);
}

int count(const QString &path, const QString &table)
{
    const QString c = QStringLiteral("counter");
    if (Db::openExisting(path, c))
        return -1;
    QSqlQuery q(Db::connection(c));
    int n = -1;
    if (!Db::query(q, QStringLiteral("SELECT COUNT(*) FROM ") + table) && q.next())
        n = q.value(0).toInt();
    q.finish();
    Db::close(c);
    return n;
}

// Overwrites the pages of a table with garbage: the file stays a database whose table is damaged.
void damageTable(const QString &path, const QString &table)
{
    const QString c = QStringLiteral("damage");
    QVERIFY(!Db::openExisting(path, c));
    qint64 page = 0;
    qint64 pageSize = 0;
    {
        QSqlQuery q(Db::connection(c));
        QVERIFY(!Db::query(q, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {table}));
        QVERIFY(q.next());
        page = q.value(0).toLongLong();
        QVERIFY(!Db::query(q, QStringLiteral("PRAGMA page_size")));
        QVERIFY(q.next());
        pageSize = q.value(0).toLongLong();
    }
    Db::close(c);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek((page - 1) * pageSize));
    f.write(QByteArray(int(pageSize), '\xff'));
}

} // namespace

class tst_betrieb : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    ScriptedDialogs &dlg() { return env->dialogs(); }
    QString inProgram(const QString &name) { return QDir(env->programDir()).filePath(name); }
    QString inData(const QString &name) { return QDir(env->dataDir()).filePath(name); }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        g().MeldungTitel2 = QStringLiteral("Titel2");
    }
    void cleanup()
    {
        Betrieb::schliessen();
        env.reset();
    }

    // --- PFAD.DAT ------------------------------------------------------------------------
    void datenpfadLaden_data()
    {
        QTest::addColumn<QByteArray>("content"); // "<none>" = no file
        QTest::addColumn<QString>("expected");   // "<program>" = the program folder
        QTest::newRow("missing") << QByteArray("<none>") << "<program>";
        QTest::newRow("empty") << QByteArray("") << "<program>";
        QTest::newRow("blank line") << QByteArray("   \r\n") << "<program>";
        QTest::newRow("case kept, separator dropped") << QByteArray("/Srv/Daten/\r\n") << "/Srv/Daten";
        QTest::newRow("second line ignored") << QByteArray("/a/B\r\n/c\r\n") << "/a/B";
        QTest::newRow("binary garbage") << QByteArray("\x01\x02x") << "\x01\x02x";
    }
    void datenpfadLaden()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        if (content != "<none>")
            writeFile(inProgram("PFAD.DAT"), content);
        g().Datenpfad.clear();
        DatenpfadLaden();
        if (expected == "<program>") {
            expected = env->programDir();
            // The file is written so that it exists from now on.
            QCOMPARE(Datei::ersteZeile(inProgram("PFAD.DAT")).value_or("?"), env->programDir());
        }
        QCOMPARE(g().Datenpfad, expected);
    }

    void datenpfadLadenFindsTheFileInAnyCase()
    {
        writeFile(inProgram("pfad.dat"), "/x/Y\r\n");
        DatenpfadLaden();
        QCOMPARE(g().Datenpfad, QStringLiteral("/x/Y"));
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
        QTest::newRow("no file: demo plant") << QByteArray("<none>") << "<data>"
                                             << "Demobetrieb.0001" << 0 << false;
        QTest::newRow("plant present") << QByteArray("Hof Meier.0001\r\n") << "<data>"
                                       << "Hof Meier.0001" << 1 << false;
        QTest::newRow("plant in other case") << QByteArray("HOF MEIER.0001") << "<data>"
                                             << "Hof Meier.0001" << 1 << false;
        QTest::newRow("plant missing") << QByteArray("Weg.0001") << "<program>"
                                       << "Stammdaten allgemein.0000" << 1 << true;
        QTest::newRow("empty file") << QByteArray("") << "<program>"
                                    << "Stammdaten allgemein.0000" << 1 << true;
        QTest::newRow("path outside the data folder") << QByteArray("../../etc/passwd") << "<program>"
                                                      << "Stammdaten allgemein.0000" << 1 << true;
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
        writeFile(inData("Hof Meier.0001"), "x");
        writeFile(inProgram("PFAD.DAT"), env->dataDir().toUtf8() + "\r\n");
        if (fermoDat != "<none>")
            writeFile(inProgram("FERMO.DAT"), fermoDat);
        const QByteArray fermoBefore = readAll(inProgram("FERMO.DAT"));
        if (message)
            dlg().expectMessage(Dialogs::Answer::Ok, QStringLiteral("' ist nicht vorhanden.\n\nDas Programm lädt den "
                                                                    "ersten Stammdatenbetrieb im Programmordner!"));
        LetztenBetriebLaden();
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
        g().Datenpfad = env->tempPath("gone");
        writeFile(inProgram("FERMO.DAT"), "Hof.0001\r\n");
        dlg().expectMessage(Dialogs::Answer::Ok, env->tempPath("gone") + "\\Hof.0001' ist nicht vorhanden.");
        LetztenBetriebLaden();
        QCOMPARE(g().Datenpfad, env->programDir());
        QCOMPARE(g().Betriebsdatei, QStringLiteral("Stammdaten allgemein.0000"));
    }

    void letztenBetriebSpeichern()
    {
        g().Betriebsdatei = QStringLiteral("Hof Müller.0001");
        LetztenBetriebSpeichern();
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
        QTest::newRow("quoted 0 with more fields") << QByteArray("\"0\",17\r\n") << true;
        QTest::newRow("1") << QByteArray("1\r\n") << false;
        QTest::newRow("empty") << QByteArray("") << false;
        QTest::newRow("x") << QByteArray("x") << false;
        QTest::newRow("garbage") << QByteArray("\x00\x01\x02", 3) << false;
    }
    void crashMarker()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, clean);
        if (content != "<none>")
            writeFile(inProgram("STATUS.DAT"), content);
        QCOMPARE(Programmstatus::sauberBeendet(), clean);
    }

    void crashMarkerOneFileWhateverItsCase()
    {
        writeFile(inProgram("Status.dat"), "0\r\n");
        QVERIFY(Programmstatus::startMarkieren());
        QVERIFY(!Programmstatus::sauberBeendet());
        QVERIFY(!QFile::exists(inProgram("STATUS.DAT")));
        QCOMPARE(readAll(inProgram("Status.dat")), QByteArray("1\r\n"));
        QVERIFY(Programmstatus::endeMarkieren());
        QVERIFY(Programmstatus::sauberBeendet());
    }

    void dateiVorhanden()
    {
        writeFile(inData("Hof.0001"), "x");
        QVERIFY(DateiVorhanden(env->dataDir(), "HOF.0001"));
        QVERIFY(DateiVorhanden(env->dataDir(), " hof.0001 "));
        QVERIFY(!DateiVorhanden(env->dataDir(), "Hof.0002"));
        QVERIFY(!DateiVorhanden(env->dataDir(), ""));
        QVERIFY(!DateiVorhanden(env->tempPath("gone"), "Hof.0001"));
        QDir(env->dataDir()).mkdir("Ordner.0001");
        QVERIFY(!DateiVorhanden(env->dataDir(), "Ordner.0001"));
    }

    // --- Opening a plant -----------------------------------------------------------------
    void betriebOeffnenLoadsSettingsAndBuiltInRows()
    {
        makePlant(inData("Hof.0001"),
                  {"INSERT INTO Kunden VALUES (3, 0)", "INSERT INTO Kunden VALUES (7, -1)",
                   "INSERT INTO Kunden VALUES (9, -1)", "INSERT INTO \"Steuersätze\" VALUES (4, -1)",
                   "INSERT INTO MesswerteTM VALUES (2, '0', '1')", "INSERT INTO MesswerteTM VALUES (5, '0', '0')",
                   "INSERT INTO \"Vorgänge\" VALUES (1, '20190315')",
                   "INSERT INTO \"Vorgänge\" VALUES (2, '20230101')"});
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        g().StdLNrLagerstellen = 99; // the previous plant's key
        int upgraded = 0;
        commonHooks().datenbankAnpassen = [&] {
            ++upgraded;
            return true;
        };
        QStringList checked;
        commonHooks().kennwortPruefen = [&](const QString &kennwort, const QString &gespeichert) {
            checked << kennwort + "/" + gespeichert;
            return true;
        };
        g().BetriebKennwort = QStringLiteral("geheim");
        QVERIFY(BetriebOeffnen());
        const Globals &gl = g();
        QCOMPARE(upgraded, 1);
        QCOMPARE(checked, QStringList{"geheim/gespeichert"});
        QCOMPARE(gl.FilterArtikel, 1);
        QCOMPARE(gl.FilterKunde, 0);
        QCOMPARE(gl.Auswertungspfad, QStringLiteral("/srv/reporte/"));
        QCOMPARE(gl.EnterAlsTab, 1);
        QCOMPARE(gl.Waehrung, QStringLiteral("Euro"));
        QCOMPARE(gl.Waehrungskuerzel, QStringLiteral("EUR-K"));
        QCOMPARE(gl.Waehrungsfaktor, *Currency::parse(u"1955,83"));
        QCOMPARE(gl.Druckendatum, 1);
        QCOMPARE(gl.Zusatzansicht, (std::array<int, 5>{1, 0, 1, 0, 1}));
        QCOMPARE(gl.JournalTag, 5);
        QCOMPARE(gl.JournalMonat, 3);
        QCOMPARE(gl.JournalJahr, 2024);
        QCOMPARE(gl.Kontrollesicherung, 7);
        QCOMPARE(gl.StdLNrKunden, 7);
        QCOMPARE(gl.StdLNrSteuersaetze, 4);
        QCOMPARE(gl.StdLNrMesswerteTM, 5);
        QCOMPARE(gl.StdLNrLagerstellen, 0);
        QCOMPARE(gl.ErstesJahr, 2019);
        QCOMPARE(gl.LetztesJahr, 2024);
    }

    void betriebOeffnenNullKeepsAndEmptyReportFolderMeansNone()
    {
        makePlant(inData("Hof.0001"), {"UPDATE Betrieb1 SET FilterArtikel = NULL, AuswertungPfad = ''",
                                       "UPDATE Betrieb2 SET JournalMonat = NULL"});
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        g().FilterArtikel = 5;
        g().JournalMonat = 11;
        QVERIFY(BetriebOeffnen());
        QCOMPARE(g().FilterArtikel, 5);
        QCOMPARE(g().JournalMonat, 11);
        QCOMPARE(g().Auswertungspfad, QString());
        // No documents: this year and the next.
        QCOMPARE(g().ErstesJahr, Clock::today().year());
        QCOMPARE(g().LetztesJahr, Clock::today().year() + 1);
    }

    void standardwerteLadenYearsFromDatedDocumentsOnly()
    {
        makePlant(inData("Hof.0001"),
                  {"INSERT INTO \"Vorgänge\" VALUES (1, '')", "INSERT INTO \"Vorgänge\" VALUES (2, '00000101')",
                   "INSERT INTO \"Vorgänge\" VALUES (3, '20190315')", "INSERT INTO \"Vorgänge\" VALUES (4, '20230101')",
                   "INSERT INTO \"Vorgänge\" VALUES (5, 'x')"});
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        StandardwerteLaden();
        QCOMPARE(g().ErstesJahr, 2019);
        QCOMPARE(g().LetztesJahr, 2024);
    }

    void standardwerteLadenKeepsValuesOfMissingRows()
    {
        makePlant(inData("Hof.0001"), {"INSERT INTO Kunden VALUES (7, -1)"});
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        g().StdLNrLagerstellen = 12;
        g().StdLNrArtikel = 13; // table missing entirely
        StandardwerteLaden();
        QCOMPARE(g().StdLNrKunden, 7);
        QCOMPARE(g().StdLNrLagerstellen, 12);
        QCOMPARE(g().StdLNrArtikel, 13);
    }

    void betriebOeffnenStopsWhenTheUpgradeFails()
    {
        makePlant(inData("Hof.0001"));
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        commonHooks().datenbankAnpassen = [] { return false; };
        QVERIFY(!BetriebOeffnen());
        QCOMPARE(g().FilterArtikel, 0);
    }

    void betriebOeffnenDamagedPlant_data()
    {
        QTest::addColumn<bool>("otherChosen");
        QTest::newRow("user opens another plant") << true;
        QTest::newRow("program ends cleanly") << false;
    }
    void betriebOeffnenDamagedPlant()
    {
        QFETCH(bool, otherChosen);
        writeFile(inData("Kaputt.0001"), QByteArray(4096, 'x'));
        writeFile(inProgram("FERMO.DAT"), "Kaputt.0001\r\n");
        writeFile(inProgram("STATUS.DAT"), "1\r\n");
        g().Betriebsdatei = QStringLiteral("Kaputt.0001");
        int ended = 0;
        commonHooks().programmEnde = [&] { ++ended; };
        commonHooks().andererBetriebWaehlen = [&] { return otherChosen; };
        dlg().expectMessage(
            Dialogs::Answer::Ok,
            QStringLiteral("Die Datenbank Kaputt.0001 ist beschädigt und kann nicht verwendet werden."));
        QVERIFY(!BetriebOeffnen());
        QCOMPARE(ended, otherChosen ? 0 : 1);
        QCOMPARE(Programmstatus::sauberBeendet(), !otherChosen);
        QCOMPARE(readAll(inProgram("FERMO.DAT")), QByteArray("Kaputt.0001\r\n"));
        QCOMPARE(readAll(inData("Kaputt.0001")), QByteArray(4096, 'x'));
    }

    void betriebOeffnenMalformedPlantIsDamaged()
    {
        makePlant(inData("Hof.0001"));
        damageTable(inData("Hof.0001"), QStringLiteral("Betrieb1"));
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        commonHooks().andererBetriebWaehlen = [] { return true; };
        dlg().expectMessage(Dialogs::Answer::Ok,
                            QStringLiteral("Die Datenbank Hof.0001 ist beschädigt und kann nicht verwendet werden."));
        QVERIFY(!BetriebOeffnen());
    }

    void reorganisierenMalformedPlantIsDamaged()
    {
        makePlant(inData("Hof.0001"));
        damageTable(inData("Hof.0001"), QStringLiteral("Kunden"));
        const QByteArray before = readAll(inData("Hof.0001"));
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        commonHooks().andererBetriebWaehlen = [] { return true; };
        dlg().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Die Datenbank des Betriebes Hof.0001 ist "
                                                                "beschädigt und kann nicht verwendet werden."));
        int fehler = 0;
        DatenbankReorganisieren(fehler);
        QCOMPARE(fehler, 1);
        QCOMPARE(dlg().shown().size(), 1);
        QCOMPARE(readAll(inData("Hof.0001")), before);
    }

    void betriebOeffnenOtherError()
    {
        makePlant(inData("Hof.0001"));
        const QString c = QStringLiteral("drop");
        QVERIFY(!Db::openExisting(inData("Hof.0001"), c));
        QVERIFY(!Db::exec(Db::connection(c), "DROP TABLE Betrieb2"));
        Db::close(c);
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        dlg().expectMessage(Dialogs::Answer::Ok, QStringLiteral(" beim Laden der Betriebseinstellungen.\n\n"));
        QVERIFY(!BetriebOeffnen());
        QVERIFY(dlg().shown().first().text.startsWith("Fehler "));
    }

    void betriebOeffnenMissingPlantCreatesNothing()
    {
        g().Betriebsdatei = QStringLiteral("Fehlt.0001");
        dlg().expectMessage(Dialogs::Answer::Ok, QStringLiteral("beim Laden der Betriebseinstellungen."));
        QVERIFY(!BetriebOeffnen());
        QVERIFY(!QFile::exists(inData("Fehlt.0001")));
    }

    void kennwortAbfragen_data()
    {
        QTest::addColumn<bool>("workingOk");
        QTest::addColumn<bool>("noPassword");
        QTest::addColumn<int>("promptAnswer"); // -1 = not asked, 0 = gave up, 1 = entered
        QTest::addColumn<bool>("ends");
        QTest::newRow("working password verifies") << true << false << -1 << false;
        QTest::newRow("plant without password") << false << true << -1 << false;
        QTest::newRow("prompt, entered") << false << false << 1 << false;
        QTest::newRow("prompt, gave up") << false << false << 0 << true;
    }
    void kennwortAbfragen()
    {
        QFETCH(bool, workingOk);
        QFETCH(bool, noPassword);
        QFETCH(int, promptAnswer);
        QFETCH(bool, ends);
        commonHooks().kennwortPruefen = [&](const QString &k, const QString &) {
            return k == "ohneSperre" ? noPassword : workingOk;
        };
        QString panel;
        commonHooks().kennwortEingabe = [&](const QString &p, const QString &) {
            panel = p;
            return promptAnswer == 1;
        };
        int ended = 0;
        commonHooks().programmEnde = [&] { ++ended; };
        QString kennwort = QStringLiteral("x");
        KennwortAbfragen(QStringLiteral("Hof Meier.0001"), QStringLiteral("form"), kennwort);
        QCOMPARE(panel, promptAnswer < 0 ? QString() : QStringLiteral(" Betrieb: Hof Meier"));
        QCOMPARE(ended, ends ? 1 : 0);
    }

    void kennwortAbfragenFailureIsReportedAndTheCallerGoesOn_data()
    {
        QTest::addColumn<bool>("inPrompt");
        QTest::newRow("check fails") << false;
        QTest::newRow("prompt fails") << true;
    }
    void kennwortAbfragenFailureIsReportedAndTheCallerGoesOn()
    {
        QFETCH(bool, inPrompt);
        makePlant(inData("Hof.0001"));
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        const DbError fault = DbError::make(DbError::Kind::Other, 5, QStringLiteral("gesperrt"));
        commonHooks().kennwortPruefen = [&](const QString &, const QString &) {
            if (!inPrompt)
                throw fault;
            return false;
        };
        commonHooks().kennwortEingabe = [&](const QString &, const QString &) -> bool { throw fault; };
        int ended = 0;
        commonHooks().programmEnde = [&] { ++ended; };
        dlg().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Fehler 5 bei der Abfrage des Kennwortes."));
        QVERIFY(BetriebOeffnen());
        QCOMPARE(dlg().shown().size(), 1);
        QCOMPARE(dlg().shown().first().text, QStringLiteral("Fehler 5 bei der Abfrage des Kennwortes."));
        QCOMPARE(dlg().shown().first().title, QStringLiteral("Titel2"));
        QCOMPARE(dlg().shown().first().icon, Dialogs::Icon::Critical);
        QCOMPARE(ended, 0);
    }

    // --- Listing plants ------------------------------------------------------------------
    void betriebeAuflisten_data()
    {
        QTest::addColumn<bool>("mitStamm");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QStringList>("expected"); // text:number
        QTest::addColumn<int>("selected");
        QTest::newRow("templates hidden") << false << "x.0002" << QStringList{"Hof Meier:1", "x:2"} << 1;
        QTest::newRow("templates shown, first")
            << true << "Hof Meier.0001"
            << QStringList{"Stammdaten allgemein:0", "Beispiel:5", "Demobetrieb:1", "Hof Meier:1", "x:2"} << 3;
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
        for (const char *name :
             {"Hof Meier.0001", "HOF MEIER.0001", "x.0002", "Leerdatenbank.0000", "abc.01", "Stammdaten allgemein.0000",
              "Beispiel.0005", "Demobetrieb.0001", "a.001", "kurz", "Hof.00012"})
            writeFile(inData(name), "x");
        QDir(env->dataDir()).mkdir("Ordner.0001");
        g().Betriebsdatei = open;
        const PlantList liste = BetriebeAuflisten(mitStamm);
        QStringList got;
        for (const PlantEntry &e : liste.eintraege)
            got << e.text.toUpper() + ":" + QString::number(e.nummer);
        // "Hof Meier" and "HOF MEIER" are one plant; whichever the listing gives first stands for it.
        for (QString &e : expected)
            e = e.toUpper();
        QCOMPARE(got, expected);
        QCOMPARE(liste.ausgewaehlt, selected);
        QCOMPARE(BetriebLoeschenFreigeben(liste), liste.eintraege[selected].nummer != 0);
    }

    void betriebeAuflistenFolderGone()
    {
        writeFile(inProgram("Stammdaten allgemein.0000"), "x");
        writeFile(inProgram("PFAD.DAT"), "/nicht/da\r\n");
        g().Datenpfad = QStringLiteral("/nicht/da");
        dlg().expectMessage(Dialogs::Answer::Ok,
                            QStringLiteral("Der Datenbankpfad /nicht/da ist nicht verfügbar!\n\nAls Datenpfad wird der "
                                           "Standardordner: ") +
                                env->programDir() + QStringLiteral(" verwendet.\n\n"));
        const PlantList liste = BetriebeAuflisten(true);
        QCOMPARE(g().Datenpfad, env->programDir());
        QCOMPARE(liste.eintraege.size(), 1);
        QCOMPARE(liste.eintraege[0].text, QStringLiteral("Stammdaten allgemein"));
        QCOMPARE(readAll(inProgram("PFAD.DAT")), QByteArray("/nicht/da\r\n"));
    }

    void titelzeile_data()
    {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("benutzer");
        QTest::addColumn<qint64>("nr");
        QTest::addColumn<QString>("expected");
        QTest::newRow("template") << "Stammdaten allgemein.0000"
                                  << "Anna" << qint64(3) << ", Stammdatenbetrieb: Stammdaten allgemein";
        QTest::newRow("plant with user") << "Hof.0001"
                                         << "Anna" << qint64(3) << ", Betrieb: Hof, Benutzer: Anna";
        QTest::newRow("no user accounts") << "Hof.0001"
                                          << "-1" << qint64(3) << ", Betrieb: Hof";
        QTest::newRow("nobody signed on") << "Hof.0001"
                                          << "Anna" << qint64(0) << ", Betrieb: Hof";
    }
    void titelzeile()
    {
        QFETCH(QString, datei);
        QFETCH(QString, benutzer);
        QFETCH(qint64, nr);
        QFETCH(QString, expected);
        g().Betriebsdatei = datei;
        g().BenutzerName = benutzer;
        g().BenutzerNr = nr;
        QWidget main;
        commonHooks().hauptfenster = [&] { return &main; };
        QCOMPARE(TitelzeileSetzen(), g().Programmtitel + expected);
        QCOMPARE(main.windowTitle(), g().Programmtitel + expected);
    }

    void stammbetriebMeldungen()
    {
        commonHooks().textlesen = [](const QString &f, const QString &e, const QString &t, const QString &p) {
            return f + "/" + e + "/" + t + "/" + p;
        };
        g().MeldungTitel5 = QStringLiteral("Titel5");
        dlg().expectMessage(Dialogs::Answer::Ok, "Allgemein/infostamm//");
        dlg().expectMessage(Dialogs::Answer::Ok, "Allgemein/leiderstamm//");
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
        commonHooks().textlesen = [](const QString &f, const QString &e, const QString &, const QString &) {
            return f == "Allgemein" ? QStringLiteral("Titel ") + e : QString();
        };
        MeldungstitelSetzen();
        QCOMPARE(g().MeldungTitel1, g().Programmtitel + " Titel pf1");
        QCOMPARE(g().MeldungTitel7, g().Programmtitel + " Titel pf7");
    }

    // --- Compaction ----------------------------------------------------------------------
    void reorganisierenKeepsRowsAndShrinks()
    {
        const QString plant = inData("Hof.0001");
        makePlant(plant, {"CREATE TABLE Ballast (t TEXT)"});
        const QString c = QStringLiteral("fill");
        QVERIFY(!Db::openExisting(plant, c));
        for (int i = 0; i < 200; ++i)
            QVERIFY(!Db::exec(Db::connection(c), "INSERT INTO Ballast VALUES (?)", {QString(2000, u'x')}));
        QVERIFY(!Db::exec(Db::connection(c), "DELETE FROM Ballast WHERE rowid % 2 = 0"));
        Db::close(c);
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        QFile::setPermissions(plant, QFile::ReadOwner | QFile::WriteOwner);
        writeFile(inData("daten.sic"), "leftover");
        const qint64 before = QFileInfo(plant).size();
        // An open connection on the plant is closed first.
        QVERIFY(Betrieb::datenbank().isOpen());
        int closedReports = 0;
        commonHooks().reportVerbindungenSchliessen = [&] { ++closedReports; };

        int fehler = -1;
        DatenbankReorganisieren(fehler);
        QCOMPARE(fehler, 0);
        QCOMPARE(closedReports, 1);
        QVERIFY(!Db::isOpen(Betrieb::Verbindung));
        QVERIFY(QFileInfo(plant).size() < before);
        QCOMPARE(count(plant, "Ballast"), 100);
        QCOMPARE(count(plant, "Betrieb1"), 1);
        const QFile::Permissions p = QFile::permissions(plant);
        QVERIFY(p.testFlags(QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(!(p & (QFile::ReadGroup | QFile::ReadOther)));
        QVERIFY(!DateiVorhanden(env->dataDir(), "DATEN.SIC"));
        // The plant opens again afterwards.
        QVERIFY(BetriebOeffnen());
    }

    void reorganisierenFailureLeavesThePlant()
    {
        const QString plant = inData("Hof.0001");
        makePlant(plant, {"INSERT INTO Kunden VALUES (1, -1)"});
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        g().MeldungTitel5 = QStringLiteral("Titel5");
        const QByteArray before = readAll(plant);
        // The copy's place is taken by a folder that cannot be removed.
        QDir(env->dataDir()).mkpath("DATEN.SIC/inhalt");
        dlg().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Fehler beim Reorganisieren der Datenbank: Hof.0001\n"
                                                                "im Datenpfad: ") +
                                                     env->dataDir() + "\n");
        dlg().expectMessage(Dialogs::Answer::Ok, QStringLiteral("ACHTUNG: Die Reorganisation wurde abgebrochen."));
        int fehler = 0;
        DatenbankReorganisieren(fehler);
        QCOMPARE(fehler, 1);
        QCOMPARE(dlg().shown()[0].title, QStringLiteral("Titel5"));
        QCOMPARE(dlg().shown()[1].icon, Dialogs::Icon::Exclamation);
        QCOMPARE(readAll(plant), before);
    }

    void reorganisierenRefusesWhenThePlantChangedMeanwhile()
    {
        const QString plant = inData("Hof.0001");
        makePlant(plant);
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        // Another user writes while the compaction runs.
        commonHooks().reportVerbindungenSchliessen = [&] {
            QVERIFY(!Db::openExisting(plant, "anderer"));
            QVERIFY(!Db::exec(Db::connection("anderer"), "INSERT INTO Kunden VALUES (1, -1)"));
            Db::close("anderer");
        };
        dlg().expectMessage(Dialogs::Answer::Ok, QStringLiteral("während der Reorganisation geändert"));
        dlg().expectMessage(Dialogs::Answer::Ok, QStringLiteral("ACHTUNG: Die Reorganisation wurde abgebrochen."));
        int fehler = 0;
        DatenbankReorganisieren(fehler);
        QCOMPARE(fehler, 1);
        QCOMPARE(count(plant, "Kunden"), 1);
        QVERIFY(!DateiVorhanden(env->dataDir(), "DATEN.SIC"));
    }

    void reorganisierenDamagedPlant()
    {
        writeFile(inData("Kaputt.0001"), QByteArray(4096, 'x'));
        g().Betriebsdatei = QStringLiteral("Kaputt.0001");
        int ended = 0;
        commonHooks().programmEnde = [&] { ++ended; };
        dlg().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Die Datenbank des Betriebes Kaputt.0001 ist "
                                                                "beschädigt und kann nicht verwendet werden."));
        int fehler = 0;
        DatenbankReorganisieren(fehler);
        QCOMPARE(fehler, 1);
        QCOMPARE(ended, 1);
        QCOMPARE(readAll(inData("Kaputt.0001")), QByteArray(4096, 'x'));
        QVERIFY(!DateiVorhanden(env->dataDir(), "DATEN.SIC"));
    }

    // --- Program end ---------------------------------------------------------------------
    void programmBeenden_data()
    {
        QTest::addColumn<int>("pruefen");
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("sicherungsdatum"); // "" = today - N days given below
        QTest::addColumn<int>("tageHer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("yes");
        QTest::newRow("never backed up, yes") << 1 << "Hof.0001"
                                              << "0" << 0 << "noch nie gesichert." << true;
        QTest::newRow("never backed up, no") << 1 << "Hof.0001"
                                             << "0" << 0 << "noch nie gesichert." << false;
        QTest::newRow("8 days ago") << 1 << "Hof.0001"
                                    << "" << 8 << "seit 8 Tag(en) nicht mehr gesichert." << true;
        QTest::newRow("unreadable date counts as never") << 1 << "Hof.0001"
                                                         << "2024-03" << 0 << "noch nie gesichert." << false;
        QTest::newRow("7 days ago: no question") << 1 << "Hof.0001"
                                                 << "" << 7 << "" << false;
        QTest::newRow("template: no question") << 1 << "Hof.0000"
                                               << "0" << 0 << "" << false;
        QTest::newRow("flag 0: no question") << 0 << "Hof.0001"
                                             << "0" << 0 << "" << false;
    }
    void programmBeenden()
    {
        QFETCH(int, pruefen);
        QFETCH(QString, datei);
        QFETCH(QString, sicherungsdatum);
        QFETCH(int, tageHer);
        QFETCH(QString, question);
        QFETCH(bool, yes);
        Clock::set(QDateTime(QDate(2024, 3, 10), QTime(12, 0)));
        const QString datum =
            sicherungsdatum.isEmpty() ? QDate(2024, 3, 10).addDays(-tageHer).toString("yyyyMMdd") : sicherungsdatum;
        makePlant(inData(datei), {"UPDATE Betrieb2 SET sicherungsdatum = '" + datum + "'"});
        g().Betriebsdatei = datei;
        g().Kontrollesicherung = 7;
        g().MeldungTitel7 = QStringLiteral("Titel7");
        writeFile(inProgram("STATUS.DAT"), "1\r\n");
        QDir(env->programDir()).mkdir("Reporte");
        for (const char *f : {"a.~LBL", "b.lbp", "c.LSV", "keep.lst", "keep.lbl"})
            writeFile(inProgram(QStringLiteral("Reporte/") + f), "x");
        int shown = 0;
        int ended = 0;
        commonHooks().betriebeZeigen = [&] { ++shown; };
        commonHooks().programmEnde = [&] { ++ended; };
        if (!question.isEmpty())
            dlg().expectMessage(yes ? Dialogs::Answer::Yes : Dialogs::Answer::No,
                                question + "\n\nSoll die Datensicherung jetzt gestartet werden?");
        const bool endet = ProgrammBeenden(pruefen);
        QCOMPARE(dlg().shown().size(), question.isEmpty() ? 0 : 1);
        if (!question.isEmpty()) {
            QCOMPARE(dlg().shown()[0].title, QStringLiteral("Titel7"));
            QCOMPARE(dlg().shown()[0].buttons, Dialogs::Buttons::YesNo);
        }
        const bool stays = !question.isEmpty() && yes;
        QCOMPARE(endet, !stays);
        QCOMPARE(shown, stays ? 1 : 0);
        QCOMPARE(g().SicherungStarten, stays ? 1 : 0);
        QCOMPARE(ended, stays ? 0 : 1);
        QCOMPARE(Programmstatus::sauberBeendet(), !stays);
        QCOMPARE(QDir(inProgram("Reporte")).entryList(QDir::Files).size(), stays ? 5 : 2);
    }
};

QTEST_MAIN(tst_betrieb)
#include "tst_betrieb.moc"
