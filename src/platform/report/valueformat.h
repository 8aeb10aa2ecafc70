#pragma once

#include "platform/currency.h"
#include "platform/report/declarations.h"

#include <QDate>
#include <QString>

#include <optional>
#include <variant>

// How a declared value becomes the text on the page: `{name|format}`.
//  - no format: the contents as declared; a date-typed value as "dd.MM.yyyy";
//  - a number pattern ("0", "0.00", "#,##0.00", "###,###,##0"): the value read as a number
//    (German text, or a plain decimal point when there is no comma) in German notation;
//  - "date": a stored date "yyyymmdd" (or a date-typed serial day) as "dd.MM.yyyy";
//    a date pattern ("dd.MM.yy", "MM/yyyy") formats such a date freely;
//  - "time": a stored time "hhmmss" as "HH:mm:ss";
//  - "rtf": rich text printed as its plain text.
// An undeclared name and the contents "(NULL)" print "", whatever the format. A value the format
// cannot read prints as declared.
namespace Report {

class ValueFormat
{
public:
    enum class Kind { None, Number, Date, DatePattern, Time, Rtf };

    // Nothing when the text is no format this engine knows.
    static std::optional<ValueFormat> parse(const QString &format);

    Kind kind() const { return m_kind; }
    const QString &pattern() const { return m_pattern; }
    QString apply(const Value *value) const;
    // The text of a sum in this format (a sum is always a number).
    QString applyToNumber(const std::variant<Currency, double> &number) const;

private:
    Kind m_kind = Kind::None;
    QString m_pattern;
};

// A number read from declared text: exact as Currency with up to four decimals, else a double.
std::optional<std::variant<Currency, double>> readNumber(const QString &text);
// A stored date "yyyymmdd", "dd.MM.yyyy" text or a serial day number (days since 30.12.1899).
QDate readDate(const Value &value);

} // namespace Report
