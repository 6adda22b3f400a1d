/*
 * Checks how the corner of a window is chosen, from a single axis up to a whole desktop.
 * PlaceAlong settles one coordinate within a span, UsableAreaAt picks the rectangle that counts at
 * a point, and PlaceOnDisplay takes a window and a layout to the final corner. The layouts are
 * plain values written in the tables, so odd desktops, with numbers at the limits of int, can be
 * tried as easily as common ones. Each table row stands alone and shares no state with the others.
 */
#include "runtime/drivers/screen/placement.h"

#include <gtest/gtest.h>

namespace cwrun {
namespace {

TEST(PlaceAlong, KeepsTheDefinedStartWhenTheWindowFitsElseMovesItInside) {
  struct Case {
    const char* what;
    std::optional<int> defined;
    int length;
    // A start and a length, not a start and an end: {28, 996} ends at 1024.
    ScreenSpan usable;
    int expected;
  };
  // A window of 226 in 0..1280 can start at 1280 - 226 = 1054 at the latest. One longer than the
  // area starts where the area starts, so its beginning stays visible. With nothing defined the
  // spare length is halved: (1280 - 280) / 2 = 500, plus the area's own start.
  const Case cases[] = {
      {"fits", 240, 226, {0, 1280}, 240},
      {"ends on the last pixel", 1054, 226, {0, 1280}, 1054},
      {"one pixel past the end", 1055, 226, {0, 1280}, 1054},
      {"far past the end", 959, 903, {0, 1280}, 377},
      {"before the start", -50, 226, {0, 1280}, 0},
      {"inside a panel-shortened area", 10, 100, {28, 996}, 28},
      {"an area that does not start at 0", 1500, 300, {1280, 1920}, 1500},
      {"as long as the area", 100, 1280, {0, 1280}, 0},
      {"longer than the area", 100, 1806, {0, 1280}, 0},
      {"longer than an offset area", 100, 1806, {1280, 1280}, 1280},
      {"nothing defined: centred", std::nullopt, 280, {0, 1280}, 500},
      {"nothing defined, offset area", std::nullopt, 280, {100, 1280}, 600},
      {"nothing defined, too long", std::nullopt, 2000, {0, 1280}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceAlong(c.defined, c.length, c.usable), c.expected) << c.what;
}

}  // namespace
}  // namespace cwrun

namespace cwrun {
namespace {

TEST(UsableAreaAt, TheOutputHoldingThePointWithinTheWorkArea) {
  const ScreenRect left{0, 0, 1280, 1024}, right{1280, 0, 1920, 1080};
  struct Case {
    const char* what;
    DesktopLayout layout;
    int x, y;
    ScreenRect expected;
  };
  // The layout lists outputs, work area and screen in that order. The point 10, 1050 is below the
  // left output, which ends at 1024, and left of the other, so the first output is taken. The
  // panel row cuts the second output to 28..1080, a height of 1052. A work area that shares
  // nothing with the output is ignored.
  const Case cases[] = {
      {"nothing known: the screen", {{}, std::nullopt, {0, 0, 3200, 1080}}, 10, 10, {0, 0, 3200, 1080}},
      {"the first output", {{left, right}, std::nullopt, {}}, 10, 10, left},
      {"the second output", {{left, right}, std::nullopt, {}}, 1500, 10, right},
      {"a point on no output: the first", {{left, right}, std::nullopt, {}}, 10, 1050, left},
      {"a panel on top of both", {{left, right}, ScreenRect{0, 28, 3200, 1052}, {}}, 1500, 10, {1280, 28, 1920, 1052}},
      {"the work area cut to the output", {{left}, ScreenRect{0, 0, 3200, 1000}, {}}, 10, 10, {0, 0, 1280, 1000}},
      {"a work area beside the output says nothing", {{left}, ScreenRect{1280, 0, 100, 100}, {}}, 10, 10, left},
  };
  for (const Case& c : cases) {
    const ScreenRect usable = UsableAreaAt(c.layout, c.x, c.y);
    EXPECT_EQ(usable.x, c.expected.x) << c.what;
    EXPECT_EQ(usable.y, c.expected.y) << c.what;
    EXPECT_EQ(usable.width, c.expected.width) << c.what;
    EXPECT_EQ(usable.height, c.expected.height) << c.what;
  }
}

}  // namespace
}  // namespace cwrun

namespace cwrun {
namespace {

// Whatever the server says of its desktop, the whole window lands on the
// screen where the screen can hold it.
TEST(PlaceOnDisplay, KeepsTheWholeWindowOnTheScreen) {
  const ScreenRect wide{0, 0, 1920, 1080}, small{0, 0, 1024, 768};
  struct Case {
    const char* what;
    DesktopLayout layout;
    int definedX, definedY;  // pixels; kNotGiven: centred
    int width, height;
    int x, y;
  };
  // A work area wholly off the screen is ignored, and one partly on it is cut to it. The area from
  // 1000 keeps only 24 of the 1024 columns, too few for 226, so the window moves to 1024 - 226 =
  // 798 and still overlaps it. Adding start and width as int would overflow in several of these
  // rows. Each axis is settled by itself: an area too short alters y and leaves x at 137.
  const Case cases[] = {
      {"fits where defined", {{}, std::nullopt, small}, 137, 66, 226, 167, 137, 66},
      {"a work area past the largest number", {{}, ScreenRect{2147483647, 0, 2147483647, 1000}, small}, 137, 66, 226,
       167, 137, 66},
      {"a work area that ends past the largest number", {{}, ScreenRect{1000, 0, 2147483647, 1000}, small}, 137, 66,
       226, 167, 798, 66},
      {"a work area from the smallest number", {{}, ScreenRect{-2147483647 - 1, 0, 2147483647, 700}, small}, 137, 66,
       226, 167, 137, 66},
      {"a work area larger than the screen", {{}, ScreenRect{-5, -5, 2147483647, 2147483647}, small}, 900, 700, 226,
       167, 798, 601},
      {"defined past the screen's end", {{}, std::nullopt, small}, 2000000000, 2000000000, 226, 167, 798, 601},
      {"a work area too small: the window overlaps it, whole", {{}, ScreenRect{1800, 1000, 100, 60}, wide}, 206, 99,
       226, 167, 1694, 913},
      {"a monitor too small: the window stays on the screen", {{{1800, 960, 100, 100}}, std::nullopt, wide}, 206, 99,
       226, 167, 1694, 913},
      {"a monitor that leaves the screen is cut to it", {{{1800, 0, 400, 1080}}, std::nullopt, wide}, 1850, 99, 226,
       167, 1694, 99},
      {"too short only: moved up, not across", {{}, ScreenRect{0, 0, 1024, 100}, small}, 137, 66, 226, 167, 137, 0},
      {"centred in the work area", {{}, ScreenRect{0, 0, 1024, 600}, small}, kNotGiven, kNotGiven, 224, 100, 400,
       250},
      {"larger than the screen: at its corner", {{}, ScreenRect{100, 100, 200, 200}, small}, 137, 66, 2000, 1000, 0,
       0},
  };
  for (const Case& c : cases) {
    Window window;
    window.x = c.definedX;
    window.y = c.definedY;
    // With both scales 1.0 the defined position is already in pixels and can be compared directly
    // with the expected corner.
    const ScreenPoint corner = PlaceOnDisplay(window, 1.0, 1.0, c.width, c.height, c.layout);
    EXPECT_EQ(corner.x, c.x) << c.what;
    EXPECT_EQ(corner.y, c.y) << c.what;
  }
}

}  // namespace
}  // namespace cwrun
