#pragma once

#include "platform/report/template.h"

#include <QColor>
#include <QDate>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The pages of a job as a list of drawing items in millimetres from the paper's top left corner.
// The layout is made once, measured on one device (TextMeasure), and every output paints the same
// items (Renderer): preview, printer and PDF break lines and pages alike. Texts are single lines,
// already broken and placed, so a test reads what stands where.
namespace Report {

struct DisplayFont
{
    FontSpec spec;
    double ascent = 0;     // mm, the baseline below the top of a line
    double lineHeight = 0; // mm
};

struct DisplayItem
{
    enum class Kind : quint8 { Text, Line, Rect, Image };
    Kind kind = Kind::Text;
    qint16 font = -1; // DisplayDocument::fonts, for texts
    int image = -1;   // DisplayDocument::images
    // A text's line box (its measured width); a line from topLeft() to bottomRight(); a rectangle
    // or an image's place.
    QRectF rect;
    QString text;
    double penWidth = 0; // mm
    QColor fill;
};

struct DisplayPage
{
    QSizeF size; // mm
    QList<DisplayItem> items;
};

// The table lines of a job as cells, for outputs that want the data rather than the page.
struct TableRecord
{
    enum class Kind { Heading, Row, Sum };
    Kind kind = Kind::Row;
    int level = 0; // 0 a root table, 1 its sub-table...
    QString table;
    QStringList cells;
    // Per cell of a row, the date a cell shows when it prints a date-typed value whole (an
    // invalid date for any other cell); a spreadsheet writes those as dates.
    QList<QDate> dates;
};

struct DisplayDocument
{
    QString title;
    QList<DisplayFont> fonts;
    QList<QImage> images;
    QList<DisplayPage> pages;
    QList<TableRecord> records;

    void clear() { *this = DisplayDocument{}; }
    // The texts of a page in drawing order.
    QStringList texts(int page) const;
    // The first text item of a page with exactly this text, or null.
    const DisplayItem *findText(int page, const QString &text) const;
};

} // namespace Report
