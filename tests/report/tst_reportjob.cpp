// Print jobs of the report engine as the print routines drive them: the call protocol and its
// codes on a tiny page, what lands where on the pages, and a real PDF.
#include "pdftext.h"
#include "platform/globals.h"
#include "platform/report/reportengine.h"
#include "platform/report/textmeasure.h"
#include "reporttest.h"
#include "support/platformenvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <functional>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <memory>
#include <optional>

using namespace Report;
using ReportTest::templateText;
using ReportTest::writeFile;

namespace {

// The user's side of the progress box: a test presses "Abbrechen" between two calls.
struct BoxState
{
    bool abort = false;
    bool shown = false;
    QStringList titles;
};

class ScriptedBox : public ProgressBox
{
public:
    explicit ScriptedBox(std::shared_ptr<BoxState> s) : m_s(std::move(s)) {}
    void open(const QString &title) override
    {
        m_s->titles << title;
        m_s->shown = true;
    }
    void setText(const QString &, int) override {}
    bool aborted() override { return m_s->abort; }
    void close() override { m_s->shown = false; }

private:
    std::shared_ptr<BoxState> m_s;
};

// A page of 60 x 32 mm with 5 mm margins: 22 mm for the rows, four rows of 10 pt.
const char *const TinyPage = "PAGE size=60x32 margins=5 font=\"Liberation Sans\",10\n";

void declareRow(ReportEngine &e, const QString &row)
{
    e.defineFieldStart();
    e.defineField(QStringLiteral("Text"), row.section(u'|', 0, 0), ValueType::Text);
    if (row.contains(u'|'))
        e.defineField(QStringLiteral("Betrag"), row.section(u'|', 1), ValueType::Number);
}

// Runs a caller's script against the engine. Steps: "P=c" print(), "F=c" printFields() with the
// next row declared (the same row again after -998 or -99), "E=c" printFieldsEnd(), "N" the next
// row, "A" the user aborts, "T=x"/"R=x"/"S=x" the table, relation and sort order due ("_" for a
// blank). The first step that differs is returned.
QString runScript(ReportEngine &e, BoxState &box, const QStringList &rows, const QString &script)
{
    int row = 0;
    for (const QString &step : script.split(u' ', Qt::SkipEmptyParts)) {
        const QString op = step.section(u'=', 0, 0);
        const QString want = step.section(u'=', 1).replace(u'_', u' ');
        QString got;
        if (op == u"N") {
            ++row;
            continue;
        }
        if (op == u"A") {
            box.abort = true;
            continue;
        }
        if (op == u"P") {
            declareRow(e, rows.value(row));
            got = QString::number(e.print());
        } else if (op == u"F") {
            declareRow(e, rows.value(row));
            const int rc = e.printFields();
            if (rc == Code::Ok || rc == Code::TableChange)
                ++row;
            got = QString::number(rc);
        } else if (op == u"E") {
            got = QString::number(e.printFieldsEnd());
        } else if (op == u"T") {
            got = e.currentTable();
        } else if (op == u"R") {
            got = e.currentTableRelation();
        } else if (op == u"S") {
            got = e.currentTableSortOrder();
        }
        if (got != want)
            return QStringLiteral("step %1 gave %2").arg(step, got);
    }
    return QString();
}

// Prints the rows "Artikel i" priced i (with `cents` after it) from the first page to the job's end.
void printArticles(ReportEngine &e, int rows, const QString &cents)
{
    QCOMPARE(e.print(), 0);
    for (int i = 1; i <= rows; ++i) {
        declareRow(e, QStringLiteral("Artikel %1|%2").arg(i).arg(i) + cents);
        int rc = e.printFields();
        while (rc == Code::Repeat) {
            QCOMPARE(e.print(), 0);
            rc = e.printFields();
        }
        QCOMPARE(rc, 0);
    }
    while (e.printFieldsEnd() == Code::Repeat) {
    }
    QCOMPARE(e.printEnd(), 0);
}

QStringList pageTexts(const DisplayDocument &doc)
{
    QStringList pages;
    for (int p = 0; p < doc.pages.size(); ++p)
        pages << doc.texts(p).join(u' ');
    return pages;
}

} // namespace

class tst_reportjob : public QObject
{
    Q_OBJECT

    std::unique_ptr<PlatformEnvironment> env;
    std::shared_ptr<BoxState> box;

    QString reportFolder() const { return QDir(g().Programmpfad).filePath(QStringLiteral("Reporte")); }
    // A list of one article a line over many pages, in the report folder.
    QString longListTemplate() const
    {
        const QString path = QDir(reportFolder()).filePath(QStringLiteral("Lang.lst"));
        writeFile(path, templateText(QStringLiteral("list"),
                                     QStringLiteral("PAGE size=A4 margins=15\n"
                                                    "FUSS\n  TEXT x=150 y=285 w=45 right \"Seite {Page}\"\n"
                                                    "TABLE *\n  COL w=60 \"Artikel\" \"{Text}\"\n"
                                                    "  COL w=30 right \"Preis\" \"{Betrag|#,##0.00}\" sum\n")));
        return path;
    }
    // Starts a job of the long list to `target` (written into the export folder, as `file` where
    // one is given), its document kept after the output where `keep` says so.
    bool startLongList(ReportEngine &e, const QString &target, bool keep, const QString &file = {}) const
    {
        e.keepDocument(keep);
        const QString exports = QDir(g().Programmpfad).filePath(QStringLiteral("Exporte"));
        return e.printWithBoxStart(ProjectKind::List, longListTemplate(), ReportEngine::ToExport, QString()) == 0 &&
               e.setOptionString(target) == 0 &&
               (target == u"PRV" || (e.xSetParameter(target, QStringLiteral("Export.Path"), exports) == 0 &&
                                     (file.isEmpty() || e.xSetParameter(target, QStringLiteral("Export.File"), file) == 0)));
    }

private slots:
    void init()
    {
        env = std::make_unique<PlatformEnvironment>();
        box = std::make_shared<BoxState>();
        ReportEngine::setProgressBoxFactory([b = box] { return std::make_unique<ScriptedBox>(b); });
        QDir().mkpath(reportFolder());
    }
    void cleanup()
    {
        ReportEngine::setProgressBoxFactory({});
        env.reset();
    }

    void callProtocol_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("pages");

        const QString list = QStringLiteral("TABLE *\n  COL w=50 \"\" \"{Text}\"\n");
        const QString summed = QStringLiteral("TABLE *\n  COL w=10 \"\" \"{Text}\"\n"
                                              "  COL w=40 right \"\" \"{Betrag}\" sum\n");
        QTest::newRow("a full page answers -998; print() turns the page and the row comes again")
            << "list" << list << QStringList{"r1", "r2", "r3", "r4", "r5", "r6"}
            << "P=0 F=0 F=0 F=0 F=0 F=-998 F=-998 P=0 F=0 F=0 E=0" << QStringList{"r1 r2 r3 r4", "r5 r6"};
        QTest::newRow("a line of a cell that comes out empty takes no room")
            << "list" << QStringLiteral("TABLE *\n  COL w=50 \"\" \"{Text}\" \"{Fehlt}\"\n")
            << QStringList{"r1", "r2", "r3", "r4", "r5"} << "P=0 F=0 F=0 F=0 F=0 F=-998 P=0 F=0 E=0"
            << QStringList{"r1 r2 r3 r4", "r5"};
        QTest::newRow("a row too tall for an empty page is clipped, so the job ends")
            << "list" << list << QStringList{"a\nb\nc\nd\ne\nf\ng\nh", "r2", "a\nb\nc\nd\ne\nf\ng\nh"}
            << "P=0 F=0 F=-998 P=0 F=0 F=-998 P=0 F=0 E=0" << QStringList{"a b c d e", "r2", "a b c d e"};
        QTest::newRow("the sum line opens its page itself: -998 again without print()")
            << "list" << summed << QStringList{"r1|1", "r2|2", "r3|3", "r4|4"} << "P=0 F=0 F=0 F=0 F=0 E=-998 E=0"
            << QStringList{"r1 1 r2 2 r3 3 r4 4", "10"};
        QTest::newRow("carry-over: running sums at the foot and the head, exact in Currency")
            << "list"
            << summed + QStringLiteral("Übertrag bottom\n  TEXT x=0.75 y=0.35 \"Übertrag\"\n"
                                       "UEBERTRAG top\n  TEXT x=0.75 y=0.35 \"Übertrag\"\n")
            << QStringList{"r1|1234567890123,4567", "r2|0,0001", "r3|0,0001", "r4|1"}
            << "P=0 F=0 F=0 F=0 F=-998 P=0 F=0 E=0"
            << QStringList{"r1 1234567890123,4567 r2 0,0001 r3 0,0001 Übertrag 1234567890123,4569",
                           "Übertrag 1234567890123,4569 r4 1 1234567890124,4569"};
        QTest::newRow("sub-tables per row, then the next sub-table, then the next root table")
            << "list"
            << QStringLiteral("TABLE A\n  COL w=50 \"\" \"A{Text}\"\n"
                              "  SUBTABLE relation=\"A2B\" sort=\"Pos ASC\"\n    COL w=50 \"\" \"B{Text}\"\n"
                              "  SUBTABLE relation=\"A2C\"\n    COL w=50 \"\" \"C{Text}\"\n"
                              "TABLE D\n  COL w=50 \"\" \"D{Text}\"\n")
            << QStringList{"1", "2", "3", "4"}
            << "T=A P=0 F=-996 R=A2B S=Pos_ASC T=B F=0 E=-996 R=A2C T=C E=0 F=-996 E=-996 E=0 E=-996 T=D S= F=0 E=0"
            << QStringList{"A1 B2 A3 D4"};
        QTest::newRow("an abort makes every later call answer -99 and keeps nothing")
            << "list" << list << QStringList{"r1", "r2"} << "P=0 F=0 A F=-99 P=-99 E=-99" << QStringList{};
        QTest::newRow("labels: three of each row, four to a page")
            << "label" << QStringLiteral("LABEL w=25 h=11 cols=2 rows=2\n  TEXT x=1 y=1 \"{Text}\"\n")
            << QStringList{"a", "b", "c"} << "P=0 P=0 P=0 N P=0 P=0 P=0 N P=0 P=0 P=0"
            << QStringList{"a a a b", "b b c c", "c"};
        QTest::newRow("head of the first and the next pages, page number in the foot, titles again")
            << "list"
            << QStringLiteral("KOPF first\n  TEXT x=5 y=1 \"Erste\"\nKOPF next\n  TEXT x=5 y=1 \"Folge\"\n"
                              "Fuß\n  TEXT x=5 y=27.5 \"S{Page}\"\n"
                              "TABLE *\n  COL w=50 \"Titel\" \"{Text}\"\n")
            << QStringList{"r1", "r2", "r3", "r4", "r5"} << "P=0 F=0 F=0 F=0 F=-998 P=0 F=0 F=0 E=0"
            << QStringList{"Erste Titel r1 r2 r3 S1", "Folge Titel r4 r5 S2"};
        QTest::newRow("conditions on rows, columns and items; undeclared and (NULL) print nothing")
            << "list"
            << QStringLiteral("TABLE * when=\"{Betrag}<>0\"\n  COL w=20 \"\" \"{Text}{Fehlt}\"\n"
                              "  COL w=30 \"\" \"{Betrag|0.00}\" when=\"{Betrag}>5\"\n"
                              "SUMME\n  TEXT x=0 y=0 \"leer\" when=\"{Text} empty\"\n"
                              "  TEXT x=0 y=0 \"voll\" when=\"{Text} notempty\"\n")
            << QStringList{"a|10", "b|0", "c|3", "(NULL)|12,5"} << "P=0 F=0 F=0 F=0 F=0 E=0"
            << QStringList{"a 10,00 c 12,50 leer"};
    }

    // A caller's loop on a tiny page: the codes it sees and what stands on each page.
    void callProtocol()
    {
        QFETCH(QString, kind);
        QFETCH(QString, body);
        QFETCH(QStringList, rows);
        QFETCH(QString, script);
        QFETCH(QStringList, pages);
        const QString path = QDir(reportFolder()).filePath(QStringLiteral("test.lst"));
        writeFile(path, templateText(kind, QString::fromLatin1(TinyPage) + body));
        ReportEngine e;
        for (const char *t : {"A", "B", "C", "D"})
            e.dbAddTable(QString::fromLatin1(t));
        e.dbAddTableRelation(QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("A2B"));
        e.dbAddTableRelation(QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("A2C"));
        QCOMPARE(e.printWithBoxStart(ProjectKind::List, path, ReportEngine::ToExport, QStringLiteral("Drucken")), 0);
        QCOMPARE(e.setOptionString(QStringLiteral("PRV")), 0);
        const QString failed = runScript(e, *box, rows, script);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QCOMPARE(e.printEnd(), 0);
        QCOMPARE(pageTexts(e.document()), pages);
        QCOMPARE(box->titles, QStringList{QStringLiteral("Drucken")});
        // Nothing stands outside the paper.
        for (const DisplayPage &p : e.document().pages) {
            for (const DisplayItem &i : p.items)
                QVERIFY2(i.rect.bottom() <= p.size.height() + 1e-6, qPrintable(i.text));
        }
    }

    // Where things stand: right-aligned cells end at their column's edge, rows follow each other,
    // labels fill their grid, and a carry-over stands right below the last row.
    void positions()
    {
        const QString path = QDir(reportFolder()).filePath(QStringLiteral("pos.lst"));
        writeFile(path, templateText(QStringLiteral("list"),
                                     QString::fromLatin1(TinyPage) +
                                         QStringLiteral("TABLE * x=7\n  COL w=20 \"\" \"{Text}\"\n"
                                                        "  COL w=25 right \"\" \"{Betrag|#,##0.00}\" sum\n")));
        ReportEngine e;
        QCOMPARE(e.printWithBoxStart(ProjectKind::List, path, ReportEngine::ToExport, QString()), 0);
        e.print();
        for (const char *row : {"a|1234,5", "b|2"}) {
            declareRow(e, QString::fromLatin1(row));
            QCOMPARE(e.printFields(), 0);
        }
        QCOMPARE(e.printFieldsEnd(), 0);
        QCOMPARE(e.printEnd(), 0);
        const DisplayDocument &doc = e.document();
        const DisplayItem *a = doc.findText(0, QStringLiteral("a"));
        const DisplayItem *amount = doc.findText(0, QStringLiteral("1.234,50"));
        const DisplayItem *b = doc.findText(0, QStringLiteral("b"));
        const DisplayItem *sum = doc.findText(0, QStringLiteral("1.236,50"));
        QVERIFY(a && amount && b && sum);
        QVERIFY(a->rect.left() > 7 && a->rect.left() < 8);
        QVERIFY(a->rect.top() > 5 && a->rect.top() < 6);
        QCOMPARE_LT(std::abs(amount->rect.right() - sum->rect.right()), 1e-6);
        QVERIFY(amount->rect.right() < 7 + 20 + 25 && amount->rect.right() > 7 + 20 + 25 - 1);
        QCOMPARE_GT(b->rect.top(), a->rect.bottom());
        QCOMPARE_GT(sum->rect.top(), b->rect.bottom());
        QCOMPARE(doc.fonts[sum->font].spec.bold, true);
        QCOMPARE(doc.records.size(), 3);
        QCOMPARE(doc.records.last().cells, (QStringList{QString(), QStringLiteral("1.236,50")}));
    }

    // A sum per unit adds rows of one unit only and shows that unit after it; over rows of
    // several units it stays empty, pieces never added to kilograms.
    void sumPerUnit_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("sum");
        QTest::newRow("one unit") << QStringList{"kg|2", "kg|3,5"} << "5,50 kg";
        QTest::newRow("two units") << QStringList{"kg|2", "Stk|3", "kg|1"} << "";
    }
    void sumPerUnit()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, sum);
        const QString path = QDir(reportFolder()).filePath(QStringLiteral("einheit.lst"));
        writeFile(path, templateText(QStringLiteral("list"),
                                     QString::fromLatin1(TinyPage) +
                                         QStringLiteral("TABLE *\n  COL w=20 \"\" \"{Text}\"\n"
                                                        "  COL w=25 right \"\" \"{Betrag|#,##0.00}\" sum "
                                                        "per=\"{Text}\"\n")));
        ReportEngine e;
        QCOMPARE(e.printWithBoxStart(ProjectKind::List, path, ReportEngine::ToExport, QString()), 0);
        e.print();
        for (const QString &row : rows) {
            declareRow(e, row);
            QCOMPARE(e.printFields(), 0);
        }
        QCOMPARE(e.printFieldsEnd(), 0);
        QCOMPARE(e.printEnd(), 0);
        QCOMPARE(e.document().records.last().cells, (QStringList{QString(), sum}));
    }

    // A cell's text wraps between words; a word too wide for its column is broken between its
    // letters, but a number, an amount, a date never: it stays whole, wider than the column.
    // `room` names the text whose width the column has (a half of it with "/2").
    void cellLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("words") << "Mais Silage frisch"
                               << "Mais Silage" << QStringList{"Mais Silage", "frisch"};
        QTest::newRow("an amount too wide") << "1.240.098,016"
                                            << "1.240.098,016/2" << QStringList{"1.240.098,016"};
        QTest::newRow("a negative sum too wide") << "-9.999.999,99"
                                                 << "-9.999/2" << QStringList{"-9.999.999,99"};
        QTest::newRow("a date too wide") << "31.12.2024"
                                         << "31.12/2" << QStringList{"31.12.2024"};
        QTest::newRow("a number after a word") << "Summe 1.240.098,016"
                                               << "Summe 1.2" << QStringList{"Summe", "1.240.098,016"};
        QTest::newRow("a number with its unit") << "12.345,678 kg"
                                                << "12.345,6" << QStringList{"12.345,678", "kg"};
        QTest::newRow("a long word") << "Donaudampfschifffahrt"
                                     << "Donaudampf" << QStringList{"Donaudampf", "schifffahrt"};
        QTest::newRow("no wrap in a column that fits") << "1.240.098,016"
                                                       << "1.240.098,016" << QStringList{"1.240.098,016"};
    }
    void cellLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, room);
        QFETCH(QStringList, lines);
        DisplayDocument doc;
        TextMeasure m(doc);
        const int f = m.font(FontSpec{});
        const bool half = room.endsWith(QStringLiteral("/2"));
        const double width = half ? m.width(f, room.chopped(2)) / 2 : m.width(f, room) + 0.01;
        QStringList got;
        for (const TextMeasure::Line &l : m.lines(f, text, width, true))
            got << l.text;
        QCOMPARE(got, lines);
    }

    // A width measured before is the width of the same text in the same font: texts measured in a
    // plain and a larger bold font, then again each in the other font, more texts than one font keeps,
    // all as a measure that saw only that text has them.
    void widthsKeptPerFont()
    {
        DisplayDocument doc;
        TextMeasure m(doc);
        FontSpec boldSpec;
        boldSpec.bold = true;
        boldSpec.size = 14;
        const int plain = m.font(FontSpec{});
        const int bold = m.font(boldSpec);
        const auto fresh = [&](int font, const QString &text) {
            DisplayDocument d;
            TextMeasure once(d);
            return once.width(once.font(font == bold ? boldSpec : FontSpec{}), text);
        };
        QStringList texts{QStringLiteral("Maissilage"), QStringLiteral("WWWWW"), QStringLiteral("WWWWW"), QString()};
        for (int i = 0; i < 9000; ++i)
            texts << QString::number(i * 7919);
        for (int round = 0; round < 2; ++round) {
            for (qsizetype i = 0; i < texts.size(); ++i) {
                const int font = (i + round) % 2 ? bold : plain;
                const double w = m.width(font, texts[i]);
                if (i < 8 || i % 997 == 0)
                    QCOMPARE(w, fresh(font, texts[i]));
            }
        }
        QVERIFY(m.width(bold, QStringLiteral("WWWWW")) > m.width(plain, QStringLiteral("WWWWW")));
    }

    // A cell line that comes out as blanks (a fixed-width text never filled) takes no room: the
    // next line stands where it would have stood.
    void blankCellLine()
    {
        const QString path = QDir(reportFolder()).filePath(QStringLiteral("leer.lst"));
        writeFile(path, templateText(QStringLiteral("list"), QString::fromLatin1(TinyPage) +
                                                                 QStringLiteral("TABLE *\n  COL w=40 \"\" \"{Text}\" "
                                                                                "\"{Zusatz}\"\n")));
        ReportEngine e;
        QCOMPARE(e.printWithBoxStart(ProjectKind::List, path, ReportEngine::ToExport, QString()), 0);
        e.print();
        for (const char *text : {"a", "      "}) {
            e.defineFieldStart();
            e.defineField(QStringLiteral("Text"), QString::fromLatin1(text), ValueType::Text);
            e.defineField(QStringLiteral("Zusatz"), QStringLiteral("z"), ValueType::Text);
            QCOMPARE(e.printFields(), 0);
        }
        QCOMPARE(e.printFieldsEnd(), 0);
        QCOMPARE(e.printEnd(), 0);
        const DisplayDocument &doc = e.document();
        QCOMPARE(doc.texts(0), (QStringList{"a", "z", "z"}));
        const DisplayItem *a = doc.findText(0, QStringLiteral("a"));
        QList<const DisplayItem *> z;
        for (const DisplayItem &i : doc.pages[0].items)
            if (i.text == u"z")
                z << &i;
        QCOMPARE(z.size(), 2);
        // The second row is one line high: its "z" follows the first row's two lines directly.
        const double line = a->rect.height();
        QCOMPARE_LT(std::abs((z[1]->rect.top() - z[0]->rect.bottom()) - (z[0]->rect.top() - a->rect.bottom())),
                    line / 2);
    }

    // The real box is application-modal; its "Abbrechen" makes the next call answer -99.
    void realProgressBoxAborts()
    {
        ReportEngine::setProgressBoxFactory({});
        const QString path = QDir(reportFolder()).filePath(QStringLiteral("box.lst"));
        writeFile(path, templateText(QStringLiteral("list"), QStringLiteral("TABLE *\n  COL w=50 \"\" \"{Text}\"\n")));
        ReportEngine e;
        QCOMPARE(e.printWithBoxStart(ProjectKind::List, path, ReportEngine::ToExport, QStringLiteral("Liste")), 0);
        QWidget *shown = QApplication::activeModalWidget();
        QVERIFY(shown);
        QCOMPARE(shown->windowTitle(), QStringLiteral("Liste"));
        QCOMPARE(shown->windowModality(), Qt::ApplicationModal);
        QCOMPARE(e.print(), 0);
        QCOMPARE(e.setBoxText(QStringLiteral("Zeile 1"), 50), 0);
        auto *cancel = shown->findChild<QPushButton *>(QStringLiteral("cmdabbrechen"));
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("Fortschritt.cmdabbrechen"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QCOMPARE(e.printFields(), Code::Aborted);
        QCOMPARE(e.printEnd(), 0);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(e.document().pages.isEmpty());
    }

    // A run that cannot stop gets the real box without "Abbrechen"; its text is painted at once.
    void realProgressBoxWithoutCancel()
    {
        const std::unique_ptr<ProgressBox> b = ProgressBox::createDefault();
        QVERIFY(b);
        b->setCancellable(false);
        b->open(QStringLiteral("Übernahme"));
        QWidget *shown = QApplication::activeModalWidget();
        QVERIFY(shown);
        auto *cancel = shown->findChild<QPushButton *>(QStringLiteral("cmdabbrechen"));
        QVERIFY(cancel);
        QVERIFY(cancel->isHidden());
        b->setText(QStringLiteral("Schritt 2"), 40);
        QVERIFY(shown->findChild<QLabel *>());
        QCOMPARE(shown->findChild<QLabel *>()->text(), QStringLiteral("Schritt 2"));
        b->close();
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The bar is painted a few times a second, not at each report; when events are let through,
    // it shows the last value reported.
    void realProgressBoxBarCatchesUp()
    {
        const std::unique_ptr<ProgressBox> b = ProgressBox::createDefault();
        QVERIFY(b);
        b->open(QStringLiteral("Übernahme"));
        QWidget *shown = QApplication::activeModalWidget();
        QVERIFY(shown);
        auto *bar = shown->findChild<QProgressBar *>();
        QVERIFY(bar);
        b->setText(QStringLiteral("Schritt 1"), 10);
        QCOMPARE(bar->value(), 10);
        b->setText(QStringLiteral("Schritt 2"), 40);
        b->setText(QStringLiteral("Schritt 3"), 70);
        QTest::qWait(50);
        QVERIFY(!b->aborted());
        QCOMPARE(bar->value(), 70);
        QCOMPARE(shown->findChild<QLabel *>()->text(), QStringLiteral("Schritt 3"));
        QTest::qWait(110);
        b->setText(QStringLiteral("Schritt 4"), 80);
        QCOMPARE(bar->value(), 80);
        b->close();
    }

    // The count and the bar are one report: whenever the box is looked at, the bar stands at the
    // step its count shows, never "Seite 0 von 100" beside the 42 % of the step before.
    void realProgressBoxCountMovesTheBar()
    {
        const std::unique_ptr<ProgressBox> b = ProgressBox::createDefault();
        QVERIFY(b);
        b->open(QStringLiteral("Liste"));
        QWidget *shown = QApplication::activeModalWidget();
        QVERIFY(shown);
        auto *bar = shown->findChild<QProgressBar *>();
        auto *zaehler = shown->findChild<QLabel *>(QStringLiteral("progressDetail"));
        QVERIFY(bar && zaehler);
        const auto einig = [&] {
            return (bar->value() == 42 && zaehler->text().trimmed().isEmpty()) ||
                   (bar->value() == 0 && zaehler->text() == QStringLiteral("Seite 0 von 100"));
        };
        b->setText(QStringLiteral("Liste"), 42);
        QCOMPARE(bar->value(), 42);
        b->setStepCount(QStringLiteral("Liste"), 0, QStringLiteral("Seite 0 von 100"));
        QVERIFY(einig());
        QTest::qWait(50);
        QVERIFY(!b->aborted());
        QCOMPARE(bar->value(), 0);
        QCOMPARE(zaehler->text(), QStringLiteral("Seite 0 von 100"));
        b->close();
    }

    // Writing the export file is part of the job: the box stays up until the file is written.
    void boxStaysWhileTheFileIsWritten()
    {
        auto seen = std::make_shared<std::optional<bool>>();
        ReportEngine::setOutput(QStringLiteral("TST"),
                                [seen, b = box](const DisplayDocument &, const ExportSettings &, QString *) {
                                    *seen = b->shown;
                                    return 0;
                                });
        const QString path = QDir(reportFolder()).filePath(QStringLiteral("box.lst"));
        writeFile(path, templateText(QStringLiteral("list"), QStringLiteral("TABLE *\n  COL w=50 \"\" \"{Text}\"\n")));
        ReportEngine e;
        QCOMPARE(e.printWithBoxStart(ProjectKind::List, path, ReportEngine::ToExport, QStringLiteral("Liste")), 0);
        QCOMPARE(e.setOptionString(QStringLiteral("TST")), 0);
        QCOMPARE(e.print(), 0);
        QCOMPARE(e.printEnd(), 0);
        QCOMPARE(*seen, std::optional<bool>(true));
        QVERIFY(!box->shown);
    }

    // A real PDF into the export folder, which is made when missing: the file's header, its pages
    // and the texts a reader can search for.
    void pdfExport()
    {
        const QString path = QDir(reportFolder()).filePath(QStringLiteral("Artikel.lst"));
        writeFile(path, templateText(QStringLiteral("list"),
                                     QStringLiteral("PAGE size=A4 margins=15\n"
                                                    "KOPF every\n  TEXT x=15 y=8 bold size=12 \"{Titel}\"\n"
                                                    "FUSS\n  TEXT x=150 y=285 w=45 right \"Seite {Page}\"\n"
                                                    "TABLE *\n  COL w=60 \"Artikel\" \"{Text}\"\n"
                                                    "  COL w=30 right \"Preis\" \"{Betrag|#,##0.00}\" sum\n")));
        ReportEngine e;
        e.keepDocument(true);
        e.defineVariable(QStringLiteral("Titel"), QStringLiteral("Preisliste Grüße"), ValueType::Text);
        QCOMPARE(e.printWithBoxStart(ProjectKind::List, path, ReportEngine::ToExport, QString()), 0);
        QCOMPARE(e.setOptionString(QStringLiteral("PDF")), 0);
        const QString exports = QDir(g().Programmpfad).filePath(QStringLiteral("Exporte"));
        QCOMPARE(e.xSetParameter(QStringLiteral("PDF"), QStringLiteral("Export.File"), QStringLiteral("Liste.PDF")), 0);
        QCOMPARE(e.xSetParameter(QStringLiteral("PDF"), QStringLiteral("Export.Path"), exports), 0);
        printArticles(e, 150, QStringLiteral(",5"));
        if (QTest::currentTestFailed())
            return;
        const QString file = QDir(exports).filePath(QStringLiteral("Liste.PDF"));
        QCOMPARE(e.writtenFile(), file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const PdfText pdf = PdfText::read(f.readAll());
        QVERIFY(pdf.header.startsWith("%PDF-1."));
        QCOMPARE(pdf.pages.size(), e.document().pages.size());
        QCOMPARE_GT(pdf.pages.size(), 2);
        for (int p = 0; p < pdf.pages.size(); ++p) {
            QVERIFY2(pdf.pages[p].contains(QStringLiteral("Preisliste Grüße")), qPrintable(pdf.pages[p]));
            QVERIFY(pdf.pages[p].contains(QStringLiteral("Seite %1").arg(p + 1)));
            QVERIFY(pdf.pages[p].contains(QStringLiteral("Artikel")));
        }
        const QString all = pdf.pages.join(u'\n');
        qsizetype at = 0;
        for (int i = 1; i <= 150; ++i) {
            at = all.indexOf(QStringLiteral("Artikel %1\n").arg(i), at);
            QVERIFY2(at >= 0, qPrintable(QStringLiteral("Artikel %1").arg(i)));
        }
        QVERIFY(pdf.pages.last().contains(QStringLiteral("11.400,00")));
        QCOMPARE(QDir(exports).entryList(QDir::Files), QStringList{QStringLiteral("Liste.PDF")});
    }

    // A spreadsheet lays out no pages, yet gets the very table lines a job with pages gets: every
    // row in order with its cells, dates and levels, each table's heading once (not again on
    // each page), the sub-tables' and the tables' sum lines, where the pages break often.
    void spreadsheetLinesAreThoseOfThePages_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("parents");
        QTest::newRow("nested tables with sums, conditions and lines of several lines")
            << QStringLiteral("KOPF\n  TEXT x=1 y=1 \"Kopf\"\n"
                              "UEBERTRAG bottom\n  TEXT x=0 y=0 \"Übertrag\"\n"
                              "TABLE A\n  UEBERSCHRIFT\n    TEXT x=0 y=0 \"Tabelle A\"\n"
                              "  COL w=18 \"Text\" \"A{Text}\" \"{Zusatz}\" wrap\n"
                              "  COL w=14 \"Tag\" \"{Tag|date}\"\n"
                              "  COL w=14 right \"Betrag\" \"{Betrag|#,##0.00}\" when=\"{Betrag}>2\" sum\n"
                              "  SUBTABLE relation=\"A2B\"\n    COL w=20 \"Unter\" \"B{Text}\"\n"
                              "    COL w=14 right \"\" \"{Betrag|0.00}\" sum\n"
                              "SUMME\n  TEXT x=0 y=0 \"Ende\"\n")
            << 40;
        QTest::newRow("one table without titles")
            << QStringLiteral("TABLE *\n  COL w=30 \"\" \"{Text}\"\n  COL w=20 \"\" \"{Betrag|0}\" sum\n") << 25;
    }
    void spreadsheetLinesAreThoseOfThePages()
    {
        QFETCH(QString, body);
        QFETCH(int, parents);
        const QString path = QDir(reportFolder()).filePath(QStringLiteral("Gleich.lst"));
        writeFile(path, templateText(QStringLiteral("list"), QString::fromLatin1(TinyPage) + body));
        const auto lines = [&](const QString &target) {
            ReportEngine e;
            e.defineVariable(QStringLiteral("Tag"), QString(), ValueType::Date);
            if (e.printWithBoxStart(ProjectKind::List, path, ReportEngine::ToExport, QString()) != 0 ||
                e.setOptionString(target) != 0)
                return QStringList{QStringLiteral("no job")};
            const auto fields = [&](const QString &text, int betrag) {
                int rc = Code::Repeat;
                for (bool first = true; rc == Code::Repeat; first = false) {
                    if (!first)
                        e.print();
                    e.defineFieldStart();
                    e.defineField(QStringLiteral("Text"), text, ValueType::Text);
                    e.defineField(QStringLiteral("Zusatz"), betrag % 3 == 0 ? QStringLiteral("ein längerer Zusatz") : QString(),
                                  ValueType::Text);
                    e.defineField(QStringLiteral("Tag"), QStringLiteral("2024%1%2").arg(betrag % 12 + 1, 2, 10, QChar(u'0')).arg(betrag % 28 + 1, 2, 10, QChar(u'0')),
                                  ValueType::Text);
                    e.defineField(QStringLiteral("Betrag"), QString::number(betrag), ValueType::Number);
                    rc = e.printFields();
                }
                return rc;
            };
            const auto end = [&] {
                int rc = e.printFieldsEnd();
                while (rc == Code::Repeat)
                    rc = e.printFieldsEnd();
                return rc;
            };
            e.print();
            for (int i = 1; i <= parents; ++i) {
                int rc = fields(QString::number(i), i);
                while (rc == Code::TableChange) {
                    for (int k = 1; k <= i % 4; ++k)
                        fields(QStringLiteral("%1.%2").arg(i).arg(k), k);
                    rc = end();
                }
            }
            end();
            QStringList out;
            for (const TableRecord &r : e.document().records) {
                QStringList dates;
                for (const QDate &d : r.dates)
                    dates << d.toString(Qt::ISODate);
                out << QStringLiteral("%1 %2 %3: %4 [%5]")
                           .arg(int(r.kind))
                           .arg(r.level)
                           .arg(r.table, r.cells.join(u'|'), dates.join(u','));
            }
            e.printEnd();
            return out;
        };
        const QStringList pdf = lines(QStringLiteral("PDF"));
        const QStringList xls = lines(QStringLiteral("XLS"));
        QCOMPARE_GT(pdf.size(), parents);
        QCOMPARE(xls, pdf);
    }

    // A long job keeps only its last pages and table lines in memory and the rest in its spool:
    // every page and every line still reaches the PDF and the spreadsheet in order, the pages read
    // back as they were laid out, and a copy of the document (the preview's) reads the same.
    void longJobReadsBackEveryPageAndLine_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("PDF") << QStringLiteral("PDF");
        QTest::newRow("XLS") << QStringLiteral("XLS");
    }
    void longJobReadsBackEveryPageAndLine()
    {
        QFETCH(QString, target);
        const int rows = 6000;
        ReportEngine e;
        const QString exports = QDir(g().Programmpfad).filePath(QStringLiteral("Exporte"));
        const QString name = QStringLiteral("Lang.") + target;
        QVERIFY(startLongList(e, target, true, name));
        printArticles(e, rows, QString());
        if (QTest::currentTestFailed())
            return;

        const DisplayDocument &doc = e.document();
        if (target == u"PDF") {
            QCOMPARE_GT(doc.pages.size(), 100);
            const DisplayDocument copy = doc;
            for (int p : {0, 1, int(doc.pages.size()) / 2, int(doc.pages.size()) - 1}) {
                QVERIFY(doc.texts(p).contains(QStringLiteral("Seite %1").arg(p + 1)));
                QCOMPARE(copy.texts(p), doc.texts(p));
            }
            QVERIFY(doc.findText(0, QStringLiteral("Artikel 1")));
        } else {
            // The spreadsheet reads the table lines alone: no page is laid out for it.
            QCOMPARE(doc.pages.size(), 0);
        }
        QCOMPARE(doc.records.size(), rows + 2);
        int n = 0;
        for (const TableRecord &r : doc.records) {
            if (r.kind == TableRecord::Kind::Row && r.cells.value(0) != QStringLiteral("Artikel %1").arg(++n))
                QFAIL(qPrintable(QStringLiteral("line %1 reads %2").arg(n).arg(r.cells.value(0))));
        }
        QCOMPARE(n, rows);
        QCOMPARE(doc.records.last().cells.value(1), QStringLiteral("18.003.000,00"));

        QFile f(QDir(exports).filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        if (target == u"PDF") {
            const PdfText pdf = PdfText::read(bytes);
            QCOMPARE(pdf.pages.size(), doc.pages.size());
            const QString all = pdf.pages.join(u'\n');
            qsizetype at = 0;
            for (int i = 1; i <= rows; i += 499) {
                at = all.indexOf(QStringLiteral("Artikel %1\n").arg(i), at);
                QVERIFY2(at >= 0, qPrintable(QStringLiteral("Artikel %1").arg(i)));
            }
            QVERIFY(pdf.pages.last().contains(QStringLiteral("18.003.000,00")));
        } else {
            const QString xml = QString::fromUtf8(bytes);
            QCOMPARE(xml.count(QStringLiteral("<Row")), rows + 2);
            QVERIFY(xml.contains(QStringLiteral(">Artikel 1<")));
            QVERIFY(xml.indexOf(QStringLiteral(">Artikel 5999<")) < xml.indexOf(QStringLiteral(">Artikel 6000<")));
        }
    }

    // A finished job lets go of its pages and lines once its output is done: at its end when
    // they went to a file, when the preview's turn ends when they were previewed; a caller that
    // asks for them keeps them until the next job.
    void finishedJobLetsGoOfItsDocument_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("keep");
        for (const char *t : {"PDF", "XLS", "PRV"}) {
            QTest::addRow("%s", t) << QString::fromLatin1(t) << false;
            QTest::addRow("%s, kept", t) << QString::fromLatin1(t) << true;
        }
    }
    void finishedJobLetsGoOfItsDocument()
    {
        QFETCH(QString, target);
        QFETCH(bool, keep);
        const int rows = 3000;
        const QString path = longListTemplate();
        ReportEngine e;
        QVERIFY(startLongList(e, target, keep));
        printArticles(e, rows, QString());
        if (QTest::currentTestFailed())
            return;
        if (target == u"PRV") {
            QCOMPARE(e.document().records.size(), rows + 2);
            QCOMPARE_GT(e.document().pages.size(), 10);
            QCOMPARE(e.previewDeleteFiles(path), 0);
        } else {
            QVERIFY(QFile::exists(e.writtenFile()));
        }
        QCOMPARE(e.document().records.size(), keep ? rows + 2 : 0);
        QCOMPARE(e.document().pages.isEmpty(), !keep || target == u"XLS");
        // What is kept goes with the next job's start.
        QCOMPARE(e.printWithBoxStart(ProjectKind::List, path, ReportEngine::ToExport, QString()), 0);
        QVERIFY(e.document().records.isEmpty());
        QVERIFY(e.document().pages.isEmpty());
        e.printEnd();
    }

    // The memory of a long job stays flat with its lines: the heap a finished job keeps does not
    // grow with the lines it spooled, and one that lets go of them leaves the heap as it found it.
    void documentMemoryDoesNotGrowWithTheLines()
    {
#if defined(__GLIBC__)
        const auto inUse = [] {
            const struct mallinfo2 m = mallinfo2();
            return qint64(m.uordblks + m.hblkhd);
        };
        // The heap a finished job of `rows` lines to the spreadsheet leaves in use.
        const auto left = [&](int rows, bool keep) {
            ReportEngine e;
            const qint64 before = inUse();
            if (!startLongList(e, QStringLiteral("XLS"), keep))
                return qint64(-1);
            printArticles(e, rows, QString());
            if (e.document().records.size() != (keep ? rows + 2 : 0))
                return qint64(-1);
            return inUse() - before;
        };
        left(2000, true); // what the first job sets up once
        const qint64 shortKept = left(10000, true);
        const qint64 longKept = left(80000, true);
        const qint64 dropped = left(80000, false);
        QVERIFY(!QTest::currentTestFailed() && shortKept >= 0 && longKept >= 0 && dropped >= 0);
        // Eight bytes a line would be 560 KB between the two.
        QCOMPARE_LT(longKept - shortKept, 64 * 1024);
        QCOMPARE_LT(dropped, 64 * 1024);
#else
        QSKIP("the heap in use is read from the C library's figures");
#endif
    }

    // A job prints only what was declared for it: a letter's plant variables do not reach the
    // labels printed after it; a job started again without a new variable (the next copy) keeps
    // them, and declarations made while a job runs add to its own.
    void eachJobSeesOnlyItsOwnDeclarations()
    {
        const QString path = QDir(reportFolder()).filePath(QStringLiteral("v.lst"));
        writeFile(path, templateText(QStringLiteral("list"),
                                     QStringLiteral("KOPF\n  TEXT x=10 y=10 w=150 \"<{Betrieb1_Name}> <{Titel}> "
                                                    "<{Zeile}>\"\n")));
        ReportEngine e;
        const auto job = [&](const std::function<void()> &whileRunning) {
            if (e.printWithBoxStart(ProjectKind::List, path, ReportEngine::ToPreview, QString()) != 0)
                return QStringLiteral("not started");
            e.setOptionString(QStringLiteral("PRV"));
            if (whileRunning)
                whileRunning();
            e.print();
            e.printEnd();
            return pageTexts(e.document()).join(u'|');
        };
        e.defineVariable(QStringLiteral("Betrieb1_Name"), QStringLiteral("Hof Berger"), ValueType::Text);
        e.defineVariable(QStringLiteral("Titel"), QStringLiteral("Brief"), ValueType::Text);
        QCOMPARE(job({}), QStringLiteral("<Hof Berger> <Brief> <>"));
        // The next copy declares its data model's fields again, no variable.
        e.defineFieldStart();
        e.defineField(QStringLiteral("Artikel.Text"), QStringLiteral("Mais"), ValueType::Text);
        QCOMPARE(job({}), QStringLiteral("<Hof Berger> <Brief> <>"));
        e.defineVariable(QStringLiteral("Titel"), QStringLiteral("Etiketten"), ValueType::Text);
        QCOMPARE(job([&] { e.defineVariable(QStringLiteral("Zeile"), QStringLiteral("1"), ValueType::Text); }),
                 QStringLiteral("<> <Etiketten> <1>"));
        // A job that did not start is done with its declarations as well.
        e.defineVariable(QStringLiteral("Betrieb1_Name"), QStringLiteral("Hof Moser"), ValueType::Text);
        e.printWithBoxStart(ProjectKind::List, QDir(reportFolder()).filePath(QStringLiteral("fehlt.lst")),
                            ReportEngine::ToPreview, QString());
        e.defineVariable(QStringLiteral("Titel"), QStringLiteral("Liste"), ValueType::Text);
        QCOMPARE(job({}), QStringLiteral("<> <Liste> <>"));
    }

    // An export folder that cannot be made is said in a message; no file is left.
    void unwritableExportFolder()
    {
        const QString path = QDir(reportFolder()).filePath(QStringLiteral("x.lst"));
        writeFile(path, templateText(QStringLiteral("list"), QStringLiteral("KOPF\n  TEXT x=10 y=10 \"x\"\n")));
        const QString blocker = env->tempPath(QStringLiteral("Exporte"));
        writeFile(blocker, QStringLiteral("a file where the folder should be"));
        ReportEngine e;
        QCOMPARE(e.printWithBoxStart(ProjectKind::List, path, ReportEngine::ToExport, QString()), 0);
        QCOMPARE(e.setOptionString(QStringLiteral("PDF")), 0);
        QCOMPARE(e.xSetParameter(QStringLiteral("PDF"), QStringLiteral("Export.Path"), blocker), 0);
        QCOMPARE(e.print(), 0);
        env->dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Export.fehler\n") + blocker);
        QCOMPARE(e.printEnd(), Code::ExportFailed);
        QCOMPARE(env->dialogs().pending(), 0);
        QVERIFY(e.writtenFile().isEmpty());
    }

    // Calls without a started job answer a code; a second start while one runs is refused.
    void callsOutsideAJob()
    {
        ReportEngine e;
        QCOMPARE(e.print(), Code::NotStarted);
        QCOMPARE(e.printFields(), Code::NotStarted);
        QCOMPARE(e.printFieldsEnd(), Code::NotStarted);
        QCOMPARE(e.printEnd(), Code::NotStarted);
        QCOMPARE(e.setOptionString(QStringLiteral("PDF")), Code::NotStarted);
        QCOMPARE(e.rootTableCount(), 0);
        QVERIFY(!e.isFieldUsed(QStringLiteral("x*")));
        const QString path = QDir(reportFolder()).filePath(QStringLiteral("y.lst"));
        writeFile(path, templateText(QStringLiteral("list"), QString()));
        QCOMPARE(e.printWithBoxStart(ProjectKind::List, path, ReportEngine::ToExport, QString()), 0);
        QCOMPARE(e.printWithBoxStart(ProjectKind::List, path, ReportEngine::ToExport, QString()), Code::JobRunning);
        QCOMPARE(e.setOptionString(QStringLiteral("XYZ")), Code::UnknownTarget);
        QCOMPARE(e.printEnd(), 0);
        // A job that printed nothing still has its one page.
        QCOMPARE(e.document().pages.size(), 1);
    }
};

QTEST_MAIN(tst_reportjob)
#include "tst_reportjob.moc"
