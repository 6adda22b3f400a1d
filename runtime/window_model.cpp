#include "runtime/window_model.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "runtime/pictures.h"

namespace cwrun {

void IndexControls(Window& window) {
  window.controlIndex.clear();
  window.indexedControls = 0;
  if (window.controls.empty() || window.controls.size() > static_cast<size_t>(INT16_MAX)) return;
  ControlNumber highest = 0;
  for (const Control& control : window.controls)
    if (control.number > 0 && control.number <= kMaxIndexedNumber) highest = std::max(highest, control.number);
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

bool CanTakeFocus(const Control& control) {
  return control.visible && control.enabled && control.number != 0 && TakesFocus(control);
}

namespace {

// What the control shows for its value now, as a view into the variable or
// into `scratch`.
std::string_view ShownValue(const Control& control, const ParsedPicture& picture, std::string& scratch) {
  if (!control.binding || control.binding->address == nullptr) return {};
  const BoundVariable& variable = *control.binding;
  if (variable.type == VariableType::Number) {
    int32_t value = 0;
    std::memcpy(&value, variable.address, sizeof value);
    return FormatNumberView(value, picture, scratch);
  }
  return FormatTextView(std::string_view(static_cast<const char*>(variable.address), variable.size), picture, scratch);
}

}  // namespace

std::string FormatBoundValue(const Control& control) {
  std::string scratch;
  return std::string(ShownValue(control, ParsePicture(control.picture), scratch));
}

std::string ShownText(const Control& control) {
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

namespace {

template <class Word>
[[gnu::always_inline]] inline Word Load(const char* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Bound texts and pictures are a few bytes: two loads that may overlap beat a
// loop or a call to memcmp. Reads exactly `size` bytes of each.
[[gnu::always_inline]] inline bool SameBytes(const char* a, const char* b, size_t size) {
  if (size >= 8) {
    for (size_t at = 0; at + 8 < size; at += 8)
      if (Load<uint64_t>(a + at) != Load<uint64_t>(b + at)) return false;
    return Load<uint64_t>(a + size - 8) == Load<uint64_t>(b + size - 8);
  }
  if (size >= 4) return Load<uint32_t>(a) == Load<uint32_t>(b) && Load<uint32_t>(a + size - 4) == Load<uint32_t>(b + size - 4);
  if (size >= 2) return Load<uint16_t>(a) == Load<uint16_t>(b) && Load<uint16_t>(a + size - 2) == Load<uint16_t>(b + size - 2);
  return size == 0 || a[0] == b[0];
}

// Formatting is a function of the type, the bytes and the picture alone.
[[gnu::always_inline]] inline bool UnchangedSinceRefresh(const Control& control) {
  const BoundVariable& variable = *control.binding;
  if (!control.refreshed || variable.address == nullptr) return false;
  if (variable.type != control.refreshedType || variable.size != control.refreshedSize) return false;
  if (control.picture.size() != control.refreshedPictureSize) return false;
  return SameBytes(static_cast<const char*>(variable.address), control.refreshedBytes, variable.size) &&
         SameBytes(control.picture.data(), control.refreshedPicture, control.picture.size());
}

// Only values and pictures short enough to keep are kept; the others are
// formatted again on every refresh.
void NoteRefreshed(Control& control, const ParsedPicture& picture) {
  const BoundVariable& variable = *control.binding;
  control.refreshed =
      variable.address != nullptr && variable.size <= kKeptBytes && control.picture.size() <= kKeptPicture;
  if (!control.refreshed) return;
  control.refreshedType = variable.type;
  control.refreshedSize = static_cast<uint8_t>(variable.size);
  std::memcpy(control.refreshedBytes, variable.address, variable.size);
  control.refreshedPictureSize = static_cast<uint8_t>(control.picture.size());
  std::memcpy(control.refreshedPicture, control.picture.data(), control.picture.size());
  control.refreshedParse = picture;
}

}  // namespace

void ListBoundControls(Window& window) {
  window.boundControls.clear();
  window.listedControls = 0;
  if (window.controls.empty() || window.controls.size() > UINT16_MAX) return;
  for (size_t i = 0; i < window.controls.size(); ++i)
    if (window.controls[i].binding) window.boundControls.push_back(static_cast<uint16_t>(i));
  window.listedControls = window.controls.size();
}

namespace {

// True when what the control shows changed. Formatted straight into `shown`:
// most values fit a view of their own bytes or a short scratch text. Out of
// line, so that the loop over unchanged controls stays small.
[[gnu::noinline]] bool Reformat(Control& control) {
  // Most refreshes follow a new value under the same picture.
  const bool samePicture = control.refreshed && control.picture.size() == control.refreshedPictureSize &&
                           SameBytes(control.picture.data(), control.refreshedPicture, control.picture.size());
  const ParsedPicture picture = samePicture ? control.refreshedParse : ParsePicture(control.picture);
  std::string scratch;
  const std::string_view now = ShownValue(control, picture, scratch);
  NoteRefreshed(control, picture);
  if (now == control.shown) return false;
  control.shown.assign(now);
  return true;
}

}  // namespace

bool RefreshBoundControls(Window& window) {
  bool changed = false;
  if (window.listedControls != 0 && window.listedControls == window.controls.size()) {
    for (const uint16_t at : window.boundControls) {
      Control& control = window.controls[at];
      if (control.binding && !UnchangedSinceRefresh(control) && Reformat(control)) changed = true;
    }
  } else {
    for (Control& control : window.controls)
      if (control.binding && !UnchangedSinceRefresh(control) && Reformat(control)) changed = true;
  }
  if (changed) ++window.revision;
  return changed;
}

}  // namespace cwrun
