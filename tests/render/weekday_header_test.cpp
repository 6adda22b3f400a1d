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

struct Word {
  int first = 0, last = 0;  // columns of ink, inclusive
};

// The words of ink in the rectangle: columns apart by more than a letter's
// gap start a new word.
std::vector<Word> Words(const cwrun::PixelBuffer& pixels, const PixelRect& rect, int letterGap) {
  std::vector<Word> words;
  int lastInk = -1000;
  for (int x = rect.x; x < rect.x + rect.width && x < pixels.width; ++x) {
    bool ink = false;
    for (int y = rect.y; y < rect.y + rect.height && y < pixels.height && !ink; ++y)
      ink = IsHeaderInk(PixelAt(pixels, x, y));
    if (!ink) continue;
    if (x - lastInk > letterGap + 1) words.push_back({x, x});
    words.back().last = x;
    lastInk = x;
  }
  return words;
}

std::vector<int> WordStarts(const cwrun::PixelBuffer& pixels, const PixelRect& rect, int letterGap) {
  std::vector<int> starts;
  for (const Word& word : Words(pixels, rect, letterGap)) starts.push_back(word.first);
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

// With the locale's names the header holds the short names separated by tabs
// and lies over the grid's seven columns: each name is drawn in the middle of
// its seventh, so over the middle of its column of days. Names of three
// letters, too wide for a column in the header's font, are drawn smaller
// rather than run into each other.
TEST(WeekdayHeader, TabSeparatedNamesStandCentredOverTheirColumns) {
  using namespace veldrin::calendar_controls;
  constexpr double kToleranceUnits = 1.0;
  for (const char* names : {"Mo\tDi\tMi\tDo\tFr\tSa\tSo", "seg\tter\tqua\tqui\tsex\tsab\tdom"})
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(names);
    CalendarRun run;
    run.scale = scale;
    run.actions = {[names](cwrun::Window& window) {
      cwrun::Control& header = *cwrun::FindControl(window, kWeekdayHeader);
      header.text = names;
      header.x = veldrin::kHeaderColumnsX;
      header.width = veldrin::kHeaderColumnsWidth;
      ++window.revision;
    }};
    const auto frames = CaptureCalendar(run);
    ASSERT_EQ(frames.size(), 2u);
    const Frame& frame = frames.back();
    const auto words = Words(frame.pixels, RectOf(frame, kWeekdayHeader), static_cast<int>(2 * scale));
    ASSERT_EQ(words.size(), 7u) << "scale " << scale;
    for (int day = 0; day < 7; ++day) {
      const PixelRect cell = RectOf(frame, kCells.Region(day + 1));
      const double middle = (words[day].first + words[day].last + 1) / 2.0;
      EXPECT_LE(std::abs(middle - (cell.x + cell.width / 2.0)), kToleranceUnits * frame.units.x)
          << "scale " << scale << ": name " << day + 1 << " ink " << words[day].first << ".." << words[day].last
          << ", its column " << cell.x << ".." << cell.x + cell.width - 1;
    }
  }
}

}  // namespace
}  // namespace screen_test
