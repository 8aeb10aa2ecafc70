#pragma once

#include "platform/report/displaylist.h"

#include <QString>

namespace Report {

// The preview of a job's pages, from memory: a modal window with page stepping (buttons, Page
// Up/Down, Ctrl+Home/End), zoom (whole page, page width or a percentage; Ctrl++ and Ctrl+-) and
// "Schließen" (Escape). It paints the display list with the one Renderer, so it shows the breaks
// the printer and the PDF get.
class PreviewPresenter
{
public:
    static void exec(const DisplayDocument &doc, const QString &title);
};

} // namespace Report
