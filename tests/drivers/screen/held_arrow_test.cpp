// A spin arrow held down with the mouse, as both window drivers hold it: the
// press steps once, a repeat comes only after the delay, and only while the
// pointer stays on the arrow pressed.
#include "runtime/drivers/screen/held_arrow.h"

#include <gtest/gtest.h>

#include "tests/windows/test_window.h"

namespace cwrun::testing {
namespace {

// The year spin's arrows (x 82..90): the upper half lowers the year, its step being -1.
constexpr double kArrowX = 86, kUpperY = 13, kLowerY = 19;

class HeldArrowTest : public WindowTest {
 protected:
  // What a driver does on a press, at `nowMs`.
  HeldArrow Press(Window& window, double x, double y, uint64_t nowMs) {
    HeldArrow held = PressArrow(window, x, y, nowMs);
    InputMouseDown(window, x, y, 1);
    return held;
  }
  // The driver's wait, woken every 10 ms from `fromMs` to `toMs` with the pointer at (x, y).
  static void Hold(HeldArrow& held, Window& window, double x, double y, uint64_t fromMs, uint64_t toMs) {
    for (uint64_t now = fromMs; now <= toMs; now += 10) RepeatHeldArrow(held, window, x, y, now);
  }
  static int Steps(const Window& window, ControlNumber spin) {
    int steps = 0;
    for (const Event& event : window.loop.pending) steps += event.code == kEventNewSelection && event.eventControl == spin;
    return steps;
  }
};

TEST_F(HeldArrowTest, APressShorterThanTheDelayStepsExactlyOnce) {
  for (const uint64_t heldMs : {uint64_t{0}, uint64_t{100}, uint64_t{250}, kRepeatDelayMs - 1}) {
    SCOPED_TRACE(heldMs);
    year = 2026;
    Window& window = OpenTest();
    HeldArrow held = Press(window, kArrowX, kUpperY, 1000);
    EXPECT_EQ(MsUntilRepeat(held, 1000), static_cast<int>(kRepeatDelayMs));
    Hold(held, window, kArrowX, kUpperY, 1000, 1000 + heldMs);
    held = {};  // released
    InputMouseUp(window, kArrowX, kUpperY);
    Hold(held, window, kArrowX, kUpperY, 1000 + heldMs, 3000);
    EXPECT_EQ(Steps(window, kYearSpin), 1);
    EXPECT_EQ(year, 2025);
    EXPECT_EQ(MsUntilRepeat(held, 3000), -1) << "nothing held";
    CloseWindow(window.reference);
  }
}

TEST_F(HeldArrowTest, AHeldArrowRepeatsAfterTheDelayAtTheInterval) {
  Window& window = OpenTest();
  HeldArrow held = Press(window, kArrowX, kLowerY, 0);
  Hold(held, window, kArrowX, kLowerY, 0, kRepeatDelayMs + 2 * kRepeatIntervalMs);
  EXPECT_EQ(Steps(window, kYearSpin), 1 + 3) << "the press, then at the delay and two intervals";
  EXPECT_EQ(year, 2030);
}

// The pointer slides from the arrow pressed onto the other one: neither steps
// while it is there; back on the arrow pressed, the repeat goes on.
TEST_F(HeldArrowTest, SlidingOntoTheOtherArrowStopsTheRepeat) {
  Window& window = OpenTest();
  HeldArrow held = Press(window, kArrowX, kUpperY, 0);
  Hold(held, window, kArrowX, kUpperY, 0, kRepeatDelayMs);
  ASSERT_EQ(Steps(window, kYearSpin), 2);
  Hold(held, window, kArrowX, kLowerY, kRepeatDelayMs + 10, 2000);
  EXPECT_EQ(Steps(window, kYearSpin), 2) << "no step on the other arrow";
  Hold(held, window, 70, kUpperY, 2010, 2500);
  EXPECT_EQ(Steps(window, kYearSpin), 2) << "none off the arrows, on the spin's text";
  EXPECT_EQ(year, 2024);
  Hold(held, window, kArrowX, kUpperY, 2510, 2510 + kRepeatIntervalMs);
  EXPECT_GE(Steps(window, kYearSpin), 3);
  EXPECT_LT(year, 2024) << "the arrow pressed goes on lowering";
}

TEST_F(HeldArrowTest, APressBesideTheArrowsHoldsNothing) {
  Window& window = OpenTest();
  HeldArrow held = Press(window, 70, kUpperY, 0);
  EXPECT_EQ(MsUntilRepeat(held, 0), -1);
  Hold(held, window, kArrowX, kUpperY, 0, 2000);
  EXPECT_EQ(Steps(window, kYearSpin), 0);
}

}  // namespace
}  // namespace cwrun::testing
