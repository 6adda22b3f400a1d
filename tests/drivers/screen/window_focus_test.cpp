// Who gives the real window the keyboard: a window manager that activates
// windows is asked to; with none, the window takes the focus itself, so that
// keys typed on a bare server reach it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "tests/drivers/screen/x_client.h"
#include "tests/drivers/screen/xvfb_session.h"

namespace screen_test {
namespace {

using Clock = std::chrono::steady_clock;

// The command's window once it is shown, without focusing it: 0 when it never is.
unsigned long ShownWindow(const XvfbSession& session, pid_t pid) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    if (auto found = session.Xdotool("search --onlyvisible --pid " + std::to_string(pid))) {
      const unsigned long window = std::strtoul(found->c_str(), nullptr, 10);
      if (window != 0) return window;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

unsigned long Focus(const XvfbSession& session) {
  const auto focused = session.Xdotool("getwindowfocus -f");
  return focused ? std::strtoul(focused->c_str(), nullptr, 10) : 0;
}

bool FocusReaches(const XvfbSession& session, unsigned long window, std::chrono::milliseconds within) {
  const auto deadline = Clock::now() + within;
  do {
    if (Focus(session) == window) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (Clock::now() < deadline);
  return false;
}

class WindowFocus : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ProgramInstalled("Xvfb") || !ProgramInstalled("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    std::string why;
    ASSERT_TRUE(session_.Start(why)) << why;
  }
  std::unique_ptr<RunningCommand> Start(const char* dialog) {
    return std::make_unique<RunningCommand>(
        session_, std::vector<std::string>{VELDRIN_COMMAND_PATH, dialog, "--date", "2026-12-22", "--scale", "1"});
  }
  XvfbSession session_;
};

TEST_F(WindowFocus, WithoutAWindowManagerTheWindowTakesTheKeyboard) {
  for (const char* dialog : {"calendar", "calendar1"}) {
    SCOPED_TRACE(dialog);
    auto command = Start(dialog);
    const unsigned long window = ShownWindow(session_, command->Pid());
    ASSERT_NE(window, 0u) << "the window never appeared";
    EXPECT_TRUE(FocusReaches(session_, window, std::chrono::seconds(5)));
    ASSERT_TRUE(session_.Xdotool("key Return"));
    EXPECT_EQ(command->Finish(), 0) << command->Errors();
    EXPECT_EQ(command->Output(), "2026-12-22\n");
  }
}

// The manager decides; the window does not take the focus past it.
TEST_F(WindowFocus, AWindowManagerThatActivatesWindowsIsAsked) {
  ActivatingManager manager(session_.Display(), true);
  ASSERT_TRUE(manager.Running());
  auto command = Start("calendar");
  const unsigned long asked = manager.NextActivation(10000);
  const unsigned long window = ShownWindow(session_, command->Pid());
  ASSERT_NE(window, 0u);
  EXPECT_EQ(asked, window);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_NE(Focus(session_), window);
  EXPECT_EQ(manager.NextActivation(200), 0u) << "asked once";
  ASSERT_TRUE(session_.RequestClose(window));
  EXPECT_EQ(command->Finish(), 1) << command->Errors();
}

// A manager that has gone leaves its word on the root window; the window it
// names no longer says so, and the window takes the focus itself.
TEST_F(WindowFocus, AManagerThatHasGoneIsNotAsked) {
  ActivatingManager manager(session_.Display(), false);
  ASSERT_TRUE(manager.Running());
  auto command = Start("calendar");
  const unsigned long window = ShownWindow(session_, command->Pid());
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(FocusReaches(session_, window, std::chrono::seconds(5)));
  EXPECT_EQ(manager.NextActivation(100), 0u);
  ASSERT_TRUE(session_.Xdotool("key Return"));
  EXPECT_EQ(command->Finish(), 0) << command->Errors();
  EXPECT_EQ(command->Output(), "2026-12-22\n");
}

}  // namespace
}  // namespace screen_test
