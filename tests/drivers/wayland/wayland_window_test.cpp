// The veldrin command's native window under a private headless sway with no
// X server, driven with real keyboard and pointer input through the compositor.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <thread>

#include "runtime/drivers/wayland/title_bar.h"
#include "runtime/render/render.h"
#include "tests/drivers/screen/dialog_points.h"
#include "tests/drivers/wayland/sway_session.h"
#include "tests/drivers/wayland/sway_with_input.h"
#include "tests/support/png_file.h"

namespace wayland_test {
namespace {

using screen_test::CellCentre;
using screen_test::kCalendarFont;
using screen_test::kCalendarRows;
using screen_test::PixelOf;

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("veldrin-wl-" + std::to_string(getpid()) + "-" + name)).string();
}

// The screenshot shows the snapshot's pixels; both files go once they agree.
void ExpectSameImage(const std::string& screenshot, const std::string& snapshot) {
  const cwrun::PixelBuffer shown = screen_test::ReadPng(screenshot), drawn = screen_test::ReadPng(snapshot);
  ASSERT_GT(drawn.width, 0) << "no snapshot";
  EXPECT_EQ(shown.width, drawn.width);
  EXPECT_EQ(shown.height, drawn.height);
  EXPECT_TRUE(shown.pixels == drawn.pixels) << "compare " << screenshot << " with " << snapshot;
  if (::testing::Test::HasFailure()) return;
  std::filesystem::remove(snapshot);
  std::filesystem::remove(screenshot);
}

class WaylandWindow : public SwayWithInput {
 protected:
  std::unique_ptr<Client> Start(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), VELDRIN_COMMAND_PATH);
    arguments.push_back("--report");
    return std::make_unique<Client>(session_, arguments);
  }
  void MoveTo(const View& view, std::pair<int, int> pixel) {
    Input("move " + std::to_string(view.x + pixel.first) + " " + std::to_string(view.y + pixel.second));
  }
};

TEST_F(WaylandWindow, BothDialogsOpenNativelyWithTheirUtf8TitlesAndAppId) {
  struct Case {
    std::vector<std::string> arguments;
    std::string title;
  };
  const Case cases[] = {
      {{"calendar", "--date", "2026-12-22", "--title", "Fälligkeit – Frist"}, "Fälligkeit – Frist"},
      {{"calendar", "--date", "2026-12-22"}, "Calendar"},
      {{"calendar1", "--date", "2026-12-22"}, ""},
      // Characters the dialog's code page lacks reach the compositor whole.
      {{"calendar", "--date", "2026-12-22", "--title", "Выберите дату"}, "Выберите дату"},
      {{"calendar1", "--date", "2026-12-22", "--title", "Срок – Ω"}, "Срок – Ω"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.title);
    auto command = Start(c.arguments);
    // sway may list the window a moment before it has put its title bar on.
    const auto view = ViewOf(session_, command->Pid(), [](const View& shown) { return shown.border == "normal"; });
    ASSERT_TRUE(view) << "no window: " << command->Finish(0) << command->Errors();
    EXPECT_EQ(view->appId, "veldrin");
    EXPECT_EQ(view->title, c.title);
    EXPECT_EQ(view->border, "normal") << "the compositor draws the title bar";
    Input("keys Escape");
    EXPECT_EQ(command->Finish(), 1) << command->Errors();
    EXPECT_EQ(command->Output(), "result=0\ndate=\n");
  }
}

// A title longer than one protocol message carries is cut, at a character,
// and the dialog goes on.
TEST_F(WaylandWindow, ATitleLongerThanAMessageIsCutAndTheDialogGoesOn) {
  std::string title;
  while (title.size() < 6000) title += "Fälligkeit – ";
  auto command = Start({"calendar", "--date", "2026-12-22", "--title", title});
  const auto view = ViewOf(session_, command->Pid(), [](const View& shown) { return !shown.title.empty(); });
  ASSERT_TRUE(view) << "no window: " << command->Finish(0) << command->Errors();
  EXPECT_GT(view->title.size(), 4000u);
  EXPECT_LT(view->title.size(), 4096u);
  EXPECT_EQ(title.compare(0, view->title.size(), view->title), 0) << "the title's beginning, whole characters";
  Settle();
  Input("keys Return");
  EXPECT_EQ(command->Finish(), 0) << command->Errors();
  EXPECT_NE(command->Output().find("date=2026-12-22\n"), std::string::npos) << command->Output();
  EXPECT_EQ(command->Errors(), "");
}

// On an output of scale 1. A scale chosen above the output's is shown pixel
// for pixel: a larger window, as on X11, not the same window shrunk by the
// compositor.
TEST_F(WaylandWindow, TheWindowShowsWhatItsSnapshotShows) {
  const std::pair<const char*, const char*> cases[] = {{"calendar", "1"}, {"calendar1", "1"}, {"calendar1", "2"}};
  for (const auto& [dialog, scale] : cases) {
    SCOPED_TRACE(std::string(dialog) + " at scale " + scale);
    const std::string snapshot = TempPath("snapshot.png"), screenshot = TempPath("screenshot.png");
    auto command = Start({dialog, "--date", "2026-12-22", "--scale", scale, "--snapshot", snapshot});
    const auto view = ViewOf(session_, command->Pid());
    ASSERT_TRUE(view) << command->Errors();
    Settle();
    ASSERT_TRUE(session_.Screenshot(view->x, view->y, view->width, view->height, screenshot));
    Input("keys Escape");
    EXPECT_EQ(command->Finish(), 1) << command->Errors();
    EXPECT_EQ(screen_test::ReadPng(snapshot).width, view->width);
    ExpectSameImage(screenshot, snapshot);
  }
}

TEST_F(WaylandWindow, KeysAndThePointerChoose) {
  struct Case {
    const char* name;
    std::vector<std::string> input;  // the input tool's commands; "@x,y" moves to a day cell first
    int status;
    const char* output;
  };
  const auto cell = [](int number) {
    const auto [x, y] = CellCentre(number, kCalendarRows);
    const auto pixel = PixelOf(kCalendarFont, x, y);
    return "@" + std::to_string(pixel.first) + "," + std::to_string(pixel.second);
  };
  const auto yearDown = PixelOf(kCalendarFont, 91 + 29 - 2, 13 + 13 * 3 / 4.0);
  const std::string yearField = "@" + std::to_string(yearDown.first - 20) + "," + std::to_string(yearDown.second);
  const Case cases[] = {
      {"arrows and Enter", {"keys Right Right Left Return"}, 0, "date=2026-12-23\n"},
      {"Shift+Tab moves the focus back to the grid", {"keys Tab Shift+Tab Right Return"}, 0, "date=2026-12-23\n"},
      // December 2026 begins on a Tuesday, in cell 3: the 10th is in cell 12.
      {"a double click on a day", {cell(12), "click 2"}, 0, "date=2026-12-10\n"},
      {"a click, then Enter", {cell(12), "click 1", "keys Return"}, 0, "date=2026-12-10\n"},
      {"the wheel over the year", {yearField, "wheel 1", "keys Return"}, 0, "date=2025-12-22\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto command = Start({"calendar", "--date", "2026-12-22", "--scale", "1"});
    const auto view = ViewOf(session_, command->Pid());
    ASSERT_TRUE(view) << command->Errors();
    Settle();
    for (const std::string& step : c.input) {
      if (step[0] == '@') {
        const auto comma = step.find(',');
        MoveTo(*view, {std::stoi(step.substr(1, comma - 1)), std::stoi(step.substr(comma + 1))});
      } else {
        Input(step);
      }
    }
    EXPECT_EQ(command->Finish(), c.status) << command->Errors();
    EXPECT_NE(command->Output().find(c.output), std::string::npos) << command->Output();
  }
}

// Where the compositor leaves the title bar to the window (sway's "border
// csd"), the window draws its own: a click below it lands on the control
// under the pointer, and only a press and release both on its close box close.
TEST_F(WaylandWindow, TheTitleBarDrawnHereTakesThePointer) {
  struct Case {
    const char* name;
    std::vector<std::string> input;  // "@x,y" moves to a point of the window, bar included
    int status;
    const char* output;
  };
  const auto at = [](std::pair<int, int> pixel) {
    return "@" + std::to_string(pixel.first) + "," + std::to_string(pixel.second);
  };
  const auto [cellX, cellY] = CellCentre(12, kCalendarRows);
  const auto cell = PixelOf(kCalendarFont, cellX, cellY);
  const std::string day10 = at({cell.first, cell.second + cwrun::wayland::kTitleBarHeight});
  const int closeY = cwrun::wayland::kTitleBarHeight / 2;
  const auto closeBox = [&](const View& view) {
    return at({view.width - cwrun::wayland::kCloseBoxMargin - cwrun::wayland::kCloseBoxWidth / 2, closeY});
  };
  const Case cases[] = {
      {"a double click on a day below the bar", {day10, "click 2"}, 0, "date=2026-12-10\n"},
      {"the close box", {"@close", "click 1"}, 1, "result=0\n"},
      {"pressed on the close box, released on a day", {"@close", "button down", day10, "button up", "keys Return"}, 0,
       "date=2026-12-22\n"},
      {"pressed on a day, released on the close box", {day10, "button down", "@close", "button up", "keys Return"}, 0,
       "date=2026-12-10\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto command = Start({"calendar", "--date", "2026-12-22", "--scale", "1"});
    const auto decorated = ViewOf(session_, command->Pid());
    ASSERT_TRUE(decorated) << command->Errors();
    ASSERT_TRUE(session_.Swaymsg("'[pid=" + std::to_string(command->Pid()) + "]' border csd"));
    const auto barHeight = cwrun::wayland::kTitleBarHeight;
    const auto shown = ViewOf(session_, command->Pid(), [&](const View& view) {
      return view.border == "csd" && view.height == decorated->height + barHeight;
    });
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->height, decorated->height + barHeight) << "the window shows its own bar";
    Settle();
    for (std::string step : c.input) {
      if (step == "@close") step = closeBox(*shown);
      if (step[0] == '@') {
        const auto comma = step.find(',');
        MoveTo(*shown, {std::stoi(step.substr(1, comma - 1)), std::stoi(step.substr(comma + 1))});
      } else {
        Input(step);
      }
    }
    EXPECT_EQ(command->Finish(), c.status) << command->Errors();
    EXPECT_NE(command->Output().find(c.output), std::string::npos) << command->Output();
  }
}

// Ctrl with the page keys turns the year, as the keys are read from the
// compositor's modifiers.
TEST_F(WaylandWindow, CtrlWithThePageKeysTurnsTheYear) {
  const std::pair<const char*, const char*> cases[] = {
      {"keys Ctrl+Prior Return", "date=2027-12-22\n"},
      {"keys Ctrl+Next Return", "date=2025-12-22\n"},
      {"keys Prior Return", "date=2026-11-22\n"},  // without Ctrl: the month before
  };
  for (const auto& [keys, date] : cases) {
    SCOPED_TRACE(keys);
    auto command = Start({"calendar", "--date", "2026-12-22", "--scale", "1"});
    ASSERT_TRUE(ViewOf(session_, command->Pid())) << command->Errors();
    Settle();
    Input(keys);
    EXPECT_EQ(command->Finish(), 0) << command->Errors();
    EXPECT_NE(command->Output().find(date), std::string::npos) << command->Output();
  }
}

// With the compositor's repeat set to a delay of 300 ms and 20 a second, a
// key held shorter than the delay moves once, and one held a second moves
// as often as that rate allows, give or take the timing of the input.
TEST_F(WaylandWindow, AHeldKeyRepeatsAtTheCompositorsDelayAndRate) {
  ASSERT_TRUE(session_.Swaymsg("'input type:keyboard repeat_delay 300'"));
  ASSERT_TRUE(session_.Swaymsg("'input type:keyboard repeat_rate 20'"));
  struct Case {
    int heldMs;
    int lowest, highest;  // the day chosen, from the 1st
  };
  // Repeats fall at 300, 350 ... 1000 ms: at most 15, after the press.
  const Case cases[] = {{200, 2, 2}, {1000, 14, 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heldMs);
    auto command = Start({"calendar", "--date", "2026-12-01", "--scale", "1"});
    ASSERT_TRUE(ViewOf(session_, command->Pid())) << command->Errors();
    Settle();
    Input("hold Right " + std::to_string(c.heldMs));
    Input("keys Return");
    EXPECT_EQ(command->Finish(), 0) << command->Errors();
    const std::string& output = command->Output();
    const auto found = output.find("date=2026-12-");
    ASSERT_NE(found, std::string::npos) << output;
    const int day = std::atoi(output.c_str() + found + 13);
    EXPECT_GE(day, c.lowest) << output;
    EXPECT_LE(day, c.highest) << output;
  }
}

// Keys typed the moment the window is listed, before the keymap has been read
// after the first frame, are neither lost nor misread.
TEST_F(WaylandWindow, KeysAtOnceAfterTheWindowAppearsAreTaken) {
  auto command = Start({"calendar", "--date", "2026-12-22", "--scale", "1"});
  ASSERT_TRUE(ViewOf(session_, command->Pid())) << command->Errors();
  Input("keys Right Right Return");
  EXPECT_EQ(command->Finish(), 0) << command->Errors();
  EXPECT_NE(command->Output().find("date=2026-12-24\n"), std::string::npos) << command->Output();
}

// The compositor's repeat rate repeats a held key; the mouse repeats a held arrow.
TEST_F(WaylandWindow, HeldKeysAndArrowsRepeat) {
  {
    auto command = Start({"calendar", "--date", "2026-12-01", "--scale", "1"});
    ASSERT_TRUE(ViewOf(session_, command->Pid())) << command->Errors();
    Settle();
    Input("hold Right 1200");
    Input("keys Return");
    EXPECT_EQ(command->Finish(), 0) << command->Errors();
    const std::string& output = command->Output();
    const auto found = output.find("date=2026-12-");
    ASSERT_NE(found, std::string::npos) << output;
    EXPECT_GE(std::atoi(output.c_str() + found + 13), 5) << "a press and repeats: " << output;
  }
  {
    auto command = Start({"calendar", "--date", "2026-12-22", "--scale", "1"});
    const auto view = ViewOf(session_, command->Pid());
    ASSERT_TRUE(view) << command->Errors();
    Settle();
    // The year field's lower arrow raises the year.
    MoveTo(*view, PixelOf(kCalendarFont, 91 + 29 - 2, 13 + 13 * 3 / 4.0));
    Input("button down");
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    Input("button up");
    Input("keys Return");
    EXPECT_EQ(command->Finish(), 0) << command->Errors();
    const auto found = command->Output().find("date=");
    ASSERT_NE(found, std::string::npos) << command->Output();
    EXPECT_GE(std::atoi(command->Output().c_str() + found + 5), 2029) << command->Output();
  }
}

TEST_F(WaylandWindow, TheCompositorsCloseChoosesNothing) {
  auto command = Start({"calendar", "--date", "2026-12-22"});
  ASSERT_TRUE(ViewOf(session_, command->Pid())) << command->Errors();
  ASSERT_TRUE(session_.Swaymsg("'[pid=" + std::to_string(command->Pid()) + "]' kill"));
  EXPECT_EQ(command->Finish(), 1) << command->Errors();
  EXPECT_EQ(command->Output(), "result=0\ndate=\n");
}

// The window follows its output to scale 2 and is drawn there as its snapshot
// at scale 2, at the same size on the layout.
TEST_F(WaylandWindow, TheWindowIsDrawnAgainAtTheOutputsNewScale) {
  const std::string snapshot = TempPath("snapshot2.png"), screenshot = TempPath("screenshot2.png");
  auto command = Start({"calendar", "--date", "2026-12-22", "--snapshot", snapshot});
  const auto before = ViewOf(session_, command->Pid());
  ASSERT_TRUE(before) << command->Errors();
  const std::string match = "'[pid=" + std::to_string(command->Pid()) + "]' ";
  // Where the smaller layout of scale 2 still holds the whole window.
  ASSERT_TRUE(session_.Swaymsg(match + "move position 10 40"));
  ASSERT_TRUE(session_.Swaymsg("output HEADLESS-1 scale 2"));
  Settle();
  const auto after = ViewOf(session_, command->Pid());
  ASSERT_TRUE(after);
  EXPECT_EQ(after->width, before->width);
  EXPECT_EQ(after->height, before->height);
  ASSERT_TRUE(session_.Screenshot(after->x, after->y, after->width, after->height, screenshot));
  Input("keys Escape");
  EXPECT_EQ(command->Finish(), 1) << command->Errors();
  EXPECT_EQ(screen_test::ReadPng(snapshot).width, 2 * before->width) << "the snapshot is drawn at the window's scale";
  ExpectSameImage(screenshot, snapshot);
}

// At a fractional output scale, on a compositor that offers only whole
// output scales, the window is drawn at the next whole scale and the
// compositor reduces it: never drawn at 1 and stretched.
TEST_F(WaylandWindow, AtAFractionalScaleTheWindowIsDrawnFinerNotStretched) {
  ASSERT_TRUE(session_.Swaymsg("output HEADLESS-1 scale 1.25"));
  const std::string snapshot = TempPath("snapshot125.png"), screenshot = TempPath("screenshot125.png");
  auto command = Start({"calendar", "--date", "2026-12-22", "--snapshot", snapshot});
  const auto view = ViewOf(session_, command->Pid());
  ASSERT_TRUE(view) << command->Errors();
  Settle();
  ASSERT_TRUE(session_.Screenshot(view->x, view->y, view->width, view->height, screenshot));
  ASSERT_TRUE(session_.Swaymsg("'[pid=" + std::to_string(command->Pid()) + "]' kill"));
  EXPECT_EQ(command->Finish(), 1) << command->Errors();
  EXPECT_EQ(command->Errors(), "");
  const cwrun::PixelBuffer drawn = screen_test::ReadPng(snapshot), shown = screen_test::ReadPng(screenshot);
  EXPECT_EQ(drawn.width, 2 * view->width) << "drawn at 2 for a window of " << view->width << " logical pixels";
  EXPECT_EQ(shown.width, static_cast<int>(view->width * 1.25)) << "shown at the output's density";
  std::filesystem::remove(snapshot);
  std::filesystem::remove(screenshot);
}

// An output scale the window cannot take on that output is lowered in silence.
TEST_F(WaylandWindow, AnOutputScaleTooLargeIsLoweredQuietly) {
  ASSERT_TRUE(session_.Swaymsg("output HEADLESS-1 scale 10"));
  const std::string snapshot = TempPath("snapshot10.png");
  auto command = Start({"calendar", "--date", "2026-12-22", "--snapshot", snapshot});
  ASSERT_TRUE(ViewOf(session_, command->Pid())) << command->Errors();
  Settle();
  ASSERT_TRUE(session_.Swaymsg("'[pid=" + std::to_string(command->Pid()) + "]' kill"));
  EXPECT_EQ(command->Finish(), 1) << command->Errors();
  EXPECT_EQ(command->Errors(), "");
  const cwrun::PixelBuffer drawn = screen_test::ReadPng(snapshot);
  EXPECT_GT(drawn.width, 0);
  EXPECT_LE(drawn.width, 1024) << "it fits the output's pixels";
  EXPECT_LE(drawn.height, 768);
  std::filesystem::remove(snapshot);
}

TEST_F(WaylandWindow, TheCompositorsEndIsALostDisplayThatTheCommandReports) {
  auto command = Start({"calendar", "--date", "2026-12-22"});
  ASSERT_TRUE(ViewOf(session_, command->Pid())) << command->Errors();
  input_->Finish(2000);
  input_.reset();
  session_.Stop();
  EXPECT_EQ(command->Finish(), 2);
  EXPECT_EQ(command->Errors(), "veldrin: the Wayland compositor at " + session_.Socket() + " closed the connection\n");
  EXPECT_EQ(command->Output(), "");
}

}  // namespace
}  // namespace wayland_test
