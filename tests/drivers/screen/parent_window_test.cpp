// A dialog that belongs to its host's window: how the parent is written, where
// the dialog opens, and what the window manager is told, read from a real X
// server with a window manager, as the host's user meets it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "runtime/drivers/screen/parent_window.h"
#include "runtime/drivers/screen/placement.h"
#include "tests/drivers/screen/x_client.h"
#include "tests/drivers/screen/xvfb_session.h"

namespace screen_test {
namespace {

using cwrun::ParentSystem;

// A bare number is read as decimal unless it starts with 0x or 0X, while the digits after "x11:"
// are hexadecimal with or without 0x. So "31457284" and "x11:1e00004" name the same window,
// 0x1e00004. The prefix must be lower case, and a trailing blank or a stray letter refuses the
// whole text.
TEST(ParentWindowForm, TakesTheFormsThatDesktopPortalsAndToolsWrite) {
  struct Case {
    const char* text;
    bool ok;
    // The defaults let a refused row give only its text and false; the loop leaves such a row
    // before these fields are compared.
    ParentSystem system = ParentSystem::X11;
    uint32_t window = 0;
    const char* handle = "";
  };
  const Case cases[] = {
      {"31457284", true, ParentSystem::X11, 31457284, ""},
      {"0x1e00004", true, ParentSystem::X11, 0x1e00004, ""},
      {"0X1E00004", true, ParentSystem::X11, 0x1e00004, ""},
      {"x11:1e00004", true, ParentSystem::X11, 0x1e00004, ""},
      {"x11:0x1e00004", true, ParentSystem::X11, 0x1e00004, ""},
      {"wayland:3f2a-77c1", true, ParentSystem::Wayland, 0, "3f2a-77c1"},
      {"4294967295", true, ParentSystem::X11, 4294967295u, ""},
      {"4294967296", false},     // no 32-bit id
      {"0", false},              // no window
      {"0x", false},
      {"x11:", false},
      {"x11:12g", false},
      {"12 ", false},
      {"-5", false},
      {"wayland:", false},
      {"wayland:a b", false},
      {"wayland:a\nb", false},
      {"", false},
      {"X11:1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = cwrun::ParseParentWindow(c.text);
    // An ASSERT, so that neither Value() nor Reason() is asked of a result of the other kind.
    ASSERT_EQ(parsed.Ok(), c.ok);
    if (!c.ok) {
      EXPECT_NE(parsed.Reason().find("neither an X11 window id"), std::string::npos) << parsed.Reason();
      // The row "wayland:a\nb" has a line break in its text, and the reason must still be a single
      // line for the command to print.
      EXPECT_EQ(parsed.Reason().find('\n'), std::string::npos) << parsed.Reason();
      continue;
    }
    EXPECT_EQ(parsed.Value().system, c.system);
    // Both the id and the handle are compared whatever the system, so an X11 parent must leave the
    // handle empty and a Wayland parent must leave the id 0.
    EXPECT_EQ(parsed.Value().x11Window, c.window);
    EXPECT_EQ(parsed.Value().waylandHandle, c.handle);
  }
}

// The corner is the parent's centre less half the window, each halved in whole numbers, then moved
// into the usable area. For the first row that is 400 + 300 - 113 = 587 and 300 + 200 - 83 = 417;
// halving the difference of the heights instead would give 416.
TEST(ParentPlacement, CentresOverTheParentInsideTheUsableArea) {
  cwrun::DesktopLayout layout;
  layout.screen = {0, 0, 2080, 1024};
  layout.outputs = {{0, 0, 1280, 1024}, {1280, 0, 800, 600}};
  layout.workArea = cwrun::ScreenRect{0, 30, 2080, 994};
  struct Case {
    const char* what;
    cwrun::ScreenRect parent;
    cwrun::ScreenPoint corner;
  };
  // The first output leaves room for corners up to 1280 - 226 = 1054 and 1024 - 167 = 857. The
  // third row would start at 1167, 867 and is pulled back to both limits. The last parent touches
  // no output, so the first output is used and the corner ends at the same limits.
  const Case cases[] = {
      {"centred", {400, 300, 600, 400}, {587, 417}},
      {"a parent under the top panel", {0, 0, 200, 100}, {0, 30}},
      {"a parent past the right edge of its output", {1200, 900, 160, 100}, {1054, 857}},
      {"on the second output", {1500, 100, 300, 200}, {1537, 117}},
      {"a parent far off every output", {2147483000, 2147483000, 600, 600}, {1054, 857}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const cwrun::ScreenPoint corner = cwrun::PlaceOverParent(c.parent, 226, 167, layout);
    EXPECT_EQ(corner.x, c.corner.x);
    EXPECT_EQ(corner.y, c.corner.y);
  }
}

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

class ParentWindowScreen : public ::testing::Test {
 protected:
  // The order matters: the server must run before any client, the host's window must be viewable
  // before openbox starts, and openbox must have announced itself before the wait for the frame. A
  // skip or a failed ASSERT here keeps the test body from running.
  void SetUp() override {
    for (const char* program : {"Xvfb", "xdotool", "openbox", "xwininfo", "xprop"})
      if (!ProgramInstalled(program)) GTEST_SKIP() << program << " is not installed";
    std::string why;
    ASSERT_TRUE(session_.Start(why, {1280, 1024})) << why;
    // Mapped before the window manager starts, which then takes it into a
    // frame as it takes every window it finds.
    host_ = std::make_unique<HostWindow>(session_.Display(), 400, 300, 600, 400);
    parent_ = host_->WaitViewable();
    ASSERT_NE(parent_, 0u) << "the host's window did not appear";
    windowManager_ = std::make_unique<RunningCommand>(session_, std::vector<std::string>{"openbox", "--sm-disable"});
    ASSERT_TRUE(WindowManagerRuns()) << "openbox did not start";
    ASSERT_TRUE(host_->WaitFramed()) << "openbox did not take the host's window";
  }

  // A window manager announces itself by setting this property on the root window, and xprop
  // prints "window id #" only once it is set. A failed xprop counts as not yet. The pauses add up
  // to 5 s (250 times 20 ms) before it gives up.
  bool WindowManagerRuns() {
    for (int tries = 0; tries < 250; ++tries) {
      const std::string root = session_.Tool("xprop -root _NET_SUPPORTING_WM_CHECK").value_or("");
      if (root.find("window id #") != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // Reads the geometry from xwininfo's text. The corner is relative to the root window, so a
  // window inside a window manager's frame can be compared with any other. Values that are not
  // found stay 0, as when xwininfo fails.
  Rect Absolute(unsigned long window) {
    Rect rect;
    std::istringstream lines(session_.Tool("xwininfo -id " + std::to_string(window)).value_or(""));
    for (std::string line; std::getline(lines, line);) {
      const auto colon = line.find(':');
      if (colon == std::string::npos) continue;
      const int value = std::atoi(line.c_str() + colon + 1);
      if (line.find("Absolute upper-left X") != std::string::npos) rect.x = value;
      if (line.find("Absolute upper-left Y") != std::string::npos) rect.y = value;
      // Width and Height must open the line, indentation included, so the same word further along
      // another line is not taken for the size.
      if (line.find("  Width") == 0) rect.width = value;
      if (line.find("  Height") == 0) rect.height = value;
    }
    return rect;
  }

  // Members are destroyed in reverse order, so the host's window and the window manager go before
  // the session they were started in.
  XvfbSession session_;
  std::unique_ptr<RunningCommand> windowManager_;
  std::unique_ptr<HostWindow> host_;
  unsigned long parent_ = 0;
};

TEST_F(ParentWindowScreen, TheDialogBelongsToItsParentAndOpensCentredOverIt) {
  std::ostringstream hex;
  hex << "0x" << std::hex << parent_;
  struct Case {
    const char* dialog;
    std::vector<std::string> arguments, environment;
  };
  // The same parent is named three ways: a decimal id, the x11: form with its 0x cut off, and the
  // environment variable without any option.
  const Case cases[] = {
      {"calendar", {"--attach", std::to_string(parent_)}, {}},
      {"calendar1", {"--attach", "x11:" + hex.str().substr(2)}, {}},
      {"calendar", {}, {"VELDRIN_PARENT=" + hex.str()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dialog) + (c.environment.empty() ? " " + c.arguments[1] : " " + c.environment[0]));
    std::vector<std::string> arguments{VELDRIN_COMMAND_PATH, c.dialog, "--date", "2026-12-22", "--scale", "1"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    RunningCommand command(session_, arguments, c.environment);
    const unsigned long dialog = FocusedWindow(session_, "", command.Pid());
    ASSERT_NE(dialog, 0u) << command.Errors();
    SCOPED_TRACE("dialog " + std::to_string(dialog));
    // The text as xprop prints it. The line break at its end keeps a longer id that merely begins
    // with the same digits from matching.
    std::ostringstream transient;
    transient << "WM_TRANSIENT_FOR(WINDOW): window id # 0x" << std::hex << parent_ << "\n";
    // The window manager takes the window in its own time: what it settles on counts.
    std::string properties;
    // Kept outside the lambda, so that after the wait the checks below judge the last reading and
    // name the part that never settled.
    Rect parent, shown;
    // Both windows are measured again at each try, since the window manager may still move either.
    // Centres may differ by 3 pixels, which leaves room for halves rounded down.
    const auto settled = [&] {
      properties =
          session_.Tool("xprop -id " + std::to_string(dialog) + " WM_TRANSIENT_FOR _NET_WM_STATE").value_or("");
      parent = Absolute(parent_);
      shown = Absolute(dialog);
      return properties.find(transient.str()) != std::string::npos &&
             properties.find("_NET_WM_STATE(ATOM) = _NET_WM_STATE_MODAL") != std::string::npos &&
             std::abs((shown.x + shown.width / 2) - (parent.x + parent.width / 2)) <= 3 &&
             std::abs((shown.y + shown.height / 2) - (parent.y + parent.height / 2)) <= 3;
    };
    // The count is tested before settled() runs, so at most 100 readings are taken, with 30 ms
    // between them.
    for (int tries = 0; tries < 100 && !settled(); ++tries) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_NE(properties.find(transient.str()), std::string::npos) << properties;
    EXPECT_NE(properties.find("_NET_WM_STATE(ATOM) = _NET_WM_STATE_MODAL"), std::string::npos) << properties;
    EXPECT_NEAR(shown.x + shown.width / 2, parent.x + parent.width / 2, 3);
    EXPECT_NEAR(shown.y + shown.height / 2, parent.y + parent.height / 2, 3);
    // Escape cancels, which the command reports as 1; the next case then starts with no dialog of
    // this one left running.
    ASSERT_TRUE(session_.Xdotool("key Escape"));
    EXPECT_EQ(command.Finish(), 1) << command.Errors();
  }
}

// Each refusal must end the command with 2, not with the 1 of a cancel, and name where the bad
// value came from: the option or the variable.
TEST_F(ParentWindowScreen, AParentThatCannotBeHadIsOneLineAndNoDialog) {
  struct Case {
    std::vector<std::string> arguments, environment;
    const char* says;
  };
  // The texts are beginnings only, since the display's name or the rest of the reason follows. A
  // parsed id is printed anew in upper case, 0x7FFFFE for 0x7ffffe, while other texts are quoted
  // as given.
  const Case cases[] = {
      {{"--attach", "0x7ffffe"}, {}, "veldrin: the parent window 0x7FFFFE does not exist on display "},
      {{"--attach", "wayland:3f2a"}, {},
       "veldrin: the parent window \"wayland:3f2a\" is a Wayland handle, but the dialog is shown on X11 display "},
      {{}, {"VELDRIN_PARENT=x11:nothex"}, "veldrin: VELDRIN_PARENT: the parent window \"x11:nothex\" is neither"},
      {{"--attach", "window"}, {}, "veldrin: --attach: the parent window \"window\" is neither"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    std::vector<std::string> arguments{VELDRIN_COMMAND_PATH, "calendar", "--timeout", "5"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    RunningCommand command(session_, arguments, c.environment);
    EXPECT_EQ(command.Finish(), 2);
    // rfind with position 0 can match only at the very start, so nothing may be printed before the
    // message.
    EXPECT_EQ(command.Errors().rfind(c.says, 0), 0u) << command.Errors();
    EXPECT_EQ(std::count(command.Errors().begin(), command.Errors().end(), '\n'), 1) << command.Errors();
    // xdotool's search fails when it finds no window, which arrives here as no value.
    EXPECT_EQ(session_.Xdotool("search --class Veldrin"), std::nullopt) << "a dialog opened";
  }
}

}  // namespace
}  // namespace screen_test
