#include "recordfields.h"

#include "colorswatch.h"
#include "datefield.h"
#include "numberfield.h"
#include "timefield.h"

#include "platform/currency.h"
#include "platform/format.h"

#include <QAbstractButton>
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

bool isAmount(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Currency>();
}

// A stored number into its field (Null: empty): an amount as it is, any other value as a whole
// number (30 days) when `whole`, else as a stored amount.
void showNumber(const RecordField &f, const QVariant &stored, bool whole)
{
    auto *n = static_cast<NumberField *>(f.control);
    n->setValue(std::nullopt);
    if (stored.isNull())
        return;
    if (isAmount(stored))
        n->setValue(stored.value<Currency>());
    else
        n->setValue(whole ? Currency::fromInt(stored.toLongLong()) : Currency::fromSql(stored));
}

// The text a save reads of a line or an editable list.
QString typed(const RecordField &f)
{
    if (const auto *c = qobject_cast<const QComboBox *>(f.control))
        return c->currentText();
    return static_cast<const QLineEdit *>(f.control)->text();
}

} // namespace

void show(const RecordField &f, const QVariant &stored)
{
    switch (f.kind) {
    case RecordField::Kind::Trimmed:
    case RecordField::Kind::Text:
        static_cast<QLineEdit *>(f.control)->setText(text(stored));
        return;
    case RecordField::Kind::Amount:
        showNumber(f, stored, false);
        return;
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
    case RecordField::Kind::Colour:
        static_cast<ColorSwatch *>(f.control)->setVbColor(stored.toLongLong());
        return;
    case RecordField::Kind::Tristate: {
        auto *c = static_cast<QCheckBox *>(f.control);
        const int n = stored.toInt();
        c->setTristate(n == 2);
        c->setCheckState(n == 2 ? Qt::PartiallyChecked : n == 1 ? Qt::Checked : Qt::Unchecked);
        return;
    }
    case RecordField::Kind::Whole:
    case RecordField::Kind::Count:
        showNumber(f, stored, true);
        return;
    case RecordField::Kind::Formatted:
        static_cast<QLineEdit *>(f.control)
            ->setText(isAmount(stored) ? Format::muster(stored.value<Currency>(), QString::fromLatin1(f.pattern))
                                       : text(stored));
        return;
    case RecordField::Kind::ListText:
        static_cast<QComboBox *>(f.control)->setEditText(text(stored));
        return;
    case RecordField::Kind::Option:
        (!stored.isNull() && stored.toInt() == 1 ? static_cast<QAbstractButton *>(f.control) : f.otherOption)
            ->setChecked(true);
        return;
    case RecordField::Kind::Verbatim:
        if (auto *t = qobject_cast<QPlainTextEdit *>(f.control))
            t->setPlainText(stored.isNull() ? QString() : stored.toString());
        else
            static_cast<QLineEdit *>(f.control)->setText(stored.isNull() ? QString() : stored.toString());
        return;
    default:
        return;
    }
}

void preset(const RecordField &f)
{
    if (f.kind == RecordField::Kind::Key && f.firstRow && !f.preset) {
        f.lookup->presetFirstRow();
        return;
    }
    const QVariant v = f.preset ? f.preset() : QVariant();
    if (f.kind == RecordField::Kind::Key)
        f.lookup->presetKey(v);
    else
        show(f, v);
}

QVariant written(const RecordField &f)
{
    if (f.readText)
        return f.readText(typed(f));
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
    case RecordField::Kind::Whole: {
        const std::optional<Currency> v = static_cast<const NumberField *>(f.control)->value();
        return v ? v->raw() / Currency::Scale : qint64(0);
    }
    case RecordField::Kind::Colour:
        return static_cast<const ColorSwatch *>(f.control)->vbColor();
    case RecordField::Kind::Tristate: {
        const Qt::CheckState s = static_cast<const QCheckBox *>(f.control)->checkState();
        return s == Qt::PartiallyChecked ? 2 : s == Qt::Checked ? 1 : 0;
    }
    case RecordField::Kind::Text:
        return static_cast<const QLineEdit *>(f.control)->text();
    case RecordField::Kind::Count: {
        const std::optional<Currency> v = static_cast<const NumberField *>(f.control)->value();
        return v ? QVariant(v->raw() / Currency::Scale) : QVariant();
    }
    case RecordField::Kind::Formatted:
        return static_cast<const QLineEdit *>(f.control)->text().trimmed();
    case RecordField::Kind::ListText:
        return static_cast<const QComboBox *>(f.control)->currentText().trimmed();
    case RecordField::Kind::Option:
        return static_cast<const QAbstractButton *>(f.control)->isChecked() ? 1 : 0;
    case RecordField::Kind::Verbatim:
        if (const auto *t = qobject_cast<const QPlainTextEdit *>(f.control))
            return t->toPlainText();
        return static_cast<const QLineEdit *>(f.control)->text();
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
    for (const RecordField &f : fields) {
        control(f)->setEnabled(enabled);
        if (f.otherOption)
            f.otherOption->setEnabled(enabled);
    }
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
