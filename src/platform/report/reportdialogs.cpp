/*
 * Gives the engine its modal dialogs behind one replaceable object. The default set passes each
 * request unchanged to the dialog class concerned; it is created at the first instance() call and
 * kept in a static pointer for the whole process.
 */
#include "reportdialogs.h"

#include "platform/report/designerdialog.h"
#include "platform/report/optionsdialog.h"
#include "platform/report/previewpresenter.h"
#include "platform/report/printersetup.h"

namespace Report {

namespace {

class QtReportDialogs : public ReportDialogs
{
public:
    std::optional<OutputChoice> options(const QString &title, const OutputChoice &preset,
                                        const QStringList &printers) override
    {
        return OptionsDialog::exec(title, preset, printers);
    }
    std::optional<QString> printerSetup(const QString &title, const QString &printer) override
    {
        return PrinterSetup::exec(title, printer);
    }
    void preview(const DisplayDocument &doc, const QString &title) override { PreviewPresenter::exec(doc, title); }
    void design(const DesignRequest &request) override { DesignerDialog::exec(request); }
};

std::unique_ptr<ReportDialogs> &installed()
{
    static std::unique_ptr<ReportDialogs> d;
    return d;
}

} // namespace

ReportDialogs &ReportDialogs::instance()
{
    if (!installed())
        installed() = std::make_unique<QtReportDialogs>();
    return *installed();
}

// Destroys the set in use, so this must not happen while one of its dialogs is open. After null
// the next instance() call builds the default set again.
void ReportDialogs::install(std::unique_ptr<ReportDialogs> dialogs)
{
    installed() = std::move(dialogs);
}

} // namespace Report
