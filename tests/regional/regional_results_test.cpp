// What CALENDAR1 returns for scripted sessions.
#include <gtest/gtest.h>

#include "tests/regional/dialog_harness.h"

namespace regional_test {
namespace {

struct Civil {
  int32_t year, month, day;
};
constexpr Civil kNone = {0, 0, 0};

cwrun::StandardDate DateOf(Civil civil) { return civil.year == 0 ? 0 : Date(civil.year, civil.month, civil.day); }

struct ResultCase {
  const char* name;
  Civil start;  // kNone: 0, today
  const char* script;
  Civil expected;  // kNone: 0
};

void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

// Today is Sunday 15 March 2026. May 2026 begins on a Friday: cells 1..5 hold
// 26..30 April, day d of May lies in cell d + 5 (region d + 56), cells 37..42
// hold 1..6 June. June 2026 begins on a Monday: day d under region d + 52.
const ResultCase kResultCases[] = {
    {"CloseReturnsTheStart", {2026, 5, 20}, "click 94", {2026, 5, 20}},
    {"CloseWithStartZeroReturnsToday", kNone, "click 94", {2026, 3, 15}},
    {"SelectWithStartZeroReturnsToday", kNone, "click 95", {2026, 3, 15}},
    {"ClickThenCloseReturnsTheStart", {2026, 5, 20}, "click 68; click 94", {2026, 5, 20}},
    {"SpinThenCloseReturnsTheStart", {2026, 5, 20}, "spin 7 up; spin 5 up; click 94", {2026, 5, 20}},
    {"DoubleClickReturnsTheDay", {2026, 5, 20}, "dblclick 68", {2026, 5, 12}},
    {"DoubleClickOnTheFirst", {2026, 5, 20}, "dblclick 57", {2026, 5, 1}},
    {"DoubleClickOnTheLast", {2026, 5, 20}, "dblclick 87", {2026, 5, 31}},
    {"ClickThenSelect", {2026, 5, 20}, "click 68; click 95", {2026, 5, 12}},
    {"ClickThenEnter", {2026, 5, 20}, "click 61; key Enter", {2026, 5, 5}},
    {"TwoClicksThenSelect", {2026, 5, 20}, "click 61; click 68; click 95", {2026, 5, 12}},
    {"SelectAtOnce", {2026, 5, 20}, "click 95", {2026, 5, 20}},
    {"EnterAtOnce", {2026, 5, 20}, "key Enter", {2026, 5, 20}},
    {"Esc", {2026, 5, 20}, "key Esc", kNone},
    {"EscAfterClicks", {2026, 5, 20}, "click 68; click 61; key Esc", kNone},
    {"CloseBox", {2026, 5, 20}, "close", kNone},
    {"CloseBoxAfterClickAndSpin", {2026, 5, 20}, "click 68; spin 7 up; close", kNone},
    {"Shutdown", {2026, 5, 20}, "click 68; shutdown", kNone},
    {"ScriptRunsOut", {2026, 5, 20}, "click 68", kNone},
    {"EmptyScript", {2026, 5, 20}, "", kNone},
    // Cells of the neighbouring months are disabled: clicks there do nothing.
    {"ClickOnAHiddenLeadingCell", {2026, 5, 20}, "click 52; click 95", {2026, 5, 20}},
    {"DoubleClickOnAHiddenTrailingCell", {2026, 5, 20}, "dblclick 93; click 95", {2026, 5, 20}},
    {"DoubleClickOnAHiddenCellKeepsTheDialogOpen", {2026, 5, 20}, "dblclick 88", kNone},
    {"MonthSpinUp", {2026, 5, 20}, "spin 7 up; click 95", {2026, 6, 20}},
    {"MonthSpinDown", {2026, 5, 20}, "spin 7 down; click 95", {2026, 4, 20}},
    {"MonthSpinThroughThirteen", {2026, 12, 20}, "spin 7 up; click 95", {2027, 1, 20}},
    {"MonthSpinThroughZero", {2026, 1, 20}, "spin 7 down; click 95", {2025, 12, 20}},
    {"MonthSpinTwiceThroughThirteen", {2026, 12, 20}, "spin 7 up; spin 7 up; click 95", {2027, 2, 20}},
    {"YearSpinUp", {2026, 5, 20}, "spin 5 up; click 95", {2027, 5, 20}},
    // Each half of a spin's arrow column, pressed once with the mouse (the
    // arrows take x 110..118; the year spin y 19..27, the month spin y 35..43).
    {"UpperHalfOfTheYearArrowRaisesYear", {2026, 5, 20}, "click @114,20.5; click 95", {2027, 5, 20}},
    {"LowerHalfOfTheYearArrowLowersYear", {2026, 5, 20}, "click @114,25.5; click 95", {2025, 5, 20}},
    {"UpperHalfOfTheMonthArrowRaisesMonth", {2026, 5, 20}, "click @114,36.5; click 95", {2026, 6, 20}},
    {"LowerHalfOfTheMonthArrowLowersMonth", {2026, 5, 20}, "click @114,41.5; click 95", {2026, 4, 20}},
    // The wheel turned up presses the up arrow of the spin under the pointer.
    {"WheelUpOverTheYearRaisesYear", {2026, 5, 20}, "wheel 5 up; click 95", {2027, 5, 20}},
    {"WheelDownOverTheYearLowersYear", {2026, 5, 20}, "wheel 5 down; click 95", {2025, 5, 20}},
    {"WheelUpOverTheMonthRaisesMonth", {2026, 5, 20}, "wheel 7 up; click 95", {2026, 6, 20}},
    {"WheelDownOverTheMonthLowersMonth", {2026, 5, 20}, "wheel 7 down; click 95", {2026, 4, 20}},
    {"WheelUpTwiceCarriesIntoTheNextYear", {2026, 11, 20}, "wheel 7 up; wheel 7 up; click 95", {2027, 1, 20}},
    {"WheelOverTheDaysDoesNothing", {2026, 5, 20}, "wheel 68 up; click 95", {2026, 5, 20}},
    {"YearSpinDown", {2026, 5, 20}, "spin 5 down; click 95", {2025, 5, 20}},
    {"YearSpinStopsAt2099", {2099, 5, 20}, "spin 5 up; click 95", {2099, 5, 20}},
    {"YearSpinStopsAt1800", {1800, 5, 20}, "spin 5 down; click 95", {1800, 5, 20}},
    // A year outside the spin's range: only the arrow that points into it moves it, to the nearest limit.
    {"YearSpinUpFromBeyond2099DoesNothing", {2099, 12, 20}, "spin 7 up; spin 5 up; click 95", {2100, 1, 20}},
    {"YearSpinDownFromBeyond2099GoesTo2099", {2099, 12, 20}, "spin 7 up; spin 5 down; click 95", {2099, 1, 20}},
    {"YearSpinDownFromBelow1800DoesNothing", {1700, 5, 20}, "spin 5 down; click 95", {1700, 5, 20}},
    {"YearSpinUpFromBelow1800GoesTo1800", {1700, 5, 20}, "spin 5 up; click 95", {1800, 5, 20}},
    {"MonthCarryBeyond2099", {2099, 12, 20}, "spin 7 up; click 95", {2100, 1, 20}},
    {"MonthCarryBelow1800", {1800, 1, 20}, "spin 7 down; click 95", {1799, 12, 20}},
    // The dates run from 1 January 1 to 31 December 9999: a month spun past
    // either end leaves the date where it is.
    {"MonthSpinUpInTheLastMonthStays", {9999, 12, 31}, "spin 7 up; click 95", {9999, 12, 31}},
    {"MonthSpinDownInTheFirstMonthStays", {1, 1, 15}, "spin 7 down; click 95", {1, 1, 15}},
    {"MonthSpinUpInTheLastButOneMonth", {9999, 11, 30}, "spin 7 up; click 95", {9999, 12, 30}},
    {"MonthSpinDownInTheSecondMonth", {1, 2, 10}, "spin 7 down; click 95", {1, 1, 10}},
    // Cells before the first date and after the last are hidden like the other months' days.
    {"DoubleClickPastTheLastDateDoesNothing", {9999, 12, 5}, "dblclick 93; click 95", {9999, 12, 5}},
    {"DoubleClickBeforeTheFirstDateDoesNothing", {1, 1, 15}, "dblclick 52; click 95", {1, 1, 15}},
    // A visible day of the last month and of the first is taken: no carry
    // lies between them and the ends. December 9999 begins on a Wednesday
    // (day d under region d + 54), January 1 on a Monday (region d + 52).
    {"ClickOnADayOfDecember9999", {9999, 12, 5}, "click 74; click 95", {9999, 12, 20}},
    {"DoubleClickOnTheLastDate", {9999, 12, 5}, "dblclick 85", {9999, 12, 31}},
    {"ClickOnADayOfJanuaryOfYear1", {1, 1, 15}, "click 72; click 95", {1, 1, 20}},
    {"DoubleClickOnTheFirstDate", {1, 1, 15}, "dblclick 53", {1, 1, 1}},
    {"The31stSpunIntoFebruary", {2026, 1, 31}, "spin 7 up; click 95", {2026, 2, 28}},
    {"The31stSpunIntoApril", {2026, 3, 31}, "spin 7 up; click 95", {2026, 4, 30}},
    {"LeapDaySpunIntoACommonYear", {2024, 2, 29}, "spin 5 up; click 95", {2025, 2, 28}},
    {"ClickThenSpinKeepsTheDay", {2026, 5, 20}, "click 68; spin 7 up; click 95", {2026, 6, 12}},
    {"SpinThenDoubleClick", {2026, 5, 20}, "spin 7 up; dblclick 62", {2026, 6, 10}},
    {"TypedMonthOnlyRedisplays", {2026, 5, 20}, "type 7 9; click 95", {2026, 5, 20}},
    {"TypedYearOnlyRedisplays", {2026, 5, 20}, "type 5 2030; click 95", {2026, 5, 20}},
    {"TypedMonthThenSpun", {2026, 5, 20}, "type 7 9; spin 7 up; click 95", {2026, 10, 20}},
    {"TypedYearThenMonthSpun", {2026, 5, 20}, "type 5 2030; spin 7 up; click 95", {2030, 6, 20}},
    // A step takes a typed value first and goes from it: arrow key, arrow, wheel.
    {"TypedYearThenUpKey", {2026, 5, 20}, "key 2; key 0; key 3; key 0; key Up; click 95", {2031, 5, 20}},
    {"TypedYearThenDownArrow", {2026, 5, 20}, "key 2; key 0; key 3; key 0; spin 5 down; click 95", {2029, 5, 20}},
    {"TypedYearThenWheelUp", {2026, 5, 20}, "key 2; key 0; key 3; key 0; wheel 5 up; click 95", {2031, 5, 20}},
    {"TypedMonthThenUpKey", {2026, 5, 20}, "key Tab; key 9; key Up; click 95", {2026, 10, 20}},
    // A click after a typed month takes the day from the grid and the month from the spin.
    {"TypedMonthThenClick", {2026, 5, 20}, "type 7 9; click 68; click 95", {2026, 9, 12}},
    {"TypedMonth13ThenClickCarries", {2050, 12, 20}, "type 7 13; click 60; click 95", {2051, 1, 5}},
    {"TypedMonth13ThenClickInTheLastYearStays", {9999, 12, 20}, "type 7 13; click 60; click 95", {9999, 12, 20}},
    {"TypedMonth0ThenClickInTheFirstYearStays", {1, 1, 20}, "type 7 0; click 60; click 95", {1, 1, 20}},
};

class RegionalResult : public ::testing::TestWithParam<ResultCase> {};

TEST_P(RegionalResult, Returns) {
  const ResultCase& c = GetParam();
  RegionalArguments arguments;
  arguments.start = DateOf(c.start);
  const RegionalOutcome outcome = RunRegional(arguments, c.script);
  EXPECT_EQ(IsoText(outcome.result), IsoText(DateOf(c.expected))) << "script: " << c.script;
  EXPECT_FALSE(outcome.handedOver.has_value());
}

INSTANTIATE_TEST_SUITE_P(Scripts, RegionalResult, ::testing::ValuesIn(kResultCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace regional_test
