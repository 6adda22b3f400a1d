#pragma once
// What the screen driver asks of accessibility. Each call decides once per
// process whether accessibility is wanted (accessibility_switch.h); when it is
// not, every call returns at once and no accessibility library is loaded.
#include <cstdint>
#include <string>

#include "runtime/windows/window_model.h"

namespace cwrun {

// Starts asking whether accessibility is wanted, on a thread of its own, so
// that the question is answered while the screen starts.
void AccessibilityPrepare();
bool AccessibilityActive();
void AccessibilityWindowOpened(const Window& window);
void AccessibilityWindowClosed(const Window& window);
void AccessibilityAnnounce(const Window& window);
// True when a screen reader's request handed input to a window.
bool AccessibilityServe();
// How long the screen's wait may block before it serves the bus again: short
// while a screen reader is asking, so that reading a grid is not held up.
int AccessibilityWakeMs();

struct ReaderKeyEvent {
  bool pressed = true;        // false: released
  uint32_t keysym = 0;        // X keysym (xkbcommon keysyms are the same numbers)
  uint32_t keycode = 0;       // hardware keycode as the display server gives it
  uint32_t modifiers = 0;     // X modifier state mask (Shift 1, Lock 2, Control 4, Mod1 8, Mod2 16 ...)
  std::string text;           // UTF-8 the key types, may be empty
  uint32_t timeMs = 0;        // the server's timestamp
};
// True when a screen reader took the key: the driver then does not hand it on.
bool AccessibilityKeyEvent(const ReaderKeyEvent& key);

}  // namespace cwrun
