// Minimal bodies of calls that other branches write in full (the spin arrow
// under a point, keys with modifiers, the wheel, a scale lowered to fit, keys
// for the screen reader);
// they go when those branches land.
#include "runtime/accessibility/accessibility.h"
#include "runtime/drivers/screen/scale_fit.h"
#include "runtime/windows/input.h"

namespace cwrun {

ArrowHit SpinArrowAt(Window& window, double x, double y) {
  const Control* control = HitTest(window, x, y);
  if (!control || control->kind != ControlKind::Spin) return {};
  const SpinArrows arrows = SpinArrowsOf(*control);
  if (x < arrows.x) return {};
  return {control->number, y < arrows.downY};
}

void InputKey(Window& window, KeyCode key, KeyModifiers modifiers) { InputKey(window, key, modifiers.ctrl); }

void InputWheel(Window& window, double x, double y, int notches) {
  const Control* control = HitTest(window, x, y);
  if (!control || control->kind != ControlKind::Spin) return;
  for (int step = 0; step < (notches < 0 ? -notches : notches); ++step)
    InputSpinArrow(window, control->number, notches > 0);
}

void FitRenderScale(const Window&, PixelSize) {}

bool AccessibilityKeyEvent(const ReaderKeyEvent&) { return false; }

}  // namespace cwrun
