// Choosing the clipboard tool, and running one with the text on its input.
#include "host/clipboard.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace veldrin_host {
namespace {

// Both lookups are lambdas over the case's own tables, so the machine's real desktop and PATH play
// no part. wl-copy needs WAYLAND_DISPLAY, xclip and xsel need DISPLAY, and a tool without its
// display counts as absent: DISPLAY with wl-copy alone gives nullopt. When both displays are set,
// wl-copy comes first and xclip is the fallback.
TEST(ChooseClipboardCommand, FollowsTheDisplayAndTheToolsInstalled) {
  using Variables = std::map<std::string, std::string>;
  using Tools = std::set<std::string>;
  const ClipboardCommand wayland{"wl-copy"};
  const ClipboardCommand xclip{"xclip", "-selection", "clipboard"};
  const ClipboardCommand xsel{"xsel", "--clipboard", "--input"};
  struct Case {
    Variables variables;
    Tools tools;
    std::optional<ClipboardCommand> chosen;
  };
  const std::vector<Case> cases{
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, {"wl-copy", "xclip"}, wayland},
      {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, {"wl-copy", "xclip"}, wayland},
      {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, {"xclip"}, xclip},
      {{{"DISPLAY", ":0"}}, {"wl-copy", "xclip", "xsel"}, xclip},
      {{{"DISPLAY", ":0"}}, {"xsel"}, xsel},
      {{{"DISPLAY", ":0"}}, {"wl-copy"}, std::nullopt},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, {"xclip", "xsel"}, std::nullopt},
      {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, {"wl-copy", "xclip", "xsel"}, std::nullopt},
      {{}, {"wl-copy", "xclip", "xsel"}, std::nullopt},
      {{{"DISPLAY", ":0"}}, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto chosen = ChooseClipboardCommand(
        [&](const char* name) -> std::optional<std::string> {
          // A variable set to "" comes back as an empty string, not nullopt, so the row with two
          // empty displays checks that ChooseClipboardCommand itself takes empty as unset.
          const auto found = c.variables.find(name);
          return found != c.variables.end() ? std::optional<std::string>(found->second) : std::nullopt;
        },
        [&](const std::string& program) { return c.tools.contains(program); });
    std::ostringstream description;
    for (const auto& [name, value] : c.variables) description << name << "=" << value << " ";
    for (const std::string& tool : c.tools) description << tool << " ";
    EXPECT_EQ(chosen, c.chosen) << description.str();
  }
}

TEST(IsOnPath, FindsOnlyExecutablesThatAreFiles) {
  EXPECT_TRUE(IsOnPath("sh"));
  EXPECT_FALSE(IsOnPath("veldrin-no-such-tool"));
}

class CopyToClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "veldrin-clip-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the string's writable buffer, and pattern
    // holds the real name afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // The error_code form does not throw on a file system error, so a failed cleanup does not fail
    // the test.
    std::filesystem::remove_all(directory_, ignored);
  }
  // A file that is missing reads as an empty string, so callers compare the contents and need no
  // separate check that it opened.
  std::string Read(const std::string& name) const {
    std::ifstream file(directory_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  std::filesystem::path directory_;
};

// sh stands in for the tool: it is run as a program, its script an argument, never through a shell of ours.
TEST_F(CopyToClipboardTest, TheTextArrivesOnTheToolsInputAsItStands) {
  // sh -c takes the argument after its script as $0, so the path reaches the script without being
  // quoted into it.
  const std::string into = (directory_ / "copied").string();
  const std::string text = "Dec 22, 2026 \xE2\x82\xAC; $(touch nope) 'q' \"";
  const auto copied = CopyToClipboard({"sh", "-c", "cat > \"$0\"", into}, text);
  ASSERT_TRUE(copied) << copied.Reason();
  EXPECT_EQ(Read("copied"), text);
  EXPECT_FALSE(std::filesystem::exists(directory_ / "nope"));
}

TEST_F(CopyToClipboardTest, ATextLargerThanAPipeIsWrittenWhole) {
  const std::string into = (directory_ / "copied").string();
  // 1 << 20 is 1,048,576 bytes, far above the usual 64 KiB of a Linux pipe, so the text can pass
  // only while cat is reading.
  const std::string text(1 << 20, 'x');
  const auto copied = CopyToClipboard({"sh", "-c", "cat > \"$0\"", into}, text);
  ASSERT_TRUE(copied) << copied.Reason();
  EXPECT_EQ(Read("copied").size(), text.size());
}

TEST_F(CopyToClipboardTest, AFailingToolGivesItsStatusAndFirstErrorLine) {
  struct Case {
    ClipboardCommand command;
    std::string reason;
  };
  // The first error line follows the status when there is one; "more" must not show, and a silent
  // tool gives the status alone. The '"'"' sequence closes the single quotes, adds a quoted
  // apostrophe and opens them again. The third tool kills itself without reading its input, and
  // the signal must still be the reason given.
  const std::vector<Case> cases{
      {{"sh", "-c", "cat >/dev/null; echo 'Error: Can'\"'\"'t open display: :9' >&2; echo more >&2; exit 1"},
       "sh exited with status 1: Error: Can't open display: :9"},
      {{"sh", "-c", "cat >/dev/null; exit 4"}, "sh exited with status 4"},
      {{"sh", "-c", "kill -KILL $$"}, "sh was ended by signal 9"},
      {{"veldrin-no-such-tool"}, "cannot run veldrin-no-such-tool: No such file or directory"},
  };
  for (const Case& c : cases) {
    const auto copied = CopyToClipboard(c.command, "Dec 22, 2026");
    ASSERT_FALSE(copied) << c.reason;
    EXPECT_EQ(copied.Reason(), c.reason);
  }
}

// The background sleep closes its input but keeps the other inherited descriptors for three
// seconds after sh has exited with 0.
TEST_F(CopyToClipboardTest, AToolThatLeavesACopyBehindDoesNotHoldUsUp) {
  // Like xclip: the tool forks a server of the text and exits; the copy keeps the pipes.
  const auto copied = CopyToClipboard({"sh", "-c", "cat >/dev/null; (sleep 3 <&- &) ; exit 0"}, "text");
  EXPECT_TRUE(copied) << copied.Reason();
}

// Gone, or ended and waiting only to be reaped by whoever adopted it.
bool Ended(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  // The line reads like "123 (sleep) Z 1 ...". The name in parentheses may itself hold spaces or a
  // ')', so the search is for the last one; the state letter stands two places after it.
  const size_t state = line.rfind(')');
  return state != std::string::npos && state + 2 < line.size() && line[state + 2] == 'Z';
}

// The shell starts one sleep in the background, writes its pid to the file named by $0, then
// becomes a second sleep by exec. Neither would end within 500 ms, so the helper can be gone in
// time only if ending the tool reaches its children too. The wait below allows about two seconds,
// 100 rounds of 20 ms.
TEST_F(CopyToClipboardTest, AToolThatHangsIsEndedWithWhatItStarted) {
  const std::string pidFile = (directory_ / "helper.pid").string();
  const auto copied = CopyToClipboard(
      {"sh", "-c", "sleep 300 & echo $! > \"$0\"; exec sleep 300", pidFile}, "text", std::chrono::milliseconds(500));
  ASSERT_FALSE(copied);
  EXPECT_EQ(copied.Reason(), "sh did not finish within 0.5 seconds");
  const std::string helper = Read("helper.pid").substr(0, Read("helper.pid").find('\n'));
  ASSERT_FALSE(helper.empty());
  // SIGKILL is delivered at once, but the helper may take a moment to die.
  for (int wait = 0; wait < 100 && !Ended(helper); ++wait) ::usleep(20000);
  EXPECT_TRUE(Ended(helper)) << "the tool's own child " << helper << " is still running";
}

}  // namespace
}  // namespace veldrin_host
