/*
 * Prints a document on the printer found for the job. The name is resolved by the catalogue, the
 * catalogue makes the QPrinter, and the Renderer paints the pages; each failure shows a message
 * and becomes a return code.
 */
#include "printeroutput.h"

#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/report/printercatalog.h"
#include "platform/report/printersetup.h"
#include "platform/report/renderer.h"
#include "platform/report/reporttexts.h"

#include <QPrinter>

namespace Report {

void PrinterOutput::noPrinterMessage()
{
    dialogs().message(text(QStringLiteral("Allgemein"), QStringLiteral("Drucker"), QStringLiteral("NichtVorhanden")),
                      g().MeldungTitel2, Dialogs::Icon::Critical);
}

int PrinterOutput::write(const DisplayDocument &doc, const ExportSettings &settings, QString *written)
{
    const PrinterCatalog &catalog = PrinterCatalog::instance();
    const QString name = catalog.resolve(settings.printer.isEmpty() ? PrinterSetup::storedPrinter(settings.templatePath)
                                                                    : settings.printer);
    std::unique_ptr<QPrinter> printer = name.isEmpty() ? nullptr : catalog.printer(name);
    if (!printer) {
        noPrinterMessage();
        return Code::NoPrinter;
    }
    printer->setDocName(doc.title);
    // Puts the origin at the paper's corner instead of the printable area's, because the items are
    // placed from the paper's corner.
    printer->setFullPage(true);
    if (!Renderer::paintDocument(*printer, doc)) {
        dialogs().message(text(QStringLiteral("Drucker"), QStringLiteral("fehler")) + QStringLiteral("\n") + name,
                          g().ProgramTitle, Dialogs::Icon::Critical);
        return Code::PrintFailed;
    }
    // Paper leaves no file: the empty path keeps printEnd() from showing a result.
    if (written)
        written->clear();
    return Code::Ok;
}

} // namespace Report
