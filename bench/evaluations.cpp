// The evaluation windows: filter lists, work tables and their PDF.
#include "benchsupport.h"
#include "registry.h"

#include "common/datacontrol.h"
#include "common/defaults.h"
#include "common/file.h"
#include "common/plantdb.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "documents/journalliste.h"
#include "documents/vorgaenge1.h"
#include "documents/wiegungenfiltern.h"
#include "evaluations/ausarbeitszeit.h"
#include "evaluations/ausbetriebstagebuch.h"
#include "evaluations/auslagerbestand.h"
#include "evaluations/auspreise.h"
#include "evaluations/auswiegungen.h"
#include "evaluations/katalogliste.h"
#include "evaluations/tankungsaufbau.h"
#include "masterdata/artikel.h"
#include "masterdata/kunden.h"
#include "operations/ausvertraege.h"
#include "operations/frmanalysen.h"
#include "operations/messwerte.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/globals.h"
#include "platform/report/reportdialogs.h"
#include "platform/report/reportengine.h"
#include "reports/reporthost.h"
#include "ui/datefield.h"
#include "ui/evaluationtree.h"
#include "ui/filterlist.h"
#include "ui/windownames.h"
#include "weighing/wiegungen.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>

namespace {

// The evaluation windows stand beside the evaluation tree in a main window of its own (the
// figures before may have left the up-call on a main window that is gone), with a fresh report
// host and no progress box; its end closes the group and the plant.
struct AuswertungsBuehne
{
    // The up-call installed in the constructor hands out the address of this member, so a stage
    // must stay where it was built; the benches hold it in a unique_ptr. As a member it outlives
    // the destructor's body, so the evaluation tree is closed and the up-calls are reset while the
    // window still exists.
    QMainWindow haupt;
    AuswertungsBuehne()
    {
        ReportHost::reset();
        // The factory returns an empty pointer, which stands for "no progress box". The setting
        // belongs to the engine and not to this object, so the destructor has to put an empty
        // factory back.
        Report::ReportEngine::setProgressBoxFactory([] { return std::unique_ptr<Report::ProgressBox>(); });
        haupt.setCentralWidget(new QMdiArea);
        haupt.resize(1400, 900);
        // The lambda captures this and is called later, whenever a window asks for its main
        // window. It is valid only as long as the stage lives, which is why the destructor calls
        // resetUpcalls().
        upcalls().mainWindow = [this]() -> QWidget * { return &haupt; };
        haupt.show();
    }
    ~AuswertungsBuehne()
    {
        // The order matters: the tree is closed first, the events this leaves behind are delivered
        // while the main window and the plant are still there, then the up-calls and the report
        // host let go, and the plant is closed last. The benches destroy their evaluation window
        // at the end of an inner block, before they reset the stage.
        EvaluationTree::close();
        QCoreApplication::processEvents();
        resetUpcalls();
        ReportHost::reset();
        Report::ReportEngine::setProgressBoxFactory({});
        PlantDb::schliessen();
    }
};

// Empties the export folder and exports the window's list as PDF, as a user chooses "PDF" at the
// print button; true when exactly one PDF was written.
// The peak of memory of the last print, for the line's note.
QString druckPeak;

// The click handler is called directly and the folder is looked at as soon as it returns, so the
// result holds for a print that is finished by then. Callers time this whole function: emptying
// the folder and listing it are part of their figure, small beside the print.
bool pdfExportieren(AuswertungsDruck &w)
{
    // A PDF of an earlier run has to go first. timeMs may call this several times, and a leftover
    // file would either make the count two or hide a run that wrote nothing.
    const QDir exporte(File::inProgramFolder(File::Exporte));
    for (const QString &f : exporte.entryList(QDir::Files))
        QFile::remove(exporte.filePath(f));
    // Reset directly before the click, so that the peak leaves out what filling the tables and
    // building the window took. The text goes into druckPeak and is overwritten by each call; the
    // line printed in the end shows the last print.
    resetPeakMemory();
    w.druck->cboLL_Click(Ausgabemodus::Pdf);
    druckPeak = peakNote();
    // QDir compares name filters without regard to case unless told otherwise, so "*.PDF" finds a
    // file ending in ".pdf" as well. Zero files and two files both count as failure.
    return exporte.entryList({QStringLiteral("*.PDF")}, QDir::Files).size() == 1;
}

// A plant from a template in a program folder of its own, with the shipped report templates and
// an own report folder, as the evaluation figures print from it.
bool auswertungsordner(const QString &ordner, const QString &datei)
{
    QDir().mkpath(ordner);
    // Nothing global is touched when the template can't be opened; the callers then return 1
    // before they build a stage or install dialogs.
    if (!vorlageOeffnen(ordner, datei))
        return false;
    Globals &gl = g();
    // Both folders are set before fillFromInstallFolder is called, as vertragsauswertungBench does
    // too. The program folder is the bench's own, so the report files are put there and the
    // shipped ones stay as they are.
    gl.installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
    gl.Programmpfad = ordner;
    File::fillFromInstallFolder({File::Reporte});
    QDir(ordner).mkpath(QStringLiteral("eigene"));
    // filePath() returns the path without a closing slash, and the slash is added by hand: an
    // ordner of "/tmp/auswertung" gives "/tmp/auswertung/eigene/".
    gl.Auswertungspfad = QDir(ordner).filePath(QStringLiteral("eigene")) + u'/';
    return true;
}

// The catalogue list of fields with 20,000 rows exported as PDF from its evaluation window, as a
// user presses the print button, against the floor: the same rows read bare and one line a row
// painted on a QPdfWriter.
int evaluationBench(const QString &folder)
{
    const int rows = 20000;
    const QString ordner = QDir(folder).filePath(QStringLiteral("auswertung"));
    if (!auswertungsordner(ordner, QStringLiteral("auswertung.0001")))
        return 1;
    // Installed before the stage and the windows exist, so that a message raised while they are
    // built already goes to the silent dialogs and no run waits for a user.
    Dialogs::install(std::make_unique<StilleDialoge>());
    // Held by pointer so that the stage can be ended at a chosen moment, after the measuring and
    // before the result is judged and printed.
    auto buehne = std::make_unique<AuswertungsBuehne>();
    const QSqlDatabase db = PlantDb::plantDatabase();
    {
        // One transaction around the 20,000 inserts; without it SQLite would commit each row by
        // itself. The block also ends the guard and the query before anything is measured.
        TransactionGuard tx(db);
        QSqlQuery q(db);
        q.prepare(
            QStringLiteral("INSERT INTO \"Schläge\" (Aktiv, nummer, bezeichnung, Anmerkung) VALUES (1, ?, ?, ?)"));
        // A fixed seed gives the same rows in each run of the bench, so that figures of different
        // runs can be compared. The other benches here seed their generators with constants as
        // well.
        QRandomGenerator rng(30);
        for (int i = 1; i <= rows; ++i) {
            // Numbers run from 1001 to 21000. Three rows out of four carry a remark and the fourth
            // gets NULL: i = 3 has "Hanglage, Drainage 3", i = 4 has none. The list therefore
            // meets both filled and empty cells.
            q.bindValue(0, 1000 + i);
            q.bindValue(1, QString::fromUtf8(Words[rng.bounded(12)]) + u' ' + QString::number(rng.bounded(1000)));
            q.bindValue(2, i % 4 ? QVariant(QStringLiteral("Hanglage, Drainage %1").arg(i)) : QVariant());
            q.exec();
        }
        tx.commit();
    }
    // The widths stand in the order of the selected columns, one for each; whoever adds a column
    // to the SELECT adds a width. The file goes into the plant's folder by its own name, apart
    // from the export that pdfExportieren counts.
    const double floorMs = pdfFloorMs(
        db, QStringLiteral("SELECT nummer, bezeichnung, Anmerkung FROM \"Schläge\" WHERE Aktiv = 1 ORDER BY nummer"),
        {25, 80, 70}, QDir(ordner).filePath(QStringLiteral("floor.pdf")));

    // Starts as failure and turns to 0 only through an export that wrote its file. As each run
    // assigns it anew, the last run decides.
    int rc = 1;
    // The window is built, shown and destroyed inside the measured function, so the figure covers
    // opening the evaluation as well as printing it. The benches with larger tables build their
    // window once, outside the timing.
    const double listMs = timeMs(
        [&] {
            AusSchlaege w;
            w.show();
            QCoreApplication::processEvents();
            w.cboFilter->setCurrentIndex(0);
            rc = pdfExportieren(w) ? 0 : 1;
        },
        3);
    // Done before rc is looked at, so that the plant is closed and the up-calls are reset on the
    // failing path too.
    buehne.reset();
    if (rc) {
        std::fprintf(stderr, "the list of fields wrote no PDF\n");
        return 1;
    }
    ratioLine(QStringLiteral("list of fields to PDF"), listMs, {{QStringLiteral("floor"), floorMs}},
              QString::asprintf("(%d rows) ", rows) + druckPeak);
    return 0;
}

// The price list of 20,000 articles with three price lists through the price-list evaluation (the
// work table filled, then the list written as PDF) against a bare INSERT ... SELECT of the same
// rows plus the floor of painting them; "alle auswählen" over 20,000 grid rows, the grid read
// again, against the bare UPDATE of the same marks and the grid's rows read bare.
int stammauswertungBench(const QString &folder)
{
    const int rows = 20000;
    const QString ordner = QDir(folder).filePath(QStringLiteral("stammauswertung"));
    if (!auswertungsordner(ordner, QStringLiteral("stammauswertung.0001")))
        return 1;
    // Answers Yes to a message with Yes/No buttons and leaves the others to StilleDialoge. An
    // action that asks before it changes many rows is thereby carried out, where a refusal would
    // leave nothing to measure.
    class JaDialoge : public StilleDialoge
    {
    public:
        using Dialogs::message;
        // Declaring this override hides the other functions named message in the base classes; the
        // using-declaration above makes them callable again through this type.
        Answer message(const Message &m) override
        {
            return m.buttons == Buttons::YesNo ? Answer::Yes : StilleDialoge::message(m);
        }
    };
    Dialogs::install(std::make_unique<JaDialoge>());
    auto buehne = std::make_unique<AuswertungsBuehne>();
    const QSqlDatabase db = PlantDb::plantDatabase();
    QList<qint64> listen;
    {
        TransactionGuard tx(db);
        QSqlQuery q(db);
        for (int l = 1; l <= 3; ++l) {
            // Gives the lists 901 to 903, "Bankliste 1" to "Bankliste 3". The start of the name is
            // more than decoration: the window's lists are selected by it further down, so the two
            // places have to change together.
            Db::query(q, QStringLiteral("INSERT INTO Preislisten (Nummer, Bezeichnung, aktiv) VALUES (?, ?, 1)"),
                      {900 + l, QStringLiteral("Bankliste %1").arg(l)});
            listen << q.lastInsertId().toLongLong();
        }
        // Two prepared statements are kept side by side, one row of the first being followed by
        // three of the second. With one query object the INSERT would have to be prepared again
        // for each article.
        QSqlQuery a(db), pr(db);
        a.prepare(QStringLiteral("INSERT INTO Artikel (\"kürzel\", bezeichnung, aktiv, status, Einheit, kommapreis, "
                                 "kommamenge) VALUES (?, ?, 1, 0, 2, 2, 0)"));
        pr.prepare(QStringLiteral("INSERT INTO Preise (artikel, preisliste, preis) VALUES (?, ?, ?)"));
        QRandomGenerator rng(47);
        for (int i = 1; i <= rows; ++i) {
            // Zero-filled to six digits, "B000001" to "B020000", so that sorting as text gives the
            // same order as counting. The leading B marks the bench's own articles for the UPDATE
            // after the transaction.
            a.bindValue(0, QStringLiteral("B%1").arg(i, 6, 10, QChar(u'0')));
            a.bindValue(1, QString::fromUtf8(Words[rng.bounded(12)]) + u' ' + QString::number(rng.bounded(1000)));
            a.exec();
            const qint64 k = a.lastInsertId().toLongLong();
            // Each article gets a price in each of the three lists, 60,000 rows in total. The
            // floor joins Preise three times with inner joins, and an article lacking one price
            // would drop out of it.
            for (qint64 l : listen) {
                pr.bindValue(0, k);
                pr.bindValue(1, l);
                pr.bindValue(2, qint64(rng.bounded(1000000)) * 100);
                pr.exec();
            }
        }
        tx.commit();
    }
    // Sets the template's own articles to -1, except those whose short name begins with B. The
    // floor selects aktiv = 1 and the bare marking excludes -1, so both work on the bench's
    // articles. Rows without a short name stay as they are, since NOT LIKE on NULL is not true.
    Db::exec(db, QStringLiteral("UPDATE Artikel SET aktiv = -1 WHERE \"kürzel\" NOT LIKE 'B%'"));

    // The floor: the same rows by a bare INSERT ... SELECT, then painted.
    const double insertMs = timeMs([&] {
        TransactionGuard tx(db);
        Db::exec(db, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS BankPreise (k TEXT, b TEXT, e TEXT, p1, p2, p3)"));
        Db::exec(db, QStringLiteral("DELETE FROM BankPreise"));
        // The keys are bound from the last list to the first: p1 takes the price from "Bankliste
        // 3", p2 from "Bankliste 2", p3 from "Bankliste 1". Filling in the order of the short name
        // lets the painting read the table plainly, without sorting again.
        Db::exec(
            db,
            QStringLiteral("INSERT INTO BankPreise SELECT a.\"kürzel\", a.bezeichnung, e.kurzbezeichnung, p1.preis, "
                           "p2.preis, p3.preis FROM Artikel a JOIN Einheiten e ON e.lnummer = a.Einheit JOIN "
                           "Preise p1 ON p1.artikel = a.lnummer AND p1.preisliste = ? JOIN Preise p2 ON "
                           "p2.artikel = a.lnummer AND p2.preisliste = ? JOIN Preise p3 ON p3.artikel = a.lnummer "
                           "AND p3.preisliste = ? WHERE a.aktiv = 1 ORDER BY a.\"kürzel\""),
            {listen[2], listen[1], listen[0]});
        tx.commit();
    });
    // Has to follow the filling and use the same connection, as a TEMP table is visible only to
    // the connection that created it. The two times are added for the floor, since the evaluation
    // also fills its table first and prints then.
    const double paintMs = pdfFloorMs(db, QStringLiteral("SELECT k, b, e, p1, p2, p3 FROM BankPreise"),
                                      {22, 60, 13, 27, 27, 27}, QDir(ordner).filePath(QStringLiteral("floor.pdf")));

    int rc = 1;
    double listeMs = 0;
    double markMs = 0;
    double updateMs = 0;
    {
        AusPreise w;
        w.show();
        QCoreApplication::processEvents();
        // Goes over the entries one by one and sets the state both ways: lists that came with the
        // template are deselected, the three of the bench are selected. The comparison uses the
        // text shown, not the key.
        for (int i = 0; i < w.lstPreisliste->count(); ++i)
            w.lstPreisliste->item(i)->setSelected(w.lstPreisliste->item(i)->text().startsWith(u"Bankliste"));
        listeMs = timeMs([&] { rc = pdfExportieren(w) ? 0 : 1; }, 2);

        // Marks: each run starts from unmarked rows.
        w.tab->setCurrentIndex(1);
        QCoreApplication::processEvents();
        // Larger than any measured time, so that the first run replaces it and std::min needs no
        // special case for the start.
        markMs = updateMs = 1e100;
        for (int i = 0; i < 5; ++i) {
            // Outside the timing on purpose. The marking changes rows with Status 0 only; after
            // the first run these would be gone, and later runs would measure an UPDATE that finds
            // nothing. The same reset stands before the floor for the same reason.
            Db::exec(db, QStringLiteral("UPDATE Artikel SET status = 0"));
            QElapsedTimer t;
            t.start();
            w.cmdAktivieren_Click();
            // Nanoseconds divided by 1e6 give milliseconds, the unit timeMs returns, so that
            // ratioLine gets both figures alike.
            markMs = std::min(markMs, t.nsecsElapsed() / 1e6);
            // The floor: the same UPDATE and the rows the grid holds read again, bare.
            Db::exec(db, QStringLiteral("UPDATE Artikel SET status = 0"));
            t.restart();
            // The values are bound in the order of the text: the new Status is 1, the one looked
            // for is 0. The rows are read again right after, inside the same timing, because the
            // window's figure also contains the grid's reading.
            Db::exec(db, QStringLiteral("UPDATE Artikel SET Status = ? WHERE Status = ? AND (aktiv <> -1)"), {1, 0});
            listeBarLesen(w.dat);
            updateMs = std::min(updateMs, t.nsecsElapsed() / 1e6);
        }
    }
    // The price window was destroyed at the end of the block above, so nothing that shows the
    // plant's data is left when the stage closes the database.
    buehne.reset();
    if (rc) {
        std::fprintf(stderr, "the price list wrote no PDF\n");
        return 1;
    }
    ratioLine(QStringLiteral("price list filled and written as PDF"), listeMs,
              {{QStringLiteral("floor"), insertMs + paintMs}}, QString::asprintf("(%d articles, 3 price lists) ", rows) + druckPeak);
    ratioLine(QStringLiteral("\"alle auswählen\", grid read again"), markMs, {{QStringLiteral("bare"), updateMs}},
              QString::asprintf("(%d rows)", rows));
    return 0;
}

// The fuelling evaluation's work table: 20,000 fuellings of a year (50 vehicles, 5 pumps, one
// movement each) filled for the whole year, against a bare INSERT ... SELECT of the same values
// into a TEMP table.
int tankungsauswertungBench(const QString &folder)
{
    const int fuellings = 20000;
    const QString ordner = QDir(folder).filePath(QStringLiteral("tankungsauswertung"));
    QDir().mkpath(ordner);
    // No stage and no dialogs are needed here: the work table is filled through Tankungsaufbau
    // without a window. For that reason the plant is closed by hand further down instead of by a
    // stage's destructor.
    if (!vorlageOeffnen(ordner, QStringLiteral("tankungsauswertung.0001")))
        return 1;
    const QSqlDatabase db = PlantDb::plantDatabase();
    {
        TransactionGuard tx(db);
        QSqlQuery q(db);
        QList<qint64> fahrzeuge;
        QList<qint64> saeulen;
        for (int i = 1; i <= 50; ++i) {
            Db::query(q, QStringLiteral("INSERT INTO Kunden (kürzel, Name, Namenszeile, aktiv) VALUES (?, ?, ?, 1)"),
                      {QStringLiteral("BT%1").arg(i), QStringLiteral("Halter %1").arg(i),
                       QStringLiteral("Halter %1").arg(i)});
            // The key is taken before q is used for the vehicle, since the next statement on the
            // same query object replaces its result. Each vehicle gets an owner of its own, which
            // the evaluation's rows name.
            const qint64 halter = q.lastInsertId().toLongLong();
            Db::query(q,
                      QStringLiteral("INSERT INTO Fahrzeuge (Nummer, Bezeichnung, Eigentümer, Aktiv) VALUES (?, ?, "
                                     "?, 1)"),
                      {5000 + i, QStringLiteral("Fahrzeug %1").arg(i), halter});
            fahrzeuge << q.lastInsertId().toLongLong();
        }
        for (int i = 1; i <= 5; ++i) {
            Db::query(q, QStringLiteral("INSERT INTO Zapfsäulen (Kürzel, Bezeichnung, Aktiv) VALUES (?, ?, 1)"),
                      {QStringLiteral("Z%1").arg(i), QStringLiteral("Zapfsäule %1").arg(i)});
            saeulen << q.lastInsertId().toLongLong();
        }
        QSqlQuery v(db), b(db);
        // The five open places take date, time, pump, vehicle and Bh, in this order; kind and
        // numbers of decimals are the same for each fuelling and stand in the text. The floor
        // picks the rows by the same Art = 42.
        v.prepare(QStringLiteral("INSERT INTO Vorgänge (Art, Datum1, Zeit, Zapfsäule, Fahrzeug, Bh, kommastellenmenge, "
                                 "KommastellenPreis) VALUES (42, ?, ?, ?, ?, ?, 2, 3)"));
        b.prepare(
            QStringLiteral("INSERT INTO Bewegungen (Vorgang, Belegeart, Datum, mengeist, preis) VALUES (?, 42, ?, "
                           "?, 14590)"));
        QRandomGenerator rng(48);
        const QDate anfang(2024, 1, 1);
        for (int i = 0; i < fuellings; ++i) {
            // 2024 is a leap year: adding 0 to 365 days to January 1 reaches December 31 and no
            // further. Each row therefore lies within the two bounds given to aufbauen, and the
            // number of lines can be checked exactly.
            const QString datum = anfang.addDays(rng.bounded(366)).toString(QStringLiteral("yyyyMMdd"));
            v.bindValue(0, datum);
            // Filled with zeros to six characters, so 61234 becomes "061234". The floor sorts by
            // this column as text, and texts of unequal length would sort wrongly.
            v.bindValue(1, QStringLiteral("%1").arg(rng.bounded(240000), 6, 10, QChar(u'0')));
            v.bindValue(2, saeulen[rng.bounded(5)]);
            v.bindValue(3, fahrzeuge[rng.bounded(50)]);
            v.bindValue(4, qint64(rng.bounded(100000)) * 10000);
            v.exec();
            // Read directly after the INSERT of the fuelling and before the next one, as it ties
            // the movement to its fuelling. With exactly one movement for each, the join yields
            // one line per fuelling.
            b.bindValue(0, v.lastInsertId().toLongLong());
            b.bindValue(1, datum);
            b.bindValue(2, qint64(rng.bounded(2000000)) * 100);
            b.exec();
        }
        tx.commit();
    }
    int zeilen = 0;
    DbError fehler;
    const double fillMs = timeMs([&] {
        // The empty SqlFilter adds no condition beyond the two dates, which are inclusive here as
        // in the floor. The number of lines comes back through zeilen and an error as the return
        // value.
        fehler =
            Tankungsaufbau::aufbauen(db, SqlFilter(), QStringLiteral("20240101"), QStringLiteral("20241231"), zeilen);
    });
    // A time for a table with a different number of rows couldn't be set against the floor, so
    // anything but 20,000 lines ends the bench. The count and the error's text are printed
    // together, as either may be the cause.
    if (fehler || zeilen != fuellings) {
        std::fprintf(stderr, "the fuelling work table holds %d rows: %s\n", zeilen, qPrintable(fehler.text));
        return 1;
    }
    // Does the work a table can't be filled without: the joins, the sorting by date, time and key,
    // and the writing. As in the price list's floor, the DELETE keeps repeated runs from piling up
    // rows, and the commit lies within the time.
    const double bareMs = timeMs([&] {
        TransactionGuard tx(db);
        Db::exec(db,
                 QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS BankTankungen (Datum, K, Be, Vorname, Name, Zeile, "
                                "Fahrzeug, FahrzeugBe, Bh, Menge, Preis)"));
        Db::exec(db, QStringLiteral("DELETE FROM BankTankungen"));
        Db::exec(db,
                 QStringLiteral("INSERT INTO BankTankungen SELECT v.Datum1, z.Kürzel, z.Bezeichnung, k.Vorname, "
                                "k.Name, k.Namenszeile, f.Nummer, f.Bezeichnung, v.Bh, b.mengeist, b.preis FROM "
                                "Vorgänge v JOIN Zapfsäulen z ON z.Lnummer = v.Zapfsäule JOIN Fahrzeuge f ON "
                                "f.Lnummer = v.Fahrzeug JOIN Kunden k ON k.Lnummer = f.Eigentümer JOIN Bewegungen b "
                                "ON b.Vorgang = v.Lnummer WHERE v.Art = 42 AND v.Datum1 >= '20240101' AND "
                                "v.Datum1 <= '20241231' ORDER BY v.Datum1, v.Zeit, v.Lnummer"));
        tx.commit();
    });
    PlantDb::schliessen();
    ratioLine(QStringLiteral("fuelling work table filled"), fillMs, {{QStringLiteral("bare INSERT"), bareMs}},
              QString::asprintf("(%d fuellings)", fuellings));
    return 0;
}

// The weighing evaluation over 100,000 weighings of a year: its seven filter lists (with the
// dry-matter range and the directions) against the bare EXISTS SELECTs of the same lists; its list
// written as PDF against the bare joined SELECT of the same rows plus one painted line per row.
int wiegungsauswertungBench(const QString &folder)
{
    const int weighings = 100000;
    const QString ordner = QDir(folder).filePath(QStringLiteral("wiegungsauswertung"));
    if (!auswertungsordner(ordner, QStringLiteral("wiegungsauswertung.0001")))
        return 1;
    Dialogs::install(std::make_unique<StilleDialoge>());
    auto buehne = std::make_unique<AuswertungsBuehne>();
    const QSqlDatabase db = PlantDb::plantDatabase();
    {
        TransactionGuard tx(db);
        QSqlQuery q(db);
        // Runs an INSERT and returns the key of the new row, so that the lists below can be built
        // in one expression each. It shares q with its surroundings, so the key must be fetched
        // before the next statement, as happens here.
        const auto schluessel = [&](const QString &sql, const QVariantList &werte) {
            Db::query(q, sql, werte);
            return q.lastInsertId().toLongLong();
        };
        QList<qint64> artikel, kunden, schlaege, zuordnungen, fahrzeuge;
        for (int i = 1; i <= 200; ++i)
            artikel << schluessel(QStringLiteral("INSERT INTO Artikel (kürzel, bezeichnung, aktiv) VALUES (?, ?, 1)"),
                                  {QStringLiteral("BW%1").arg(i), QStringLiteral("Wiegeartikel %1").arg(i)});
        for (int i = 1; i <= 500; ++i)
            kunden << schluessel(
                QStringLiteral("INSERT INTO Kunden (kürzel, Name, Namenszeile, aktiv) VALUES (?, ?, ?, 1)"),
                {QStringLiteral("BW%1").arg(i), QStringLiteral("Lieferant %1").arg(i),
                 QStringLiteral("Lieferant %1").arg(i)});
        for (int i = 1; i <= 100; ++i)
            schlaege << schluessel(QStringLiteral("INSERT INTO Schläge (nummer, bezeichnung, aktiv) VALUES (?, ?, 1)"),
                                   {5000 + i, QStringLiteral("Schlag %1").arg(i)});
        for (int i = 1; i <= 20; ++i)
            zuordnungen << schluessel(
                QStringLiteral("INSERT INTO Zuordnungen (Nummer, Bezeichnung, Aktiv) VALUES (?, ?, 1)"),
                {5000 + i, QStringLiteral("Zuordnung %1").arg(i)});
        for (int i = 1; i <= 50; ++i)
            fahrzeuge << schluessel(
                QStringLiteral("INSERT INTO Fahrzeuge (Nummer, Bezeichnung, Aktiv) VALUES (?, ?, 1)"),
                {6000 + i, QStringLiteral("Fahrzeug %1").arg(i)});
        // A standard storage place of 0 means there is none. NULL is written then, since the
        // number 0 would look like a reference to a row with that key.
        const QVariant lager = g().StdLNrLagerstellen ? QVariant(g().StdLNrLagerstellen) : QVariant();
        QSqlQuery w(db);
        w.prepare(QStringLiteral(
            "INSERT INTO Wiegungen (nummer, Datum, Zeit, artikel, Adresse, Schlag, zuordnung, Lagerstelle, Fahrzeug1, "
            "Fahrzeug2, Fahrer, Richtung, Leergewichtverwenden, TM, Nettogewicht, DatumAnlage, UhrzeitAnlage, "
            "DatumAenderung, UhrzeitAenderung, FormularName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "'20240101', '120000', '20240101', '120000', 'Wiegeschein')"));
        QRandomGenerator rng(49);
        const QDate anfang(2024, 1, 1);
        for (int i = 0; i < weighings; ++i) {
            // The fifteen values stand in the order of the question marks above and are bound by
            // position, so a new column has to be added at the same place in both. In a braced
            // list C++ evaluates the elements from left to right; the random numbers are therefore
            // drawn in a fixed order and the seed gives the same rows again.
            const QVariantList werte{i + 1,
                                     anfang.addDays(rng.bounded(366)).toString(QStringLiteral("yyyyMMdd")),
                                     QStringLiteral("%1").arg(rng.bounded(240000), 6, 10, QChar(u'0')),
                                     artikel[rng.bounded(200)],
                                     kunden[rng.bounded(500)],
                                     schlaege[rng.bounded(100)],
                                     zuordnungen[rng.bounded(20)],
                                     lager,
                                     fahrzeuge[rng.bounded(50)],
                                     fahrzeuge[rng.bounded(50)],
                                     kunden[rng.bounded(500)],
                                     rng.bounded(2),
                                     1 + rng.bounded(2),
                                     qint64(200000 + rng.bounded(300000)),
                                     qint64(rng.bounded(30000)) * 10000};
            for (int c = 0; c < werte.size(); ++c)
                w.bindValue(c, werte[c]);
            w.exec();
        }
        tx.commit();
    }

    // The floor of what the filter lists show: per list the rows named by a weighing of the year,
    // read bare (one SELECT of the master rows whose key the year's weighings name), then the dry
    // matter's bounds and whether each direction occurs, as the fields below the lists show them.
    const auto listenBar = [&] {
        // Table, text column and reference come from the descriptions in Wiegungsauswahl, so the
        // floor follows when a list is added or changed there. The count of 7 in the printed note
        // is written by hand and doesn't follow.
        for (const Wiegungsauswahl::Liste &l : Wiegungsauswahl::listen())
            drain(db,
                  QStringLiteral("SELECT k.lnummer, k.%2 FROM %1 k WHERE k.lnummer IN (SELECT m.%3 FROM Wiegungen m "
                                 "WHERE m.%3 IS NOT NULL AND m.Datum >= ? AND m.Datum <= ?) ORDER BY k.%2, "
                                 "k.lnummer")
                      .arg(Db::quotedName(QString::fromUtf8(l.tabelle)),
                           Db::quotedName(QString::fromUtf8(l.textSpalte)),
                           Db::quotedName(QString::fromUtf8(l.referenz))),
                  {QStringLiteral("20240101"), QStringLiteral("20241231")});
        drain(db, QStringLiteral("SELECT min(TM), max(TM) FROM Wiegungen WHERE Datum >= ? AND Datum <= ?"),
              {QStringLiteral("20240101"), QStringLiteral("20241231")});
        // One query for each direction, ended by LIMIT 1 at the first weighing found: the question
        // is whether the direction occurs, not how often.
        for (int richtung : {1, 0})
            drain(db,
                  QStringLiteral("SELECT 1 FROM Wiegungen WHERE Richtung = ? AND Datum >= ? AND Datum <= ? LIMIT 1"),
                  {richtung, QStringLiteral("20240101"), QStringLiteral("20241231")});
    };
    // LEFT JOINs, as a weighing may lack a reference. The rows above never fill Fahrzeug3 and may
    // have no storage place; inner joins would drop such weighings, and fewer rows would be
    // painted than the evaluation prints.
    const double paintMs = pdfFloorMs(
        db,
        QStringLiteral("SELECT w.Datum, w.nummer, k.Namenszeile, a.bezeichnung, f.Bezeichnung, w.Nettogewicht, "
                       "w.TM FROM Wiegungen w LEFT JOIN Kunden k ON k.Lnummer = w.Adresse LEFT JOIN Artikel a "
                       "ON a.Lnummer = w.artikel LEFT JOIN Fahrzeuge f ON f.Lnummer = w.Fahrzeug1 LEFT JOIN "
                       "Schläge s ON s.Lnummer = w.Schlag LEFT JOIN Zuordnungen z ON z.Lnummer = w.zuordnung "
                       "LEFT JOIN Lagerstellen l ON l.Lnummer = w.Lagerstelle LEFT JOIN Fahrzeuge f1 ON "
                       "f1.Lnummer = w.Fahrzeug2 LEFT JOIN Fahrzeuge f2 ON f2.Lnummer = w.Fahrzeug3 LEFT JOIN "
                       "Einheiten e ON e.Lnummer = a.Einheit WHERE w.Datum >= '20240101' AND w.Datum <= "
                       "'20241231' ORDER BY w.Datum, w.Zeit"),
        {20, 14, 40, 38, 28, 20, 15}, QDir(ordner).filePath(QStringLiteral("floor.pdf")));

    int rc = 1;
    double listenMs = 0, listenBareMs = 0;
    double pdfMs = 0;
    {
        AusWiegungen w;
        w.show();
        QCoreApplication::processEvents();
        // Both bounds are set before the measuring, so the lists cover the same year as the dates
        // bound in the floor. A changed period has to be changed in the SELECTs too.
        w.txtDatumVon->setValue(QStringLiteral("20240101"));
        w.txtDatumBis->setValue(QStringLiteral("20241231"));
        // The window and the floor take turns, the best of five each, as the two read the same
        // rows and the machine's load would tell them apart otherwise. The window keeps its lists
        // while nothing is written; a row written before each of its runs (into a table of the
        // bench's own) makes it read them, as the floor does every time.
        Db::exec(db, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS benchWritten (x)"));
        listenMs = listenBareMs = 1e100;
        for (int lauf = 0; lauf < 5; ++lauf) {
            Db::exec(db, QStringLiteral("INSERT INTO temp.benchWritten VALUES (1)"));
            listenMs = std::min(listenMs, timeMs([&] { w.FilterlistenFuellen(); }, 1));
            listenBareMs = std::min(listenBareMs, timeMs(listenBar, 1));
        }
        // Printed once only, after the lists have been filled several times; by then the window
        // holds the year's lists and the figure is that of the print.
        pdfMs = timeMs([&] { rc = pdfExportieren(w) ? 0 : 1; }, 1);
    }
    buehne.reset();
    if (rc) {
        std::fprintf(stderr, "the weighing evaluation wrote no PDF\n");
        return 1;
    }
    ratioLine(QStringLiteral("weighing evaluation, filter lists"), listenMs,
              {{QStringLiteral("bare SELECT"), listenBareMs}}, QString::asprintf("(%d weighings, 7 lists)", weighings));
    ratioLine(QStringLiteral("weighing evaluation to PDF"), pdfMs, {{QStringLiteral("floor"), paintMs}},
              QString::asprintf("(%d weighings) ", weighings) + druckPeak);
    return 0;
}

// The grouped contract evaluation of 2,000 positions (100 contracts of 50 suppliers over 200
// fields in 10 cadastral communities) with 100,000 weighings of the year, exported to PDF through
// the evaluation window and the report engine, against one bare grouped SELECT of the same lines
// and sums painted line by line on a QPdfWriter.
int vertragsauswertungBench(const QString &folder)
{
    // The program folder stands beside the plant here, not around it: the plant is opened in the
    // folder given, while the texts and the reports go into "auswertungprogramm". The other
    // printing benches use one folder for both.
    const QString programm = folder + QStringLiteral("/auswertungprogramm");
    QDir().mkpath(programm);
    // QFile::copy doesn't overwrite. If the folder already holds a texte.db, the call returns
    // false, and the file there goes on being used.
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(programm).filePath(QStringLiteral("texte.db")));
    Dialogs::install(std::make_unique<StilleDialoge>());
    // Must stand before the folders are set, as a reset afterwards would take them away again.
    resetGlobals();
    resetUpcalls();
    g().Programmpfad = programm;
    g().installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
    File::fillFromInstallFolder({File::Reporte});
    if (!vorlageOeffnen(folder, QStringLiteral("vertragsauswertung.0001")))
        return 1;
    // Called once the plant is open and before the rows are written, because the seed puts
    // g().StdLNrEinheiten and g().StdLNrSorten into the contracts and their positions.
    StandardwerteLaden();
    // This bench builds no AuswertungsBuehne, so the dialogs of the reports and the progress box
    // are switched off by hand, and given back by hand at the end.
    Report::ReportDialogs::install(std::make_unique<NoDialogs>());
    Report::ReportEngine::setProgressBoxFactory([] { return std::unique_ptr<Report::ProgressBox>(); });
    const QSqlDatabase db = PlantDb::plantDatabase();
    QRandomGenerator rng(40);
    QList<qint64> lieferanten, schlaege;
    qint64 kultur = 0;
    {
        TransactionGuard tx(db);
        QSqlQuery q(db);
        Db::query(q, QStringLiteral("insert into Artikel (aktiv, \"kürzel\", bezeichnung, BezeichnungVertrag, "
                                    "ZuordnungVertrag) values (1, 'SM', 'Silomais', 'Silomais', 1)"));
        // The one crop of the bench. Contracts and weighings both refer to this key, and the sums
        // of the weighings find their contract by article, field and supplier.
        kultur = q.lastInsertId().toLongLong();
        for (int i = 0; i < 50; ++i) {
            Db::query(q,
                      QStringLiteral("insert into Kunden (aktiv, status, \"Kürzel\", Namenszeile, ZuordnungLieferant, "
                                     "\"Straße\", Plz, Ort) values (1, 0, ?, ?, 1, 'Weg 1', '4020', 'Linz')"),
                      {QStringLiteral("L%1").arg(i), QStringLiteral("Lieferant %1").arg(i, 2, 10, QChar(u'0'))});
            lieferanten << q.lastInsertId().toLongLong();
        }
        for (int k = 0; k < 10; ++k) {
            Db::query(q,
                      QStringLiteral("insert into Katastralgemeinde (Status, Aktiv, Nummer, Bezeichnung) values (0, 1, "
                                     "?, ?)"),
                      {k + 1, QStringLiteral("Gemeinde %1").arg(k)});
            const qint64 kg = q.lastInsertId().toLongLong();
            for (int f = 0; f < 20; ++f) {
                // Fields are numbered through over the communities: k = 3 and f = 4 give number
                // 65. The key of field n thus stands at index n - 1 of schlaege, which the
                // positions below rely on when they write key, number and name.
                Db::query(q,
                          QStringLiteral("insert into \"Schläge\" (nummer, bezeichnung, aktiv, status, Kg, MFA) "
                                         "values (?, ?, 1, 0, ?, 1)"),
                          {k * 20 + f + 1, QStringLiteral("Schlag %1").arg(k * 20 + f + 1), kg});
                schlaege << q.lastInsertId().toLongLong();
            }
        }
        QSqlQuery d(db);
        d.prepare(QStringLiteral("insert into VertraegeDetails (LNrVertrag, Position, Schlag, SchlagNummer, "
                                 "SchlagBezeichnung, Sorte, Sortenummer, Sortebezeichnung, Flaeche, Menge) values (?, "
                                 "?, ?, ?, ?, ?, 0, 'nicht zugeordnet', 50000, 1000000)"));
        for (int v = 0; v < 100; ++v) {
            // 100 contracts over 50 suppliers: contracts v and v + 50 belong to the same one.
            const qint64 lieferant = lieferanten[v % 50];
            Db::query(q,
                      QStringLiteral("insert into Vertraege (Status, Aktiv, Nummer, Datum, Erntejahr, Lieferant, "
                                     "LieferantKuerzel, LieferantBezeichnung, Artikel, ArtikelKuerzel, "
                                     "ArtikelBezeichnung, Einheit, EinheitNummer, EinheitBezeichnung, Preis, "
                                     "FormularName, Kopien) values (0, 1, ?, '20240110', '2024', ?, 'L', ?, ?, 'SM', "
                                     "'Silomais', ?, 0, 'x', 0, 'x', 1)"),
                      {v + 1, lieferant, QStringLiteral("Lieferant %1").arg(v % 50), kultur, g().StdLNrEinheiten});
            const qint64 vertrag = q.lastInsertId().toLongLong();
            for (int i = 1; i <= 20; ++i) {
                // Each contract takes twenty consecutive fields, wrapping at 200: v = 0 takes the
                // indices 1 to 20, v = 9 takes 181 to 199 and then 0. As 50 * 20 is a multiple of
                // 200, contracts v and v + 50 share the fields as well as the supplier, so the
                // same sum of weighings belongs to two positions.
                const int f = (v * 20 + i) % 200;
                for (const QVariant &x : QVariantList{vertrag, i, schlaege[f], f + 1,
                                                      QStringLiteral("Schlag %1").arg(f + 1), g().StdLNrSorten})
                    d.addBindValue(x);
                d.exec();
            }
        }
        QSqlQuery w(db);
        // The empty weight is fixed at 100000000, and the loop binds the total as net plus that
        // amount. The floor's difference of total and empty weight then equals the stored net
        // weight, so both of its sums rest on the same quantity.
        w.prepare(QStringLiteral("insert into Wiegungen (Datum, Schlag, artikel, Adresse, Leergewichtverwenden, "
                                 "Vertragslieferung, Gesamtgewicht, Leergewicht, Nettogewicht, TM) values (?, ?, ?, ?, "
                                 "1, 1, ?, 100000000, ?, 300000)"));
        for (int i = 0; i < 100000; ++i) {
            const qint64 netto = 10000 * qint64(rng.bounded(5000, 30000));
            // Four digits from 0101 to 1200 follow the year, zero-filled: i = 0 gives "20240101".
            // The floor looks at the first four characters only, so each weighing falls into 2024.
            // Field and supplier are drawn independently; about one pair in ten belongs to a
            // contract, and the other weighings are read without adding to a position.
            for (const QVariant &x : QVariantList{QStringLiteral("2024%1").arg(101 + i % 1100, 4, 10, QChar(u'0')),
                                                  schlaege[rng.bounded(200)], kultur, lieferanten[rng.bounded(50)],
                                                  netto + 100000000, netto})
                w.addBindValue(x);
            w.exec();
        }
        tx.commit();
    }
    int rc = 0;
    QList<double> auswertung;
    {
        AusVertraege fenster;
        // The year is put into the box before the filter lists are filled, and the layout's name
        // before the print. The window is never shown here; its methods are called directly.
        fenster.cboErnteJahr->addItem(QStringLiteral("2024"), 2024);
        fenster.FilterlistenFuellen();
        fenster.cboLLFilter->addItem(QStringLiteral("Vorgänge_Vertraege_Liste_Gruppierung"));
        fenster.druck->setModus(Ausgabemodus::Pdf);
        // Reset once before the three prints, not before each: the peak in the note is the highest
        // over the three, unlike the one pdfExportieren leaves.
        resetPeakMemory();
        for (int lauf = 0; lauf < 3; ++lauf)
            auswertung << timeMs([&] { fenster.cmdLL_Click(); }, 1);
        druckPeak = peakNote();
        // 100 contracts with 20 positions each must give 2,000 lines. Another number is reported
        // and remembered in rc, but the bench goes on, so that the dialogs, the progress box and
        // the plant are still put back at the end.
        if (fenster.Zeilenanzahl() != 2000) {
            std::fprintf(stderr, "contract evaluation: %d lines\n", fenster.Zeilenanzahl());
            rc = 1;
        }
    }
    // The weighings are summed once per field, article and supplier in the inner SELECT and joined
    // afterwards; joining first would repeat each position for each of its weighings. The LEFT
    // JOIN keeps positions that nothing was delivered for, so 2,000 lines are painted.
    const double boden = pdfFloorMs(
        db,
        QStringLiteral(
            "select k.Bezeichnung, v.LieferantBezeichnung, d.SchlagNummer, d.SchlagBezeichnung, d.Flaeche, w.e, w.tm "
            "from Vertraege v join VertraegeDetails d on d.LNrVertrag = v.Lnummer join \"Schläge\" s on s.Lnummer = "
            "d.Schlag join Katastralgemeinde k on k.Lnummer = s.Kg left join (select Schlag, artikel, Adresse, "
            "sum(Nettogewicht) as e, sum((Gesamtgewicht - Leergewicht) * TM) as tm from Wiegungen where "
            "substr(Datum, 1, 4) = '2024' and Leergewichtverwenden = 1 and Vertragslieferung = 1 group by Schlag, "
            "artikel, Adresse) w on w.Schlag = s.Lnummer and w.artikel = v.Artikel and w.Adresse = v.Lieferant "
            "where v.Erntejahr = '2024' order by k.Bezeichnung"),
        {30, 40, 12, 28, 15, 20, 20}, QDir(folder).filePath(QStringLiteral("vertraege_boden.pdf")));
    // The runs were timed one by one and kept in a list; the median isn't moved by a single slow
    // run, such as a first one that still has to load something.
    const double a = median(auswertung);
    ratioLine(QStringLiteral("contract evaluation grouped to PDF"), a, {{QStringLiteral("floor"), boden}},
              QStringLiteral("(2,000 positions, 100,000 weighings) ") + druckPeak);
    // Undoes the two installations from the start, so that a bench running after this one in the
    // same process doesn't inherit them. It stands after the last use of the report engine.
    Report::ReportDialogs::install(nullptr);
    Report::ReportEngine::setProgressBoxFactory({});
    PlantDb::schliessen();
    return rc;
}

// The working-time evaluation over 100,000 bookings of a year: its two filter lists against the
// bare EXISTS SELECTs of the same lists; its list written as PDF against the bare SELECT of the
// same rows plus one painted line per row.
int arbeitszeitauswertungBench(const QString &folder)
{
    const int buchungen = 100000;
    const QString ordner = QDir(folder).filePath(QStringLiteral("arbeitszeitauswertung"));
    if (!auswertungsordner(ordner, QStringLiteral("arbeitszeitauswertung.0001")))
        return 1;
    Dialogs::install(std::make_unique<StilleDialoge>());
    auto buehne = std::make_unique<AuswertungsBuehne>();
    const QSqlDatabase db = PlantDb::plantDatabase();
    {
        TransactionGuard tx(db);
        QSqlQuery q(db);
        QList<qint64> mitarbeiter, bereiche;
        for (int i = 1; i <= 40; ++i) {
            Db::query(q, QStringLiteral("INSERT INTO Kunden (kürzel, Name, Namenszeile, aktiv) VALUES (?, ?, ?, 1)"),
                      {QStringLiteral("AZ%1").arg(i), QStringLiteral("Mitarbeiter %1").arg(i),
                       QStringLiteral("Mitarbeiter %1").arg(i)});
            mitarbeiter << q.lastInsertId().toLongLong();
        }
        for (int i = 1; i <= 12; ++i) {
            Db::query(
                q,
                QStringLiteral("INSERT INTO Arbeitsbereiche (Aktiv, Nummer, Bezeichnung, Anmerkung) VALUES (1, ?, "
                               "?, '-')"),
                {7000 + i, QStringLiteral("Bereich %1").arg(i)});
            bereiche << q.lastInsertId().toLongLong();
        }
        QSqlQuery w(db);
        w.prepare(QStringLiteral(
            "INSERT INTO Arbeitszeit (Status, Mitarbeiter, MitarbeiterKürzel, MitarbeiterNamenszeile, Arbeitsbereich, "
            "ArbeitsbereichBezeichnung, Datum, UhrzeitVon, UhrzeitBis, Arbeitszeit, manuell, DatumAnlage) VALUES (1, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '20240101')"));
        QRandomGenerator rng(62);
        const QDate anfang(2024, 1, 1);
        for (int i = 0; i < buchungen; ++i) {
            // Minutes since midnight. Work starts between 06:00 and 10:59 and lasts 30 to 509
            // minutes; the latest end is 659 + 509 = 1168, which is 19:28. No booking runs past
            // midnight, where QTime would wrap round and put the end before the start.
            const int m = rng.bounded(40), b = rng.bounded(12), von = 360 + rng.bounded(300),
                      dauer = 30 + rng.bounded(480);
            // The booking stores short name and names beside the keys, so they are formed again
            // from the index: m = 0 belongs to "AZ1", as the first loop wrote it. The hours are
            // text with a decimal comma: 95 minutes become "1,58". QString::number writes a point
            // whatever the locale, hence the replacing.
            const QVariantList werte{mitarbeiter[m],
                                     QStringLiteral("AZ%1").arg(m + 1),
                                     QStringLiteral("Mitarbeiter %1").arg(m + 1),
                                     bereiche[b],
                                     QStringLiteral("Bereich %1").arg(b + 1),
                                     anfang.addDays(rng.bounded(366)).toString(QStringLiteral("yyyyMMdd")),
                                     QTime(0, 0).addSecs(von * 60).toString(QStringLiteral("hh:mm")),
                                     QTime(0, 0).addSecs((von + dauer) * 60).toString(QStringLiteral("hh:mm")),
                                     QString::number(dauer / 60.0, 'f', 2).replace(u'.', u',')};
            for (int c = 0; c < werte.size(); ++c)
                w.bindValue(c, werte[c]);
            w.exec();
        }
        tx.commit();
    }

    // The floor of the lists: the same rows by bare EXISTS SELECTs, put into two plain list
    // widgets, each entry with its key, every entry selected and the first one current at the
    // list's top, as the user then sees them.
    QListWidget bareMitarbeiter, bareBereiche;
    for (QListWidget *l : {&bareMitarbeiter, &bareBereiche}) {
        // Lines of one height: the view lays out the entries without measuring each one.
        l->setUniformItemSizes(true);
        // Shown like the window's own lists, so that the bare version also pays for the work of
        // visible widgets and not only for storing the entries.
        l->show();
    }
    const auto bareListe = [&](QListWidget &liste, const QString &sql) {
        liste.clear();
        QSqlQuery q(db);
        // Tells the driver that the rows are read once from first to last, so that it needn't keep
        // those already passed.
        q.setForwardOnly(true);
        Db::query(q, sql);
        QStringList texte;
        QList<qint64> schluessel;
        while (q.next()) {
            texte << q.value(1).toString().trimmed();
            schluessel << q.value(0).toLongLong();
        }
        // The texts go in with one call and the keys afterwards by row. This works because the
        // list was cleared before and isn't sorted by the widget: row i is the i-th row of the
        // SELECT, to which schluessel[i] belongs.
        liste.addItems(texte);
        for (int i = 0; i < schluessel.size(); ++i)
            liste.item(i)->setData(Qt::UserRole, schluessel[i]);
        liste.selectAll();
        // NoUpdate moves the current row and leaves the selection alone. With the default command
        // the first entry would be the only one still selected after selectAll().
        liste.setCurrentRow(0, QItemSelectionModel::NoUpdate);
        liste.scrollToTop();
    };
    const auto bareLists = [&] {
        bareListe(bareMitarbeiter,
                  QStringLiteral("SELECT k.Lnummer, k.Namenszeile FROM Kunden k WHERE EXISTS (SELECT 1 FROM "
                                 "Arbeitszeit a WHERE a.Mitarbeiter = k.Lnummer AND a.Datum >= '20240101' AND "
                                 "a.Datum <= '20241231') ORDER BY k.Namenszeile"));
        // Unlike the workers, the areas are also tested for being active, and both lists take only
        // rows that a booking of the year names.
        bareListe(bareBereiche,
                  QStringLiteral("SELECT b.Lnummer, b.Bezeichnung FROM Arbeitsbereiche b WHERE b.aktiv <> 0 AND "
                                 "EXISTS (SELECT 1 FROM Arbeitszeit a WHERE a.Arbeitsbereich = b.Lnummer AND a.Datum "
                                 ">= '20240101' AND a.Datum <= '20241231') ORDER BY b.Bezeichnung"));
    };
    double listenBareMs = 0;
    const double paintMs = pdfFloorMs(
        db,
        QStringLiteral(
            "SELECT Datum, MitarbeiterKürzel, MitarbeiterNamenszeile, ArbeitsbereichBezeichnung, UhrzeitVon, "
            "UhrzeitBis, Arbeitszeit FROM Arbeitszeit WHERE Datum >= '20240101' AND Datum <= '20241231' "
            "ORDER BY Datum, UhrzeitVon, Lnummer"),
        {20, 20, 45, 40, 12, 12, 16}, QDir(ordner).filePath(QStringLiteral("floor.pdf")));

    int rc = 1;
    double listenMs = 0;
    double pdfMs = 0;
    {
        AusArbeitszeit w;
        w.show();
        QCoreApplication::processEvents();
        w.txtDatumVon->setValue(QStringLiteral("20240101"));
        w.txtDatumBis->setValue(QStringLiteral("20241231"));
        // Off unless the environment variable is set. It adds one filling of the lists ahead of
        // the measuring and prints the statements' profile; the figures are taken in the loop
        // below either way.
        if (qEnvironmentVariableIsSet("FERMO_BENCH_STATEMENTS")) {
            const StatementProfile profile;
            w.FilterlistenFuellen();
            profile.print(QStringLiteral("filter lists"));
        }
        double bareL = 1e100;
        listenMs = 1e100;
        // Alternating, so that both see the same load of the machine; the best of each.
        for (int i = 0; i < 9; ++i) {
            listenMs = std::min(listenMs, timeMs([&] { w.FilterlistenFuellen(); }, 1));
            bareL = std::min(bareL, timeMs(bareLists, 1));
        }
        listenBareMs = bareL;
        pdfMs = timeMs([&] { rc = pdfExportieren(w) ? 0 : 1; }, 1);
    }
    buehne.reset();
    if (rc) {
        std::fprintf(stderr, "the working-time evaluation wrote no PDF\n");
        return 1;
    }
    ratioLine(QStringLiteral("working-time evaluation, filter lists"), listenMs,
              {{QStringLiteral("bare EXISTS"), listenBareMs}}, QString::asprintf("(%d bookings, 2 lists)", buchungen));
    ratioLine(QStringLiteral("working-time evaluation to PDF"), pdfMs, {{QStringLiteral("floor"), paintMs}},
              QString::asprintf("(%d bookings, all printed) ", buchungen) + druckPeak);
    // The lists alone are below a millisecond, where fixed widget work outweighs the query; the
    // user waits for both together.
    ratioLine(QStringLiteral("working-time evaluation, lists + PDF"), listenMs + pdfMs,
              {{QStringLiteral("floor"), listenBareMs + paintMs}}, QString::asprintf("(%d bookings)", buchungen));
    return 0;
}

// The stock evaluation of 2,000 articles over 10 storage places and 500,000 movements on a key
// date, exported as PDF from its window as a user presses the print button (the articles searched,
// then every row's stock computed while the list prints), against the floor: one bare grouped
// SELECT summing the same counted rows, joined with the articles' names, and one line a row
// painted on a QPdfWriter.
int lagerbestandauswertungBench(const QString &folder)
{
    const QString ordner = QDir(folder).filePath(QStringLiteral("lagerbestandauswertung"));
    if (!auswertungsordner(ordner, QStringLiteral("lagerbestandauswertung.0001")))
        return 1;
    StandardwerteLaden();
    Dialogs::install(std::make_unique<StilleDialoge>());
    auto buehne = std::make_unique<AuswertungsBuehne>();
    const QSqlDatabase db = PlantDb::plantDatabase();
    QList<qint64> artikel;
    // Fills the plant and returns the articles' keys through the second argument. Their number
    // goes into the printed note; the number of movements there is written by hand.
    lagerbewegungenAnlegen(db, artikel);
    // Sums the movements per article first and joins the names to the sums, so the join meets one
    // row per article instead of each movement. The key date stands in the text and must agree
    // with the one set in the window below.
    const double bodenMs = pdfFloorMs(
        db,
        QStringLiteral("SELECT a.\"kürzel\", a.bezeichnung, s.n, s.m, s.t FROM (SELECT artikel, sum(Anzahl) AS n, "
                       "sum(mengeist) AS m, sum(mengeist * TM) AS t FROM Bewegungen WHERE Lagerbewegung = 1 AND Datum "
                       "<= '20240630' GROUP BY artikel) s JOIN Artikel a ON a.Lnummer = s.artikel ORDER BY "
                       "a.bezeichnung"),
        {25, 62, 22, 26, 26}, QDir(ordner).filePath(QStringLiteral("floor.pdf")));
    int rc = 1;
    double pdfMs = 0;
    {
        AusLagerbestand w;
        w.show();
        QCoreApplication::processEvents();
        // One field is enough, as the stock on a day needs no lower bound: the floor likewise
        // counts the movements up to and including this date.
        w.txtDatumVon->setValue(QStringLiteral("20240630"));
        // Both prints use the same open window, so opening it isn't part of the figure, in
        // contrast to the list of fields.
        pdfMs = timeMs([&] { rc = pdfExportieren(w) ? 0 : 1; }, 2);
    }
    buehne.reset();
    if (rc) {
        std::fprintf(stderr, "the stock evaluation wrote no PDF\n");
        return 1;
    }
    ratioLine(QStringLiteral("stock on a key date to PDF"), pdfMs, {{QStringLiteral("floor"), bodenMs}},
              QString::asprintf("(%d articles, 500000 movements) ", int(artikel.size())) + druckPeak);
    return 0;
}

// The plant diary of a month holding 30,000 feeding rows of 60 articles among a year of them,
// exported as PDF from its window as a user presses the print button, against the bare statements
// that read what the diary reads (the month summed per article and day) plus one line a printed
// row painted on a QPdfWriter.
int betriebstagebuchBench(const QString &folder)
{
    const int artikelAnzahl = 60;
    const int imMonat = 30000;
    const QString ordner = QDir(folder).filePath(QStringLiteral("betriebstagebuch"));
    if (!auswertungsordner(ordner, QStringLiteral("betriebstagebuch.0001")))
        return 1;
    Dialogs::install(std::make_unique<StilleDialoge>());
    auto buehne = std::make_unique<AuswertungsBuehne>();
    const QSqlDatabase db = PlantDb::plantDatabase();
    {
        TransactionGuard tx(db);
        QSqlQuery a(db), b(db);
        QList<qint64> artikel;
        a.prepare(QStringLiteral("INSERT INTO Artikel (\"kürzel\", bezeichnung, aktiv, Komponente, Einheit) VALUES "
                                 "(?, ?, 1, 1, ?)"));
        for (int i = 0; i < artikelAnzahl; ++i) {
            a.addBindValue(QStringLiteral("BT%1").arg(i));
            a.addBindValue(QStringLiteral("Komponente %1").arg(i));
            a.addBindValue(g().StdLNrEinheiten);
            a.exec();
            artikel << a.lastInsertId().toLongLong();
        }
        b.prepare(
            QStringLiteral("INSERT INTO Bewegungen (Vorgang, Belegeart, Richtung, artikel, lagerstelle, Datum, "
                           "Zeit, Einheit, mengeist, Lagerbewegung) VALUES (?, 25, ?, ?, 1, ?, '000000', ?, ?, 1)"));
        QRandomGenerator rng(107);
        // Both directions of the year's feedings; the diary's month is March with 30,000 rows in.
        for (int i = 0; i < 12 * imMonat; ++i) {
            int monat = 3;
            if (i >= imMonat * 2) {
                // Draws one of the eleven other months: 1 to 11 come up, and from 3 on each is
                // moved up by one. So 2 stays February, 3 becomes April and 11 becomes December;
                // March is never hit, and its number of rows stays exact.
                monat = 1 + rng.bounded(11);
                monat += monat >= 3 ? 1 : 0;
            }
            // Integer division puts twenty consecutive rows under one number: rows 0 to 19 get 0,
            // rows 20 to 39 get 1.
            b.addBindValue(i / 20);
            b.addBindValue(i % 2);
            b.addBindValue(artikel[rng.bounded(artikelAnzahl)]);
            // The upper bound of rng.bounded is excluded: days run to 29 in February, which exists
            // in 2024, and to 30 in the other months. Each date is therefore a real one; the 31st
            // simply doesn't occur.
            b.addBindValue(QStringLiteral("2024%1%2")
                               .arg(monat, 2, 10, QChar(u'0'))
                               .arg(rng.bounded(1, monat == 2 ? 30 : 31), 2, 10, QChar(u'0')));
            b.addBindValue(g().StdLNrEinheiten);
            b.addBindValue(qint64(rng.bounded(1, 100000)) * 125);
            b.exec();
        }
        tx.commit();
    }
    const QString auswahl = QStringLiteral("SELECT artikel, Datum, Einheit, mengeist FROM Bewegungen WHERE Belegeart = "
                                           "25 AND Richtung = 1 AND Datum >= '20240301' AND Datum <= '20240331'");
    // What the diary reads, bare: the month's feedings summed per article and day, each article's
    // unit from its first row of the month, the units and the rows of the articles fed.
    const QString fuetterungen = QStringLiteral("Belegeart = 25 AND Richtung = 1 AND Datum >= '20240301' AND "
                                                "Datum <= '20240331'");
    const double bareMs = timeMs([&] {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        Db::query(q, QStringLiteral("SELECT artikel, substr(Datum, 7, 2), sum(mengeist) FROM Bewegungen WHERE ") +
                         fuetterungen + QStringLiteral(" GROUP BY artikel, substr(Datum, 7, 2)"));
        QList<qint64> gefuettert;
        // The result has one row per article and day, so an article comes up to thirty times. Its
        // key is taken when it differs from the last one noted, which lists each article once as
        // long as the groups arrive article by article.
        while (q.next())
            if (gefuettert.isEmpty() || gefuettert.last() != q.value(0).toLongLong())
                gefuettert << q.value(0).toLongLong();
        QSqlQuery e(db);
        e.setForwardOnly(true);
        e.prepare(QStringLiteral("SELECT Einheit FROM Bewegungen WHERE artikel = ? AND ") + fuetterungen +
                  QStringLiteral(" ORDER BY Datum, Lnummer LIMIT 1"));
        QStringList schluessel;
        // Prepared once and run for each article with a new key. next() is needed although the
        // value isn't used: it fetches the row whose reading is to be timed. The keys are
        // collected as text for the IN list below; being integers, they need no quoting.
        for (const qint64 a : std::as_const(gefuettert)) {
            e.bindValue(0, a);
            e.exec();
            e.next();
            schluessel << QString::number(a);
        }
        drain(db, QStringLiteral("SELECT Lnummer, kurzbezeichnung FROM Einheiten"));
        drain(db, QStringLiteral("SELECT * FROM Artikel WHERE Lnummer IN (%1) ORDER BY Bezeichnung")
                      .arg(schluessel.join(u',')));
    });
    // Counts for the note what the plant really holds for March and Richtung 1. It stands outside
    // timeMs and so adds nothing to the floor.
    int zeilen = 0;
    {
        QSqlQuery q(db);
        Db::query(q, auswahl);
        while (q.next())
            ++zeilen;
    }
    // One painted line for each row the diary prints: every article twice.
    QString zeilenAbfrage = QStringLiteral("SELECT bezeichnung, 'kg', 1, 2, 3, 4, 5, 6, 7, 8 FROM Artikel WHERE "
                                           "\"kürzel\" LIKE 'BT%' UNION ALL SELECT bezeichnung, 'kg', 1, 2, 3, 4, 5, "
                                           "6, 7, 8 FROM Artikel WHERE \"kürzel\" LIKE 'BT%'");
    const double paintMs = pdfFloorMs(db, zeilenAbfrage, {40, 10, 12, 12, 12, 12, 12, 12, 12, 12},
                                      QDir(ordner).filePath(QStringLiteral("floor.pdf")));
    int rc = 1;
    double datenMs = 0;
    double pdfMs = 0;
    {
        AusBetriebstagebuch w;
        w.show();
        QCoreApplication::processEvents();
        // Year and month are looked up by the value stored with the entry, not by the text shown,
        // so the words in the boxes don't matter. They name the same March 2024 as the floor's
        // condition.
        w.cbojahr->setCurrentIndex(w.cbojahr->findData(2024));
        w.cbomonat->setCurrentIndex(w.cbomonat->findData(3));
        pdfMs = timeMs([&] { rc = pdfExportieren(w) ? 0 : 1; });
        // The data routine and every row's declaration, without the engine's pages (after a print,
        // so that the chosen template is set).
        datenMs = timeMs([&] {
            // Searches the articles, then walks through them twice, once per block, and calls the
            // diary's routine with each key. moveFirst() at the head of the inner loop is what
            // brings the second block back to the first article; after the first block the data
            // stands at its end.
            w.ArtikelSuchen();
            for (int block = 0; block < 2; ++block)
                for (frmAus9().datLL1.moveFirst(); !frmAus9().datLL1.eof(); frmAus9().datLL1.moveNext())
                    w.DatBetriebstagebuch(frmAus9().datLL1.field(QStringLiteral("lnummer")).toLongLong(), block);
        });
        // A PDF may be written even for a month without data, so the file alone isn't proof. If
        // the diary reports that it found none, the bench counts as failed.
        if (w.KeineDaten == 1)
            rc = 1;
    }
    buehne.reset();
    if (rc) {
        std::fprintf(stderr, "the plant diary wrote no PDF\n");
        return 1;
    }
    ratioLine(QStringLiteral("plant diary, month's rows and fields"), datenMs,
              {{QStringLiteral("bare SELECTs"), bareMs}},
              QString::asprintf("(%d rows of the month, %d articles)", zeilen, artikelAnzahl));
    // The floor is the bare reading plus the painting, as the print also has to read its data
    // first. The line before compares the reading alone, without pages.
    ratioLine(QStringLiteral("plant diary of a month to PDF"), pdfMs, {{QStringLiteral("floor"), bareMs + paintMs}},
              QString::asprintf("(%d rows of the month) ", zeilen) + druckPeak);
    return 0;
}

// Initialising this constant calls Bench::add, so the benches are registered before main runs and
// no other place has to name them. Nothing reads the value, hence maybe_unused. Each entry holds
// the name, a description and the function; the sizes in the descriptions are plain text and have
// to be kept in step with the constants in the functions.
[[maybe_unused]] const bool registered = Bench::add(
    QStringLiteral("evaluations"),
    {
        {QStringLiteral("evaluation"), QStringLiteral("the catalogue list of 20,000 fields exported as PDF"),
         evaluationBench},
        {QStringLiteral("master-evaluation"),
         QStringLiteral("the price list of 20,000 articles with three price lists as PDF"), stammauswertungBench},
        {QStringLiteral("fuelling-evaluation"),
         QStringLiteral("the fuelling evaluation's work table over 20,000 fuellings"), tankungsauswertungBench},
        {QStringLiteral("weighing-evaluation"),
         QStringLiteral("the weighing evaluation over 100,000 weighings: filter lists and PDF"),
         wiegungsauswertungBench},
        {QStringLiteral("contract-evaluation"),
         QStringLiteral("the grouped contract evaluation of 2,000 positions over 100,000 weighings"),
         vertragsauswertungBench},
        {QStringLiteral("working-time-evaluation"), QStringLiteral("the working-time evaluation over 100,000 bookings"),
         arbeitszeitauswertungBench},
        {QStringLiteral("stock-evaluation"),
         QStringLiteral("the stock evaluation of 2,000 articles over 500,000 movements as PDF"),
         lagerbestandauswertungBench},
        {QStringLiteral("plant-diary"), QStringLiteral("the plant diary of a month of 30,000 feeding rows as PDF"),
         betriebstagebuchBench},
    });

} // namespace
