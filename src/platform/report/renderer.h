#pragma once

#include "platform/report/displaylist.h"

class QPainter;

namespace Report {

// Paints a page of a display list. The painter's device decides the resolution; (0, 0) is the
// paper's top left corner. A preview that zooms scales the painter first.
class Renderer
{
public:
    static void paintPage(QPainter &painter, const DisplayDocument &doc, int page);
};

} // namespace Report
