// What LABEL shows, read from the pixels the renderer draws for the real
// CALENDAR1 dialog, at scale 1 and 2.
#include <gtest/gtest.h>

#include <cmath>

#include "resources/windows/regional_controls.h"
#include "tests/support/dialog_capture.h"

namespace screen_test {
namespace {

// December 2026 begins on a Tuesday: day d lies in cell d + 2.
constexpr cwrun::ControlNumber DayText(int day) { return veldrin::regional_controls::kCells.DayText(day + 2); }
// The month's first day lies in cell 3, so cell 1 has no day to show and its text is hidden.
constexpr cwrun::ControlNumber kFirstCellText = veldrin::regional_controls::kCells.DayText(1);
constexpr cwrun::ControlNumber kMarker = veldrin::regional_controls::kMarkerImage;
// The window's light gray, with the top byte as full opacity. Pixels are compared with it exactly,
// so a single blended pixel counts as drawn.
constexpr uint32_t kBackground = 0xFFC0C0C0;

// Accepts a darker red than a full-strength one, and the low limits on green and blue keep the
// gray background out.
bool IsDarkRed(uint32_t pixel) { return Red(pixel) > 90 && Green(pixel) < 40 && Blue(pixel) < 40; }
bool IsBlack(uint32_t pixel) { return Red(pixel) < 60 && Green(pixel) < 60 && Blue(pixel) < 60; }

class RegionalPixels : public ::testing::TestWithParam<double> {
 protected:
  Frame Opened() {
    CalendarRun run;
    run.scale = GetParam();
    auto frames = CaptureCalendar1(run);
    if (frames.empty()) return {};
    return frames.front();
  }
  // Despite the parameter's name this scales image pixels, not dialog units: 17 stays 17 at scale
  // 1 and becomes 34 at scale 2.
  int Px(double units) const { return static_cast<int>(std::lround(units * GetParam())); }
};

TEST_P(RegionalPixels, TheWindowHasNoStatusBar) {
  const Frame frame = Opened();
  ASSERT_GT(frame.pixels.width, 0);
  // Equality is the point here: a status bar would add height below the control area.
  EXPECT_EQ(frame.pixels.height, ControlAreaHeight(frame));
}

TEST_P(RegionalPixels, TodayIsDarkRedAndOtherDaysBlack) {
  const Frame frame = Opened();
  // The run's date is 22 December. The 21st is a Monday, so it serves as an ordinary day beside
  // it.
  const PixelRect today = RectOf(frame, DayText(22));
  const PixelRect other = RectOf(frame, DayText(21));
  EXPECT_GT(CountPixels(frame.pixels, today, IsDarkRed), 3);
  EXPECT_EQ(CountPixels(frame.pixels, other, IsDarkRed), 0);
  EXPECT_GT(CountPixels(frame.pixels, other, IsBlack), 3);
}

TEST_P(RegionalPixels, TheMarkerImageIsAWhiteCardWithABlackOutline) {
  // The frame is a copy that may be changed, since the controls are hidden in it before the second
  // rendering.
  Frame frame = Opened();
  const cwrun::Control* marker = cwrun::FindControl(frame.window, kMarker);
  ASSERT_NE(marker, nullptr);
  ASSERT_TRUE(marker->visible);
  // The image alone, without the day numbers that lie over it.
  for (cwrun::Control& control : frame.window.controls)
    if (control.number != kMarker) control.visible = false;
  // The render scale is shared by the whole process, so it is set for this one rendering and then
  // restored.
  const double scale = cwrun::RenderScale();
  cwrun::SetRenderScale(GetParam());
  const cwrun::PixelBuffer alone = cwrun::RenderWindow(frame.window);
  cwrun::SetRenderScale(scale);
  const PixelRect image = RectOf(frame, kMarker);
  // Takes positions inside the image at its scale 1 size, so the same coordinates probe the same
  // part of the drawing at both scales.
  const auto at = [&](int x, int y) { return PixelAt(alone, image.x + Px(x), image.y + Px(y)); };
  EXPECT_TRUE(IsColour(at(0, 0), 0, 0, 0)) << "outline, top-left corner";
  EXPECT_TRUE(IsColour(at(17, 10), 0, 0, 0)) << "outline, right edge";
  EXPECT_TRUE(IsColour(at(5, 17), 255, 255, 255)) << "card below the window";
  EXPECT_TRUE(IsColour(at(19, 20), 192, 192, 192)) << "shadow";
  EXPECT_EQ(at(25, 25), kBackground) << "beyond the drawing the image is transparent";
  EXPECT_EQ(at(0, 20), kBackground) << "the shadow leaves the corner free";
  EXPECT_EQ(at(5, 9), kBackground) << "the window in the card";
}

TEST_P(RegionalPixels, TheDateTextIsNotCutByTheWindowEdge) {
  const Frame frame = Opened();
  const PixelRect date = RectOf(frame, 3);
  // The text's right edge may touch the window's edge but not pass it, or the end of the date
  // would be cut off.
  EXPECT_GE(frame.pixels.width, date.x + date.width);
}

TEST_P(RegionalPixels, HiddenDayTextsAreNotDrawn) {
  const Frame frame = Opened();
  const cwrun::Control* first = cwrun::FindControl(frame.window, kFirstCellText);
  ASSERT_NE(first, nullptr);
  ASSERT_FALSE(first->visible);
  const PixelRect cell = RectOf(frame, kFirstCellText);
  // Any pixel that differs from the background counts, so even a faint trace of a hidden number
  // fails the test.
  EXPECT_EQ(CountPixels(frame.pixels, cell, [](uint32_t p) { return p != kBackground; }), 0);
}

TEST_P(RegionalPixels, TheDateTextShowsTheChosenDate) {
  const Frame frame = Opened();
  EXPECT_GT(CountPixels(frame.pixels, RectOf(frame, 3), IsBlack), 10);
}

// The cast gives the names Scale1 and Scale2, because the dot in a printed double is not allowed
// in a test name.
INSTANTIATE_TEST_SUITE_P(Scales, RegionalPixels, ::testing::Values(1.0, 2.0),
                         [](const auto& info) { return "Scale" + std::to_string(static_cast<int>(info.param)); });

}  // namespace
}  // namespace screen_test
