#pragma once

#include <QString>
#include <QVariant>

#include <stdexcept>

// The old runtime's error numbers where the procedures branch on them.
namespace Fehlernummer {
inline constexpr int Overflow = 6;
inline constexpr int DivisionByZero = 11;
inline constexpr int NullValue = 94;
// A value a control cannot take (a check box value other than 0 to 2, a list position beyond the list).
inline constexpr int InvalidPropertyValue = 380;
inline constexpr int IndexOutOfRange = 9;
inline constexpr int ObjectNotSet = 91;
inline constexpr int MethodMissing = 438;
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int NotInListing = 3265;
} // namespace Fehlernummer

// An error that carries the number the old runtime gave it, so that callers keep branching on
// the number where the procedures do (94 skips a statement, everything else is reported).
class NumberedError : public std::runtime_error
{
public:
    NumberedError(int number, const QString &description)
        : std::runtime_error(description.toStdString()), m_number(number)
    {
    }
    int number() const { return m_number; }
    QString description() const { return QString::fromStdString(what()); }

    static NumberedError nullValue()
    {
        return {Fehlernummer::NullValue, QStringLiteral("Unzulässige Verwendung von Null")};
    }
    static NumberedError overflow() { return {Fehlernummer::Overflow, QStringLiteral("Überlauf")}; }

private:
    int m_number;
};

// A field's value where the procedures read one and a Null stops them: a Null (or a value not
// there at all) raises error 94, which a step runner takes as "skip this statement".
template <class T> T notNull(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        throw NumberedError::nullValue();
    return value.value<T>();
}
