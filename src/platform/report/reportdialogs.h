#pragma once

#include "platform/report/declarations.h"
#include "platform/report/displaylist.h"
#include "platform/report/reportcodes.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace Report {

// Where a job's pages go, as the options dialog offers it.
struct OutputChoice
{
    QString target;  // "PRV", "PRN", "PDF", "XLS"
    QString printer; // the device name, for "PRN"
};

// What the designer opens and shows.
struct DesignRequest
{
    QString title;
    ProjectKind kind = ProjectKind::List;
    QString templatePath;
    QStringList folders; // where INCLUDE and IMAGE look, own folder first
    const Declarations *declarations = nullptr;
    const DataModelStore *model = nullptr;
};

// The engine's modal dialogs: output options, printer setup, preview and designer. The program
// shows the real ones (OptionsDialog, PrinterSetup, PreviewPresenter, DesignerDialog); tests of
// the layers above install a scripted set, so that no print routine's test waits on a window.
class ReportDialogs
{
public:
    virtual ~ReportDialogs() = default;

    // The target and printer chosen, or nothing when the user cancelled. `printers` is empty
    // when there is no printer, and paper is then not offered.
    virtual std::optional<OutputChoice> options(const QString &title, const OutputChoice &preset,
                                                const QStringList &printers) = 0;
    // The printer chosen for a template (a device name), or nothing when cancelled.
    virtual std::optional<QString> printerSetup(const QString &title, const QString &printer) = 0;
    virtual void preview(const DisplayDocument &doc, const QString &title) = 0;
    // Returns when the designer is closed.
    virtual void design(const DesignRequest &request) = 0;

    static ReportDialogs &instance();
    // Replaces the dialogs in use; null restores the real ones.
    static void install(std::unique_ptr<ReportDialogs> dialogs);
};

} // namespace Report
