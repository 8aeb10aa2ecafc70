#pragma once

#include <functional>

class FilterGrid;
class WindowBase;

// A row the user chose in a window's list. The click has moved the focus first, so the leave
// check of the field it left runs before anything else (the window's queued focus events). When
// `refused` then says that a check refused and the focus is back in a field, that message was the
// one message: the list keeps its row without a second check. Otherwise the list's data control
// moves, which a pending change can refuse. A list that keeps its row shows it again.
void chooseListRow(WindowBase &window, FilterGrid &grid, int row, const std::function<bool()> &refused);
