// The activity log and the import log.
#include "common/plantdb.h"
#include "common/protokoll.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

#include <memory>

// QtTest calls init before and cleanup after each test function and each data row, so no entry,
// user number or spoilt file is meant to carry over. The log is checked through rows(), the import
// log by comparing the bytes of its file.
class tst_protokoll : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;

    // Reads the log back through a connection of its own and gives one string for each entry, its
    // five columns joined by '|'. The text comes last, so section('|', 4) returns it whole even if
    // it holds a '|' itself. A log that cannot be opened gives the single row "<unreadable>",
    // which then shows up in the failed comparison.
    QStringList rows()
    {
        const QString c = QStringLiteral("reader");
        if (Db::openExisting(Protokoll::pfad(), c))
            return {"<unreadable>"};
        QStringList out;
        {
            // The inner block ends the query's life before its connection is closed below.
            QSqlQuery q(Db::connection(c));
            // The clock stands still during a test, so date and time cannot order the entries;
            // rowid gives the order of insertion.
            Db::query(q, "SELECT status, Benutzer, Datum, Zeit, Text FROM Protokoll ORDER BY rowid");
            while (q.next())
                out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                   q.value(3).toString(), q.value(4).toString()}
                           .join('|');
        }
        Db::close(c);
        return out;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        // Pins the time to 5 March 2024, 14:07:09. The activity log stores it as 20240305 and
        // 140709, the import log as 03-05-2024 14:07:09, month first.
        Clock::set(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    }
    void cleanup()
    {
        // A test may have opened a plant from the environment's data folder, so that database is
        // closed before the environment goes.
        PlantDb::schliessen();
        env.reset();
    }

    void protokollSchreibenCreatesTheLog()
    {
        // A fresh environment has no log, so the first entry has to make both the file and its
        // table.
        QVERIFY(!QFile::exists(Protokoll::pfad()));
        ProtokollSchreiben("Programmstart");
        QCOMPARE(rows(), QStringList{"0|nicht zugeordnet|20240305|140709|Programmstart"});
        const QFile::Permissions p = QFile::permissions(Protokoll::pfad());
        QVERIFY(p.testFlags(QFile::ReadOwner | QFile::WriteOwner));
        // Masks out the four flags for group and others; a single one of them set fails the test.
        QVERIFY(!(p & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)));
        // Quotes and a semicolon must come back unchanged, and the table must still be there with
        // both entries: the text may not act as SQL.
        ProtokollSchreiben("Text mit 'Quote\" und ; DROP TABLE Protokoll");
        QCOMPARE(rows().size(), 2);
        QCOMPARE(rows().last().section('|', 4), QStringLiteral("Text mit 'Quote\" und ; DROP TABLE Protokoll"));
    }

    void protokollSchreibenNamesTheUser()
    {
        // Builds a plant whose System table knows one user, number 4. Its connection is closed
        // before the plant database is opened through the global file name.
        const QString plant = QDir(env->dataDir()).filePath("Hof.0001");
        QVERIFY(!Db::create(plant, "fixture"));
        QVERIFY(!Db::exec(Db::connection("fixture"), "CREATE TABLE System (Kunde INTEGER, Benutzername TEXT)"));
        QVERIFY(!Db::exec(Db::connection("fixture"), "INSERT INTO System VALUES (4, 'Anna')"));
        Db::close("fixture");
        g().Betriebsdatei = "Hof.0001";
        QVERIFY(PlantDb::plantDatabase().isOpen());
        g().BenutzerNr = 4;
        ProtokollSchreiben("a");
        // Number 5 has no row in System, so the entry gets the same name as one written with no
        // plant open.
        g().BenutzerNr = 5;
        ProtokollSchreiben("b");
        QCOMPARE(rows().value(0).section('|', 1, 1), QStringLiteral("Anna"));
        QCOMPARE(rows().value(1).section('|', 1, 1), QStringLiteral("nicht zugeordnet"));
    }

    void protokollSchreibenFailureIsPassedOver()
    {
        // The log's place is taken by a folder: nothing can be written, and nothing is raised.
        QDir(env->programDir()).mkdir("fermo1.dat");
        ProtokollSchreiben("geht verloren");
        QVERIFY(QFileInfo(Protokoll::pfad()).isDir());
    }

    void aLogOfNoBytesIsMadeAnew()
    {
        // Opening for writing and closing at once leaves a file of zero bytes, which SQLite takes
        // for an empty database and not for a spoilt one.
        QFile f(Protokoll::pfad());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        ProtokollSchreiben("erster");
        ProtokollSchreiben("zweiter");
        QCOMPARE(rows().size(), 2);
        QCOMPARE(rows().last().section('|', 4), QStringLiteral("zweiter"));
        // The pattern would also match a copy set aside, so this shows that the empty file was
        // used in place.
        QCOMPARE(QDir(env->programDir()).entryList({"fermo1*"}), QStringList{"fermo1.dat"});
        QVERIFY(env->dialogs().shown().isEmpty());
    }

    void aLogThatIsNoDatabaseIsSetAsideOnce()
    {
        // Replaces the file with 2048 bytes of 'x'. The size serves as a mark: a set-aside file of
        // 2048 bytes is the spoilt one, moved with its content.
        const auto verdorben = [this](const QString &path) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(2048, 'x'));
        };
        verdorben(Protokoll::pfad());
        QFile(Protokoll::pfad() + ".defekt").open(QIODevice::WriteOnly); // a name already taken
        // The message has to be announced before the call that shows it.
        env->dialogs().expectMessage(Dialogs::Answer::Ok, "ist keine Datenbank");
        ProtokollSchreiben("danach");
        QCOMPARE(rows(), QStringList{"0|nicht zugeordnet|20240305|140709|danach"});
        // The plain ".defekt" name is taken, so the spoilt log goes to ".defekt_2"; the second one
        // below finds both taken and goes to ".defekt_3".
        QCOMPARE(QFileInfo(Protokoll::pfad() + ".defekt_2").size(), 2048);
        QVERIFY(env->dialogs().texts().first().contains("fermo1.dat.defekt_2"));
        // Spoilt again in the same run: set aside again, and not reported a second time.
        verdorben(Protokoll::pfad());
        ProtokollSchreiben("nochmals");
        // The entry "danach" was overwritten along with the log, so only the new one is left.
        QCOMPARE(rows().size(), 1);
        QCOMPARE(QFileInfo(Protokoll::pfad() + ".defekt_3").size(), 2048);
        QCOMPARE(env->dialogs().shown().size(), 1);
    }

    void protokollSchreibenAddsTheTableToAnEmptyLog()
    {
        // Here the log is made and closed as a database without the table Protokoll.
        QVERIFY(!Db::create(Protokoll::pfad(), "leer"));
        Db::close("leer");
        ProtokollSchreiben("x");
        QCOMPARE(rows().size(), 1);
    }

    // The log changed under the writing program between two entries: the second entry is in the
    // log at its place, whole, and a log moved away keeps what it had.
    void theNextEntryFollowsTheLog_data()
    {
        QTest::addColumn<QString>("aenderung");
        QTest::addColumn<QStringList>("texte");
        QTest::newRow("removed") << "removed" << QStringList{"zweiter"};
        QTest::newRow("moved away") << "moved" << QStringList{"zweiter"};
        QTest::newRow("table dropped") << "dropped" << QStringList{"zweiter"};
        QTest::newRow("entries cleared by another program") << "cleared" << QStringList{"zweiter"};
    }
    void theNextEntryFollowsTheLog()
    {
        QFETCH(QString, aenderung);
        ProtokollSchreiben("erster");
        const QString path = Protokoll::pfad();
        if (aenderung == u"removed") {
            QVERIFY(QFile::remove(path));
        } else if (aenderung == u"moved") {
            QVERIFY(QFile::rename(path, path + ".alt"));
        } else {
            QVERIFY(!Db::openExisting(path, "anderer"));
            // Of the four data rows two get here: "dropped" loses the table, "cleared" keeps it
            // without entries.
            QVERIFY(!Db::exec(Db::connection("anderer"), aenderung == u"dropped" ? "DROP TABLE Protokoll"
                                                                                 : "DELETE FROM Protokoll"));
            Db::close("anderer");
        }
        ProtokollSchreiben("zweiter");
        QStringList texte;
        for (const QString &r : rows())
            texte << r.section('|', 4);
        QTEST(texte, "texte");
        // Puts the moved log back in place of the new one. It must hold "erster" alone, which
        // shows that "zweiter" did not follow the old file to its new name.
        if (aenderung == u"moved") {
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(path + ".alt", path));
            QCOMPARE(rows().size(), 1);
            QCOMPARE(rows().first().section('|', 4), QStringLiteral("erster"));
        }
        QVERIFY(env->dialogs().shown().isEmpty());
    }

    void kennwortIsASetting() { QCOMPARE(Protokoll::kennwort(), QStringLiteral("1984Tunda3302877Lnz")); }

    void importProtokoll_data()
    {
        QTest::addColumn<QString>("bezeichnung");
        QTest::addColumn<QString>("daten");
        QTest::addColumn<QByteArray>("line");
        // Each byte is written as two hex digits and a blank, so "A\r" becomes "41 0D ". With no
        // data the line ends after the label and its blank.
        QTest::newRow("bytes as hex") << "Rx" << QString("A\r") << QByteArray("03-05-2024 14:07:09 Rx 41 0D \r\n");
        QTest::newRow("no data") << "Tx" << QString() << QByteArray("03-05-2024 14:07:09 Tx \r\n");
        // The umlaut goes out as the single byte E4, as in Latin-1; UTF-8 would give C3 A4.
        QTest::newRow("umlaut one byte") << "Rx" << QString("ä") << QByteArray("03-05-2024 14:07:09 Rx E4 \r\n");
    }
    void importProtokoll()
    {
        QFETCH(QString, bezeichnung);
        QFETCH(QString, daten);
        QFETCH(QByteArray, line);
        // A first line is written so that the comparison below also shows that the second call
        // appends and does not replace.
        QVERIFY(ImportProtokollSchreiben("Start", ""));
        QVERIFY(ImportProtokollSchreiben(bezeichnung, daten));
        QFile f(QDir(env->programDir()).filePath("Import.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("03-05-2024 14:07:09 Start \r\n") + line);
    }

    void importProtokollFailureIsReported()
    {
        // A folder in the file's place makes the write fail. Unlike the activity log, which passes
        // over a failure, this function returns it.
        QDir(env->programDir()).mkdir("Import.txt");
        QVERIFY(!ImportProtokollSchreiben("Rx", "A"));
    }
};

QTEST_MAIN(tst_protokoll)
#include "tst_protokoll.moc"
