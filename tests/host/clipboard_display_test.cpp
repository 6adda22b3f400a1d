// --clipboard against a real X server: xclip puts the text there, and a second
// xclip reads it back, as a person pasting would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "command_runner.h"

namespace veldrin_host_test {
namespace {

constexpr int kFirstDisplay = 50;
constexpr int kLastDisplay = 99;

class ClipboardDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string xvfb = FindProgram("Xvfb");
    xclip_ = FindProgram("xclip");
    if (xvfb.empty() || xclip_.empty()) GTEST_SKIP() << "Xvfb and xclip are needed";
    // -noreset: the server keeps the clipboard's owner when the command's connection ends.
    for (int number = kFirstDisplay; number <= kLastDisplay && server_ <= 0; ++number) {
      const std::string name = std::to_string(number);
      if (std::filesystem::exists("/tmp/.X" + name + "-lock") || std::filesystem::exists("/tmp/.X11-unix/X" + name)) {
        continue;
      }
      server_ = StartXServer(xvfb, display_, {":" + name, "-noreset"});
    }
    ASSERT_GT(server_, 0) << "no free display from :" << kFirstDisplay << " to :" << kLastDisplay;
  }
  void TearDown() override { StopProgram(server_); }

  std::string Pasted() {
    const CommandRun paste = RunProgram({xclip_, "-o", "-selection", "clipboard"}, {}, {{"DISPLAY", display_}});
    EXPECT_EQ(paste.status, 0) << paste.err;
    return paste.out;
  }

  std::string xclip_;
  std::string display_;
  int server_ = -1;
};

TEST_F(ClipboardDisplay, TheHandedOverTextIsPutOnTheClipboard) {
  const CommandRun run = RunCommand({"calendar", "--events", "key Enter", "--clipboard"}, {},
                                    {{"DISPLAY", display_}, {"VELDRIN_TODAY", "2026-12-22"}});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "2026-12-22\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Pasted(), "Dec 22, 2026");

  // The next choice replaces it, and --report does not change what is copied.
  const CommandRun next = RunCommand({"calendar", "--events", "key Right; key Enter", "--clipboard", "--report"}, {},
                                     {{"DISPLAY", display_}});
  ASSERT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(Pasted(), "Dec 23, 2026");
}

}  // namespace
}  // namespace veldrin_host_test
