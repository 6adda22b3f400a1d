/*
 * Repeats a held spin arrow by deadlines: PressArrow notes the arrow under the pointer and when it
 * is due, MsUntilRepeat bounds the wait, and RepeatHeldArrow steps it and sets the next deadline.
 */
#include "runtime/drivers/screen/held_arrow.h"

#include <ctime>

namespace cwrun {

uint64_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

HeldArrow PressArrow(Window& window, double x, double y, uint64_t nowMs) {
  return {SpinArrowAt(window, x, y), nowMs + kRepeatDelayMs};
}

int MsUntilRepeat(const HeldArrow& held, uint64_t nowMs) {
  if (held.arrow.spin == 0) return -1;
  return held.nextAt > nowMs ? static_cast<int>(held.nextAt - nowMs) : 0;
}

bool RepeatHeldArrow(HeldArrow& held, Window& window, double x, double y, uint64_t nowMs) {
  if (held.arrow.spin == 0 || nowMs < held.nextAt) return false;
  // Set before the pointer is tested, so that a pointer off the arrow does not leave the deadline
  // passed and the wait at 0.
  held.nextAt = nowMs + kRepeatIntervalMs;
  const ArrowHit under = SpinArrowAt(window, x, y);
  if (under.spin != held.arrow.spin || under.up != held.arrow.up) return false;
  InputSpinArrow(window, held.arrow.spin, held.arrow.up);
  return true;
}

}  // namespace cwrun
