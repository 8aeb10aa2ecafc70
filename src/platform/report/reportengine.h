#pragma once

#include "platform/report/declarations.h"
#include "platform/report/displaylist.h"
#include "platform/report/progressbox.h"
#include "platform/report/reportcodes.h"
#include "platform/report/template.h"

#include <QElapsedTimer>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace Report {

class JobRunner;

// Where and how an output writes a job's pages (the export parameters of the job).
struct ExportSettings
{
    QString file;    // "Export.File": the file name with its extension
    QString folder;  // "Export.Path": created when missing; empty: Programmpfad/Exporte
    QString printer; // for paper: the printer chosen in the options dialog; empty: the template's
    bool quiet = true;
    bool showResult = false;
    QString templatePath;
    // Told how far the output has got; where it answers false the output stops, writes nothing
    // and answers Aborted without a message.
    WriteStep step;
};

// Writes the pages of a finished job; returns 0 or a code (the output reports its own failure).
// `written` receives the file written, if any.
using OutputWriter = std::function<int(const DisplayDocument &doc, const ExportSettings &settings, QString *written)>;

// The program's report engine: declarations, data model and print jobs, in the call protocol the
// print routines are written in (codes 0, -99, -996, -998; see jobrunner.h for the protocol).
// One object serves one job at a time; the data model stays from job to job, the declarations
// only until the next job's first declaration (see Declarations).
//
// A job: printWithBoxStart() loads the template (the file's first line decides list or label) and
// opens the progress box; setOptionString() picks the target ("PRV" keeps the pages for the
// preview, "PDF" writes a file; further targets are outputs registered with setOutput());
// print()/printFields()/printFieldsEnd() lay the pages out; printEnd() closes the box and hands
// the pages to the target's output. After an abort in the box every call answers -99 and
// printEnd() writes nothing.
//
// Targets: "PRV" keeps the pages in memory for previewDisplay(); "PRN" prints them (see
// PrinterOutput); "PDF" and "XLS" write a file into the export folder. An export never
// overwrites: a name that is taken gets "_2", "_3"... before its extension, and the "*** " of an
// own template is left out of the file name. The dialogs the engine opens (options, printer
// setup, preview, designer) go through ReportDialogs.
class ReportEngine
{
public:
    // Print options of a job start: to the printer, or to the target of setOptionString().
    static constexpr int ToPrinter = 256;
    static constexpr int ToPreview = 512;
    static constexpr int ToExport = 2048;

    ReportEngine();
    ~ReportEngine();

    // --- Declarations ----------------------------------------------------------------------------
    void defineVariable(const QString &name, const QString &contents, ValueType type);
    void defineField(const QString &name, const QString &contents, ValueType type);
    // Clears every field; variables stay.
    void defineFieldStart();
    void clearPrefix(const QString &prefix);
    const Declarations &declarations() const { return m_declarations; }

    // --- Data model ------------------------------------------------------------------------------
    // An empty id starts the model anew.
    void dbAddTable(const QString &id);
    void dbAddTableSortOrder(const QString &table, const QString &sortId, const QString &display);
    void dbAddTableRelation(const QString &child, const QString &parent, const QString &relationId);
    const DataModelStore &dataModel() const { return m_model; }

    // --- A job -----------------------------------------------------------------------------------
    // 0, or the code of a missing or broken template (lastError() says which line), or of a
    // target that has no output. The project kind asked for gives way to the file's own.
    int printWithBoxStart(ProjectKind kind, const QString &templatePath, int options, const QString &title);
    int setOptionString(const QString &target);
    QString getOptionString() const { return m_target; }
    // "Export.File", "Export.Path", "Export.Quiet", "Export.ShowResult" of the module "PDF" (or
    // another registered output).
    int xSetParameter(const QString &module, const QString &key, const QString &value);
    // Whether the running job's template uses the name; a trailing "*" matches a prefix.
    bool isFieldUsed(const QString &name) const;
    // The names of `names` that the template at `templatePath` uses, in their order, read before
    // a job starts; nothing when the template cannot be read (the job's start then says why).
    std::optional<QStringList> fieldsUsedBy(const QString &templatePath, const QStringList &names) const;

    int print();
    int printFields();
    int printFieldsEnd();
    int rootTableCount() const;
    QString currentTable() const;
    QString currentTableSortOrder() const;
    QString currentTableRelation() const;
    int setBoxText(const QString &text, int percent);
    // The step under the box's text (see ProgressBox::setDetail); -99 once the user aborted.
    int setBoxDetail(const QString &detail);
    // The same for a counted step: `pattern` with %1 and %2 for `done` and `total` in German
    // grouping, shown a few times a second at most (and always at the end); a `percent` from 0
    // moves the bar with it, at the same moments (see ProgressBox::setStepCount).
    int setBoxCount(const QString &pattern, qint64 done, qint64 total, int percent = -1);
    int printEnd();

    // The job's box opened before the job starts, while its rows are still being read; the next
    // printWithBoxStart() takes it over. closeBox() closes a box that no job took over, before a
    // message says why the job does not start (nothing when a job is running).
    void openBox(const QString &title);
    void closeBox();
    bool hasBox() const { return bool(m_box); }
    // Whether the user has aborted in the box, also before the job started; lets the box see its
    // button now and then.
    bool boxAborted();

    // --- Dialogs and printers --------------------------------------------------------------------
    // The options dialog of a running job: the target (preview preset as the job set it, paper
    // when a printer exists, PDF, XLS) and the printer. -99 when cancelled, which ends the job's
    // output as an abort does. A PDF or XLS chosen here is written as
    // "<template>_<dd.mm.yyyy>.<ext>" into the export folder and opened afterwards.
    int optionsDialog(const QString &title);
    // The printer dialog for a template; the printer chosen is kept with it. -99 when cancelled;
    // without any printer the no-printer message and NoPrinter.
    int printerSetup(const QString &templatePath);
    // Keeps `printer` (a device name) as the template's printer.
    static int setPrinterInPrinterFile(const QString &templatePath, const QString &printer);
    // Shows the pages of the last job, when that job's target was "PRV"; NoPreview otherwise
    // (a caller may ask whatever the user chose in the options dialog).
    int previewDisplay(const QString &templatePath);
    // The pages live in memory only: this ends the preview's turn, lets go of them (see
    // document()) and answers 0.
    int previewDeleteFiles(const QString &templatePath);
    // The designer on a template, with the names declared now; a missing file opens as an empty
    // template of `kind` and is written there when saved. Returns when the designer is closed.
    int defineLayout(const QString &title, ProjectKind kind, const QString &templatePath);

    bool isRunning() const { return bool(m_runner); }
    ProjectKind projectKind() const;
    // The pages of the running job, or of the last finished one while its preview is due (the
    // preview shows them from here). A job written to a file or a printer lets go of its pages
    // and table lines at printEnd(), a previewed one at previewDeleteFiles(): nothing reads them
    // again, and a session that prints one long list after another would otherwise carry the
    // last one's into the next. keepDocument(true) keeps them until the next job starts, for a
    // caller that compares them with what was written.
    const DisplayDocument &document() const { return m_doc; }
    void keepDocument(bool keep) { m_keepDocument = keep; }
    // What failed at the last start.
    const TemplateError &lastError() const { return m_error; }
    // The file the last job wrote.
    const QString &writtenFile() const { return m_written; }

    // --- Services --------------------------------------------------------------------------------
    // The folders INCLUDE and IMAGE search, own folder first; by default `Auswertungspfad` and
    // Programmpfad/Reporte.
    void setReportFolders(const QStringList &folders) { m_folders = folders; }
    static void setProgressBoxFactory(ProgressBoxFactory factory);
    // The box of the factory set, else the program's own (null without a widget application):
    // the one every job shows, for other long runs of the windows as well.
    static std::unique_ptr<ProgressBox> makeProgressBox();
    // Registers the output of a target ("PRN", "XLS"...); "PDF" is built in.
    static void setOutput(const QString &target, OutputWriter writer);
    static bool hasOutput(const QString &target);
    // Opens a written file when the job asked for "Export.ShowResult".
    static void setShowResult(std::function<void(const QString &path)> show);
    // The output of "PDF": the file in the export folder, made when missing; a failure is reported
    // in a message and answered ExportFailed.
    static int writePdf(const DisplayDocument &doc, const ExportSettings &settings, QString *written);
    // The output of "XLS", as writePdf() with XlsOutput.
    static int writeXls(const DisplayDocument &doc, const ExportSettings &settings, QString *written);
    // The export file of the settings: the folder made when missing, the name made unique.
    static QString exportPath(const ExportSettings &settings, const QString &extension, QString *error);
    // A temporary folder for this run of the program, made on first use; removeTempFiles(),
    // called at the program's end, deletes it with everything in it.
    static QString tempFolder();
    static void removeTempFiles();

private:
    int running();
    QStringList folders() const;

    Declarations m_declarations;
    DataModelStore m_model;
    DisplayDocument m_doc;
    TemplateError m_error;
    std::unique_ptr<Template> m_template;
    std::unique_ptr<JobRunner> m_runner;
    std::unique_ptr<ProgressBox> m_box;
    QString m_target;
    ExportSettings m_export;
    QString m_written;
    QStringList m_folders;
    bool m_aborted = false;
    bool m_previewReady = false;
    bool m_keepDocument = false;
    QElapsedTimer m_counted; // since the box last showed a counted step
    QString m_boxText;       // the text the box shows now
    QString m_countPattern;  // of the counted step it shows
};

} // namespace Report
