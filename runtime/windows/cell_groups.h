#pragma once
// Groups of cell regions: a grid of days that the keyboard can walk.
//
// A cell is a numbered region laid over a bound text of its own place and
// size; the text shows the cell's day. Two or more cells next to each other in
// chain order make a group. While the procedure has alerted none of the
// arrows, a group is one stop of the Tab order, and the arrows move the focus
// over its cells; a procedure that takes the arrows moves its days itself.
#include <cstddef>

#include "runtime/windows/window_model.h"

namespace cwrun {

// Positions in `window.controls`, the last one excluded; empty: no group.
struct CellGroup {
  size_t first = 0;
  size_t end = 0;
  bool Empty() const { return end == first; }
};

CellGroup CellGroupAt(const Window& window, size_t index);
// A cell of a group that is a stop of the Tab order, and that takes input.
bool TakesCellFocus(const Window& window, const Control& control);
// Where Tab lands in the group at `index`: on the cell of the day that the
// window's date text shows, else on the first cell that takes input; 0 when
// the control at `index` is no edge of such a group, or no cell takes input.
// Forward, the group is entered at its first cell; backward, at its last.
ControlNumber CellGroupStop(const Window& window, size_t index, bool forward);
// The cell that takes over the focus from one that no longer takes input; 0 when none.
ControlNumber CellAfterLoss(const Window& window, const Control& lost);

// After the date text changed: a focused cell moves to the cell of its day,
// where the group shows that day.
void FollowDateText(Window& window);

enum class CellMove { PreviousDay, NextDay, PreviousWeek, NextWeek };
// The cell a move goes to from `cell`: the one before or after it in the
// group, or the one straight above or below it. 0 when there is none or it
// shows no day (takes no input): the focus stays.
ControlNumber CellTowards(const Window& window, const Control& cell, CellMove move);

}  // namespace cwrun
