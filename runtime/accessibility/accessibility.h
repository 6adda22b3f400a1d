#pragma once
// What the screen driver asks of accessibility. Each call decides once per
// process whether accessibility is wanted (accessibility_switch.h); when it is
// not, every call returns at once and no accessibility library is loaded.
#include "runtime/windows/window_model.h"

namespace cwrun {

bool AccessibilityActive();
void AccessibilityWindowOpened(const Window& window);
void AccessibilityWindowClosed(const Window& window);
void AccessibilityAnnounce(const Window& window);
// True when a screen reader's request handed input to a window.
bool AccessibilityServe();

// While accessibility is active the screen's wait wakes this often to serve the bus.
inline constexpr int kAccessibilityServeMs = 20;

}  // namespace cwrun
