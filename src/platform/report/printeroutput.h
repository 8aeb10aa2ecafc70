#pragma once

#include "platform/report/reportengine.h"

namespace Report {

// The output of the target "PRN": the pages on paper, on the printer the job chose in its
// options dialog, else the template's own printer, else the default printer. Without any
// printer it shows the program's message that none is installed and answers NoPrinter.
class PrinterOutput
{
public:
    static int write(const DisplayDocument &doc, const ExportSettings &settings, QString *written);
    // The program's message that no printer is installed.
    static void noPrinterMessage();
};

} // namespace Report
