// Report templates: how a declared value prints in a format, and how a broken template fails its
// job's start with a code and the line at fault.
#include "platform/globals.h"
#include "platform/report/jobrunner.h"
#include "platform/report/reportengine.h"
#include "platform/report/textmeasure.h"
#include "platform/report/valueformat.h"
#include "reporttest.h"
#include "support/platformenvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <memory>

#include <sys/stat.h>

using namespace Report;
using ReportTest::writeFile;

// Lets QVariant carry the type, which the QTest columns and QFETCH below rely on. The macro has to
// stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Report::ValueType)
Q_DECLARE_METATYPE(Report::TemplateError::Kind)

namespace {

const char *const Head = "#FERMO-REPORT 1 list\n#TITLE T\nSORT=default\n";

// The largest value a numeric field plausibly holds, as raw declared text: quantities and
// amounts seven digits with a sign and up to three decimals (a weighing of 9,999,999.999 kg);
// numbers printed whole ("0") seven digits. Some fields hold less by their nature: positions up
// to 32,767, dry matter up to 100 %, areas up to the field's 999,999.99 ha, a day's quantity of
// one article in the plant diary below 100 t, catalogue numbers five digits, operating hours and
// unit prices six; the quantity a price tier starts at is never negative.
QString widestRaw(const QString &field, const QString &pattern)
{
    // In a pattern the point marks the decimals and the comma only groups: "#,##0.00" has its
    // point at index 5 of 8 characters, which gives 8 - 5 - 1 = 2 decimals. "0" has no point and
    // gives none.
    const qsizetype point = pattern.indexOf(u'.');
    const int decimals = point < 0 ? 0 : std::min(3, int(pattern.size() - point - 1));
    struct Rule
    {
        const char *field;
        int digits;
        bool sign;
    };
    // The anchors keep a rule to whole name parts: "(^|\\.)TM$" matches "TM" and "Bewegungen.TM",
    // but not a longer word that ends in TM. The price and area rules leave the start open, so
    // prefixed names match too.
    static const Rule rules[] = {{"(^|\\.)[Pp]osition$", 5, false},
                                 {"(^|\\.)TM$", 3, false},
                                 {"Flaeche$", 6, false},
                                 {"^Menge_\\d+$", 5, false},
                                 {"(^|\\.)(Fahrzeug|SchlangNummer)$", 5, false},
                                 {"(^|\\.)Bh$", 6, false},
                                 {"[Pp]reis\\d?$", 6, true},
                                 {"\\.Menge\\d$", 7, false}};
    int digits = 7;
    // A whole-number pattern starts without a sign, but a matching rule overrides this: a price
    // printed with "0" is still measured with its minus.
    bool sign = pattern != u"0";
    // The loop runs on after a match, so where two rules fit one name, the later one decides. Keep
    // that in mind when adding or reordering rules.
    for (const Rule &r : rules) {
        if (QRegularExpression(QString::fromLatin1(r.field)).match(field).hasMatch()) {
            digits = r.digits;
            sign = r.sign;
        }
    }
    // Builds the declared form, with a decimal comma and no grouping, as grouping is the format's
    // work. A price field with "#,##0.00" becomes "-999999,99", and a field without a rule
    // "-9999999,99".
    QString raw = (sign ? QStringLiteral("-") : QString()) + QString(digits, u'9');
    if (decimals > 0)
        raw += u',' + QString(decimals, u'9');
    return raw;
}

// Knows no name at all, so titles and cell contents can be evaluated for measuring without a job
// or declared fields.
struct NoNames : Report::NameSource
{
    const Report::Value *value(const QString &) const override { return nullptr; }
};

} // namespace

// The tests write templates into folders of a fresh environment, hand them to a ReportEngine or
// ValueFormat and compare codes, errors and printed texts. The exception is shippedColumnsFit,
// which loads the templates of the source tree and measures them itself.
class tst_reporttemplate : public QObject
{
    Q_OBJECT

    std::unique_ptr<PlatformEnvironment> env;

    // Reads the global program folder at each call, so the path belongs to the environment that
    // init() has just built. Don't keep a result beyond cleanup().
    QString folder(const QString &name) const { return QDir(g().Programmpfad).filePath(name); }

private slots:
    // QTest calls this before each data row, not just once per test function, so every row starts
    // with its own environment.
    void init()
    {
        env = std::make_unique<PlatformEnvironment>();
        ReportEngine::setProgressBoxFactory([] { return nullptr; });
        // Both folders must exist before a test places files in them; mkfifo and QFile::link
        // create no parent folders.
        QDir().mkpath(folder(QStringLiteral("Reporte")));
        QDir().mkpath(folder(QStringLiteral("Eigene")));
    }
    void cleanup()
    {
        // The factory is static and outlives the test object, so it is taken back here, before the
        // environment goes.
        ReportEngine::setProgressBoxFactory({});
        env.reset();
    }

    void valueInFormat_data()
    {
        QTest::addColumn<QString>("contents");
        QTest::addColumn<Report::ValueType>("type");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        const auto n = ValueType::Number;
        const auto t = ValueType::Text;
        const auto d = ValueType::Date;
        // Contents are German text with a decimal comma, whereas the pattern is written with a
        // decimal point. The output is German again: 1234,5 becomes 1.234,50.
        QTest::newRow("German number, grouped pattern") << "1234,5" << n << "#,##0.00"
                                                        << "1.234,50";
        // Without a comma, a point that isn't followed by a group of three digits is read as the
        // decimal point.
        QTest::newRow("a decimal point without a comma") << "1234.5" << n << "0.00"
                                                         << "1234,50";
        // Here the point does group by three, so the value is 1234.5. A pattern without decimals
        // rounds the half up to 1235 and groups it.
        QTest::newRow("grouped German text") << "1.234,5" << n << "###,###,##0"
                                             << "1.235";
        // The comma makes the point a grouping mark, and "23" is no group of three. The contents
        // then print unchanged, although the type is Number.
        QTest::newRow("points that do not group by three: text") << "1.23,5" << n << "0.00"
                                                                 << "1.23,5";
        // A binary double holds 1.005 as slightly less than that and would round to 1,00. The
        // expected 1,01 needs decimal arithmetic on the declared digits.
        QTest::newRow("commercial rounding of an exact value") << "1,005" << n << "0.00"
                                                               << "1,01";
        QTest::newRow("more than four decimals") << "12,345678" << n << "0.000"
                                                 << "12,346";
        // Halves round away from zero, so -7.5 becomes -8 and not -7.
        QTest::newRow("negative, whole") << "-7,5" << n << "0"
                                         << "-8";
        QTest::newRow("a pattern on text that is no number") << "abc" << t << "0.00"
                                                             << "abc";
        QTest::newRow("no format: as declared") << "1234,5" << n << ""
                                                << "1234,5";
        // The type is Text: it is the format that reads eight digits as year, month and day.
        QTest::newRow("stored date") << "20240315" << t << "date"
                                     << "15.03.2024";
        QTest::newRow("stored date, own pattern") << "20240315" << t << "MM/yyyy"
                                                  << "03/2024";
        // The serial counts days from 30.12.1899. 36526 is 01.01.2000, and 2223 days later, at
        // 38749, it is 01.02.2006. With an empty format the Date type alone brings about the
        // conversion.
        QTest::newRow("date serial of a date field") << "38749" << d << ""
                                                     << "01.02.2006";
        // The fraction is the time of day; ",5" means noon and must not push the date on to the
        // next day.
        QTest::newRow("date serial with time, in a format") << "36526,5" << d << "date"
                                                            << "01.01.2000";
        QTest::newRow("a text that is no date stays") << "bald" << t << "date"
                                                      << "bald";
        QTest::newRow("stored time") << "073005" << t << "time"
                                     << "07:30:05";
        // The text "(NULL)" stands for a missing value, so it prints as nothing rather than as
        // "0,00" or as itself.
        QTest::newRow("(NULL) prints nothing") << "(NULL)" << n << "0.00"
                                               << "";
        QTest::newRow("rtf as plain text")
            << "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
               "\\viewkind4\\f0\\fs20 Gr\\'fc\\'dfe \\b fett\\b0\\par Zeile \\u8364?2\\par}"
            << t << "rtf"
            << "Grüße fett\nZeile €2";
        QTest::newRow("rtf of a text that is no rtf") << "schlicht" << t << "rtf"
                                                      << "schlicht";
    }

    void valueInFormat()
    {
        QFETCH(QString, contents);
        QFETCH(Report::ValueType, type);
        QFETCH(QString, format);
        QFETCH(QString, text);
        const auto f = ValueFormat::parse(format);
        // parse() can fail, so its result is checked before it is dereferenced.
        QVERIFY(f);
        const Value v{contents, type};
        QCOMPARE(f->apply(&v), text);
        // Checked in every row: a name without a value prints nothing, whatever the format.
        QCOMPARE(f->apply(nullptr), QString());
    }

    void templateErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("line");
        QTest::addColumn<Report::TemplateError::Kind>("kind");
        QTest::addColumn<QString>("file");
        using K = TemplateError::Kind;
        const QString h = QString::fromLatin1(Head);
        // A null QString, as opposed to an empty one, tells templateErrors() to write no file. The
        // line is 0 because no line is at fault.
        QTest::newRow("missing file") << QString() << -1001 << 0 << K::FileMissing << "t.lst";
        QTest::newRow("not a template") << "#FERMO-REPORT 2 list\n#TITLE\nSORT=default\n"
                                        << -1002 << 1 << K::Header << "t.lst";
        QTest::newRow("no title line") << "#FERMO-REPORT 1 list\nSORT=default\n" << -1002 << 2 << K::Header << "t.lst";
        // Names and a direction such as "Nummer ASC, Name" are accepted in usedNamesAndIncludes();
        // the semicolon and what follows are not.
        QTest::newRow("sort line with SQL") << "#FERMO-REPORT 1 list\n#TITLE\nSORT=Name; DROP TABLE Kunden\n"
                                            << -1002 << 3 << K::Header << "t.lst";
        // Blank and comment lines count: the header takes 1 to 3, the blank line is 4, the note 5
        // and the faulty statement 6.
        QTest::newRow("unknown statement") << h + "\n# note\nTABEL *\n" << -1002 << 6 << K::UnknownStatement << "t.lst";
        QTest::newRow("unknown attribute") << h + "KOPF\n  TEXT x=1 y=1 blink \"a\"\n"
                                           << -1002 << 5 << K::BadAttribute << "t.lst";
        QTest::newRow("column outside a table") << h + "KOPF\n  TEXT x=1 \"a\"\nCOL w=5 \"\" \"x\"\n"
                                                << -1002 << 6 << K::Misplaced << "t.lst";
        QTest::newRow("item outside a band") << h + "TEXT x=1 \"a\"\n" << -1002 << 4 << K::Misplaced << "t.lst";
        QTest::newRow("column without width") << h + "TABLE *\n  COL \"a\" \"{b}\"\n"
                                              << -1002 << 5 << K::BadAttribute << "t.lst";
        QTest::newRow("unknown format") << h + "TABLE *\n  COL w=5 \"a\" \"{b|euro}\"\n"
                                        << -1002 << 5 << K::UnknownFormat << "t.lst";
        QTest::newRow("open placeholder") << h + "KOPF\n  TEXT \"{Kunden_Name\"\n"
                                          << -1002 << 5 << K::BadExpression << "t.lst";
        QTest::newRow("unclosed quote") << h + "KOPF\n  TEXT \"abc\n" << -1002 << 5 << K::BadExpression << "t.lst";
        QTest::newRow("condition without comparison") << h + "TABLE * when=\"{Block}\"\n"
                                                      << -1002 << 4 << K::BadCondition << "t.lst";
        // "Text" holds no placeholder, so there is nothing to add up.
        QTest::newRow("sum of a column without a value") << h + "TABLE *\n  COL w=5 \"a\" \"Text\" sum\n"
                                                         << -1002 << 5 << K::BadAttribute << "t.lst";
        QTest::newRow("table in a label project") << "#FERMO-REPORT 1 label\n#TITLE\nSORT=default\nTABLE *\n"
                                                  << -1002 << 4 << K::Misplaced << "t.lst";
        QTest::newRow("missing include") << h + "INCLUDE Fehlt.lst\n" << -1003 << 4 << K::IncludeMissing << "t.lst";
        // Kopf.lst does exist at that place, as templateErrors() writes it for each row. The row
        // therefore fails because of the path in the name, not for want of the file.
        QTest::newRow("include by path, never resolved") << h + "INCLUDE ../Reporte/Kopf.lst\n"
                                                         << -1003 << 4 << K::IncludeMissing << "t.lst";
        QTest::newRow("error inside the included file, with its line")
            << h + "INCLUDE Kaputt.lst\n"
            << -1002 << 5 << K::UnknownStatement << "Kaputt.lst";
        QTest::newRow("include of itself") << h + "\nINCLUDE Kreis.lst\n"
                                           << -1002 << 4 << K::IncludeCycle << "Kreis.lst";
    }

    // A broken template fails the job's start with its code; the error names file and line.
    void templateErrors()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(int, line);
        QFETCH(Report::TemplateError::Kind, kind);
        QFETCH(QString, file);
        const QString h = QString::fromLatin1(Head);
        // The helper files are written for every row, though only the include rows refer to them.
        writeFile(folder(QStringLiteral("Reporte/Kopf.lst")), h + "KOPF\n  TEXT \"k\"\n");
        writeFile(folder(QStringLiteral("Reporte/Kaputt.lst")), h + "\nFOO\n");
        writeFile(folder(QStringLiteral("Reporte/Kreis.lst")), h + "INCLUDE t.lst\n");
        const QString path = folder(QStringLiteral("Reporte/t.lst"));
        if (!text.isNull())
            writeFile(path, text);
        ReportEngine e;
        QCOMPARE(e.printWithBoxStart(ProjectKind::List, path, ReportEngine::ToExport, QString()), code);
        QVERIFY(!e.isRunning());
        QCOMPARE(e.lastError().kind, kind);
        QCOMPARE(e.lastError().line, line);
        QCOMPARE(QFileInfo(e.lastError().file).fileName(), file);
        if (line > 0)
            QVERIFY(e.lastError().text().contains(QStringLiteral("Vorlage.zeile %1: Vorlage.").arg(line)));
        // The engine is ready for the next job.
        writeFile(path, h);
        // The same engine object is used again, now with a template of header lines only, which is
        // enough for a job to start and end with 0. A failed start must leave no job behind.
        QCOMPARE(e.printWithBoxStart(ProjectKind::List, path, ReportEngine::ToExport, QString()), 0);
        QCOMPARE(e.printEnd(), 0);
    }

    // What a template hands over that no template can be is refused at its start with an error,
    // never followed into a crash (a chain thousands deep), a hang (a pipe) or memory exhaustion
    // (a device that never ends, a huge file).
    void includeLimits_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("code");
        QTest::addColumn<Report::TemplateError::Kind>("kind");
        using K = TemplateError::Kind;
        // The limit counts included files and not t.lst itself: Kopf.lst to K16.lst are 16 and
        // pass, K17.lst is one too many.
        QTest::newRow("a chain 16 deep") << "chain16" << 0 << K::None;
        QTest::newRow("a chain 17 deep") << "chain17" << -1002 << K::IncludeTooDeep;
        QTest::newRow("a chain 10,000 deep") << "chain10000" << -1002 << K::IncludeTooDeep;
        // A pipe inside the folder is found but can't be read, hence -1001. The links in the next
        // two rows lead out of the report folders and count as not found, hence -1003.
        QTest::newRow("a pipe in the report folder") << "fifo" << -1001 << K::NotRegular;
        QTest::newRow("a link to /dev/zero") << "devzero" << -1003 << K::IncludeMissing;
        QTest::newRow("a link out of the report folders") << "outside" << -1003 << K::IncludeMissing;
        QTest::newRow("a link into the own folder") << "ownfolder" << 0 << K::None;
        QTest::newRow("an include of 16 MB") << "size16" << 0 << K::None;
        QTest::newRow("an include over 16 MB") << "huge" << -1001 << K::TooLarge;
        QTest::newRow("the template itself a pipe") << "mainfifo" << -1001 << K::NotRegular;
        QTest::newRow("the template itself over 16 MB") << "mainhuge" << -1001 << K::TooLarge;
    }
    void includeLimits()
    {
        QFETCH(QString, setup);
        QFETCH(int, code);
        QFETCH(Report::TemplateError::Kind, kind);
        const QString h = QString::fromLatin1(Head);
        // Makes "Eigene" the own report folder, which is where the "ownfolder" link leads. The
        // path is stored with its trailing slash.
        g().Auswertungspfad = folder(QStringLiteral("Eigene")) + u'/';
        const QString reporte = folder(QStringLiteral("Reporte"));
        const QString path = folder(QStringLiteral("Reporte/t.lst"));
        // The text ends in "#" without a line break, so everything resize() adds belongs to that
        // comment. A failing QVERIFY in here leaves only the lambda, not the test.
        const auto sized = [&](const QString &file, qint64 size) {
            writeFile(file, h + "KOPF\n  TEXT \"k\"\n#");
            QFile f(file);
            QVERIFY(f.resize(size)); // sparse: the rest reads as NULs inside a comment line
        };
        // Each setup but the two "main" ones keeps this template and varies just what Kopf.lst is.
        writeFile(path, h + "INCLUDE Kopf.lst\n");
        if (setup.startsWith(u"chain")) {
            // The number follows the five letters of "chain": "chain17" gives 17.
            const int depth = setup.mid(5).toInt();
            for (int i = 1; i <= depth; ++i) {
                // Each file includes the next, and only the last holds the text "k", so a job that
                // prints "k" has followed the whole chain.
                const QString body =
                    i < depth ? QStringLiteral("INCLUDE K%1.lst\n").arg(i + 1) : QStringLiteral("KOPF\n  TEXT \"k\"\n");
                writeFile(
                    QDir(reporte).filePath(i == 1 ? QStringLiteral("Kopf.lst") : QStringLiteral("K%1.lst").arg(i)),
                    h + body);
            }
        } else if (setup == u"fifo") {
            // No process opens the writing end, so a plain blocking open for reading would wait
            // forever.
            QCOMPARE(::mkfifo(QFile::encodeName(QDir(reporte).filePath(QStringLiteral("Kopf.lst"))).constData(), 0600),
                     0);
        } else if (setup == u"devzero") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), QDir(reporte).filePath(QStringLiteral("Kopf.lst"))));
        } else if (setup == u"outside" || setup == u"ownfolder") {
            // The "outside" target lies in the program folder itself, beside the two report
            // folders and in neither of them.
            const QString target =
                setup == u"outside" ? folder(QStringLiteral("Kopf.lst")) : folder(QStringLiteral("Eigene/Echt.lst"));
            writeFile(target, h + "KOPF\n  TEXT \"k\"\n");
            QVERIFY(QFile::link(target, QDir(reporte).filePath(QStringLiteral("Kopf.lst"))));
        } else if (setup == u"size16" || setup == u"huge") {
            // The limit is inclusive: a file of exactly MaxFileSize bytes loads, one byte more is
            // refused.
            sized(QDir(reporte).filePath(QStringLiteral("Kopf.lst")),
                  Template::MaxFileSize + (setup == u"huge" ? 1 : 0));
        } else if (setup == u"mainfifo") {
            // mkfifo fails on a path that already exists, so the template written above is removed
            // first.
            QFile::remove(path);
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (setup == u"mainhuge") {
            sized(path, Template::MaxFileSize + 1);
        }
        ReportEngine e;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(e.printWithBoxStart(ProjectKind::List, path, ReportEngine::ToExport, QString()), code);
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(e.lastError().kind, kind);
        // Accepted rows run to the end and must print just "k", so the padding of the 16 MB file
        // leaves no text on the page.
        if (code == 0) {
            QCOMPARE(e.print(), 0);
            QCOMPARE(e.printEnd(), 0);
            QCOMPARE(e.document().texts(0), QStringList{QStringLiteral("k")});
        } else {
            QVERIFY(!e.isRunning());
            QVERIFY(!e.lastError().text().isEmpty());
        }
    }

    // Every shipped template gives each numeric field room for its widest plausible value and
    // each word of a column title room in its bold heading (a title may wrap between its words,
    // never inside one), and its tables fit between the page's margins.
    void shippedColumnsFit()
    {
        // Hides the member function of the same name. The templates are read straight from the
        // source tree, not from the test's program folder.
        const QString folder = QStringLiteral(FERMO_SOURCE_DIR "/resources/reporte");
        QStringList faults;
        // Counts the measured texts, so that an empty or wrong folder can't pass for a clean
        // result; see the comparison after the loop.
        int checked = 0;
        for (QDirIterator it(folder, {QStringLiteral("*.lst"), QStringLiteral("*.lbl")}, QDir::Files); it.hasNext();) {
            const QString path = it.next();
            TemplateError error;
            const Template t = Template::load(path, {folder}, &error);
            QVERIFY2(!error, qPrintable(error.text()));
            DisplayDocument doc;
            TextMeasure m(doc);
            // The printable width: a page of 210 with margins of 20 and 10 leaves 180.
            const double pageWidth = t.page.size.width() - t.page.margins.left() - t.page.margins.right();
            // A std::function, since the lambda calls itself for sub-tables and so needs a name
            // with a declared type.
            const std::function<void(const TableBlock &, double)> table = [&](const TableBlock &tb, double indent) {
                // A table's own x counts from the edge of the page, so the left margin comes off:
                // x=25 with a margin of 20 starts at 5. A negative x means none was given, and the
                // table starts where its parent does.
                const double start = tb.x >= 0 ? tb.x - t.page.margins.left() : indent;
                // Starts with the indent, so the sum is the table's right edge and can be compared
                // with the printable width.
                double total = start;
                for (const Column &c : tb.columns) {
                    total += c.width;
                    const int font = m.font(c.font);
                    FontSpec boldSpec = c.font;
                    boldSpec.bold = true;
                    const int bold = m.font(boldSpec);
                    // A text of the column in its font, with the cell's padding on either side.
                    const auto fits = [&](int f, const QString &text, const char *what) {
                        // The tiny tolerance in the comparison below keeps floating-point noise
                        // from reporting a text that fits exactly.
                        const double need = m.width(f, text) + 2 * JobRunner::CellPadX;
                        ++checked;
                        if (need > c.width + 1e-6)
                            faults << QStringLiteral("%1 line %2: %3\"%4\" needs %5 mm, the column has %6")
                                          .arg(QFileInfo(path).fileName())
                                          .arg(c.line)
                                          .arg(QString::fromUtf8(what), text)
                                          .arg(need, 0, 'f', 1)
                                          .arg(c.width);
                    };
                    // Words are measured one by one, since a title may wrap between them; only the
                    // longest has to fit.
                    for (const QString &word : c.title.evaluate(NoNames{}).split(u' ', Qt::SkipEmptyParts))
                        fits(bold, word, "the title ");
                    for (const TextExpr &e : c.contents) {
                        // Contents without a placeholder are fixed text and have no widest value
                        // to try.
                        if (e.placeholders().isEmpty())
                            continue;
                        const TextExpr::Placeholder &p = e.placeholders().first();
                        if (p.format.kind() != ValueFormat::Kind::Number)
                            continue;
                        const QString pattern = p.format.pattern();
                        const Value widest{widestRaw(p.name, pattern), ValueType::Number};
                        // The widest value goes through the column's own format and then into the
                        // surrounding text, so a unit beside it is measured too. With "#,##0.00" a
                        // field without a rule is measured as "-9.999.999,99".
                        fits(font, e.evaluateWithFirst(NoNames{}, p.format.apply(&widest)), "");
                    }
                }
                if (total > pageWidth + 1e-6)
                    faults << QStringLiteral("%1 line %2: the table is %3 mm wide, the page has %4")
                                  .arg(QFileInfo(path).fileName())
                                  .arg(tb.line)
                                  .arg(total)
                                  .arg(pageWidth);
                // Sub-tables get the parent's left edge, not its right one, as they print below
                // it.
                for (const TableBlock &sub : tb.subtables)
                    table(sub, start);
            };
            for (const TableBlock &tb : t.tables)
                table(tb, 0);
        }
        QCOMPARE_GT(checked, 100);
        // Printed before the comparison, because a failing QCOMPARE leaves the function and would
        // show only the count.
        for (const QString &f : faults)
            qWarning("%s", qPrintable(f));
        QCOMPARE(faults.size(), 0);
    }

    // The names a template uses, those of its includes and conditions counted; an include is found
    // in the own folder before the standard one, and the file decides list or label.
    void usedNamesAndIncludes()
    {
        const QString h = QString::fromLatin1(Head);
        g().Auswertungspfad = folder(QStringLiteral("Eigene")) + u'/';
        // Both folders hold a file of this name with a different placeholder, so the used names
        // reveal which one was included.
        writeFile(folder(QStringLiteral("Reporte/Listenkopf.lst")), h + "KOPF\n  TEXT \"{Standard}\"\n");
        writeFile(folder(QStringLiteral("Eigene/Listenkopf.lst")), h + "KOPF\n  TEXT x=5 y=5 \"{Betrieb1_Name}\"\n");
        const QString path = folder(QStringLiteral("Reporte/Rechnung.lbl"));
        // The file name ends in .lbl and the job is started as a label, but the header says list,
        // and that must win. The include is written in lower case and must still find
        // Listenkopf.lst.
        writeFile(path,
                  QStringLiteral("#FERMO-REPORT 1 list\n#TITLE Rechnung\nSORT=Nummer ASC, Name\n"
                                 "INCLUDE listenkopf.lst\n"
                                 "TABLE Vorgänge when=\"{Vorgänge.Art}=8\"\n"
                                 "  SUBTABLE relation=\"Vorgänge2Bewegungen\"\n"
                                 "    COL w=90 \"Artikel\" \"{Bewegungen.artikel@Artikel.Lnummer:bezeichnung}\"\n"));
        ReportEngine e;
        // Read before a job starts, the names of a row it uses: the include's and the condition's
        // counted, in the order asked; none of a template that cannot be read.
        QCOMPARE(e.fieldsUsedBy(path, {QStringLiteral("Kunden.Name"), QStringLiteral("Vorgänge.Art"),
                                       QStringLiteral("Standard"), QStringLiteral("Betrieb1_Name"),
                                       QStringLiteral("Bewegungen.artikel@Artikel.Lnummer:bezeichnung")}),
                 (QStringList{QStringLiteral("Vorgänge.Art"), QStringLiteral("Betrieb1_Name"),
                              QStringLiteral("Bewegungen.artikel@Artikel.Lnummer:bezeichnung")}));
        QVERIFY(!e.fieldsUsedBy(folder(QStringLiteral("Reporte/Fehlt.lst")), {QStringLiteral("Vorgänge.Art")}));
        // Defined before the start, so that the included header has a value to print.
        e.defineVariable(QStringLiteral("Betrieb1_Name"), QStringLiteral("Hof Sonnleiten"), ValueType::Text);
        QCOMPARE(e.printWithBoxStart(ProjectKind::Label, path, ReportEngine::ToExport, QString()), 0);
        QCOMPARE(e.projectKind(), ProjectKind::List);
        // A trailing star asks whether any used name begins with the part before it.
        for (const char *used :
             {"Betrieb1_Name", "Betrieb1_*", "Vorgänge.Art", "Vorgänge.*", "Bewegungen.artikel@Artikel.Lnummer:*",
              "Bewegungen.artikel@Artikel.Lnummer:bezeichnung"})
            QVERIFY2(e.isFieldUsed(QString::fromUtf8(used)), used);
        // Without a star the whole name must match, so "Betrieb1" isn't used although
        // "Betrieb1_Name" is. "Bewegungen.artikel" appears only as the first half of a longer name
        // and doesn't count by itself.
        for (const char *unused : {"Standard", "Betrieb1", "Kunden.*", "Bewegungen.artikel"})
            QVERIFY2(!e.isFieldUsed(QString::fromUtf8(unused)), unused);
        // Only top-level tables count; the SUBTABLE is not one of them.
        QCOMPARE(e.rootTableCount(), 1);
        QCOMPARE(e.currentTable(), QStringLiteral("Vorgänge"));
        QCOMPARE(e.print(), 0);
        QCOMPARE(e.printEnd(), 0);
        // No row was printed, so the condition and the column title leave nothing on the page, and
        // the header's text stands alone.
        QCOMPARE(e.document().texts(0), QStringList{QStringLiteral("Hof Sonnleiten")});
        QCOMPARE(e.document().title, QStringLiteral("Rechnung"));
    }
};

QTEST_MAIN(tst_reporttemplate)
#include "tst_reporttemplate.moc"
