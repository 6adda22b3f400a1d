#include "runtime/window_model.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "runtime/pictures.h"

namespace cwrun {

namespace {

constexpr ControlNumber kMaxIndexedNumber = 1024;

}  // namespace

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

Control* FindControl(Window& window, ControlNumber number) {
  if (number == 0) return nullptr;  // 0 names the window; unnumbered texts cannot be addressed
  if (number > 0 && number <= kMaxIndexedNumber && window.indexedControls != 0 &&
      window.indexedControls == window.controls.size()) {
    if (static_cast<size_t>(number) >= window.controlIndex.size()) return nullptr;
    const int16_t at = window.controlIndex[number];
    if (at < 0) return nullptr;
    if (window.controls[at].number == number) return &window.controls[at];
  }
  for (Control& control : window.controls)
    if (control.number == number) return &control;
  return nullptr;
}

const Control* FindControl(const Window& window, ControlNumber number) {
  return FindControl(const_cast<Window&>(window), number);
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

std::string FormatBoundValue(const Control& control, const ParsedPicture& picture) {
  if (!control.binding || control.binding->address == nullptr) return {};
  const BoundVariable& variable = *control.binding;
  if (variable.type == VariableType::Number) {
    int32_t value = 0;
    std::memcpy(&value, variable.address, sizeof value);
    return FormatNumber(value, picture);
  }
  return FormatText(std::string_view(static_cast<const char*>(variable.address), variable.size), picture);
}

}  // namespace

std::string FormatBoundValue(const Control& control) { return FormatBoundValue(control, ParsePicture(control.picture)); }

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

// Bound texts and pictures are a few bytes: a loop beats a call to memcmp.
bool SameBytes(const char* a, const char* b, size_t size) {
  for (size_t i = 0; i < size; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Formatting is a function of the type, the bytes and the picture alone.
bool UnchangedSinceRefresh(const Control& control) {
  const BoundVariable& variable = *control.binding;
  if (!control.refreshed || variable.address == nullptr) return false;
  if (variable.type != control.refreshedType || variable.size != control.refreshedBytes.size()) return false;
  if (control.picture.size() != control.refreshedPicture.size()) return false;
  return SameBytes(static_cast<const char*>(variable.address), control.refreshedBytes.data(), variable.size) &&
         SameBytes(control.picture.data(), control.refreshedPicture.data(), control.picture.size());
}

void NoteRefreshed(Control& control, const ParsedPicture& picture) {
  const BoundVariable& variable = *control.binding;
  control.refreshed = variable.address != nullptr;
  if (!control.refreshed) return;
  control.refreshedType = variable.type;
  control.refreshedBytes.assign(static_cast<const char*>(variable.address), variable.size);
  control.refreshedPicture = control.picture;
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

// True when what the control shows changed.
bool RefreshBoundControl(Control& control) {
  if (UnchangedSinceRefresh(control)) return false;
  // Most refreshes follow a new value under the same picture.
  const bool samePicture = control.refreshed && control.picture == control.refreshedPicture;
  const ParsedPicture picture = samePicture ? control.refreshedParse : ParsePicture(control.picture);
  std::string now = FormatBoundValue(control, picture);
  NoteRefreshed(control, picture);
  if (now == control.shown) return false;
  control.shown = std::move(now);
  return true;
}

}  // namespace

bool RefreshBoundControls(Window& window) {
  bool changed = false;
  if (window.listedControls != 0 && window.listedControls == window.controls.size()) {
    for (const uint16_t at : window.boundControls)
      if (window.controls[at].binding && RefreshBoundControl(window.controls[at])) changed = true;
  } else {
    for (Control& control : window.controls)
      if (control.binding && RefreshBoundControl(control)) changed = true;
  }
  if (changed) ++window.revision;
  return changed;
}

}  // namespace cwrun
