#pragma once

// What a record window is doing (its `Modus`), under the numbers the windows pass on to the
// shared routines (the record stamp takes 3, 4 and 5).
enum class WindowMode : int {
    Idle = 0,     // between states: a move that must load nothing
    Deleting = 2, // a delete is under way
    Change = 3,   // list mode: the current row is shown and may be changed
    New = 4,      // a new row is being entered
    Copy = 5,     // a copy of the current row is being entered
};
