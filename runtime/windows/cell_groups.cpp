#include "runtime/windows/cell_groups.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "runtime/services/dates.h"
#include "runtime/services/pictures.h"

namespace cwrun {
namespace {

constexpr size_t kNone = static_cast<size_t>(-1);
constexpr KeyCode kArrowKeys[] = {kKeyLeft, kKeyUp, kKeyRight, kKeyDown};

bool SamePlace(const Control& a, const Control& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The bound text beneath the region at `index`, the nearest below it in chain order.
size_t TextBeneath(const Window& window, size_t index) {
  const Control& region = window.controls[index];
  for (size_t i = index; i-- > 0;) {
    const Control& candidate = window.controls[i];
    if (candidate.kind == ControlKind::BoundText && candidate.binding && SamePlace(candidate, region)) return i;
  }
  return kNone;
}

bool IsCellAt(const Window& window, size_t index) {
  if (index >= window.controls.size()) return false;
  const Control& control = window.controls[index];
  return control.kind == ControlKind::Region && control.number != 0 && TextBeneath(window, index) != kNone;
}

bool ArrowsReachCells(const Window& window) {
  const auto& alerted = window.loop.alertedKeys;
  return std::none_of(std::begin(kArrowKeys), std::end(kArrowKeys), [&](KeyCode key) {
    return std::find(alerted.begin(), alerted.end(), key) != alerted.end();
  });
}

size_t IndexOf(const Window& window, const Control& control) {
  const Control* data = window.controls.data();
  if (&control < data || &control >= data + window.controls.size()) return kNone;
  return static_cast<size_t>(&control - data);
}

// The whole number a day text starts with; -1 for none.
int32_t DayShownBy(const Control& text) {
  const std::string shown = FormatBoundValue(text);
  const size_t start = shown.find_first_not_of(' ');
  if (start == std::string::npos) return -1;
  int32_t day = -1;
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
    return IsDateInRange(date) ? DayOf(date) : 0;
  }
  return 0;
}

ControlNumber GroupEntry(const Window& window, const CellGroup& group) {
  const int32_t day = DayOfDateText(window);
  const Control* firstTaking = nullptr;
  for (size_t i = group.first; i < group.end; ++i) {
    const Control& cell = window.controls[i];
    if (!TakesInput(cell)) continue;
    if (firstTaking == nullptr) firstTaking = &cell;
    if (day > 0 && DayShownBy(window.controls[TextBeneath(window, i)]) == day) return cell.number;
  }
  return firstTaking != nullptr ? firstTaking->number : 0;
}

}  // namespace

CellGroup CellGroupAt(const Window& window, size_t index) {
  if (!IsCellAt(window, index)) return {};
  size_t first = index, end = index + 1;
  while (first > 0 && IsCellAt(window, first - 1)) --first;
  while (IsCellAt(window, end)) ++end;
  if (end - first < 2) return {};
  return {first, end};
}

bool TakesCellFocus(const Window& window, const Control& control) {
  if (!TakesInput(control) || !ArrowsReachCells(window)) return false;
  const size_t index = IndexOf(window, control);
  return index != kNone && !CellGroupAt(window, index).Empty();
}

ControlNumber CellGroupStop(const Window& window, size_t index, bool forward) {
  if (index >= window.controls.size() || window.controls[index].kind != ControlKind::Region) return 0;
  if (!ArrowsReachCells(window)) return 0;
  const CellGroup group = CellGroupAt(window, index);
  if (group.Empty() || index != (forward ? group.first : group.end - 1)) return 0;
  return GroupEntry(window, group);
}

ControlNumber CellAfterLoss(const Window& window, const Control& lost) {
  const size_t index = IndexOf(window, lost);
  if (index == kNone || !ArrowsReachCells(window)) return 0;
  const CellGroup group = CellGroupAt(window, index);
  return group.Empty() ? 0 : GroupEntry(window, group);
}

void FollowDateText(Window& window) {
  const Control* cell = FocusedCell(window);
  if (cell == nullptr) return;
  const int32_t day = DayOfDateText(window);
  const CellGroup group = CellGroupAt(window, IndexOf(window, *cell));
  for (size_t i = group.first; i < group.end && day > 0; ++i) {
    const Control& candidate = window.controls[i];
    if (TakesInput(candidate) && DayShownBy(window.controls[TextBeneath(window, i)]) == day) {
      window.focus = candidate.number;
      return;
    }
  }
}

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
      if (target == kNone || (up ? candidate.y > window.controls[target].y : candidate.y < window.controls[target].y))
        target = i;
    }
  }
  if (target == kNone || !TakesInput(window.controls[target])) return 0;
  return window.controls[target].number;
}

const Control* FocusedCell(const Window& window) {
  const Control* focused = FindControl(window, window.focus);
  return focused != nullptr && TakesCellFocus(window, *focused) ? focused : nullptr;
}

const Control* CellText(const Window& window, const Control& cell) {
  const size_t index = IndexOf(window, cell);
  if (!IsCellAt(window, index)) return nullptr;
  return &window.controls[TextBeneath(window, index)];
}

}  // namespace cwrun
