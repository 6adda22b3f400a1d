// Choosing a day of LABEL's grid from the keyboard: the grid is one stop of
// the Tab order, the arrows move its focus, Space clicks the focused day and
// Enter double-clicks it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/regional/dialog_harness.h"

namespace regional_test {
namespace {

// In May 2026 the 1st is a Friday, in cell 6: the region of day d is d + 56.
constexpr int32_t MayRegion(int32_t day) { return day + 56; }

constexpr int32_t kYearSpin = 5, kMonthSpin = 7, kClose = 94, kSelect = 95;
const std::string kToGrid = "key Tab; key Tab; ";  // from the year spin, past the month spin

struct GridKeyCase {
  const char* name;
  int32_t startDay;  // in May 2026
  std::string script;
  const char* chosen;  // YYYY-MM-DD, or "none" for 0
};

void PrintTo(const GridKeyCase& c, std::ostream* os) { *os << c.name; }

const GridKeyCase kCases[] = {
    {"EnterChoosesTheDayOfTheDateText", 20, kToGrid + "key Enter", "2026-05-20"},
    {"RightIsTheNextDay", 20, kToGrid + "key Right; key Enter", "2026-05-21"},
    {"LeftIsTheDayBefore", 20, kToGrid + "key Left; key Enter", "2026-05-19"},
    {"UpIsAWeekBefore", 20, kToGrid + "key Up; key Enter", "2026-05-13"},
    {"DownIsAWeekAfter", 20, kToGrid + "key Down; key Enter", "2026-05-27"},
    {"RightFromSaturdayGoesOnToSunday", 23, kToGrid + "key Right; key Enter", "2026-05-24"},
    {"LeftFromSundayGoesBackToSaturday", 24, kToGrid + "key Left; key Enter", "2026-05-23"},
    {"MovesAddUp", 20, kToGrid + "key Up; key Up; key Right; key Right; key Right; key Enter", "2026-05-09"},
    // The focus stays on the cells that show a day of the month.
    {"LeftStopsAtTheFirstDay", 1, kToGrid + "key Left; key Left; key Enter", "2026-05-01"},
    {"RightStopsAtTheLastDay", 31, kToGrid + "key Right; key Right; key Enter", "2026-05-31"},
    {"UpStopsInTheFirstWeek", 3, kToGrid + "key Up; key Enter", "2026-05-03"},
    {"UpToTheFirstDayThenStops", 8, kToGrid + "key Up; key Up; key Enter", "2026-05-01"},
    {"DownStopsInTheLastWeek", 28, kToGrid + "key Down; key Enter", "2026-05-28"},
    {"DownToTheLastDayThenStops", 17, kToGrid + "key Down; key Down; key Down; key Enter", "2026-05-31"},
    // Space clicks the day: the date follows, the dialog stays open.
    {"SpaceThenSelectGivesTheDay", 20, kToGrid + "key Right; key Space; key Tab; key Tab; key Space", "2026-05-21"},
    {"SpaceThenCloseGivesTheStart", 20, kToGrid + "key Right; key Space; key Tab; key Space", "2026-05-20"},
    {"SpaceThenEscChoosesNothing", 20, kToGrid + "key Right; key Space; key Esc", "none"},
    // Select gives the clicked day, not the focused one.
    {"ArrowsAloneLeaveTheDateForSelect", 20, kToGrid + "key Right; key Tab; key Tab; key Space", "2026-05-20"},
    // The grid follows the month spin: Tab lands on the same day of the new month.
    {"TabAfterTheMonthSpinLandsOnTheNewMonth", 20, "key Tab; key Up; key Tab; key Left; key Enter", "2026-06-19"},
    // Shift+Tab from Close comes back to the grid.
    {"ShiftTabFromCloseReturnsToTheGrid", 20, kToGrid + "key Tab; key Shift+Tab; key Down; key Enter", "2026-05-27"},
    // A click on a day gives the grid the focus on that day.
    {"AClickedDayTakesTheFocus", 20, "click 68; key Right; key Enter", "2026-05-13"},
};

class RegionalGridKeys : public ::testing::TestWithParam<GridKeyCase> {};

TEST_P(RegionalGridKeys, ChooseTheDay) {
  const GridKeyCase& c = GetParam();
  RegionalArguments arguments;
  arguments.start = Date(2026, 5, c.startDay);
  const RegionalOutcome outcome = RunRegional(arguments, c.script);
  EXPECT_EQ(IsoText(outcome.result), c.chosen) << c.script;
}

INSTANTIATE_TEST_SUITE_P(Scripts, RegionalGridKeys, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<int32_t> FocusOfEachDump(const std::string& script, int32_t startDay = 20) {
  RegionalArguments arguments;
  arguments.start = Date(2026, 5, startDay);
  const RegionalOutcome outcome = RunRegional(arguments, script);
  std::vector<int32_t> focus;
  for (const WindowState& dump : outcome.dumps) focus.push_back(dump.focus);
  return focus;
}

// Five stops: the grid stands where its cells stand in the window, after the
// month spin and before Close.
TEST(RegionalTabOrder, TheGridIsOneStopBetweenTheMonthSpinAndClose) {
  EXPECT_EQ(FocusOfEachDump("dump; key Tab; dump; key Tab; dump; key Tab; dump; key Tab; dump; key Tab; dump"),
            (std::vector<int32_t>{kYearSpin, kMonthSpin, MayRegion(20), kClose, kSelect, kYearSpin}));
  EXPECT_EQ(FocusOfEachDump("key Shift+Tab; dump; key Shift+Tab; dump; key Shift+Tab; dump; key Shift+Tab; dump; "
                            "key Shift+Tab; dump"),
            (std::vector<int32_t>{kSelect, kClose, MayRegion(20), kMonthSpin, kYearSpin}));
}

// The dump names the focused cell; an arrow that would leave the month keeps it.
TEST(RegionalTabOrder, TheDumpNamesTheFocusedCell) {
  EXPECT_EQ(FocusOfEachDump(kToGrid + "dump; key Right; dump; key Down; dump; key Down; dump", 30),
            (std::vector<int32_t>{MayRegion(30), MayRegion(31), MayRegion(31), MayRegion(31)}));
  EXPECT_EQ(FocusOfEachDump(kToGrid + "key Up; dump; key Left; dump", 1),
            (std::vector<int32_t>{MayRegion(1), MayRegion(1)}));
}

// Space is a click: the marker image goes to the day, the date text shows it.
TEST(RegionalGridSpace, MovesTheMarkerLikeAClick) {
  RegionalArguments arguments;
  arguments.start = Date(2026, 5, 20);
  const RegionalOutcome keyed = RunRegional(arguments, kToGrid + "key Right; key Right; key Space; dump");
  const RegionalOutcome clicked = RunRegional(arguments, "click " + std::to_string(MayRegion(22)) + "; dump");
  ASSERT_EQ(keyed.dumps.size(), 1u);
  ASSERT_EQ(clicked.dumps.size(), 1u);
  constexpr int32_t kMarker = 9, kDateText = 3;
  EXPECT_EQ(keyed.dumps[0].Control(kDateText).text, "05/22/2026");
  EXPECT_TRUE(keyed.dumps[0].Control(kMarker).visible);
  EXPECT_EQ(keyed.dumps[0].Control(kMarker).x, clicked.dumps[0].Control(kMarker).x);
  EXPECT_EQ(keyed.dumps[0].Control(kMarker).y, clicked.dumps[0].Control(kMarker).y);
  EXPECT_EQ(keyed.dumps[0].focus, MayRegion(22));
  EXPECT_EQ(clicked.dumps[0].focus, MayRegion(22));
}

}  // namespace
}  // namespace regional_test
