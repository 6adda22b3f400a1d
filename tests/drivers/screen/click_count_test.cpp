/*
 * Feeds presses to CountClick and checks whether it answers 1 for a single click or 2 for a double
 * one. The ClickCounter carries what is remembered from one press to the next, so a sequence must
 * use the same counter and unrelated cases need a fresh one.
 */
#include "runtime/drivers/screen/click_count.h"

#include <gtest/gtest.h>

namespace cwrun {
namespace {

// Each case is a first press at (100, 100) at time 1000, then a second one.
TEST(CountClick, TheSecondPressSoonAndNearIsADoubleClick) {
  struct Case {
    const char* what;
    uint32_t time;
    int x, y, expected;
  };
  const Case cases[] = {
      {"at once, same place", 1000, 100, 100, 2},
      {"just within the time", 1000 + kDoubleClickMs, 100, 100, 2},
      {"just too late", 1001 + kDoubleClickMs, 100, 100, 1},
      {"a little moved", 1200, 100 + kDoubleClickDistance, 100 - kDoubleClickDistance, 2},
      {"moved too far right", 1200, 101 + kDoubleClickDistance, 100, 1},
      {"moved too far up", 1200, 100, 99 - kDoubleClickDistance, 1},
      {"a clock that went backwards", 900, 100, 100, 1},
  };
  for (const Case& c : cases) {
    // A new counter keeps the previous case's presses from pairing with this one's.
    ClickCounter counter;
    ASSERT_EQ(CountClick(counter, 1000, 100, 100), 1) << c.what;
    EXPECT_EQ(CountClick(counter, c.time, c.x, c.y), c.expected) << c.what;
  }
}

TEST(CountClick, AThirdPressStartsOverAndTheServerClockMayWrap) {
  ClickCounter counter;
  EXPECT_EQ(CountClick(counter, 10, 5, 5), 1);
  EXPECT_EQ(CountClick(counter, 20, 5, 5), 2);
  EXPECT_EQ(CountClick(counter, 30, 5, 5), 1);
  EXPECT_EQ(CountClick(counter, 40, 5, 5), 2);
  ClickCounter wrapping;
  EXPECT_EQ(CountClick(wrapping, 0xFFFFFF00u, 5, 5), 1);
  // From 0xFFFFFF00 to the wrap is 0x100 ms and 0x40 more follow, 320 ms in all, which unsigned
  // subtraction gives directly.
  EXPECT_EQ(CountClick(wrapping, 0x40u, 5, 5), 2) << "0x140 ms after, across the wrap";
}

}  // namespace
}  // namespace cwrun
