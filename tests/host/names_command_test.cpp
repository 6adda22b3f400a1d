// The command's names setting: --names and VELDRIN_NAMES, the translated
// window texts they bring, and the stored names left exactly as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_runner.h"
#include "temporary_directory.h"

namespace veldrin_host_test {
namespace {

// Looks for the compiled LC_TIME data of the locale. Tests that need a locale skip themselves when
// it is absent.
bool HasTestLocale(const std::string& locale) {
  return std::filesystem::exists(std::filesystem::path(VELDRIN_TEST_LOCALE_DIR) / locale / "LC_TIME");
}

// Pins the settings that could let the tester's own locale in. LOCPATH sends glibc to the test
// locales, LC_ALL outranks LANG and the single LC_ variables, and LANGUAGE is listed because
// gettext can prefer it to the locale's language. An empty optional stands for an unset variable,
// so leaving out `names` differs from passing an empty string.
Environment InLocale(const std::string& locale, std::optional<std::string> names = std::nullopt) {
  return {{"LOCPATH", VELDRIN_TEST_LOCALE_DIR}, {"LC_ALL", locale}, {"LANG", std::nullopt},
          {"LANGUAGE", std::nullopt}, {"VELDRIN_NAMES", std::move(names)}};
}

// The texts that the controls of `kind` show in a dump line, in chain order.
std::vector<std::string> TextsOfKind(const std::string& dump, std::string_view kind) {
  std::vector<std::string> texts;
  const std::string field = "\"kind\":\"" + std::string(kind) + "\"";
  for (size_t at = dump.find(field); at != std::string::npos; at = dump.find(field, at + 1)) {
    // The 8 is the length of the searched text "text":" with its quotes, so `start` is the first
    // character of the value. The value ends at the next quote, and a control's text must follow
    // its kind in the dump. A dump of several lines gives the texts of all of them in one list.
    const size_t start = dump.find("\"text\":\"", at) + 8;
    texts.push_back(dump.substr(start, dump.find('"', start) - start));
  }
  return texts;
}

// Returns the title as raw JSON, quotes included, which keeps a null title apart from a title that
// reads "null". It relies on the title being the first field and the status the next:
// {"title":null,"status" gives null.
std::string Title(const std::string& dump) {
  const std::string field = "{\"title\":";
  if (!dump.starts_with(field)) return "(no title)";
  return dump.substr(field.size(), dump.find(",\"status\"") - field.size());
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The labels are ASCII here: the dump reads UTF-8 window texts only once the
// drawing side knows them, and "Ende" and "Heute" need no conversion.
TEST(NamesCommand, TheLocalesNamesTranslateTheStoredWindowTexts) {
  if (!HasTestLocale("de_DE.UTF-8")) GTEST_SKIP() << "the test locale de_DE.UTF-8 was not built (no localedef)";
  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::string> variable;
    std::string title;
    std::vector<std::string> buttons;
  };
  // The first three cases reach the same window by the option alone, by the variable alone, and by
  // the option overruling a variable that says "stored".
  const std::vector<Case> cases{
      {{"calendar", "--names", "locale"}, std::nullopt, "\"Kalender\"", {"OK", "Heute"}},
      {{"calendar"}, "locale", "\"Kalender\"", {"OK", "Heute"}},
      {{"calendar", "--names=locale"}, "stored", "\"Kalender\"", {"OK", "Heute"}},
      // A title the host gives is its own, even when it reads like the stored one.
      {{"calendar", "--names", "locale", "--title", "Calendar"}, std::nullopt, "\"Calendar\"", {"OK", "Heute"}},
      {{"calendar1", "--names", "locale"}, std::nullopt, "null", {"Ende", "OK"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    // The dump comes before Enter, so it is the first line of the output and the chosen date is
    // the last.
    arguments.insert(arguments.end(), {"--events", "dump; key Enter"});
    const CommandRun run = RunCommand(arguments, {}, InLocale("de_DE.UTF-8", c.variable));
    SCOPED_TRACE(c.arguments[0] + " " + (c.arguments.size() > 1 ? c.arguments[1] : "") + " VELDRIN_NAMES=" +
                 c.variable.value_or("(unset)"));
    ASSERT_EQ(run.status, 0) << Describe(run);
    const std::string dump = Lines(run.out).at(0);
    EXPECT_EQ(Title(dump), c.title);
    EXPECT_EQ(TextsOfKind(dump, "button"), c.buttons);
    const std::vector<std::string> texts = TextsOfKind(dump, "text");
    EXPECT_TRUE(Contains(texts, "Jahr") && Contains(texts, "Monat")) << dump;
    // Finding the German labels is not enough, because an English one could still stand beside
    // them.
    EXPECT_FALSE(Contains(texts, "Year") || Contains(texts, "Month")) << dump;
    EXPECT_EQ(Lines(run.out).back(), "2026-12-22");
  }
}

// The stored names show what the command showed before there was a setting,
// to the byte and to the pixel, whatever the environment asks for.
TEST(NamesCommand, TheStoredNamesShowExactlyWhatTheyShowed) {
  if (!HasTestLocale("de_DE.UTF-8")) GTEST_SKIP() << "the test locale de_DE.UTF-8 was not built (no localedef)";
  TemporaryDirectory directory;
  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::string> variable;
  };
  // All of these must match a run with neither setting. An empty variable counts as unset, and the
  // option wins over the variable even when that holds "bogus", a value that is refused when no
  // option is given.
  const std::vector<Case> cases{
      {{}, ""},
      {{}, "stored"},
      {{"--names", "stored"}, std::nullopt},
      {{"--names", "stored"}, "locale"},
      {{"--names=stored"}, "bogus"},
  };
  for (const char* dialog : {"calendar", "calendar1"}) {
    // The arguments are taken by value because each run adds to its own copy: the dialog goes in
    // front, and the report, snapshot and script go behind the case's options. Only the names
    // setting and the snapshot's path differ between runs of one dialog.
    const auto run = [&](std::vector<std::string> arguments, std::optional<std::string> variable,
                         const std::string& png) {
      arguments.insert(arguments.begin(), dialog);
      arguments.insert(arguments.end(), {"--report", "--snapshot", png, "--events", "dump; key Right; dump; key Enter"});
      return RunCommand(arguments, {}, InLocale("de_DE.UTF-8", std::move(variable)));
    };
    const std::string before = directory.PathOf(std::string(dialog) + ".png");
    const CommandRun plain = run({}, std::nullopt, before);
    ASSERT_EQ(plain.status, 0) << Describe(plain);
    // Checks the baseline itself. Without this, runs that were all translated alike would still
    // equal each other.
    EXPECT_EQ(TextsOfKind(plain.out, "button").at(0), dialog == std::string("calendar") ? "OK" : "Close");
    for (size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(std::string(dialog) + " VELDRIN_NAMES=" + cases[i].variable.value_or("(unset)"));
      // The case's index gives every run its own file, so the baseline snapshot is not overwritten
      // before it is compared.
      const std::string png = directory.PathOf(std::string(dialog) + "-" + std::to_string(i) + ".png");
      const CommandRun stored = run(cases[i].arguments, cases[i].variable, png);
      ASSERT_EQ(stored.status, 0) << Describe(stored);
      EXPECT_EQ(stored.out, plain.out);
      std::ifstream a(before, std::ios::binary), b(png, std::ios::binary);
      // Given both ends, std::equal also fails when one file is merely a longer version of the
      // other.
      EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b), {}))
          << "the snapshot differs";
    }
  }
}

// Compares the C locale without a setting against Russian names, so a translated name that reached
// the report would show up as a difference in the output.
TEST(NamesCommand, TheReportIsTheSameWithTheLocalesNames) {
  if (!HasTestLocale("ru_RU.UTF-8")) GTEST_SKIP() << "the test locale ru_RU.UTF-8 was not built (no localedef)";
  for (const char* dialog : {"calendar", "calendar1"}) {
    const std::vector<std::string> arguments{dialog, "--report", "--events", "key Right; key Enter"};
    const CommandRun plain = RunCommand(arguments, {}, InLocale("C"));
    const CommandRun local = RunCommand(arguments, {}, InLocale("ru_RU.UTF-8", "locale"));
    ASSERT_EQ(plain.status, 0) << Describe(plain);
    EXPECT_EQ(local.status, 0) << Describe(local);
    EXPECT_EQ(local.out, plain.out) << dialog;
  }
}

TEST(NamesCommand, AMalformedSettingIsOneLineAndStatusTwoBeforeTheDialogOpens) {
  TemporaryDirectory directory;
  const std::string snapshot = directory.PathOf("never.png");
  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::string> variable;
    std::string err;
  };
  // The message names the source of the bad value, the option or the variable. An empty option is
  // refused even though the variable holds a good value, unlike an empty variable. Case matters,
  // so "Locale" fails, and a line break in the value is printed as \x0A, which keeps the message
  // on one line.
  const std::vector<Case> cases{
      {{"calendar", "--names", "bogus"}, std::nullopt,
       "veldrin: --names: names must be \"stored\" or \"locale\", not \"bogus\"\n"},
      {{"calendar1", "--names="}, "locale", "veldrin: --names: names must be \"stored\" or \"locale\", not \"\"\n"},
      {{"calendar"}, "bogus", "veldrin: VELDRIN_NAMES: names must be \"stored\" or \"locale\", not \"bogus\"\n"},
      {{"calendar1"}, "Locale", "veldrin: VELDRIN_NAMES: names must be \"stored\" or \"locale\", not \"Locale\"\n"},
      {{"calendar"}, "locale\n", "veldrin: VELDRIN_NAMES: names must be \"stored\" or \"locale\", not \"locale\\x0A\"\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--snapshot", snapshot, "--events", "dump; key Enter"});
    const CommandRun run = RunCommand(arguments, {}, InLocale("C", c.variable));
    EXPECT_EQ(run.status, 2) << Describe(run);
    EXPECT_EQ(run.err, c.err) << Describe(run);
    EXPECT_EQ(run.out, "") << "no dump: the dialog never opened";
  }
  // All the cases share this snapshot path, so one check after the loop covers every run.
  EXPECT_FALSE(std::filesystem::exists(snapshot));
}

}  // namespace
}  // namespace veldrin_host_test
