/*
 * Deletes journal records by real mouse clicks and then checks what is left in the database, in
 * the picture folder and as the current record. Before each data row init() builds the records and
 * refills the folder; loeschen() may then add a lock, opens the window, clicks the rows and
 * presses the button. The dialog answers have to be queued before that press, and cleanup() checks
 * that none is left over. bildnamen() needs no window and calls the naming functions of
 * JournalLoeschen directly.
 */
#include "journalfixture.h"

#include "documents/journalloeschen.h"
#include "platform/dialogs.h"

#include <QPushButton>

// The journal's delete command on a real plant: each kind with its dependants, the current
// record and the rows selected in the grid, a refusal and another failure part-way through the
// selection, the picture files of a weighing.
class tst_journalloeschen : public QObject
{
    Q_OBJECT

    std::unique_ptr<JournalAnlage> anlage;
    // Unlike anlage, this folder is shared by all tests and rows of the class, so init() has to
    // empty it each time.
    QTemporaryDir bilder;

    int zahl(const QString &sql) const { return anlage->wert(sql).toInt(); }
    qint64 beleg(int nummer, int positionen)
    {
        anlage->exec(
            QStringLiteral("INSERT INTO \"Vorgänge\" (Art, nummer, Datum1, Aktiv) VALUES (1, ?, '20240601', 1)"),
            {nummer});
        // Reads back the key of the record just inserted, which relies on new records getting the
        // highest lnummer. The positions below hang on this key, not on nummer.
        const qint64 k = anlage->wert(QStringLiteral("SELECT max(lnummer) FROM \"Vorgänge\"")).toLongLong();
        for (int p = 1; p <= positionen; ++p)
            anlage->exec(QStringLiteral("INSERT INTO Bewegungen (Vorgang, position) VALUES (?, ?)"), {k, p});
        return k;
    }
    // Creates an empty file, enough because the tests look only at names and existence. A failed
    // QVERIFY marks the test as failed but leaves just this helper; the caller runs on.
    void bild(const QString &name) const
    {
        QFile f(QDir(bilder.path()).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // A click on the row of that number; with `dazu` the row is added to the selection.
    static void waehlen(vorgaenge *w, FilterGrid *grd, int nummer, bool dazu)
    {
        const QStringList n = JournalAnlage::nummern(w);
        // The place of the number in nummern() serves as the grid row, so both must have the same
        // order. A number that is not listed gives -1 and ends the helper before any click.
        const int zeile = int(n.indexOf(QString::number(nummer)));
        QVERIFY2(zeile >= 0, qPrintable(QStringLiteral("no row %1").arg(nummer)));
        const QModelIndex zelle = grd->model()->index(zeile, JournalAnlage::spalte(grd));
        // The click goes to a point in the viewport, so the row must be scrolled into view before
        // its rectangle is taken.
        grd->scrollTo(zelle);
        const QRect r = grd->visualRect(zelle);
        QTest::mouseClick(grd->viewport(), Qt::LeftButton, dazu ? Qt::ControlModifier : Qt::NoModifier, r.center());
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        anlage = std::make_unique<JournalAnlage>();
        anlage->exec(QStringLiteral("UPDATE Betrieb2 SET Journaljahr = 0, Journalmonat = 0, JournalTag = 0"));
        anlage->exec(QStringLiteral("UPDATE EinstellungenWaage SET Bildpfad = ?"), {bilder.path()});
        // Pictures that survived the previous row, such as 00003001.bmp, would otherwise still be
        // here.
        for (const QString &f : QDir(bilder.path()).entryList(QDir::Files))
            QFile::remove(QDir(bilder.path()).filePath(f));
        // Offers 201 to 203 with positions, offer 1 keeps its own.
        beleg(201, 2);
        beleg(202, 3);
        beleg(203, 10);
        // With this one, Bewegungen holds 2 + 3 + 10 + 1 = 16 positions, the total from which the
        // expected counts in loeschen_data() are worked out.
        anlage->exec(QStringLiteral("INSERT INTO Bewegungen (Vorgang, position) SELECT lnummer, 1 FROM \"Vorgänge\" "
                                    "WHERE Art = 1 AND nummer = 1"));
        // Weighing 2 with two axles of five measured points each, weighing 123456 and its
        // five-digit namesake 23456.
        const qint64 w2 = anlage->wert(QStringLiteral("SELECT lnummer FROM Wiegungen WHERE nummer = 2")).toLongLong();
        for (int achse = 1; achse <= 2; ++achse) {
            anlage->exec(QStringLiteral("INSERT INTO Gewichte (Wiegung, Achse) VALUES (?, ?)"), {w2, achse});
            const qint64 g = anlage->wert(QStringLiteral("SELECT max(lnummer) FROM Gewichte")).toLongLong();
            for (int m = 0; m < 5; ++m)
                anlage->exec(QStringLiteral("INSERT INTO MesswerteWaage (Gewicht, Messwert) VALUES (?, 0)"), {g});
        }
        anlage->exec(QStringLiteral("INSERT INTO Wiegungen (nummer, Datum, Zeit, Aktiv) VALUES (123456, '20240301', "
                                    "'080000', 1), (23456, '20240301', '090000', 1)"));
        // The names are the weighing's number, padded to five digits, followed by a picture
        // number: 000021000.bmp is 00002 and 1000. The .txt file and the picture of weighing 3
        // must survive the deletion of weighing 2. 123456001.bmp ends in 23456001.bmp, so a loose
        // match on the name would mix up those two weighings.
        for (const char *n : {"00002001.bmp", "00002100.bmp", "00002101.bmp", "000021000.bmp", "00002001.txt",
                              "00003001.bmp", "123456001.bmp", "23456001.bmp"})
            bild(QString::fromLatin1(n));
        // Contract 1 with two positions.
        const qint64 v = anlage->wert(QStringLiteral("SELECT lnummer FROM Vertraege WHERE Nummer = 1")).toLongLong();
        anlage->exec(QStringLiteral("INSERT INTO VertraegeDetails (LNrVertrag) VALUES (?), (?)"), {v, v});
    }
    void cleanup()
    {
        // An answer still queued here means that an expected dialog never came up, which the
        // checks in loeschen() alone would not show.
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        anlage.reset();
    }

    void loeschen_data()
    {
        QTest::addColumn<QString>("knoten");
        // The numbers clicked in this order, the first alone, the others added to the selection;
        // the last one clicked is the current record.
        QTest::addColumn<QList<int>>("klicks");
        // "fk": a row elsewhere refers to offer 202; "trigger": deleting 202 fails otherwise.
        QTest::addColumn<QString>("sperre");
        QTest::addColumn<bool>("ja");
        QTest::addColumn<QString>("meldung");
        // "SQL=count", "plantFileName:NAME=0|1", "aktuell=nummer".
        QTest::addColumn<QStringList>("erwartet");

        // The limit of 201 keeps offer 1 out of this count, which therefore starts at 3. The count
        // of positions has no such limit and includes the one of offer 1.
        const QString belege = QStringLiteral("SELECT count(*) FROM \"Vorgänge\" WHERE Art = 1 AND nummer >= 201");
        const QString positionen = QStringLiteral("SELECT count(*) FROM Bewegungen");
        QTest::newRow("Angebote mit Positionen, ausgewählt und aktuell")
            << QStringLiteral("Angebote") << QList<int>{201, 203, 202} << QString() << true << QString()
            << QStringList{belege + "=0", positionen + "=1"};
        QTest::newRow("Nein löscht nichts") << QStringLiteral("Angebote") << QList<int>{201, 202} << QString() << false
                                            << QString() << QStringList{belege + "=3", positionen + "=16"};
        // 201 was clicked last, so it is the current record and goes first with its 2 positions:
        // 16 - 2 = 14. The refusal of 202 ends the run, so 203 is left although nothing refers to
        // it.
        QTest::newRow("verweigert: der erste gelöscht, der Rest bleibt ganz")
            << QStringLiteral("Angebote") << QList<int>{202, 203, 201} << QStringLiteral("fk") << true
            << QStringLiteral("verknüpfte Daten")
            << QStringList{belege + "=2", positionen + "=14", "SELECT count(*) FROM \"Vorgänge\" WHERE nummer = 201=0"};
        // Here the run continues after 202 fails: 201 and 203 go with 2 and 10 positions, and 16 -
        // 12 = 4 remain, three of 202 and one of offer 1.
        QTest::newRow("anderer Fehler: der nächste geht weiter")
            << QStringLiteral("Angebote") << QList<int>{202, 203, 201} << QStringLiteral("trigger") << true
            << QStringLiteral("nicht gelöscht")
            << QStringList{belege + "=1", positionen + "=4", "SELECT count(*) FROM \"Vorgänge\" WHERE nummer = 202=1"};
        // Gewichte and MesswerteWaage are counted whole and must end empty, as init() gave axles
        // to weighing 2 alone. Afterwards the current record is weighing 3.
        QTest::newRow("Wiegung mit Achsen, Messpunkten und Bildern")
            << QStringLiteral("Wiegungen") << QList<int>{2} << QString() << true << QString()
            << QStringList{"SELECT count(*) FROM Wiegungen WHERE nummer = 2=0",
                           "SELECT count(*) FROM Gewichte=0",
                           "SELECT count(*) FROM MesswerteWaage=0",
                           "datei:00002001.bmp=0",
                           "datei:00002100.bmp=0",
                           "datei:00002101.bmp=0",
                           "datei:000021000.bmp=0",
                           "datei:00002001.txt=1",
                           "datei:00003001.bmp=1",
                           "datei:123456001.bmp=1",
                           "aktuell=3"};
        QTest::newRow("Wiegung mit sechsstelliger Nummer")
            << QStringLiteral("Wiegungen") << QList<int>{123456} << QString() << true << QString()
            << QStringList{"SELECT count(*) FROM Wiegungen=4", "datei:123456001.bmp=0", "datei:23456001.bmp=1"};
        QTest::newRow("Vertrag mit Positionen")
            << QStringLiteral("Vertrag") << QList<int>{1} << QString() << true << QString()
            << QStringList{"SELECT count(*) FROM Vertraege=0", "SELECT count(*) FROM VertraegeDetails=0"};
    }
    void loeschen()
    {
        QFETCH(QString, knoten);
        QFETCH(QList<int>, klicks);
        QFETCH(QString, sperre);
        QFETCH(bool, ja);
        QFETCH(QString, meldung);
        QFETCH(QStringList, erwartet);
        // The lock is set up before the window opens and is never removed, because the next init()
        // starts with a new database.
        if (sperre == u"fk") {
            anlage->exec(QStringLiteral("CREATE TABLE Sperre (v INTEGER REFERENCES \"Vorgänge\"(lnummer))"));
            anlage->exec(QStringLiteral("INSERT INTO Sperre SELECT lnummer FROM \"Vorgänge\" WHERE nummer = 202"));
        } else if (sperre == u"trigger") {
            // The trigger aborts the deletion of 202 with its own error, so this failure does not
            // come from a foreign key and takes the other path.
            anlage->exec(QStringLiteral("CREATE TRIGGER sperre BEFORE DELETE ON \"Vorgänge\" WHEN old.nummer = 202 "
                                        "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
        }
        vorgaenge *w = anlage->oeffnen();
        QVERIFY(w);
        JournalAnlage::klicken(w, knoten);
        FilterGrid *grd = w->JournalGridHolen();
        QVERIFY(grd);
        for (int i = 0; i < klicks.size(); ++i)
            waehlen(w, grd, klicks[i], i > 0);
        // A click on a disabled button does nothing, and the test would then fail later with a
        // less telling message.
        QVERIFY(w->cmdloeschen->isEnabled());
        // Queued in the order in which the dialogs appear: first the question, then the failure
        // message if the row expects one.
        anlage->env.dialogs().expectMessage(ja ? Dialogs::Answer::Yes : Dialogs::Answer::No,
                                            QStringLiteral("wirklich löschen"));
        if (!meldung.isEmpty())
            anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        QTest::mouseClick(w->cmdloeschen, Qt::LeftButton);
        QCoreApplication::processEvents();
        for (const QString &e : erwartet) {
            // Only the last equals sign separates the expected value, since a query may contain
            // others: "... WHERE nummer = 201=0" splits into the query up to 201 and the value 0.
            const QString was = e.section(u'=', 0, -2);
            const QString soll = e.section(u'=', -1);
            // mid(6) cuts off "datei:". For "datei:00002001.bmp=0" the file must be gone: exists()
            // gives false, and so does the comparison of "0" with "1". Anything that is neither a
            // file nor "aktuell" is run as a query.
            if (was.startsWith(u"datei:"))
                QCOMPARE(QFile::exists(QDir(bilder.path()).filePath(was.mid(6))), soll == u"1");
            else if (was == u"aktuell")
                QCOMPARE(w->datvorgaenge->field(QStringLiteral("nummer")).toString(), soll);
            else
                QCOMPARE(anlage->wert(was).toString(), soll);
        }
    }

    // Without a picture folder nothing is named; a number above 99999 is written whole.
    void bildnamen()
    {
        QCOMPARE(JournalLoeschen::bildpraefix(123), QStringLiteral("00123"));
        QCOMPARE(JournalLoeschen::bildpraefix(123456), QStringLiteral("123456"));
        QVERIFY(JournalLoeschen::wiegebilder(QString(), 2).isEmpty());
        // After the prefix 00012, 001 and 002 count as pictures, the ending in either case. 000
        // does not, nor does 0010, a four-digit number with a leading zero. None of the files from
        // init() begins with 00012.
        bild(QStringLiteral("00012001.bmp"));
        bild(QStringLiteral("00012002.BMP"));
        bild(QStringLiteral("00012000.bmp"));
        bild(QStringLiteral("000120010.bmp"));
        QStringList namen;
        for (const QString &p : JournalLoeschen::wiegebilder(bilder.path(), 12))
            namen << QFileInfo(p).fileName();
        // Sorted so that the comparison does not depend on the order in which the folder is read.
        namen.sort();
        QCOMPARE(namen, QStringList({"00012001.bmp", "00012002.BMP"}));
    }
};

QTEST_MAIN(tst_journalloeschen)
#include "tst_journalloeschen.moc"
