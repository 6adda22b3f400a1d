// The command on a real X display: Xvfb serves it, xdotool presses the keys
// into the window, as a person at the keyboard would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_runner.h"

namespace veldrin_host_test {
namespace {

class XDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string xvfb = FindProgram("Xvfb");
    xdotool_ = FindProgram("xdotool");
    if (xvfb.empty() || xdotool_.empty()) GTEST_SKIP() << "Xvfb and xdotool are needed";
    server_ = StartXServer(xvfb, display_);
    ASSERT_GT(server_, 0) << "cannot start Xvfb";
  }
  void TearDown() override { StopProgram(server_); }

  // Waits for the command's window, gives it the focus and presses the keys.
  int PressKeys(const std::vector<std::string>& keys) {
    std::vector<std::string> argv{xdotool_, "search", "--sync", "--onlyvisible", "--class", "veldrin",
                                  "windowfocus", "--sync", "key", "--delay", "50"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    return StartProgram(argv, {{"DISPLAY", display_}});
  }

  std::string xdotool_;
  std::string display_;
  int server_ = -1;
};

TEST_F(XDisplay, TheChosenDateComesFromKeysPressedInTheWindow) {
  const int keys = PressKeys({"Right", "Down", "Return"});
  const CommandRun run = RunCommand({"calendar", "--title", "Pick a day", "--report"}, {}, {{"DISPLAY", display_}});
  StopProgram(keys);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "result=739980\ndate=2026-12-30\nhandover=Dec 30, 2026\n") << run.err;
}

TEST_F(XDisplay, EscapeInTheRegionalWindowChoosesNothing) {
  const int keys = PressKeys({"Escape"});
  const CommandRun run = RunCommand({"calendar1"}, {}, {{"DISPLAY", display_}});
  StopProgram(keys);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out, "");
}

// Nobody touches the window: it closes by itself, and a timeout is no choice.
TEST_F(XDisplay, TimeoutClosesTheWindowAndExitsWithFive) {
  for (const char* command : {"calendar", "calendar1"}) {
    const CommandRun run = RunCommand({command, "--timeout", "1", "--report"}, {}, {{"DISPLAY", display_}});
    EXPECT_EQ(run.status, 5) << command << "\n" << Describe(run);
    EXPECT_EQ(run.out, "") << command;
    EXPECT_EQ(run.err, "") << command;
  }
}

// A choice made before the deadline is the result.
TEST_F(XDisplay, AChoiceBeforeTheTimeoutCounts) {
  const int keys = PressKeys({"Right", "Return"});
  const CommandRun run = RunCommand({"calendar", "--timeout", "30"}, {}, {{"DISPLAY", display_}});
  StopProgram(keys);
  EXPECT_EQ(run.status, 0) << Describe(run);
  EXPECT_EQ(run.out, "2026-12-23\n");
}

TEST(NoDisplay, ADisplayThatCannotBeOpenedIsRefusedAtOnce) {
  const CommandRun run = RunCommand({"calendar"}, {}, {{"DISPLAY", ":239"}});
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_TRUE(run.err.starts_with("veldrin: cannot open the display")) << run.err;
  EXPECT_NE(run.err.find("--events"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace veldrin_host_test
