#pragma once

#include "plant/schema.h"
#include "platform/report/reportcodes.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

// How a stored value becomes a declared value of the report engine: its contents as text and its
// engine type. One rule table for the whole layer, because the routines differ on purpose, and a
// template author must know which (Currency is a number in the rows of container and list jobs,
// a text in record variables and on labels):
//
//   field type          data model, container rows  record variables   list rows       label rows
//   Text, Memo          text                        text               text            text
//   Byte                number                      text               text            text
//   Integer, Long,      number                      number             number          number
//   Single, Double
//   Currency            number                      text               number          text
//   Date                OLE date (serial day)       OLE date           OLE date        OLE date
//   Yes/No              boolean ".T."/".F."         boolean "True"/... boolean         boolean
//   Null                "(NULL)", the column's type "", the type       not declared    not declared
//
// Numbers are written as the program writes a value without a format: decimal comma, no grouping,
// the decimals the value has ("1234,5"); a serial day is the days since 30 December 1899 with the
// time of day as the fraction, held in single precision ("36526,5").
namespace ReportValues {

enum class Use { DataModel, RecordVariable, ListRow, LabelRow };

struct Declared
{
    QString contents;
    Report::ValueType type = Report::ValueType::Text;
    bool operator==(const Declared &) const = default;
};

// Nothing when the value is not declared at all (a Null in list and label rows).
std::optional<Declared> declare(Schema::Type type, const QVariant &value, Use use);

// A double as the program writes it without a format ("0,5", "1234", "1E+20").
QString numberText(double value, int significantDigits = 15);
// The serial day of a stored date ("yyyymmdd", "yyyymmddhhmmss", "yyyy-MM-dd[ HH:mm:ss]") or of a
// date and time, in single precision; the stored text itself when it is no date.
QString serialDay(const QVariant &value);
QString serialDay(const QDateTime &when);

} // namespace ReportValues
