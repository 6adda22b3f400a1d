// Choosing a day by keyboard alone, and a typed year stepped by an arrow,
// on the real window under a private X server; the focus frame as drawn.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "resources/windows/regional_controls.h"
#include "runtime/windows/input.h"
#include "tests/drivers/screen/dialog_points.h"
#include "tests/drivers/screen/shared_xvfb.h"
#include "tests/drivers/screen/x_client.h"
#include "tests/support/dialog_capture.h"
#include "tests/support/png_file.h"

namespace screen_test {
namespace {

bool IsBlack(uint32_t pixel) { return Red(pixel) < 60 && Green(pixel) < 60 && Blue(pixel) < 60; }

// The focus frame lies `line` pixels outside the cell, dots of `line` pixels
// with gaps as wide. Read along its lower edge, which no digit reaches:
// every dot black and every gap not, or no black at all when unfocused.
struct LowerEdge {
  int dots = 0, blackDots = 0, gaps = 0, blackGaps = 0;
  bool Dotted() const { return dots > 2 && blackDots == dots && blackGaps == 0; }
  bool Clear() const { return blackDots == 0 && blackGaps == 0; }
};

LowerEdge ReadLowerEdge(const cwrun::PixelBuffer& pixels, const PixelRect& cell, int line) {
  const int left = cell.x - line, right = cell.x + cell.width + line;
  const int y = cell.y + cell.height + line - 1;
  LowerEdge edge;
  for (int x = left; x + line <= right; x += 2 * line) {
    ++edge.dots;
    if (IsBlack(PixelAt(pixels, x, y))) ++edge.blackDots;
    if (x + 2 * line > right - line) continue;  // the corner dot of the right side follows
    ++edge.gaps;
    if (IsBlack(PixelAt(pixels, x + line, y))) ++edge.blackGaps;
  }
  return edge;
}

// The pixels of a cell of either grid at scale 1, as the renderer rounds them.
PixelRect CellPixels(const cwrun::Font& font, const int* rowY, int cell) {
  const double x = 3 + 12 * ((cell - 1) % 7), y = rowY[(cell - 1) / 7];
  const auto [left, top] = PixelOf(font, x, y);
  const auto [right, bottom] = PixelOf(font, x + 8, y + 8);
  return {left, top, right - left, bottom - top};
}

// December 2026 begins on a Tuesday: day d lies in cell d + 2 of both grids.
constexpr int kStartCell = 24, kChosenCell = 32;  // the 22nd, the 30th

// The focus frame at both scales, drawn by the renderer for the real dialog.
class FocusFramePixels : public ::testing::TestWithParam<double> {};

TEST_P(FocusFramePixels, FollowsTheFocusedCell) {
  using veldrin::regional_controls::kCells;
  const auto key = [](cwrun::KeyCode code) {
    return [code](cwrun::Window& window) { cwrun::InputKey(window, code, {}); };
  };
  CalendarRun run;
  run.scale = GetParam();
  run.date = "2026-12-22";
  run.actions = {key(cwrun::kKeyTab), key(cwrun::kKeyTab), key(cwrun::kKeyRight)};
  const std::vector<Frame> frames = CaptureCalendar1(run);
  ASSERT_EQ(frames.size(), 4u);
  const int line = std::max(1, static_cast<int>(GetParam() + 0.5));
  const auto edge = [&](const Frame& frame, int cell) {
    return ReadLowerEdge(frame.pixels, RectOf(frame, kCells.Region(cell)), line);
  };
  EXPECT_TRUE(edge(frames[1], kStartCell).Clear()) << "on the month spin no cell has a frame";
  EXPECT_TRUE(edge(frames[2], kStartCell).Dotted()) << "Tab lands on the day of the date text";
  EXPECT_TRUE(edge(frames[3], kStartCell).Clear());
  EXPECT_TRUE(edge(frames[3], kStartCell + 1).Dotted()) << "Right moves the frame";
}

INSTANTIATE_TEST_SUITE_P(Scales, FocusFramePixels, ::testing::Values(1.0, 2.0),
                         [](const auto& info) { return "Scale" + std::to_string(static_cast<int>(info.param)); });

class KeyboardDay : public SharedXvfbTest {
 protected:
  std::unique_ptr<RunningCommand> Start(const char* dialog, const std::filesystem::path& snapshot) {
    return std::make_unique<RunningCommand>(
        *session_,
        std::vector<std::string>{VELDRIN_COMMAND_PATH, dialog, "--date", "2026-12-22", "--scale", "1", "--report",
                                 "--snapshot", snapshot.string()},
        std::vector<std::string>{"VELDRIN_TODAY=2026-03-15"});  // no marker image in December
  }

  // The window as the server shows it, once `ready` holds for it (3 s at most).
  cwrun::PixelBuffer ShownOnce(unsigned long window, const std::function<bool(const cwrun::PixelBuffer&)>& ready) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    cwrun::PixelBuffer shown;
    do {
      shown = WindowPixels(session_->Display(), window);
      if (shown.width > 0 && ready(shown)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return shown;
  }
};

// Tab to the grid, Right and Down to the 30th, Enter. In CALENDAR the arrows
// move the chosen day from the year spin and no cell takes the focus.
TEST_F(KeyboardDay, EachDialogChoosesADayByKeyboardAlone) {
  struct Case {
    const char* dialog;
    const cwrun::Font* font;
    const int* rows;
    const char* keys;
    bool framed;  // the 30th carries the focus frame
  };
  const Case cases[] = {
      {"calendar1", &kRegionalFont, kRegionalRows, "Tab Tab Right Down", true},
      {"calendar", &kCalendarFont, kCalendarRows, "Right Down", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    const std::filesystem::path snapshot =
        std::filesystem::temp_directory_path() / ("veldrin-keyboard-day-" + std::to_string(getpid()) + ".png");
    std::filesystem::remove(snapshot);
    auto command = Start(c.dialog, snapshot);
    const unsigned long window = FocusedWindow(*session_, "", command->Pid());
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(session_->Xdotool(std::string("key --delay 30 ") + c.keys));
    const PixelRect chosen = CellPixels(*c.font, c.rows, kChosenCell);
    const PixelRect start = CellPixels(*c.font, c.rows, kStartCell);
    const auto arrived = [&](const cwrun::PixelBuffer& shown) {
      // CALENDAR's yellow disc stands behind the chosen day.
      return c.framed ? ReadLowerEdge(shown, chosen, 1).Dotted()
                      : CountPixels(shown, chosen, [](uint32_t p) { return IsColour(p, 255, 255, 0); }) > 10;
    };
    const cwrun::PixelBuffer shown = ShownOnce(window, arrived);
    EXPECT_TRUE(arrived(shown)) << "the window never showed the 30th chosen";
    EXPECT_EQ(ReadLowerEdge(shown, chosen, 1).Dotted(), c.framed);
    EXPECT_TRUE(ReadLowerEdge(shown, start, 1).Clear()) << "the frame left the 22nd";
    ASSERT_TRUE(session_->Xdotool("key Return"));
    EXPECT_EQ(command->Finish(), 0);
    EXPECT_NE(command->Output().find("date=2026-12-30\n"), std::string::npos) << command->Output();
    const cwrun::PixelBuffer drawn = ReadPng(snapshot.string());
    std::filesystem::remove(snapshot);
    ASSERT_GT(drawn.width, 0) << "no snapshot";
    EXPECT_EQ(ReadLowerEdge(drawn, chosen, 1).Dotted(), c.framed) << "the snapshot at the end";
  }
}

// A typed year that an arrow steps: the arrow steps from the typed value, by
// each dialog's own direction rule (CALENDAR's upper arrow lowers the year).
TEST_F(KeyboardDay, AnArrowStepsFromATypedYear) {
  struct Case {
    const char* dialog;
    const char* arrow;  // xdotool's keys, or "upper arrow" for a click on it
    const char* output;
  };
  const Case cases[] = {
      {"calendar1", "key Up", "date=2031-12-22\n"},
      {"calendar1", "key Down", "date=2029-12-22\n"},
      {"calendar1", "upper arrow", "date=2031-12-22\n"},
      {"calendar", "upper arrow", "date=2029-12-22\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dialog) + ", " + c.arrow);
    RunningCommand command(*session_, {VELDRIN_COMMAND_PATH, c.dialog, "--date", "2026-12-22", "--scale", "1",
                                       "--report"});
    const unsigned long window = FocusedWindow(*session_, "", command.Pid());
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(session_->Xdotool("type --delay 30 2030"));
    if (std::string(c.arrow) == "upper arrow") {
      // CALWINDOW's year spin: x 91..120, y 13..26; LABEL's: x 91..118, y 19..27.
      const bool regional = std::string(c.dialog) == "calendar1";
      const auto at = regional ? PixelOf(kRegionalFont, 114, 20.5) : PixelOf(kCalendarFont, 116, 15.5);
      ASSERT_TRUE(session_->Xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(at.first) +
                                    " " + std::to_string(at.second) + " click 1"));
    } else {
      ASSERT_TRUE(session_->Xdotool(c.arrow));
    }
    ASSERT_TRUE(session_->Xdotool("key Return"));
    EXPECT_EQ(command.Finish(), 0);
    EXPECT_NE(command.Output().find(c.output), std::string::npos) << command.Output();
  }
}

}  // namespace
}  // namespace screen_test
