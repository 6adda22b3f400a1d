// The help, the manual page and the README say what the dialogs do.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/host/command_runner.h"

namespace veldrin_host_test {
namespace {

std::string SourceFile(const std::string& path) {
  std::ifstream in(std::string(VELDRIN_SOURCE_DIR) + "/" + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs of blanks and line breaks as one blank, so that a phrase may wrap.
std::string Flowed(const std::string& text) {
  std::string flowed;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t';
    if (!blank) flowed.push_back(c);
    else if (!flowed.empty() && flowed.back() != ' ') flowed.push_back(' ');
  }
  return flowed;
}

TEST(HelpWords, SayWhatTheSpinsTheButtonsAndTheClipboardDo) {
  const CommandRun help = RunCommand({"--help"});
  ASSERT_EQ(help.status, 0);
  const struct {
    const char* name;
    std::string text;
  } sources[] = {
      {"--help", Flowed(help.out)},
      {"docs/veldrin.1", Flowed(SourceFile("docs/veldrin.1"))},
      {"README.md", Flowed(SourceFile("README.md"))},
  };
  const char* const phrases[] = {
      "short form", "\"Dec 22, 2026\"", "1802 to 2099", "1800 to 2099", "0 to 13", "downward-is-later",
      "Ctrl+Page Up to the next year", "next arrow press", "Close gives back the starting date",
      "Select, Enter or a double click",
  };
  for (const auto& source : sources) {
    ASSERT_FALSE(source.text.empty()) << source.name;
    for (const char* phrase : phrases)
      EXPECT_NE(source.text.find(phrase), std::string::npos) << source.name << ": " << phrase;
  }
}

}  // namespace
}  // namespace veldrin_host_test
