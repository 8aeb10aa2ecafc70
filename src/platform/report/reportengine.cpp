/*
 * Runs a report job from loading its template to writing its pages. printWithBoxStart() creates
 * the runner, the row calls pass through running() before they reach it, and printEnd() finishes
 * the pages and either keeps them for previewDisplay() or gives them to the writer of the target.
 * A set m_runner means that a job is running, and m_aborted makes the row calls answer Aborted.
 * Output writers, box factory, result hook and temporary folder are shared by all engines of the
 * process.
 */
#include "reportengine.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/freememory.h"
#include "platform/globals.h"
#include "platform/report/jobrunner.h"
#include "platform/report/pdfoutput.h"
#include "platform/report/printercatalog.h"
#include "platform/report/printeroutput.h"
#include "platform/report/printersetup.h"
#include "platform/report/reportdialogs.h"
#include "platform/report/reporttexts.h"
#include "platform/report/xlsoutput.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace Report {

namespace {

ProgressBoxFactory &boxFactory()
{
    static ProgressBoxFactory f;
    return f;
}

// The writer of each target. The preview has no entry, so code that accepts it must test for it
// apart from hasOutput().
QMap<QString, OutputWriter> &outputs()
{
    static QMap<QString, OutputWriter> o{{QStringLiteral("PDF"), &ReportEngine::writePdf},
                                         {QStringLiteral("XLS"), &ReportEngine::writeXls},
                                         {QStringLiteral("PRN"), &PrinterOutput::write}};
    return o;
}

std::unique_ptr<QTemporaryDir> &temporary()
{
    static std::unique_ptr<QTemporaryDir> d;
    return d;
}

const QString Preview = QStringLiteral("PRV");

using FileWriter = bool (*)(const DisplayDocument &, const QString &, QString *, const WriteStep &);

// An export into its file; a failure is said in a message, as the export runs without a dialog.
// One stopped by its step leaves no file and no message.
int writeExport(const DisplayDocument &doc, const ExportSettings &settings, QString *written, const QString &extension,
                FileWriter write)
{
    QString error;
    bool stopped = false;
    // Without a step the writer goes on. When the step answers false, the last operand notes it in
    // `stopped` and yields false, which later tells an abort from a failed write.
    const WriteStep step = [&](qint64 done, qint64 total) {
        return !settings.step || settings.step(done, total) || !(stopped = true);
    };
    const QString path = ReportEngine::exportPath(settings, extension, &error);
    // An empty path means that the folder could not be made; the writer is then not called and
    // `error` names the folder.
    if (!path.isEmpty() && write(doc, path, &error, step)) {
        if (written)
            *written = path;
        return Code::Ok;
    }
    if (stopped)
        return Code::Aborted;
    dialogs().message(text(QStringLiteral("Export"), QStringLiteral("fehler")) + QStringLiteral("\n") +
                          (path.isEmpty() ? settings.folder : path) + QStringLiteral("\n") + error,
                      g().ProgramTitle, Dialogs::Icon::Critical);
    return Code::ExportFailed;
}

std::function<void(const QString &)> &showResultHook()
{
    static std::function<void(const QString &)> f;
    return f;
}

} // namespace

ReportEngine::ReportEngine() = default;
ReportEngine::~ReportEngine() = default;

void ReportEngine::defineVariable(const QString &name, const QString &contents, ValueType type)
{
    m_declarations.defineVariable(name, contents, type);
}

void ReportEngine::defineField(const QString &name, const QString &contents, ValueType type)
{
    m_declarations.defineField(name, contents, type);
}

void ReportEngine::defineFieldStart()
{
    m_declarations.clearFields();
}

void ReportEngine::clearPrefix(const QString &prefix)
{
    m_declarations.clearPrefix(prefix);
}

void ReportEngine::dbAddTable(const QString &id)
{
    m_model.addTable(id);
}

void ReportEngine::dbAddTableSortOrder(const QString &table, const QString &sortId, const QString &display)
{
    m_model.addSortOrder(table, sortId, display);
}

void ReportEngine::dbAddTableRelation(const QString &child, const QString &parent, const QString &relationId)
{
    m_model.addRelation(child, parent, relationId);
}

// Folders set on the engine replace the defaults altogether. Otherwise the configured folder comes
// ahead of the program's own "Reporte".
QStringList ReportEngine::folders() const
{
    if (!m_folders.isEmpty())
        return m_folders;
    QStringList f;
    if (!g().Auswertungspfad.isEmpty())
        f << g().Auswertungspfad;
    f << QDir(g().Programmpfad).filePath(QStringLiteral("Reporte"));
    return f;
}

// Every check comes before the runner is created, so a failed start leaves no job and later row
// calls answer NotStarted. The kind passed in is not used; projectKind() takes it from the
// template.
int ReportEngine::printWithBoxStart(ProjectKind, const QString &templatePath, int options, const QString &title)
{
    if (m_runner)
        return Code::JobRunning;
    // The last job's pages and lines go only once the box is up: freeing the spool of a long list
    // takes a good part of a second.
    const DisplayDocument last = std::move(m_doc);
    // A moved-from document is in no particular state; clearing it makes sure that the new job
    // starts empty.
    m_doc.clear();
    m_written.clear();
    m_error = TemplateError{};
    Template t = Template::load(templatePath, folders(), &m_error);
    if (m_error) {
        // A box may be open from reading the rows. closeBox() still works here because no runner
        // exists yet.
        closeBox();
        m_declarations.jobDone();
        return m_error.code();
    }
    // Any option but ToPrinter starts as a preview; setOptionString() or the options dialog may
    // change the target later.
    m_target = options == ToPrinter ? QStringLiteral("PRN") : Preview;
    if (m_target != Preview && !hasOutput(m_target)) {
        closeBox();
        m_declarations.jobDone();
        return Code::UnknownTarget;
    }
    m_declarations.takeForJob();
    // The template gets its lasting place before the runner is built on it; printEnd() drops the
    // two in reverse order.
    m_template = std::make_unique<Template>(std::move(t));
    m_runner = std::make_unique<JobRunner>(*m_template, m_declarations, m_model, m_doc);
    // File name, printer and switches of the previous job must not carry over.
    m_export = ExportSettings{};
    m_export.templatePath = templatePath;
    m_previewReady = false;
    // A box opened while the rows were read goes on, with an abort asked there.
    openBox(title);
    return Code::Ok;
}

// With a box already open nothing changes, so an abort asked there still counts for the job that
// starts now. Only a new box clears the flag.
void ReportEngine::openBox(const QString &title)
{
    if (m_box)
        return;
    m_aborted = false;
    m_boxText = title;
    m_box = makeProgressBox();
    if (m_box)
        m_box->open(title);
}

// Does nothing while a job runs: from its start on, the box belongs to the job and printEnd()
// takes it down.
void ReportEngine::closeBox()
{
    if (m_runner || !m_box)
        return;
    m_box->close();
    m_box.reset();
}

// The abort sticks: once noted, the box is not asked again, and the flag outlives the box. Asking
// also gives the box its chance to process events.
bool ReportEngine::boxAborted()
{
    if (!m_aborted && m_box && m_box->aborted())
        m_aborted = true;
    return m_aborted;
}

// Ok is 0, so callers can write `if (const int rc = running())` and return any other code at once.
int ReportEngine::running()
{
    if (!m_runner)
        return Code::NotStarted;
    return boxAborted() ? Code::Aborted : Code::Ok;
}

// An unknown target leaves the one chosen before in place.
int ReportEngine::setOptionString(const QString &target)
{
    if (!m_runner)
        return Code::NotStarted;
    if (target != Preview && !hasOutput(target))
        return Code::UnknownTarget;
    m_target = target;
    // The spreadsheet writes the table lines alone: its job lays out no pages, which would only
    // cost the time of measuring every cell. A target changed after rows were laid out keeps them.
    m_runner->setPagesWanted(target != u"XLS");
    return Code::Ok;
}

// The module only has to be a known output; the settings are common to all targets, so a file name
// set for "PDF" also holds for "XLS". The preview is refused, as it has no writer.
int ReportEngine::xSetParameter(const QString &module, const QString &key, const QString &value)
{
    if (!m_runner)
        return Code::NotStarted;
    if (!hasOutput(module))
        return Code::UnknownTarget;
    // The two switches take "1" alone as on; any other value, even "true", turns them off.
    if (key == u"Export.File")
        m_export.file = value;
    else if (key == u"Export.Path")
        m_export.folder = value;
    else if (key == u"Export.Quiet")
        m_export.quiet = value == u"1";
    else if (key == u"Export.ShowResult")
        m_export.showResult = value == u"1";
    else
        return Code::UnknownParameter;
    return Code::Ok;
}

// Loads the template afresh and leaves a running job alone. No value means that it could not be
// loaded, an empty list that it uses none of the names; the order of `names` is kept.
std::optional<QStringList> ReportEngine::fieldsUsedBy(const QString &templatePath, const QStringList &names) const
{
    TemplateError error;
    const Template t = Template::load(templatePath, folders(), &error);
    if (error)
        return std::nullopt;
    QStringList used;
    for (const QString &n : names)
        if (t.isFieldUsed(n))
            used << n;
    return used;
}

bool ReportEngine::isFieldUsed(const QString &name) const
{
    return m_template && m_template->isFieldUsed(name);
}

ProjectKind ReportEngine::projectKind() const
{
    return m_template ? m_template->kind : ProjectKind::List;
}

int ReportEngine::print()
{
    if (const int rc = running())
        return rc;
    return m_runner->print();
}

int ReportEngine::printFields()
{
    if (const int rc = running())
        return rc;
    return m_runner->printFields();
}

int ReportEngine::printFieldsEnd()
{
    if (const int rc = running())
        return rc;
    return m_runner->printFieldsEnd();
}

int ReportEngine::rootTableCount() const
{
    return m_runner ? m_runner->rootTableCount() : 0;
}

QString ReportEngine::currentTable() const
{
    return m_runner ? m_runner->currentTable() : QString();
}

QString ReportEngine::currentTableSortOrder() const
{
    return m_runner ? m_runner->currentTableSortOrder() : QString();
}

QString ReportEngine::currentTableRelation() const
{
    return m_runner ? m_runner->currentTableRelation() : QString();
}

int ReportEngine::setBoxText(const QString &text, int percent)
{
    if (const int rc = running())
        return rc;
    // Kept because setBoxCount() sends the text again along with each count.
    m_boxText = text;
    if (m_box)
        m_box->setText(text, percent);
    return Code::Ok;
}

// Also usable before a job starts, while a box stands for the reading of the rows. Without a box
// the answer is that of the job, or Ok when there is none.
int ReportEngine::setBoxDetail(const QString &detail)
{
    if (!m_box)
        return m_runner ? running() : Code::Ok;
    if (boxAborted())
        return Code::Aborted;
    m_box->setDetail(detail);
    return Code::Ok;
}

int ReportEngine::setBoxCount(const QString &pattern, qint64 done, qint64 total, int percent)
{
    if (!m_box)
        return m_runner ? running() : Code::Ok;
    // Asked ahead of the time limit below, so that skipped counts do not delay an abort.
    if (boxAborted())
        return Code::Aborted;
    // A few times a second is enough for the eye; a run of thousands of rows pays no more.
    // A new step shows at once. The bar moves with the count, so the two always tell the same.
    if (m_counted.isValid() && m_counted.elapsed() < 200 && done < total && pattern == m_countPattern)
        return Code::Ok;
    m_countPattern = pattern;
    // Fixed to German, so the grouping does not follow the system's settings: 12345 becomes
    // "12.345".
    const QLocale de(QLocale::German, QLocale::Germany);
    m_box->setStepCount(m_boxText, percent,
                    QString(pattern).replace(QStringLiteral("%1"), de.toString(done)).replace(QStringLiteral("%2"),
                                                                                             de.toString(total)));
    m_counted.start();
    return Code::Ok;
}

// Ends the job in one of three ways: aborted, kept for the preview, or written by the target's
// writer. All of them reach the common end, where runner and template go and the declarations
// learn that the job is over.
int ReportEngine::printEnd()
{
    if (!m_runner)
        return Code::NotStarted;
    // The last pages and the written file of a big job take their time as well: the box stays
    // until they are done, with no abort left to ask for.
    const auto closeBox = [this] {
        // The member closeBox() would do nothing here, since m_runner is still set; this local one
        // closes the box regardless.
        if (m_box)
            m_box->close();
        m_box.reset();
    };
    int rc = Code::Ok;
    if (m_aborted) {
        closeBox();
        // An aborted job leaves nothing behind, neither a file nor pages to preview.
        m_doc.clear();
    } else {
        m_runner->finish();
        m_previewReady = m_target == Preview;
        if (m_previewReady)
            closeBox();
        else {
            // The file is written with the box standing: it counts the pages or lines, and an
            // abort there leaves no file.
            const QString pattern = text(QStringLiteral("Fortschritt"), m_target == u"XLS" ? QStringLiteral("tabelle")
                                                                                          : QStringLiteral("seiten"));
            // 3 of 8 gives 37 percent. A total of 0 gives -1, which leaves the bar where it is and
            // avoids the division. Any answer but Ok stops the writer.
            m_export.step = [this, pattern](qint64 done, qint64 total) {
                return setBoxCount(pattern, done, total, total > 0 ? int(done * 100 / total) : -1) == Code::Ok;
            };
            // The writer may have been removed since the target was chosen; value() then gives an
            // empty function.
            const OutputWriter writer = outputs().value(m_target);
            rc = writer ? writer(m_doc, m_export, &m_written) : Code::UnknownTarget;
            m_export.step = {};
            // The box is application-modal, so it has to go before the hook shows the result.
            closeBox();
            // The writer was stopped on the way: the job now counts as aborted and keeps neither
            // pages nor a path.
            if (rc == Code::Aborted) {
                m_aborted = true;
                m_doc.clear();
                m_written.clear();
            } else if (rc == Code::Ok && m_export.showResult && !m_written.isEmpty() && showResultHook())
                showResultHook()(m_written);
        }
    }
    m_runner.reset();
    m_template.reset();
    m_declarations.jobDone();
    // Pages written to a file or a printer are not read again.
    if (!m_previewReady && !m_keepDocument)
        m_doc.clear();
    // A long job's passing blocks are not kept for the rest of the session.
    releaseFreeMemory();
    return rc;
}

// May give null, from an own factory or without a widget application; the job then runs without a
// box, which is why m_box is tested before each use.
std::unique_ptr<ProgressBox> ReportEngine::makeProgressBox()
{
    return boxFactory() ? boxFactory()() : ProgressBox::createDefault();
}

void ReportEngine::setProgressBoxFactory(ProgressBoxFactory factory)
{
    boxFactory() = std::move(factory);
}

// An empty writer removes the target, and choosing it then answers UnknownTarget.
void ReportEngine::setOutput(const QString &target, OutputWriter writer)
{
    if (writer)
        outputs().insert(target, std::move(writer));
    else
        outputs().remove(target);
}

bool ReportEngine::hasOutput(const QString &target)
{
    return outputs().contains(target);
}

void ReportEngine::setShowResult(std::function<void(const QString &)> show)
{
    showResultHook() = std::move(show);
}

int ReportEngine::optionsDialog(const QString &title)
{
    if (const int rc = running())
        return rc;
    const PrinterCatalog &catalog = PrinterCatalog::instance();
    const QStringList printers = catalog.printerNames();
    // The printer chosen for this job goes before the template's stored one; resolve() replaces a
    // name that the catalogue does not have.
    OutputChoice preset{m_target,
                        catalog.resolve(m_export.printer.isEmpty() ? PrinterSetup::storedPrinter(m_export.templatePath)
                                                                   : m_export.printer)};
    // Paper is not on offer without a printer, so the dialog must not open with it selected.
    if (printers.isEmpty() && preset.target == u"PRN")
        preset.target = Preview;
    const std::optional<OutputChoice> choice = ReportDialogs::instance().options(title, preset, printers);
    // Cancelling counts as an abort of the whole job: the row calls answer Aborted from here on,
    // and printEnd() only clears up.
    if (!choice) {
        m_aborted = true;
        return Code::Aborted;
    }
    // Goes through setOptionString(), so that the target is checked and the runner learns whether
    // pages are wanted.
    if (const int rc = setOptionString(choice->target))
        return rc;
    m_export.printer = choice->printer;
    // Only without a name set before: "Rechnung.lst" gives "Rechnung_", the day as dd.MM.yyyy and
    // ".PDF". A name set through xSetParameter() stays, and so does its ShowResult.
    if ((m_target == u"PDF" || m_target == u"XLS") && m_export.file.isEmpty()) {
        m_export.file = QFileInfo(m_export.templatePath).completeBaseName() + u'_' +
                        Clock::today().toString(QStringLiteral("dd.MM.yyyy")) + u'.' + m_target;
        m_export.showResult = true;
    }
    return Code::Ok;
}

int ReportEngine::printerSetup(const QString &templatePath)
{
    // The printer setup stands for the job in its mode: what was declared for it is done.
    m_declarations.jobDone();
    const PrinterCatalog &catalog = PrinterCatalog::instance();
    if (catalog.count() == 0) {
        PrinterOutput::noPrinterMessage();
        return Code::NoPrinter;
    }
    const std::optional<QString> chosen =
        ReportDialogs::instance().printerSetup(text(QStringLiteral("Druckereinrichtung"), QStringLiteral("caption")),
                                               catalog.resolve(PrinterSetup::storedPrinter(templatePath)));
    // The template's printer file stays as it is. The code is only returned; m_aborted is not
    // touched.
    if (!chosen)
        return Code::Aborted;
    return setPrinterInPrinterFile(templatePath, *chosen);
}

int ReportEngine::setPrinterInPrinterFile(const QString &templatePath, const QString &printer)
{
    return PrinterSetup::store(templatePath, printer) ? Code::Ok : Code::PrinterFileFailed;
}

// The pages come from memory and the argument is ignored. During a job they are refused, because
// the runner is still filling m_doc.
int ReportEngine::previewDisplay(const QString &)
{
    if (m_runner)
        return Code::JobRunning;
    if (!m_previewReady)
        return Code::NoPreview;
    ReportDialogs::instance().preview(m_doc, m_doc.title);
    return Code::Ok;
}

// Withdraws the preview at once, but empties the pages only when no job is filling them and they
// are not to be kept.
int ReportEngine::previewDeleteFiles(const QString &)
{
    m_previewReady = false;
    if (!m_runner && !m_keepDocument)
        m_doc.clear();
    return Code::Ok;
}

int ReportEngine::defineLayout(const QString &title, ProjectKind kind, const QString &templatePath)
{
    if (m_runner)
        return Code::JobRunning;
    // The request holds plain pointers into this engine, which is enough because design() returns
    // only when the designer is closed. The declarations are released after that, as the designer
    // works with them.
    ReportDialogs::instance().design(DesignRequest{title, kind, templatePath, folders(), &m_declarations, &m_model});
    m_declarations.jobDone();
    return Code::Ok;
}

// Creates the folder if needed and finds a name not yet taken, so an earlier export is not
// overwritten. An empty result means that the folder could not be made.
QString ReportEngine::exportPath(const ExportSettings &settings, const QString &extension, QString *error)
{
    const QString folder = settings.folder.isEmpty() ? QDir(g().Programmpfad).filePath(QStringLiteral("Exporte"))
                                                     : QDir::fromNativeSeparators(settings.folder);
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = folder;
        return QString();
    }
    QString file = settings.file;
    if (file.isEmpty())
        file = QFileInfo(settings.templatePath).completeBaseName() + u'.' + extension;
    // An own template's "*** " stands in the choosers, not in a file name.
    if (file.startsWith(QStringLiteral("*** ")))
        file.remove(0, 4);
    const QDir dir(folder);
    QString path = dir.filePath(file);
    const QFileInfo name(file);
    // The number goes before the last suffix: if "a.b.PDF" exists, "a.b_2.PDF" is tried, then
    // "a.b_3.PDF". A name without a suffix gets it at the end.
    const QString base = name.suffix().isEmpty() ? file : name.completeBaseName();
    const QString ext = name.suffix().isEmpty() ? QString() : u'.' + name.suffix();
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1_%2%3").arg(base).arg(n).arg(ext));
    return path;
}

int ReportEngine::writePdf(const DisplayDocument &doc, const ExportSettings &settings, QString *written)
{
    return writeExport(doc, settings, written, QStringLiteral("PDF"), &PdfOutput::write);
}

int ReportEngine::writeXls(const DisplayDocument &doc, const ExportSettings &settings, QString *written)
{
    return writeExport(doc, settings, written, QStringLiteral("XLS"), &XlsOutput::write);
}

// Made on the first call and the same for all later ones until removeTempFiles().
QString ReportEngine::tempFolder()
{
    if (!temporary())
        temporary() =
            std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("fermo-report-XXXXXX")));
    return temporary()->path();
}

void ReportEngine::removeTempFiles()
{
    // Destroying the QTemporaryDir deletes the folder with its contents, so paths handed out
    // before are void; the next tempFolder() makes a new one.
    temporary().reset();
}

} // namespace Report
