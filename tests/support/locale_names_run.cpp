/*
 * Runs a command with the test locales' folder in its environment and sorts its output lines into
 * window states and a date. DumpedWindowText makes the matching expected text in this process.
 * Both go through ParseDump, so the two can be compared directly.
 */
#include "tests/support/locale_names_run.h"

#include <filesystem>

#include "runtime/base/window_text.h"
#include "runtime/windows/dump.h"

namespace dialog_test {

bool HasTestLocale(const std::string& locale) {
  return std::filesystem::exists(std::filesystem::path(VELDRIN_TEST_LOCALE_DIR) / (locale + ".UTF-8") / "LC_TIME");
}

NamesRun RunUnderLocale(const std::string& locale, std::optional<std::string> names,
                        std::vector<std::string> arguments, const veldrin_host_test::Environment& extra) {
  arguments.push_back("--report");
  veldrin_host_test::Environment environment{{"LOCPATH", VELDRIN_TEST_LOCALE_DIR},
                                             {"LC_ALL", locale + ".UTF-8"},
                                             {"LANG", std::nullopt},
                                             {"VELDRIN_NAMES", std::move(names)}};
  environment.insert(environment.end(), extra.begin(), extra.end());
  NamesRun result;
  result.run = veldrin_host_test::RunCommand(arguments, {}, environment);
  for (const std::string& line : veldrin_host_test::Lines(result.run.out)) {
    if (line.starts_with("{")) result.dumps.push_back(ParseDump(line));
    // Skips the five characters of "date="; a later such line replaces an earlier one.
    if (line.starts_with("date=")) result.date = line.substr(5);
  }
  return result;
}

std::string DumpedWindowText(std::string_view utf8) {
  const cwrun::WindowTextEncoding before = cwrun::CurrentWindowTextEncoding();
  cwrun::SetWindowTextEncoding(cwrun::WindowTextEncoding::Utf8);
  cwrun::Window window;
  window.title = std::string(utf8);
  const std::string line = cwrun::DumpWindow(window);
  // The dump reads the encoding as it writes, so the old one returns only after DumpWindow,
  // leaving later dumps in this process as they were.
  cwrun::SetWindowTextEncoding(before);
  return ParseDump(line).title.value_or("");
}

}  // namespace dialog_test
