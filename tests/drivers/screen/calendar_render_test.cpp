// What CALWINDOW shows, read from the pixels the renderer draws for the real
// CALENDAR dialog, at scale 1 and 2.
#include <gtest/gtest.h>

#include <cmath>

#include "resources/windows/calendar_controls.h"
#include "runtime/windows/input.h"
#include "tests/support/dialog_capture.h"

namespace screen_test {
namespace {

// December 2026 begins on a Tuesday: day d lies in cell d + 2.
constexpr cwrun::ControlNumber DayText(int day) { return veldrin::calendar_controls::kCells.DayText(day + 2); }
// The offset is the same as for DayText, so day 3 means cell 5 in both. The region is the control
// that carries a mark's colour, while the text control carries the number.
constexpr cwrun::ControlNumber CellRegion(int day) { return veldrin::calendar_controls::kCells.Region(day + 2); }

// Loose limits let shades near pure red count, while white and yellow fail on their high green.
bool IsRed(uint32_t pixel) { return Red(pixel) > 200 && Green(pixel) < 80 && Blue(pixel) < 80; }
// Teal (0, 128, 128) and mid gray both fail here because a channel reaches 80, so neither the
// panel nor gray edges are taken for text.
bool IsDark(uint32_t pixel) { return Red(pixel) < 80 && Green(pixel) < 80 && Blue(pixel) < 80; }
bool IsYellow(uint32_t pixel) { return IsColour(pixel, 255, 255, 0, 8); }

// The test parameter is the render scale, so each test body runs once at 1 and once at 2 and must
// derive its pixel positions from the captured frame.
class CalendarPixels : public ::testing::TestWithParam<double> {
 protected:
  // Returns the first captured frame, which shows the dialog before any input. Without marks the
  // run keeps its optional empty.
  Frame Opened(std::optional<std::string> marks = std::nullopt) {
    CalendarRun run;
    run.scale = GetParam();
    run.marks = std::move(marks);
    auto frames = CaptureCalendar(run);
    // front() on an empty vector is undefined behaviour, so a capture that yields no frame gives a
    // default Frame instead.
    if (frames.empty()) return {};
    return frames.front();
  }
};

TEST_P(CalendarPixels, TheBufferHoldsTheControlAreaAndTheStatusBar) {
  const Frame frame = Opened();
  ASSERT_GT(frame.pixels.width, 0);
  // The window is 129 dialog units wide. At scale 1 that is 226 pixels, about 1.75 to a unit, so
  // the product has to be rounded to a whole pixel.
  EXPECT_EQ(frame.pixels.width, static_cast<int>(std::lround(129 * frame.units.x)));
  EXPECT_GT(frame.pixels.height, ControlAreaHeight(frame)) << "no status bar below the controls";
}

TEST_P(CalendarPixels, ThePanelIsTealInsideItsFrame) {
  const Frame frame = Opened();
  const PixelRect panel = RectOf(frame, 2);
  ASSERT_GT(panel.width, 0);
  // Between the panel's left edge and the fields, nothing lies on the panel.
  const int x = panel.x + (static_cast<int>(std::lround(91 * frame.units.x)) - panel.x) / 2;
  // Two heights are sampled in the same column, so one stray matching pixel is not enough to pass.
  for (int y : {panel.y + panel.height / 3, panel.y + panel.height / 2})
    EXPECT_TRUE(IsColour(PixelAt(frame.pixels, x, y), 0, 128, 128)) << std::hex << PixelAt(frame.pixels, x, y);
  // The panel's leftmost column belongs to its frame, so the sample is taken at panel.x itself
  // rather than further in.
  EXPECT_TRUE(IsDark(PixelAt(frame.pixels, panel.x, panel.y + panel.height / 2))) << "the frame is black";
}

TEST_P(CalendarPixels, YearAndMonthAreWhiteOnThePanel) {
  const Frame frame = Opened();
  // The constant texts have no number; they are the texts at (91, 5) and (91, 27).
  for (int y : {5, 27}) {
    // The texts cannot be looked up by number, so the rectangle is built from dialog units: 20
    // wide and 8 high from the text's origin, each value rounded on its own.
    const PixelRect label{static_cast<int>(std::lround(91 * frame.units.x)),
                          static_cast<int>(std::lround(y * frame.units.y)),
                          static_cast<int>(std::lround(20 * frame.units.x)), static_cast<int>(std::lround(8 * frame.units.y))};
    // White pixels show that the text was drawn. Teal ones in the same rectangle show that its
    // background was not filled, so both counts are needed.
    EXPECT_GT(CountPixels(frame.pixels, label, [](uint32_t p) { return IsColour(p, 255, 255, 255, 16); }), 4);
    EXPECT_GT(CountPixels(frame.pixels, label, [](uint32_t p) { return IsColour(p, 0, 128, 128); }), 4)
        << "the text's background lets the panel show";
  }
}

TEST_P(CalendarPixels, TheSelectionDiscIsYellowBehindTheSelectedDay) {
  const Frame frame = Opened();
  // Control 7 is the selection marker. Its presence and visibility are asserted first, so that a
  // failure there is not mistaken for a drawing fault.
  const cwrun::Control* marker = cwrun::FindControl(frame.window, 7);
  ASSERT_NE(marker, nullptr);
  ASSERT_TRUE(marker->visible);
  const PixelRect disc = RectOf(frame, 7);
  const int yellow = CountPixels(frame.pixels, disc, IsYellow);
  // A disc that fills its rectangle covers about 79 percent of it (pi / 4). Asking for a quarter
  // leaves room for the digits drawn over it and for blended edges.
  EXPECT_GT(yellow, disc.width * disc.height / 4);
  EXPECT_GT(CountPixels(frame.pixels, RectOf(frame, DayText(22)), IsDark), 0) << "the number shows on the disc";
}

TEST_P(CalendarPixels, WeekendDaysAreRedAndWeekdaysBlack) {
  const Frame frame = Opened();
  // 5 December falls in cell 7, the last column, and 6 December in cell 8, the first column of the
  // next row. The grid therefore runs from Sunday to Saturday, and this pair covers both of its
  // ends.
  const PixelRect saturday = RectOf(frame, DayText(5));
  const PixelRect sunday = RectOf(frame, DayText(6));
  const PixelRect tuesday = RectOf(frame, DayText(1));
  EXPECT_GT(CountPixels(frame.pixels, saturday, IsRed), 3);
  EXPECT_GT(CountPixels(frame.pixels, sunday, IsRed), 3);
  EXPECT_EQ(CountPixels(frame.pixels, tuesday, IsRed), 0);
  EXPECT_GT(CountPixels(frame.pixels, tuesday, IsDark), 3);
}

TEST_P(CalendarPixels, AMarkedDayReadsRedAndAnUnmarkedOneDoesNot) {
  // The position in the string is the day: two blanks leave days 1 and 2 unmarked, and the plus in
  // third place marks day 3.
  const Frame frame = Opened("  +");
  const cwrun::Control* marked = cwrun::FindControl(frame.window, CellRegion(3));
  ASSERT_NE(marked, nullptr);
  ASSERT_EQ(marked->markColour, 0xFF);
  // 3 December is a Thursday and 4 December a Friday, so neither number is red as a weekend day
  // and red pixels here must come from the mark.
  EXPECT_GT(CountPixels(frame.pixels, RectOf(frame, CellRegion(3)), IsRed), 8);
  EXPECT_EQ(CountPixels(frame.pixels, RectOf(frame, CellRegion(4)), IsRed), 0);
  EXPECT_GT(CountPixels(frame.pixels, RectOf(frame, DayText(3)), IsDark), 3) << "the number stays readable";
}

TEST_P(CalendarPixels, AHiddenControlIsNotDrawn) {
  Frame frame = Opened();
  cwrun::Control* marker = cwrun::FindControl(frame.window, 7);
  ASSERT_NE(marker, nullptr);
  // Just the flag in the captured copy changes. The window is then rendered again directly,
  // without running the dialog a second time.
  marker->visible = false;
  // RenderWindow takes no scale argument but uses a setting shared by the whole process. It is
  // saved, set to the tested scale and put back, so that later tests do not inherit it.
  const double scale = cwrun::RenderScale();
  cwrun::SetRenderScale(GetParam());
  const cwrun::PixelBuffer hidden = cwrun::RenderWindow(frame.window);
  cwrun::SetRenderScale(scale);
  EXPECT_EQ(CountPixels(hidden, RectOf(frame, 7), IsYellow), 0);
}

TEST_P(CalendarPixels, TheStatusBarShowsItsText) {
  const Frame frame = Opened();
  ASSERT_FALSE(frame.window.status.empty());
  // Everything below the control area is status bar, so the rectangle runs from there to the
  // bottom of the buffer at full width.
  const int top = ControlAreaHeight(frame);
  const PixelRect bar{0, top, frame.pixels.width, frame.pixels.height - top};
  // The sunken zone's edges are gray and white; only the text is dark.
  EXPECT_GT(CountPixels(frame.pixels, bar, IsDark), 20);

  // The same window without its status text is the counterpart: if dark pixels remained, the count
  // above could have come from the bar itself.
  Frame blank = frame;
  blank.window.status.clear();
  const double scale = cwrun::RenderScale();
  cwrun::SetRenderScale(GetParam());
  const cwrun::PixelBuffer empty = cwrun::RenderWindow(blank.window);
  cwrun::SetRenderScale(scale);
  EXPECT_EQ(CountPixels(empty, bar, IsDark), 0);
}

TEST_P(CalendarPixels, MovingTheSelectionRedrawsTheDisc) {
  CalendarRun run;
  run.scale = GetParam();
  // One action gives two frames, the first at opening and the second after the Right key has moved
  // the selection from 22 to 23.
  run.actions = {[](cwrun::Window& window) { cwrun::InputKey(window, cwrun::kKeyRight, {}); }};
  const auto frames = CaptureCalendar(run);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_GT(frames[1].window.revision, frames[0].window.revision);
  const PixelRect before = RectOf(frames[1], DayText(22)), after = RectOf(frames[1], DayText(23));
  // Checking the old cell as well catches a disc that was drawn at the new place without being
  // cleared from the old one.
  EXPECT_EQ(CountPixels(frames[1].pixels, before, IsYellow), 0);
  EXPECT_GT(CountPixels(frames[1].pixels, after, IsYellow), 0);
}

// Dark pixels along the second ring of a button's rim, which only the button
// Enter presses has.
int DarkInSecondRing(const Frame& frame, cwrun::ControlNumber button, int line) {
  const PixelRect rect = RectOf(frame, button);
  // The row lies one line width below the top edge. Starting two line widths in and ending two
  // before the right edge leaves out the corners: at scale 2 it begins 4 pixels in, 2 down, and is
  // 8 shorter than the button.
  return CountPixels(frame.pixels, {rect.x + 2 * line, rect.y + line, rect.width - 4 * line, 1}, IsDark);
}

TEST_P(CalendarPixels, TheFocusedButtonIsDrawnAsTheDefault) {
  CalendarRun run;
  run.scale = GetParam();
  const Action tab = [](cwrun::Window& window) { cwrun::InputKey(window, cwrun::kKeyTab, {}); };
  run.actions = {tab, tab, tab};  // the month spin, OK, Today
  const auto frames = CaptureCalendar(run);
  ASSERT_EQ(frames.size(), 4u);
  const int line = static_cast<int>(GetParam());
  // This must equal the width DarkInSecondRing counts over, since a ring is recognised by every
  // pixel of the row being dark.
  const int ringLength = RectOf(frames[0], 94).width - 4 * line;
  struct Expected {
    cwrun::ControlNumber focus;
    bool okHeavy, todayHeavy;
  };
  // One entry per frame, starting with the focus at opening. While a control that is not a button
  // has the focus, OK is the default; moving on to Today takes the heavy rim away from OK.
  const Expected expected[] = {{3, true, false}, {5, true, false}, {94, true, false}, {95, false, true}};
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("focus " + std::to_string(frames[i].window.focus));
    EXPECT_EQ(frames[i].window.focus, expected[i].focus);
    const int okDark = DarkInSecondRing(frames[i], 94, line), todayDark = DarkInSecondRing(frames[i], 95, line);
    // The count is compared with the full length, so a few dark pixels in the row do not pass for
    // a ring.
    EXPECT_EQ(okDark == ringLength, expected[i].okHeavy) << okDark << " of " << ringLength;
    EXPECT_EQ(todayDark == ringLength, expected[i].todayHeavy) << todayDark << " of " << ringLength;
  }
}

// Test names may not contain a dot, so 2.0 becomes Scale2 through the cast. A fractional scale
// such as 1.5 would clash with Scale1.
INSTANTIATE_TEST_SUITE_P(Scales, CalendarPixels, ::testing::Values(1.0, 2.0),
                         [](const auto& info) { return "Scale" + std::to_string(static_cast<int>(info.param)); });

}  // namespace
}  // namespace screen_test
