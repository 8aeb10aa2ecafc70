#pragma once

#include "platform/report/displaylist.h"

class QPagedPaintDevice;
class QPainter;

namespace Report {

// Paints a page of a display list. The painter's device decides the resolution; (0, 0) is the
// paper's top left corner. A preview that zooms scales the painter first.
class Renderer
{
public:
    static void paintPage(QPainter &painter, const DisplayDocument &doc, int page);
    // Paints every page onto a paged device (a PDF writer, a printer), each page in its own paper
    // size and without margins, since the items stand where they are on the paper. False when
    // the device cannot be painted on.
    // `step` is told each page; where it answers false the painting stops and answers false.
    static bool paintDocument(QPagedPaintDevice &device, const DisplayDocument &doc, const WriteStep &step = {});
};

} // namespace Report
