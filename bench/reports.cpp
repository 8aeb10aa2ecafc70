// The report engine and the report layer of the program.
#include "benchsupport.h"
#include "registry.h"

#include "common/file.h"
#include "common/plantdb.h"
#include "common/stockdocumenthead.h"
#include "common/texte.h"
#include "documents/journalliste.h"
#include "documents/wiegungenfiltern.h"
#include "plant/schema.h"
#include "platform/currency.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/globals.h"
#include "platform/report/reportdialogs.h"
#include "platform/report/reportengine.h"
#include "platform/report/reporttexts.h"
#include "reports/reporthost.h"
#include "reports/reportoutput.h"
#include "ui/windowfactory.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

namespace {

// A list job of 20,000 rows and 8 columns written as a PDF through the report engine, as a list
// print drives it (declare the row, printFields, a new page on -998), against the floor of the
// same work done bare: the SELECT of those rows and their texts drawn with QPainter on a
// QPdfWriter in one loop.
int reportBench(const QString &folder)
{
    const int rows = 20000;
    const QString conn = QStringLiteral("report");
    const QString dbPath = folder + QStringLiteral("/report.0001");
    // A DbError tests true when it carries an error; the item then ends with code 1 before any
    // table is made.
    if (DbError e = Db::create(dbPath, conn)) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text));
        return 1;
    }
    const QSqlDatabase db = Db::connection(conn);
    Db::exec(db, QStringLiteral("CREATE TABLE Liste (Nummer INTEGER, Bezeichnung TEXT, Datum TEXT, Menge CURRENCY, "
                                "Preis CURRENCY, Betrag CURRENCY, Lager TEXT, Anmerkung TEXT)"));
    {
        // One transaction spans all the inserts; without it SQLite would commit after every row.
        // The guard ends with its block, so the rows are committed before anything is measured.
        TransactionGuard tx(db);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO Liste VALUES (?,?,?,?,?,?,?,?)"));
        // The fixed seed draws the same sequence of numbers in each run, which keeps the figures
        // of two runs comparable.
        QRandomGenerator rng(11);
        for (int i = 1; i <= rows; ++i) {
            q.bindValue(0, i);
            q.bindValue(1, QString::fromUtf8(Words[rng.bounded(12)]) + u' ' + QString::number(rng.bounded(1000)));
            // bounded() leaves out its upper limit: months run from 1 to 12 and days from 1 to 28,
            // so the date exists in February too. Padding to two digits turns March 7 into
            // 20250307.
            q.bindValue(2, QStringLiteral("2025%1%2")
                               .arg(rng.bounded(1, 13), 2, 10, QChar(u'0'))
                               .arg(rng.bounded(1, 29), 2, 10, QChar(u'0')));
            // Raw amounts count ten-thousandths: 1234567 is 123.4567. The limits keep Menge below
            // 10,000, Preis below 1,000 and Betrag below 100,000.
            q.bindValue(3, Currency::fromRaw(qint64(rng.bounded(100000000))).toSql());
            q.bindValue(4, Currency::fromRaw(qint64(rng.bounded(10000000))).toSql());
            q.bindValue(5, Currency::fromRaw(qint64(rng.bounded(1000000000))).toSql());
            q.bindValue(6, QStringLiteral("Lager %1").arg(rng.bounded(20)));
            q.bindValue(7, QString::fromUtf8(Words[rng.bounded(12)]));
            q.exec();
        }
        tx.commit();
    }
    const QString select = QStringLiteral("SELECT * FROM Liste ORDER BY Nummer");
    // Used by both sides, the floor's PDF and the COL lines of the template. The widths add up to
    // 180, what the 210 mm of an A4 page leave between two margins of 15.
    const double widths[8] = {15, 40, 20, 20, 20, 25, 20, 20};

    const double floorMs = pdfFloorMs(db, select, QList<double>(std::begin(widths), std::end(widths)),
                                      folder + QStringLiteral("/floor.pdf"));

    g().Programmpfad = folder;
    // The start measured above is gone, and its text database with it.
    Report::setTextProvider({});
    const QString tpl = folder + QStringLiteral("/Liste.lst");
    // TABLE * has to come last here, since the COL lines appended below belong to it. {Titel} is
    // filled from the variable the job defines before it starts.
    QString body = QStringLiteral("#FERMO-REPORT 1 list\n#TITLE Liste\nSORT=default\n"
                                  "PAGE size=A4 margins=15,10,15,10 font=\"Liberation Sans\",9\n"
                                  "KOPF every\n  TEXT x=10 y=7 bold \"{Titel}\"\n"
                                  "FUSS every\n  TEXT x=150 y=287 w=50 right \"Seite {Page}\"\nTABLE *\n");
    // Each entry is the rest of a COL line. The names in braces must be the column names of Liste,
    // because the job declares its fields under the names the SELECT returns.
    const char *cols[8] = {"right \"Nr.\" \"{Nummer|0}\"",
                           "\"Bezeichnung\" \"{Bezeichnung}\"",
                           "\"Datum\" \"{Datum|date}\"",
                           "right \"Menge\" \"{Menge|#,##0.00}\"",
                           "right \"Preis\" \"{Preis|#,##0.0000}\"",
                           "right \"Betrag\" \"{Betrag|#,##0.00}\" sum",
                           "\"Lager\" \"{Lager}\"",
                           "\"Anmerkung\" \"{Anmerkung}\""};
    for (int c = 0; c < 8; ++c)
        body += QStringLiteral("  COL w=%1 %2\n").arg(widths[c]).arg(QString::fromUtf8(cols[c]));
    schreiben(tpl, body.toUtf8());
    int pages = 0;
    bool failed = false;
    // Reset after the filling and the floor, so that the peak covers the engine's job and not the
    // work before it.
    resetPeakMemory();
    const double engineMs = timeMs(
        [&] {
            Report::ReportEngine e;
            e.defineVariable(QStringLiteral("Titel"), QStringLiteral("Liste"), Report::ValueType::Text);
            // || stops at the first failure, so the option is set only on a job that has started.
            // Either failure leaves the lambda before a row is read, and the flag becomes code 1
            // after the timing.
            if (e.printWithBoxStart(Report::ProjectKind::List, tpl, Report::ReportEngine::ToExport,
                                    QStringLiteral("Drucken")) != 0 ||
                e.setOptionString(QStringLiteral("PDF")) != 0) {
                failed = true;
                return;
            }
            e.xSetParameter(QStringLiteral("PDF"), QStringLiteral("Export.File"), QStringLiteral("Liste.PDF"));
            QSqlQuery q(db);
            // Has to be set before exec(); it spares the query from caching the rows it has
            // passed.
            q.setForwardOnly(true);
            q.exec(select);
            const QSqlRecord r = q.record();
            e.print();
            while (q.next()) {
                e.defineFieldStart();
                for (int c = 0; c < 8; ++c) {
                    const QVariant v = q.value(c);
                    // Currency columns arrive as ten-thousandths and are declared as German numbers.
                    const bool money = c >= 3 && c <= 5;
                    // Money goes out with four decimals, the full precision of a ten-thousandth,
                    // and the template's format decides how many are shown. Nummer is declared as
                    // a number too, but with its plain text, as it is no currency.
                    e.defineField(r.fieldName(c), money ? Currency::fromSql(v).toString(4) : v.toString(),
                                  money || c == 0 ? Report::ValueType::Number : Report::ValueType::Text);
                }
                // On Repeat the row is still to be printed: print() starts a new page and
                // printFields() offers the row again. The fields declared above still stand, so
                // they are not declared twice. Without the loop, the row that meets the end of a
                // page would be lost.
                while (e.printFields() == Report::Code::Repeat)
                    e.print();
            }
            // Closing the table can answer Repeat as well, so the call is made until it gives
            // another code.
            while (e.printFieldsEnd() == Report::Code::Repeat) {
            }
            // Read before printEnd() and inside the lambda, because the engine is local to it.
            pages = e.document().pages.size();
            failed = e.printEnd() != 0;
        },
        2);
    const QString peak = peakNote();
    Db::close(conn);
    if (failed) {
        std::fprintf(stderr, "report job failed\n");
        return 1;
    }
    ratioLine(QStringLiteral("report list job to PDF"), engineMs, {{QStringLiteral("floor"), floorMs}},
              QString::asprintf("(%d rows x 8 columns, %d pages) ", rows, pages) + peak);
    return 0;
}

// One container job as a print window starts it: the template, the progress box's title, the
// report connections opened again, one copy.
int containerJob(const QString &tpl, int modus, const QString &exportName, const ReportFilter &filter)
{
    // LLDrucken gets neither the template nor the title as an argument. Both travel in the shared
    // frmAus9(), so they have to be set before the call, or the values of an earlier job would
    // still stand there.
    frmAus9().LLVorlage = tpl;
    frmAus9().LLDruckTitel = QStringLiteral("Drucken");
    // Closing first lets each job start from the same state, whether or not an earlier one left
    // its connections open. It also puts the opening inside the time the callers measure.
    LLVerbindungenSchliessen();
    LLVerbindungenOeffnen();
    int kopien = 1;
    return LLDrucken(nullptr, modus, exportName, filter, kopien);
}

// The report layer on a plant made from a template. The data model: LLVerbindungenOeffnen and
// LLDatenstrukturDefinieren on the whole plant structure (every table with its first row, every
// relation with its parent's and grandparent's first row) against reading sqlite_master, the
// foreign keys and one row of each table bare. A document form over 2,000 documents with 20,000
// positions (the vehicle and its owner looked up for each document, the positions as a
// sub-table) laid out for the preview, against the same rows read by bare SELECTs and handed to
// the engine directly.
int reportOutputBench(const QString &folder)
{
    const QString datei = QStringLiteral("druck.0001");
    // QFile::copy() does not overwrite: a druck.0001 already in the shared folder makes it return
    // false, just as a missing template does.
    if (!QFile::copy(QStringLiteral(FERMO_TEMPLATE_FOLDER "/Stammdaten Deutschland.0000"),
                     QDir(folder).filePath(datei))) {
        std::fprintf(stderr, "no template database\n");
        return 1;
    }
    // The copy takes over the template's permissions; a read-only template would otherwise give a
    // database that refuses the inserts below.
    QFile::setPermissions(QDir(folder).filePath(datei), QFile::ReadOwner | QFile::WriteOwner);
    // plantDatabase() takes no path, so the globals have to point at the copy before it is called.
    Globals &gl = g();
    gl.Datenpfad = folder;
    gl.Betriebsdatei = datei;
    gl.Programmpfad = folder;
    QDir(folder).mkpath(QStringLiteral("Reporte"));
    const QSqlDatabase db = PlantDb::plantDatabase();
    // The factory hands out a null pointer, so the job is timed without a progress box. The
    // setting outlives this function and is therefore taken back at the end.
    Report::ReportEngine::setProgressBoxFactory([] { return std::unique_ptr<Report::ProgressBox>(); });
    // The preview shows nothing here: the figure is the layout up to the display list.
    Report::ReportDialogs::install(std::make_unique<NoDialogs>());

    // Expects a query that has been executed. The column count is taken once because record()
    // builds a new object at each call. Each value is fetched and dropped, so that the bare side
    // also pays for turning it into a QVariant.
    auto readRows = [](QSqlQuery &q) {
        int n = 0;
        const int columns = q.record().count();
        while (q.next()) {
            for (int i = 0; i < columns; ++i)
                q.value(i);
            ++n;
        }
        return n;
    };
    const double modelMs = timeMs(
        [] {
            LLVerbindungenOeffnen();
            LLDatenstrukturDefinieren(nullptr);
        },
        5);
    const double modelFloor = timeMs(
        [&] {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            // An underscore in LIKE matches any single character, hence the escape:
            // sqlite_sequence is left out, while a table called sqliteX would stay.
            Db::query(q, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                        "'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
            QStringList tables;
            // The names are copied out first because the same query object runs the next
            // statements, which discards this result.
            while (q.next())
                tables << q.value(0).toString();
            Db::query(q, QStringLiteral("SELECT m.name, f.\"table\", f.\"from\", f.\"to\" FROM sqlite_master m, "
                                        "pragma_foreign_key_list(m.name) f WHERE m.type = 'table'"));
            readRows(q);
            for (const QString &t : std::as_const(tables)) {
                Db::query(q, QStringLiteral("SELECT * FROM \"%1\" LIMIT 1").arg(t));
                readRows(q);
            }
        },
        5);
    // The declarations are those the timed calls left in the shared ListLabel1, so they are
    // counted before the container job uses it again.
    const int fields = int(frmAus9().ListLabel1.declarations().fieldNames().size());
    ratioLine(QStringLiteral("report data model"), modelMs, {{QStringLiteral("bare"), modelFloor}},
              QString::asprintf("(%d tables, %d relations, %d fields)", int(frmAus9().LLSchemaTabellen.size()),
                                int(frmAus9().LLSchemaRelationen.size()), fields));

    // The documents and their positions, under the relation a form prints positions through.
    const int documents = 2000, perDocument = 10;
    {
        // Added after the data model's line is printed, so its count of relations does not include
        // this one. containerJob() opens the report connections again afterwards, with the
        // relation in place.
        Schema::Transaction t(db);
        Schema::apply(db, Schema::Change::createRelation({QStringLiteral("VorgängeBewegungen"),
                                                          QStringLiteral("Vorgänge"), QStringLiteral("Lnummer"),
                                                          QStringLiteral("Bewegungen"), QStringLiteral("Vorgang")}));
        t.commit();
    }
    {
        TransactionGuard tx(db);
        QSqlQuery q(db);
        QList<qint64> vehicles;
        // Twenty owners with one vehicle each. lastInsertId() is read right after each insert,
        // before the query runs another statement: first as the owner's key for the vehicle, then
        // as the vehicle's key for the documents.
        for (int i = 0; i < 20; ++i) {
            Db::query(q, QStringLiteral("INSERT INTO Kunden (\"kürzel\", Name, Aktiv) VALUES (?, ?, 1)"),
                      {QStringLiteral("H%1").arg(i), QStringLiteral("Halter %1").arg(i)});
            const qint64 owner = q.lastInsertId().toLongLong();
            Db::query(q,
                      QStringLiteral("INSERT INTO Fahrzeuge (Nummer, Bezeichnung, Kennzeichen, \"Eigentümer\", Aktiv) "
                                     "VALUES (?, 'Traktor', ?, ?, 1)"),
                      {100 + i, QStringLiteral("LL-%1AB").arg(100 + i), owner});
            vehicles << q.lastInsertId().toLongLong();
        }
        QSqlQuery head(db), pos(db);
        // Art is 1 in all these documents, the value that both the job's filter and the bare
        // SELECT bind.
        head.prepare(QStringLiteral("INSERT INTO \"Vorgänge\" (Art, nummer, Datum1, Fahrzeug, BezahltAm) "
                                    "VALUES (1, ?, '20240506', ?, '0')"));
        pos.prepare(QStringLiteral("INSERT INTO Bewegungen (Vorgang, position, Text, mengeist, wert) "
                                   "VALUES (?, ?, ?, ?, ?)"));
        QRandomGenerator rng(5);
        for (int d = 1; d <= documents; ++d) {
            head.bindValue(0, d);
            // The remainder spreads the documents evenly: document 1 takes index 1, document 20
            // takes index 0, and each of the 20 vehicles gets 100 of the 2,000.
            head.bindValue(1, vehicles[d % vehicles.size()]);
            head.exec();
            const qint64 key = head.lastInsertId().toLongLong();
            // Inserted from 10 down to 1, against the order of printing, so that the template's
            // sort and the bare side's ORDER BY both have something to do.
            for (int i = perDocument; i >= 1; --i) {
                pos.bindValue(0, key);
                pos.bindValue(1, i);
                pos.bindValue(2, QString::fromUtf8(Words[rng.bounded(12)]));
                pos.bindValue(3, Currency::fromRaw(qint64(rng.bounded(100000000))).toSql());
                pos.bindValue(4, Currency::fromRaw(qint64(rng.bounded(1000000000))).toSql());
                pos.exec();
            }
        }
        tx.commit();
    }
    const QString tpl = QDir(folder).filePath(QStringLiteral("Reporte/Belege.lst"));
    schreiben(tpl, QStringLiteral("#FERMO-REPORT 1 list\n#TITLE Belege\nSORT=default\n"
                                  "PAGE size=A4 margins=15,10,15,10 font=\"Liberation Sans\",9\n"
                                  "TABLE Vorgänge sort=\"nummer ASC\"\n"
                                  "  COL w=20 right \"Nr\" \"{Vorgänge.nummer|0}\"\n"
                                  "  COL w=25 \"Datum\" \"{Vorgänge.Datum1|date}\"\n"
                                  "  COL w=35 \"Fahrzeug\" \"{Vorgänge.Fahrzeug@Fahrzeuge.Lnummer:Kennzeichen}\"\n"
                                  "  COL w=50 \"Halter\" \"{Vorgänge.Fahrzeug@Fahrzeuge.Lnummer:Fahrzeuge."
                                  "Eigentümer@Kunden.Lnummer:Name}\"\n"
                                  "  SUBTABLE relation=\"Vorgänge2Bewegungen\" sort=\"position ASC\"\n"
                                  "    COL w=15 right \"Pos\" \"{Bewegungen.position|0}\"\n"
                                  "    COL w=60 \"Text\" \"{Bewegungen.Text}\"\n"
                                  "    COL w=30 right \"Menge\" \"{Bewegungen.mengeist|#,##0.00}\"\n"
                                  "    COL w=30 right \"Wert\" \"{Bewegungen.wert|#,##0.00}\" sum\n")
                       .toUtf8());

    int pages = 0;
    int rc = 0;
    // The pages counted after the preview's turn.
    frmAus9().ListLabel1.keepDocument(true);
    const double jobMs = timeMs(
        [&] {
            rc = containerJob(tpl, Ausgabemodus::Vorschau, {},
                              ReportFilter::bedingung(QStringLiteral(" WHERE Art = ?"), {1}));
            pages = int(frmAus9().ListLabel1.document().pages.size());
        },
        3);
    int floorPages = 0;
    const double jobFloor = timeMs(
        [&] {
            Report::ReportEngine e;
            // Tables and relation are declared before the job starts. The relation's name has to
            // be the one in the template's SUBTABLE line, which ties the positions to their head.
            e.dbAddTable(QStringLiteral("Vorgänge"));
            e.dbAddTable(QStringLiteral("Bewegungen"));
            e.dbAddTableRelation(QStringLiteral("Bewegungen"), QStringLiteral("Vorgänge"),
                                 QStringLiteral("Vorgänge2Bewegungen"));
            e.printWithBoxStart(Report::ProjectKind::List, tpl, Report::ReportEngine::ToExport,
                                QStringLiteral("Drucken"));
            e.setOptionString(QStringLiteral("PRV"));
            e.print();
            // The printed fields alone: each head with its vehicle's plate and owner's name in one
            // statement, the positions of a head in the order the template prints them.
            QSqlQuery heads(db), positions(db);
            heads.setForwardOnly(true);
            positions.setForwardOnly(true);
            // LEFT JOIN keeps a document whose vehicle or owner is missing; an inner join would
            // drop its row, and the page counts could differ. Lnummer in column 0 is not printed:
            // it is the key for the positions.
            Db::query(heads,
                      QStringLiteral("SELECT v.Lnummer, v.nummer, v.Datum1, f.Kennzeichen, k.Name FROM "
                                     "\"Vorgänge\" v LEFT JOIN Fahrzeuge f ON f.Lnummer = v.Fahrzeug LEFT JOIN "
                                     "Kunden k ON k.Lnummer = f.\"Eigentümer\" WHERE v.Art = ? ORDER BY v.nummer"),
                      {1});
            positions.prepare(QStringLiteral("SELECT position, Text, mengeist, wert FROM Bewegungen WHERE Vorgang = ? "
                                             "ORDER BY position"));
            while (heads.next()) {
                e.defineField(QStringLiteral("Vorgänge.nummer"), QString::number(heads.value(1).toDouble()),
                              Report::ValueType::Number);
                e.defineField(QStringLiteral("Vorgänge.Datum1"), heads.value(2).toString(), Report::ValueType::Text);
                e.defineField(QStringLiteral("Vorgänge.Fahrzeug@Fahrzeuge.Lnummer:Kennzeichen"),
                              heads.value(3).toString(), Report::ValueType::Text);
                e.defineField(
                    QStringLiteral("Vorgänge.Fahrzeug@Fahrzeuge.Lnummer:Fahrzeuge.Eigentümer@Kunden.Lnummer:Name"),
                    heads.value(4).toString(), Report::ValueType::Text);
                int rc2 = e.printFields();
                while (rc2 == Report::Code::Repeat) {
                    e.print();
                    rc2 = e.printFields();
                }
                // TableChange asks for the rows of the sub-table. The positions of the head just
                // printed are sent one by one, then printFieldsEnd() closes the sub-table. Its
                // code decides what follows: Repeat calls it again, another TableChange would send
                // the positions once more, and any other code goes on to the next document.
                while (rc2 == Report::Code::TableChange) {
                    positions.bindValue(0, heads.value(0));
                    positions.exec();
                    const int position = 0, text = 1, menge = 2, wert = 3;
                    while (positions.next()) {
                        e.defineField(QStringLiteral("Bewegungen.position"), positions.value(position).toString(),
                                      Report::ValueType::Number);
                        e.defineField(QStringLiteral("Bewegungen.Text"), positions.value(text).toString(),
                                      Report::ValueType::Text);
                        e.defineField(QStringLiteral("Bewegungen.mengeist"),
                                      Format::shortText(Currency::fromSql(positions.value(menge))),
                                      Report::ValueType::Number);
                        e.defineField(QStringLiteral("Bewegungen.wert"),
                                      Format::shortText(Currency::fromSql(positions.value(wert))),
                                      Report::ValueType::Number);
                        int r3 = e.printFields();
                        while (r3 == Report::Code::Repeat) {
                            e.print();
                            r3 = e.printFields();
                        }
                    }
                    rc2 = e.printFieldsEnd();
                    while (rc2 == Report::Code::Repeat)
                        rc2 = e.printFieldsEnd();
                }
            }
            // This ends the table of documents; the calls inside the loop end the sub-tables.
            while (e.printFieldsEnd() == Report::Code::Repeat) {
            }
            floorPages = int(e.document().pages.size());
            e.printEnd();
        },
        3);
    // Undoes the settings that reach beyond this function, since other items can run in the same
    // process. The report connections and the host go before the plant database, and all of it
    // comes before the check, so a failed comparison passes through it too.
    LLVerbindungenSchliessen();
    ReportHost::reset();
    Report::ReportEngine::setProgressBoxFactory({});
    Report::ReportDialogs::install(nullptr);
    PlantDb::schliessen();
    // The ratio means something only if both sides laid out the same report, so differing page
    // counts fail the item just as an error code does.
    if (rc != 0 || pages != floorPages) {
        std::fprintf(stderr, "report container job failed (%d, %d pages against %d)\n", rc, pages, floorPages);
        return 1;
    }
    ratioLine(QStringLiteral("report container job to the display list"), jobMs, {{QStringLiteral("bare"), jobFloor}},
              QString::asprintf("(%d documents, %d positions, %d pages)", documents, documents * perDocument, pages));
    return 0;
}

// A report container job of 100,000 documents (one root table, every row printed, the progress
// box counting them) exported as PDF, as a print window drives it, against the floor: the same
// rows read by one SELECT and one line a row painted on a QPdfWriter.
int containerListBench(const QString &folder)
{
    const int rows = 100000;
    // A subfolder keeps this plant and its Reporte apart from what other items put in the shared
    // folder. mkpath() makes both levels in one call.
    const QString ordner = QDir(folder).filePath(QStringLiteral("containerliste"));
    QDir().mkpath(QDir(ordner).filePath(QStringLiteral("Reporte")));
    if (!vorlageOeffnen(ordner, QStringLiteral("containerliste.0001")))
        return 1;
    g().Programmpfad = ordner;
    ReportHost::reset();
    Dialogs::install(std::make_unique<StilleDialoge>());
    Report::ReportEngine::setProgressBoxFactory([] { return std::unique_ptr<Report::ProgressBox>(); });
    const QSqlDatabase db = PlantDb::plantDatabase();
    {
        TransactionGuard tx(db);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO \"Vorgänge\" (Art, nummer, Datum1, Kundenname, Nettosumme, ustsumme, "
                                 "Bruttosumme, BezahltAm) VALUES (7, ?, ?, ?, ?, ?, ?, '0')"));
        QRandomGenerator rng(71);
        for (int i = 1; i <= rows; ++i) {
            // The tax is a fifth of the net amount, cut to whole ten-thousandths, and the gross
            // adds these two figures, so the columns agree exactly: 123456 gives 24691 and 148147,
            // that is 12.3456 + 2.4691 = 14.8147.
            const qint64 netto = rng.bounded(100000000);
            q.bindValue(0, i);
            q.bindValue(1, QStringLiteral("2024%1%2")
                               .arg(rng.bounded(1, 13), 2, 10, QChar(u'0'))
                               .arg(rng.bounded(1, 29), 2, 10, QChar(u'0')));
            q.bindValue(2, QString::fromUtf8(Words[rng.bounded(12)]) + u' ' + QString::number(rng.bounded(1000)));
            q.bindValue(3, Currency::fromRaw(netto).toSql());
            q.bindValue(4, Currency::fromRaw(netto / 5).toSql());
            q.bindValue(5, Currency::fromRaw(netto + netto / 5).toSql());
            q.exec();
        }
        tx.commit();
    }
    const QString tpl = QDir(ordner).filePath(QStringLiteral("Reporte/Alle.lst"));
    // The floor below repeats these columns with their order and widths; a change on one side
    // alone would make the comparison uneven.
    schreiben(tpl, QStringLiteral("#FERMO-REPORT 1 list\n#TITLE Alle\nSORT=default\n"
                                  "PAGE size=A4 margins=15,10,15,15 font=\"Liberation Sans\",9\n"
                                  "TABLE Vorgänge sort=\"nummer ASC\"\n"
                                  "  COL w=20 right \"Nr\" \"{Vorgänge.nummer|0}\"\n"
                                  "  COL w=20 \"Datum\" \"{Vorgänge.Datum1|date}\"\n"
                                  "  COL w=60 \"Kunde\" \"{Vorgänge.Kundenname}\"\n"
                                  "  COL w=25 right \"Netto\" \"{Vorgänge.Nettosumme|#,##0.00}\"\n"
                                  "  COL w=25 right \"USt\" \"{Vorgänge.ustsumme|#,##0.00}\"\n"
                                  "  COL w=25 right \"Brutto\" \"{Vorgänge.Bruttosumme|#,##0.00}\"\n")
                       .toUtf8());
    const double floorMs =
        pdfFloorMs(db,
                   QStringLiteral("SELECT nummer, Datum1, Kundenname, Nettosumme, ustsumme, Bruttosumme FROM "
                                  "\"Vorgänge\" WHERE Art = 7 ORDER BY nummer"),
                   {20, 20, 60, 25, 25, 25}, QDir(ordner).filePath(QStringLiteral("floor.pdf")));
    // Starts as a failure, so that only a job that returned 0 passes the check below.
    int rc = 1;
    int printed = 0;
    // The lines counted after the file is written.
    frmAus9().ListLabel1.keepDocument(true);
    resetPeakMemory();
    const double jobMs = timeMs(
        [&] {
            rc = containerJob(tpl, Ausgabemodus::Pdf, QStringLiteral("Alle"),
                              ReportFilter::bedingung(QStringLiteral(" WHERE Art = ?"), {7}));
            printed = 0;
            // The comparison adds 1 for a record of kind Row and 0 for another kind, so only data
            // rows are counted.
            for (const Report::TableRecord &r : frmAus9().ListLabel1.document().records)
                printed += r.kind == Report::TableRecord::Kind::Row;
        },
        1);
    const QString peak = peakNote();
    ReportHost::reset();
    PlantDb::schliessen();
    // A code of 0 is not enough: the count has to reach 100,000 exactly, so that rows lost or
    // doubled at a page break would show.
    if (rc != 0 || printed != rows) {
        std::fprintf(stderr, "the container job printed %d of %d rows (code %d)\n", printed, rows, rc);
        return 1;
    }
    ratioLine(QStringLiteral("report container job, 100,000 rows to PDF"), jobMs, {{QStringLiteral("floor"), floorMs}},
              QString::asprintf("(%d rows, all printed) ", rows) + peak);
    return 0;
}

// The initialiser does the registering; nothing reads the bool itself, hence maybe_unused. The
// entries leave out decade, which stays false, so these items do not wait for --decade.
[[maybe_unused]] const bool registered = Bench::add(
    QStringLiteral("reports"),
    {
        {QStringLiteral("report"), QStringLiteral("a list job of 20,000 rows written as PDF through the report engine"),
         reportBench},
        {QStringLiteral("report-output"),
         QStringLiteral("the report layer on a template plant: data model, record variables, forms"),
         reportOutputBench},
        {QStringLiteral("report-all-rows"),
         QStringLiteral("a container job of 100,000 documents to PDF, every row printed"), containerListBench},
    });

} // namespace
