#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>

#include <functional>

class QAbstractButton;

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
    // A new record's key when the field has no preset and takes the first row its list offers
    // (RecordField::firstRow); a look-up without one shows its preset of Null.
    virtual void presetFirstRow() { presetKey({}); }
    // Shows no key at all (a record emptied before the next is shown).
    virtual void clearKey() { showKey({}); }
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
        Whole,   // a number field's whole number, stored as that number (decimals cut off); an
                 // empty field is written as 0
        Colour,  // a colour field's colour as stored (red in the low byte); a Null one shows black,
                 // as the charts draw it
        Tristate, // a box that shows a stored 2 greyed and writes it back as 2; 1 ticked, else clear
        Text,    // a line's text, shown without its surrounding blanks and written as typed
        Count,   // a number field's whole number, stored as it is (30 days as 30); an empty one is written as Null
        // A line showing a stored amount in `pattern`; a value that is no amount (a preset) shows
        // as it stands. Written as a Trimmed line unless `readText` says otherwise.
        Formatted,
        ListText, // an editable list's text, shown and written without its surrounding blanks
        // Two options: `control` checked for a stored 1, `otherOption` for every other value
        // (none included); written as 1 or 0.
        Option,
        Verbatim, // a text shown and written as it is (a line or a plain text field)
        Line,         // a text shown as stored, written without its surrounding blanks
        Number,       // a number field in its `format`; an empty one leaves its column
        AmountOrNull, // a number field's amount; an empty one is written as Null
        Entry,        // a list's entry from 0; none is written as 0
        NamedEntry,   // a list's entry by its text; a text the list lacks shows its first entry
        OptionGroup,  // the option chosen of the control's group, counted from 1; 0 none
        // The parts of the control's font and its text colour, as the control shows them: the
        // name (a blank one keeps the font), the size in points (0 keeps it), the styles
        // (written as -1 or 0) and the colour (red in the low byte). Emptied, the control takes
        // its form's font and colours again.
        FontName,
        FontSize,
        Bold,
        Italic,
        Underline,
        StrikeOut,
        FontColour,
        RichText, // a formatted text's document; an empty one is written as an empty text
    };
    // Number: how the field shows its value, its limits, and what a save writes of it.
    struct NumberFormat
    {
        enum class Stored { Amount, Whole, TwoDecimals };
        const char *display;
        const char *edit;
        const char *minimum;
        const char *maximum;
        Stored stored;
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
    // Key without a preset: a new record shows the first row the look-up's list offers, not an
    // empty field.
    bool firstRow = false;
    // Formatted: the pattern of a stored amount ("###,##0.0000").
    const char *pattern = nullptr;
    // Option: the option checked for every value but 1, enabled with `control`.
    QAbstractButton *otherOption = nullptr;
    // A field whose save reads its text as typed: what is written of the line's (or editable
    // list's) text. A number field's value follows its text only once the field has taken it;
    // a save that reads the text writes what stands there. None: as the kind writes.
    std::function<QVariant(const QString &)> readText = {};
    const NumberFormat *format = nullptr;
    // A box (Flag, Tristate): what a value shown that changes it sets off, as a click on it does.
    // Emptying the box sets off nothing.
    std::function<void()> reaction = {};
    // The part of the record the field belongs to, in the window's own numbering: the load's
    // parts in their order, or a row of another table beside the record's own (0 the first).
    int part = 0;
    // The window's own number of the field's list (a look-up, a kind of report form); -1 none.
    int index = -1;
    // A stored Null passes the field over when a record is shown: it keeps what it shows (the
    // new record's preset).
    bool keepWhenNull = false;
    // Key: a field that holds no key is written as 0.
    bool noKeyAsZero = false;
};

namespace RecordFields {

// Every kind is served here; a window adds only its own checks of a stored value and the order
// of its load.
// Shows a stored value; a Null one leaves the field empty, so that nothing of the record shown
// before stays.
void show(const RecordField &f, const QVariant &stored);
// Empties the field: it shows nothing of a record (a colour white, a list by name its first
// entry, a font and its colour as the form has them).
void clear(const RecordField &f);
// Shows what a new record holds.
void preset(const RecordField &f);
// Whether a save writes the field: an empty Number field leaves its column as it is.
bool writes(const RecordField &f);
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
// What a save writes of each field it writes, by its column as the table names it.
QVariantMap writtenRecord(const QList<RecordField> &fields);

} // namespace RecordFields
