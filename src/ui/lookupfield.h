#pragma once

#include "lookupfamily.h"

#include <functional>

class RecordEditor;

// One look-up field of a record editor wired to its family: entering opens the list, typing
// narrows it, a chosen row is taken, Enter and Backspace follow the family, leaving runs the
// check. The hooks are the field's differences from its family; each may stay empty.
struct LookupField
{
    LookupFamily lookupFamily;
    LookupBinding binding;
    // The field's display procedure (the row of a key among the offered rows); the family's own
    // display when empty.
    std::function<void(qint64)> anzeigen;
    // Runs first when the field gets the focus; false ends the step there (the list is not set).
    std::function<bool()> onEnter;
    // After an armed check resolved the text to a row (the data control stands on it).
    std::function<void()> onResolved;
    // After the check passed and also when it was disarmed, but not after a refusal.
    std::function<void()> afterLeave;
    // A mouse press on the field, seen before the pending leave check of the field it leaves.
    std::function<void()> onLookupMousePress;
    // Where Enter goes while `EnterAlsTab` is 1, asked when the key is pressed.
    std::function<QWidget *()> enterTarget;

    // The leave check, as leaving the field runs it; the final check of a record calls it too.
    void leaveLookupField();
    // Connects the field's events in the window (its focus events through the window's dispatch).
    void wire(RecordEditor &window);
};
