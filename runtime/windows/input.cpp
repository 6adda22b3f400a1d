// Input handling for every driver: what a click, a key or a close request does
// to a window, and which events it raises.
#include "runtime/windows/input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

#include "runtime/services/pictures.h"
#include "runtime/windows/cell_groups.h"

namespace cwrun {
namespace {

constexpr double kSpinArrowWidth = 8;  // dialog units; narrower spins give the arrows half

void Raise(Window& window, int32_t code, ControlNumber eventControl, ControlNumber accepted, KeyCode key) {
  window.loop.pending.push_back({code, eventControl, accepted, key});
}

bool Inside(const Control& control, double x, double y) {
  return x >= control.x && x < control.x + control.width && y >= control.y && y < control.y + control.height;
}

// The gate before dispatch: input reaches a control only through Receiver
// or FirstReceiver, so hidden and disabled controls drop it here and no handler
// checks again.
Control* Receiver(Window& window, ControlNumber number) {
  Control* control = FindControl(window, number);
  return control != nullptr && TakesInput(*control) ? control : nullptr;
}
const Control* Receiver(const Window& window, ControlNumber number) {
  return Receiver(const_cast<Window&>(window), number);
}
// The first control that takes input and matches, in chain order or, for a
// hit test, from the topmost down.
enum class Order { Chain, TopFirst };
template <class WindowType, class Matches>
auto* FirstReceiver(WindowType& window, Matches matches, Order order = Order::Chain) {
  using ControlType = std::remove_reference_t<decltype(window.controls.front())>;
  const size_t count = window.controls.size();
  for (size_t i = 0; i < count; ++i) {
    ControlType& control = window.controls[order == Order::TopFirst ? count - 1 - i : i];
    if (TakesInput(control) && matches(control)) return &control;
  }
  return static_cast<ControlType*>(nullptr);
}

Control* NumberSpin(Window& window, ControlNumber number) {
  Control* spin = Receiver(window, number);
  if (spin == nullptr || spin->kind != ControlKind::Spin) return nullptr;
  if (!spin->binding || spin->binding->type != VariableType::Number || spin->binding->address == nullptr)
    return nullptr;
  return spin;
}

int32_t ReadValue(const Control& spin) {
  int32_t value = 0;
  std::memcpy(&value, spin.binding->address, sizeof value);
  return value;
}

void StoreValue(Window& window, Control& spin, int64_t value) {
  const auto stored = static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
  std::memcpy(spin.binding->address, &stored, sizeof stored);
  spin.shown = FormatBoundValue(spin);
  ++window.revision;
}

size_t DigitsAllowed(const Control& spin) { return std::max<size_t>(1, PictureWidth(spin.picture)); }

void StopTyping(Window& window, Control& spin) {
  spin.typing = false;
  spin.typed.clear();
  ++window.revision;
}

// Parses what was typed, clamps it into the spin's range and stores it. An
// empty entry restores the shown value and accepts nothing.
bool AcceptTyped(Window& window, Control& spin, KeyCode key) {
  if (!spin.typing) return false;
  const std::string typed = spin.typed;
  StopTyping(window, spin);
  if (typed.empty() || !spin.binding) return false;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
  if (error != std::errc() || end != typed.data() + typed.size()) return false;
  const double low = std::min(spin.low, spin.high), high = std::max(spin.low, spin.high);
  value = std::clamp<int64_t>(value, static_cast<int64_t>(std::ceil(low)), static_cast<int64_t>(std::floor(high)));
  StoreValue(window, spin, value);
  Raise(window, kEventAccepted, spin.number, spin.number, key);
  return true;
}

void AcceptFocused(Window& window, KeyCode key) {
  if (Control* focused = FindControl(window, window.focus); focused != nullptr && focused->kind == ControlKind::Spin)
    AcceptTyped(window, *focused, key);
}

// A value typed and not yet accepted counts: it is accepted first, and the
// step goes from it.
void StepSpin(Window& window, Control& spin, bool up, KeyCode key) {
  AcceptFocused(window, key);
  if (spin.typing) AcceptTyped(window, spin, key);
  const double delta = up ? spin.step : -spin.step;
  const double value = static_cast<double>(ReadValue(spin));
  const double low = std::min(spin.low, spin.high), high = std::max(spin.low, spin.high);
  double next = value + delta;
  // An arrow never moves a value against its own direction. From a value the
  // program put outside the range, the arrow that points into it brings the
  // value to the nearest limit and the other does nothing; inside the range,
  // stepping stops at the limits.
  if (value < low)
    next = delta > 0 ? low : value;
  else if (value > high)
    next = delta < 0 ? high : value;
  else if (next < low || next > high)
    return;
  if (delta == 0 || next == value) return;
  StoreValue(window, spin, std::llround(next));
  Raise(window, kEventNewSelection, spin.number, 0, key);
}

// What a click on a region raises; `key` 1 for a click, 5 for a double click.
void ClickRegion(Window& window, const Control& region, KeyCode key) {
  Raise(window, kEventAccepted, region.number, region.number, key);
}

void PressButton(Window& window, const Control& button, KeyCode key) {
  Raise(window, kEventAccepted, button.number, button.number, key);
}

const Control* ButtonWithKey(const Window& window, KeyCode code) {
  return FirstReceiver(window, [code](const Control& control) {
    return control.kind == ControlKind::Button && control.keyCode != 0 && control.keyCode == code;
  });
}

const Control* DefaultButton(const Window& window) {
  return FirstReceiver(window, [](const Control& control) { return control.kind == ControlKind::Button && control.isDefault; });
}

const Control* FocusedButton(const Window& window) {
  const Control* focused = Receiver(window, window.focus);
  return focused != nullptr && focused->kind == ControlKind::Button ? focused : nullptr;
}

// Space presses only a focused button; a key a button holds presses that one.
const Control* ButtonForKey(const Window& window, KeyCode code) {
  if (code == kKeyEnter) return EnterButton(window);
  if (code == kKeySpace)
    if (const Control* focused = FocusedButton(window)) return focused;
  return ButtonWithKey(window, code);
}

bool IsAlerted(const Window& window, KeyCode code) {
  const auto& keys = window.loop.alertedKeys;
  return std::find(keys.begin(), keys.end(), code) != keys.end();
}

void TypeDigit(Window& window, Control& spin, char digit) {
  if (!spin.typing) {
    spin.typing = true;
    spin.typed.clear();
  }
  if (spin.typed.size() < DigitsAllowed(spin)) spin.typed.push_back(digit);
  ++window.revision;
}

// Space and Enter on a focused cell give what a click and a double click on
// it give; the arrows move the focus from cell to cell.
bool CellKey(Window& window, KeyCode code) {
  const Control* cell = FocusedCell(window);
  if (cell == nullptr) return false;
  CellMove move;
  switch (code) {
    case kKeySpace:
      ClickRegion(window, *cell, kKeyMouseLeft);
      return true;
    case kKeyEnter:
      ClickRegion(window, *cell, kKeyMouseLeft);
      ClickRegion(window, *cell, kKeyDoubleClick);
      return true;
    case kKeyLeft: move = CellMove::PreviousDay; break;
    case kKeyRight: move = CellMove::NextDay; break;
    case kKeyUp: move = CellMove::PreviousWeek; break;
    case kKeyDown: move = CellMove::NextWeek; break;
    default:
      return false;
  }
  if (const ControlNumber to = CellTowards(window, *cell, move)) MoveFocus(window, to, code);
  return true;
}

// Keys that no alert claimed and no button holds.
void DefaultKeyHandling(Window& window, KeyCode key, KeyModifiers modifiers) {
  Control* spin = NumberSpin(window, window.focus);
  if (modifiers.ctrl) return;
  if (key == kKeyEscape) {
    Raise(window, kEventCloseWindow, 0, 0, kKeyEscape);
  } else if (key == kKeyTab) {
    if (const ControlNumber next = NextFocusable(window, !modifiers.shift)) MoveFocus(window, next, kKeyTab);
  } else if (key >= kKeyDigit0 && key <= kKeyDigit0 + 9) {
    if (spin != nullptr) TypeDigit(window, *spin, static_cast<char>(key));
  } else if (key == kKeyBackspace) {
    if (spin != nullptr && spin->typing && !spin->typed.empty()) {
      spin->typed.pop_back();
      ++window.revision;
    }
  } else if (key == kKeyUp || key == kKeyDown) {
    if (spin != nullptr) StepSpin(window, *spin, key == kKeyUp, key);
  }
}

}  // namespace

SpinArrows SpinArrowsOf(const Control& spin) {
  const double width = std::min(kSpinArrowWidth, spin.width / 2.0);
  const double height = spin.height / 2.0;
  return {spin.x + spin.width - width, width, static_cast<double>(spin.y), spin.y + height, height};
}

ArrowHit SpinArrowAt(Window& window, double x, double y) {
  const Control* control = HitTest(window, x, y);
  if (control == nullptr || control->kind != ControlKind::Spin) return {};
  const SpinArrows arrows = SpinArrowsOf(*control);
  if (x < arrows.x) return {};
  return {control->number, y < arrows.downY};
}

const Control* EnterButton(const Window& window) {
  if (FocusedCell(window) != nullptr) return nullptr;  // Enter chooses the cell
  if (const Control* focused = FocusedButton(window)) return focused;
  if (const Control* holder = ButtonWithKey(window, kKeyEnter)) return holder;
  return DefaultButton(window);
}

Control* HitTest(Window& window, double x, double y) {
  return FirstReceiver(
      window, [x, y](const Control& control) { return TakesClicks(control) && Inside(control, x, y); }, Order::TopFirst);
}

void MoveFocus(Window& window, ControlNumber to, KeyCode key) {
  if (to == window.focus) return;
  AcceptFocused(window, key);
  window.focus = to;
  ++window.revision;
}

void InputMouseDown(Window& window, double x, double y, int clickCount) {
  Control* target = HitTest(window, x, y);
  if (target == nullptr) return;
  const KeyCode key = clickCount >= 2 ? kKeyDoubleClick : kKeyMouseLeft;
  switch (target->kind) {
    case ControlKind::Region:
      if (TakesCellFocus(window, *target))
        MoveFocus(window, target->number, kKeyMouseLeft);
      else
        AcceptFocused(window, kKeyMouseLeft);
      ClickRegion(window, *target, key);
      break;
    case ControlKind::Button:
      MoveFocus(window, target->number, kKeyMouseLeft);
      target->pressed = true;
      window.pressedButton = target->number;
      ++window.revision;
      break;
    case ControlKind::Spin: {
      const ArrowHit arrow = SpinArrowAt(window, x, y);
      MoveFocus(window, target->number, kKeyMouseLeft);
      if (arrow.spin == target->number) InputSpinArrow(window, arrow.spin, arrow.up);
      break;
    }
    default:
      break;
  }
}

void InputMouseUp(Window& window, double x, double y) {
  const ControlNumber pressed = std::exchange(window.pressedButton, 0);
  Control* button = FindControl(window, pressed);
  if (button == nullptr) return;
  button->pressed = false;  // released whether or not it still takes input
  ++window.revision;
  if (Receiver(window, pressed) == button && Inside(*button, x, y)) PressButton(window, *button, kKeyMouseLeft);
}

void InputClickCentre(Window& window, const Control& control, int clickCount) {
  const double x = control.x + control.width / 2.0;
  const double y = control.y + control.height / 2.0;
  InputMouseDown(window, x, y, clickCount);
  InputMouseUp(window, x, y);
}

void InputKey(Window& window, KeyCode key, KeyModifiers modifiers) {
  const KeyCode code = key + (modifiers.ctrl ? kKeyModifier : 0);
  if (IsAlerted(window, code)) {
    // The procedure works from a typed value, as an arrow of the spin does.
    AcceptFocused(window, code);
    Raise(window, kEventKeyPressed, window.focus, 0, code);
    return;
  }
  if (CellKey(window, code)) return;
  const Control* button = ButtonForKey(window, code);
  if (code == kKeyEnter || button != nullptr) AcceptFocused(window, code);
  if (button != nullptr) {
    PressButton(window, *button, code);
    return;
  }
  if (code != kKeyEnter) DefaultKeyHandling(window, key, modifiers);
}

// The wheel turns the spin under the pointer, one arrow press a notch, and
// moves no focus. The procedure sees the steps only after the last of them
// (a month carried past 13 would stick there), so drivers pass one notch a
// call where they can.
void InputWheel(Window& window, double x, double y, int notches) {
  Control* target = HitTest(window, x, y);
  if (target == nullptr || target->kind != ControlKind::Spin || notches == 0) return;
  const bool up = notches > 0;
  for (int left = notches; left != 0; left += up ? -1 : 1) {
    const uint64_t before = window.revision;
    InputSpinArrow(window, target->number, up);
    if (window.revision == before) break;  // at a limit: the rest would change nothing
  }
}

void InputSpinArrow(Window& window, ControlNumber number, bool up) {
  if (Control* spin = NumberSpin(window, number)) StepSpin(window, *spin, up, kKeyMouseLeft);
}

void InputTypeIntoSpin(Window& window, ControlNumber number, std::string_view digits) {
  Control* spin = NumberSpin(window, number);
  if (spin == nullptr) return;
  MoveFocus(window, number, kKeyEnter);
  spin->typing = true;
  spin->typed.clear();
  for (const char digit : digits)
    if (digit >= '0' && digit <= '9' && spin->typed.size() < DigitsAllowed(*spin)) spin->typed.push_back(digit);
  AcceptTyped(window, *spin, kKeyEnter);
}

void InputCloseRequest(Window& window) { Raise(window, kEventCloseWindow, 0, 0, 0); }
void InputCloseDown(Window& window) { Raise(window, kEventCloseDown, 0, 0, 0); }

}  // namespace cwrun
