#pragma once

#include <QString>

#include <optional>

namespace Report {

// The printer of a template. Each template may keep its own printer in a small file beside it:
// "Rechnung.lsp" for "Rechnung.lst", "Etikett.lbp" for "Etikett.lbl" (the program's end clears
// those of the standard report folder, as the print routines set the printer before each job).
class PrinterSetup
{
public:
    // The printer dialog (QPrintDialog) on `printer`: the device name chosen, or nothing when the
    // user cancelled. Printing to a file is no device: the printer stays as it was.
    static std::optional<QString> exec(const QString &title, const QString &printer);

    static QString printerFile(const QString &templatePath);
    // Empty when the template keeps no printer.
    static QString storedPrinter(const QString &templatePath);
    static bool store(const QString &templatePath, const QString &printer);
};

} // namespace Report
