// The engine's windows as a user meets them, each shown for real and worked by a scripted step:
// the preview, the options dialog, the printer setup and the designer.
#include "platform/clock.h"
#include "platform/globals.h"
#include "platform/report/designerdialog.h"
#include "platform/report/printersetup.h"
#include "platform/report/reportdialogs.h"
#include "reporttest.h"
#include "support/platformenvironment.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace Report;
using namespace ReportTest;

namespace {

// Sixteen rows on a page of 60 x 40 mm give three pages.
const char *const SmallList = "PAGE size=60x40 margins=5\nTABLE *\n  COL w=50 \"\" \"{Text}\"\n";

// Text and amount are parted by the bar at which runList splits them: "Zeile 1|1", "Zeile 2|2" and
// so on.
QStringList rows(int n)
{
    QStringList r;
    for (int i = 1; i <= n; ++i)
        r << QStringLiteral("Zeile %1|%1").arg(i);
    return r;
}

// Looks at every depth below w and needs both the exact object name and the type T; without a
// match the result is null.
template <class T> T *child(QWidget *w, const char *name)
{
    return w->findChild<T *>(QString::fromLatin1(name));
}

// Dialogs of the engine that record the previews the designer asks for; the designer itself is
// shown for real.
class RecordingDialogs : public ReportDialogs
{
public:
    std::optional<OutputChoice> options(const QString &, const OutputChoice &, const QStringList &) override
    {
        return std::nullopt;
    }
    std::optional<QString> printerSetup(const QString &, const QString &) override { return std::nullopt; }
    // Called instead of a preview window: keeps the title and the texts of the first page,
    // appended to one flat list, so the test can compare them after the designer has closed.
    void preview(const DisplayDocument &doc, const QString &title) override
    {
        previews << title;
        texts << doc.texts(0);
    }
    void design(const DesignRequest &) override {}
    QStringList previews;
    QStringList texts;
};

} // namespace

class tst_reportdialogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<PlatformEnvironment> env;
    // Holds the text provider that the engine's windows ask. cleanup ends it before env, and its
    // destructor takes the provider out again.
    std::unique_ptr<TableTexts> texts;

    QString reportFolder() const { return QDir(g().Programmpfad).filePath(QStringLiteral("Reporte")); }
    // Writes the three-page template as Klein.lst and returns its path. The name matters: the PDF
    // export in options is expected to be called after it.
    QString smallList()
    {
        const QString path = QDir(reportFolder()).filePath(QStringLiteral("Klein.lst"));
        writeFile(path, templateText(QStringLiteral("list"), QString::fromLatin1(SmallList)));
        return path;
    }

private slots:
    // Runs before every test function and every data row, so each starts with new folders, texts
    // and printers. The environment comes first because the printer folder and the report folder
    // are taken from it.
    void init()
    {
        env = std::make_unique<PlatformEnvironment>();
        texts = std::make_unique<TableTexts>();
        // The factory gives no progress box. ModalStep looks only at the active modal window, so
        // another modal window on top would hold its step back.
        ReportEngine::setProgressBoxFactory([] { return nullptr; });
        // Büro is the default and Lager the other one, so a test can tell a printer that was
        // chosen from one that was merely preset.
        PrinterCatalog::install(
            std::make_unique<PdfPrinters>(QStringList{QStringLiteral("Büro"), QStringLiteral("Lager")},
                                          QStringLiteral("Büro"), env->tempPath(QString())));
        QDir().mkpath(reportFolder());
    }
    void cleanup()
    {
        // Copied now, because the list is gone once texts is reset.
        const QStringList missing = texts->missing();
        ReportDialogs::install(nullptr);
        PrinterCatalog::install(nullptr);
        ReportEngine::setProgressBoxFactory({});
        Clock::reset();
        texts.reset();
        env.reset();
        // Compared last on purpose: a failing QCOMPARE returns at once, and any reset after it
        // would be skipped and leave its setting for the next test. An entry here means a window
        // asked for a text that the tables do not hold.
        QCOMPARE(missing, QStringList());
    }

    // The preview window steps through the pages by button and key, zooms, paints the page and
    // closes with Escape; only a preview job has pages to show.
    void preview()
    {
        const QString path = smallList();
        ReportEngine e;
        QCOMPARE(runList(e, path, QStringLiteral("PRV"), rows(16)), 0);
        QCOMPARE(e.document().pages.size(), 3);
        QStringList seen;
        int inked = 0;
        // The step has to be armed before previewDisplay, which does not return until the window
        // is closed; the timer then runs the step from within that call. It mostly collects into
        // seen and inked, and the comparisons follow outside, where a failure ends the test and
        // not just the lambda.
        ModalStep step(QStringLiteral("ReportPreview"), [&](QWidget *w) {
            auto *page = child<QLabel>(w, "lblSeite");
            seen << w->windowTitle() << page->text();
            QTest::mouseClick(child<QPushButton>(w, "cmdnaechste"), Qt::LeftButton);
            seen << page->text();
            QTest::keyClick(w, Qt::Key_PageDown);
            // Records the state of the next button with the page: on page 3 of 3 it must be
            // disabled, which gives "last".
            seen << page->text() + (child<QPushButton>(w, "cmdnaechste")->isEnabled() ? " next" : " last");
            QTest::keyClick(w, Qt::Key_Home, Qt::ControlModifier);
            seen << page->text();
            auto *zoom = child<QComboBox>(w, "cboZoom");
            zoom->setCurrentIndex(zoom->findText(QStringLiteral("100 %")));
            QWidget *view = child<QWidget>(w, "picSeite");
            // Turns the width, less 24 pixels, into millimetres. At 96 dpi one millimetre is about
            // 3.78 pixels, so 227 pixels give 60, the page width set in the template.
            seen << QString::number(qRound((view->width() - 24) / (w->logicalDpiX() / 25.4)));
            const QImage shot = view->grab().toImage();
            // Counts the dark pixels, each comparison adding 0 or 1. More than 50 of them show
            // that the page has print on it and is not a blank sheet.
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    inked += qGray(shot.pixel(x, y)) < 100;
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QCOMPARE(e.previewDisplay(path), 0);
        QVERIFY(step.shown);
        QCOMPARE(seen, (QStringList{"Vorschau - Test", "Seite 1 von 3", "Seite 2 von 3", "Seite 3 von 3 last",
                                    "Seite 1 von 3", "60"}));
        QCOMPARE_GT(inked, 50);
        // Once the preview files are deleted the same engine has nothing left to show, and a PDF
        // job afterwards does not bring a preview back.
        QCOMPARE(e.previewDeleteFiles(path), 0);
        QCOMPARE(e.previewDisplay(path), Code::NoPreview);

        QCOMPARE(runList(e, path, QStringLiteral("PDF"), rows(2)), 0);
        QCOMPARE(e.previewDisplay(path), Code::NoPreview);
    }

    void options_data()
    {
        // choose is the object name of the radio button to click, and empty means Escape. code is
        // expected from both the dialog and print; written is the file that must appear, empty for
        // none.
        QTest::addColumn<bool>("printers");
        QTest::addColumn<QString>("choose");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("written");
        QTest::newRow("Escape cancels: -99 and nothing is written") << true << "" << -99 << "";
        QTest::newRow("preview stays preset") << true << "optVorschau" << 0 << "";
        QTest::newRow("PDF goes to the export folder under the template's name and the date")
            << true << "optPdf" << 0 << "Exporte/Klein_15.03.2024.PDF";
        QTest::newRow("paper on the printer chosen") << true << "optDrucker" << 0 << "Lager.pdf";
        // The click falls on a disabled button and changes nothing, so the job stays a preview and
        // still ends with 0.
        QTest::newRow("without a printer paper is not offered") << false << "optDrucker" << 0 << "";
    }

    // The options dialog of a job (preview preset); cancel is -99.
    void options()
    {
        QFETCH(bool, printers);
        QFETCH(QString, choose);
        QFETCH(int, code);
        QFETCH(QString, written);
        // Replaces the two printers from init before the engine exists and before the dialog is
        // built.
        if (!printers)
            PrinterCatalog::install(std::make_unique<PdfPrinters>(QStringList{}, QString(), env->tempPath(QString())));
        const QString path = smallList();
        // The PDF name carries the date, so the clock is set to the day that the table expects.
        Clock::set(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        QStringList shown;
        ReportEngine e;
        // The job is started by hand and not through runList, because the dialog has to come
        // between the start and print.
        QCOMPARE(e.printWithBoxStart(ProjectKind::List, path, ReportEngine::ToExport, QString()), 0);
        QCOMPARE(e.setOptionString(QStringLiteral("PRV")), 0);
        ModalStep step(QStringLiteral("ReportOptions"), [&](QWidget *w) {
            shown << w->windowTitle();
            // Each button is noted by name, with a star if checked and a minus if disabled.
            // "optVorschau*" is the preset, "optDrucker-" is paper without a printer.
            for (auto *b : w->findChildren<QRadioButton *>())
                shown << b->objectName() + (b->isChecked() ? "*" : "") + (b->isEnabled() ? "" : "-");
            auto *printer = child<QComboBox>(w, "cboDrucker");
            // Read before any click, while preview is still chosen, so the printer list is
            // disabled: "Büro-", or just "-" when there is no printer.
            shown << printer->currentText() + (printer->isEnabled() ? "" : "-");
            if (choose.isEmpty()) {
                QTest::keyClick(w, Qt::Key_Escape);
                return;
            }
            QTest::mouseClick(child<QRadioButton>(w, qPrintable(choose)), Qt::LeftButton);
            // Moves away from the default, so that Lager.pdf proves the choice was used.
            if (printer->isEnabled())
                printer->setCurrentIndex(printer->findText(QStringLiteral("Lager")));
            QTest::keyClick(w, Qt::Key_Return);
        });
        QCOMPARE(e.optionsDialog(QStringLiteral("Choose printing options")), code);
        QVERIFY(step.shown);
        const QString paper = printers ? "optDrucker" : "optDrucker-";
        QCOMPARE(shown, (QStringList{"Choose printing options", "optVorschau*", paper, "optPdf", "optXls",
                                     printers ? "Büro-" : "-"}));
        // A cancelled dialog is remembered by the job: print returns -99 as well, while printEnd
        // still closes it with 0.
        QCOMPARE(e.print(), code);
        QCOMPARE(e.printEnd(), 0);
        if (code == Code::Aborted) {
            QVERIFY(e.document().pages.isEmpty());
            QCOMPARE(e.previewDisplay(path), Code::NoPreview);
        }
        // Only the export reports a written file. The paper job reports none, although the printer
        // of this test does leave a PDF, which is checked next.
        if (written.startsWith(u"Exporte"))
            QCOMPARE(e.writtenFile(), QDir(g().Programmpfad).filePath(written));
        else
            QVERIFY(e.writtenFile().isEmpty());
        // Works in both directions: the file must exist for the paper row and must be absent for
        // all the others.
        QCOMPARE(QFileInfo::exists(env->tempPath("Lager.pdf")), written == u"Lager.pdf");
        QCOMPARE(e.getOptionString(), choose == u"optPdf"                   ? QStringLiteral("PDF")
                                      : choose == u"optDrucker" && printers ? QStringLiteral("PRN")
                                                                            : QStringLiteral("PRV"));
    }

    // The printer dialog keeps its printer with the template; cancel is -99 and keeps the old.
    void printerSetup()
    {
        const QString path = smallList();
        const QString file = PrinterSetup::printerFile(path);
        QString title;
        // Cancel runs before OK, each round with its own engine and step.
        for (bool accept : {false, true}) {
            ModalStep step(QStringLiteral("ReportPrinterSetup"), [&](QWidget *w) {
                title = w->windowTitle();
                // Inside the lambda a failed check only leaves the step. ModalStep then closes the
                // window, so printerSetup returns and the test cannot hang.
                QVERIFY(qobject_cast<QPrintDialog *>(w));
                auto *box = w->findChild<QDialogButtonBox *>();
                QCOMPARE(box->button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
                QTest::mouseClick(box->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                                  Qt::LeftButton);
            });
            ReportEngine e;
            QCOMPARE(ReportEngine::setPrinterInPrinterFile(path, QStringLiteral("Lager")), 0);
            // Takes the stored printer away again, so whatever storedPrinter finds at the end of
            // the round was put there by the dialog: nothing after cancel, Büro after OK.
            QFile::remove(file);
            QCOMPARE(e.printerSetup(path), accept ? 0 : Code::Aborted);
            QVERIFY(step.shown);
            QCOMPARE(title, QStringLiteral("Druckereinrichtung"));
            // The dialog here offers printing to a file only, which keeps the printer the
            // template had: the default.
            QCOMPARE(PrinterSetup::storedPrinter(path), accept ? QStringLiteral("Büro") : QString());
        }
        PrinterCatalog::install(std::make_unique<PdfPrinters>(QStringList{}, QString(), env->tempPath(QString())));
        // The expected message has to be registered before the call that raises it. No step is
        // armed, as no printer dialog is to open.
        env->dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Es ist kein Drucker installiert."));
        ReportEngine e;
        QCOMPARE(e.printerSetup(path), Code::NoPrinter);
    }

    void designerOpens_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("contents");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("cursorLine");
        QTest::addColumn<QString>("text");
        QTest::newRow("a broken template names its line and the cursor stands there")
            << "Kaputt.lst" << templateText("list", "PAGE size=A4\nTABLE *\n  COL w=20 \"\" \"{Text}\"\n  SPALTE w=3\n")
            << 0 << "Kaputt.lst, Zeile 7: Unbekannte Anweisung: SPALTE" << 7 << "";
        QTest::newRow("a missing label template opens empty, as a label")
            << "Neu.lbl"
            << "" << int(ProjectKind::Label) << "Die Vorlage ist neu; sie wird beim Speichern angelegt." << 1
            << DesignerDialog::emptyTemplate(ProjectKind::Label, QStringLiteral("Neu"));
        QTest::newRow("a missing list template opens empty, as a list")
            << "Neu.lst"
            << "" << int(ProjectKind::List) << "Die Vorlage ist neu; sie wird beim Speichern angelegt." << 1
            << DesignerDialog::emptyTemplate(ProjectKind::List, QStringLiteral("Neu"));
    }

    // What the designer shows on opening; closing unchanged writes nothing.
    void designerOpens()
    {
        QFETCH(QString, file);
        QFETCH(QString, contents);
        QFETCH(int, kind);
        QFETCH(QString, status);
        QFETCH(int, cursorLine);
        QFETCH(QString, text);
        const QString path = QDir(reportFolder()).filePath(file);
        // Empty contents stand for a missing file: nothing is written, and the designer has to
        // come up with the text itself.
        if (!contents.isEmpty())
            writeFile(path, contents);
        QString gotStatus;
        QString gotText;
        int gotLine = 0;
        ModalStep step(QStringLiteral("ReportDesigner"), [&](QWidget *w) {
            gotStatus = child<QLabel>(w, "lblStatus")->text();
            auto *edit = child<QPlainTextEdit>(w, "txtVorlage");
            gotText = edit->toPlainText();
            // Block numbers start at 0, the lines in the status text at 1.
            gotLine = edit->textCursor().blockNumber() + 1;
            // No message is expected here, since closing without a change has nothing to ask.
            QTest::keyClick(w, Qt::Key_Escape);
        });
        ReportEngine e;
        QCOMPARE(e.defineLayout(QStringLiteral("Design report"), ProjectKind(kind), path), 0);
        QVERIFY(step.shown);
        QCOMPARE(gotStatus, status);
        QCOMPARE(gotLine, cursorLine);
        QCOMPARE(gotText, contents.isEmpty() ? text : contents);
        // The file exists afterwards only if this test wrote it; opening and closing must not
        // create the new template.
        QCOMPARE(QFileInfo::exists(path), !contents.isEmpty());
        if (contents.isEmpty()) {
            // The empty template is a valid one of its kind.
            TemplateError error;
            // Parses the expected text, which was just found equal to the text in the editor. An
            // error line of 0 means that the parser had no complaint.
            const Template t = Template::parse(text, path, {}, &error);
            QCOMPARE(error.line, 0);
            QCOMPARE(int(t.kind), kind);
        }
    }

    // The designer's work: the declared names in the tree go into the text, the preview fills
    // the template with the declared values, saving writes the file in place, and closing with
    // changes asks first.
    void designerWorks()
    {
        auto recording = std::make_unique<RecordingDialogs>();
        // The reference is taken before the pointer is moved away. The object itself stays where
        // it is and lives until cleanup installs null, so its records can still be read at the
        // end.
        RecordingDialogs &dialogs = *recording;
        ReportDialogs::install(std::move(recording));
        const QString path = QDir(reportFolder()).filePath(QStringLiteral("Artikel.lst"));
        // Leaves out the page header on purpose; the step types it in, so that the text differs
        // from the file.
        writeFile(path, templateText("list", "TABLE Artikel\n  COL w=40 \"Nr\" \"{Artikel.Nummer}\"\n"));
        Declarations declared;
        declared.defineVariable(QStringLiteral("Betrieb1_Name"), QStringLiteral("Musterhof"), ValueType::Text);
        declared.defineField(QStringLiteral("Artikel.Nummer"), QStringLiteral("4711"), ValueType::Number);
        DataModelStore model;
        model.addTable(QStringLiteral("Artikel"));
        model.addSortOrder(QStringLiteral("Artikel"), QStringLiteral("Nummer ASC"), QString());
        model.addTable(QStringLiteral("Preise"));
        // Makes Preise a table below Artikel, which is why the tree lists the relation under
        // Artikel and not under Preise.
        model.addRelation(QStringLiteral("Preise"), QStringLiteral("Artikel"), QStringLiteral("Artikel2Preise"));
        QStringList tree;
        ModalStep step(QStringLiteral("ReportDesigner"), [&](QWidget *w) {
            auto *names = child<QTreeWidget>(w, "tvwNamen");
            // Walks the tree from top to bottom and indents by depth: none for a heading, two
            // blanks for its entries, four for what lies below those. The second column follows
            // after an equals sign if it has text.
            for (QTreeWidgetItemIterator it(names); *it; ++it)
                tree << QString((*it)->parent() ? (*it)->parent()->parent() ? "    " : "  " : "") + (*it)->text(0) +
                            ((*it)->text(1).isEmpty() ? QString() : QStringLiteral(" = ") + (*it)->text(1));
            auto *edit = child<QPlainTextEdit>(w, "txtVorlage");
            edit->moveCursor(QTextCursor::End);
            // Stops right after the opening quote, where the cursor stays; the name chosen in the
            // tree has to land there, and the closing quote is typed afterwards.
            edit->insertPlainText(QStringLiteral("KOPF\n  TEXT x=5 y=5 \""));
            QTreeWidgetItem *variable = names->findItems(QStringLiteral("Betrieb1_Name"), Qt::MatchRecursive).value(0);
            names->setCurrentItem(variable);
            names->setFocus();
            // Return on a name inserts it in braces at the editor's cursor. The item must be
            // current and the tree must have the focus first.
            QTest::keyClick(names, Qt::Key_Return);
            edit->insertPlainText(QStringLiteral("\"\n"));
            // Pressed while the new lines are still unsaved, so the recorded preview shows the
            // text of the editor.
            QTest::mouseClick(child<QPushButton>(w, "cmdvorschau"), Qt::LeftButton);
            // Has to be set before Escape, because the question about the changes comes up during
            // that key press. Yes saves the file and lets the window close.
            env->dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("Änderungen"));
            QTest::keyClick(w, Qt::Key_Escape);
        });
        // declared and model are passed by address and must outlive the call; exec returns only
        // after the step has closed the window.
        DesignerDialog::exec(DesignRequest{
            QStringLiteral("Design report"), ProjectKind::List, path, {reportFolder()}, &declared, &model});
        QVERIFY(step.shown);
        // Nothing pending means that the question really was asked.
        QCOMPARE(env->dialogs().pending(), 0);
        QCOMPARE(tree,
                 (QStringList{"Variablen", "  Betrieb1_Name = Musterhof (Text)", "Felder",
                              "  Artikel.Nummer = 4711 (Zahl)", "Tabellen", "  Artikel", "    Nummer ASC = Sortierung",
                              "    Artikel2Preise = Untertabelle Preise", "  Preise"}));
        QCOMPARE(dialogs.previews, QStringList{QStringLiteral("Test")});
        // The variable typed into the header comes first, then the column title, then the declared
        // value of the field.
        QCOMPARE(dialogs.texts, (QStringList{"Musterhof", "Nr", "4711"}));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The braces come from the tree and the rest of the line from the two insertions, so this
        // also shows that the name went in at the right place.
        QVERIFY(QString::fromUtf8(f.readAll()).endsWith(QStringLiteral("KOPF\n  TEXT x=5 y=5 \"{Betrieb1_Name}\"\n")));
    }
};

// These tests show real widgets and so need a full QApplication, which QTEST_GUILESS_MAIN would
// not create.
QTEST_MAIN(tst_reportdialogs)
#include "tst_reportdialogs.moc"
