#pragma once

#include "common/windowmode.h"

#include <functional>

class DataControl;
class FilterGrid;
class WindowBase;

// A row the user chose in a window's list. The click has moved the focus first, so the leave
// check of the field it left runs before anything else (the window's queued focus events). When
// `refused` then says that a check refused and the focus is back in a field, that message was the
// one message: the list keeps its row without a second check. Otherwise the list's data control
// moves, which a pending change can refuse. A list that keeps its row shows it again.
void chooseListRow(WindowBase &window, FilterGrid &grid, int row, const std::function<bool()> &refused);

// After OK stored a new or copied row: the list goes to list mode on that row, which the list
// keeps at its end until it is queried again. A list of that one row is first put on it with the
// mode between states, so that the move loads and stores nothing; `load` shows the list's row
// before the last move's own events run.
void showStoredRow(WindowMode &mode, DataControl &list, const std::function<void()> &load);
