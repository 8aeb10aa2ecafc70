/*
 * Moves values between stored records and the controls of a form, with the kind of a field
 * deciding how a value is converted, displayed and read back. Showing and presetting run from
 * value to control, and writing runs from control to value. The functions over a list of fields at
 * the end apply the single-field ones in list order. Controls are cast without a check according
 * to the kind, so a field's kind must match the class of its widget.
 */
#include "recordfields.h"

#include "colorswatch.h"
#include "datefield.h"
#include "numberfield.h"
#include "timefield.h"

#include "common/numbers.h"
#include "platform/currency.h"
#include "platform/format.h"

#include "platform/richtext.h"
#include "platform/vbcolor.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextEdit>

#include <cmath>

namespace RecordFields {

namespace {

using Kind = RecordField::Kind;

QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

// Compares the exact type held, so a plain number that could merely be converted does not count.
// Callers use this to take an amount over directly instead of converting it.
bool isAmount(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Currency>();
}

// A stored number into its field (Null: empty): an amount as it is, any other value as a whole
// number (30 days) when `whole`, else as a stored amount.
void showNumber(const RecordField &f, const QVariant &stored, bool whole)
{
    auto *n = static_cast<NumberField *>(f.control);
    // Emptied first, so the early return for Null leaves an empty field and not the number of the
    // record shown before.
    n->setValue(std::nullopt);
    if (stored.isNull())
        return;
    if (isAmount(stored))
        n->setValue(stored.value<Currency>());
    else
        n->setValue(whole ? Currency::fromInt(stored.toLongLong()) : Currency::fromSql(stored));
}

// The text of a line, an editable list or a plain text field.
QString textOf(const QWidget *w)
{
    if (const auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    if (const auto *p = qobject_cast<const QPlainTextEdit *>(w))
        return p->toPlainText();
    // Whatever is neither a list nor a plain text field is taken for a line edit without a check,
    // here and in setTextOf.
    return static_cast<const QLineEdit *>(w)->text();
}

// Counterpart of textOf. In a list only the edit text is replaced, which needs an editable list;
// no entry is selected by it.
void setTextOf(QWidget *w, const QString &t)
{
    if (auto *c = qobject_cast<QComboBox *>(w))
        c->setEditText(t);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        p->setPlainText(t);
    else
        static_cast<QLineEdit *>(w)->setText(t);
}

// A box set to `state`; a change sets off the field's reaction.
void setBox(const RecordField &f, Qt::CheckState state)
{
    auto *c = static_cast<QCheckBox *>(f.control);
    // Read before the tristate flag and the state change below, as the reaction depends on
    // comparing old and new. A box going from partially checked to checked runs it; a tristate box
    // set to the state it already has does not.
    const Qt::CheckState before = c->checkState();
    // A two-state box already showing the state is left alone: setting it repaints it all the same.
    if (!c->isTristate() && state != Qt::PartiallyChecked && before == state)
        return;
    // The third state is open to the user only while the box is showing it; setting checked or
    // unchecked turns it off again.
    c->setTristate(state == Qt::PartiallyChecked);
    c->setCheckState(state);
    if (f.reaction && c->checkState() != before)
        f.reaction();
}

// Works on a copy of the current font and sets it back, so the other properties survive. That lets
// several font kinds share one control and be shown one after the other.
void changeFont(QWidget *w, const std::function<void(QFont &)> &change)
{
    QFont font = w->font();
    change(font);
    w->setFont(font);
}

// The control may be any button of the group. The order of this list gives the options their
// stored numbers, so changing the order in which buttons join the group changes the meaning of
// stored values. A button without a group counts as a list of one.
QList<QAbstractButton *> groupOptions(const RecordField &f)
{
    const QButtonGroup *g = static_cast<QAbstractButton *>(f.control)->group();
    return g ? g->buttons() : QList<QAbstractButton *>{static_cast<QAbstractButton *>(f.control)};
}

// Qt refuses to uncheck the checked button of an exclusive set, so both kinds of exclusivity are
// lifted around the change and then put back as they were. Restoring them does not check a button,
// so the set can stay without a choice.
void uncheck(const QList<QAbstractButton *> &options)
{
    for (QAbstractButton *o : options) {
        const bool exclusive = o->autoExclusive();
        QButtonGroup *g = o->group();
        const bool groupExclusive = g && g->exclusive();
        o->setAutoExclusive(false);
        if (g)
            g->setExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(exclusive);
        if (g)
            g->setExclusive(groupExclusive);
    }
}

} // namespace

// Null has no common treatment: texts and numbers become empty, boxes unchecked, a named list goes
// to its first entry, and a font name or size stays as it is.
void show(const RecordField &f, const QVariant &stored)
{
    switch (f.kind) {
    case Kind::Trimmed:
    case Kind::Text:
    case Kind::ListText:
        setTextOf(f.control, text(stored));
        return;
    case Kind::Line:
    case Kind::Verbatim:
        setTextOf(f.control, stored.isNull() ? QString() : stored.toString());
        return;
    case Kind::Amount:
    case Kind::AmountOrNull:
        showNumber(f, stored, false);
        return;
    // Unlike the other number kinds, a value that is not an amount is converted by way of a
    // double.
    case Kind::Number: {
        auto *n = static_cast<NumberField *>(f.control);
        if (stored.isNull())
            n->setValue(std::nullopt);
        else
            n->setValue(isAmount(stored) ? stored.value<Currency>() : Currency::fromDouble(stored.toDouble()));
        return;
    }
    case Kind::Whole:
    case Kind::Count:
        showNumber(f, stored, true);
        return;
    case Kind::Date:
        static_cast<DateField *>(f.control)->setValue(text(stored));
        return;
    case Kind::Time:
        static_cast<TimeField *>(f.control)->setValue(text(stored));
        return;
    case Kind::Flag:
        setBox(f, stored.toInt() == 1 ? Qt::Checked : Qt::Unchecked);
        return;
    case Kind::Tristate: {
        const int n = stored.toInt();
        setBox(f, n == 2 ? Qt::PartiallyChecked : n == 1 ? Qt::Checked : Qt::Unchecked);
        return;
    }
    case Kind::Choice:
    case Kind::Entry: {
        auto *c = static_cast<QComboBox *>(f.control);
        const int i = stored.isNull() ? -1 : stored.toInt();
        // An index outside the list selects nothing. With three entries, 2 selects the last one,
        // while 3, -1 and Null all give -1.
        c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1);
        return;
    }
    case Kind::NamedEntry: {
        auto *c = static_cast<QComboBox *>(f.control);
        const QString name = stored.isNull() ? QString() : stored.toString();
        // The match is on the whole name and case-sensitive. An empty or unknown name falls back
        // to the first entry, and -1 is left only for an empty list.
        const int i = name.isEmpty() ? -1 : c->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        c->setCurrentIndex(i >= 0 ? i : c->count() > 0 ? 0 : -1);
        return;
    }
    case Kind::Key:
        f.lookup->showKey(stored);
        return;
    case Kind::Colour:
        static_cast<ColorSwatch *>(f.control)->setVbColor(stored.toLongLong());
        return;
    case Kind::Formatted:
        // The pattern applies to amounts only; any other value appears as its trimmed text.
        static_cast<QLineEdit *>(f.control)
            ->setText(isAmount(stored) ? Format::muster(stored.value<Currency>(), QString::fromLatin1(f.pattern))
                                       : text(stored));
        return;
    // Checks one button of the pair instead of unchecking the other, since an exclusive pair gives
    // up its checked button only when another is checked. Anything but 1, Null included, selects
    // the other option, which must therefore be set for this kind.
    case Kind::Option:
        (!stored.isNull() && stored.toInt() == 1 ? static_cast<QAbstractButton *>(f.control) : f.otherOption)
            ->setChecked(true);
        return;
    case Kind::OptionGroup: {
        const QList<QAbstractButton *> options = groupOptions(f);
        // Stored numbers count from 1: with three options, 3 checks the last, while 0, 4 or Null
        // leaves none checked.
        const int n = stored.toInt();
        if (n >= 1 && n <= options.size())
            options[n - 1]->setChecked(true);
        else
            uncheck(options);
        return;
    }
    case Kind::FontName:
        if (!stored.isNull() && !stored.toString().trimmed().isEmpty())
            changeFont(f.control, [&](QFont &t) { t.setFamily(stored.toString()); });
        return;
    case Kind::FontSize: {
        const double size = isAmount(stored) ? stored.value<Currency>().toDouble() : stored.toDouble();
        // A font cannot have a point size of zero or less, so such a value, as well as Null or
        // unreadable text, keeps the present size.
        if (size > 0)
            changeFont(f.control, [&](QFont &t) { t.setPointSizeF(size); });
        return;
    }
    case Kind::Bold:
        // Any value other than 0 switches the style on, which covers the -1 that written returns
        // for it.
        changeFont(f.control, [&](QFont &t) { t.setBold(stored.toInt() != 0); });
        return;
    case Kind::Italic:
        changeFont(f.control, [&](QFont &t) { t.setItalic(stored.toInt() != 0); });
        return;
    case Kind::Underline:
        changeFont(f.control, [&](QFont &t) { t.setUnderline(stored.toInt() != 0); });
        return;
    case Kind::StrikeOut:
        changeFont(f.control, [&](QFont &t) { t.setStrikeOut(stored.toInt() != 0); });
        return;
    case Kind::FontColour: {
        QPalette p = f.control->palette();
        p.setColor(QPalette::Text, fromVbColor(stored.toLongLong()));
        f.control->setPalette(p);
        return;
    }
    case Kind::RichText: {
        auto *e = static_cast<QTextEdit *>(f.control);
        if (stored.isNull())
            e->clear();
        else
            RichText::read(stored.toString(), *e->document());
        return;
    }
    }
}

// Not the same as showing Null: an option pair ends with neither button checked, a colour becomes
// white, and font properties are reset instead of kept.
void clear(const RecordField &f)
{
    switch (f.kind) {
    case Kind::Trimmed:
    case Kind::Text:
    case Kind::ListText:
    case Kind::Line:
    case Kind::Verbatim:
    case Kind::Formatted:
        setTextOf(f.control, QString());
        return;
    case Kind::Amount:
    case Kind::AmountOrNull:
    case Kind::Number:
    case Kind::Whole:
    case Kind::Count:
        static_cast<NumberField *>(f.control)->setValue(std::nullopt);
        return;
    case Kind::Date:
        static_cast<DateField *>(f.control)->setValue(QString());
        return;
    case Kind::Time:
        static_cast<TimeField *>(f.control)->setValue(QString());
        return;
    case Kind::Flag:
        // The box's own signals tell what depends on it; its reaction is not set off.
        static_cast<QCheckBox *>(f.control)->setChecked(false);
        return;
    case Kind::Tristate: {
        auto *c = static_cast<QCheckBox *>(f.control);
        // Signals are held back while the third state is switched off and the box unchecked, so
        // listeners see neither step; the field's reaction is not called either.
        const QSignalBlocker still(c);
        c->setTristate(false);
        c->setChecked(false);
        return;
    }
    case Kind::Choice:
    case Kind::Entry:
        static_cast<QComboBox *>(f.control)->setCurrentIndex(-1);
        return;
    case Kind::NamedEntry:
        // A Null name selects the first entry, so a cleared list still has a choice unless it has
        // no entries.
        show(f, {});
        return;
    case Kind::Key:
        f.lookup->clearKey();
        return;
    case Kind::Colour:
        static_cast<ColorSwatch *>(f.control)->setColor(Qt::white);
        return;
    case Kind::Option:
        uncheck({static_cast<QAbstractButton *>(f.control), f.otherOption});
        return;
    case Kind::OptionGroup:
        uncheck(groupOptions(f));
        return;
    case Kind::FontName:
    case Kind::FontSize:
    case Kind::Bold:
    case Kind::Italic:
    case Kind::Underline:
    case Kind::StrikeOut:
        // The font as a whole goes back to the form's.
        f.control->setFont(QFont());
        return;
    case Kind::FontColour:
        // An empty palette removes the text colour set by show, and the control takes its
        // inherited colours again.
        f.control->setPalette(QPalette());
        return;
    case Kind::RichText:
        static_cast<QTextEdit *>(f.control)->clear();
        return;
    }
}

// A preset function takes precedence over the first row of a lookup. A field with neither gets
// Null through show, not through clear, so an option pair, for example, ends on its other option.
void preset(const RecordField &f)
{
    if (f.kind == Kind::Key && f.firstRow && !f.preset) {
        f.lookup->presetFirstRow();
        return;
    }
    const QVariant v = f.preset ? f.preset() : QVariant();
    if (f.kind == Kind::Key)
        f.lookup->presetKey(v);
    else
        show(f, v);
}

// Tells whether the field belongs in the written record. Only an empty Number is left out; the
// other kinds write a value or Null even when empty. The entry is committed first, so the test
// sees the same value that written reads afterwards.
bool writes(const RecordField &f)
{
    if (f.kind != Kind::Number)
        return true;
    auto *n = static_cast<NumberField *>(f.control);
    n->commit();
    return n->value().has_value();
}

QVariant written(const RecordField &f)
{
    // A reader of its own overrides the kind and receives the untrimmed text, so the control must
    // be one that textOf can handle.
    if (f.readText)
        return f.readText(textOf(f.control));
    const auto yes = [](bool b) { return b ? -1 : 0; };
    switch (f.kind) {
    // Trimming differs between showing and writing: Trimmed and ListText trim both ways, Line only
    // here, Text only when shown, and Verbatim never.
    case Kind::Trimmed:
    case Kind::Line:
    case Kind::Formatted:
    case Kind::ListText:
        return textOf(f.control).trimmed();
    case Kind::Text:
    case Kind::Verbatim:
        return textOf(f.control);
    case Kind::Amount:
        // An empty field is written as an amount of 0 here, but as Null for AmountOrNull.
        return QVariant::fromValue(static_cast<const NumberField *>(f.control)->value().value_or(Currency::fromInt(0)));
    case Kind::AmountOrNull: {
        const std::optional<Currency> v = static_cast<const NumberField *>(f.control)->value();
        return v ? QVariant::fromValue(*v) : QVariant();
    }
    case Kind::Number: {
        auto *n = static_cast<NumberField *>(f.control);
        n->commit();
        const std::optional<Currency> v = n->value();
        if (!v)
            return {};
        // This kind needs its format set, as it decides the stored form.
        switch (f.format->stored) {
        case RecordField::NumberFormat::Stored::Amount:
            return QVariant::fromValue(*v);
        case RecordField::NumberFormat::Stored::Whole:
            // Cuts towards zero instead of rounding: 2.9 gives 2 and -2.9 gives -2.
            return qint64(std::trunc(v->toDouble()));
        // Goes through text with four decimals and a decimal comma: 12.3456 is passed on as
        // "12,3456" and stored as 12.34.
        case RecordField::NumberFormat::Stored::TwoDecimals: {
            // Two decimals, further ones cut off.
            QString t = QString::number(v->toDouble(), 'f', 4).replace(u'.', u',');
            return QVariant::fromValue(Currency::fromDouble(ZahlAusText2(t)));
        }
        }
        return {};
    }
    case Kind::Whole: {
        const std::optional<Currency> v = static_cast<const NumberField *>(f.control)->value();
        // Dividing the raw value by the scale drops the decimals, so 7.9 becomes 7. Empty gives 0
        // here, whereas Count keeps it as Null.
        return v ? v->raw() / Currency::Scale : qint64(0);
    }
    case Kind::Count: {
        const std::optional<Currency> v = static_cast<const NumberField *>(f.control)->value();
        return v ? QVariant(v->raw() / Currency::Scale) : QVariant();
    }
    case Kind::Date: {
        const QString v = static_cast<const DateField *>(f.control)->value();
        return v.isEmpty() ? QVariant() : QVariant(v);
    }
    case Kind::Time: {
        const QString v = static_cast<const TimeField *>(f.control)->value();
        return v.isEmpty() ? QVariant() : QVariant(v);
    }
    case Kind::Flag:
        return static_cast<const QCheckBox *>(f.control)->isChecked() ? 1 : 0;
    case Kind::Tristate: {
        const Qt::CheckState s = static_cast<const QCheckBox *>(f.control)->checkState();
        return s == Qt::PartiallyChecked ? 2 : s == Qt::Checked ? 1 : 0;
    }
    case Kind::Choice:
        return static_cast<const QComboBox *>(f.control)->currentIndex();
    case Kind::Entry:
        // No selection is written as 0, the same as the first entry; Choice writes it as -1.
        return std::max(static_cast<const QComboBox *>(f.control)->currentIndex(), 0);
    case Kind::NamedEntry:
        return static_cast<const QComboBox *>(f.control)->currentText();
    // The chosen key comes first, then the preset if the field asks for it, and only then 0 or
    // Null. A preset that returns Null is written as Null, even with noKeyAsZero.
    case Kind::Key: {
        const QVariant k = f.lookup->key();
        if (!k.isNull())
            return k;
        if (f.presetWhenEmpty && f.preset)
            return f.preset();
        return f.noKeyAsZero ? QVariant(qint64(0)) : k;
    }
    case Kind::Colour:
        return static_cast<const ColorSwatch *>(f.control)->vbColor();
    case Kind::Option:
        return static_cast<const QAbstractButton *>(f.control)->isChecked() ? 1 : 0;
    case Kind::OptionGroup: {
        const QList<QAbstractButton *> options = groupOptions(f);
        // Returns the position counted from 1, matching show, and 0 when no option is checked.
        for (qsizetype i = 0; i < options.size(); ++i)
            if (options[i]->isChecked())
                return int(i + 1);
        return 0;
    }
    case Kind::FontName:
        return f.control->font().family();
    case Kind::FontSize: {
        const QFont font = f.control->font();
        // A font sized in pixels reports a point size of -1; QFontInfo then supplies the size in
        // points actually used.
        return QVariant::fromValue(
            Currency::fromDouble(font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF()));
    }
    case Kind::Bold:
        return yes(f.control->font().bold());
    case Kind::Italic:
        return yes(f.control->font().italic());
    case Kind::Underline:
        return yes(f.control->font().underline());
    case Kind::StrikeOut:
        return yes(f.control->font().strikeOut());
    case Kind::FontColour:
        return toVbColor(f.control->palette().color(QPalette::Text));
    case Kind::RichText: {
        auto *e = static_cast<QTextEdit *>(f.control);
        // Judged by the plain text, so a document holding nothing but formatting is not passed to
        // RichText::write.
        return e->toPlainText().isEmpty() ? QString(QLatin1String("")) : RichText::write(*e->document());
    }
    }
    return {};
}

// A lookup brings its own widget, so code that needs the widget of a field of any kind should ask
// here instead of using the control member.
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

// Reactions run while the list is being worked through, so one set off by an early field still
// finds the previous contents in later ones. A field with keepWhenNull keeps what it showed when
// its column is Null.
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

// An empty Number has no entry at all in the result, which callers must tell apart from a column
// present with Null. If two fields name the same column, the later one wins.
QVariantMap writtenRecord(const QList<RecordField> &fields)
{
    QVariantMap r;
    for (const RecordField &f : fields)
        if (writes(f))
            r.insert(QString::fromUtf8(f.column), written(f));
    return r;
}

} // namespace RecordFields
