// Opening and compacting plants.
#include "plant/keingabe.h"
#include "plant/kennwort.h"
#include "plant/plantcheck.h"
#include "plant/plantopening.h"
#include "plant/schema.h"
#include "plant/upgrade.h"
#include <QLabel>

#include "common/file.h"
#include "common/plantdb.h"
#include "common/progress.h"
#include "common/upcalls.h"
#include "masterdata/addresstable.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "support/phasebox.h"
#include "support/recordingprogressbox.h"
#include "support/smallplant.h"
#include "support/testenvironment.h"

#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <sqlite3.h>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace SmallPlant;

int currentVersion()
{
    return Upgrade::Registry::instance().currentVersion();
}

void setPassword(const QString &path, const QString &kennwort)
{
    const QString c = QStringLiteral("password");
    QVERIFY(!Db::openExisting(path, c));
    QVERIFY(!Db::exec(Db::connection(c), "UPDATE Betrieb2 SET Emailadresse = ?",
                      {kennwort.isEmpty() ? QString() : Kennwort::KennwortHashBilden(kennwort)}));
    Db::close(c);
}

// The texts a check tells its box.
struct Mitschrift : Progress
{
    QStringList texte;
    void report(const QString &text, int) override { texte << text; }
    bool stopRequested() override { return false; }
};

} // namespace

class tst_betrieboeffnen : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    int ended = 0;
    ScriptedDialogs &dlg() { return env->dialogs(); }
    QString inProgram(const QString &name) { return QDir(env->programDir()).filePath(name); }
    QString inData(const QString &name) { return QDir(env->dataDir()).filePath(name); }
    // The open plant Hof.0001 with `kunden` addresses under the index KundenAktiv, the page of
    // `seite` (the table or the index) overwritten; the damaged file's bytes.
    QByteArray damagedPlant(int kunden, const QString &seite)
    {
        QStringList zeilen{"CREATE INDEX KundenAktiv ON Kunden (aktiv)"};
        for (int i = 1; i <= kunden; ++i)
            zeilen << QStringLiteral("INSERT INTO Kunden VALUES (%1, %2)").arg(i).arg(i % 3);
        makePlant(inData("Hof.0001"), zeilen, currentVersion());
        damageTable(inData("Hof.0001"), seite);
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        return readAll(inData("Hof.0001"));
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        g().MeldungTitel2 = QStringLiteral("Titel2");
        ended = 0;
        upcalls().programmBeenden = [this](int) {
            ++ended;
            return true;
        };
    }
    void cleanup()
    {
        PlantDb::schliessen();
        env.reset();
    }

    void betriebOeffnenLoadsSettingsAndBuiltInRows()
    {
        makePlant(inData("Hof.0001"),
                  {"INSERT INTO Kunden VALUES (3, 0)", "INSERT INTO Kunden VALUES (7, -1)",
                   "INSERT INTO Kunden VALUES (9, -1)", "INSERT INTO \"Steuersätze\" VALUES (4, -1)",
                   "INSERT INTO MesswerteTM VALUES (2, '0', '1')", "INSERT INTO MesswerteTM VALUES (5, '0', '0')",
                   "INSERT INTO \"Vorgänge\" (lnummer, Datum1) VALUES (1, '20190315')",
                   "INSERT INTO \"Vorgänge\" (lnummer, Datum1) VALUES (2, '20230101')"},
                  currentVersion());
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        g().StdLNrLagerstellen = 99; // the previous plant's key
        // The working password opens the plant without a prompt.
        setPassword(inData("Hof.0001"), QStringLiteral("geheim"));
        g().BetriebKennwort = QStringLiteral("geheim");
        upcalls().showModal = [](QDialog &) { QFAIL("no prompt expected"); };
        QVERIFY(BetriebOeffnen());
        const Globals &gl = g();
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

    // A plant already at the current version gets the indexes that keep reads of a big plant
    // fast, and the reads use them.
    void betriebOeffnenAddsTheSpeedIndexes_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("read");
        QTest::newRow("document years") << "Vorgänge.Datum1"
                                        << "SELECT Datum1 FROM \"Vorgänge\" WHERE Datum1 >= '1' AND Datum1 < ':' "
                                           "AND Datum1 GLOB '[1-9][0-9][0-9][0-9]*' ORDER BY Datum1 DESC LIMIT 1";
        QTest::newRow("documents of a kind by number")
            << "Vorgänge.ArtNummer"
            << "SELECT Lnummer FROM \"Vorgänge\" WHERE Art = 3 ORDER BY nummer DESC LIMIT 1";
        QTest::newRow("journal of a kind in its order, a name typed")
            << "Vorgänge.ArtNummerDatum1"
            << "SELECT * FROM \"Vorgänge\" WHERE (Art = 4) AND Aktiv = 1 AND jettext(Kundenname) LIKE 'M%' "
               "ESCAPE '\\' ORDER BY Nummer, Datum1 LIMIT 257 OFFSET 0";
        QTest::newRow("journal of a kind and period")
            << "Vorgänge.ArtDatum1"
            << "SELECT Lnummer FROM \"Vorgänge\" WHERE Art = 3 AND Datum1 BETWEEN '20240101' AND '20241231' "
               "ORDER BY Datum1";
        QTest::newRow("rows before a record of a kind's period in the order of names")
            << "Vorgänge.ArtDatum1Kundenname"
            << "SELECT count(*) FROM \"Vorgänge\" WHERE Art = 4 AND Datum1 >= '2024' AND Datum1 < '2024:' "
               "AND Aktiv = 1 AND Kundenname < 'M'";
        QTest::newRow("weighings of a period")
            << "Wiegungen.DatumZeit"
            << "SELECT Lnummer FROM Wiegungen WHERE Datum BETWEEN '20240101' AND '20241231' ORDER BY Datum, Zeit";
        // The weighings' journal on a period in number order: the period's range of numbers,
        // then the rows in it by number with the date at hand.
        QTest::newRow("numbers of a period's weighings")
            << "Wiegungen.DatumNummer" << "SELECT min(nummer) FROM Wiegungen WHERE Datum >= '2024' AND Datum < '2024:'";
        QTest::newRow("weighings by number in a range")
            << "Wiegungen.NummerDatum"
            << "SELECT Lnummer FROM Wiegungen WHERE nummer >= 5 AND nummer <= 9 AND +Datum >= '2024' ORDER BY nummer, Datum";
        QTest::newRow("movements of an article")
            << "Bewegungen.ArtikelDatum"
            << "SELECT Lnummer FROM Bewegungen WHERE artikel = 5 AND Datum <= '20241231' ORDER BY Datum";
        // The stock-movement list in the moment each movement counts at: each part of it walked
        // in its index, so that the merge of the two gives the first row without a sort.
        const QString passed = QStringLiteral("b.Ursprung IS NOT NULL AND b.UrsprungDatum IS NOT NULL");
        QTest::newRow("stock movements in their moment")
            << "Bewegungen.DatumZeit"
            << QStringLiteral("SELECT * FROM (SELECT * FROM (SELECT b.Lnummer, b.Datum, b.Zeit, v.Datum1 FROM \"Vorgänge\" v "
                              "INNER JOIN Bewegungen b ON v.Lnummer = b.Vorgang WHERE b.Lagerbewegung = 1 AND NOT (%1) "
                              "UNION ALL SELECT b.Lnummer, b.UrsprungDatum AS Datum, b.UrsprungZeit AS Zeit, v.Datum1 "
                              "FROM \"Vorgänge\" v INNER JOIN Bewegungen b ON v.Lnummer = b.Vorgang WHERE "
                              "b.Lagerbewegung = 1 AND (%1)) AS Bewegungen) ORDER BY Datum COLLATE DE, Zeit COLLATE DE, "
                              "Lnummer")
                   .arg(passed);
        QTest::newRow("movements passed on in their source's moment")
            << "Bewegungen.UrsprungDatumZeit"
            << QStringLiteral("SELECT b.Lnummer FROM Bewegungen b WHERE b.Lagerbewegung = 1 AND (%1) ORDER BY "
                              "b.UrsprungDatum COLLATE DE, b.UrsprungZeit COLLATE DE, b.Lnummer")
                   .arg(passed);
        QTest::newRow("active addresses by number")
            << "Kunden.AktivKürzel"
            << AddressTable::listing({}, 0, QStringLiteral("Kürzel")).sql + QStringLiteral(" LIMIT 100");
        QTest::newRow("inactive addresses by name")
            << "Kunden.AktivName"
            << AddressTable::listing({}, 1, QStringLiteral("Name,Vorname")).sql + QStringLiteral(" LIMIT 100");
        QTest::newRow("active addresses by street")
            << "Kunden.AktivStraße"
            << AddressTable::listing({}, 0, QStringLiteral("Straße,Ort,Name,Vorname")).sql + QStringLiteral(" LIMIT 100");
        QTest::newRow("active addresses by trade")
            << "Kunden.AktivBranche"
            << AddressTable::listing({}, 0, QStringLiteral("Branche,Name,Vorname")).sql + QStringLiteral(" LIMIT 100");
        // The address evaluation steps from one region the addresses name to the next.
        QTest::newRow("next state named") << "Kunden.Staat" << "SELECT min(Staat) FROM Kunden WHERE Staat > 3";
        QTest::newRow("next district named") << "Kunden.Bezirk" << "SELECT min(Bezirk) FROM Kunden WHERE Bezirk > 3";
        QTest::newRow("postcodes of the active addresses")
            << "Kunden.AktivPlz" << "SELECT Plz FROM Kunden WHERE Aktiv = 1 ORDER BY Plz";
        // The supplier lists' first screen walks the addresses in the lists' orders.
        QTest::newRow("addresses by name")
            << "Kunden.Name" << "SELECT lnummer, Name FROM Kunden ORDER BY Name, lnummer LIMIT 1024";
        QTest::newRow("addresses by name line")
            << "Kunden.Namenszeile" << "SELECT lnummer, Namenszeile FROM Kunden ORDER BY Namenszeile, lnummer LIMIT 1024";
        QTest::newRow("articles by name")
            << "Artikel.bezeichnung" << "SELECT lnummer FROM Artikel WHERE aktiv <> -1 ORDER BY bezeichnung LIMIT 257";
        // The article and stock evaluations step from one group, storage place or site the
        // articles name to the next.
        QTest::newRow("next article group named")
            << "Artikel.Artikelgruppe" << "SELECT min(Artikelgruppe) FROM Artikel WHERE Artikelgruppe > 3";
        QTest::newRow("next storage place named")
            << "Artikel.lagerstelle" << "SELECT min(lagerstelle) FROM Artikel WHERE lagerstelle > 3";
        QTest::newRow("next site named") << "Artikel.Standort" << "SELECT min(Standort) FROM Artikel WHERE Standort > 3";
        // A new document's representatives: the employees alone, in the order of their short names.
        QTest::newRow("representatives of a new document")
            << "Kunden.Mitarbeiter"
            << QStringLiteral("SELECT Lnummer, \"kürzel\", Namenszeile, Aktiv FROM Kunden WHERE %1 ORDER BY \"kürzel\"")
                   .arg(Upgrade::staffCondition());
        // The fuelling evaluation steps from one pump the fuellings name to the next.
        // The contract evaluation's lists of a harvest year read that year's contracts alone.
        QTest::newRow("suppliers of a harvest year")
            << "Vertraege.Erntejahr" << "SELECT Lieferant FROM Vertraege WHERE Erntejahr = '2026'";
        QTest::newRow("next pump fuelled") << "Vorgänge.TankungenZapfsäule"
                                           << "SELECT min(m.\"Zapfsäule\") FROM \"Vorgänge\" m WHERE (Art = 42) AND "
                                              "m.\"Zapfsäule\" > 3";
    }
    void betriebOeffnenAddsTheSpeedIndexes()
    {
        QFETCH(QString, index);
        QFETCH(QString, read);
        makePlant(inData("Hof.0001"),
                  {"ALTER TABLE \"Vorgänge\" ADD COLUMN Art INTEGER",
                   "ALTER TABLE \"Vorgänge\" ADD COLUMN \"Zapfsäule\" INTEGER",
                   "ALTER TABLE \"Vorgänge\" ADD COLUMN Aktiv INTEGER",
                   "ALTER TABLE \"Vorgänge\" ADD COLUMN Kundenname TEXT COLLATE DE",
                   "CREATE TABLE Wiegungen (Lnummer INTEGER PRIMARY KEY, nummer INTEGER, Datum TEXT, Zeit TEXT)",
                   "CREATE TABLE Bewegungen (Lnummer INTEGER PRIMARY KEY, Vorgang INTEGER, artikel INTEGER, "
                   "Datum TEXT COLLATE DE, Zeit TEXT COLLATE DE, Lagerbewegung INTEGER, Ursprung INTEGER, "
                   "UrsprungDatum TEXT COLLATE DE, UrsprungZeit TEXT COLLATE DE)",
                   "CREATE TABLE Vertraege (Lnummer INTEGER PRIMARY KEY, Erntejahr TEXT COLLATE DE, Lieferant INTEGER, "
                   "Artikel INTEGER, Datum TEXT COLLATE DE)",
                   "DROP TABLE IF EXISTS Artikel",
                   "CREATE TABLE Artikel (Lnummer INTEGER PRIMARY KEY, Lieferant INTEGER, Artikelgruppe INTEGER, "
                   "lagerstelle INTEGER, Standort INTEGER, bezeichnung TEXT COLLATE DE, aktiv INTEGER)",
                   "DROP TABLE Kunden",
                   "CREATE TABLE Kunden (Lnummer INTEGER PRIMARY KEY, Aktiv INTEGER, \"kürzel\" TEXT COLLATE DE, "
                   "Name TEXT COLLATE DE, Vorname TEXT COLLATE DE, Namenszeile TEXT, Plz TEXT, Ort TEXT COLLATE DE, "
                   "\"Straße\" TEXT COLLATE DE, Branche TEXT COLLATE DE, Namezusatz TEXT, Kontaktperson TEXT, UID TEXT, Telefon TEXT, "
                   "Telefax TEXT, Mobil TEXT, EMail TEXT, Internet TEXT, \"Geschäftszeit\" TEXT, Staat INTEGER, "
                   "Land INTEGER, Bezirk INTEGER, ZuordnungMitarbeiter INTEGER)"},
                  currentVersion());
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        QVERIFY(BetriebOeffnen());
        // They are made while the plant is already open; a plan is made from the structure the
        // connection last read, which a read brings up to date.
        Db::waitForLater(PlantDb::pfad());
        QVERIFY(!Db::exec(PlantDb::plantDatabase(), QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1")));
        QSqlQuery plan(PlantDb::plantDatabase());
        QVERIFY(!Db::query(plan, "EXPLAIN QUERY PLAN " + read));
        QStringList details;
        while (plan.next())
            details << plan.value(3).toString();
        const QString all = details.join('|');
        QVERIFY2(all.contains("INDEX " + index + " ") || all.contains("INDEX " + index + "|") ||
                     all.endsWith("INDEX " + index),
                 qPrintable(all));
        QVERIFY2(!all.contains("TEMP B-TREE"), qPrintable(all)); // the index gives the order too
    }

    void betriebOeffnenNullKeepsAndEmptyReportFolderMeansNone()
    {
        makePlant(inData("Hof.0001"),
                  {"UPDATE Betrieb1 SET FilterArtikel = NULL, AuswertungPfad = ''",
                   "UPDATE Betrieb2 SET JournalMonat = NULL"},
                  currentVersion());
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

    // An old plant is upgraded in a copy that replaces it once it is whole: the plant's own file
    // is only read. Where another workstation has the plant open, it would not follow a new file:
    // the chain runs on the plant itself.
    void betriebOeffnenUpgradesACopy_data()
    {
        QTest::addColumn<bool>("openElsewhere");
        QTest::newRow("alone") << false;
        QTest::newRow("open at another workstation") << true;
    }
    void betriebOeffnenUpgradesACopy()
    {
        QFETCH(bool, openElsewhere);
        const QString plant = inData("Alt.0001");
        const int old = currentVersion() - 3;
        QVERIFY(!Upgrade::createPlantAtVersion(plant, old, QStringLiteral("alt")));
        Db::close(QStringLiteral("alt"));
        // The file as it was, under a second name of the same file.
        const QString before = inData("Alt.vorher");
        QCOMPARE(::link(QFile::encodeName(plant).constData(), QFile::encodeName(before).constData()), 0);
        const QByteArray bytes = readAll(plant);
        std::unique_ptr<FileLock> elsewhere;
        if (openElsewhere) {
            elsewhere = std::make_unique<FileLock>(FileLock::lockFileFor(QFileInfo(plant).absoluteFilePath()));
            QCOMPARE(elsewhere->lock(FileLock::Mode::Shared), FileLock::Result::Locked);
        }
        g().Betriebsdatei = QStringLiteral("Alt.0001");
        QVERIFY(BetriebOeffnen());
        QCOMPARE(Upgrade::storedVersion(PlantDb::plantDatabase()), currentVersion());
        // The same file by what it is, not by its bytes: the indexes made after the opening may
        // be writing to it meanwhile.
        struct stat vorherStat, jetztStat;
        QCOMPARE(::stat(QFile::encodeName(before).constData(), &vorherStat), 0);
        QCOMPARE(::stat(QFile::encodeName(plant).constData(), &jetztStat), 0);
        const bool sameFile = vorherStat.st_ino == jetztStat.st_ino && vorherStat.st_dev == jetztStat.st_dev;
        QCOMPARE(sameFile, openElsewhere);
        if (!openElsewhere)
            QCOMPARE(readAll(before), bytes);
        // The added field came with the chain's last transaction, declared and checked as a plant
        // made new has it, the last of the documents' fields.
        const auto addedField = [](const QSqlDatabase &db) {
            QSqlQuery q(db);
            if (Db::query(q, "SELECT type || ' ' || \"notnull\" || ' ' || ifnull(dflt_value, '-') || ' ' || "
                             "(cid = (SELECT max(cid) FROM pragma_table_xinfo('Vorgänge'))) FROM "
                             "pragma_table_xinfo('Vorgänge') WHERE name = 'StornoZu'") ||
                !q.next())
                return QString();
            return q.value(0).toString();
        };
        QVERIFY(!Upgrade::createPlantAtVersion(inData("Neu.0001"), currentVersion(), QStringLiteral("neu")));
        QCOMPARE(addedField(PlantDb::plantDatabase()), addedField(Db::connection(QStringLiteral("neu"))));
        QVERIFY(!addedField(PlantDb::plantDatabase()).isEmpty());
        Db::close(QStringLiteral("neu"));
        // The chain alone gives it where it is asked to, and only up to the current version.
        for (const int upTo : {currentVersion() - 1, currentVersion()}) {
            const QString again = inData(QStringLiteral("Wieder%1.0001").arg(upTo));
            QFile copy(again);
            QVERIFY(copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size());
            copy.close();
            QVERIFY(!Db::openExisting(again, QStringLiteral("wieder")));
            const QSqlDatabase db = Db::connection(QStringLiteral("wieder"));
            QVERIFY(!Upgrade::runChain(db, upTo, again, Upgrade::addedFieldChanges(db)));
            QCOMPARE(addedField(db).isEmpty(), upTo < currentVersion());
            if (upTo == currentVersion())
                QCOMPARE(addedField(db), addedField(PlantDb::plantDatabase()));
            Db::close(QStringLiteral("wieder"));
        }
        QSqlQuery definition(PlantDb::plantDatabase());
        QVERIFY(!Db::query(definition, "SELECT sql FROM sqlite_master WHERE name = 'Vorgänge'") && definition.next());
        QVERIFY2(definition.value(0).toString().contains(
                     QStringLiteral("CHECK (\"StornoZu\" BETWEEN -2147483648 AND 2147483647)")),
                 qPrintable(definition.value(0).toString()));
        definition.finish();
        // The upgraded plant is trusted as the one it was made from: the next opening does not
        // read it page by page.
        PlantDb::schliessen();
        Mitschrift mitschrift;
        QVERIFY(!PlantCheck::soundPlant(PlantDb::plantDatabase(), plant, &mitschrift));
        QVERIFY2(mitschrift.texte.isEmpty(), qPrintable(mitschrift.texte.join(u'|')));
    }

    // The upgrade of an old plant of many rows in its box, run whole and stopped in each of its
    // steps: in a copy, the copy of the plant, the chain on the copy, the wait for the check of
    // every page and the copy's writing to the disk; on the plant itself (another workstation has it open, and reads it meanwhile), the chain,
    // the wait for the check of every page and the commit. A stop leaves the plant the bytes it
    // was and no copy, and ends the program, which cannot work on the plant before its upgrade.
    void upgradePhases_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<QString>("stopAt");
        QTest::newRow("whole") << false << QString();
        QTest::newRow("stopped while the plant is copied") << false << "Datenbank kopieren";
        QTest::newRow("stopped while the copy is upgraded") << false << "Datenbank anpassen";
        QTest::newRow("stopped while the check is awaited") << false << "Betrieb prüfen";
        QTest::newRow("stopped while the copy is written to the disk") << false << "Datenbank ersetzen";
        QTest::newRow("in place, whole") << true << QString();
        QTest::newRow("in place, stopped in the chain") << true << "Datenbank anpassen";
        QTest::newRow("in place, stopped while the check is awaited") << true << "Betrieb prüfen";
        QTest::newRow("in place, stopped in the commit") << true << "Änderungen speichern";
        // The plant's pages are in the file by then: the rollback puts the old ones back.
        QTest::newRow("in place, stopped while the commit writes") << true << "Datenbank schreiben";
    }
    void upgradePhases()
    {
        QFETCH(bool, inPlace);
        QFETCH(QString, stopAt);
        const QString plant = inData("Alt.0001");
        QVERIFY(!Upgrade::createPlantAtVersion(plant, currentVersion() - 3, QStringLiteral("alt")));
        QVERIFY(!Db::exec(Db::connection(QStringLiteral("alt")),
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
                          "INSERT INTO \"Vorgänge\" (Lnummer, Art, nummer) SELECT i, 1 + i % 7, i FROM n"));
        Db::close(QStringLiteral("alt"));
        const QByteArray bytes = readAll(plant);
        const auto inode = [&] {
            struct stat st{};
            return ::stat(QFile::encodeName(plant).constData(), &st) == 0 ? qint64(st.st_ino) : qint64(-1);
        };
        const auto inodeBefore = inode();
        // The other workstation: its lock on the plant, and a connection of its own that reads it.
        std::unique_ptr<FileLock> elsewhere;
        std::unique_ptr<sqlite3, decltype(&sqlite3_close)> andere(nullptr, &sqlite3_close);
        const auto readElsewhere = [&](const char *sql) {
            sqlite3_stmt *st = nullptr;
            QString wert;
            if (sqlite3_prepare_v2(andere.get(), sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                wert = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            else
                wert = QString::fromUtf8(sqlite3_errmsg(andere.get()));
            sqlite3_finalize(st);
            return wert;
        };
        const char *zaehlen = "SELECT count(*) FROM \"Vorgänge\"";
        if (inPlace) {
            elsewhere = std::make_unique<FileLock>(FileLock::lockFileFor(QFileInfo(plant).absoluteFilePath()));
            QCOMPARE(elsewhere->lock(FileLock::Mode::Shared), FileLock::Result::Locked);
            sqlite3 *h = nullptr;
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(plant).constData(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            andere.reset(h);
            sqlite3_busy_timeout(h, 10000);
            QCOMPARE(readElsewhere(zaehlen), QStringLiteral("200000"));
        }
        QElapsedTimer klick;
        const auto verlauf = watchPhases(stopAt, klick, true);
        if (!stopAt.isEmpty())
            dlg().expectMessage(Dialogs::Answer::Ok,
                                QStringLiteral("Die Anpassung des Betriebes Alt.0001 wurde abgebrochen; die Datenbank "
                                               "ist unverändert. Das Programm wird beendet."));
        g().Betriebsdatei = QStringLiteral("Alt.0001");
        klick.start();
        const bool offen = BetriebOeffnen();
        Report::ReportEngine::setProgressBoxFactory({});
        QCOMPARE(dlg().pending(), 0);
        phaseFigures(*verlauf);
        if (QTest::currentTestFailed())
            return;
        QStringList kopien;
        QDirIterator it(QDir(env->dataDir()).filePath(File::TemporaryFolder), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            if (const QString f = it.next(); QFileInfo(f).fileName() != u".lock")
                kopien << QFileInfo(f).fileName();
        QCOMPARE(kopien, QStringList());
        if (stopAt.isEmpty()) {
            QVERIFY(offen);
            QCOMPARE(ended, 0);
            QCOMPARE(Upgrade::storedVersion(PlantDb::plantDatabase()), currentVersion());
            QCOMPARE(verlauf->schritte.filter(QStringLiteral("Datenbank kopieren")).size(), inPlace ? 0 : 1);
            QCOMPARE(verlauf->schritte.filter(QStringLiteral("Datenbank anpassen")).size() > 0, true);
            if (inPlace) {
                QCOMPARE(verlauf->schritte.filter(QStringLiteral("Änderungen speichern")).size() > 0, true);
                QCOMPARE(inode(), inodeBefore);
                QCOMPARE(readElsewhere(zaehlen), QStringLiteral("200000"));
                QSqlQuery pruefung(PlantDb::plantDatabase());
                QVERIFY(!Db::query(pruefung, "PRAGMA quick_check") && pruefung.next());
                QCOMPARE(pruefung.value(0).toString(), QStringLiteral("ok"));
                QCOMPARE(readElsewhere("SELECT datenbankversion3 FROM Betrieb2"), QString::number(currentVersion()));
            }
            return;
        }
        phaseStopHeld(*verlauf);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!offen);
        QCOMPARE(ended, 1);
        QVERIFY(!QFileInfo::exists(plant + QStringLiteral("-journal")));
        if (inPlace)
            QCOMPARE(readElsewhere(zaehlen), QStringLiteral("200000"));
        PlantDb::schliessen();
        QVERIFY(readAll(plant) == bytes);
    }

    // A plant whose credit notes name their invoices by key alone gets the field for the
    // invoice's number at its opening, filled from the invoices still there: a credit note then
    // names its invoice after it is deleted.
    void betriebOeffnenKeepsTheReversedNumber()
    {
        const QString c = QStringLiteral("storno");
        QVERIFY(!Upgrade::createPlantAtVersion(inData("Hof.0001"), currentVersion(), c));
        {
            const QSqlDatabase db = Db::connection(c);
            QVERIFY(!Schema::apply(
                db, Schema::Change::dropField(QStringLiteral("Vorgänge"), QStringLiteral("StornoZuNummer"))));
            QVERIFY(!Db::exec(db, "INSERT INTO \"Vorgänge\" (Lnummer, Art, nummer) VALUES (1, 7, 107), (2, 7, 108)"));
            QVERIFY(!Db::exec(db, "INSERT INTO \"Vorgänge\" (Lnummer, Art, nummer, StornoZu) VALUES (3, 7, 109, 1), "
                                  "(4, 7, 110, 99)"));
        }
        Db::close(c);
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        QVERIFY(BetriebOeffnen());
        QSqlQuery q(PlantDb::plantDatabase());
        QVERIFY(!Db::query(q, "SELECT Lnummer, StornoZu, StornoZuNummer FROM \"Vorgänge\" ORDER BY Lnummer"));
        QStringList zeilen;
        while (q.next())
            zeilen << QStringLiteral("%1 %2 %3").arg(q.value(0).toString(), q.value(1).toString(),
                                                     q.value(2).isNull() ? QStringLiteral("-") : q.value(2).toString());
        QCOMPARE(zeilen, (QStringList{"1  -", "2  -", "3 1 107", "4 99 -"}));
    }

    // A plant of the current structure made before a converted row kept its source: its opening
    // adds the record's fields. While another workstation writes to the plant, on a connection of
    // its own, they cannot be added: the opening says so and offers to try again, and the plant is
    // not opened without them; given up, the program ends as after a stopped upgrade.
    void betriebOeffnenAddsTheRecordOrNothing_data()
    {
        QTest::addColumn<int>("versuche"); // how often the other workstation is found writing
        QTest::addColumn<bool>("aufgeben");
        QTest::newRow("alone") << 0 << false;
        QTest::newRow("written elsewhere, then free") << 1 << false;
        QTest::newRow("written elsewhere twice, then free") << 2 << false;
        QTest::newRow("written elsewhere, given up") << 1 << true;
    }
    void betriebOeffnenAddsTheRecordOrNothing()
    {
        QFETCH(int, versuche);
        QFETCH(bool, aufgeben);
        const QString plant = inData("Hof.0001");
        const QString c = QStringLiteral("alt");
        const QStringList felder{"Ursprung",      "UrsprungMenge", "UrsprungAnzahl",     "UrsprungWert",
                                 "UrsprungDatum", "UrsprungZeit",  "UrsprungVerarbeitet"};
        QVERIFY(!Upgrade::createPlantAtVersion(plant, currentVersion(), c));
        {
            DbError e;
            for (const QString &index : {QStringLiteral("Ursprung"), QStringLiteral("UrsprungDatumZeit")})
                if (!e)
                    e = Schema::apply(Db::connection(c), Schema::Change::dropIndex(QStringLiteral("Bewegungen"), index));
            for (const QString &f : felder)
                if (!e)
                    e = Schema::apply(Db::connection(c), Schema::Change::dropField(QStringLiteral("Bewegungen"), f));
            Db::close(c);
            QVERIFY2(!e, qPrintable(e.text));
        }
        const auto vorhanden = [&] {
            QStringList da;
            if (Db::openExisting(plant, c))
                return QStringList{QStringLiteral("not opened")};
            for (const QString &f : felder)
                if (Schema::hasField(Db::connection(c), QStringLiteral("Bewegungen"), f))
                    da << f;
            Db::close(c);
            return da;
        };
        QCOMPARE(vorhanden(), QStringList{});
        // The other workstation holds the plant's write lock.
        const QString anderswo = QStringLiteral("anderswo");
        QVERIFY(!Db::openExisting(plant, anderswo));
        if (versuche > 0)
            QVERIFY(!Db::exec(Db::connection(anderswo), "BEGIN IMMEDIATE"));
        int gefragt = 0;
        dlg().whileMessageShown([&] {
            if (++gefragt == versuche)
                Db::exec(Db::connection(anderswo), "COMMIT");
        });
        const QString frage = QStringLiteral("Der Betrieb Hof.0001 wird gerade an einem anderen Arbeitsplatz "
                                             "geschrieben");
        for (int i = 0; i < versuche; ++i)
            dlg().expectMessage(aufgeben ? Dialogs::Answer::Cancel : Dialogs::Answer::Retry, frage);
        if (aufgeben)
            dlg().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Das Programm wird beendet"));
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        const bool offen = BetriebOeffnen();
        dlg().whileMessageShown({});
        Db::close(anderswo);
        QCOMPARE(dlg().pending(), 0);
        QCOMPARE(offen, !aufgeben);
        QCOMPARE(ended, aufgeben ? 1 : 0);
        if (versuche > 0)
            QCOMPARE(dlg().shown().first().buttons, Dialogs::Buttons::RetryCancel);
        PlantDb::schliessen();
        QCOMPARE(vorhanden(), aufgeben ? QStringList{} : felder);
    }

    void betriebOeffnenStopsWhenTheUpgradeFails()
    {
        makePlant(inData("Hof.0001"), {}, currentVersion());
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        // A plant whose version cannot be read stops the chain.
        const QString c = QStringLiteral("version");
        QVERIFY(!Db::openExisting(inData("Hof.0001"), c));
        QVERIFY(!Db::exec(Db::connection(c), "DELETE FROM Betrieb2"));
        Db::close(c);
        dlg().expectMessage(Dialogs::Answer::Ok, QStringLiteral("auf die Datenbankversion 1 ist ein Fehler"));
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
        // The version reads, the settings do not.
        makePlant(inData("Kaputt.0001"), {}, currentVersion());
        damageTable(inData("Kaputt.0001"), QStringLiteral("Betrieb1"));
        const QByteArray before = readAll(inData("Kaputt.0001"));
        writeFile(inProgram("FERMO.DAT"), "Kaputt.0001\r\n");
        writeFile(inProgram("STATUS.DAT"), "1\r\n");
        g().Betriebsdatei = QStringLiteral("Kaputt.0001");
        makePlant(inData("Gut.0001"), {}, currentVersion());
        dlg().expectMessage(
            Dialogs::Answer::Cancel,
            QStringLiteral("Die Datenbank Kaputt.0001 ist beschädigt und kann nicht verwendet werden."));
        dlg().expectOpenFile(otherChosen ? inData("Gut.0001") : QString());
        QVERIFY(!BetriebOeffnen());
        QCOMPARE(ended, otherChosen ? 0 : 1);
        // The next start meets the plant opened instead, or the general template, never the
        // damaged plant again.
        QCOMPARE(readAll(inProgram("FERMO.DAT")).trimmed(),
                 otherChosen ? QByteArray("Gut.0001") : QByteArray("Stammdaten allgemein.0000"));
        QCOMPARE(readAll(inData("Kaputt.0001")), before);
        QCOMPARE(g().Betriebsdatei, otherChosen ? QStringLiteral("Gut.0001") : QStringLiteral("Kaputt.0001"));
    }

    void betriebOeffnenMalformedPlantIsDamaged()
    {
        makePlant(inData("Hof.0001"), {}, currentVersion());
        damageTable(inData("Hof.0001"), QStringLiteral("Betrieb1"));
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        makePlant(inData("Gut.0001"), {}, currentVersion());
        dlg().expectMessage(Dialogs::Answer::Cancel,
                            QStringLiteral("Die Datenbank Hof.0001 ist beschädigt und kann nicht verwendet werden."));
        dlg().expectOpenFile(inData("Gut.0001"));
        QVERIFY(!BetriebOeffnen());
    }

    void betriebOeffnenDamagedInside_data()
    {
        QTest::addColumn<QString>("seite");
        QTest::newRow("data page") << "Kunden";
        QTest::newRow("index") << "KundenAktiv";
    }
    // A page the opening itself never reads: found before any window works on the plant, said in
    // German with the plant's name and the way back, and the plant left as it is.
    void betriebOeffnenDamagedInside()
    {
        QFETCH(QString, seite);
        const QByteArray before = damagedPlant(50, seite);
        dlg().expectMessage(Dialogs::Answer::Cancel,
                            QStringLiteral("Die Datenbank Hof.0001 ist beschädigt und kann nicht verwendet werden.\n\n"
                                           "Stellen Sie den Betrieb bitte mit „Rücksichern“ aus einer Datensicherung "
                                           "wieder her, oder lassen Sie ihn mit „Reorganisieren“ neu aufbauen."));
        dlg().expectOpenFile(QString());
        QVERIFY(!BetriebOeffnen());
        QCOMPARE(dlg().pending(), 0);
        QCOMPARE(ended, 1);
        QCOMPARE(readAll(inData("Hof.0001")), before);
        // What a save or a backup meets on such a file reads in German, never in the engine's words.
        QVERIFY(DbError::fromSqlite(11, "database disk image is malformed").text.startsWith(u"Die Datenbank ist besch"));
    }

    void betriebOeffnenDamagedBehindTheChain_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("seite");
        QTest::addColumn<bool>("openElsewhere");
        QTest::newRow("version 0, data page") << 0 << "Kunden" << false;
        QTest::newRow("last step due, data page") << currentVersion() - 1 << "Kunden" << false;
        QTest::newRow("last step due, settings") << currentVersion() - 1 << "Betrieb1" << false;
        // Open on another workstation: the chain works on the plant itself meanwhile.
        QTest::newRow("in place, version 0, data page") << 0 << "Kunden" << true;
        QTest::newRow("in place, last step due, data page") << currentVersion() - 1 << "Kunden" << true;
        QTest::newRow("in place, version 0, settings") << 0 << "Betrieb1" << true;
        // A page the step does not read: only the check finds it, which the commit waits for.
        QTest::newRow("in place, last step due, an index") << currentVersion() - 1 << "Kunden.kürzel" << true;
    }
    // A plant behind the chain is upgraded in a copy, or in place, while its pages are still
    // being read: its damage is said as at any other opening, never as a failed step, and
    // neither the plant nor a copy keeps anything of the chain.
    void betriebOeffnenDamagedBehindTheChain()
    {
        QFETCH(int, version);
        QFETCH(QString, seite);
        QFETCH(bool, openElsewhere);
        const QString plant = inData("Hof.0001");
        QVERIFY(!Upgrade::createPlantAtVersion(plant, version, QStringLiteral("alt")));
        for (int i = 0; i < 300; ++i)
            QVERIFY(!Db::exec(Db::connection(QStringLiteral("alt")),
                              QStringLiteral("INSERT INTO Kunden (Name) VALUES ('Kunde %1')").arg(i)));
        Db::close(QStringLiteral("alt"));
        damageTable(plant, seite);
        const QByteArray before = readAll(plant);
        std::unique_ptr<FileLock> elsewhere;
        if (openElsewhere) {
            elsewhere = std::make_unique<FileLock>(FileLock::lockFileFor(QFileInfo(plant).absoluteFilePath()));
            QCOMPARE(elsewhere->lock(FileLock::Mode::Shared), FileLock::Result::Locked);
        }
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        dlg().expectMessage(Dialogs::Answer::Cancel,
                            QStringLiteral("Die Datenbank Hof.0001 ist beschädigt und kann nicht verwendet werden."));
        dlg().expectOpenFile(QString());
        QVERIFY(!BetriebOeffnen());
        QVERIFY(!QFileInfo::exists(plant + QStringLiteral("-journal")));
        QCOMPARE(dlg().pending(), 0);
        QCOMPARE(std::count_if(dlg().shown().cbegin(), dlg().shown().cend(),
                               [](const auto &s) { return s.kind == u"message"; }),
                 1);
        QCOMPARE(ended, 1);
        QCOMPARE(readAll(plant), before);
        QVERIFY(Files::findNoCase(File::temporaryFolder(), QStringLiteral("ANPASSUNG.SIC")).isEmpty());
    }

    // A plant found sound is not read page by page again while it stays as it was; a damage
    // written into it afterwards, in place and under its old size, is found all the same.
    void betriebOeffnenSoundPlantDamagedLater()
    {
        makePlant(inData("Hof.0001"), {"INSERT INTO Kunden VALUES (1, 0)"}, currentVersion());
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        QVERIFY(BetriebOeffnen());
        PlantDb::schliessen();
        QVERIFY(BetriebOeffnen());
        PlantDb::schliessen();
        const qint64 groesse = QFileInfo(inData("Hof.0001")).size();
        damageTable(inData("Hof.0001"), QStringLiteral("Kunden"));
        QCOMPARE(QFileInfo(inData("Hof.0001")).size(), groesse);
        dlg().expectMessage(Dialogs::Answer::Cancel, QStringLiteral("Die Datenbank Hof.0001 ist beschädigt"));
        dlg().expectOpenFile(QString());
        QVERIFY(!BetriebOeffnen());
        QCOMPARE(dlg().pending(), 0);
        QCOMPARE(ended, 1);
    }

    void startCheckAfterASession_data()
    {
        QTest::addColumn<QString>("danach");
        QTest::addColumn<bool>("geprueft");
        QTest::newRow("the program's own clean session") << "nichts" << false;
        QTest::newRow("changed by another program") << "fremd" << true;
        QTest::newRow("copied over") << "kopie" << true;
        QTest::newRow("left without a close (a crash)") << "absturz" << true;
        QTest::newRow("a damage met during the session") << "schaden" << true;
    }
    // The whole-file check of the next opening after a session in which the program saved: left
    // out only where nothing but the program's own clean session changed the file.
    void startCheckAfterASession()
    {
        QFETCH(QString, danach);
        QFETCH(bool, geprueft);
        makePlant(inData("Hof.0001"), {"INSERT INTO Kunden VALUES (1, 0)"}, currentVersion());
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        QVERIFY(BetriebOeffnen());
        // A day's saves.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!Db::exec(PlantDb::plantDatabase(), "UPDATE Kunden SET aktiv = ?", {i}));
        if (danach == u"schaden")
            DbError::fromSqlite(11, QStringLiteral("database disk image is malformed"));
        if (danach == u"absturz")
            Db::setConnectionObserver({});
        PlantDb::schliessen();
        if (danach == u"fremd") {
            QVERIFY(!Db::openExisting(inData("Hof.0001"), "fremd"));
            QVERIFY(!Db::exec(Db::connection("fremd"), "UPDATE Kunden SET aktiv = 7"));
            Db::close("fremd");
        } else if (danach == u"kopie") {
            QVERIFY(QFile::copy(inData("Hof.0001"), inData("Kopie.0001")));
            QVERIFY(QFile::remove(inData("Hof.0001")));
            QVERIFY(QFile::rename(inData("Kopie.0001"), inData("Hof.0001")));
        }
        Mitschrift mitschrift;
        DbError e;
        const QSqlDatabase db = PlantDb::plantDatabase(&e);
        QVERIFY(!e);
        QVERIFY(!PlantCheck::soundPlant(db, PlantDb::pfad(), &mitschrift));
        QCOMPARE(!mitschrift.texte.isEmpty(), geprueft);
        // The check found the file sound: the next opening after a clean close leaves it out.
        PlantDb::schliessen();
        mitschrift.texte.clear();
        QVERIFY(!PlantCheck::soundPlant(PlantDb::plantDatabase(), PlantDb::pfad(), &mitschrift));
        QVERIFY(mitschrift.texte.isEmpty());
    }

    void betriebOeffnenDamagedOffersCompaction_data()
    {
        QTest::addColumn<QString>("seite");
        QTest::addColumn<bool>("repariert");
        QTest::newRow("index: built anew") << "KundenAktiv" << true;
        QTest::newRow("data page: left as it is") << "Kunden" << false;
    }
    // The damage message offers the compaction as one of its buttons; chosen, it compacts the
    // plant. An index comes back whole from its table and the plant opens with every row; a
    // damaged data page stays, the user is told so, and the plant is left as it was.
    void betriebOeffnenDamagedOffersCompaction()
    {
        QFETCH(QString, seite);
        QFETCH(bool, repariert);
        const QByteArray before = damagedPlant(400, seite);
        dlg().expectMessage(Dialogs::Answer::No, QStringLiteral("Die Datenbank Hof.0001 ist beschädigt"));
        if (!repariert) {
            dlg().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Die Reorganisation kann die Datenbank Hof.0001 "
                                                                    "nicht wiederherstellen"));
            // Offered again, now without the compaction; the user gives up.
            dlg().expectMessage(Dialogs::Answer::Cancel, QStringLiteral("Die Datenbank Hof.0001 ist beschädigt"));
            dlg().expectOpenFile(QString());
        }
        QCOMPARE(BetriebOeffnen(), repariert);
        QCOMPARE(dlg().pending(), 0);
        QCOMPARE(dlg().shown().first().buttons, Dialogs::Buttons::YesNoCancel);
        QCOMPARE(dlg().shown().first().buttonTexts,
                 QStringList({"&Rücksichern …", "R&eorganisieren", "&Anderer Betrieb …"}));
        QCOMPARE(ended, repariert ? 0 : 1);
        if (!repariert) {
            QCOMPARE(dlg().shown()[2].buttonTexts, QStringList({"&Rücksichern …", "&Anderer Betrieb …"}));
            QCOMPARE(readAll(inData("Hof.0001")), before);
            return;
        }
        QVERIFY(readAll(inData("Hof.0001")) != before);
        QSqlQuery q(PlantDb::plantDatabase());
        QVERIFY(!Db::query(q, "PRAGMA integrity_check"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
        QVERIFY(!Db::query(q, "SELECT count(*) FROM Kunden INDEXED BY KundenAktiv WHERE aktiv >= 0"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 400);
    }

    void reorganisierenMalformedPlantIsDamaged()
    {
        makePlant(inData("Hof.0001"), {}, currentVersion());
        damageTable(inData("Hof.0001"), QStringLiteral("Kunden"));
        const QByteArray before = readAll(inData("Hof.0001"));
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        makePlant(inData("Gut.0001"), {}, currentVersion());
        dlg().expectMessage(Dialogs::Answer::Cancel, QStringLiteral("Die Datenbank des Betriebes Hof.0001 ist "
                                                                    "beschädigt und kann nicht verwendet werden."));
        dlg().expectOpenFile(inData("Gut.0001"));
        int fehler = 0;
        DatenbankReorganisieren(fehler);
        QCOMPARE(fehler, 1);
        QCOMPARE(dlg().shown().size(), 2);
        QCOMPARE(readAll(inData("Hof.0001")), before);
    }

    void betriebOeffnenOtherError()
    {
        makePlant(inData("Hof.0001"), {}, currentVersion());
        const QString c = QStringLiteral("drop");
        QVERIFY(!Db::openExisting(inData("Hof.0001"), c));
        QVERIFY(!Db::exec(Db::connection(c), "DROP TABLE Betrieb1"));
        Db::close(c);
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        dlg().expectMessage(Dialogs::Answer::Ok, QStringLiteral(" beim Laden der Betriebseinstellungen.\n\n"));
        QVERIFY(!BetriebOeffnen());
        QVERIFY(dlg().shown().first().text.startsWith("Fehler "));
        // In German, never in the engine's words.
        QVERIFY2(dlg().shown().first().text.contains(QStringLiteral("Der Datenbank fehlt die Tabelle Betrieb1")),
                 qPrintable(dlg().shown().first().text));
    }

    // An SQLite file of another program chosen as a plant: its opening fails in German, never in
    // the engine's words.
    void betriebOeffnenForeignDatabase()
    {
        const QString c = QStringLiteral("fremd");
        QVERIFY(!Db::create(inData("Fremd.0001"), c));
        QVERIFY(!Db::exec(Db::connection(c), "CREATE TABLE Notizen (text TEXT)"));
        Db::close(c);
        g().Betriebsdatei = QStringLiteral("Fremd.0001");
        dlg().expectMessage(Dialogs::Answer::Cancel,
                            QStringLiteral("Die Datei Fremd.0001 ist kein Betrieb dieses Programms und kann nicht "
                                           "verwendet werden."));
        dlg().expectOpenFile(QString());
        BetriebOeffnen();
        QVERIFY(!dlg().shown().isEmpty());
        for (const auto &m : dlg().shown())
            QVERIFY2(!m.text.contains(QStringLiteral("no such")), qPrintable(m.text));
    }

    void betriebOeffnenMissingPlantCreatesNothing()
    {
        g().Betriebsdatei = QStringLiteral("Fehlt.0001");
        // The upgrade chain is the first to find it missing; the program then ends.
        dlg().expectMessage(Dialogs::Answer::Ok, QStringLiteral("/Fehlt.0001' kann nicht geöffnet werden."));
        dlg().expectMessage(Dialogs::Answer::No, QStringLiteral("erste Stammdatenbetrieb"));
        QVERIFY(!BetriebOeffnen());
        QCOMPARE(ended, 1);
        QVERIFY(!QFile::exists(inData("Fehlt.0001")));
    }

    void kennwortAbfragen_data()
    {
        QTest::addColumn<QString>("stored"); // the plant's password; "" = none
        QTest::addColumn<QString>("working");
        QTest::addColumn<int>("promptAnswer"); // -1 = not asked, 0 = gave up, 1 = entered
        QTest::addColumn<bool>("ends");
        QTest::newRow("working password verifies") << "alt"
                                                   << "alt" << -1 << false;
        QTest::newRow("plant without password") << ""
                                                << "x" << -1 << false;
        QTest::newRow("prompt, entered") << "neu"
                                         << "x" << 1 << false;
        QTest::newRow("prompt, gave up") << "neu"
                                         << "x" << 0 << true;
    }
    void kennwortAbfragen()
    {
        QFETCH(QString, stored);
        QFETCH(QString, working);
        QFETCH(int, promptAnswer);
        QFETCH(bool, ends);
        QString panel;
        upcalls().showModal = [&](QDialog &d) {
            auto *frm = qobject_cast<keingabe *>(&d);
            QVERIFY(frm);
            panel = frm->pana->text();
            if (promptAnswer == 1) {
                frm->txt1->setText(stored);
                frm->cmd1_Click();
            } else {
                d.reject();
            }
        };
        if (promptAnswer == 0)
            dlg().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Sie haben die Kennworteingabe unterbrochen."));
        QString kennwort = working;
        const QString form = stored.isEmpty() ? QString() : Kennwort::KennwortHashBilden(stored);
        KennwortAbfragen(QStringLiteral("Hof Meier.0001"), form, kennwort);
        QCOMPARE(panel, promptAnswer < 0 ? QString() : QStringLiteral(" Betrieb: Hof Meier"));
        QCOMPARE(ended, ends ? 1 : 0);
        if (promptAnswer == 1)
            QCOMPARE(g().BetriebKennwort, stored);
    }

    // --- Compaction ----------------------------------------------------------------------
    void reorganisierenKeepsRowsAndShrinks()
    {
        const QString plant = inData("Hof.0001");
        makePlant(plant, {"CREATE TABLE Ballast (t TEXT)"}, currentVersion());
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
        QVERIFY(PlantDb::plantDatabase().isOpen());

        int fehler = -1;
        {
            // The box tells each step.
            RecordingProgressBoxes boxen;
            DatenbankReorganisieren(fehler);
            QCOMPARE(boxen.log, (QStringList{"open Datenbank reorganisieren", "Datenbank kopieren 0",
                                             "Kopie prüfen 60", "Datenbank ersetzen 90", "close"}));
        }
        QCOMPARE(fehler, 0);
        QVERIFY(!Db::isOpen(PlantDb::ConnectionName));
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

    // "Abbrechen" while the copy is made: the plant stays as it was, and its copy goes.
    void reorganisierenStopped()
    {
        const QString plant = inData("Hof.0001");
        makePlant(plant, {"CREATE TABLE Ballast (t TEXT)", "INSERT INTO Ballast VALUES ('x')",
                          "DELETE FROM Ballast"},
                  currentVersion());
        g().Betriebsdatei = QStringLiteral("Hof.0001");
        const QByteArray before = readAll(plant);
        dlg().expectMessage(Dialogs::Answer::Ok,
                            QStringLiteral("Die Reorganisation wurde abgebrochen; die Datenbank ist unverändert."));
        int fehler = 0;
        {
            RecordingProgressBoxes boxen;
            boxen.stopAt = QStringLiteral("Datenbank kopieren");
            DatenbankReorganisieren(fehler);
            QCOMPARE(boxen.log.last(), QStringLiteral("close"));
            QVERIFY(!boxen.log.contains(QStringLiteral("Datenbank ersetzen 90")));
        }
        QCOMPARE(dlg().pending(), 0);
        QCOMPARE(fehler, 1);
        QCOMPARE(ended, 0);
        QCOMPARE(readAll(plant), before);
        QCOMPARE(QDir(env->dataDir()).entryList(QDir::Files), QStringList{"Hof.0001"});
    }

    void reorganisierenFailureLeavesThePlant()
    {
        const QString plant = inData("Hof.0001");
        makePlant(plant, {"INSERT INTO Kunden VALUES (1, -1)"}, currentVersion());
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

    void reorganisierenDamagedPlant()
    {
        writeFile(inData("Kaputt.0001"), QByteArray(4096, 'x'));
        g().Betriebsdatei = QStringLiteral("Kaputt.0001");
        dlg().expectMessage(Dialogs::Answer::Cancel, QStringLiteral("Die Datenbank des Betriebes Kaputt.0001 ist "
                                                                    "beschädigt und kann nicht verwendet werden."));
        dlg().expectOpenFile(QString());
        int fehler = 0;
        DatenbankReorganisieren(fehler);
        QCOMPARE(fehler, 1);
        QCOMPARE(ended, 1);
        QCOMPARE(readAll(inData("Kaputt.0001")), QByteArray(4096, 'x'));
        QVERIFY(!DateiVorhanden(env->dataDir(), "DATEN.SIC"));
    }
};

QTEST_MAIN(tst_betrieboeffnen)
#include "tst_betrieboeffnen.moc"
