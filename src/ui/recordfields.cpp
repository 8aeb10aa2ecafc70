#include "recordfields.h"

#include "datefield.h"
#include "numberfield.h"
#include "timefield.h"

#include "platform/currency.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace RecordFields {

namespace {

QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

} // namespace

void show(const RecordField &f, const QVariant &stored)
{
    switch (f.kind) {
    case RecordField::Kind::Trimmed:
        static_cast<QLineEdit *>(f.control)->setText(text(stored));
        return;
    case RecordField::Kind::Amount: {
        auto *n = static_cast<NumberField *>(f.control);
        n->setValue(std::nullopt);
        if (!stored.isNull())
            n->setValue(stored.metaType() == QMetaType::fromType<Currency>() ? stored.value<Currency>()
                                                                               : Currency::fromSql(stored));
        return;
    }
    case RecordField::Kind::Date:
        static_cast<DateField *>(f.control)->setValue(text(stored));
        return;
    case RecordField::Kind::Time:
        static_cast<TimeField *>(f.control)->setValue(text(stored));
        return;
    case RecordField::Kind::Flag:
        static_cast<QCheckBox *>(f.control)->setChecked(stored.toInt() == 1);
        return;
    case RecordField::Kind::Choice: {
        auto *c = static_cast<QComboBox *>(f.control);
        const int i = stored.isNull() ? -1 : stored.toInt();
        c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1);
        return;
    }
    case RecordField::Kind::Key:
        f.lookup->showKey(stored);
        return;
    default:
        return;
    }
}

void preset(const RecordField &f)
{
    const QVariant v = f.preset ? f.preset() : QVariant();
    if (f.kind == RecordField::Kind::Key)
        f.lookup->presetKey(v);
    else
        show(f, v);
}

QVariant written(const RecordField &f)
{
    switch (f.kind) {
    case RecordField::Kind::Trimmed:
        return static_cast<const QLineEdit *>(f.control)->text().trimmed();
    case RecordField::Kind::Amount:
        return QVariant::fromValue(static_cast<const NumberField *>(f.control)->value().value_or(Currency::fromInt(0)));
    case RecordField::Kind::Date: {
        const QString v = static_cast<const DateField *>(f.control)->value();
        return v.isEmpty() ? QVariant() : QVariant(v);
    }
    case RecordField::Kind::Time: {
        const QString v = static_cast<const TimeField *>(f.control)->value();
        return v.isEmpty() ? QVariant() : QVariant(v);
    }
    case RecordField::Kind::Flag:
        return static_cast<const QCheckBox *>(f.control)->isChecked() ? 1 : 0;
    case RecordField::Kind::Choice:
        return static_cast<const QComboBox *>(f.control)->currentIndex();
    case RecordField::Kind::Key: {
        const QVariant k = f.lookup->key();
        if (f.presetWhenEmpty && f.preset && k.isNull())
            return f.preset();
        return k;
    }
    default:
        return {};
    }
    return {};
}

QWidget *control(const RecordField &f)
{
    return f.kind == RecordField::Kind::Key && f.lookup ? f.lookup->control() : f.control;
}

void setEnabled(const QList<RecordField> &fields, bool enabled)
{
    for (const RecordField &f : fields)
        control(f)->setEnabled(enabled);
}

} // namespace RecordFields
