/*
 * Offers the system's printers through QPrinterInfo and settles which one a job gets. One
 * catalogue serves the whole process: instance() creates the system's on first use, and install()
 * puts another in its place.
 */
#include "printercatalog.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace Report {

namespace {

class SystemPrinters : public PrinterCatalog
{
public:
    QStringList printerNames() const override { return QPrinterInfo::availablePrinterNames(); }
    QString defaultPrinterName() const override { return QPrinterInfo::defaultPrinterName(); }
    std::unique_ptr<QPrinter> printer(const QString &name) const override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return nullptr;
        return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
};

std::unique_ptr<PrinterCatalog> &installed()
{
    static std::unique_ptr<PrinterCatalog> c;
    return c;
}

} // namespace

// The default printer counts only when the list has it as well. For an empty list value(0) gives
// an empty string.
QString PrinterCatalog::resolve(const QString &wanted) const
{
    const QStringList names = printerNames();
    if (!wanted.isEmpty() && names.contains(wanted))
        return wanted;
    const QString standard = defaultPrinterName();
    if (!standard.isEmpty() && names.contains(standard))
        return standard;
    return names.value(0);
}

PrinterCatalog &PrinterCatalog::instance()
{
    if (!installed())
        installed() = std::make_unique<SystemPrinters>();
    return *installed();
}

// The old catalogue is destroyed here, so a reference taken from instance() earlier must not be
// used afterwards.
void PrinterCatalog::install(std::unique_ptr<PrinterCatalog> catalog)
{
    installed() = std::move(catalog);
}

} // namespace Report
