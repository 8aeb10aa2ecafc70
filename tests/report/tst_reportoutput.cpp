// The outputs of a job: the spreadsheet read back, paper through the printer path onto printers
// that write PDFs, export names that never overwrite, and the run's temporary folder.
#include "pdftext.h"
#include "platform/globals.h"
#include "platform/report/printersetup.h"
#include "reporttest.h"
#include "support/platformenvironment.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace Report;
using namespace ReportTest;

namespace {

// One cell as read back from the export. The members hold what the XML says, with the style
// already looked up, so describe() can print it without access to the reader. A cell without a
// Data element keeps type and data empty.
struct XlsCell
{
    int index = 0; // 1-based column
    QString type;
    QString data;
    bool bold = false;
    QString format;
};

// The rows of the one worksheet, with each cell's style resolved.
QList<QList<XlsCell>> readXls(const QString &path, QString *sheet)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString ns = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
    QXmlStreamReader x(&f);
    // Style ID to bold flag and number format. It is filled while the reader passes the Style
    // elements and looked up at each Cell, so it relies on the styles standing before the
    // worksheet in the file.
    QHash<QString, std::pair<bool, QString>> styles;
    QString style;
    QList<QList<XlsCell>> rows;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Attributes are looked up by namespace, not by prefix, so the prefix the writer picks
        // does not matter. A missing attribute gives an empty string. toString() copies the value,
        // as the view it is made from does not outlive the reader's token.
        const auto attr = [&](const char *name) { return x.attributes().value(ns, QLatin1String(name)).toString(); };
        const QStringView n = x.name();
        if (x.namespaceUri() != ns) {
            continue;
        } else if (n == u"Style") {
            // Font and NumberFormat carry no ID of their own; they are booked under the Style
            // element opened last.
            style = attr("ID");
        } else if (n == u"Font") {
            styles[style].first = attr("Bold") == u"1";
        } else if (n == u"NumberFormat") {
            styles[style].second = attr("Format");
        } else if (n == u"Worksheet") {
            *sheet = attr("Name");
        } else if (n == u"Row") {
            rows.append(QList<XlsCell>());
        } else if (n == u"Cell") {
            XlsCell c;
            const QString index = attr("Index");
            // A cell without an Index follows its left neighbour, and the first one in a row is
            // column 1. Only a gap needs the attribute: a sub-table line starting with Index 2
            // gives 2, and the next cell without one gives 3.
            c.index = index.isEmpty() ? (rows.last().isEmpty() ? 1 : rows.last().last().index + 1) : index.toInt();
            // An unknown or missing StyleID finds nothing in the hash and yields not bold and no
            // format.
            std::tie(c.bold, c.format) = styles.value(attr("StyleID"));
            rows.last().append(c);
        } else if (n == u"Data") {
            rows.last().last().type = attr("Type");
            // Reading the text moves the reader to the end of Data. A nested element there would
            // raise a reader error, which the check after the loop turns into an empty result.
            rows.last().last().data = x.readElementText();
        }
    }
    // A file that is not well-formed yields no rows at all, not the rows read up to the error, so
    // a caller's comparison fails instead of passing on a truncated file.
    if (x.hasError())
        return {};
    return rows;
}

// Flattens a row into one string, so that a failed comparison shows the whole row. Each cell reads
// column, a star if bold, type, data, and the format after an @: "2:*Number 1231.50@#,##0.00". The
// four strings go into a single arg() call, so a percent sign with a digit in the data is not
// taken for a placeholder.
QString describe(const QList<XlsCell> &row)
{
    QStringList cells;
    for (const XlsCell &c : row)
        cells << QStringLiteral("%1:%2%3 %4%5")
                     .arg(c.index)
                     .arg(c.bold ? QStringLiteral("*") : QString(), c.type, c.data,
                          c.format.isEmpty() ? QString() : u'@' + c.format);
    return cells.join(QStringLiteral(" | "));
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. init() and cleanup() surround every single run, so each row gets a new
// environment and starts without the printers of the one before.
class tst_reportoutput : public QObject
{
    Q_OBJECT

    std::unique_ptr<PlatformEnvironment> env;

    QString reportFolder() const { return QDir(g().Programmpfad).filePath(QStringLiteral("Reporte")); }
    // The folder where the tests expect the engine's exports; writtenFile() is compared with paths
    // below it.
    QString exports() const { return QDir(g().Programmpfad).filePath(QStringLiteral("Exporte")); }
    // A spreadsheet job of one column, the field "Text", started and its first page opened.
    void startTextColumnSheet(ReportEngine &e, const QString &name)
    {
        const QString path = QDir(reportFolder()).filePath(name + QStringLiteral(".lst"));
        writeFile(path, templateText(QStringLiteral("list"), QStringLiteral("TABLE *\n  COL w=40 \"\" \"{Text}\"\n")));
        // The job is opened first, then the target is chosen and given its file name, and print()
        // comes last. The caller owns the engine and carries on with the open job.
        QCOMPARE(e.printWithBoxStart(ProjectKind::List, path, ReportEngine::ToExport, QString()), 0);
        QCOMPARE(e.setOptionString(QStringLiteral("XLS")), 0);
        QCOMPARE(e.xSetParameter(QStringLiteral("XLS"), QStringLiteral("Export.File"), name + QStringLiteral(".XLS")), 0);
        QCOMPARE(e.print(), 0);
    }
    // Writes a two-column list with a summed amount column and returns its path. The small A5 page
    // makes paper() reach a second page with few rows.
    QString listTemplate(const QString &name)
    {
        const QString path = QDir(reportFolder()).filePath(name);
        writeFile(path,
                  templateText(QStringLiteral("list"),
                               QStringLiteral("PAGE size=A5 margins=10\nTABLE *\n  COL w=60 \"Artikel\" \"{Text}\"\n"
                                              "  COL w=30 right \"Preis\" \"{Betrag|#,##0.00}\" sum\n")));
        return path;
    }

private slots:
    void init()
    {
        env = std::make_unique<PlatformEnvironment>();
        ReportEngine::setProgressBoxFactory([] { return nullptr; });
        // writeFile() puts the templates here, so the folder has to exist before a test body runs.
        QDir().mkpath(reportFolder());
    }
    void cleanup()
    {
        // The printers installed by paper() write below the environment's temporary path, so they
        // are replaced before the environment goes.
        PrinterCatalog::install(nullptr);
        ReportEngine::setProgressBoxFactory({});
        env.reset();
    }

    // A container job as a spreadsheet: titles and sums bold, numbers as numbers in their
    // printed format, text kept as text (leading zeros, markup characters, line breaks), a
    // sub-table's lines one column further right.
    void spreadsheet()
    {
        const QString path = QDir(reportFolder()).filePath(QStringLiteral("Tabelle.lst"));
        writeFile(path, templateText(QStringLiteral("list"),
                                     QStringLiteral("TABLE A\n  COL w=40 \"Artikel\" \"{Text}\"\n"
                                                    "  COL w=30 right \"Preis\" \"{Betrag|#,##0.00}\" sum\n"
                                                    "  SUBTABLE relation=\"A2B\"\n    COL w=40 \"Pos\" \"{Text}\"\n")));
        ReportEngine e;
        e.dbAddTable(QStringLiteral("A"));
        e.dbAddTable(QStringLiteral("B"));
        // The relation name must equal the one in the template's SUBTABLE line; it ties the lines
        // of B to the record of A printed before them.
        e.dbAddTableRelation(QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("A2B"));
        // Prints one record. Both tables read the same field "Text": in a record of A it fills
        // "Artikel", in a record of B it fills "Pos". B has no amount column, so its amount is
        // passed empty.
        const auto row = [&](const QString &text, const QString &amount) {
            e.defineFieldStart();
            e.defineField(QStringLiteral("Text"), text, ValueType::Text);
            e.defineField(QStringLiteral("Betrag"), amount, ValueType::Number);
            return e.printFields();
        };
        QCOMPARE(e.printWithBoxStart(ProjectKind::List, path, ReportEngine::ToExport, QString()), 0);
        QCOMPARE(e.setOptionString(QStringLiteral("XLS")), 0);
        QCOMPARE(e.xSetParameter(QStringLiteral("XLS"), QStringLiteral("Export.File"), QStringLiteral("Liste.XLS")), 0);
        QCOMPARE(e.print(), 0);
        // A record of A answers TableChange instead of 0, because the lines of its sub-table come
        // next. The first printFieldsEnd() then closes B and returns to A.
        QCOMPARE(row(QStringLiteral("Erde"), QStringLiteral("1234,5")), Code::TableChange);
        QCOMPARE(row(QStringLiteral("00123"), QString()), 0);
        QCOMPARE(e.printFieldsEnd(), 0);
        QCOMPARE(row(QStringLiteral("<a & b>\nzwei"), QStringLiteral("-3")), Code::TableChange);
        // Two ends in a row: the first closes a sub-table that got no lines, the second closes A
        // itself and brings its sum line.
        QCOMPARE(e.printFieldsEnd(), 0);
        QCOMPARE(e.printFieldsEnd(), 0);
        QCOMPARE(e.printEnd(), 0);
        const QString file = QDir(exports()).filePath(QStringLiteral("Liste.XLS"));
        QCOMPARE(e.writtenFile(), file);

        QString sheet;
        const QList<QList<XlsCell>> rows = readXls(file, &sheet);
        QCOMPARE(sheet, QStringLiteral("Test"));
        QStringList got;
        for (const auto &r : rows)
            got << describe(r);
        // The "Pos" heading appears once, since the second record's empty sub-table leaves no
        // trace. The total is 1234.50 - 3.00 = 1231.50. The first cell of the sum line exists but
        // holds no Data, hence "1:" followed only by blanks.
        const QStringList want{
            QStringLiteral("1:*String Artikel | 2:*String Preis"),
            QStringLiteral("1:String Erde | 2:Number 1234.50@#,##0.00"),
            QStringLiteral("2:*String Pos"),
            QStringLiteral("2:String 00123"),
            QStringLiteral("1:String <a & b>\nzwei | 2:Number -3.00@#,##0.00"),
            QStringLiteral("1:  | 2:*Number 1231.50@#,##0.00"),
        };
        QCOMPARE(got, want);
    }

    // Which texts of a cell the spreadsheet takes for numbers: German numbers with or without
    // grouping by threes, a sign and decimals; anything else stays the text it is.
    void spreadsheetNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        // A dot counts only between groups of three after a first group of one to three digits, so
        // "12.34" and "1234.567" stay text, and so does "0.123". A comma needs digits on both
        // sides, and leading zeros keep "00123" a string. The format follows the input's decimals:
        // "1234,5" gives 0.0, "1.234,50" gives #,##0.00. A trailing line break is dropped, and
        // "-0" keeps its sign.
        const QList<std::pair<const char *, const char *>> cases{
            {"1.234,50", "Number 1234.50@#,##0.00"}, {"-3", "Number -3@0"},
            {"0", "Number 0@0"},                     {"-0", "Number -0@0"},
            {"0,5", "Number 0.5@#,##0.0"},           {"1234", "Number 1234@0"},
            {"1234,5", "Number 1234.5@0.0"},         {"1.234.567", "Number 1234567@#,##0"},
            {"12\n", "Number 12@0"},                 {"00123", "String 00123"},
            {"0.123", "String 0.123"},               {"12.34", "String 12.34"},
            {"1234.567", "String 1234.567"},         {"1.23a", "String 1.23a"},
            {"1,", "String 1,"},                     {"+1", "String +1"},
            {"1,2,3", "String 1,2,3"},               {"-", "String -"},
            {",5", "String ,5"},                     {"1.", "String 1."},
            {"1..234", "String 1..234"},             {"1.234,5x", "String 1.234,5x"},
        };
        // The text itself names the row, so a failure report shows which input it was.
        for (const auto &[text, cell] : cases)
            QTest::newRow(text) << QString::fromUtf8(text) << QString::fromUtf8(cell);
    }
    void spreadsheetNumbers()
    {
        QFETCH(QString, text);
        QFETCH(QString, cell);
        ReportEngine e;
        startTextColumnSheet(e, QStringLiteral("Zahl"));
        // A failed QCOMPARE in the helper returns from the helper only; without this check the
        // test would go on with a job that never started.
        if (QTest::currentTestFailed())
            return;
        e.defineFieldStart();
        // The field is typed as text, so a Number cell can only come from the look of the text,
        // not from the field's type.
        e.defineField(QStringLiteral("Text"), text, ValueType::Text);
        QCOMPARE(e.printFields(), 0);
        QCOMPARE(e.printFieldsEnd(), 0);
        QCOMPARE(e.printEnd(), 0);
        QString sheet;
        const QList<QList<XlsCell>> rows = readXls(e.writtenFile(), &sheet);
        // The column title is empty, so there is no heading line and the record is the only row.
        // The check also guards first() against an empty list.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(describe(rows.first()), QStringLiteral("1:") + cell);
    }

    // A character XML cannot hold (a control character pasted into a text) fails the export with
    // its message, and no half file is left.
    void spreadsheetRefusesWhatXmlCannotHold()
    {
        ReportEngine e;
        startTextColumnSheet(e, QStringLiteral("Steuer"));
        if (QTest::currentTestFailed())
            return;
        // The blank after \x01 ends the escape; without it the letters "da" would be read as
        // further hex digits. printFields() accepts both records, and the failure only shows in
        // printEnd().
        for (const QString &t : {QStringLiteral("gut"), QStringLiteral("Zeichen \x01 darin")}) {
            e.defineFieldStart();
            e.defineField(QStringLiteral("Text"), t, ValueType::Text);
            QCOMPARE(e.printFields(), 0);
        }
        QCOMPARE(e.printFieldsEnd(), 0);
        // Has to be announced before printEnd(), which is where the message comes up. pending()
        // being 0 afterwards proves that it was shown.
        env->dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Export.fehler"));
        QCOMPARE(e.printEnd(), Code::ExportFailed);
        QCOMPARE(env->dialogs().pending(), 0);
        QVERIFY(e.writtenFile().isEmpty());
        QCOMPARE(QDir(exports()).entryList(QDir::Files), QStringList());
    }

    // A date-typed value printed as a date is a date cell, and so is a stored "yyyymmdd" text
    // under the "date" format, as the shipped lists print their dates; what only looks like a date
    // (text, or a month pattern) stays text. LibreOffice reads the file and finds the dates dates.
    void spreadsheetDates()
    {
        const QString path = QDir(reportFolder()).filePath(QStringLiteral("Daten.lst"));
        writeFile(path,
                  templateText(QStringLiteral("list"), QStringLiteral("TABLE *\n  COL w=25 \"Tag\" \"{Tag}\"\n"
                                                                      "  COL w=25 \"Monat\" \"{Tag|MM/yyyy}\"\n"
                                                                      "  COL w=25 \"Text\" \"{Text}\"\n"
                                                                      "  COL w=25 \"Stand\" \"{Stand|date}\"\n")));
        ReportEngine e;
        QCOMPARE(e.printWithBoxStart(ProjectKind::List, path, ReportEngine::ToExport, QString()), 0);
        QCOMPARE(e.setOptionString(QStringLiteral("XLS")), 0);
        QCOMPARE(e.xSetParameter(QStringLiteral("XLS"), QStringLiteral("Export.File"), QStringLiteral("Daten.XLS")), 0);
        QCOMPARE(e.print(), 0);
        // The same date field in two notations: "20240315" is year, month, day, and "45000" is a
        // spreadsheet day count from 1899-12-30, which lands on 2023-03-15.
        for (const char *day : {"20240315", "45000"}) {
            e.defineFieldStart();
            e.defineField(QStringLiteral("Tag"), QString::fromLatin1(day), ValueType::Date);
            e.defineField(QStringLiteral("Text"), QStringLiteral("01.02.2024"), ValueType::Text);
            e.defineField(QStringLiteral("Stand"), QStringLiteral("20240601"), ValueType::Text);
            QCOMPARE(e.printFields(), 0);
        }
        QCOMPARE(e.printFieldsEnd(), 0);
        QCOMPARE(e.printEnd(), 0);
        const QString file = e.writtenFile();
        QString sheet;
        QStringList got;
        for (const auto &r : readXls(file, &sheet))
            got << describe(r);
        // The backslashes in the format make the dots literal characters. The month column has the
        // same date value behind it as the first, yet is expected as the string "03/2024".
        QCOMPARE(
            got,
            (QStringList{"1:*String Tag | 2:*String Monat | 3:*String Text | 4:*String Stand",
                         "1:DateTime 2024-03-15T00:00:00.000@dd\\.mm\\.yyyy | 2:String 03/2024 | 3:String 01.02.2024 | "
                         "4:DateTime 2024-06-01T00:00:00.000@dd\\.mm\\.yyyy",
                         "1:DateTime 2023-03-15T00:00:00.000@dd\\.mm\\.yyyy | 2:String 03/2023 | 3:String 01.02.2024 | "
                         "4:DateTime 2024-06-01T00:00:00.000@dd\\.mm\\.yyyy"}));

        // The spreadsheet program's own reading, as flat OpenDocument.
        QTemporaryDir out;
        // Declared after the temporary directory, so it is destroyed first and the process has
        // ended before its profile and output are deleted.
        QProcess lo;
        // A profile of its own keeps the conversion apart from the settings and any running
        // instance of the user's LibreOffice. The result takes the base name of the input, hence
        // Daten.fods below.
        lo.start(QStringLiteral("soffice"),
                 {QStringLiteral("--headless"),
                  QStringLiteral("-env:UserInstallation=file://") + out.filePath(QStringLiteral("profil")),
                  QStringLiteral("--convert-to"), QStringLiteral("fods"), QStringLiteral("--outdir"), out.path(),
                  file});
        // Waits up to two minutes, as a first start has to create the profile. It also returns
        // false if the program cannot be started.
        QVERIFY2(lo.waitForFinished(120000), "soffice (libreoffice-calc-nogui) did not run");
        QCOMPARE(lo.exitCode(), 0);
        QFile fods(out.filePath(QStringLiteral("Daten.fods")));
        QVERIFY(fods.open(QIODevice::ReadOnly));
        QStringList cells;
        QXmlStreamReader x(&fods);
        const QString office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
        while (!x.atEnd()) {
            // Only cells with a value type count, which leaves out empty filler cells. A string
            // has no date-value, so its entry ends in a blank: "string ".
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"table-cell" &&
                x.attributes().hasAttribute(office, QStringLiteral("value-type")))
                cells << x.attributes().value(office, QStringLiteral("value-type")).toString() + u' ' +
                             x.attributes().value(office, QStringLiteral("date-value")).toString();
        }
        // Twelve cells, four for the headings and four for each of the two records. Only the first
        // and last columns of the records are dates.
        QCOMPARE(cells,
                 (QStringList{"string ", "string ", "string ", "string ", "date 2024-03-15", "string ", "string ",
                              "date 2024-06-01", "date 2023-03-15", "string ", "string ", "date 2024-06-01"}));
    }

    void paper_data()
    {
        // The printers on the system, the name kept for the template (empty for none), and the
        // printer whose file must appear. An empty last column means that nothing may be printed.
        QTest::addColumn<QStringList>("printers");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("printedOn");
        const QStringList two{QStringLiteral("Büro"), QStringLiteral("Lager")};
        QTest::newRow("the template's own printer") << two << "Lager"
                                                    << "Lager";
        QTest::newRow("a stored printer that is gone gives the default") << two << "Alt"
                                                                         << "Büro";
        QTest::newRow("no stored printer: the default") << two << ""
                                                        << "Büro";
        QTest::newRow("no printer: the message, nothing printed") << QStringList{} << "Lager"
                                                                  << "";
    }

    // Paper runs the real printer path (QPrinter, page by page) on the printer the template keeps.
    void paper()
    {
        QFETCH(QStringList, printers);
        QFETCH(QString, stored);
        QFETCH(QString, printedOn);
        const TableTexts texts;
        g().MeldungTitel2 = QStringLiteral("Fehler");
        auto catalog = std::make_unique<PdfPrinters>(printers, QStringLiteral("Büro"), env->tempPath(QString()));
        // Taken before the pointer is handed over, since catalog is null afterwards. The object
        // itself does not move, so the reference serves for file() later on.
        const PdfPrinters &pdf = *catalog;
        PrinterCatalog::install(std::move(catalog));
        const QString path = listTemplate(QStringLiteral("Papier.lst"));
        // With nothing stored no printer is set for the template, which is a different case from
        // storing a name that no longer exists.
        if (!stored.isEmpty())
            QCOMPARE(ReportEngine::setPrinterInPrinterFile(path, stored), 0);
        QCOMPARE(PrinterSetup::printerFile(path), QDir(reportFolder()).filePath(QStringLiteral("Papier.lsp")));
        if (printedOn.isEmpty())
            env->dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Es ist kein Drucker installiert."));
        QStringList rows;
        // The amounts run from 1 to 80 and add up to 80 * 81 / 2 = 3240, the total looked for on
        // the last page.
        for (int i = 1; i <= 80; ++i)
            rows << QStringLiteral("Artikel %1|%1").arg(i);
        ReportEngine e;
        // Set before the run so that the engine's pages can still be counted afterwards and
        // compared with those of the PDF.
        e.keepDocument(true);
        const int rc = runList(e, path, QString(), rows, ReportEngine::ToPrinter);
        QCOMPARE(env->dialogs().pending(), 0);
        if (printedOn.isEmpty()) {
            QCOMPARE(rc, Code::NoPrinter);
            QCOMPARE(env->dialogs().shown().size(), 1);
            QCOMPARE(env->dialogs().shown().first().title, QStringLiteral("Fehler"));
            return;
        }
        QCOMPARE(rc, 0);
        QVERIFY(e.writtenFile().isEmpty());
        // Checks every printer, so a file from the wrong one fails as well as a missing one from
        // the right one.
        for (const QString &p : printers)
            QCOMPARE(QFile::exists(pdf.file(p)), p == printedOn);
        QFile f(pdf.file(printedOn));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const PdfText printed = PdfText::read(f.readAll());
        QCOMPARE(printed.pages.size(), e.document().pages.size());
        QCOMPARE_GT(printed.pages.size(), 1);
        // The line break keeps "Artikel 10" from matching. Together with the total on the last
        // page it shows that both ends of a job of more than one page were printed.
        QVERIFY(printed.pages.first().contains(QStringLiteral("Artikel 1\n")));
        QVERIFY(printed.pages.last().contains(QStringLiteral("3.240,00")));
        QVERIFY(texts.missing().isEmpty());
    }

    void exportNames_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("a taken name gets _2, _3")
            << "PDF"
            << "Liste.PDF" << QStringList{"Liste.PDF", "Liste_2.PDF", "Liste_3.PDF"};
        // The leading stars and blank are dropped. The counter goes before the last dot only, so
        // the dots of the date stay untouched: "Eigene_01.02.2024_2.XLS".
        QTest::newRow("an own template's prefix stays out of the name")
            << "XLS"
            << "*** Eigene_01.02.2024.XLS" << QStringList{"Eigene_01.02.2024.XLS", "Eigene_01.02.2024_2.XLS"};
    }

    // Exports never overwrite a file.
    void exportNames()
    {
        QFETCH(QString, target);
        QFETCH(QString, file);
        QFETCH(QStringList, written);
        const QString path = listTemplate(QStringLiteral("Namen.lst"));
        for (const QString &name : written) {
            // A new engine for each export, so the counter can only come from the files already in
            // the folder and not from anything an engine remembers.
            ReportEngine e;
            QCOMPARE(e.printWithBoxStart(ProjectKind::List, path, ReportEngine::ToExport, QString()), 0);
            QCOMPARE(e.setOptionString(target), 0);
            QCOMPARE(e.xSetParameter(target, QStringLiteral("Export.File"), file), 0);
            // The job ends without a record or a call to print(), and a file is written all the
            // same.
            QCOMPARE(e.printEnd(), 0);
            QCOMPARE(e.writtenFile(), QDir(exports()).filePath(name));
        }
        // Lists the whole folder, so a stray extra file fails too. Both lists are sorted, as only
        // the set of names matters here.
        QStringList files = QDir(exports()).entryList(QDir::Files, QDir::Name);
        QStringList sorted = written;
        sorted.sort();
        QCOMPARE(files, sorted);
    }

    // One temporary folder for the run, gone after removeTempFiles().
    void temporaryFolder()
    {
        const QString folder = ReportEngine::tempFolder();
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(ReportEngine::tempFolder(), folder);
        // A file inside shows that the folder is removed with its contents, not just when it is
        // empty.
        writeFile(folder + QStringLiteral("/bild.png"), QStringLiteral("x"));
        ReportEngine::removeTempFiles();
        QVERIFY(!QFileInfo::exists(folder));
        // Asking again after the removal gives a folder under another name, so it has to be
        // removed once more at the end.
        QVERIFY(ReportEngine::tempFolder() != folder);
        ReportEngine::removeTempFiles();
    }
};

// Supplies main(), which creates the application object and runs the slots. The moc file is
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(tst_reportoutput)
#include "tst_reportoutput.moc"
