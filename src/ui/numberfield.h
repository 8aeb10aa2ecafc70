#pragma once

#include "entryfield.h"

#include "platform/currency.h"
#include "platform/dberror.h"

#include <optional>

class QLabel;
class QSqlDatabase;
class UnitSum;

// A number field: its value is a Currency or empty (Null), shown and edited in an old number
// pattern ("###,###,##0.00") with German marks. A new pattern at run time shows the same value
// anew; the value itself never changes by a pattern. Typed text is German: digits, thousands
// points between groups of three, one decimal comma, a sign; no more decimals than the edit
// pattern shows (at most four). An entry that is no such number or lies outside the minimum and
// the maximum is refused. A value set by code is shown as it is, whatever the limits.
class NumberField : public EntryField
{
    Q_OBJECT
public:
    explicit NumberField(QWidget *parent = nullptr);

    std::optional<Currency> value() const { return m_value; }
    void setValue(std::optional<Currency> value);

    // The same pattern for showing and editing.
    void setFormat(const QString &pattern);
    void setDisplayFormat(const QString &pattern);
    void setEditFormat(const QString &pattern);
    QString displayFormat() const { return m_displayFormat; }
    QString editFormat() const { return m_editFormat; }

    // What becomes of decimals typed beyond the edit pattern's ("12,345" under "#0.00"):
    // refused (the default); cut off (12,34), as the older reading of typed numbers did;
    // rounded commercially to the pattern's decimals (12,35); or kept to the four decimals a
    // value holds, where the limit is the value's and the pattern only shows it (12,345).
    enum class ExcessDecimals { Refuse, Cut, Round, Keep };
    void setExcessDecimals(ExcessDecimals mode) { m_excess = mode; }
    ExcessDecimals excessDecimals() const { return m_excess; }
    void setCutExcessDecimals(bool cut) { m_excess = cut ? ExcessDecimals::Cut : ExcessDecimals::Refuse; }
    bool cutExcessDecimals() const { return m_excess == ExcessDecimals::Cut; }

    // The field takes the number the typed text begins with and ignores the rest, a point as
    // the decimal separator ("3abc" is 3, "2.5x" 2,5); a text that begins with no number is 0.
    // The limits still hold. Off unless set.
    void setLeadingNumber(bool leading) { m_leading = leading; }

    // No limit where nothing is given.
    void setRange(std::optional<Currency> minimum, std::optional<Currency> maximum);
    std::optional<Currency> minimum() const { return m_minimum; }
    std::optional<Currency> maximum() const { return m_maximum; }

    // The German number in `text` under `pattern` (its text around the digits may stand there
    // or not); nothing when it is not one or has more decimals than the pattern shows.
    static std::optional<Currency> read(const QString &text, const QString &pattern);

protected:
    int take(const QString &text) override;
    // A number holds no letters: a code typed into the field by mistake never stands there.
    bool acceptsCharacter(QChar c) const override { return !c.isLetter(); }
    // `read` with at most `decimals` decimals.
    static std::optional<Currency> readUpTo(const QString &text, const QString &pattern, int decimals);
    QString shown() const override;

private:
    std::optional<Currency> m_value;
    QString m_displayFormat = QStringLiteral("###,###,##0.00");
    QString m_editFormat = m_displayFormat;
    std::optional<Currency> m_minimum;
    std::optional<Currency> m_maximum;
    ExcessDecimals m_excess = ExcessDecimals::Refuse;
    bool m_leading = false;
};

// A quantity sum under rows: the sum in the rows' unit, with the unit's short name in `unit`;
// nothing in either for rows of several units or without a row, as no sum stands over those.
DbError showUnitSum(const QSqlDatabase &db, const UnitSum &sum, NumberField *field, QLabel *unit);
