#pragma once

#include "platform/currency.h"

#include <QVariant>

// A field's or column's value to compare: numbers by their amount (a money column read as
// stored, by its raw count, when `money`), anything else by its text.
inline QVariant comparable(const QVariant &v, bool money = false)
{
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toDouble();
    if (money && !v.isNull())
        return Currency::fromSql(v).toDouble();
    bool number = false;
    const double d = v.toDouble(&number);
    return number && v.metaType() != QMetaType::fromType<QString>() ? QVariant(d) : QVariant(v.toString());
}
