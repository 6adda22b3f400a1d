#pragma once
// Runs CALENDAR1 from the real library under a script, and reads its dumps.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/dialog_session.h"

namespace regional_test {

using namespace dialog_test;

using RegionalOutcome = dialog_test::DialogOutcome;

struct RegionalArguments {
  cwrun::StandardDate start = 0;
  std::string today = "2026-03-15";
  std::optional<std::string> ini;  // the initialisation file's text; nullopt: a file with no entries
};

RegionalOutcome RunRegional(const RegionalArguments& arguments, std::string_view script);
// The same, with the driver given; it must outlive the call.
RegionalOutcome RunRegionalWith(const RegionalArguments& arguments, cwrun::Driver* driver);

}  // namespace regional_test
