// The axle-scale takeover on a plant made from a template database: each step's source rows
// against the rows it adds, falls back on or skips; whole runs through the window on a SQLite
// stand-in of the older program's database; and the older engine's reader on files it must refuse.
#include "support/recordingprogressbox.h"
#include "support/windowfixture.h"

#include "common/defaults.h"
#include "common/progress.h"
#include "common/plantdb.h"
#include "common/upcalls.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"
#include "weighing/importwaage.h"
#include "weighing/scaletakeover.h"
#include "weighing/sourcedatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

const QString Quelle = QStringLiteral("standin");

// A plant, a main window with its work area, and an empty stand-in `waage.mdb` in a folder.
struct Anlage : WindowFixture
{
    QString ordner;
    // Exit codes the program was asked to end with, in order. An empty list means the run did not
    // end the program; a list of one 0 means it ended it exactly once, with success.
    QList<int> beendet;

    explicit Anlage(const QString &datei = QStringLiteral("waage.mdb"))
        : WindowFixture({}, {.jetzt = std::nullopt, .standardwerte = false})
    {
        g().MeldungTitel2 = QStringLiteral("Titel2");
        g().MeldungTitel5 = QStringLiteral("Titel5");
        ordner = env.tempPath(QStringLiteral("Achslastwaage"));
        QDir().mkpath(ordner);
        // A DbError counts as true when something failed. The QVERIFY macros only return from the
        // function they stand in, which would leave a half-built plant behind a constructor, so a
        // failure here ends the whole test process.
        if (const DbError e = standInAnlegen(QDir(ordner).filePath(datei), Quelle))
            qFatal("stand-in: %s", qPrintable(e.text));
        buehne.haupt.resize(1000, 700);
        // Takes the place of ending the program: the code is noted and the call reports success,
        // so the test goes on and can look at the plant after a finished run. The lambda holds
        // `this` and is valid only while this Anlage lives.
        upcalls().programmBeenden = [this](int f) {
            beendet << f;
            return true;
        };
        importWaageRegistrieren();
        zeigen();
    }
    ~Anlage() override
    {
        WindowFactory::close(WindowName::ScaleTakeover);
        QCoreApplication::processEvents();
        PlantDb::schliessen();
        Db::close(Quelle);
    }

    // Runs several statements from one string, cut at each semicolon without regard to quotes, so
    // no text value in the tests' SQL may contain one. Empty parts are dropped: an empty string
    // runs nothing, and a fragment may begin with a semicolon to follow another statement, as the
    // calibration points do. A failing statement ends the test process, since results after a
    // broken setup would mean nothing.
    static void ausfuehren(const QSqlDatabase &db, const QString &sqls)
    {
        for (const QString &sql : sqls.split(u';', Qt::SkipEmptyParts))
            if (const DbError e = Db::exec(db, sql))
                qFatal("%s: %s", qPrintable(sql), qPrintable(e.text));
    }
    void quelle(const QString &sqls) const { ausfuehren(Db::connection(Quelle), sqls); }
    void betrieb(const QString &sqls) const { ausfuehren(PlantDb::plantDatabase(), sqls); }

    // Every row of a plant query: columns joined by "|", rows by " / ", Null as "NULL".
    static QString zeilen(const QString &sql, const QVariantList &werte = {})
    {
        QSqlQuery q(PlantDb::plantDatabase());
        // A query that fails gives its error text as the result. The comparison then fails and
        // shows the reason, where an empty string would look like "no rows".
        if (const DbError e = Db::query(q, sql, werte))
            return e.text;
        QStringList out;
        while (q.next()) {
            QStringList z;
            // Null has to be asked for before the conversion, because toString() turns Null into
            // an empty string and the two would look alike. The tests rely on the difference, for
            // example a street that stays NULL beside one that is empty.
            for (int i = 0; i < q.record().count(); ++i)
                z << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
            out << z.join(u'|');
        }
        return out.join(QStringLiteral(" / "));
    }
    // Highest key in the table, 0 when it is empty. stammschritt() takes it just before a step, so
    // that "Lnummer > ?" afterwards picks out the rows the step added.
    static qint64 hoechste(const QString &tabelle)
    {
        return zeilen(QStringLiteral("SELECT COALESCE(MAX(Lnummer), 0) FROM \"%1\"").arg(tabelle)).toLongLong();
    }

    // One step of the takeover on the stand-in as it stands.
    void schritt(void (ScaleTakeover::*s)()) const
    {
        SourceError e;
        // Opens the file afresh for each call, after the test has put its rows in, and closes it
        // again when the pointer goes out of scope. The takeover holds a reference to the source,
        // so it is declared later and destroyed earlier.
        const std::unique_ptr<SourceDatabase> q = SourceDatabase::oeffnen(ordner, QStringLiteral("waage.mdb"), e);
        QVERIFY2(q, qPrintable(e.text));
        // The fixture was made without default values, so they are loaded here, once the test's
        // plant rows are in place and before the takeover object is built.
        StandardwerteLaden();
        // The step is called through a member pointer, which lets one helper serve every import
        // method. No transaction is opened around it, unlike in slowSourceCounts().
        ScaleTakeover t(*q, PlantDb::plantDatabase());
        (t.*s)();
    }

    ImportWaage *oeffnen()
    {
        // The cast gives null if the factory hands back nothing or a window of another class. The
        // round of events afterwards lets the window finish opening before a test types into it or
        // clicks.
        auto *w = qobject_cast<ImportWaage *>(WindowFactory::open(WindowName::ScaleTakeover));
        QCoreApplication::processEvents();
        return w;
    }

    // `n` weighings in the stand-in, their numbers 0 to n - 1 in a shuffled order of their keys.
    void manyWeighings(int n) const
    {
        QSqlDatabase db = Db::connection(Quelle);
        // One transaction around all the inserts: SQLite would otherwise commit each row on its
        // own, which is far too slow for the 20000 rows the reading tests ask for.
        QVERIFY(db.transaction());
        QSqlQuery q(db);
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO Wiegungen (nummer, Datum, Anmerkung) VALUES (?, ?, ?)")));
        for (int i = 0; i < n; ++i) {
            // 7919 is prime, so the remainders hit each number from 0 to n - 1 exactly once as
            // long as n is not a multiple of it. With n = 20000, i = 1, 2, 3 give 7919, 15838,
            // 3757: reading by number then needs a real sort, and the sorted result can be checked
            // by its ends. The product is an int and would overflow from about n = 271000.
            q.bindValue(0, (i * 7919) % n);
            // Eight characters in the shape of a date, not necessarily a day that exists: i = 42
            // gives 20240042. That is enough for tests that only read the rows and never run the
            // readings step on them.
            q.bindValue(1, QStringLiteral("2024%1").arg(i % 9000, 4, 10, QChar(u'0')));
            q.bindValue(2, QStringLiteral("Fuhre %1").arg(i));
            QVERIFY(q.exec());
        }
        QVERIFY(db.commit());
    }

    // Counts the log lines for rows a step gave up on. Rows left out on purpose, such as number 0
    // or a number the plant already has, write no such line, and the expected count 0 in those
    // cases holds the steps to that.
    static int uebersprungen()
    {
        return int(TestEnvironment::activityLog().filter(QStringLiteral("nicht übernommen")).size());
    }

    // What a failed or refused run must leave: the plant as it was.
    QString stand() const
    {
        // The two settings flags joined into one text, then four row counts, all in one line that
        // can be compared before and after. MesswerteTM is not among them, so stopRollsBack()
        // counts that table on its own.
        return zeilen(QStringLiteral("SELECT (SELECT TalvikVerwenden || Feroviaverwenden FROM Einstellungen), "
                                     "(SELECT COUNT(*) FROM Kunden), (SELECT COUNT(*) FROM Artikel), "
                                     "(SELECT COUNT(*) FROM Wiegungen), (SELECT COUNT(*) FROM Kalibrierung)"));
    }
};

// One master-data step: source rows, plant rows before, what the step adds, log lines.
void stammspalten()
{
    // The four columns have to be declared in the order in which the rows below fill them with <<.
    // `quelle` and `betrieb` are SQL to run, `erwartet` is a result in the form zeilen() gives,
    // and `protokoll` is what uebersprungen() must count.
    QTest::addColumn<QString>("quelle");
    QTest::addColumn<QString>("betrieb");
    QTest::addColumn<QString>("erwartet");
    QTest::addColumn<int>("protokoll");
}

// A source that reads slowly, as the older engine's file does while a table is copied from it:
// first `sortMs` without a row (a statement before its first row), then `rows` rows of
// Zuordnungen a millisecond or so apart, telling its watch as the readers do.
class SlowSource : public SourceDatabase
{
public:
    // Milliseconds spent before the first row, during which the watch is told 0 rows again and
    // again.
    int sortMs = 0;
    // Number of rows delivered after that, each costing at least a millisecond.
    int rows = 0;
    // The table and column arguments do not shape the result: four values in fixed positions come
    // back for any table, fitted to the one step slowSourceCounts() runs. The numbers start at
    // 1001 and do not repeat, so no row is dropped as a second row of the same number and all of
    // them can be counted in the plant.
    SourceError alle(const QString &table, const QStringList &, const QStringList &, SourceRows &out) override
    {
        out.rows.clear();
        QElapsedTimer uhr;
        uhr.start();
        while (uhr.elapsed() < sortMs) {
            // The watch is the only way to interrupt a read. It is asked even while no row has
            // come, since otherwise a stop during a long sort would wait for the first row.
            if (!watch(table, 0))
                return SourceError::stopped();
            QTest::qSleep(1);
        }
        for (int i = 0; i < rows; ++i) {
            if (!watch(table, i)) {
                // A stopped read must hand over nothing. Rows left in `out` could be mistaken for
                // a whole, shorter table.
                out.rows.clear();
                return SourceError::stopped();
            }
            QTest::qSleep(1);
            out.rows.append(QVariantList{1001 + i, 1, QStringLiteral("Fuhre %1").arg(i), QVariant()});
        }
        return {};
    }
    // Lookups by value succeed and find nothing.
    SourceError wo(const QString &, const QStringList &, const QString &, const QVariant &, SourceRows &out) override
    {
        out.rows.clear();
        return {};
    }
};

// A box that keeps each text with its moment, and is stopped once a text `stopWhen` accepts shows.
struct TimedBox : Progress
{
    // Has to be started by the test before the first text is reported, because elapsed() on a
    // timer that never ran has no defined value.
    QElapsedTimer uhr;
    QList<std::pair<qint64, QString>> texts;
    // Left empty, it never stops the run. The test for emptiness in stopRequested() is needed
    // because calling an empty std::function throws.
    std::function<bool(const QString &)> stopWhen;
    // Moment the stop was first asked for, -1 until then. It lets the test measure how long the
    // step went on afterwards.
    qint64 stopMs = -1;
    void report(const QString &text, int) override { texts.append({uhr.elapsed(), text}); }
    // Looks only at the latest text, and the answer sticks: once stopMs is set the box goes on
    // asking for the stop whatever is shown later, as a pressed cancel button does.
    bool stopRequested() override
    {
        if (stopMs < 0 && stopWhen && !texts.isEmpty() && stopWhen(texts.last().second))
            stopMs = uhr.elapsed();
        return stopMs >= 0;
    }
};

} // namespace

// Qt Test runs the private slots as tests and pairs each with the slot of the same name plus
// `_data`. Every test builds its own Anlage, so no plant rows, messages or exit codes pass from
// one test or data row to the next. Helpers must stay outside `private slots`, or they would be
// run as tests.
class tst_importwaage : public QObject
{
    Q_OBJECT

    void stammschritt(void (ScaleTakeover::*s)(), const QString &tabelle, const QString &abfrage)
    {
        QFETCH(QString, quelle);
        QFETCH(QString, betrieb);
        Anlage a;
        a.quelle(quelle);
        a.betrieb(betrieb);
        // Taken after the test's own plant rows are in and before the step runs. The template's
        // built-in rows and those from `betrieb` therefore stay out of the result, and an expected
        // "" means that the step added nothing. `abfrage` must contain exactly one placeholder,
        // which gets this key.
        const qint64 vorher = Anlage::hoechste(tabelle);
        a.schritt(s);
        QTEST(Anlage::zeilen(abfrage, {vorher}), "erwartet");
        QTEST(Anlage::uebersprungen(), "protokoll");
    }

private slots:
    void adressen_data()
    {
        // Expected fields: number, active flag, name, name line, street, postcode and town of the
        // customer, then postcode and town of the address entry, then five assignment flags and
        // the gender joined together. "100001" therefore means supplier only, with gender 1.
        stammspalten();
        const QString a = QStringLiteral("INSERT INTO Adressen (nummer, Aktiv, Name, Anschrift1, Anschrift2) VALUES ");
        QTest::newRow("postcode and town") << a + "(5, 1, 'Hof Nord', 'Weg 1', '4020 Linz')"
                                           << ""
                                           << "5|1|Hof Nord|Hof Nord|Weg 1|4020|Linz|4020|Linz|100001" << 0;
        // The cut is at the first blank; the rest is trimmed at its ends but keeps its inner
        // blanks, so "4020   Bad  Hall " gives "4020" and "Bad  Hall". A Null street stays Null,
        // and an inactive address is taken over as inactive.
        QTest::newRow("town of several words") << a + "(5, 0, 'Hof', NULL, '4020   Bad  Hall ')"
                                               << ""
                                               << "5|0|Hof|Hof|NULL|4020|Bad  Hall|4020|Bad  Hall|100001" << 0;
        // Without a blank the whole line is the town, and the postcode becomes "0000". The next
        // case differs: a blank in first place is still a cut, so the postcode is the empty text
        // before it.
        QTest::newRow("no blank") << a + "(5, 1, 'Hof', '', 'Linz')"
                                  << ""
                                  << "5|1|Hof|Hof||0000|Linz|0000|Linz|100001" << 0;
        QTest::newRow("leading blank") << a + "(5, 1, 'Hof', '', ' Linz')"
                                       << ""
                                       << "5|1|Hof|Hof|||Linz||Linz|100001" << 0;
        // A Null town line takes the path of a line without a blank: postcode "0000" and an empty
        // town. The Null name is kept as Null in both name fields and does not cause the row to be
        // skipped.
        QTest::newRow("Null line reads as empty") << a + "(5, 1, NULL, '', NULL)"
                                                  << ""
                                                  << "5|1|NULL|NULL||0000||0000||100001" << 0;
        // None of the three has a usable number. They are left out silently, with no log line.
        QTest::newRow("number 0, negative, Null") << a + "(0, 1, 'A', '', 'x'), (-3, 1, 'B', '', 'x'), "
                                                         "(NULL, 1, 'C', '', 'x')"
                                                  << ""
                                                  << "" << 0;
        // A number the plant already uses leaves the plant's row as it is; the source's is neither
        // merged nor logged.
        QTest::newRow("number already a plant address") << a + "(5, 1, 'Neu', '', '1 A')"
                                                        << "INSERT INTO Kunden (kürzel, Name) VALUES ('5', 'Alt')"
                                                        << "" << 0;
        // The plant keeps the number as text and the match is on that text, so '05' and '5' are
        // two different addresses.
        QTest::newRow("a plant address 05 does not match 5") << a + "(5, 1, 'Neu', '', '1 A')"
                                                             << "INSERT INTO Kunden (kürzel, Name) VALUES ('05', 'Alt')"
                                                             << "5|1|Neu|Neu||1|A|1|A|100001" << 0;
        QTest::newRow("two rows, one number: the first")
            << a + "(5, 1, 'Erste', '', '1 A'), (5, 1, 'Zweite', '', '2 B')"
            << ""
            << "5|1|Erste|Erste||1|A|1|A|100001" << 0;
        // The first postcode has 11 characters and its row cannot be stored. One such row costs
        // one log line and must not end the step: the address behind it still arrives.
        QTest::newRow("postcode too long: skipped, the next taken")
            << a + "(5, 1, 'Lang', '', '12345678901 Linz'), (6, 1, 'Kurz', '', '1 A')"
            << ""
            << "6|1|Kurz|Kurz||1|A|1|A|100001" << 1;
    }
    // The address pair: the customer row and its address entry with the same fields.
    void adressen()
    {
        // The left join keeps a customer visible even without an address entry: its last two
        // address fields would read NULL and fail the comparison. A second entry for the same
        // customer would show as a second row.
        stammschritt(&ScaleTakeover::KundenImportieren, QStringLiteral("Kunden"),
                     QStringLiteral("SELECT k.kürzel, k.Aktiv, k.Name, k.Namenszeile, k.Straße, k.Plz, k.Ort, a.Plz, "
                                    "a.Ort, k.ZuordnungLieferant || k.Zuordnungkunde || k.ZuordnungMitarbeiter || "
                                    "k.zuordnungeigentuemer || k.Zuordnunginteressent || k.Geschlecht "
                                    "FROM Kunden k LEFT JOIN Adressen a ON a.Kunde = k.Lnummer "
                                    "WHERE k.Lnummer > ? ORDER BY k.Lnummer"));
    }

    void artikel_data()
    {
        // The source row supplies number, active flag and name. The fields after the two short
        // names, from the sales flag to the background colour, are values the step sets itself,
        // which is why they are equal in each expected article.
        stammspalten();
        const QString a = QStringLiteral("INSERT INTO Artikel (nummer, Aktiv, bezeichnung) VALUES ");
        // "Maissilage" is exactly the first 10 characters of the name, so both short names end
        // there. A name within that length, like "Mais" in the next case, is copied whole.
        QTest::newRow("long name: short names cut to 10")
            << a + "(12, 1, 'Maissilage vom Nordfeld 1')"
            << ""
            << "12|1|Maissilage vom Nordfeld 1|Maissilage|Maissilage|1|1|MS Sans Serif|80000|-2147483640|255" << 0;
        QTest::newRow("inactive, short name") << a + "(12, 0, 'Mais')"
                                              << ""
                                              << "12|0|Mais|Mais|Mais|1|1|MS Sans Serif|80000|-2147483640|255" << 0;
        QTest::newRow("number already a plant article")
            << a + "(12, 1, 'Neu')"
            << "INSERT INTO Artikel (kürzel, bezeichnung, Kurzbezeichnung) VALUES ('12', 'Alt', 'Alt')"
            << "" << 0;
        QTest::newRow("two rows, one number: the first")
            << a + "(12, 1, 'Erster'), (12, 1, 'Zweiter')"
            << ""
            << "12|1|Erster|Erster|Erster|1|1|MS Sans Serif|80000|-2147483640|255" << 0;
        // An article needs a name, unlike an address: Null costs the row and writes one log line,
        // and the step goes on with number 13.
        QTest::newRow("no name: skipped, the next taken")
            << a + "(12, 1, NULL), (13, 1, 'Gras')"
            << ""
            << "13|1|Gras|Gras|Gras|1|1|MS Sans Serif|80000|-2147483640|255" << 1;
    }
    void artikel()
    {
        stammschritt(&ScaleTakeover::ArtikelImportieren, QStringLiteral("Artikel"),
                     QStringLiteral("SELECT kürzel, Aktiv, bezeichnung, Kurzbezeichnung, Bezeichnungbiovorlux, "
                                    "Verkaufsartikel, Komponente, Schriftname, Schriftgröße, Schriftfarbe, "
                                    "Hintergrundfarbe FROM Artikel WHERE Lnummer > ? ORDER BY Lnummer"));
    }

    void fahrzeuge_data()
    {
        // The empty weight shows the plant's number format: decimals are kept as whole numbers of
        // ten-thousandths, so 4200.5 becomes 42005000. The same factor applies to areas,
        // distances, readings and axle weights in the tests below.
        stammspalten();
        const QString f =
            QStringLiteral("INSERT INTO Fahrzeuge (nummer, Aktiv, bezeichnung, Eigengewicht, Kennzeichen) VALUES ");
        // The five flags at the end are tractor, weigh, bill, maintain and refuel: only the first
        // two are set. The last field is empty text, not Null.
        QTest::newRow("tractor for weighing only") << f + "(5, 1, 'Traktor', 4200.5, 'W-123')"
                                                   << ""
                                                   << "5|1|Traktor|42005000|W-123|1|1|0|0|0|" << 0;
        QTest::newRow("number already a plant vehicle")
            << f + "(5, 1, 'Neu', 1, 'X')"
            << "INSERT INTO Fahrzeuge (Nummer, Bezeichnung) VALUES (5, 'Alt')"
            << "" << 0;
        // 40000 does not fit the plant's number column, so this row is logged and left out. In the
        // row behind it, the Null weight and plate arrive as Null and are not turned into 0 or
        // empty text.
        QTest::newRow("number beyond the column: skipped")
            << f + "(40000, 1, 'Riese', 1, 'X'), (6, 1, 'Klein', NULL, NULL)"
            << ""
            << "6|1|Klein|NULL|NULL|1|1|0|0|0|" << 1;
    }
    void fahrzeuge()
    {
        stammschritt(&ScaleTakeover::FahrzeugeImportieren, QStringLiteral("Fahrzeuge"),
                     QStringLiteral("SELECT Nummer, Aktiv, Bezeichnung, Eigengewicht, Kennzeichen, Zugmaschine, "
                                    "wiegen, verrechnen, warten, Tanken, TNummer FROM Fahrzeuge "
                                    "WHERE Lnummer > ? ORDER BY Lnummer"));
    }

    void schlaege_data()
    {
        stammspalten();
        const QString s =
            QStringLiteral("INSERT INTO \"Schläge\" (nummer, Aktiv, bezeichnung, \"Fläche\", Entfernung) VALUES ");
        // The source number 7 fills both number fields. The area 2.5 becomes 25000 and the
        // distance 1200 becomes 12000000; the driving time is 0.
        QTest::newRow("number also its MFA number, built-in owner")
            << s + "(7, 1, 'Nordfeld', 2.5, 1200)"
            << ""
            << "7|7|Nordfeld|1|nicht zugeordnet|25000|12000000|0" << 0;
        QTest::newRow("number already a plant field")
            << s + "(7, 1, 'Neu', 1, 1)"
            << "INSERT INTO \"Schläge\" (nummer, bezeichnung) VALUES (7, 'Alt')"
            << "" << 0;
    }
    void schlaege()
    {
        // The owner is compared inside the query with the key of the plant's built-in customer,
        // the one with Aktiv = -1. The result is 1 for a match, so the test does not depend on
        // which key the template gave that row.
        stammschritt(&ScaleTakeover::SchlaegeImportieren, QStringLiteral("Schläge"),
                     QStringLiteral("SELECT nummer, MFA, bezeichnung, Eigentümer = (SELECT Lnummer FROM Kunden "
                                    "WHERE Aktiv = -1), EigentuemerBez, Fläche, Entfernung, Fahrzeit FROM \"Schläge\" "
                                    "WHERE Lnummer > ? ORDER BY Lnummer"));
    }

    void zuordnungen_data()
    {
        stammspalten();
        const QString z = QStringLiteral("INSERT INTO Zuordnungen (nummer, Aktiv, bezeichnung) VALUES ");
        // Of two rows numbered 41 the first wins, even though they differ in name and active flag;
        // the row numbered 0 is dropped. Neither is logged.
        QTest::newRow("two rows, one number: the first") << z + "(41, 1, 'Erste'), (41, 0, 'Zweite'), (0, 1, 'Keine')"
                                                         << ""
                                                         << "41|1|Erste" << 0;
    }
    void zuordnungen()
    {
        stammschritt(&ScaleTakeover::ZuordnungenImportieren, QStringLiteral("Zuordnungen"),
                     QStringLiteral("SELECT Nummer, Aktiv, Bezeichnung FROM Zuordnungen WHERE Lnummer > ? "
                                    "ORDER BY Lnummer"));
    }

    void kalibrierung_data()
    {
        stammspalten();
        const QString k = QStringLiteral("INSERT INTO Kalibrierung (Lnummer, Aktiv, Nummer, Bezeichnung) VALUES ");
        // Begins with a semicolon because it is appended to the curve's INSERT and ausfuehren()
        // cuts there. It holds points for two source curves, 10 and 11, so a step that mixed up
        // the keys would give a curve the other one's points.
        const QString w = QStringLiteral(
            ";INSERT INTO Kalibrierungswerte (Kalibrierung, Messwert, Feuchtigkeit) VALUES (10, 1.5, 20), "
            "(10, 0.5, 30), (11, 9, 9)");
        // The points keep their source order and are not sorted by value: 1.5 and 20 come first as
        // 15000:200000, then 0.5 and 30 as 5000:300000. The point of curve 11 must not appear.
        QTest::newRow("curve with its points on the new key") << k + "(10, 1, 3, 'Silage')" + w << ""
                                                              << "3|1|Silage|15000:200000,5000:300000" << 0;
        QTest::newRow("curve without points") << k + "(10, 1, 3, 'Leer')"
                                              << ""
                                              << "3|1|Leer|NULL" << 0;
        // The source's own built-in curve, marked by Aktiv = -1, is left out together with its
        // points and without a log line, as the plant has one already.
        QTest::newRow("the source's built-in curve") << k + "(11, -1, 0, 'nicht zugeordnet')" + w << ""
                                                     << "" << 0;
        QTest::newRow("number already a plant curve")
            << k + "(10, 1, 3, 'Neu')" + w << "INSERT INTO Kalibrierung (Nummer, Bezeichnung) VALUES (3, 'Alt')"
            << "" << 0;
        // The name has 51 characters and is refused with one log line. Curve 11 behind it is still
        // taken and gets only its own point, 9 and 9 as 90000:90000; the two points of the refused
        // curve must not end up on it.
        QTest::newRow("name too long: the curve and its points skipped")
            << k + "(10, 1, 3, '" + QString(51, u'x') + "'), (11, 1, 4, 'Gras')" + w << ""
            << "4|1|Gras|90000:90000" << 1;
    }
    void kalibrierung()
    {
        // The points are sorted in an inner query before they are joined, so that the text shows
        // them in key order. A curve without points gives NULL there, since group_concat() over no
        // rows is Null.
        stammschritt(&ScaleTakeover::KalibrierungImportieren, QStringLiteral("Kalibrierung"),
                     QStringLiteral("SELECT k.Nummer, k.Aktiv, k.Bezeichnung, (SELECT group_concat(Messwert || ':' || "
                                    "Feuchtigkeit) FROM (SELECT * FROM Kalibrierungswerte w WHERE w.Kalibrierung = "
                                    "k.Lnummer ORDER BY w.Lnummer)) FROM Kalibrierung k WHERE k.Lnummer > ? "
                                    "ORDER BY k.Lnummer"));
    }

    void messwerte_data()
    {
        stammspalten();
        const QString m = QStringLiteral("INSERT INTO MesswerteTM (Datum, Zeit, Messwert, Temperatur) VALUES ");
        QTest::newRow("reading") << m + "('20240105', '081500', 12.5, 3.1)"
                                 << ""
                                 << "20240105|081500|125000|31000" << 0;
        // Guards the difference between the time '000000', a real midnight, and the single '0' of
        // the built-in reading in the next case, which is left out without a log line.
        QTest::newRow("midnight is a reading") << m + "('20240105', '000000', 1, 1)"
                                               << ""
                                               << "20240105|000000|10000|10000" << 0;
        QTest::newRow("the source's built-in reading") << m + "('0', '0', 0, 0)"
                                                       << ""
                                                       << "" << 0;
        // Four dates that fail for different reasons: empty, Null, month 13 with day 32, and one
        // digit too few. Each writes its own log line, hence 4.
        QTest::newRow("no date, or none that is one: logged")
            << m + "('', '081500', 1, 1), (NULL, '1', 1, 1), ('20241332', '1', 1, 1), ('2024010', '1', 1, 1)"
            << ""
            << "" << 4;
        // A reading counts as known when date, time and value all agree. The second row repeats
        // the first and is dropped; the third has the value 2 at the same moment and is kept.
        QTest::newRow("same date, time and value once; another value twice")
            << m + "('20240105', '081500', 1, 1), ('20240105', '081500', 1, 1), ('20240105', '081500', 2, 1)"
            << ""
            << "20240105|081500|10000|10000 / 20240105|081500|20000|10000" << 0;
        // The comparison is made in the plant's format: the source value 1 equals the stored
        // 10000. The different temperature does not make it another reading.
        QTest::newRow("a reading the plant holds") << m + "('20240105', '081500', 1, 5)"
                                                   << "INSERT INTO MesswerteTM (Datum, Zeit, Messwert) VALUES "
                                                      "('20240105', '081500', 10000)"
                                                   << "" << 0;
    }
    void messwerte()
    {
        stammschritt(&ScaleTakeover::MesswerteImportieren, QStringLiteral("MesswerteTM"),
                     QStringLiteral("SELECT Datum, Zeit, Messwert, Temperatur FROM MesswerteTM WHERE Lnummer > ? "
                                    "ORDER BY Lnummer"));
    }

    // A weighing's references against plant rows: found, not found, Null, and a source curve that
    // is not there.
    void wiegungen_data()
    {
        stammspalten();
        // A weighing names most of its partners by number, but its curve and its reading by source
        // key. Keys 50 and 60 therefore need rows in the source, through which the step gets to
        // the number 903 and the date it looks for in the plant.
        const QString w = QStringLiteral(
            "INSERT INTO Kalibrierung (Lnummer, Nummer) VALUES (50, 903);"
            "INSERT INTO MesswerteTM (Lnummer, Datum, Zeit) VALUES (60, '20240105', '081500');"
            "INSERT INTO Wiegungen (lnummer, nummer, Aktiv, Gesamtgewicht, Leergewicht, Leergewichtverwenden, "
            "Schlagnummer, Adressenummer, Adressebezeichnung, artikelnummer, artikelbezeichnung, Fahrzeug1nummer, "
            "Fahrzeug1bezeichnung, Fahrzeug1leergewicht, Zuordnungnummer, Zuordnungbezeichnung, Fkalibrierung, "
            "MesswerteTM, FTM, FTemperatur, FMesswert) VALUES ");
        const QString plant =
            QStringLiteral("INSERT INTO \"Schläge\" (nummer, bezeichnung) VALUES (904, 'Nordfeld');"
                           "INSERT INTO Kunden (kürzel, Namenszeile) VALUES ('9007', 'Hof im Betrieb');"
                           "INSERT INTO Artikel (kürzel, bezeichnung, Kurzbezeichnung) VALUES ('9003', 'Mais', 'Mais');"
                           "INSERT INTO Fahrzeuge (Nummer, Bezeichnung) VALUES (902, 'Traktor');"
                           "INSERT INTO Zuordnungen (Nummer, Bezeichnung) VALUES (901, 'Biogas');"
                           "INSERT INTO Kalibrierung (Nummer, Bezeichnung) VALUES (903, 'Silage');"
                           "INSERT INTO MesswerteTM (Datum, Zeit, Messwert) VALUES ('20240105', '081500', 1)");
        // The numbers 904, 9007, 9003, 902 and 901 lead to plant rows. The copied names show where
        // each comes from: the field's is the plant's "Nordfeld", while address, article, vehicle
        // and assignment keep the weighing's own text, such as "Hof Quelle" and not "Hof im
        // Betrieb". The net weight is 12000 - 4000 = 8000, stored as 80000000; the vehicle's 3000
        // is only copied.
        QTest::newRow("all found") << w + "(1, 8, 1, 12000, 4000, 3, 904, '9007', 'Hof Quelle', '9003', 'Mais Q', "
                                          "902, 'Traktor Q', 3000, 901, 'Biogas Q', 50, 60, 31.5, 4, 2.5)"
                                   << plant
                                   << "8|904|904|Nordfeld|9007|9007|Hof Quelle|9003|9003|Mais Q|902|902|Traktor Q|"
                                      "30000000|901|901|Biogas Q|903|20240105|315000|315000|25000|80000000|0|0|0"
                                   << 0;
        // Each reference the plant lacks goes to the built-in row with number 0, and the copies
        // follow it: "nicht zugeordnet" replaces the source's text and the vehicle weight becomes
        // 0. The source's FTM of 31.5 survives in TM as 315000, while FTM and FMesswert are 0. The
        // net weight does not depend on the references.
        QTest::newRow("none found") << w + "(1, 8, 1, 12000, 4000, 1, 1904, '19007', 'H', '19003', 'M', 1902, "
                                           "'T', 3000, 1901, 'B', 50, 60, 31.5, 4, 2.5)"
                                    << ""
                                    << "8|0|0|nicht zugeordnet|0|0|nicht zugeordnet|0|0|nicht zugeordnet|0|0|"
                                       "nicht zugeordnet|0|0|0|nicht zugeordnet|0|0|315000|0|0|80000000|0|0|0"
                                    << 0;
        // Null references end at the same built-in rows even though the plant has others. A Null
        // gross weight makes the net weight Null; it is not counted as 0, which would give a
        // negative net.
        QTest::newRow("Null references and weights")
            << w + "(1, 8, 1, NULL, 4000, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                   "NULL, 31.5, 4, 2.5)"
            << plant
            << "8|0|0|nicht zugeordnet|0|0|nicht zugeordnet|0|0|nicht zugeordnet|0|0|nicht zugeordnet|0|0|0|"
               "nicht zugeordnet|0|0|315000|0|0|NULL|0|0|0"
            << 0;
        // Key 77 has no curve in the source itself. That is a broken row and not merely an unknown
        // partner, so the weighing is logged and left out instead of falling back to the built-in
        // curve as above. Weighing 9 behind it still arrives, with 1 - 1 = 0 as its net weight.
        QTest::newRow("a curve the source lacks: skipped")
            << w + "(1, 8, 1, 1, 1, 0, 904, '9007', 'H', '9003', 'M', 902, 'T', 1, 901, 'B', 77, NULL, 1, 1, 1), "
                   "(2, 9, 1, 1, 1, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1, 1, 1)"
            << plant
            << "9|0|0|nicht zugeordnet|0|0|nicht zugeordnet|0|0|nicht zugeordnet|0|0|nicht zugeordnet|0|0|0|"
               "nicht zugeordnet|0|0|10000|0|0|0|0|0|0"
            << 1;
    }
    void wiegungen()
    {
        // The referenced row's own number (0 for a built-in row) beside the copies the weighing keeps.
        stammschritt(&ScaleTakeover::WiegungenImportieren, QStringLiteral("Wiegungen"),
                     QStringLiteral(
                         "SELECT w.nummer, (SELECT nummer FROM \"Schläge\" WHERE Lnummer = w.Schlag), w.Schlagnummer, "
                         "w.SchlagBezeichnung, (SELECT kürzel FROM Kunden WHERE Lnummer = w.Adresse), "
                         "w.Adressenummer, w.Adressebezeichnung, (SELECT kürzel FROM Artikel WHERE Lnummer = "
                         "w.artikel), w.artikelnummer, w.artikelbezeichnung, (SELECT Nummer FROM Fahrzeuge WHERE "
                         "Lnummer = w.Fahrzeug1), w.Fahrzeug1nummer, w.Fahrzeug1bezeichnung, w.Fahrzeug1leergewicht, "
                         "(SELECT Nummer FROM Zuordnungen WHERE Lnummer = w.zuordnung), w.Zuordnungnummer, "
                         "w.Zuordnungbezeichnung, (SELECT Nummer FROM Kalibrierung WHERE Lnummer = "
                         "w.Fkalibrierung), (SELECT Datum FROM MesswerteTM WHERE Lnummer = w.MesswerteTM), w.TM, "
                         "w.FTM, w.FMesswert, w.Nettogewicht, w.km, w.preis, w.idwaage FROM Wiegungen w "
                         "WHERE w.Lnummer > ? ORDER BY w.Lnummer"));
    }

    // A whole run through the window: two weighings with their axles and points, read back in the
    // order the axle grid lists them; the settings switched and the program ended.
    void ganzerLauf()
    {
        // The file is named in capitals, while the takeover asks for waage.mdb. On a
        // case-sensitive file system the run only succeeds if the name is matched without regard
        // to case.
        Anlage a(QStringLiteral("WAAGE.MDB"));
        // The rows are deliberately out of order: weighing key 20 has number 2 and key 21 number
        // 1, axle 2 is entered before axle 1, and the points of two axles alternate. Results that
        // merely followed the order of entry would differ from the expected ones.
        a.quelle(QStringLiteral(
            "INSERT INTO Einstellungen (Name) VALUES ('  Biohof Quelle  ');"
            "INSERT INTO Adressen (nummer, Aktiv, Name, Anschrift2) VALUES (9007, 1, 'Hof', '4020 Linz');"
            "INSERT INTO Artikel (nummer, Aktiv, bezeichnung) VALUES (9003, 1, 'Mais');"
            "INSERT INTO Fahrzeuge (nummer, Aktiv, bezeichnung) VALUES (902, 1, 'Traktor');"
            "INSERT INTO Kalibrierung (Lnummer, Aktiv, Nummer, Bezeichnung) VALUES (5, 1, 903, 'Silage');"
            "INSERT INTO Kalibrierungswerte (Kalibrierung, Messwert, Feuchtigkeit) VALUES (5, 1, 10);"
            "INSERT INTO MesswerteTM (Lnummer, Datum, Zeit, Messwert) VALUES (7, '20240105', '081500', 3);"
            "INSERT INTO Wiegungen (lnummer, nummer, Aktiv, Gesamtgewicht, Leergewicht, Adressenummer, "
            "artikelnummer, Fahrzeug1nummer, Fkalibrierung, MesswerteTM, FTM) VALUES "
            "(20, 2, 1, 9000, 1000, '9007', '9003', 902, 5, 7, 30), (21, 1, 1, 5000, 0, NULL, NULL, NULL, NULL, "
            "NULL, NULL);"
            "INSERT INTO Gewichte (lnummer, Wiegung, Achse, Gewicht, Messverfahren, Ok) VALUES "
            "(31, 20, 2, 4500, 20, 1), (30, 20, 1, 4400.25, 7, 0), (32, 21, 1, 5000, 0, 1);"
            "INSERT INTO Messwerte (Gewicht, status, Messwert, l1, l2, Zeit) VALUES "
            "(30, 1, 3, 0, 0, 10), (31, 0, 9, 1, 0, 5), (30, 0, 1, 1, 1, 30), (30, 1, 2, 0, 1, 20)"));
        ImportWaage *w = a.oeffnen();
        QVERIFY(w);
        // The trailing separator belongs to the test: a path typed in this way must lead to the
        // same folder.
        w->txtpfad->setText(a.ordner + u'/');
        // Answers are queued before the click, because the click returns only when the whole run
        // and its closing message are done. pending() being 0 afterwards proves that the message
        // was really shown.
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Die Datenübernahme ist abgeschlossen"));
        // Records the progress boxes opened while it exists, so it must be in place before the
        // click.
        RecordingProgressBoxes boxen;
        QTest::mouseClick(w->cmdok, Qt::LeftButton);
        QCOMPARE(a.env.dialogs().pending(), 0);
        QCOMPARE(a.beendet, QList<int>{0});
        // One box for the whole run, with a cancel that takes back the run's one transaction: the
        // opening of the source, then per step the read of its source table and its first row.
        QCOMPARE(boxen.log, (QStringList{QStringLiteral("open ") + w->windowTitle(),
                                         "Quelldatenbank öffnen 0",
                                         "Quelle lesen: Einstellungen 0",
                                         "Allgemeine Kontrolle 0",
                                         "Tabelle: Einstellungen ändern 0",
                                         "Tabelle: Kunden importieren 11",
                                         "Quelle lesen: Adressen 11",
                                         "Tabelle: Kunden importieren (1 von 1) 22",
                                         "Tabelle: Artikel importieren 22",
                                         "Quelle lesen: Artikel 22",
                                         "Tabelle: Artikel importieren (1 von 1) 33",
                                         "Tabelle: Fahrzeuge importieren 33",
                                         "Quelle lesen: Fahrzeuge 33",
                                         "Tabelle: Fahrzeuge importieren (1 von 1) 44",
                                         "Tabelle: Schlag importieren 44",
                                         "Quelle lesen: Schläge 44",
                                         "Tabelle: Zuordnung importieren 55",
                                         "Quelle lesen: Zuordnungen 55",
                                         "Tabelle: Kalibrierung importieren 66",
                                         "Quelle lesen: Kalibrierung 66",
                                         "Tabelle: Kalibrierung importieren (1 von 1) 77",
                                         "Tabelle: Messwerte importieren 77",
                                         "Quelle lesen: MesswerteTM 77",
                                         "Tabelle: Messwerte importieren (1 von 1) 88",
                                         "Tabelle: Wiegung importieren 88",
                                         "Quelle lesen: Wiegungen 88",
                                         "Tabelle: Wiegung importieren (1 von 2) 94",
                                         "close"}));
        // The blanks around the source's name are trimmed, and the label puts a single one in
        // front.
        QCOMPARE(w->panbetrieb->text(), QStringLiteral(" Biohof Quelle"));
        QCOMPARE(w->panfortschritt->text(), QStringLiteral(" Daten wurden erfolgreich importiert!"));
        QCOMPARE(Anlage::zeilen(QStringLiteral("SELECT TalvikVerwenden, Feroviaverwenden, (SELECT kamera FROM "
                                               "EinstellungenWaage) FROM Einstellungen")),
                 QStringLiteral("0|1|0"));
        // Source order by number; the first weighing's references resolved against the new rows.
        QCOMPARE(Anlage::zeilen(QStringLiteral(
                     "SELECT w.nummer, k.Namenszeile, r.bezeichnung, f.Bezeichnung, c.Bezeichnung, m.Messwert, "
                     "w.Nettogewicht FROM Wiegungen w JOIN Kunden k ON k.Lnummer = w.Adresse JOIN Artikel r ON "
                     "r.Lnummer = w.artikel JOIN Fahrzeuge f ON f.Lnummer = w.Fahrzeug1 JOIN Kalibrierung c ON "
                     "c.Lnummer = w.Fkalibrierung JOIN MesswerteTM m ON m.Lnummer = w.MesswerteTM ORDER BY "
                     "w.Lnummer")),
                 QStringLiteral("1|nicht zugeordnet|nicht zugeordnet|nicht zugeordnet|nicht zugeordnet|0|50000000 / "
                                "2|Hof|Mais|Traktor|Silage|30000|80000000"));
        // Per weighing its axles by axle number, each with its points in key order, as the grid shows them.
        QStringList achsen;
        // Axles get new keys in the plant, so the points are looked up with the key just read here
        // and not with the source's 30, 31 or 32.
        QSqlQuery q(PlantDb::plantDatabase());
        QVERIFY(q.exec(QStringLiteral("SELECT w.nummer, g.Lnummer, g.Achse, g.Gewicht, g.Messverfahren, g.Ok FROM "
                                      "Wiegungen w JOIN Gewichte g ON g.Wiegung = w.Lnummer ORDER BY w.nummer, "
                                      "g.Achse")));
        while (q.next())
            achsen << QStringLiteral("%1/%2: %3 %4 %5 [%6]")
                          .arg(q.value(0).toString(), q.value(2).toString(), q.value(3).toString(),
                               q.value(4).toString(), q.value(5).toString(),
                               Anlage::zeilen(QStringLiteral("SELECT status, Messwert, l1, l2, Zeit FROM "
                                                             "MesswerteWaage WHERE Gewicht = ? ORDER BY Lnummer"),
                                              {q.value(1)}));
        // Axle 1 of weighing 2 shows 4400.25 as 44002500 and its points with the times 10, 30, 20:
        // the order of entry, not of time. The point for axle 2 stood between them in the source
        // and must appear there alone. Weighing 1 has an axle without points, hence the empty
        // brackets.
        QCOMPARE(achsen, (QStringList{"1/1: 50000000 0 1 []",
                                      "2/1: 44002500 7 0 [1|30000|0|0|10 / 0|10000|1|1|30 / 1|20000|0|1|20]",
                                      "2/2: 45000000 20 1 [0|90000|1|0|5]"}));
    }

    // Files the reader must refuse: the general message or the one for a file that is no database,
    // no crash, the plant untouched and the window still open.
    void quelleNichtLesbar_data()
    {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QString>("meldung");
        // An empty file name tells the test not to create the folder at all. The folder and the
        // file within it fail with different numbers, 3044 and 3024, so the user can tell a wrong
        // path from a folder without the database.
        QTest::newRow("missing folder") << "" << QByteArray() << "Fehler 3044 bei der Datenübernahme.";
        QTest::newRow("missing file") << "andere.mdb" << QByteArray() << "Fehler 3024 bei der Datenübernahme.";
        QByteArray zufall(4096, '\0');
        // The fixed seed gives the same bytes on each run, so a failure can be repeated.
        QRandomGenerator zg(43);
        for (char &c : zufall)
            c = char(zg.bounded(256));
        QTest::newRow("random bytes") << "waage.mdb" << zufall
                                      << "Die Datenbank 'waage.mdb' kann nicht geöffnet werden.";
        // A Jet 4 header and nothing behind it: the catalogue cannot be read.
        QByteArray kopf(4096, '\0');
        // The length is given because the bytes contain zeros: without it the array would end at
        // the first one. Both replacements put in as many bytes as they take out, so the page
        // stays 4096 bytes long.
        kopf.replace(0, 4, QByteArray("\x00\x01\x00\x00", 4));
        kopf.replace(4, 15, "Standard Jet DB");
        // The version byte behind the signature; 1 marks Jet 4.
        kopf[0x14] = 1;
        // The file is on disk as "Waage.mdb" but the message says 'waage.mdb': it uses the name
        // the takeover asks for, not the spelling it found.
        QTest::newRow("bare Jet 4 header")
            << "Waage.mdb" << kopf << "Die Datenbank 'waage.mdb' kann nicht geöffnet werden.";
    }
    void quelleNichtLesbar()
    {
        QFETCH(QString, datei);
        QFETCH(QByteArray, inhalt);
        Anlage a(QStringLiteral("alt.db"));
        const QString ordner = a.env.tempPath(QStringLiteral("leer"));
        if (!datei.isEmpty()) {
            QDir().mkpath(ordner);
            QFile f(QDir(ordner).filePath(datei));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(inhalt);
        }
        const QString vorher = a.stand();
        ImportWaage *w = a.oeffnen();
        w->txtpfad->setText(ordner);
        QFETCH(QString, meldung);
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        // Calls the click handler directly, so the run is over when it returns.
        w->cmdok_Click();
        QCOMPARE(a.env.dialogs().pending(), 0);
        QCOMPARE(a.env.dialogs().shown().last().icon, Dialogs::Icon::Critical);
        QCOMPARE(a.stand(), vorher);
        QVERIFY(a.beendet.isEmpty());
        QVERIFY(WindowFactory::find(WindowName::ScaleTakeover));
        // Both buttons must be usable again after a refusal, so that the user can correct the path
        // and retry or close the window.
        QVERIFY(w->cmdok->isEnabled() && w->cmdabbrechen->isEnabled());
    }

    // A failure in a late step takes back everything the run wrote before it.
    void abbruchRolltZurueck_data()
    {
        // `schaden` breaks the source and `heilen` mends it, both as SQL; `meldung` is the part of
        // the message that must appear, and `schritt` what the status line shows when the run
        // ends.
        QTest::addColumn<QString>("schaden");
        QTest::addColumn<QString>("heilen");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QString>("schritt");
        // The weighings come last, so by then customers and articles have been written. That gives
        // the rollback something to take back.
        QTest::newRow("column missing") << "ALTER TABLE Wiegungen DROP COLUMN FTM"
                                        << "ALTER TABLE Wiegungen ADD COLUMN FTM REAL"
                                        << "Fehler 3265"
                                        << " Tabelle: Wiegung importieren";
        QTest::newRow("table missing") << "DROP TABLE Messwerte"
                                       << "CREATE TABLE Messwerte (lnummer INTEGER PRIMARY KEY, Gewicht INTEGER, "
                                          "status INTEGER, Messwert REAL, l1 INTEGER, l2 INTEGER, Zeit INTEGER)"
                                       << "Fehler 3078"
                                       << " Tabelle: Wiegung importieren";
        // Fails before any step has put its name in the status line, which therefore stays empty.
        QTest::newRow("no settings row") << "DELETE FROM Einstellungen"
                                         << "INSERT INTO Einstellungen (Name) VALUES ('Hof')"
                                         << "Fehler 3021"
                                         << "";
    }
    void abbruchRolltZurueck()
    {
        Anlage a;
        a.quelle(QStringLiteral("INSERT INTO Einstellungen (Name) VALUES ('Hof');"
                                "INSERT INTO Adressen (nummer, Aktiv, Name, Anschrift2) VALUES (9007, 1, 'Hof', 'x');"
                                "INSERT INTO Artikel (nummer, Aktiv, bezeichnung) VALUES (9003, 1, 'Mais');"
                                "INSERT INTO Wiegungen (lnummer, nummer) VALUES (1, 1);"
                                "INSERT INTO Gewichte (lnummer, Wiegung, Achse) VALUES (1, 1, 1)"));
        QFETCH(QString, schaden);
        a.quelle(schaden);
        // The state to return to. Comparing it after the failure is what proves the rollback: the
        // customer and the article were already inserted when the weighings failed, and their
        // counts must be back to these values.
        const QString vorher = a.stand();
        ImportWaage *w = a.oeffnen();
        w->txtpfad->setText(a.ordner);
        QFETCH(QString, meldung);
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        w->cmdok_Click();
        QCOMPARE(a.env.dialogs().pending(), 0);
        QCOMPARE(a.stand(), vorher);
        QVERIFY(a.beendet.isEmpty());
        QTEST(w->panfortschritt->text(), "schritt");
        // The same window runs again once the source is mended.
        QFETCH(QString, heilen);
        a.quelle(heilen);
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("abgeschlossen"));
        // The second run uses the same window and path. It can only finish if the failed one left
        // no open transaction on the plant and reads the source anew, with the repair in it.
        w->cmdok_Click();
        QCOMPARE(a.beendet, QList<int>{0});
        QCOMPARE(Anlage::zeilen(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE kürzel = '9007'")),
                 QStringLiteral("1"));
    }

    // "Abbrechen" in the box while the source is opened, in the first of the steps that write the
    // source's rows, while the weighings are read or written late in the run, or among the
    // readings: everything the run wrote is taken back, the program goes on, and the same window
    // runs again.
    void stopRollsBack_data()
    {
        // Beginning of the progress text at which the box asks for the stop. Texts may go on with
        // a row count and a percentage, so it is compared as a prefix.
        QTest::addColumn<QString>("stopAt");
        QTest::newRow("opening the source") << "Quelldatenbank öffnen";
        QTest::newRow("among the addresses") << "Tabelle: Kunden importieren";
        QTest::newRow("reading the weighings") << "Quelle lesen: Wiegungen";
        QTest::newRow("among the readings") << "Tabelle: Messwerte importieren";
        QTest::newRow("among the weighings") << "Tabelle: Wiegung importieren";
    }
    void stopRollsBack()
    {
        QFETCH(QString, stopAt);
        Anlage a;
        a.quelle(QStringLiteral("INSERT INTO Einstellungen (Name) VALUES ('Hof');"
                                "INSERT INTO Adressen (nummer, Aktiv, Name, Anschrift2) VALUES (9007, 1, 'Hof', 'x');"
                                "INSERT INTO Artikel (nummer, Aktiv, bezeichnung) VALUES (9003, 1, 'Mais');"
                                "INSERT INTO MesswerteTM (Lnummer, Datum, Zeit, Messwert) VALUES (7, '20240105', "
                                "'081500', 3);"
                                "INSERT INTO Wiegungen (lnummer, nummer) VALUES (1, 1), (2, 2);"
                                "INSERT INTO Gewichte (lnummer, Wiegung, Achse) VALUES (1, 1, 1)"));
        const QString vorher = a.stand();
        // Readings are counted separately because stand() does not cover them, and in the later
        // cases some have been written before the stop.
        const QString readings = Anlage::zeilen(QStringLiteral("SELECT COUNT(*) FROM MesswerteTM"));
        ImportWaage *w = a.oeffnen();
        w->txtpfad->setText(a.ordner);
        {
            // The recorder lives only in this block. With its stop text still in force, the second
            // run further down would be stopped as well.
            RecordingProgressBoxes boxen;
            boxen.stopAt = stopAt;
            a.env.dialogs().expectMessage(Dialogs::Answer::Ok,
                                          QStringLiteral("Die Datenübernahme wurde abgebrochen; der Betrieb ist "
                                                         "unverändert."));
            w->cmdok_Click();
            QCOMPARE(boxen.log.last(), QStringLiteral("close"));
            // The run went no further than the step it was stopped in.
            QCOMPARE(boxen.log[boxen.log.size() - 2].left(stopAt.size()), stopAt);
        }
        QCOMPARE(a.env.dialogs().pending(), 0);
        QCOMPARE(a.stand(), vorher);
        QCOMPARE(Anlage::zeilen(QStringLiteral("SELECT COUNT(*) FROM MesswerteTM")), readings);
        QVERIFY(a.beendet.isEmpty());
        QVERIFY(w->cmdok->isEnabled());
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("abgeschlossen"));
        w->cmdok_Click();
        QCOMPARE(a.beendet, QList<int>{0});
        // Both weighings arrive once each: the stopped run left nothing that would block or double
        // them.
        QCOMPARE(Anlage::zeilen(QStringLiteral("SELECT COUNT(*) FROM Wiegungen")), QStringLiteral("2"));
    }

    // A read of the source tells its watch the rows read so far, from inside the sort before its
    // first row on; a watch that answers false stops it with no rows given, and the source reads
    // whole again afterwards.
    void readWatchStops_data()
    {
        // The row count at which the watch answers false; -1 never does. With 0 the very first
        // call already stops the read, as 0 < 0 is false.
        QTest::addColumn<qint64>("stopAfter");
        QTest::newRow("never") << qint64(-1);
        QTest::newRow("in the sort before the first row") << qint64(0);
        QTest::newRow("among the rows") << qint64(5000);
    }
    void readWatchStops()
    {
        QFETCH(qint64, stopAfter);
        Anlage a;
        const int anzahl = 20000;
        a.manyWeighings(anzahl);
        SourceError e;
        const std::unique_ptr<SourceDatabase> quelle = SourceDatabase::oeffnen(a.ordner, QStringLiteral("waage.mdb"), e);
        QVERIFY2(quelle, qPrintable(e.text));
        QList<qint64> gesehen;
        QElapsedTimer uhr;
        qint64 laengsteLuecke = 0;
        // Reads of other tables pass without being counted. restart() gives the time since the
        // previous call, so the maximum is the longest stretch in which a cancel would have gone
        // unnoticed; the first stretch runs from uhr.start() just before the read.
        quelle->setReadWatch([&](const QString &tabelle, qint64 rows) {
            if (tabelle != u"Wiegungen")
                return true;
            gesehen << rows;
            laengsteLuecke = std::max(laengsteLuecke, uhr.restart());
            return stopAfter < 0 || rows < stopAfter;
        });
        const QStringList spalten{"nummer", "Datum", "Anmerkung"};
        SourceRows rows;
        uhr.start();
        // The table is asked for in lower case, but the watch is compared with "Wiegungen": it is
        // told the name as the source spells it. Sorting by `nummer`, whose values are shuffled
        // against the keys, puts work before the first row.
        e = quelle->alle(QStringLiteral("wiegungen"), spalten, {"nummer"}, rows);
        QVERIFY(!gesehen.isEmpty());
        // Told far more often than the box needs, whatever the table's size.
        QVERIFY2(laengsteLuecke < 250, qPrintable(QString::number(laengsteLuecke)));
        QCOMPARE(gesehen.first(), 0);
        QVERIFY(std::is_sorted(gesehen.cbegin(), gesehen.cend()));
        if (stopAfter < 0) {
            QVERIFY2(!e, qPrintable(e.text));
            QCOMPARE(rows.size(), anzahl);
            // The counts must follow the read through the table, not just report its beginning.
            QVERIFY(gesehen.last() > anzahl / 2);
        } else {
            QCOMPARE(e.kind, SourceError::Kind::Stopped);
            QCOMPARE(rows.size(), 0);
            // The watch is told every few thousand steps of the engine, some rows apart.
            QVERIFY(gesehen.last() >= stopAfter && gesehen.last() < anzahl);
            // The last count appears once only, so the watch was not called again after it had
            // answered false.
            QCOMPARE(gesehen.count(gesehen.last()), 1);
        }
        // An empty function removes the watch. Otherwise the old one would stop this second read
        // at the same count.
        quelle->setReadWatch({});
        e = quelle->alle(QStringLiteral("Wiegungen"), spalten, {"nummer"}, rows);
        QVERIFY2(!e, qPrintable(e.text));
        QCOMPARE(rows.size(), anzahl);
        // The numbers 0 to 19999 occur once each, so a complete and sorted result must begin with
        // 0 and end with 19999.
        QCOMPARE(rows[0][0].toLongLong(), 0);
        QCOMPARE(rows[anzahl - 1][0].toLongLong(), anzahl - 1);
    }

    // A source that reads slowly: the box shows the read at once, then how long it has been at
    // work while no row has come, then the rows read, a few times a second; a stop asked for
    // among them ends the step at once with nothing of it written.
    void slowSourceCounts_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("whole") << false;
        QTest::newRow("stopped among the rows") << true;
    }
    void slowSourceCounts()
    {
        QFETCH(bool, stop);
        Anlage a;
        // This test builds the takeover itself and does not go through schritt(), so it has to
        // load the default values on its own.
        StandardwerteLaden();
        const qint64 vorher = Anlage::zeilen(QStringLiteral("SELECT COUNT(*) FROM Zuordnungen")).toLongLong();
        SlowSource quelle;
        // 600 ms without a row leave time for at least one text with the elapsed seconds; 700 rows
        // of a millisecond or more leave time for several with a row count.
        quelle.sortMs = 600;
        quelle.rows = 700;
        TimedBox box;
        if (stop)
            box.stopWhen = [](const QString &text) { return text.endsWith(QStringLiteral(" Zeilen)")); };
        // In the run's one transaction, as the window runs the steps.
        TransactionGuard tx(PlantDb::plantDatabase());
        ScaleTakeover t(quelle, PlantDb::plantDatabase());
        t.setProgress(&box);
        // Started before beginStep(), which reports the step's name and thereby already needs the
        // clock.
        box.uhr.start();
        t.beginStep(QStringLiteral("Tabelle: Zuordnung importieren"), 0, 100);
        bool gestoppt = false;
        try {
            t.ZuordnungenImportieren();
        } catch (const TakeoverStopped &) {
            // A stop leaves the step as an exception and not as a return value, so the code after
            // the read, which would write rows, is not reached.
            gestoppt = true;
        }
        const qint64 ende = box.uhr.elapsed();
        QCOMPARE(gestoppt, stop);

        QStringList texte;
        qint64 laengsteRuhe = 0;
        for (qsizetype i = 0; i < box.texts.size(); ++i) {
            texte << box.texts[i].second;
            // Longest time between two texts, the span in which the box would seem to stand still.
            if (i > 0)
                laengsteRuhe = std::max(laengsteRuhe, box.texts[i].first - box.texts[i - 1].first);
        }
        const QString alle = texte.join(u'|');
        QVERIFY2(texte.size() > 4, qPrintable(alle));
        // Text 0 is the step's name and text 1 the plain read message. Text 2 must already carry
        // the elapsed time, written with a decimal comma, as in "(0,3 s)".
        QCOMPARE(texte[1], QStringLiteral("Quelle lesen: Zuordnungen"));
        static const QRegularExpression zeit(QStringLiteral("^Quelle lesen: Zuordnungen \\(\\d+,\\d s\\)$"));
        static const QRegularExpression zeilen(QStringLiteral("^Quelle lesen: Zuordnungen \\((\\d+) Zeilen\\)$"));
        QVERIFY2(zeit.match(texte[2]).hasMatch(), qPrintable(alle));
        QList<int> gezaehlt;
        for (const QString &text : std::as_const(texte))
            if (const QRegularExpressionMatch m = zeilen.match(text); m.hasMatch())
                gezaehlt << m.captured(1).toInt();
        QVERIFY2(!gezaehlt.isEmpty() && std::is_sorted(gezaehlt.cbegin(), gezaehlt.cend()), qPrintable(alle));
        QVERIFY2(laengsteRuhe < 1000, qPrintable(QString::number(laengsteRuhe)));
        // Read while the transaction is still open. An unchanged count after a stop therefore
        // means that the step had written nothing, not that a rollback has hidden it.
        const qint64 danach = Anlage::zeilen(QStringLiteral("SELECT COUNT(*) FROM Zuordnungen")).toLongLong();
        if (stop) {
            // Time from the request to the end of the step. A source read to its end before the
            // stop was noticed would show here.
            QVERIFY2(ende - box.stopMs < 1000, qPrintable(QString::number(ende - box.stopMs)));
            // The box asks for the stop at the first text with a row count, so there is exactly
            // one, and it is the last text of all.
            QCOMPARE(gezaehlt.size(), 1);
            QVERIFY2(zeilen.match(texte.last()).hasMatch(), qPrintable(alle));
            QCOMPARE(danach, vorher);
        } else {
            QVERIFY2(gezaehlt.size() >= 2, qPrintable(alle));
            QVERIFY2(texte.contains(QStringLiteral("Tabelle: Zuordnung importieren (1 von 700)")), qPrintable(alle));
            // The full 700 rows on top of those from the template: slow delivery loses none.
            QCOMPARE(danach, vorher + 700);
        }
    }

    // A source whose table breaks off in the middle (a damaged page met after the first rows):
    // the read fails and gives no rows, where the rows before the damage would have been taken
    // for the whole table.
    void readFailsMidway()
    {
        Anlage a;
        a.manyWeighings(20000);
        // The connection must be gone before the file is overwritten, so that everything is
        // written out and no open handle or cached page hides the damage.
        Db::close(Quelle);
        const QString datei = QDir(a.ordner).filePath(QStringLiteral("waage.mdb"));
        {
            QFile f(datei);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const qint64 seite = 4096;
            QVERIFY(f.size() > 40 * seite);
            // Whole-number division finds the start of the page in the middle: a file of 101 pages
            // gives page index 50, so byte 204800. The check above asks for more than 40 pages,
            // which leaves rows readable in front of the damage.
            QVERIFY(f.seek(f.size() / seite / 2 * seite));
            // A page filled with 0xff begins with a type SQLite does not know, so the engine
            // reports the file as damaged when it gets there.
            f.write(QByteArray(int(seite), '\xff'));
        }
        SourceError e;
        const std::unique_ptr<SourceDatabase> quelle = SourceDatabase::oeffnen(a.ordner, QStringLiteral("waage.mdb"), e);
        QVERIFY2(quelle, qPrintable(e.text));
        // In key order the rows come straight from the table, the damage only after some of them.
        qint64 vorher = 0;
        quelle->setReadWatch([&](const QString &, qint64 rows) {
            vorher = std::max(vorher, rows);
            return true;
        });
        SourceRows rows;
        e = quelle->alle(QStringLiteral("Wiegungen"), {"lnummer", "Anmerkung"}, {"lnummer"}, rows);
        // Makes sure the case is the intended one: rows had been read before the error, and the
        // empty result is a decision of the reader.
        QVERIFY(vorher > 0);
        // Damage must be told apart from a stop by the user, which has the kind Stopped and leads
        // to a different message.
        QCOMPARE(e.kind, SourceError::Kind::Other);
        QCOMPARE(e.number, SourceFehler::LesenFehlgeschlagen);
        QCOMPARE(rows.size(), 0);
    }

    // A plant that already holds weighings or its own curves is refused before anything is written.
    void zielBelegt_data()
    {
        QTest::addColumn<QString>("betrieb");
        QTest::newRow("a weighing") << "INSERT INTO Wiegungen (nummer) VALUES (1)";
        // The template brings its built-in curve, which does not count as the plant's own. One
        // more is enough for the refusal.
        QTest::newRow("a second curve") << "INSERT INTO Kalibrierung (Nummer, Bezeichnung) VALUES (1, 'Eigene')";
    }
    void zielBelegt()
    {
        Anlage a;
        // The source is complete, so the refusal can only come from the plant's own rows.
        a.quelle(QStringLiteral("INSERT INTO Einstellungen (Name) VALUES ('Hof');"
                                "INSERT INTO Adressen (nummer, Aktiv, Name, Anschrift2) VALUES (9007, 1, 'Hof', 'x')"));
        QFETCH(QString, betrieb);
        a.betrieb(betrieb);
        const QString vorher = a.stand();
        ImportWaage *w = a.oeffnen();
        w->txtpfad->setText(a.ordner);
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("bereits Wiegungen oder Kalibrierungen"));
        w->cmdok_Click();
        // A refusal is information for the user, where an unreadable source shows the critical
        // icon.
        QCOMPARE(a.env.dialogs().shown().last().icon, Dialogs::Icon::Information);
        QCOMPARE(a.stand(), vorher);
        QVERIFY(a.beendet.isEmpty());
        // Here the window closes itself, unlike after a failed run. The macro keeps events running
        // and checks again until it is gone.
        QTRY_VERIFY(!WindowFactory::find(WindowName::ScaleTakeover));
    }

    void keinAdministrator()
    {
        Anlage a;
        a.quelle(QStringLiteral("INSERT INTO Einstellungen (Name) VALUES ('Hof')"));
        // Set before the window is opened. The user has the full set of rights and is still
        // refused, so it is not these rights that open the takeover.
        g().Rechte = Rights(Rights::fullRights(), true, false);
        const QString vorher = a.stand();
        ImportWaage *w = a.oeffnen();
        w->txtpfad->setText(a.ordner);
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("nur Administratoren"));
        w->cmdok_Click();
        QCOMPARE(a.stand(), vorher);
        QVERIFY(a.beendet.isEmpty());
        // The label would show the source's name. It stays empty because the refusal comes before
        // anything of the source is displayed.
        QVERIFY(w->panbetrieb->text().isEmpty());
    }

    // The folder keeps its case; one trailing separator goes; a cancelled choice keeps the folder.
    void ordnerWahl()
    {
        Anlage a;
        ImportWaage *w = a.oeffnen();
        QCOMPARE(w->txtpfad->text(), QStringLiteral("C:\\Programme\\Ferovia-Achslastwaage"));
        // The chosen path has blanks around it and a separator at its end. Both go, while the
        // inner blank and the capitals stay.
        a.env.dialogs().expectChooseFolder(QStringLiteral(" /Daten/Alte Waage/ "));
        w->cmdpfad_Click();
        QCOMPARE(w->txtpfad->text(), QStringLiteral("/Daten/Alte Waage"));
        // An empty string stands for a cancelled choice. The field keeps its path, and the message
        // names it.
        a.env.dialogs().expectChooseFolder(QString());
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok,
                                      QStringLiteral("Der bisherige Pfad /Daten/Alte Waage wird weiterhin verwendet."));
        w->cmdpfad_Click();
        QCOMPARE(w->txtpfad->text(), QStringLiteral("/Daten/Alte Waage"));
        // Only one separator is removed, so of two the first remains.
        QCOMPARE(ImportWaage::ordnerAus(QStringLiteral("/a/b//")), QStringLiteral("/a/b/"));
        // Escape closes the window even while the path field has the focus.
        QTest::keyClick(w->txtpfad, Qt::Key_Escape);
        QTRY_VERIFY(!WindowFactory::find(WindowName::ScaleTakeover));
    }

    // A real file of the older program, when one is named (FERMO_WAAGE_MDB): it reads, and the run
    // ends with the success message.
    void echteDatei()
    {
        const QString datei = qEnvironmentVariable("FERMO_WAAGE_MDB");
        // QSKIP leaves the test here and marks it as skipped, so the suite runs on machines
        // without such a file.
        if (datei.isEmpty())
            QSKIP("FERMO_WAAGE_MDB names no file of the older program");
        Anlage a(QStringLiteral("alt.db"));
        const QString ordner = a.env.tempPath(QStringLiteral("echt"));
        QDir().mkpath(ordner);
        // The run works on a copy, which leaves the named file as it is and gives it the name the
        // takeover asks for, whatever it was called before.
        QVERIFY(QFile::copy(datei, QDir(ordner).filePath(QStringLiteral("waage.mdb"))));
        ImportWaage *w = a.oeffnen();
        w->txtpfad->setText(ordner);
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("abgeschlossen"));
        w->cmdok_Click();
        QCOMPARE(a.beendet, QList<int>{0});
        // Printed and not compared, because the counts depend on the file; they can be checked by
        // eye against the older program.
        qInfo("%s", qPrintable(Anlage::zeilen(QStringLiteral("SELECT (SELECT COUNT(*) FROM Wiegungen), "
                                                             "(SELECT COUNT(*) FROM Gewichte), "
                                                             "(SELECT COUNT(*) FROM MesswerteWaage)"))));
    }
};

QTEST_MAIN(tst_importwaage)
#include "tst_importwaage.moc"
