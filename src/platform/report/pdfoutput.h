#pragma once

#include "platform/report/displaylist.h"

#include <QString>

namespace Report {

// Writes the pages as a PDF with QPdfWriter: texts stay text (searchable), fonts are embedded. The
// file appears whole or not at all.
class PdfOutput
{
public:
    static bool write(const DisplayDocument &doc, const QString &path, QString *error = nullptr);
};

} // namespace Report
