#pragma once

#include "platform/report/displaylist.h"

#include <QString>

namespace Report {

// Writes the pages as a PDF with QPdfWriter: texts stay text (searchable), fonts are embedded. The
// file appears whole or not at all.
class PdfOutput
{
public:
    // `step` is told each page; where it answers false nothing is written and `error` stays empty.
    static bool write(const DisplayDocument &doc, const QString &path, QString *error = nullptr,
                      const WriteStep &step = {});
};

} // namespace Report
