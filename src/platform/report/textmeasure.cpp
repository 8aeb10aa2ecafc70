/*
 * Measures texts in millimetres and breaks them into lines that fit a column. A font is named by
 * its index in the document's font table: font() hands the index out, and width() and lines() use
 * it unchecked. The document's table, the fonts, the metrics and the width caches run in parallel,
 * so a new font must be added to all four. lines() asks width() for the same beginnings and words
 * repeatedly, which the cache answers.
 */
#include "textmeasure.h"

#include <cmath>

namespace Report {

namespace {
constexpr double MeasureDpi = 1200;
// An advance of 600 pixels thus becomes 600 * 25.4 / 1200 = 12.7 mm.
constexpr double MmPerPixel = 25.4 / MeasureDpi;
} // namespace

TextMeasure::TextMeasure(DisplayDocument &doc) : m_doc(doc), m_device(1, 1, QImage::Format_ARGB32)
{
    // Only the resolution of the one-pixel image matters: 1200 / 0.0254 rounds to 47244 dots per
    // metre. It has to be set before the loop below, because metrics take the device's resolution
    // when they are constructed.
    const int dpm = int(std::lround(MeasureDpi / 0.0254));
    m_device.setDotsPerMeterX(dpm);
    m_device.setDotsPerMeterY(dpm);
    // Fonts the document already holds are taken over in table order, which keeps their existing
    // indexes valid here.
    for (const DisplayFont &f : m_doc.fonts) {
        m_fonts.push_back(qfont(f.spec));
        m_metrics.emplace_back(m_fonts.back(), &m_device);
    }
    m_widths.resize(m_metrics.size());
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
    m_widths.resize(m_metrics.size());
    const QFontMetricsF &m = m_metrics.back();
    m_doc.fonts.append(DisplayFont{spec, m.ascent() * MmPerPixel, m.lineSpacing() * MmPerPixel});
    return int(m_doc.fonts.size() - 1);
}

double TextMeasure::width(int font, const QString &text) const
{
    QHash<QString, double> &kept = m_widths[size_t(font)];
    if (const auto it = kept.constFind(text); it != kept.cend())
        return *it;
    if (kept.size() >= KeptWidths)
        kept.clear();
    const double w = m_metrics[font].horizontalAdvance(text) * MmPerPixel;
    kept.insert(text, w);
    return w;
}

// "12.03.2024" and "-5,00" count; "12kg" does not, nor do "-" and the empty word, which have no
// digit.
bool TextMeasure::isNumber(QStringView word)
{
    bool digit = false;
    for (const QChar c : word) {
        if (c.isDigit())
            digit = true;
        else if (!QStringView(u".,-+%:/'\u2212\u20ac$").contains(c))
            return false;
    }
    return digit;
}

QList<TextMeasure::Line> TextMeasure::lines(int font, const QString &text, double width, bool wrap) const
{
    QList<Line> out;
    // A width of 0 or less turns wrapping off and leaves only the breaks at "\n".
    const bool breaks = wrap && width > 0;
    // Lines are filled word by word. A word wider than the line is broken between its letters,
    // but a number or an amount never is: one split between its digits reads as two values
    // ("1." over "240.098,01"), so it stands whole on its line, wider than the column.
    const auto paragraph = [&](const QString &para) {
        const double w = para.isEmpty() ? 0 : this->width(font, para);
        // A paragraph that fits keeps its runs of spaces; one that is filled word by word gets
        // single spaces instead.
        if (!breaks || w <= width) {
            out.append(Line{para, w});
            return;
        }
        const qsizetype before = out.size();
        QString current;
        const auto push = [&](const QString &line) { out.append(Line{line, this->width(font, line)}); };
        for (const QString &word : para.split(u' ', Qt::SkipEmptyParts)) {
            const QString candidate = current.isEmpty() ? word : current + u' ' + word;
            if (this->width(font, candidate) <= width) {
                current = candidate;
                continue;
            }
            if (!current.isEmpty())
                push(current);
            current = word;
            // The number stays in `current` uncut; a following word that does not fit beside it
            // pushes it out.
            if (isNumber(word))
                continue;
            while (current.size() > 1 && this->width(font, current) > width) {
                // The longest beginning that fits, one letter at the least.
                qsizetype n = current.size() - 1;
                while (n > 1 && this->width(font, current.left(n)) > width)
                    --n;
                if (n < current.size() && current.at(n).isLowSurrogate())
                    --n;
                push(current.left(std::max<qsizetype>(n, 1)));
                // The rest stays in `current`, so the next word can still join it on the same
                // line.
                current = current.mid(std::max<qsizetype>(n, 1));
            }
        }
        // A paragraph of nothing but spaces yields no words and still gets one empty line.
        if (!current.isEmpty() || out.size() == before)
            push(current);
    };
    if (!text.contains(u'\n')) {
        paragraph(text);
        return out;
    }
    // Empty parts are kept: "a\n\nb" gives three lines, the middle one with width 0.
    for (const QString &para : text.split(u'\n'))
        paragraph(para);
    return out;
}

} // namespace Report
