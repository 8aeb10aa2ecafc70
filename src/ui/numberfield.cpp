/*
 * Keeps an optional Currency behind a text entry and converts it both ways. For showing, shown()
 * formats the value with the edit pattern while the field has the focus and with the display
 * pattern otherwise; for reading, take() parses the typed text, treats surplus decimals by
 * m_excess, tests the range and only then stores. It answers 0 or a code for the refusal, and a
 * refused text leaves the old value in place. The limits apply in take() alone, not in setValue().
 */
#include "numberfield.h"

#include "common/documenttotals.h"
#include "platform/format.h"

#include <QLabel>

#include <algorithm>

NumberField::NumberField(QWidget *parent) : EntryField(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setSelectOnEntry(true);
}

void NumberField::setValue(std::optional<Currency> value)
{
    m_value = value;
    showValue(shown());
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
    return readUpTo(text, pattern, std::min(Format::patternInfo(pattern).maxDecimals, 4));
}

std::optional<Currency> NumberField::readUpTo(const QString &text, const QString &pattern, int decimals)
{
    const Format::PatternInfo p = Format::patternInfo(pattern);
    QStringView t = QStringView(text).trimmed();
    // Prefix and suffix may be typed or left out; their blanks are ignored in the comparison.
    if (!p.prefix.trimmed().isEmpty() && t.startsWith(p.prefix.trimmed()))
        t = t.mid(p.prefix.trimmed().size()).trimmed();
    if (!p.suffix.trimmed().isEmpty() && t.endsWith(p.suffix.trimmed()))
        t = t.chopped(p.suffix.trimmed().size()).trimmed();
    // Thousands points only between groups of three: "12.5" is a mistyped decimal, not 125.
    const qsizetype comma = t.indexOf(u',');
    const QStringView whole = comma < 0 ? t : t.left(comma);
    if (whole.contains(u'.')) {
        // The sign is set aside so that it does not count in the first group: "-123.456" splits
        // into "123" and "456" and passes.
        const QStringView digits = whole.startsWith(u'-') || whole.startsWith(u'+') ? whole.mid(1) : whole;
        const auto groups = digits.split(u'.');
        if (groups.first().isEmpty() || groups.first().size() > 3)
            return std::nullopt;
        for (qsizetype i = 1; i < groups.size(); ++i)
            if (groups[i].size() != 3)
                return std::nullopt;
    }
    // With two decimals allowed, "1,234" has 5 - 1 - 1 = 3 and is refused, not rounded.
    if (comma >= 0 && t.size() - comma - 1 > decimals)
        return std::nullopt;
    return Currency::parse(t);
}

namespace {

// The number `text` begins with, a point as the decimal separator: "3abc" gives "3", "-2.5x"
// "-2,5", a text without a leading number "0".
QString leadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    const qsizetype start = i;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128)
        ++i;
    QString number = t.left(i);
    if (i < t.size() && t[i] == u'.') {
        qsizetype j = i + 1;
        while (j < t.size() && t[j].isDigit() && t[j].unicode() < 128)
            ++j;
        // A point without digits after it is dropped, and at most four decimals are kept:
        // "1.23456" gives "1,2345".
        if (j > i + 1)
            number += u',' + t.mid(i + 1, std::min<qsizetype>(j - i - 1, 4));
    }
    // No digit stood before a point or other character, so "-x" and ".5" both give "0".
    if (i == start)
        return QStringLiteral("0");
    return number;
}

} // namespace

int NumberField::take(const QString &text)
{
    // Empty text clears the value and counts as accepted, even when a minimum is set.
    if (text.trimmed().isEmpty()) {
        m_value.reset();
        return 0;
    }
    QString t = m_leading ? leadingNumber(text) : text;
    const int stellen = std::min(Format::patternInfo(m_editFormat).maxDecimals, 4);
    if (m_excess == ExcessDecimals::Cut) {
        const qsizetype komma = t.indexOf(u',');
        qsizetype end = komma + 1;
        while (komma >= 0 && end < t.size() && t[end].isDigit())
            ++end;
        // With stellen 2, "12,3456" loses two characters from index 5 and becomes "12,34"; with
        // stellen 0 the comma goes too, leaving "12". Text after the digits, such as a suffix,
        // stays for readUpTo.
        if (komma >= 0 && end - komma - 1 > stellen)
            t.remove(stellen > 0 ? komma + 1 + stellen : komma, end - komma - 1 - stellen + (stellen > 0 ? 0 : 1));
    }
    // Rounding and keeping read the four decimals a value holds; the pattern then only shows them.
    const bool alle = m_excess == ExcessDecimals::Round || m_excess == ExcessDecimals::Keep;
    std::optional<Currency> v = readUpTo(t, m_editFormat, alle ? 4 : stellen);
    if (!v)
        return NotAValue;
    // Rounding comes before the range test, so the limits judge the number that is stored: with a
    // maximum of 10 and two decimals, "10,004" becomes 10 and passes.
    if (m_excess == ExcessDecimals::Round)
        v = v->rounded(stellen);
    if (m_minimum && *v < *m_minimum)
        return BelowMinimum;
    if (m_maximum && *v > *m_maximum)
        return AboveMaximum;
    m_value = v;
    return 0;
}

DbError showUnitSum(const QSqlDatabase &db, const UnitSum &sum, NumberField *field, QLabel *unit)
{
    QString name;
    // The name is fetched first, so a database error returns with field and label unchanged.
    // Without a unit both end up empty.
    if (sum.unit())
        if (const DbError e = unitShortName(db, *sum.unit(), &name))
            return e;
    // No sum is kept behind an empty field: a new pattern would show it again.
    field->setValue(sum.unit() ? std::optional<Currency>(sum.menge()) : std::nullopt);
    unit->setText(name);
    return {};
}
