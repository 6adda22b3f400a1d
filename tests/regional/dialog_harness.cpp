/*
 * Runs the library's exported calendar function with a temporary win.ini, a fixed date for today
 * and a given driver, then collects its result and handed-over text. RunRegional adds a script,
 * whose driver it passes on to RunRegionalWith. The ini override, the environment variable and the
 * driver belong to the whole process, so runs must not overlap.
 */
#include "tests/regional/dialog_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "include/veldrin/veldrin.h"
#include "runtime/services/handover.h"
#include "runtime/services/ini.h"

namespace regional_test {
namespace {

// The initialisation file of one call, in a directory of its own.
class IniFile {
 public:
  explicit IniFile(const std::string& text) {
    char pattern[] = "/tmp/veldrin-regional-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      ADD_FAILURE() << "cannot make a temporary directory";
      return;
    }
    directory_ = pattern;
    path_ = directory_ / "win.ini";
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the override names it.
    std::ofstream(path_) << text;
    cwrun::SetDefaultIniOverride(path_);
  }
  ~IniFile() {
    cwrun::SetDefaultIniOverride(std::nullopt);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

 private:
  std::filesystem::path directory_;
  std::filesystem::path path_;
};

}  // namespace

RegionalOutcome RunRegionalWith(const RegionalArguments& arguments, cwrun::Driver* driver) {
  RegionalOutcome outcome;
  auto calendar1 = reinterpret_cast<VeldrinCalendar1Function>(dialog_test::Exported(VELDRIN_ORDINAL_CALENDAR1));
  if (calendar1 == nullptr) return outcome;
  IniFile ini(arguments.ini.value_or(""));
  setenv("VELDRIN_TODAY", arguments.today.c_str(), 1);
  cwrun::ClearHandedOverText();
  cwrun::SetDriver(driver);
  outcome.result = calendar1(arguments.start);
  cwrun::SetDriver(nullptr);
  outcome.handedOver = cwrun::LastHandedOverText();
  return outcome;
}

RegionalOutcome RunRegional(const RegionalArguments& arguments, std::string_view script) {
  RegionalOutcome outcome;
  std::vector<WindowState> dumps =
      dialog_test::PlayScript(script, [&](cwrun::Driver* driver) { outcome = RunRegionalWith(arguments, driver); });
  // Set last, because the callback assigns the whole outcome and would wipe dumps stored earlier.
  outcome.dumps = std::move(dumps);
  return outcome;
}

}  // namespace regional_test
