#include "numberfield.h"

#include "platform/formatierung.h"

#include <algorithm>

NumberField::NumberField(QWidget *parent) : EntryField(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void NumberField::setValue(std::optional<Currency> value)
{
    m_value = value;
    setText(shown());
}

void NumberField::setFormat(const QString &pattern)
{
    m_displayFormat = pattern;
    m_editFormat = pattern;
    refresh();
}

void NumberField::setDisplayFormat(const QString &pattern)
{
    m_displayFormat = pattern;
    refresh();
}

void NumberField::setEditFormat(const QString &pattern)
{
    m_editFormat = pattern;
    refresh();
}

void NumberField::setRange(std::optional<Currency> minimum, std::optional<Currency> maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

QString NumberField::shown() const
{
    return m_value ? Format::muster(*m_value, hasFocus() ? m_editFormat : m_displayFormat) : QString();
}

std::optional<Currency> NumberField::read(const QString &text, const QString &pattern)
{
    const Format::PatternInfo p = Format::patternInfo(pattern);
    QStringView t = QStringView(text).trimmed();
    if (!p.prefix.trimmed().isEmpty() && t.startsWith(p.prefix.trimmed()))
        t = t.mid(p.prefix.trimmed().size()).trimmed();
    if (!p.suffix.trimmed().isEmpty() && t.endsWith(p.suffix.trimmed()))
        t = t.chopped(p.suffix.trimmed().size()).trimmed();
    // Thousands points only between groups of three: "12.5" is a mistyped decimal, not 125.
    const qsizetype comma = t.indexOf(u',');
    const QStringView whole = comma < 0 ? t : t.left(comma);
    if (whole.contains(u'.')) {
        const QStringView digits = whole.startsWith(u'-') || whole.startsWith(u'+') ? whole.mid(1) : whole;
        const auto groups = digits.split(u'.');
        if (groups.first().isEmpty() || groups.first().size() > 3)
            return std::nullopt;
        for (qsizetype i = 1; i < groups.size(); ++i)
            if (groups[i].size() != 3)
                return std::nullopt;
    }
    if (comma >= 0 && t.size() - comma - 1 > std::min(p.maxDecimals, 4))
        return std::nullopt;
    return Currency::parse(t);
}

int NumberField::take(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        m_value.reset();
        return 0;
    }
    QString t = text;
    if (m_cut) {
        const int stellen = std::min(Format::patternInfo(m_editFormat).maxDecimals, 4);
        const qsizetype komma = t.indexOf(u',');
        qsizetype ende = komma + 1;
        while (komma >= 0 && ende < t.size() && t[ende].isDigit())
            ++ende;
        if (komma >= 0 && ende - komma - 1 > stellen)
            t.remove(stellen > 0 ? komma + 1 + stellen : komma, ende - komma - 1 - stellen + (stellen > 0 ? 0 : 1));
    }
    const std::optional<Currency> v = read(t, m_editFormat);
    if (!v)
        return NotAValue;
    if (m_minimum && *v < *m_minimum)
        return BelowMinimum;
    if (m_maximum && *v > *m_maximum)
        return AboveMaximum;
    m_value = v;
    return 0;
}
