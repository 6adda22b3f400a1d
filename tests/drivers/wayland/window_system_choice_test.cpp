// Which window system the command shows its dialog on, and what it says when
// none serves.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "tests/drivers/wayland/sway_session.h"

namespace wayland_test {
namespace {

// Starts the real command inside a running sway session and checks either the exact error it
// prints or the compositor its dialog appears on. Both tests walk a table whose rows add arguments
// and environment entries to a fresh client of the fixture's session. The fixture also supplies a
// runtime directory that starts empty, so a test decides what the command can find there.
class WindowSystemChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ProgramInstalled("sway")) GTEST_SKIP() << "sway is not installed";
    std::string why;
    ASSERT_TRUE(session_.Start(why)) << why;
    // The process id keeps parallel runs apart, but tests in one process share the name. TearDown
    // must therefore remove the directory, or a repeated run would fail to create the wayland-0
    // link again.
    runtimeDir_ = std::filesystem::temp_directory_path() / ("veldrin-choice-" + std::to_string(getpid()));
    std::filesystem::create_directories(runtimeDir_);
  }
  void TearDown() override { std::filesystem::remove_all(runtimeDir_); }

  SwaySession session_;
  std::filesystem::path runtimeDir_;  // a runtime directory with no compositor in it
};

TEST_F(WindowSystemChoice, WithoutACompositorTheErrorNamesWhatWasTried) {
  struct Case {
    std::vector<std::string> arguments, environment;
    std::string error;
  };
  // This directory exists, so the first row's error gives no reason about it in parentheses,
  // unlike the unset and relative rows.
  const std::string emptyDir = "XDG_RUNTIME_DIR=" + runtimeDir_.string();
  const std::string useEvents = "; use --events SCRIPT to run the dialog without a screen\n";
  const Case cases[] = {
      {{}, {"WAYLAND_DISPLAY=wayland-47", emptyDir},
       "veldrin: no Wayland compositor at wayland-47 and no X display (DISPLAY is unset) "
       "(WAYLAND_DISPLAY=wayland-47)" + useEvents},
      {{}, {"WAYLAND_DISPLAY=wayland-47", "XDG_RUNTIME_DIR="},
       "veldrin: no Wayland compositor at wayland-47 (XDG_RUNTIME_DIR is unset) and no X display (DISPLAY is unset) "
       "(WAYLAND_DISPLAY=wayland-47)" + useEvents},
      // libwayland would say so itself, on a line of its own.
      {{}, {"WAYLAND_DISPLAY=wayland-47", "XDG_RUNTIME_DIR=relative/run"},
       "veldrin: no Wayland compositor at wayland-47 (XDG_RUNTIME_DIR is not an absolute path) and no X display "
       "(DISPLAY is unset) (WAYLAND_DISPLAY=wayland-47)" + useEvents},
      // Forced to X11 while only a compositor is there.
      {{"--window-system", "x11"}, {}, "veldrin: --window-system x11, but no X display (DISPLAY is unset)" + useEvents},
      {{}, {"VELDRIN_WINDOW_SYSTEM=x11"},
       "veldrin: VELDRIN_WINDOW_SYSTEM=x11, but no X display (DISPLAY is unset) (WAYLAND_DISPLAY=" +
           session_.Socket() + ")" + useEvents},
  };
  // The rows pin the whole message: the choice made by option ends without the WAYLAND_DISPLAY
  // note, while the same choice made by variable carries it.
  for (const Case& c : cases) {
    std::vector<std::string> arguments{VELDRIN_COMMAND_PATH, "calendar"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    Client command(session_, arguments, c.environment);
    EXPECT_EQ(command.Finish(), 2);
    EXPECT_EQ(command.Errors(), c.error);
  }
}

// The compositor is found by its wayland-0 socket in XDG_RUNTIME_DIR, and the
// option outranks a display named for X11.
TEST_F(WindowSystemChoice, TheDialogOpensOnTheCompositorTheSessionNames) {
  std::filesystem::create_symlink(session_.Socket(), runtimeDir_ / "wayland-0");
  struct Case {
    std::vector<std::string> arguments, environment;
  };
  const Case cases[] = {
      {{}, {"WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=" + runtimeDir_.string()}},
      {{"--window-system", "wayland"}, {"DISPLAY=:97"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{VELDRIN_COMMAND_PATH, "calendar", "--date", "2026-12-22", "--report"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    Client command(session_, arguments, c.environment);
    // Finding a window with the client's process id in this session proves which compositor was
    // chosen. The kill below needs that window to exist.
    ASSERT_TRUE(ViewOf(session_, command.Pid())) << command.Finish(0) << command.Errors();
    ASSERT_TRUE(session_.Swaymsg("'[pid=" + std::to_string(command.Pid()) + "]' kill"));
    // Closing the window is no choice: status 1, not the 2 of an error, and an empty date although
    // --date was given.
    EXPECT_EQ(command.Finish(), 1) << command.Errors();
    EXPECT_EQ(command.Output(), "result=0\ndate=\n");
  }
}

}  // namespace
}  // namespace wayland_test
