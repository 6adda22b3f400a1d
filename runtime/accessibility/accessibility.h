#pragma once
// What the screen driver asks of accessibility. Each call decides once per
// process whether accessibility is wanted (accessibility_switch.h); when it is
// not, every call returns at once and no accessibility library is loaded.
#include <poll.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/windows/window_model.h"

namespace cwrun {

struct ReaderKeyEvent {
  bool pressed = true;        // false: released
  uint32_t keysym = 0;        // X keysym (xkbcommon keysyms are the same numbers)
  uint32_t keycode = 0;       // hardware keycode as the display server gives it
  uint32_t modifiers = 0;     // X modifier state mask (Shift 1, Lock 2, Control 4, Mod1 8, Mod2 16 ...)
  std::string text;           // UTF-8 the key types, may be empty
  uint32_t timeMs = 0;        // the server's timestamp
};

// Starts asking whether accessibility is wanted, on a thread of its own, so
// that the question is answered while the screen starts.
void AccessibilityPrepare();
bool AccessibilityActive();
void AccessibilityWindowOpened(const Window& window);
void AccessibilityWindowClosed(const Window& window);
void AccessibilityAnnounce(const Window& window);
// The bus waits in the screen's own poll, so that a request is answered when
// it comes and an idle window sleeps. Before the poll: the bus's descriptors
// are appended and the timeout (-1: none) may shorten. After it, given the
// appended part: what came in is served; true when a screen reader's request
// handed input to a window. Every Before is followed by one After.
void AccessibilityBeforeWait(std::vector<pollfd>& descriptors, int& timeoutMs);
bool AccessibilityAfterWait(std::span<const pollfd> busDescriptors);
// True when a screen reader took the key: the driver then does not hand it on.
bool AccessibilityKeyEvent(const ReaderKeyEvent& key);

}  // namespace cwrun
