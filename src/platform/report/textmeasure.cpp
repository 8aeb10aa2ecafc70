#include "textmeasure.h"

#include <QTextLayout>

#include <cmath>

namespace Report {

namespace {
constexpr double MeasureDpi = 1200;
constexpr double MmPerPixel = 25.4 / MeasureDpi;
} // namespace

TextMeasure::TextMeasure(DisplayDocument &doc) : m_doc(doc), m_device(1, 1, QImage::Format_ARGB32)
{
    const int dpm = int(std::lround(MeasureDpi / 0.0254));
    m_device.setDotsPerMeterX(dpm);
    m_device.setDotsPerMeterY(dpm);
    for (const DisplayFont &f : m_doc.fonts) {
        m_fonts.push_back(qfont(f.spec));
        m_metrics.emplace_back(m_fonts.back(), &m_device);
    }
}

QFont TextMeasure::qfont(const FontSpec &spec)
{
    QFont f(spec.family);
    f.setPointSizeF(spec.size);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

int TextMeasure::font(const FontSpec &spec)
{
    for (qsizetype i = 0; i < m_doc.fonts.size(); ++i) {
        if (m_doc.fonts[i].spec == spec)
            return int(i);
    }
    m_fonts.push_back(qfont(spec));
    m_metrics.emplace_back(m_fonts.back(), &m_device);
    const QFontMetricsF &m = m_metrics.back();
    m_doc.fonts.append(DisplayFont{spec, m.ascent() * MmPerPixel, m.lineSpacing() * MmPerPixel});
    return int(m_doc.fonts.size() - 1);
}

double TextMeasure::width(int font, const QString &text) const
{
    return m_metrics[font].horizontalAdvance(text) * MmPerPixel;
}

QList<TextMeasure::Line> TextMeasure::lines(int font, const QString &text, double width, bool wrap) const
{
    QList<Line> out;
    const bool breaks = wrap && width > 0;
    const auto paragraph = [&](const QString &para) {
        const double w = para.isEmpty() ? 0 : this->width(font, para);
        if (!breaks || w <= width) {
            out.append(Line{para, w});
            return;
        }
        QTextLayout layout(para, m_fonts[font], &m_device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width / MmPerPixel);
            QString part = para.mid(line.textStart(), line.textLength());
            while (part.endsWith(u' '))
                part.chop(1);
            out.append(Line{part, this->width(font, part)});
        }
        layout.endLayout();
    };
    if (!text.contains(u'\n')) {
        paragraph(text);
        return out;
    }
    for (const QString &para : text.split(u'\n'))
        paragraph(para);
    return out;
}

} // namespace Report
