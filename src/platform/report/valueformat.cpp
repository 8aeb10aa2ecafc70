/*
 * Turns declared values into printed text and reads numbers and dates out of declared text.
 * parse() settles the kind of a format once, and apply() then picks the reading by that kind.
 * Number formats go through readNumber() and applyToNumber(), date formats through readDate(),
 * which itself falls back on readNumber() for serial days. A failed number or date reading comes
 * back as an empty optional or an invalid date, and apply() then prints the contents unchanged.
 */
#include "valueformat.h"

#include "platform/format.h"
#include "platform/richtext.h"

#include <QRegularExpression>

#include <cmath>

namespace Report {

namespace {

// Empty contents are not null: they go on to the format like other text.
bool isNull(const Value *v)
{
    return !v || v->contents == u"(NULL)";
}

QDate serialDate(double serial)
{
    // The floor drops the time of day: 45292.75 gives day 45292, which is 01.01.2024. Below zero
    // it still goes to the earlier day, so -0.5 is 29.12.1899.
    return QDate(1899, 12, 30).addDays(qint64(std::floor(serial)));
}

} // namespace

std::optional<ValueFormat> ValueFormat::parse(const QString &format)
{
    ValueFormat f;
    f.m_pattern = format;
    if (format.isEmpty())
        return f;
    // This pattern also matches a lone ",", so the number branch below asks for a "#" or "0" as
    // well.
    static const QRegularExpression number(QStringLiteral("^[#0,]*0?(\\.[#0]+)?$"));
    // Exactly one separator may stand between two groups of letters: "dd.MM.yy" passes, "dd. MM"
    // does not.
    static const QRegularExpression date(QStringLiteral("^[dMy]+([./ -][dMy]+)*$"));
    if (format == u"date")
        f.m_kind = Kind::Date;
    else if (format == u"time")
        f.m_kind = Kind::Time;
    else if (format == u"rtf")
        f.m_kind = Kind::Rtf;
    else if (format.contains(QRegularExpression(QStringLiteral("[#0]"))) && number.match(format).hasMatch())
        f.m_kind = Kind::Number;
    else if (date.match(format).hasMatch())
        f.m_kind = Kind::DatePattern;
    else
        return std::nullopt;
    return f;
}

QString ValueFormat::apply(const Value *value) const
{
    if (isNull(value))
        return QString();
    switch (m_kind) {
    case Kind::None:
        // Without a format the declared type decides: "20240131" prints as a date only when the
        // value is date-typed.
        if (value->type == ValueType::Date) {
            const QDate d = readDate(*value);
            return d.isValid() ? Format::datum(d) : value->contents;
        }
        return value->contents;
    case Kind::Number:
        if (const auto n = readNumber(value->contents))
            return applyToNumber(*n);
        return value->contents;
    case Kind::Date:
    case Kind::DatePattern: {
        const QDate d = readDate(*value);
        if (!d.isValid())
            return value->contents;
        return m_kind == Kind::Date ? Format::datum(d) : d.toString(m_pattern);
    }
    case Kind::Time:
        return Format::timeFromText(value->contents);
    case Kind::Rtf:
        return RichText::toPlainText(value->contents);
    }
    return value->contents;
}

// Kinds other than Number, including the date and text ones, share the plain notation below.
QString ValueFormat::applyToNumber(const std::variant<Currency, double> &number) const
{
    if (m_kind == Kind::Number) {
        if (const Currency *c = std::get_if<Currency>(&number))
            return Format::muster(*c, m_pattern);
        return Format::muster(std::get<double>(number), m_pattern);
    }
    // Without a pattern a sum shows the decimals it has.
    if (const Currency *c = std::get_if<Currency>(&number)) {
        QString s = c->toString(4);
        // The chopping relies on decimals being there: "12,5000" becomes "12,5", and "100,0000"
        // stops at the comma, which goes next, leaving "100". Without a comma the zeros of the
        // whole part would be lost.
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u','))
            s.chop(1);
        return s;
    }
    return QString::number(std::get<double>(number), 'g', 15).replace(u'.', u',');
}

// Checks the text character by character while building `n`, a copy without plus sign and grouping
// points and with a comma as decimal sign. "1.234,5" gives "1234,5", while "1.234" has no comma
// and is read as one and 234 thousandths. "1.234.567" without a comma fails at its second point.
std::optional<std::variant<Currency, double>> readNumber(const QString &text)
{
    const QStringView t = QStringView(text).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Declared numbers are German text without grouping; a point without a comma is a decimal
    // point, as a value written by a program would have it. Points that group thousands must
    // group them by three.
    const bool german = t.contains(u',');
    const QChar separator = german ? u',' : u'.';
    QString n;
    n.reserve(t.size());
    qsizetype i = 0;
    if (t[0] == u'-' || t[0] == u'+') {
        if (t[0] == u'-')
            n += u'-';
        i = 1;
    }
    int whole = 0, decimals = 0;
    // -1 means no thousands point has been seen yet, which differs from 0, directly after one.
    int sinceGroup = -1; // digits since the last thousands point
    bool fraction = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            n += c;
            if (fraction) {
                ++decimals;
            } else {
                ++whole;
                if (sinceGroup >= 0)
                    ++sinceGroup;
            }
        } else if (german && c == u'.' && !fraction) {
            // The first group may have one to three digits, each later one exactly three:
            // "1234.567,8" fails here because four digits precede the point.
            if (whole == 0 || (sinceGroup >= 0 ? sinceGroup != 3 : whole > 3))
                return std::nullopt;
            sinceGroup = 0;
        } else if (c == separator && !fraction) {
            // Checks the last group, which no further point follows: "1.23,4" fails with two
            // digits. German text contains a comma by definition, so this check is not skipped.
            if (sinceGroup >= 0 && sinceGroup != 3)
                return std::nullopt;
            fraction = true;
            n += u',';
        } else {
            return std::nullopt;
        }
    }
    // A sign or a separator alone is no number.
    if (whole + decimals == 0)
        return std::nullopt;
    // A text that Currency rejects, by an empty result or an exception, is still tried as a
    // double, as is one with five or more decimals.
    if (decimals <= 4) {
        try {
            if (const auto c = Currency::parse(n))
                return *c;
        } catch (const CurrencyError &) {
        }
    }
    bool ok = false;
    const double d = n.replace(u',', u'.').toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

// The order matters: eight digits are tried as yyyymmdd first, so a date-typed "20240131" is not
// taken for a day count. If that gives no valid date the text goes on, and a serial of eight
// characters such as "45292,75" can still be read at the end.
QDate readDate(const Value &value)
{
    const QString &t = value.contents;
    if (t.size() == 8 && t.front().isDigit()) {
        QDate d = Format::dateOfDigits(t, u"yyyyMMdd");
        if (!d.isValid())
            d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
        if (d.isValid())
            return d;
    }
    if (t.size() == 10 && t[2] == u'.') {
        QDate d = Format::dateOfDigits(t, u"dd.MM.yyyy");
        if (!d.isValid())
            d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
        if (d.isValid())
            return d;
    }
    // Only date-typed values may be serial days; a plain "45292" gives an invalid date and so
    // prints unchanged under a date format.
    if (value.type == ValueType::Date) {
        if (const auto n = readNumber(t)) {
            const double serial =
                std::holds_alternative<Currency>(*n) ? std::get<Currency>(*n).toDouble() : std::get<double>(*n);
            return serialDate(serial);
        }
    }
    return QDate();
}

} // namespace Report
