#pragma once
// Input handling shared by every driver: hit testing, focus, the default
// button, button key codes, alerted keys, spins, close requests. Drivers only
// turn what they see into these calls; points are in dialog units.
#include <string_view>

#include "runtime/base/codes.h"
#include "runtime/windows/window_model.h"

namespace cwrun {

// The topmost visible, enabled control at the point that takes clicks, or null.
Control* HitTest(Window& window, double x, double y);

void InputMouseDown(Window& window, double x, double y, int clickCount);  // 2: double click
void InputMouseUp(Window& window, double x, double y);
// Mouse down and up at the centre of the control; the hit test decides who gets it.
void InputClickCentre(Window& window, const Control& control, int clickCount);
struct KeyModifiers {
  bool ctrl = false;
  bool shift = false;
};
// Virtual-key codes; digits 0x30..0x39. Ctrl makes a key code of its own;
// Shift only turns Tab backward.
void InputKey(Window& window, KeyCode key, KeyModifiers modifiers);
// notches > 0: the wheel turned away from the user (up); over a spin it
// steps the spin as its up arrow does (the spin's own direction rule).
void InputWheel(Window& window, double x, double y, int notches);
void InputSpinArrow(Window& window, ControlNumber spin, bool up);
void InputTypeIntoSpin(Window& window, ControlNumber spin, std::string_view digits);  // types, then accepts
void InputCloseRequest(Window& window);  // the close box: 0x201
void InputCloseDown(Window& window);     // the session or process ends: 0x202

// Gives the focus to a control (0: none), accepting a value typed into the
// control that had it; `key` is what the accept event reports as LastKeyCode.
void MoveFocus(Window& window, ControlNumber to, KeyCode key);

// The button that Enter presses now: a push button that has the focus, else
// the button that holds Enter's key code, else the default button; null when
// none takes input. The renderer draws this one as the default.
const Control* EnterButton(const Window& window);

// Where the arrows of a spin lie (dialog units), for drivers and the renderer.
struct SpinArrows {
  double x, width;      // both arrows share this column
  double upY, downY, height;
};
SpinArrows SpinArrowsOf(const Control& spin);

// The spin arrow under a point: what a press there steps and a held button repeats.
struct ArrowHit {
  ControlNumber spin = 0;  // 0: none
  bool up = false;
};
ArrowHit SpinArrowAt(Window& window, double x, double y);

}  // namespace cwrun
