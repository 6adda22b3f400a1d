#pragma once
// The window model: a window built from its definition, its controls in chain
// order (later above earlier), and what they show. Knows nothing of the display.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "runtime/definitions/definition.h"
#include "runtime/base/codes.h"
#include "runtime/services/pictures.h"

namespace cwrun {

struct Driver;
struct ResumePoint;

// A variable of the caller's that a control shows and, for spins, edits.
struct BoundVariable {
  VariableType type = VariableType::Number;
  uint16_t size = 4;
  void* address = nullptr;  // int32_t* for numbers, char[size] for texts
};

template <class FixedTextType>
BoundVariable Bind(FixedTextType& text) {
  return {VariableType::Text, static_cast<uint16_t>(FixedTextType::kLength), text.chars};
}
inline BoundVariable Bind(int32_t& number) { return {VariableType::Number, 4, &number}; }

struct Font {  // fully resolved: the window font fills what a control leaves unset
  std::string face = "Arial";
  int points = 9;
  ColourValue colour = kNoColour;  // -1: the default (black)
  int weight = 400;
};

// The fields every look-up and refresh reads come first, so that they share
// the control's first cache lines; what only drawing and spins read comes last.
struct Control {
  ControlKind kind = ControlKind::Text;
  bool visible = true;
  bool enabled = true;
  bool typing = false;
  bool pressed = false;  // a button held down by the mouse
  bool isDefault = false;
  ControlNumber number = 0;
  uint16_t keyCode = 0;
  uint32_t flags = 0;
  int32_t x = 0, y = 0, width = 0, height = 0;  // dialog units, natural sizes resolved
  ColourValue textColour = kNoColour;
  ColourValue frameColour = kNoColour;
  ColourValue fillColour = kNoColour;
  ColourValue markColour = kNoColour;
  std::optional<BoundVariable> binding;
  std::string picture;  // bound texts and spins; may carry a leading "@"
  std::string shown;  // what a bound control shows since its last refresh
  std::string text;   // constant text, button text, image file name
  Font font;
  double low = 0, high = 0, step = 0;
  std::string typed;  // digits typed into a spin, not yet accepted
};

// One event of a window's loop, with what the event accessors report for it.
struct Event {
  int32_t code = 0;
  ControlNumber eventControl = 0;
  ControlNumber acceptedControl = 0;
  KeyCode lastKey = 0;  // the input that raised it: a key code, 1 a click, 5 a double click
};

// Kept per window, so that a dialog opened from another's loop has a loop of its own.
struct EventLoopState {
  bool started = false;
  bool over = false;          // -1 given, a close event handled, or the driver failed
  bool driverFailed = false;  // the driver is not asked again
  Event current;
  std::deque<Event> pending;  // posted events and those the input handling raised
  std::vector<KeyCode> alertedKeys;
  ResumePoint* resumePoint = nullptr;
};

// A point on the screen, in the display server's pixels.
struct ScreenPoint {
  int x = 0, y = 0;
};

struct Window {
  WindowReference reference = 0;
  std::string key;
  std::optional<std::string> title;
  std::string status;
  std::vector<int16_t> statusZones;  // empty: no status bar
  int32_t x = kNotGiven, y = kNotGiven, width = 0, height = 0;
  Font font;
  std::optional<std::string> iconFile;
  uint8_t attributes[2] = {0, 0};
  std::vector<Control> controls;  // chain order
  ControlNumber focus = 0;         // 0: no control has the focus
  uint64_t revision = 0;           // bumped on every visible change; drivers redraw when it moves
  ControlNumber pressedButton = 0;  // a button held down by the mouse, 0 when none
  Driver* driver = nullptr;         // the driver current when the window opened
  // Where the screen shows the window's top-left pixel, as its driver last
  // learned it; unknown while not shown, or where the window system keeps it.
  std::optional<ScreenPoint> screenOrigin;
  EventLoopState loop;
  // Position in `controls` of the first control of each small positive number,
  // -1 for none; built at open by IndexControls. Not used once the number of
  // controls differs from `indexedControls`: the controls are searched instead.
  std::vector<int16_t> controlIndex;
  size_t indexedControls = 0;
};

void IndexControls(Window& window);

constexpr ControlNumber kMaxIndexedNumber = 1024;
// The search FindControl falls back on when the index cannot answer.
Control* SearchControls(Window& window, ControlNumber number);

// Inline: the dialogs look controls up for nearly every call they make.
inline Control* FindControl(Window& window, ControlNumber number) {
  if (number > 0 && number <= kMaxIndexedNumber && window.indexedControls != 0 &&
      window.indexedControls == window.controls.size()) {
    if (static_cast<size_t>(number) >= window.controlIndex.size()) return nullptr;
    const int16_t at = window.controlIndex[static_cast<size_t>(number)];
    if (at < 0) return nullptr;
    Control& control = window.controls[static_cast<size_t>(at)];
    if (control.number == number) return &control;
  }
  return SearchControls(window, number);
}
inline const Control* FindControl(const Window& window, ControlNumber number) {
  return FindControl(const_cast<Window&>(window), number);
}
bool TakesClicks(const Control& control);  // regions, buttons, spins
bool TakesFocus(const Control& control);   // buttons, spins

// What the control shows now: a bound value as of its last refresh, a constant
// text, a button's text, an image's file name; typed digits while a spin is edited.
std::string ShownText(const Control& control);
// A bound variable's current value under the control's picture.
std::string FormatBoundValue(const Control& control);
// Formats every bound variable again; true (and a new revision) when anything shown changed.
bool RefreshBoundControls(Window& window);
// Visible and enabled: hidden and disabled controls drop all input.
bool TakesInput(const Control& control);
// Takes input and is of a kind that takes the focus.
bool CanTakeFocus(const Control& control);
// The first stop of the Tab order; 0 when none. A stop is a control that
// can take the focus or a group of cell regions (see cell_groups.h), which
// gives the focus to one of its cells.
ControlNumber FirstFocusable(const Window& window);
// Where Tab (forward) or Shift+Tab (backward) takes the focus from the
// control that has it: the next stop in chain order, or the one before,
// wrapping round; 0 when there is none.
ControlNumber NextFocusable(const Window& window, bool forward);
// The cell region that has the focus, or null: a group of cells holds the
// focus on one of its cells.
const Control* FocusedCell(const Window& window);
// The bound text a cell region lies over, which shows the cell's day; null
// for a control that is no cell.
const Control* CellText(const Window& window, const Control& cell);

}  // namespace cwrun
