// CALENDAR1's marker of today is drawn whole in whichever row the month puts
// today: the window grows downward to hold its image.
#include <gtest/gtest.h>

#include <string>

#include "resources/windows/regional_controls.h"
#include "tests/support/dialog_capture.h"

namespace screen_test {
namespace {

constexpr cwrun::ControlNumber kMarker = veldrin::regional_controls::kMarkerImage;
constexpr int kImageSide = 32;       // TODAY.ICO's pixels
constexpr int kCardOutlineRow = 18;  // the card's black bottom edge in the image

struct TodayCase {
  const char* date;
  int row;  // of the month grid, 1 to 6
};

TEST(MarkerImage, TheWholeImageIsWithinTheWindowInEveryRow) {
  // August 2026 takes six weeks: the 1st is a Saturday, the 31st a Monday.
  const TodayCase cases[] = {{"2026-08-01", 1}, {"2026-08-12", 3}, {"2026-08-29", 5}, {"2026-08-31", 6}};
  for (const double scale : {1.0, 2.0}) {
    for (const TodayCase& today : cases) {
      CalendarRun run;
      run.date = today.date;
      run.scale = scale;
      const auto frames = CaptureCalendar1(run);
      ASSERT_FALSE(frames.empty());
      const Frame& frame = frames.front();
      const std::string what = std::string(today.date) + " at scale " + std::to_string(scale);
      ASSERT_TRUE(cwrun::FindControl(frame.window, kMarker)->visible) << what;
      const PixelRect marker = RectOf(frame, kMarker);
      const int side = static_cast<int>(kImageSide * scale);
      EXPECT_LE(marker.y + side, frame.pixels.height) << what << ": the image's last row is cut";
      EXPECT_LE(marker.x + side, frame.pixels.width) << what;
      const int outline = marker.y + static_cast<int>(kCardOutlineRow * scale);
      ASSERT_LT(outline, frame.pixels.height) << what;
      EXPECT_TRUE(IsColour(PixelAt(frame.pixels, marker.x + side / 4, outline), 0, 0, 0))
          << what << ": the card's bottom edge is drawn";
    }
  }
}

}  // namespace
}  // namespace screen_test
