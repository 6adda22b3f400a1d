#include "runtime/drivers/screen/placement.h"

#include <gtest/gtest.h>

namespace cwrun {
namespace {

TEST(PlaceAlong, KeepsTheDefinedStartWhenTheWindowFitsElseMovesItInside) {
  struct Case {
    const char* what;
    std::optional<int> defined;
    int length;
    ScreenSpan usable;
    int expected;
  };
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
