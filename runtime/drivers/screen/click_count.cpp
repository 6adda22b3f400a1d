/*
 * Compares each press with the one before it, kept in the counter, then overwrites it.
 */
#include "runtime/drivers/screen/click_count.h"

#include <cstdlib>

namespace cwrun {

int CountClick(ClickCounter& counter, uint32_t timeMs, int x, int y) {
  // Unsigned difference: the server's clock wraps after 49 days.
  const bool soon = counter.pressed && static_cast<uint32_t>(timeMs - counter.lastTime) <= kDoubleClickMs;
  const bool near = std::abs(x - counter.lastX) <= kDoubleClickDistance && std::abs(y - counter.lastY) <= kDoubleClickDistance;
  // Three quick presses give 1, 2, 1, since only a press counted 1 can pair.
  const int count = soon && near && counter.lastCount == 1 ? 2 : 1;
  counter = {true, timeMs, x, y, count};
  return count;
}

}  // namespace cwrun
