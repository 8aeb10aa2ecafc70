#pragma once

#include <QList>
#include <QStringList>

#include <utility>

class QObject;
class QWidget;

// The entry fields of a window, found by one walk over its widgets: emptying a record window's
// fields and telling whether they still show what its load showed go over the same fields.
namespace FormFields {

// What a widget is as an entry field; Nothing for a widget that holds no value of the record.
enum class Kind : quint8 {
    Nothing,
    Number,
    Date,
    Time,
    Line,
    Lookup,
    Choice,
    CheckBox,
    Option,
    Colour,
    Text,
    RichText,
};

// The widgets below `root` in the order of their children, with their kind; the widgets inside a
// widget that owns its parts (a list, a look-up, a spin box) are left out, the owner stands for
// them.
QList<std::pair<QWidget *, Kind>> below(const QObject *root);

// What the entry fields below `root` hold, one text for each: what a number, date or time field
// holds as its value and, while its typing is not taken yet, as typed; a look-up's text and key;
// a choice's entry; the state of a check box or option; a colour; a text. Two equal lists: the
// fields show the same.
QStringList values(const QObject *root);

} // namespace FormFields
