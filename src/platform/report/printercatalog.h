#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;

namespace Report {

// The printers the program can print on, by device name. The program asks the system; tests
// install a catalogue of their own (a printer there may well write a PDF), since a machine may
// have no printer at all. Preview and export never ask it: only paper does.
class PrinterCatalog
{
public:
    virtual ~PrinterCatalog() = default;

    virtual QStringList printerNames() const = 0;
    // Empty when there is no printer.
    virtual QString defaultPrinterName() const = 0;
    // A printer set up for the device of that name; null when there is none.
    virtual std::unique_ptr<QPrinter> printer(const QString &name) const = 0;

    int count() const { return int(printerNames().size()); }
    // `wanted` when the catalogue has it, else the default printer, else the first (empty when
    // there is none): a template's stored printer may be gone by now.
    QString resolve(const QString &wanted) const;

    static PrinterCatalog &instance();
    // Replaces the catalogue in use; null restores the system's.
    static void install(std::unique_ptr<PrinterCatalog> catalog);
};

} // namespace Report
