// CALENDAR's weekday names stand over their columns: the ink of each name
// begins where its column of days begins. The header's spaces were set for
// the font's own advances; rounded to whole pixels glyph by glyph they put
// "Sa" 8 pixels left of Saturday at scale 1.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "resources/windows/calendar_controls.h"
#include "tests/support/dialog_capture.h"

namespace screen_test {
namespace {

bool IsHeaderInk(uint32_t pixel) { return Blue(pixel) > Red(pixel) + 60 && Blue(pixel) > Green(pixel) + 60; }

// The first column of each word of ink in the rectangle: columns apart by
// more than a letter's gap start a new word.
std::vector<int> WordStarts(const cwrun::PixelBuffer& pixels, const PixelRect& rect, int letterGap) {
  std::vector<int> starts;
  int lastInk = -1000;
  for (int x = rect.x; x < rect.x + rect.width && x < pixels.width; ++x) {
    bool ink = false;
    for (int y = rect.y; y < rect.y + rect.height && y < pixels.height && !ink; ++y)
      ink = IsHeaderInk(PixelAt(pixels, x, y));
    if (!ink) continue;
    if (x - lastInk > letterGap + 1) starts.push_back(x);
    lastInk = x;
  }
  return starts;
}

TEST(WeekdayHeader, EachNameStartsOverItsColumn) {
  using namespace veldrin::calendar_controls;
  // A name's first letter may begin a little inside its column (its side
  // bearing); more than this is a name standing off its column.
  constexpr double kToleranceUnits = 1.5;
  for (const double scale : {1.0, 2.0}) {
    CalendarRun run;
    run.scale = scale;
    const auto frames = CaptureCalendar(run);
    ASSERT_FALSE(frames.empty());
    const Frame& frame = frames.front();
    const auto starts = WordStarts(frame.pixels, RectOf(frame, kWeekdayHeader), static_cast<int>(2 * scale));
    ASSERT_EQ(starts.size(), 7u) << "scale " << scale;
    for (int day = 0; day < 7; ++day) {
      const int column = RectOf(frame, kCells.Region(day + 1)).x;
      EXPECT_LE(std::abs(starts[day] - column), kToleranceUnits * frame.units.x)
          << "scale " << scale << ": name " << day + 1 << " at x " << starts[day] << ", its column at " << column;
    }
  }
}

}  // namespace
}  // namespace screen_test
