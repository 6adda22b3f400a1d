// Tab, Space and Enter on CALWINDOW's buttons, as a dialog manager handles them.
#include <gtest/gtest.h>

#include "resources/windows/calendar_controls.h"
#include "tests/calendar/dialog_harness.h"

namespace calendar_test {
namespace {

using namespace veldrin::calendar_controls;

struct DialogKeyCase {
  const char* name;
  const char* script;  // ends with a dump; the script then runs out unless it chose
  const char* chosen;  // the result as YYYY-MM-DD, or "none"
  const char* status;  // shown by the last dump, "" when no dump is reached
  int32_t focus;       // in the last dump
};

void PrintTo(const DialogKeyCase& c, std::ostream* os) { *os << c.name; }

// Starts on 20 May 2026; today is 15 March 2026. The focus starts on the year
// spin and Tab takes it to the month spin, OK and Today in turn.
const DialogKeyCase kCases[] = {
    {"EnterOnAFocusedTodayShowsToday", "key Tab; key Tab; key Tab; key Enter; dump", "none", "March 15, 2026", kTodayButton},
    {"SpaceOnAFocusedTodayShowsToday", "key Tab; key Tab; key Tab; key Space; dump", "none", "March 15, 2026", kTodayButton},
    {"AClickedTodayKeepsEnter", "click 95; key PageUp; key Enter; dump", "none", "March 15, 2026", kTodayButton},
    {"SpaceOnAFocusedOkChooses", "key Right; key Tab; key Tab; key Space", "2026-05-21", "", 0},
    {"EnterOnAFocusedOkChooses", "key Right; key Tab; key Tab; key Enter", "2026-05-21", "", 0},
    {"SpaceOnASpinPressesNothing", "key Space; dump", "none", "May 20, 2026", kYearSpin},
    {"EnterOnASpinAcceptsTheTypedMonthThenChooses", "key Tab; key 9; key Enter", "2026-09-20", "", 0},
    {"TabOffTodayGivesEnterBackToOk", "key Tab; key Tab; key Tab; key Tab; key Enter", "2026-05-20", "", 0},
    // Shift+Tab walks the same order backward, from the year spin round to Today.
    {"ShiftTabFromTheYearSpinReachesToday", "key Shift+Tab; key Enter; dump", "none", "March 15, 2026", kTodayButton},
    {"ShiftTabTwiceReachesOk", "key Right; key Shift+Tab; key Shift+Tab; key Space", "2026-05-21", "", 0},
    {"ShiftTabBackFromOkToTheMonthSpin", "key Tab; key Tab; key Shift+Tab; key Enter", "2026-05-20", "", 0},
    {"ShiftTabAcceptsTheTypedMonth", "key Tab; key 9; key Shift+Tab; dump", "none", "September 20, 2026", kYearSpin},
};

class CalendarDialogKeys : public ::testing::TestWithParam<DialogKeyCase> {};

TEST_P(CalendarDialogKeys, PressTheFocusedButton) {
  const DialogKeyCase& c = GetParam();
  CalendarArguments arguments;
  arguments.start = Date(2026, 5, 20);
  const CalendarOutcome outcome = RunCalendar(arguments, c.script);
  EXPECT_EQ(IsoText(outcome.result), c.chosen) << c.script;
  if (*c.status == '\0') return;
  ASSERT_FALSE(outcome.dumps.empty());
  EXPECT_EQ(outcome.dumps.back().status, c.status);
  EXPECT_EQ(outcome.dumps.back().focus, c.focus);
}

INSTANTIATE_TEST_SUITE_P(Scripts, CalendarDialogKeys, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace calendar_test
