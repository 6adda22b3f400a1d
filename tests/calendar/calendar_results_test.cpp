// What CALENDAR returns and hands over for scripted sessions.
#include <gtest/gtest.h>

#include "runtime/services/pictures.h"
#include "tests/calendar/dialog_harness.h"

namespace calendar_test {
namespace {

// A calendar date as the tables below spell it, with no check of its own. The cases run from year
// 1 to year 9999, which leaves year 0 free to mean that there is no date. The members are filled
// by position, so their order must stay year, month, day.
struct Civil {
  int32_t year, month, day;
};
// The marker works in both directions: as a start it asks the dialog to open on today, as an
// expectation it says that the session ends without a date. DateOf looks at the year alone to
// recognise it.
constexpr Civil kNone = {0, 0, 0};

// One row of the table: a session to play and the date it must end with. Rows are filled by
// position, and start and expected share a type, so swapping them would still compile and quietly
// test something else.
struct ResultCase {
  // Becomes part of the test's name, so it must be unique in the table and hold nothing but
  // letters, digits and underscores, or GoogleTest refuses the suite.
  const char* name;
  Civil start;  // kNone: 0, today
  // Steps separated by semicolons and played in order. A row that expects a date needs a step that
  // confirms, such as Enter, a click on 94 or a double click on a day: "key Right" alone ends with
  // nothing chosen, while "key Right; click 94" from 20 May gives 21 May.
  const char* script;
  Civil expected;  // kNone: nothing chosen
};

// Turns a row's date into the library's number. A zero year gives 0 whatever the month and day
// are, and Date is not called for it; {2026, 5, 20} goes through Date(2026, 5, 20). The test uses
// it for the start and the expectation alike, so both read kNone as 0.
cwrun::StandardDate DateOf(Civil civil) { return civil.year == 0 ? 0 : Date(civil.year, civil.month, civil.day); }

// Today is Sunday 15 March 2026 throughout. May 2026 begins on a Friday, so
// day d of May lies in cell d + 5, under cell region d + 55.
const ResultCase kResultCases[] = {
    {"StartZeroEnterGivesToday", kNone, "key Enter", {2026, 3, 15}},
    {"StartZeroOkGivesToday", kNone, "click 94", {2026, 3, 15}},
    {"EnterConfirmsStart", {2026, 5, 20}, "key Enter", {2026, 5, 20}},
    {"RightOnceThenOk", {2026, 5, 20}, "key Right; click 94", {2026, 5, 21}},
    {"RightTwice", {2026, 5, 20}, "key Right; key Right; key Enter", {2026, 5, 22}},
    {"Left", {2026, 5, 20}, "key Left; key Enter", {2026, 5, 19}},
    {"KeypadPlus", {2026, 5, 20}, "key KP_Add; key Enter", {2026, 5, 21}},
    {"KeypadMinus", {2026, 5, 20}, "key KP_Subtract; key Enter", {2026, 5, 19}},
    {"Up", {2026, 5, 20}, "key Up; key Enter", {2026, 5, 13}},
    {"Down", {2026, 5, 20}, "key Down; key Enter", {2026, 5, 27}},
    {"RightAcrossMonthEnd", {2026, 5, 31}, "key Right; key Enter", {2026, 6, 1}},
    {"RightAcrossYearEnd", {2026, 12, 31}, "key Right; key Enter", {2027, 1, 1}},
    {"LeftAcrossYearStart", {2027, 1, 1}, "key Left; key Enter", {2026, 12, 31}},
    {"KeypadMinusAcrossMonthStart", {2026, 3, 1}, "key KP_Subtract; key Enter", {2026, 2, 28}},
    {"DownAcrossYearEnd", {2026, 12, 28}, "key Down; key Enter", {2027, 1, 4}},
    {"UpAcrossYearStart", {2026, 1, 3}, "key Up; key Enter", {2025, 12, 27}},
    {"UpAcrossLeapFebruary", {2024, 3, 5}, "key Up; key Enter", {2024, 2, 27}},
    {"PageDown", {2026, 5, 20}, "key PageDown; key Enter", {2026, 6, 20}},
    {"PageDownInDecember", {2026, 12, 10}, "key PageDown; key Enter", {2027, 1, 10}},
    {"PageUp", {2026, 5, 20}, "key PageUp; key Enter", {2026, 4, 20}},
    {"PageUpInJanuary", {2026, 1, 10}, "key PageUp; key Enter", {2025, 12, 10}},
    {"PageDownFrom31stIntoShorterMonth", {2026, 1, 31}, "key PageDown; key Enter", {2026, 2, 28}},
    {"PageUpFrom31stIntoApril", {2026, 5, 31}, "key PageUp; key Enter", {2026, 4, 30}},
    // Day 31 carried into each month of 30 days stops on its 30th, and a month
    // of 31 days keeps it: a month given the wrong length shows here.
    {"PageDownFrom31MarchInto30April", {2026, 3, 31}, "key PageDown; key Enter", {2026, 4, 30}},
    {"PageDownFrom31MayInto30June", {2026, 5, 31}, "key PageDown; key Enter", {2026, 6, 30}},
    {"PageDownFrom31AugustInto30September", {2026, 8, 31}, "key PageDown; key Enter", {2026, 9, 30}},
    {"PageDownFrom31OctoberInto30November", {2026, 10, 31}, "key PageDown; key Enter", {2026, 11, 30}},
    {"PageUpFrom31DecemberInto30November", {2026, 12, 31}, "key PageUp; key Enter", {2026, 11, 30}},
    {"PageDownFrom31JanuaryIntoLeapFebruary", {2024, 1, 31}, "key PageDown; key Enter", {2024, 2, 29}},
    {"PageDownFrom31JulyInto31August", {2026, 7, 31}, "key PageDown; key Enter", {2026, 8, 31}},
    {"PageDownFrom31DecemberInto31January", {2026, 12, 31}, "key PageDown; key Enter", {2027, 1, 31}},
    {"CtrlPageUpGoesForwardAYear", {2026, 5, 20}, "key Ctrl+PageUp; key Enter", {2027, 5, 20}},
    {"CtrlPageDownGoesBackAYear", {2026, 5, 20}, "key Ctrl+PageDown; key Enter", {2025, 5, 20}},
    {"CtrlPageUpFromLeapDay", {2024, 2, 29}, "key Ctrl+PageUp; key Enter", {2025, 2, 28}},
    // The dates run from 1 January 1 to 31 December 9999: a month move past
    // either end leaves the date where it is, as the day and year moves do.
    {"PageUpInTheFirstMonthStays", {1, 1, 31}, "key PageUp; key Enter", {1, 1, 31}},
    {"PageDownInTheLastMonthStays", {9999, 12, 31}, "key PageDown; key Enter", {9999, 12, 31}},
    {"MonthSpinUpInTheFirstMonthStays", {1, 1, 31}, "spin 5 up; key Enter", {1, 1, 31}},
    {"MonthSpinDownInTheLastMonthStays", {9999, 12, 5}, "spin 5 down; key Enter", {9999, 12, 5}},
    {"TypedMonthZeroInTheFirstYearStays", {1, 5, 20}, "type 5 0; key Enter", {1, 5, 20}},
    {"TypedMonthThirteenInTheLastYearStays", {9999, 3, 10}, "type 5 13; key Enter", {9999, 3, 10}},
    {"PageUpInTheSecondMonth", {1, 2, 28}, "key PageUp; key Enter", {1, 1, 28}},
    {"PageDownInTheLastButOneMonth", {9999, 11, 30}, "key PageDown; key Enter", {9999, 12, 30}},
    {"CtrlPageUpInTheLastYearStays", {9999, 5, 20}, "key Ctrl+PageUp; key Enter", {9999, 5, 20}},
    {"CtrlPageDownInTheFirstYearStays", {1, 5, 20}, "key Ctrl+PageDown; key Enter", {1, 5, 20}},
    {"MonthsThenBack", {2026, 5, 20}, "key PageDown; key PageDown; key PageUp; key Enter", {2026, 6, 20}},
    // The year spin steps by -1: its upward arrow lowers the year.
    {"YearSpinUpLowersYear", {2026, 5, 20}, "spin 3 up; key Enter", {2025, 5, 20}},
    {"YearSpinDownRaisesYear", {2026, 5, 20}, "spin 3 down; key Enter", {2027, 5, 20}},
    {"YearSpinStopsAt1802", {1802, 5, 20}, "spin 3 up; key Enter", {1802, 5, 20}},
    {"YearSpinStopsAt2099", {2099, 5, 20}, "spin 3 down; key Enter", {2099, 5, 20}},
    {"YearSpinLeaves2099", {2099, 5, 20}, "spin 3 up; key Enter", {2098, 5, 20}},
    // A year outside the spin's range: only the arrow that points into it moves it, to the nearest limit.
    {"YearSpinUpFromBelowTheRangeDoesNothing", {1700, 5, 20}, "spin 3 up; key Enter", {1700, 5, 20}},
    {"YearSpinDownFromBelowTheRangeGoesTo1802", {1700, 5, 20}, "spin 3 down; key Enter", {1802, 5, 20}},
    {"YearSpinDownFromAboveTheRangeDoesNothing", {2500, 5, 20}, "spin 3 down; key Enter", {2500, 5, 20}},
    {"YearSpinUpFromAboveTheRangeGoesTo2099", {2500, 5, 20}, "spin 3 up; key Enter", {2099, 5, 20}},
    {"MonthSpinUpLowersMonth", {2026, 5, 20}, "spin 5 up; key Enter", {2026, 4, 20}},
    // Each half of a spin's arrow column, pressed once with the mouse (the
    // arrows take x 112..120; the year spin y 13..26, the month spin y 35..48).
    {"UpperHalfOfTheYearArrowLowersYear", {2026, 5, 20}, "click @116,15; key Enter", {2025, 5, 20}},
    {"LowerHalfOfTheYearArrowRaisesYear", {2026, 5, 20}, "click @116,24; key Enter", {2027, 5, 20}},
    {"UpperHalfOfTheMonthArrowLowersMonth", {2026, 5, 20}, "click @116,37; key Enter", {2026, 4, 20}},
    {"LowerHalfOfTheMonthArrowRaisesMonth", {2026, 5, 20}, "click @116,46; key Enter", {2026, 6, 20}},
    {"ClickOnTheYearTextStepsNothing", {2026, 5, 20}, "click @100,19; key Enter", {2026, 5, 20}},
    // The wheel turned up presses the up arrow of the spin under the pointer.
    {"WheelUpOverTheYearLowersYear", {2026, 5, 20}, "wheel 3 up; key Enter", {2025, 5, 20}},
    {"WheelDownOverTheYearRaisesYear", {2026, 5, 20}, "wheel 3 down; key Enter", {2027, 5, 20}},
    {"WheelUpOverTheMonthLowersMonth", {2026, 5, 20}, "wheel 5 up; key Enter", {2026, 4, 20}},
    {"WheelDownOverTheMonthRaisesMonth", {2026, 5, 20}, "wheel 5 down; key Enter", {2026, 6, 20}},
    {"WheelDownTwiceCarriesIntoTheNextYear", {2026, 11, 20}, "wheel 5 down; wheel 5 down; key Enter", {2027, 1, 20}},
    {"WheelOverTheDaysDoesNothing", {2026, 5, 20}, "wheel 75 up; wheel @40,40 down; key Enter", {2026, 5, 20}},
    {"MonthSpinThroughZero", {2026, 1, 15}, "spin 5 up; key Enter", {2025, 12, 15}},
    {"MonthSpinThroughThirteen", {2026, 12, 15}, "spin 5 down; key Enter", {2027, 1, 15}},
    {"TypedYear", {2026, 5, 20}, "type 3 2030; key Enter", {2030, 5, 20}},
    {"TypedMonth", {2026, 5, 20}, "type 5 9; key Enter", {2026, 9, 20}},
    {"TypedMonthThirteen", {2026, 5, 20}, "type 5 13; key Enter", {2027, 1, 20}},
    {"TypedMonthZero", {2026, 5, 20}, "type 5 0; key Enter", {2025, 12, 20}},
    // A step takes a typed value first and goes from it; the year's up arrow lowers it.
    {"TypedYearThenUpArrow", {2026, 5, 20}, "key 2; key 0; key 3; key 0; spin 3 up; key Enter", {2029, 5, 20}},
    {"TypedYearThenDownArrow", {2026, 5, 20}, "key 2; key 0; key 3; key 0; spin 3 down; key Enter", {2031, 5, 20}},
    {"TypedYearThenWheelDown", {2026, 5, 20}, "key 2; key 0; key 3; key 0; wheel 3 down; key Enter", {2031, 5, 20}},
    // The keys the dialog takes move from a typed value as well.
    {"TypedYearThenCtrlPageUp", {2026, 5, 20}, "key 2; key 0; key 3; key 0; key Ctrl+PageUp; key Enter", {2031, 5, 20}},
    {"TypedMonthThenPageDown", {2026, 5, 20}, "key Tab; key 9; key PageDown; key Enter", {2026, 10, 20}},
    // A clicked Today keeps the focus, so OK is clicked too.
    {"TodayFromAnotherMonth", {2026, 8, 5}, "click 95; click 94", {2026, 3, 15}},
    {"TodayAfterMoving", {2026, 8, 5}, "key PageDown; key Ctrl+PageUp; click 95; click 94", {2026, 3, 15}},
    {"HomeIsToday", {2026, 8, 5}, "key Home; key Enter", {2026, 3, 15}},
    {"ClickSelectsTwoDigitDay", {2026, 5, 20}, "click 67; key Enter", {2026, 5, 12}},
    {"ClickSelectsOneDigitDay", {2026, 5, 20}, "click 60; click 94", {2026, 5, 5}},
    {"ClickThenRight", {2026, 5, 20}, "click 60; key Right; key Enter", {2026, 5, 6}},
    {"DoubleClickConfirms", {2026, 5, 20}, "dblclick 67", {2026, 5, 12}},
    {"DoubleClickOnLastDay", {2026, 5, 20}, "dblclick 86", {2026, 5, 31}},
    {"DoubleClickOnBlankLeadingCell", {2026, 5, 20}, "dblclick 51", {2026, 5, 1}},
    {"DoubleClickOnBlankTrailingCell", {2026, 5, 20}, "dblclick 91", {2026, 5, 1}},
    {"ClickOnCell42ChangesNothing", {2026, 5, 20}, "click 92; key Enter", {2026, 5, 20}},
    {"DoubleClickOnCell42ChangesNothing", {2026, 5, 20}, "dblclick 92; key Enter", {2026, 5, 20}},
    {"ClickOnBlankCellSelectsDayOne", {2026, 5, 20}, "click 51; key Enter", {2026, 5, 1}},
    {"DoubleClickAfterPageDown", {2026, 5, 20}, "key PageDown; dblclick 51", {2026, 6, 1}},
    {"Esc", {2026, 5, 20}, "key Esc", kNone},
    {"EscAfterMoving", {2026, 5, 20}, "key Right; key PageDown; click 67; key Esc", kNone},
    {"CloseBox", {2026, 5, 20}, "close", kNone},
    {"CloseBoxAfterKeys", {2026, 5, 20}, "key Right; close", kNone},
    {"CloseBoxAfterClick", {2026, 5, 20}, "click 67; close", kNone},
    {"Shutdown", {2026, 5, 20}, "shutdown", kNone},
    {"ShutdownAfterMoving", {2026, 5, 20}, "key Down; spin 3 up; shutdown", kNone},
    {"ScriptRunsOut", {2026, 5, 20}, "key Right", kNone},
    {"EmptyScript", {2026, 5, 20}, "", kNone},
    {"StepsAfterConfirmationAreNotPlayed", {2026, 5, 20}, "key Enter; key Right; key Enter", {2026, 5, 20}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ResultCase. Without it a failing row would be printed as the raw bytes of the struct instead of
// its name.
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

// Holds no state: what a row needs comes from its parameter, and its session is started inside the
// test body, so rows can run in any order or alone.
class CalendarResult : public ::testing::TestWithParam<ResultCase> {};

// Checks the two ways a date leaves the dialog, the returned number and the text handed over, and
// that they agree. A confirmed session must give both; a cancelled, closed, shut down or
// unfinished one must give 0 and no text at all.
TEST_P(CalendarResult, ReturnsAndHandsOver) {
  const ResultCase& c = GetParam();
  CalendarArguments arguments;
  arguments.start = DateOf(c.start);
  // An empty text, which is not the same as leaving the member unset: unset would pass a null
  // pointer. The title stays omitted, and today keeps its default of 2026-03-15, on which the rows
  // that expect today depend.
  arguments.marks = "";
  // Plays the whole session before anything is checked. For example "dblclick 67" on May 2026 hits
  // day 67 - 55 = 12 and confirms it, so the outcome should carry 12 May.
  const CalendarOutcome outcome = RunCalendar(arguments, c.script);
  // Becomes 0 for a row that expects nothing, which is what selects the branch below.
  const cwrun::StandardDate expected = DateOf(c.expected);
  // Compared as ISO text so that a failure shows two readable dates rather than two day numbers.
  // It is an EXPECT, so the hand-over is still checked when the result is wrong.
  EXPECT_EQ(IsoText(outcome.result), IsoText(expected)) << "script: " << c.script;
  // The branch follows the expectation and not the result, so a session that wrongly returns 0
  // still has to show its hand-over.
  if (expected == 0) {
    // Absence is required, not emptiness: an empty text handed over would fail here. The value_or
    // keeps the message from reading an optional that holds nothing.
    EXPECT_FALSE(outcome.handedOver.has_value()) << "handed over: " << outcome.handedOver.value_or("");
  } else {
    // Has to be an ASSERT, because the next line dereferences the optional, which is undefined
    // when it is empty.
    ASSERT_TRUE(outcome.handedOver.has_value());
    // The text is formed from the expected date, not from the returned one, so a wrong result
    // cannot make a wrong hand-over look right.
    EXPECT_EQ(*outcome.handedOver, cwrun::FormatDate(expected, "D3"));
  }
}

// Makes one test per row. The lambda replaces the default numbering with the row's name, so a
// single row can be picked with a filter, such as
// Scripts/CalendarResult.ReturnsAndHandsOver/PageDown.
INSTANTIATE_TEST_SUITE_P(Scripts, CalendarResult, ::testing::ValuesIn(kResultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The hand-over text, spelled out for a few dates.
TEST(CalendarHandOver, IsTheShortTextOfTheReturnedDate) {
  // The expected texts are literals here, whereas the table test builds its own with FormatDate. A
  // mistake in that formatting would appear on both sides there and go unseen; here it fails.
  struct {
    Civil start;
    const char* script;
    // Month abbreviation, day without a leading zero, then the full year: 5 December 2026 must
    // read "Dec 5, 2026".
    const char* text;
  } const cases[] = {
      {{2026, 12, 5}, "key Enter", "Dec 5, 2026"},
      {{2026, 12, 31}, "key Right; key Enter", "Jan 1, 2027"},
      {{2026, 5, 20}, "dblclick 67", "May 12, 2026"},
      {{1802, 9, 30}, "click 94", "Sep 30, 1802"},
  };
  // The rows cover a one-digit day, a step over the year's end, a double click and a year far from
  // today, confirmed by key and by mouse.
  for (const auto& c : cases) {
    // Declared inside the loop so that no row inherits a value from the one before. Marks stay
    // unset, so these sessions run with a null pointer for them, unlike the table's.
    CalendarArguments arguments;
    arguments.start = DateOf(c.start);
    const CalendarOutcome outcome = RunCalendar(arguments, c.script);
    EXPECT_EQ(outcome.handedOver.value_or("(nothing)"), c.text) << c.script;
  }
}

}  // namespace
}  // namespace calendar_test
