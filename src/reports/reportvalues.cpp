/*
 * Turns a stored value and its schema type into the contents and engine type a report declares.
 * `declare` picks a kind from type and use, settles Nulls and yes/no values itself and leaves the
 * rest to `asText`, which formats numbers through `numberText` and dates through `serialDay`. No
 * state is kept between calls, so they may come in any order.
 */
#include "reportvalues.h"

#include "platform/currency.h"
#include "platform/format.h"

#include <QDateTime>

namespace ReportValues {

namespace {

using Report::ValueType;
using Schema::Type;

// Day 0 of the serial count: 1 January 1900 is day 2, 1 January 2000 day 36526.
const QDate SerialZero(1899, 12, 30);

enum class Kind { Text, Number, Date, Boolean };

// Only Byte and Currency depend on `use`. The kind sets the engine type alone: `asText` never sees
// `use`, so a Currency has the same digits as a number and as a text.
Kind kindOf(Type type, Use use)
{
    switch (type) {
    case Type::Text:
    case Type::Memo:
        return Kind::Text;
    case Type::Date:
        return Kind::Date;
    case Type::YesNo:
        return Kind::Boolean;
    case Type::Byte:
        return use == Use::DataModel ? Kind::Number : Kind::Text;
    case Type::Currency:
        return use == Use::DataModel || use == Use::ListRow ? Kind::Number : Kind::Text;
    case Type::Integer:
    case Type::Long:
    case Type::Counter:
    case Type::Single:
    case Type::Double:
        return Kind::Number;
    }
    return Kind::Text;
}

ValueType valueType(Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return ValueType::Text;
    case Kind::Number:
        return ValueType::Number;
    case Kind::Date:
        return ValueType::Date;
    case Kind::Boolean:
        return ValueType::Boolean;
    }
    return ValueType::Text;
}

// The value as text, as the old engine turned a field of that type into text.
QString asText(Type type, const QVariant &value)
{
    switch (type) {
    case Type::Currency:
        return Format::shortText(Currency::fromSql(value));
    // Seven digits hide the noise of a widened float: 0.1 held in single precision would print as
    // "0,100000001490116" with fifteen.
    case Type::Single:
        return numberText(value.toDouble(), 7);
    case Type::Double:
        return numberText(value.toDouble());
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
    case Type::Counter:
        // An expression column may hold a fraction after all.
        if (value.typeId() == QMetaType::Double)
            return numberText(value.toDouble());
        return QString::number(value.toLongLong());
    case Type::Date:
        return serialDay(value);
    case Type::YesNo:
    case Type::Text:
    case Type::Memo:
        break;
    }
    return value.toString();
}

} // namespace

QString numberText(double value, int significantDigits)
{
    // 'g' drops trailing zeros and turns to an exponent once the digits run out: 1234.5 gives
    // "1234,5", 1e15 gives "1E+15".
    QString s = QString::number(value, 'g', significantDigits);
    s.replace(u'.', u',');
    s.replace(QStringLiteral("e+"), QStringLiteral("E+"));
    s.replace(QStringLiteral("e-"), QStringLiteral("E-"));
    return s;
}

QString serialDay(const QDateTime &when)
{
    const double day = double(SerialZero.daysTo(when.date())) + when.time().msecsSinceStartOfDay() / 86400000.0;
    // Five digits go to a present-day date, which leaves two for the time: 1 January 2000 06:10
    // becomes "36526,26".
    return numberText(double(float(day)), 7);
}

QString serialDay(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return serialDay(value.toDateTime());
    if (value.typeId() == QMetaType::QDate)
        return serialDay(QDateTime(value.toDate(), QTime(0, 0)));
    // The length tells the unseparated forms apart, so blanks are trimmed first; "20000101" gives
    // "36526".
    const QString text = value.toString().trimmed();
    QDateTime when;
    if (text.size() == 8)
        when = QDateTime(QDate::fromString(text, QStringLiteral("yyyyMMdd")), QTime(0, 0));
    else if (text.size() == 14)
        when = QDateTime::fromString(text, QStringLiteral("yyyyMMddHHmmss"));
    else
        when = QDateTime::fromString(text, Qt::ISODate);
    if (!when.isValid() && text.size() == 10)
        when = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
    return when.isValid() ? serialDay(when) : text;
}

std::optional<Declared> declare(Type type, const QVariant &value, Use use)
{
    const Kind kind = kindOf(type, use);
    // Must come before the yes/no branch, where a Null would convert to 0 and be declared as a no.
    if (value.isNull() || !value.isValid()) {
        switch (use) {
        case Use::DataModel:
            return Declared{QStringLiteral("(NULL)"), valueType(kind)};
        case Use::RecordVariable:
            return Declared{QString(), valueType(kind)};
        case Use::ListRow:
        case Use::LabelRow:
            return std::nullopt;
        }
    }
    if (kind == Kind::Boolean) {
        // Any non-zero number is a yes, so -1 and 1 count alike.
        const bool yes = value.toLongLong() != 0;
        if (use == Use::DataModel)
            return Declared{yes ? QStringLiteral(".T.") : QStringLiteral(".F."), ValueType::Boolean};
        return Declared{yes ? QStringLiteral("True") : QStringLiteral("False"), ValueType::Boolean};
    }
    return Declared{asText(type, value), valueType(kind)};
}

} // namespace ReportValues
