#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>

#include <functional>

// The look-up of a key field as the field table drives it: shows a stored key, gives the key a
// save writes, and shows a new record's preset.
class FieldLookup
{
public:
    virtual ~FieldLookup() = default;
    virtual QWidget *control() const = 0;
    // A stored key; one the look-up does not know leaves the field empty.
    virtual void showKey(const QVariant &stored) = 0;
    // A new record's key (Null: the look-up's own first choice).
    virtual void presetKey(const QVariant &key) = 0;
    // The key a save writes; Null while none is shown.
    virtual QVariant key() const = 0;
};

// One stored field of a record or master-data window: its column, the control that shows it, how
// it is shown and written, its look-up and what a new record shows in it. A window declares its
// fields once, in a table of these; its load, new record, save and enabling go over that table,
// so a column added to the table is loaded, preset, saved and enabled with the others.
struct RecordField
{
    enum class Kind {
        Trimmed, // a line's text, shown and written without its surrounding blanks
        Amount,  // a number field's value; an empty field is written as 0
        Date,    // a date field's yyyymmdd; an empty one is written as Null
        Time,    // a time field's hhmmss; an empty one is written as Null
        Flag,    // a box: shown ticked for a stored 1, written as 1 or 0
        Choice,  // a list's entry from 0; a value outside the list shows none, written as -1
        Key,     // a look-up's key
        Note,    // a text box's text, shown as stored and written as typed
        Whole,   // a number field's whole value, written as a whole number (0 when empty)
    };
    const char *column;
    Kind kind;
    QWidget *control;
    // Key: the look-up that shows and gives the key.
    FieldLookup *lookup = nullptr;
    // What a new record shows, computed when the record is made (today's date, a built-in key);
    // none leaves the field empty (a box unticked).
    std::function<QVariant()> preset = {};
    // Key: a field that holds no key is written as its preset.
    bool presetWhenEmpty = false;
    // A stored Null passes the field over when a record is shown: it keeps what it shows (the
    // new record's preset).
    bool keepWhenNull = false;
};

namespace RecordFields {

// Shows a stored value; a Null one leaves the field empty, so that nothing of the record shown
// before stays.
void show(const RecordField &f, const QVariant &stored);
// Shows what a new record holds.
void preset(const RecordField &f);
// What a save writes of the field.
QVariant written(const RecordField &f);
// The field's control as the look-up shows it, or the control itself.
QWidget *control(const RecordField &f);
// Enables or disables the fields' controls.
void setEnabled(const QList<RecordField> &fields, bool enabled);
// Shows a stored record over the table, its fields in order: `stored` gives a column's value as
// the table names it, read as its field is reached (so a value may follow the fields before it).
void showRecord(const QList<RecordField> &fields, const std::function<QVariant(const char *column)> &stored);
// Shows what a new record holds over the table, its fields in order.
void presetAll(const QList<RecordField> &fields);
// What a save writes of each field, by its column as the table names it.
QVariantMap writtenRecord(const QList<RecordField> &fields);

} // namespace RecordFields
