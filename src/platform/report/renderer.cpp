/*
 * Turns display lists, whose measures are millimetres from the paper's corner, into QPainter
 * calls. paintDocument() drives a paged device from page to page and calls paintPage() for each;
 * the preview calls paintPage() directly with a painter it has scaled.
 */
#include "renderer.h"

#include "textmeasure.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

namespace Report {

namespace {

// QPageSize gets the upright size and the orientation apart: 297 x 210 mm becomes 210 x 297 with
// Landscape. A square page counts as portrait.
QPageLayout layoutOf(const DisplayPage &page)
{
    const bool landscape = page.size.width() > page.size.height();
    const QSizeF portrait = landscape ? page.size.transposed() : page.size;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

} // namespace

bool Renderer::paintDocument(QPagedPaintDevice &device, const DisplayDocument &doc, const WriteStep &step)
{
    // Must come before begin(), which already opens the first page; hence newPage() is called from
    // the second page on.
    if (!doc.pages.isEmpty())
        device.setPageLayout(layoutOf(doc.pages.first()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const qsizetype pages = doc.pages.size();
    for (qsizetype i = 0; i < pages; ++i) {
        // The step hears how many pages are done: for 2 pages it is asked with 0, 1 and finally 2
        // of 2, the last chance to stop before end().
        if (step && !step(i, pages)) {
            painter.end();
            return false;
        }
        if (i > 0) {
            // The layout applies to the page opened next, so it is set ahead of newPage().
            device.setPageLayout(layoutOf(doc.pages[i]));
            device.newPage();
        }
        paintPage(painter, doc, int(i));
    }
    if (step && !step(pages, pages)) {
        painter.end();
        return false;
    }
    return painter.end();
}

void Renderer::paintPage(QPainter &painter, const DisplayDocument &doc, int page)
{
    if (page < 0 || page >= doc.pages.size())
        return;
    const double ux = painter.device()->logicalDpiX() / 25.4;
    const double uy = painter.device()->logicalDpiY() / 25.4;
    std::vector<QFont> fonts;
    fonts.reserve(doc.fonts.size());
    for (const DisplayFont &f : doc.fonts)
        fonts.push_back(TextMeasure::qfont(f.spec));
    // Index of the font now set on the painter, -1 for none. Consecutive texts in one font skip
    // the setup; other items reset it, since they may change the pen.
    int current = -1;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const DisplayItem &i : doc.pages[page].items) {
        switch (i.kind) {
        case DisplayItem::Kind::Text:
            if (i.font != current) {
                current = i.font;
                painter.setFont(fonts[current]);
                painter.setPen(Qt::black);
            }
            // drawText() takes the baseline, so the ascent is added to the top edge.
            painter.drawText(QPointF(i.rect.x() * ux, (i.rect.y() + doc.fonts[current].ascent) * uy), i.text);
            break;
        case DisplayItem::Kind::Line:
            // A flat cap ends the line exactly at its end points.
            painter.setPen(QPen(Qt::black, i.penWidth * ux, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(i.rect.left() * ux, i.rect.top() * uy),
                             QPointF(i.rect.right() * ux, i.rect.bottom() * uy));
            break;
        case DisplayItem::Kind::Rect:
            // Width 0 must become NoPen, because Qt would draw a pen of width 0 as a hairline.
            painter.setPen(i.penWidth > 0 ? QPen(Qt::black, i.penWidth * ux) : QPen(Qt::NoPen));
            painter.setBrush(i.fill.isValid() ? QBrush(i.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(QRectF(i.rect.x() * ux, i.rect.y() * uy, i.rect.width() * ux, i.rect.height() * uy));
            painter.setBrush(Qt::NoBrush);
            break;
        case DisplayItem::Kind::Image:
            painter.drawImage(QRectF(i.rect.x() * ux, i.rect.y() * uy, i.rect.width() * ux, i.rect.height() * uy),
                              doc.images.value(i.image));
            break;
        }
        if (i.kind != DisplayItem::Kind::Text)
            current = -1;
    }
    painter.restore();
}

} // namespace Report
