// The help, the manual page and the README say what the dialogs do.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/host/command_runner.h"

namespace veldrin_host_test {
namespace {

// A file that cannot be opened gives an empty string rather than an error, because inserting an
// unopened stream's buffer adds no characters. The tests depend on that to fail: the first one
// asserts that each text is not empty, and in the others no phrase can be found in an empty text.
std::string SourceFile(const std::string& path) {
  std::ifstream in(std::string(VELDRIN_SOURCE_DIR) + "/" + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs of blanks and line breaks as one blank, so that a phrase may wrap.
std::string Flowed(const std::string& text) {
  // Starting empty drops leading blanks, while a run at the end leaves one blank. For example, "\n
  // next\n\t arrow " becomes "next arrow ".
  std::string flowed;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t';
    if (!blank) flowed.push_back(c);
    else if (!flowed.empty() && flowed.back() != ' ') flowed.push_back(' ');
  }
  return flowed;
}

// Each phrase must appear letter for letter in all three texts once their line breaks are
// flattened, so rewording one text means changing the other two and this list together.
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
      "Select, Enter or a double click", "one stop of the Tab order", "between the month", "then Up",
  };
  for (const auto& source : sources) {
    // This stops at a text that could not be read, before every phrase is reported missing from
    // it.
    ASSERT_FALSE(source.text.empty()) << source.name;
    for (const char* phrase : phrases)
      EXPECT_NE(source.text.find(phrase), std::string::npos) << source.name << ": " << phrase;
  }
}

// The manual's \- as the - it prints.
std::string Unescaped(std::string text) {
  // Only the backslash is erased, so `at` then rests on the hyphen and the search goes on from
  // there. "\-\-names" loses its first backslash at 0, then the next at 1, and ends as "--names".
  for (size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at)) text.erase(at, 1);
  return text;
}

// The option names are searched for with plain hyphens, which is why the manual goes through
// Unescaped here before it is flattened.
TEST(HelpWords, SayWhatTheLocalesNamesChangeAndWhatNever) {
  const struct {
    const char* name;
    std::string text;
  } sources[] = {
      {"--help", Flowed(RunCommand({"--help"}).out)},
      {"docs/veldrin.1", Flowed(Unescaped(SourceFile("docs/veldrin.1")))},
      {"README.md", Flowed(SourceFile("README.md"))},
  };
  for (const auto& source : sources) {
    for (const char* phrase : {"--names", "VELDRIN_NAMES", "LC_TIME", "LC_MESSAGES", "first weekday", "long date",
                               "--report", "handed", "must be installed", "English"})
      EXPECT_NE(source.text.find(phrase), std::string::npos) << source.name << ": " << phrase;
  }
}

TEST(HelpWords, NameTheEnvironmentTheTimeoutAndEveryExitStatus) {
  const std::string help = Flowed(RunCommand({"--help"}).out);
  for (const char* phrase : {"VELDRIN_ACCESSIBILITY", "--timeout SECONDS", "5 --timeout closed the dialog",
                             "the connection to the display was lost", "today, 0 or no --date",
                             "not with --format"})
    EXPECT_NE(help.find(phrase), std::string::npos) << phrase;
}

// The number that --help gives for a control, read from its line for the command.
int NumberInHelp(const std::string& help, const std::string& command, const std::string& control) {
  // This needs the help text as printed, since Flowed would collapse the two blanks that mark a
  // command's line. The blank after the name keeps "calendar" from matching "calendar1". A missing
  // heading makes the first find return npos, which carries through both later searches to the -1
  // below.
  const size_t line = help.find("  " + command + " ", help.find("Control numbers"));
  const size_t named = help.find(" " + control, line);
  if (line == std::string::npos || named == std::string::npos) return -1;
  // `named` is the blank before the control's name, so the number lies between it and the blank
  // before that. In " 12 OK" `named` is 3, `start` is 1 and the substring is "12". Exactly one
  // blank must separate number and name, because std::stoi throws on an empty string.
  const size_t start = help.find_last_of(' ', named - 1) + 1;
  return std::stoi(help.substr(start, named - start));
}

// Script steps with the numbers --help lists do what the controls are named for.
TEST(HelpWords, TheListedControlNumbersDriveTheDialogs) {
  const std::string help = RunCommand({"--help"}).out;
  // The dates expected below count from 2026-12-22. The spins run opposite ways in the two
  // dialogs: down takes calendar from December 2026 to January 2027, while in calendar1 up does
  // that and down leads to November.
  const struct {
    const char* command;
    std::string script;  // {NAME} stands for the number --help gives control NAME
    std::string out;
  } cases[] = {
      {"calendar", "key Right; click {OK}", "2026-12-23\n"},
      {"calendar", "key Right; click {Today}; click {OK}", "2026-12-22\n"},
      {"calendar", "spin {the year spin} down; key Enter", "2027-12-22\n"},
      {"calendar", "spin {the month spin} down; key Enter", "2027-01-22\n"},
      // November 2026 begins on a Sunday, in the first cell.
      {"calendar", "key PageUp; dblclick {the day cells}", "2026-11-01\n"},
      {"calendar1", "key Right; click {Select}", "2026-12-22\n"},
      {"calendar1", "click {Close}", "2026-12-22\n"},
      {"calendar1", "spin {the year spin} up; key Enter", "2027-12-22\n"},
      {"calendar1", "spin {the month spin} up; key Enter", "2027-01-22\n"},
      {"calendar1", "spin {the month spin} down; dblclick {the day cells}", "2026-11-01\n"},
  };
  for (const auto& c : cases) {
    std::string script = c.script;
    // Each pass replaces the first placeholder left, braces included, and digits bring in no new
    // brace, so the loop ends. If --help gave 7 for OK, "click {OK}" would become "click 7".
    for (size_t open = script.find('{'); open != std::string::npos; open = script.find('{')) {
      const size_t close = script.find('}', open);
      const int number = NumberInHelp(help, c.command, script.substr(open + 1, close - open - 1));
      // A control that --help does not list comes back as -1, and the test ends here instead of
      // sending that number to the dialog.
      ASSERT_GT(number, 0) << c.command << ": " << script << "\n" << help;
      script.replace(open, close - open + 1, std::to_string(number));
    }
    const CommandRun run = RunCommand({c.command, "--events", script});
    EXPECT_EQ(run.out, c.out) << c.command << ": " << script << "\n" << Describe(run);
  }
}

// The manual page and the README, written by hand, give the numbers --help
// takes from the tables.
TEST(HelpWords, TheDocumentsGiveTheSameControlNumbers) {
  const std::string help = RunCommand({"--help"}).out;
  const struct {
    const char* command;
    std::vector<const char*> controls;
  } windows[] = {{"calendar", {"the year spin", "the month spin", "OK", "Today"}},
                 {"calendar1", {"the year spin", "the month spin", "Close", "Select"}}};
  const struct {
    const char* path;
    const char* list;  // where the list of numbers starts
    const char* after;  // what follows a command's name there
  } documents[] = {{"docs/veldrin.1", "Controls are named by number", " :"}, {"README.md", "The control numbers", "` "}};
  for (const auto& document : documents) {
    const std::string text = Flowed(SourceFile(document.path));
    for (const auto& window : windows) {
      // The search for the command starts at the list's own heading, since its name may well occur
      // earlier in the text. `after` closes the name, so that "calendar" does not stop at
      // "calendar1".
      const size_t section = text.find(std::string(window.command) + document.after, text.find(document.list));
      ASSERT_NE(section, std::string::npos) << document.path << ": " << window.command;
      for (const char* control : window.controls) {
        const std::string phrase = std::to_string(NumberInHelp(help, window.command, control)) + " " + control;
        EXPECT_NE(text.find(phrase, section), std::string::npos) << document.path << ", " << window.command << ": " << phrase;
      }
    }
  }
}

}  // namespace
}  // namespace veldrin_host_test
