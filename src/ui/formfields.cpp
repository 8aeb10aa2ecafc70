#include "formfields.h"

#include "colorswatch.h"
#include "datefield.h"
#include "lookupcombo.h"
#include "numberfield.h"
#include "timefield.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

#include <algorithm>
#include <functional>

namespace FormFields {

namespace {

struct ClassKind
{
    Kind kind = Kind::Nothing;
    bool hasOwnParts = false;
};

ClassKind kindOf(const QMetaObject *mo)
{
    // Asked once per class: a load empties every field of the window, and asking each widget its
    // class anew on every load took a good part of opening a record.
    static QHash<const QMetaObject *, ClassKind> known;
    const auto it = known.constFind(mo);
    if (it != known.cend())
        return *it;
    const auto is = [mo](const QMetaObject &m) { return mo->inherits(&m); };
    ClassKind a;
    if (is(NumberField::staticMetaObject))
        a.kind = Kind::Number;
    else if (is(DateField::staticMetaObject))
        a.kind = Kind::Date;
    else if (is(TimeField::staticMetaObject))
        a.kind = Kind::Time;
    else if (is(QLineEdit::staticMetaObject))
        a.kind = Kind::Line;
    else if (is(LookupCombo::staticMetaObject))
        a.kind = Kind::Lookup;
    else if (is(QComboBox::staticMetaObject))
        a.kind = Kind::Choice;
    else if (is(QCheckBox::staticMetaObject))
        a.kind = Kind::CheckBox;
    else if (is(QRadioButton::staticMetaObject))
        a.kind = Kind::Option;
    else if (is(ColorSwatch::staticMetaObject))
        a.kind = Kind::Colour;
    else if (is(QPlainTextEdit::staticMetaObject))
        a.kind = Kind::Text;
    else if (is(QTextEdit::staticMetaObject))
        a.kind = Kind::RichText;
    a.hasOwnParts = is(QAbstractItemView::staticMetaObject) || is(LookupCombo::staticMetaObject) ||
                    is(QComboBox::staticMetaObject) || is(QAbstractSpinBox::staticMetaObject);
    known.insert(mo, a);
    return a;
}

void collect(const QObject *o, QList<std::pair<QWidget *, Kind>> &fields)
{
    for (QObject *child : o->children()) {
        if (!child->isWidgetType()) {
            collect(child, fields);
            continue;
        }
        const ClassKind a = kindOf(child->metaObject());
        fields.append({static_cast<QWidget *>(child), a.kind});
        if (!a.hasOwnParts)
            collect(child, fields);
    }
}

// An entry field's value and, while the user's typing is not taken yet, what he typed.
QString entry(const EntryField *f, const QString &value)
{
    const std::optional<QString> typed = f->pendingEntry();
    return typed ? value + QChar(0x1e) + *typed : value;
}

} // namespace

QList<std::pair<QWidget *, Kind>> below(const QObject *root)
{
    QList<std::pair<QWidget *, Kind>> fields;
    fields.reserve(256);
    collect(root, fields);
    return fields;
}

QStringList values(const QObject *root)
{
    // Each field's text goes with the field: turning to a page of a tab control raises that page
    // above the others, which reorders its parent's children, so the walk's order may change
    // while the fields show the same.
    QList<std::pair<const QWidget *, QString>> texts;
    QString text;
    for (const auto &[w, kind] : below(root)) {
        // A field the user cannot type into holds no change of his (a figure the window computes).
        if (const auto *l = qobject_cast<const QLineEdit *>(w); l && l->isReadOnly())
            continue;
        if (const auto *t = qobject_cast<const QPlainTextEdit *>(w); t && t->isReadOnly())
            continue;
        if (const auto *t = qobject_cast<const QTextEdit *>(w); t && t->isReadOnly())
            continue;
        switch (kind) {
        case Kind::Nothing:
            continue;
        case Kind::Number: {
            const auto *n = static_cast<const NumberField *>(w);
            text = entry(n, n->value() ? QString::number(n->value()->raw()) : QString());
            break;
        }
        case Kind::Date: {
            const auto *d = static_cast<const DateField *>(w);
            text = entry(d, d->value());
            break;
        }
        case Kind::Time: {
            const auto *t = static_cast<const TimeField *>(w);
            text = entry(t, t->value());
            break;
        }
        case Kind::Line:
            text = static_cast<const QLineEdit *>(w)->text();
            break;
        case Kind::Lookup: {
            const auto *l = static_cast<const LookupCombo *>(w);
            text = l->text() + QChar(0x1e) + l->tag();
            break;
        }
        case Kind::Choice: {
            const auto *c = static_cast<const QComboBox *>(w);
            text = QString::number(c->currentIndex()) + QChar(0x1e) + c->currentText();
            break;
        }
        case Kind::CheckBox:
            text = QString::number(int(static_cast<const QCheckBox *>(w)->checkState()));
            break;
        case Kind::Option:
            text = QString::number(int(static_cast<const QRadioButton *>(w)->isChecked()));
            break;
        case Kind::Colour:
            text = QString::number(static_cast<const ColorSwatch *>(w)->vbColor());
            break;
        case Kind::Text:
            text = static_cast<const QPlainTextEdit *>(w)->toPlainText();
            break;
        case Kind::RichText:
            text = static_cast<const QTextEdit *>(w)->toHtml();
            break;
        }
        texts.append({w, text});
    }
    // In the order of the fields' addresses, which stay while the window lives.
    std::sort(texts.begin(), texts.end(),
              [](const auto &a, const auto &b) { return std::less<const QWidget *>()(a.first, b.first); });
    QStringList r;
    r.reserve(texts.size());
    for (const auto &e : texts)
        r << e.second;
    return r;
}

} // namespace FormFields
