// Properties of a window (control 0) and its controls, as texts.
#include <charconv>
#include <optional>

#include "runtime/base/text.h"
#include "runtime/windows/windows.h"

namespace cwrun {
namespace {

// The whole text has to be one decimal int32_t once the blanks around it are gone. An empty text,
// a value out of range or anything left after the digits gives nullopt: " 12" is 12, while "12a",
// "1 2" and "+5" are refused.
std::optional<int32_t> ParseNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  text = TrimTrailing(text);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string GetWindowProperty(const Window& window, int32_t property) {
  switch (property) {
    case kPropertyText: return window.title.value_or("");
    // A position that was not given reads as an empty text, so that the marker value never reaches
    // the caller as a number.
    case kPropertyX: return window.x == kNotGiven ? "" : NumberText(window.x);
    case kPropertyY: return window.y == kNotGiven ? "" : NumberText(window.y);
    case kPropertyStatusText: return window.status;
    default: return {};
  }
}

std::string GetControlProperty(const Control& control, int32_t property) {
  switch (property) {
    // For a bound control the text property is its picture, not the value it shows;
    // SetControlProperty writes the same field, so reading and writing agree.
    case kPropertyText: return control.binding ? control.picture : control.text;
    case kPropertyX: return NumberText(control.x);
    case kPropertyY: return NumberText(control.y);
    case kPropertyTextColour: return NumberText(control.textColour);
    case kPropertyMarkColour: return NumberText(control.markColour);
    default: return {};
  }
}

bool SetWindowProperty(Window& window, int32_t property, std::string_view value) {
  switch (property) {
    case kPropertyText: window.title = std::string(value); return true;
    case kPropertyStatusText: window.status = std::string(value); return true;
    default: return false;  // the window's position is the driver's once it is open
  }
}

// Leaves the target as it was when the text is no number; the false then keeps SetProperty from
// bumping the revision.
bool SetNumber(int32_t& target, std::string_view value) {
  const auto number = ParseNumber(value);
  if (!number) return false;
  target = *number;
  return true;
}

// The field behind a control's number property; null for the window and for texts.
int32_t* NumberField(Window& window, ControlNumber number, int32_t property) {
  if (number == 0) return nullptr;
  Control* control = FindControl(window, number);
  if (control == nullptr) return nullptr;
  switch (property) {
    case kPropertyX: return &control->x;
    case kPropertyY: return &control->y;
    case kPropertyTextColour: return &control->textColour;
    case kPropertyMarkColour: return &control->markColour;
    default: return nullptr;
  }
}

bool SetControlProperty(Control& control, int32_t property, std::string_view value) {
  switch (property) {
    case kPropertyText:
      if (control.binding) {
        control.picture = std::string(value);
        // Formatted again at once, because the shown text depends on the picture; otherwise the
        // old format would stay until the next refresh.
        control.shown = FormatBoundValue(control);
        return true;
      }
      if (control.kind == ControlKind::Text || control.kind == ControlKind::Button) {
        control.text = std::string(value);
        return true;
      }
      // The other unbound kinds refuse a text, so an image keeps the file name it was built with.
      return false;
    case kPropertyX: return SetNumber(control.x, value);
    case kPropertyY: return SetNumber(control.y, value);
    case kPropertyTextColour: return SetNumber(control.textColour, value);
    case kPropertyMarkColour: return SetNumber(control.markColour, value);
    default: return false;
  }
}

}  // namespace

std::string GetProperty(WindowReference reference, ControlNumber number, int32_t property) {
  const Window* window = FindWindow(reference);
  if (window == nullptr) return {};
  if (number == 0) return GetWindowProperty(*window, property);
  const Control* control = FindControl(*window, number);
  return control == nullptr ? std::string() : GetControlProperty(*control, property);
}

// An unknown window, control or property and a value that does not parse are all dropped without
// an error. An accepted write bumps the revision even when the new value equals the old one.
void SetProperty(WindowReference reference, ControlNumber number, int32_t property, std::string_view value) {
  Window* window = FindWindow(reference);
  if (window == nullptr) return;
  bool changed = false;
  if (number == 0) {
    changed = SetWindowProperty(*window, property, value);
  } else if (Control* control = FindControl(*window, number)) {
    changed = SetControlProperty(*control, property, value);
  }
  if (changed) ++window->revision;
}

namespace {

void SetPropertyAsText(WindowReference reference, ControlNumber number, int32_t property, int32_t value) {
  // Sixteen characters hold every int32_t: the longest, -2147483648, takes 11, so to_chars cannot
  // run out of room here.
  char digits[16];
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  SetProperty(reference, number, property, std::string_view(digits, static_cast<size_t>(written.ptr - digits)));
}

}  // namespace

// The same as writing the number's text, without the round trip through it.
void SetProperty(WindowReference reference, ControlNumber number, int32_t property, int32_t value) {
  Window* window = FindWindow(reference);
  if (window == nullptr) return;
  // Only the number fields of a control are written directly. The rest, the window's own
  // properties included, takes the text path, so writing 5 to the text property of a constant text
  // makes it show "5".
  if (int32_t* field = NumberField(*window, number, property)) {
    *field = value;
    ++window->revision;
    return;
  }
  SetPropertyAsText(reference, number, property, value);
}

}  // namespace cwrun
