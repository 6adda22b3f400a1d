// Control operations on the current window, addressed by control number.
#include <algorithm>

#include "runtime/windows/cell_groups.h"
#include "runtime/windows/input.h"
#include "runtime/windows/windows.h"

namespace cwrun {
namespace {

// A result other than null also means that there is a current window, which is why the callers use
// CurrentWindow() without a check.
Control* CurrentControl(ControlNumber number) {
  Window* window = CurrentWindow();
  return window == nullptr ? nullptr : FindControl(*window, number);
}

// A control that can no longer take input gives up the focus and what was
// typed into it; a cell gives the focus to another cell of its group.
void LoseInput(Window& window, Control& control) {
  // With typing off, ShownText goes back to the control's own value.
  control.typing = false;
  control.typed.clear();
  if (control.pressed) {
    control.pressed = false;
    window.pressedButton = 0;
  }
  // When another control has the focus, it stays there.
  if (window.focus != control.number) return;
  const ControlNumber cell = CellAfterLoss(window, control);
  window.focus = cell != 0 ? cell : FirstFocusable(window);
}

// Setting the state it already has does nothing, so the revision counts real changes only.
void SetVisible(ControlNumber number, bool visible) {
  Control* control = CurrentControl(number);
  if (control == nullptr || control->visible == visible) return;
  control->visible = visible;
  // The flag is changed before this call, so the search for a new focus finds the control already
  // hidden.
  if (!visible) LoseInput(*CurrentWindow(), *control);
  ++CurrentWindow()->revision;
}

void SetEnabled(ControlNumber number, bool enabled) {
  Control* control = CurrentControl(number);
  if (control == nullptr || control->enabled == enabled) return;
  control->enabled = enabled;
  if (!enabled) LoseInput(*CurrentWindow(), *control);
  ++CurrentWindow()->revision;
}

}  // namespace

void HideControl(ControlNumber control) { SetVisible(control, false); }
void UnhideControl(ControlNumber control) { SetVisible(control, true); }
void EnableControl(ControlNumber control) { SetEnabled(control, true); }
void DisableControl(ControlNumber control) { SetEnabled(control, false); }

// A cell qualifies through its group although CanTakeFocus refuses regions; for other controls the
// request is ignored unless they can take the focus.
void SelectControl(ControlNumber number) {
  Window* window = CurrentWindow();
  if (window == nullptr) return;
  const Control* control = FindControl(*window, number);
  if (control == nullptr || !(CanTakeFocus(*control) || TakesCellFocus(*window, *control))) return;
  MoveFocus(*window, number, 0);
}

void SetControlPosition(ControlNumber number, int32_t x, int32_t y, int32_t width, int32_t height) {
  Control* control = CurrentControl(number);
  if (control == nullptr) return;
  control->x = x;
  control->y = y;
  // A negative size becomes 0, while x and y are stored as given. The revision goes up even when
  // nothing differs.
  control->width = std::max(0, width);
  control->height = std::max(0, height);
  ++CurrentWindow()->revision;
}

}  // namespace cwrun
