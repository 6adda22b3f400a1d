#include "runtime/windows/window_model.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "runtime/base/code_page.h"
#include "runtime/base/window_text.h"
#include "runtime/services/pictures.h"
#include "runtime/windows/cell_groups.h"

namespace cwrun {

// Has to run again when a control gets another number while the count stays the same: FindControl
// takes an empty slot as proof that the number does not exist, and would not find the control
// under its new number.
void IndexControls(Window& window) {
  window.controlIndex.clear();
  window.indexedControls = 0;
  // Positions are stored as int16_t, so a window with more controls than that stays unindexed; the
  // zero in `indexedControls` sends FindControl to the search.
  if (window.controls.empty() || window.controls.size() > static_cast<size_t>(INT16_MAX)) return;
  ControlNumber highest = 0;
  for (const Control& control : window.controls)
    if (control.number > 0 && control.number <= kMaxIndexedNumber) highest = std::max(highest, control.number);
  // One slot for each number up to the highest, with slot 0 unused: numbers 3 and 7 give 8 slots,
  // and all but those two hold -1.
  window.controlIndex.assign(static_cast<size_t>(highest) + 1, -1);
  for (size_t i = window.controls.size(); i-- > 0;) {  // the first of a number wins
    const ControlNumber number = window.controls[i].number;
    if (number > 0 && number <= kMaxIndexedNumber) window.controlIndex[number] = static_cast<int16_t>(i);
  }
  window.indexedControls = window.controls.size();
}

Control* SearchControls(Window& window, ControlNumber number) {
  if (number == 0) return nullptr;  // 0 names the window; unnumbered texts cannot be addressed
  for (Control& control : window.controls)
    if (control.number == number) return &control;
  return nullptr;
}

bool TakesClicks(const Control& control) {
  return control.kind == ControlKind::Region || control.kind == ControlKind::Button ||
         control.kind == ControlKind::Spin;
}

bool TakesFocus(const Control& control) {
  return control.kind == ControlKind::Button || control.kind == ControlKind::Spin;
}

bool TakesInput(const Control& control) { return control.visible && control.enabled; }

// An unnumbered control cannot hold the focus, because a focus of 0 means that no control has it.
bool CanTakeFocus(const Control& control) { return TakesInput(control) && control.number != 0 && TakesFocus(control); }

namespace {

// What the focus lands on when Tab comes to the control at `index`: the
// control itself, or a cell of the group it starts (forward) or ends.
ControlNumber FocusStopAt(const Window& window, size_t index, bool forward) {
  const Control& control = window.controls[index];
  if (CanTakeFocus(control)) return control.number;
  return CellGroupStop(window, index, forward);
}

}  // namespace

ControlNumber FirstFocusable(const Window& window) {
  for (size_t i = 0; i < window.controls.size(); ++i)
    if (const ControlNumber stop = FocusStopAt(window, i, true)) return stop;
  return 0;
}

ControlNumber NextFocusable(const Window& window, bool forward) {
  const auto& controls = window.controls;
  const size_t count = controls.size();
  if (count == 0) return 0;
  const auto current = std::find_if(controls.begin(), controls.end(),
                                    [&](const Control& control) { return control.number == window.focus; });
  // With no focus, forward begins at the first control and backward at the last.
  size_t start = current != controls.end() ? static_cast<size_t>(current - controls.begin())
                 : forward                 ? count - 1
                                           : 0;
  // From a focused cell the search starts at its group's edge: the group is one stop.
  if (current != controls.end()) {
    if (const CellGroup group = CellGroupAt(window, start); !group.Empty()) start = forward ? group.end - 1 : group.first;
  }
  for (size_t i = 1; i <= count; ++i) {
    const size_t index = forward ? (start + i) % count : (start + count - i) % count;
    if (const ControlNumber stop = FocusStopAt(window, index, forward)) return stop;
  }
  return 0;
}

namespace {

// A UTF-8 text cut to its storage may end inside a character: that part is
// not shown.
size_t WholeCharacters(std::string_view text) {
  if (!WindowTextsAreUtf8()) return text.size();
  for (size_t back = 1; back <= 4 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;
    char32_t ignored;
    const std::string_view last = text.substr(text.size() - back);
    return byte < 0x80 || DecodeUtf8(last, ignored) == last.size() ? text.size() : text.size() - back;
  }
  return text.size();
}

// What the control shows for its value now, as a view into the variable or
// into `scratch`.
std::string_view ShownValue(const Control& control, const ParsedPicture& picture, std::string& scratch) {
  if (!control.binding || control.binding->address == nullptr) return {};
  const BoundVariable& variable = *control.binding;
  if (variable.type == VariableType::Number) {
    int32_t value = 0;
    std::memcpy(&value, variable.address, sizeof value);
    return scratch = FormatNumber(value, picture);
  }
  const std::string_view shown =
      FormatTextView(std::string_view(static_cast<const char*>(variable.address), variable.size), picture, scratch);
  return shown.substr(0, WholeCharacters(shown));
}

}  // namespace

std::string FormatBoundValue(const Control& control) {
  std::string scratch;
  return std::string(ShownValue(control, ParsePicture(control.picture), scratch));
}

std::string ShownText(const Control& control) {
  // Typed digits come before the bound value, so a refresh during typing does not replace what the
  // user sees.
  if (control.typing) return control.typed;
  if (control.binding) return control.shown;
  switch (control.kind) {
    case ControlKind::Text:
    case ControlKind::Button:
    case ControlKind::Image:
      return control.text;
    default:
      return {};
  }
}

bool RefreshBoundControls(Window& window) {
  bool changed = false, dateChanged = false;
  std::string scratch;
  for (Control& control : window.controls) {
    if (!control.binding) continue;
    const ParsedPicture picture = ParsePicture(control.picture);
    const std::string_view now = ShownValue(control, picture, scratch);
    if (now == control.shown) continue;
    control.shown.assign(now);
    changed = true;
    dateChanged = dateChanged || picture.kind == PictureKind::Date;
  }
  if (dateChanged) FollowDateText(window);
  if (changed) ++window.revision;
  return changed;
}

}  // namespace cwrun
