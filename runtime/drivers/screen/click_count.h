#pragma once
// Which presses make a double click: the second within the double-click time
// of the first, near where it was, timed with the display server's own
// timestamps so that a busy client does not make two clicks one.
#include <cstdint>

namespace cwrun {

inline constexpr uint32_t kDoubleClickMs = 500;
inline constexpr int kDoubleClickDistance = 4;  // pixels either way

struct ClickCounter {
  bool pressed = false;  // a press was seen
  uint32_t lastTime = 0;
  int lastX = 0, lastY = 0, lastCount = 0;
};

// 1 for a single click, 2 for the second press of a double click; a third
// press starts over.
int CountClick(ClickCounter& counter, uint32_t timeMs, int x, int y);

}  // namespace cwrun
