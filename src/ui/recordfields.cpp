#include "recordfields.h"

#include "datefield.h"
#include "numberfield.h"
#include "timefield.h"

#include "platform/currency.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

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
    case RecordField::Kind::Note:
        static_cast<QPlainTextEdit *>(f.control)->setPlainText(stored.isNull() ? QString() : stored.toString());
        return;
    case RecordField::Kind::Whole:
        static_cast<NumberField *>(f.control)->setValue(
            stored.isNull() ? std::nullopt : std::optional(Currency::fromInt(stored.toLongLong())));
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
    case RecordField::Kind::Note:
        return static_cast<const QPlainTextEdit *>(f.control)->toPlainText();
    case RecordField::Kind::Whole:
        return static_cast<const NumberField *>(f.control)->value().value_or(Currency()).raw() /
               Currency::fromInt(1).raw();
    }
    return {};
}

QWidget *control(const RecordField &f)
{
    return f.kind == RecordField::Kind::Key ? f.lookup->control() : f.control;
}

void setEnabled(const QList<RecordField> &fields, bool enabled)
{
    for (const RecordField &f : fields)
        control(f)->setEnabled(enabled);
}

void showRecord(const QList<RecordField> &fields, const std::function<QVariant(const char *column)> &stored)
{
    for (const RecordField &f : fields) {
        const QVariant v = stored(f.column);
        if (!f.keepWhenNull || !v.isNull())
            show(f, v);
    }
}

void presetAll(const QList<RecordField> &fields)
{
    for (const RecordField &f : fields)
        preset(f);
}

QVariantMap writtenRecord(const QList<RecordField> &fields)
{
    QVariantMap r;
    for (const RecordField &f : fields)
        r.insert(QString::fromUtf8(f.column), written(f));
    return r;
}

} // namespace RecordFields
