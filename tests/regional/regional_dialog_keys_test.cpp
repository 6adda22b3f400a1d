// Tab, Space and Enter on LABEL's buttons, as a dialog manager handles them.
#include <gtest/gtest.h>

#include "tests/regional/dialog_harness.h"

namespace regional_test {
namespace {

struct DialogKeyCase {
  const char* name;
  const char* script;
  const char* chosen;  // the result as YYYY-MM-DD, or "none" for 0
};

void PrintTo(const DialogKeyCase& c, std::ostream* os) { *os << c.name; }

// Starts on 20 May 2026; region 68 is 12 May. A click on a day takes the
// focus to the grid of days; the Tab order goes on to Close, Select, round to
// the year spin, the month spin and back to the grid. Close gives back the
// start, Select the chosen day.
const DialogKeyCase kCases[] = {
    {"EnterOnAFocusedCloseGivesTheStart", "click 68; key Tab; key Enter", "2026-05-20"},
    {"SpaceOnAFocusedCloseGivesTheStart", "click 68; key Tab; key Space", "2026-05-20"},
    {"SpaceOnAFocusedSelectGivesTheDay", "click 68; key Tab; key Tab; key Space", "2026-05-12"},
    {"EnterOnASpinSelects", "click 68; key Shift+Tab; key Enter", "2026-05-12"},
    {"SpaceOnASpinPressesNothing", "click 68; key Shift+Tab; key Space", "none"},
    // Shift+Tab walks the same order backward, from the year spin round to Select.
    {"ShiftTabFromTheYearSpinReachesSelect", "click 68; key Shift+Tab; key Shift+Tab; key Shift+Tab; key Space",
     "2026-05-12"},
    {"ShiftTabBackFromSelectToClose", "click 68; key Tab; key Tab; key Shift+Tab; key Space", "2026-05-20"},
};

class RegionalDialogKeys : public ::testing::TestWithParam<DialogKeyCase> {};

TEST_P(RegionalDialogKeys, PressTheFocusedButton) {
  const DialogKeyCase& c = GetParam();
  RegionalArguments arguments;
  arguments.start = Date(2026, 5, 20);
  const RegionalOutcome outcome = RunRegional(arguments, c.script);
  EXPECT_EQ(IsoText(outcome.result), c.chosen) << c.script;
}

INSTANTIATE_TEST_SUITE_P(Scripts, RegionalDialogKeys, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace regional_test
