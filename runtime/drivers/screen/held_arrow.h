#pragma once
// A spin arrow held down with the mouse steps again after a pause, then
// steadily, while the pointer stays on it.
#include <cstdint>

#include "runtime/windows/input.h"

namespace cwrun {

inline constexpr uint64_t kRepeatDelayMs = 400;
inline constexpr uint64_t kRepeatIntervalMs = 80;

struct HeldArrow {
  ArrowHit arrow;       // spin 0: none held
  uint64_t nextAt = 0;  // milliseconds on the monotonic clock
};

uint64_t MonotonicMs();

// The press: holds the arrow under the point, if any.
HeldArrow PressArrow(Window& window, double x, double y, uint64_t nowMs);
// How long a wait may block before the held arrow is due; -1 when none is held.
int MsUntilRepeat(const HeldArrow& held, uint64_t nowMs);
// Steps the held arrow when it is due and the pointer (dialog units) is still
// on it; true when it stepped.
bool RepeatHeldArrow(HeldArrow& held, Window& window, double x, double y, uint64_t nowMs);

}  // namespace cwrun
