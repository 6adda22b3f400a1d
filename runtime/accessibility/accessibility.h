#pragma once
// What the screen driver asks of accessibility. Each call decides once per
// process whether accessibility is wanted (accessibility_switch.h); when it is
// not, every call returns at once and no accessibility library is loaded.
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

}  // namespace cwrun
