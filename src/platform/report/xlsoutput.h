#pragma once

#include "platform/report/displaylist.h"

#include <QString>

namespace Report {

// Writes the table lines of a job as a spreadsheet: SpreadsheetML 2003 (XML), which spreadsheet
// programs open under the ".XLS" name the exports carry. One worksheet; column titles and sum
// lines bold; a sub-table's lines start one column further right per level. A cell that reads
// as a German number ("1.234,50", "-3") becomes a number in the same notation, so the sheet can
// reckon with it; everything else stays text ("00123" keeps its zeros). The file appears whole or
// not at all.
class XlsOutput
{
public:
    // `step` is told every few hundred lines (each line counts twice: read for the styles, then
    // written); where it answers false nothing is written and `error` stays empty.
    static bool write(const DisplayDocument &doc, const QString &path, QString *error = nullptr,
                      const WriteStep &step = {});
};

} // namespace Report
