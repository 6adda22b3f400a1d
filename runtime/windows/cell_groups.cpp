/*
 * Finds groups of neighbouring cells among a window's controls and decides where the focus goes
 * within them. TextBeneath pairs a region with the bound text of the same rectangle, CellGroupAt
 * grows a run of such regions around a position, and the focus functions build on that group.
 * Groups are worked out again on each call, so there is nothing to update when controls change.
 * The order of window.controls matters: a text counts only when it stands before its region.
 * FollowDateText is the one function here that changes the window, and it writes the focus alone.
 */
#include "runtime/windows/cell_groups.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "runtime/services/dates.h"
#include "runtime/services/pictures.h"

namespace cwrun {
namespace {

// The largest size_t: it is never below a valid position, and adding 1 wraps it to 0.
constexpr size_t kNone = static_cast<size_t>(-1);
constexpr KeyCode kArrowKeys[] = {kKeyLeft, kKeyUp, kKeyRight, kKeyDown};

bool SamePlace(const Control& a, const Control& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool TextUnder(const Window& window, size_t text, size_t region) {
  const Control& candidate = window.controls[text];
  return candidate.kind == ControlKind::BoundText && candidate.binding && SamePlace(candidate, window.controls[region]);
}

// The bound text beneath the region at `index`, the nearest below it in chain
// order. The texts of a grid run in the order of its regions, so a caller
// that knows a neighbour's text has the place next to it tried first.
size_t TextBeneath(const Window& window, size_t index, size_t guess = kNone) {
  // The guess has to pass the same test as any other text, so a wrong one only leads to the full
  // search.
  if (guess < index && TextUnder(window, guess, index)) return guess;
  for (size_t i = index; i-- > 0;)
    if (TextUnder(window, i, index)) return i;
  return kNone;
}

// Accepts any index, so loops may ask about the position past the last control. Number 0 is left
// out because the functions here return 0 for "no cell".
bool IsRegion(const Window& window, size_t index) {
  return index < window.controls.size() && window.controls[index].kind == ControlKind::Region &&
         window.controls[index].number != 0;
}

bool IsCellAt(const Window& window, size_t index) {
  return IsRegion(window, index) && TextBeneath(window, index) != kNone;
}

// A single alerted arrow is enough to make this false.
bool ArrowsReachCells(const Window& window) {
  const auto& alerted = window.loop.alertedKeys;
  return std::none_of(std::begin(kArrowKeys), std::end(kArrowKeys), [&](KeyCode key) {
    return std::find(alerted.begin(), alerted.end(), key) != alerted.end();
  });
}

// Works by address: the control must be the element of window.controls itself, as a copy gives
// kNone.
size_t IndexOf(const Window& window, const Control& control) {
  const Control* data = window.controls.data();
  if (&control < data || &control >= data + window.controls.size()) return kNone;
  return static_cast<size_t>(&control - data);
}

// The whole number a day text shows; -1 for none.
int32_t DayShownBy(const Control& text) {
  const std::string_view shown = text.shown;
  const size_t start = shown.find_first_not_of(' ');
  if (start == std::string_view::npos) return -1;
  int32_t day = -1;
  // Reads the text as last refreshed, not the variable. Reading stops at the first character that
  // is no digit, so " 7 " gives 7, and a blank text gives -1.
  const auto [end, error] = std::from_chars(shown.data() + start, shown.data() + shown.size(), day);
  return error == std::errc() && end != shown.data() + start ? day : -1;
}

// The day of month of the window's date text: the first control that shows a
// number as a date. 0 when there is none or it holds no date.
int32_t DayOfDateText(const Window& window) {
  for (const Control& control : window.controls) {
    if (!control.binding || control.binding->type != VariableType::Number || control.binding->address == nullptr)
      continue;
    if (KindOfPicture(control.picture) != PictureKind::Date) continue;
    StandardDate date = 0;
    std::memcpy(&date, control.binding->address, sizeof date);
    // The first date control decides: when its date is out of range the answer is 0, and later
    // ones are not tried.
    return IsDateInRange(date) ? DayOf(date) : 0;
  }
  return 0;
}

// The cell that takes input and shows `day`; 0 when none does.
ControlNumber CellShowing(const Window& window, const CellGroup& group, int32_t day) {
  // Also keeps the -1 of a text without a number from matching.
  if (day <= 0) return 0;
  size_t text = kNone;
  for (size_t i = group.first; i < group.end; ++i) {
    // The guess is 0 for the first cell, as kNone + 1 wraps, and then the place after the last
    // text found.
    text = TextBeneath(window, i, text + 1);
    const Control& cell = window.controls[i];
    if (text != kNone && TakesInput(cell) && DayShownBy(window.controls[text]) == day) return cell.number;
  }
  return 0;
}

ControlNumber GroupEntry(const Window& window, const CellGroup& group) {
  if (const ControlNumber dated = CellShowing(window, group, DayOfDateText(window))) return dated;
  for (size_t i = group.first; i < group.end; ++i)
    if (TakesInput(window.controls[i])) return window.controls[i].number;
  return 0;
}

}  // namespace

// Takes the whole run of regions first, then the part around `index` where each has a text
// beneath. With regions at 10 to 16 and no text under 13, index 11 gives {10, 13} and index 13
// gives an empty group.
CellGroup CellGroupAt(const Window& window, size_t index) {
  if (!IsRegion(window, index)) return {};
  size_t first = index, end = index + 1;
  while (first > 0 && IsRegion(window, first - 1)) --first;
  while (IsRegion(window, end)) ++end;
  // Of that run of regions, the cells next to each other around `index`.
  const size_t text = TextBeneath(window, index);
  if (text == kNone) return {};
  size_t lowest = index, lowestText = text;
  while (lowest > first) {
    // When lowestText is 0 the guess wraps to kNone and is passed over.
    const size_t before = TextBeneath(window, lowest - 1, lowestText - 1);
    if (before == kNone) break;
    --lowest;
    lowestText = before;
  }
  size_t highest = index + 1, highestText = text;
  while (highest < end) {
    const size_t after = TextBeneath(window, highest, highestText + 1);
    if (after == kNone) break;
    ++highest;
    highestText = after;
  }
  if (highest - lowest < 2) return {};
  return {lowest, highest};
}

bool TakesCellFocus(const Window& window, const Control& control) {
  if (!TakesInput(control) || !ArrowsReachCells(window)) return false;
  const size_t index = IndexOf(window, control);
  return index != kNone && !CellGroupAt(window, index).Empty();
}

// Only the edge met first in the given direction answers; the group's other cells give 0, which
// makes the group a single stop. The cell returned may be any in the group, not just the edge.
ControlNumber CellGroupStop(const Window& window, size_t index, bool forward) {
  if (index >= window.controls.size() || window.controls[index].kind != ControlKind::Region) return 0;
  if (!ArrowsReachCells(window)) return 0;
  const CellGroup group = CellGroupAt(window, index);
  if (group.Empty() || index != (forward ? group.first : group.end - 1)) return 0;
  return GroupEntry(window, group);
}

// The caller must have hidden or disabled `lost` beforehand, since GroupEntry looks at it along
// with the rest of the group.
ControlNumber CellAfterLoss(const Window& window, const Control& lost) {
  const size_t index = IndexOf(window, lost);
  if (index == kNone || !ArrowsReachCells(window)) return 0;
  const CellGroup group = CellGroupAt(window, index);
  return group.Empty() ? 0 : GroupEntry(window, group);
}

void FollowDateText(Window& window) {
  const Control* cell = FocusedCell(window);
  if (cell == nullptr) return;
  if (const ControlNumber dated = CellShowing(window, CellGroupAt(window, IndexOf(window, *cell)), DayOfDateText(window)))
    window.focus = dated;
}

// Days move by position in the group, so the next day from the end of one row is the start of the
// row below; weeks move by coordinates.
ControlNumber CellTowards(const Window& window, const Control& cell, CellMove move) {
  const size_t index = IndexOf(window, cell);
  if (index == kNone) return 0;
  const CellGroup group = CellGroupAt(window, index);
  if (group.Empty()) return 0;
  size_t target = kNone;
  if (move == CellMove::PreviousDay) {
    if (index > group.first) target = index - 1;
  } else if (move == CellMove::NextDay) {
    if (index + 1 < group.end) target = index + 1;
  } else {
    // The nearest cell of the same column in the row above or below.
    const bool up = move == CellMove::PreviousWeek;
    for (size_t i = group.first; i < group.end; ++i) {
      const Control& candidate = window.controls[i];
      if (candidate.x != cell.x || (up ? candidate.y >= cell.y : candidate.y <= cell.y)) continue;
      // Keeps the closest row: going up from y 52 with candidates at 20 and 36, 36 wins.
      if (target == kNone || (up ? candidate.y > window.controls[target].y : candidate.y < window.controls[target].y))
        target = i;
    }
  }
  // A target that takes no input ends the move; the cell beyond it is not tried.
  if (target == kNone || !TakesInput(window.controls[target])) return 0;
  return window.controls[target].number;
}

const Control* FocusedCell(const Window& window) {
  const Control* focused = FindControl(window, window.focus);
  return focused != nullptr && TakesCellFocus(window, *focused) ? focused : nullptr;
}

// The region need not belong to a group. IsCellAt has to come first, as it rules out kNone for
// both subscripts.
const Control* CellText(const Window& window, const Control& cell) {
  const size_t index = IndexOf(window, cell);
  if (!IsCellAt(window, index)) return nullptr;
  return &window.controls[TextBeneath(window, index)];
}

}  // namespace cwrun
