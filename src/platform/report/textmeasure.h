#pragma once

#include "platform/report/displaylist.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <vector>

// The one measuring device of the layout: fonts are measured at 1200 dpi without hinting, so the
// breaks do not depend on the screen or printer that shows the pages later.
namespace Report {

class TextMeasure
{
public:
    explicit TextMeasure(DisplayDocument &doc);

    // The index of the font in the document's font table, added when new.
    int font(const FontSpec &spec);
    double width(int font, const QString &text) const; // mm
    double lineHeight(int font) const { return m_doc.fonts[font].lineHeight; }
    struct Line
    {
        QString text;
        double width = 0; // mm
    };
    // The lines of a text: broken at "\n", and between words where a line is wider than `width`
    // (mm) when `wrap` is set; a number is never broken.
    QList<Line> lines(int font, const QString &text, double width, bool wrap) const;
    // Whether a word is a number, an amount, a date or a time (digits with their signs).
    static bool isNumber(QStringView word);

    static QFont qfont(const FontSpec &spec);

private:
    DisplayDocument &m_doc;
    QImage m_device;
    std::vector<QFontMetricsF> m_metrics;
    std::vector<QFont> m_fonts;
    // Per font, the widths of the texts measured so far: a list prints the same dates, names and
    // figures again and again, and shaping a text costs far more than finding it. Emptied when
    // full, so a job of unique texts keeps no more than this.
    static constexpr qsizetype KeptWidths = 8192;
    mutable std::vector<QHash<QString, double>> m_widths;
};

} // namespace Report
