#pragma once
// Runs the veldrin command under a test locale, with or without the locale's
// names, and reads back its dumps and its chosen date.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/host/command_runner.h"
#include "tests/support/dialog_session.h"

namespace dialog_test {

// False when localedef could not build the test locale ("sv_SE"): its tests skip.
bool HasTestLocale(const std::string& locale);

struct NamesRun {
  veldrin_host_test::CommandRun run;
  std::vector<WindowState> dumps;
  std::string date;  // the --report date= line's value, empty when nothing was chosen
};

// `names`: the VELDRIN_NAMES value, nullopt leaves it unset. --report is added;
// `extra` comes over the rest of the environment.
NamesRun RunUnderLocale(const std::string& locale, std::optional<std::string> names,
                        std::vector<std::string> arguments, const veldrin_host_test::Environment& extra = {});
inline NamesRun RunWithLocaleNames(const std::string& locale, std::vector<std::string> arguments) {
  return RunUnderLocale(locale, "locale", std::move(arguments));
}

// What a dump line holds for a UTF-8 window text, written by the dump itself.
std::string DumpedWindowText(std::string_view utf8);

}  // namespace dialog_test
