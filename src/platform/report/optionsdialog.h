#pragma once

#include "platform/report/reportdialogs.h"

namespace Report {

// The options dialog of a job: preview, paper (with the printer), a PDF or an XLS file. Paper is
// offered only when a printer exists. OK gives the choice, "Abbrechen" and Escape nothing.
class OptionsDialog
{
public:
    static std::optional<OutputChoice> exec(const QString &title, const OutputChoice &preset,
                                            const QStringList &printers);
};

} // namespace Report
