// Where a spin's and a button's text stands in its box with the real fonts:
// in the middle, rows and columns, as the window images (drawn without text)
// cannot tell.
#include <gtest/gtest.h>

#include <algorithm>

#include "resources/windows/calendar_controls.h"
#include "resources/windows/regional_controls.h"
#include "tests/support/dialog_capture.h"

namespace screen_test {
namespace {

struct InkBox {
  int top = 0, bottom = -1, left = 0, right = -1;  // inclusive; empty when bottom < top
};

// The rows and columns of dark ink inside the rectangle.
InkBox DarkInk(const cwrun::PixelBuffer& pixels, const PixelRect& within) {
  InkBox box{within.y + within.height, within.y - 1, within.x + within.width, within.x - 1};
  for (int y = within.y; y < within.y + within.height; ++y)
    for (int x = within.x; x < within.x + within.width; ++x) {
      const uint32_t pixel = PixelAt(pixels, x, y);
      if (Red(pixel) > 80 || Green(pixel) > 80 || Blue(pixel) > 80) continue;
      box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
      box.left = std::min(box.left, x), box.right = std::max(box.right, x);
    }
  return box;
}

struct Place {
  const char* what;
  bool calendar1;
  cwrun::ControlNumber control;
  double textShare;  // of the box's width from its left that holds the text (a spin's arrows lie right of it)
  bool centredAcross;  // buttons centre their text; spins start it at the left
};

class TextPlace : public ::testing::TestWithParam<double> {};

TEST_P(TextPlace, SpinAndButtonTextsStandInTheMiddleOfTheirBoxes) {
  const double scale = GetParam();
  const Place places[] = {
      {"calendar's month spin", false, veldrin::calendar_controls::kMonthSpin, 0.6, false},
      {"calendar's OK", false, veldrin::calendar_controls::kOkButton, 1.0, true},
      {"calendar's Today", false, veldrin::calendar_controls::kTodayButton, 1.0, true},
      {"calendar1's month spin", true, veldrin::regional_controls::kMonthSpin, 0.6, false},
      {"calendar1's Select", true, veldrin::regional_controls::kSelectButton, 1.0, true},
  };
  CalendarRun run;
  run.scale = scale;
  const Frame calendar = CaptureCalendar(run).front(), calendar1 = CaptureCalendar1(run).front();
  // A text's ink may sit up to this far off its box's middle: the tops of
  // capitals and digits stand higher above the middle than the baseline
  // stands below it. Drawn at the box's bottom or top it is twice as far.
  const double tolerance = 1.5 * scale;
  for (const Place& place : places) {
    SCOPED_TRACE(std::string(place.what) + " at scale " + std::to_string(scale));
    const Frame& frame = place.calendar1 ? calendar1 : calendar;
    const PixelRect box = RectOf(frame, place.control);
    // Inside the bevel, left of any arrows.
    const int inset = static_cast<int>(2 * scale + 0.5);
    const PixelRect inside{box.x + inset, box.y + inset, static_cast<int>(box.width * place.textShare) - 2 * inset,
                           box.height - 2 * inset};
    const InkBox ink = DarkInk(frame.pixels, inside);
    ASSERT_GE(ink.bottom, ink.top) << "no text in the box";
    const double boxMiddle = box.y + box.height / 2.0, inkMiddle = (ink.top + ink.bottom + 1) / 2.0;
    EXPECT_NEAR(inkMiddle, boxMiddle, tolerance) << "ink rows " << ink.top << ".." << ink.bottom << " in box rows "
                                                 << box.y << ".." << box.y + box.height - 1;
    if (place.centredAcross) {
      const double boxCentre = box.x + box.width / 2.0, inkCentre = (ink.left + ink.right + 1) / 2.0;
      EXPECT_NEAR(inkCentre, boxCentre, tolerance) << "ink columns " << ink.left << ".." << ink.right;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, TextPlace, ::testing::Values(1.0, 2.0, 3.0),
                         [](const auto& info) { return "Scale" + std::to_string(static_cast<int>(info.param)); });

}  // namespace
}  // namespace screen_test
