// What the calendar window shows: caption, grid, marks, selection marker,
// status bar and title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/windows/calendar_controls.h"
#include "runtime/services/dates.h"
#include "tests/calendar/dialog_harness.h"

namespace calendar_test {
namespace {

using namespace veldrin::calendar_controls;
using veldrin::kCellCount;

// A region's mark must equal either this value or -1, which stands for no mark. MarkedDays fails
// on any other value, so a mark painted in a different colour does not pass unnoticed.
constexpr int32_t kRed = 0xFF;

// Cells are numbered from 1, hence the cell - 1 before dividing into seven columns. Cell 25 gives
// 24 % 7 = 3, so x is 3 + 36 = 39; CellY gives 24 / 7 = 3, so y is 19 + 30 = 49.
int32_t CellX(int32_t cell) { return 3 + 12 * ((cell - 1) % 7); }
int32_t CellY(int32_t cell) { return 19 + 10 * ((cell - 1) / 7); }

// Keeps only the window states, one for each dump step reached, in script order. Callers assert
// the size before indexing, because a session that ends early yields fewer states.
std::vector<WindowState> Dumps(const CalendarArguments& arguments, std::string_view script) {
  return RunCalendar(arguments, script).dumps;
}

// The default marks are an empty string, not an omitted argument. A test that needs the argument
// absent has to pass std::nullopt, as the Absent case of kMarkCases does.
CalendarArguments StartingOn(cwrun::StandardDate start, std::optional<std::string> marks = std::string()) {
  CalendarArguments arguments;
  arguments.start = start;
  arguments.marks = std::move(marks);
  return arguments;
}

// The texts of all 42 cells, blank ones as "".
std::vector<std::string> CellTexts(const WindowState& state) {
  std::vector<std::string> texts;
  // The loop counts cells from 1 while the vector counts from 0, so the text of cell n ends up at
  // index n - 1, the same layout that ExpectedCells builds.
  for (int32_t cell = 1; cell <= kCellCount; ++cell) texts.push_back(state.Control(kCells.DayText(cell)).text);
  return texts;
}

// firstCell is the 1-based cell that holds day 1. Cells before it and after the last day stay
// empty strings, so comparing with CellTexts also catches stray text in blank cells. firstCell +
// days - 1 must not exceed 42, or the write runs past the vector.
std::vector<std::string> ExpectedCells(int32_t firstCell, int32_t days) {
  std::vector<std::string> texts(kCellCount);
  // Day d lies in cell firstCell + d - 1, and the index is one less than the cell. For May 2026
  // with firstCell 6, day 20 lies in cell 25 and goes to index 24.
  for (int32_t day = 1; day <= days; ++day) texts[firstCell + day - 2] = std::to_string(day);
  return texts;
}

// Turns marked cells back into day numbers, counted from the cell of day 1. All 42 cells are read,
// so a mark on a blank cell shows up as a day outside the month and breaks the comparison: with
// firstCell 2, a mark on cell 1 would come out as day 0.
std::vector<int32_t> MarkedDays(const WindowState& state, int32_t firstCell) {
  std::vector<int32_t> days;
  for (int32_t cell = 1; cell <= kCellCount; ++cell) {
    const int32_t mark = state.Control(kCells.Region(cell)).mark;
    // The else branch uses EXPECT_EQ because ASSERT_EQ returns without a value and so does not
    // compile in a function that returns a vector.
    if (mark == kRed) days.push_back(cell - firstCell + 1);
    else EXPECT_EQ(mark, -1) << "cell " << cell;
  }
  return days;
}

// Builds a marks text with one character per day, day d at index d - 1: {3, 17} sets indexes 2 and
// 16. Each day must lie between 1 and length, since indexing does not lengthen the string.
std::string MarksOn(std::initializer_list<int32_t> days, size_t length = 31, char other = ' ') {
  std::string marks(length, other);
  for (int32_t day : days) marks[day - 1] = '+';
  return marks;
}

struct GridCase {
  const char* name;
  int32_t year, month;
  // firstCell runs from 1 for a month that begins on Sunday to 7 for Saturday. February 2024
  // begins on a Thursday, which gives 5.
  int32_t firstCell, days;
  const char* caption;
};

// Known weekdays of the first: Sep 1996 Sunday, Feb 2026 Sunday (28 days),
// Aug 2026 Saturday, Dec 2026 Tuesday, Feb 2024 Thursday (leap).
const GridCase kGridCases[] = {
    {"September1996", 1996, 9, 1, 30, "September, 1996"},
    {"CommonFebruaryFromSunday", 2026, 2, 1, 28, "February, 2026"},
    {"ThirtyOneDaysFromSaturday", 2026, 8, 7, 31, "August, 2026"},
    {"December", 2026, 12, 3, 31, "December, 2026"},
    {"LeapFebruary", 2024, 2, 5, 29, "February, 2024"},
    {"FirstYearOfTheSpin", 1802, 1, 6, 31, "January, 1802"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GridCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class CalendarGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(CalendarGrid, FillsTheMonthFromTheWeekdayOfTheFirst) {
  const GridCase& c = GetParam();
  // One dump is enough, since the grid is checked as it stands on opening, before any step has
  // moved the date.
  const auto dumps = Dumps(StartingOn(Date(c.year, c.month, 1)), "dump");
  ASSERT_EQ(dumps.size(), 1u);
  const WindowState& state = dumps[0];
  EXPECT_EQ(CellTexts(state), ExpectedCells(c.firstCell, c.days));
  EXPECT_EQ(state.Control(kMonthCaption).text, c.caption);
  EXPECT_EQ(state.Control(kYearSpin).text, std::to_string(c.year));
  EXPECT_EQ(state.Control(kMonthSpin).text, std::to_string(c.month));
}

// The lambda makes the case name the end of the test name. GoogleTest requires these names to be
// unique within the suite and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Months, CalendarGrid, ::testing::ValuesIn(kGridCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CalendarDisplay, OpensOnTheStartingDateWithMarkerAndStatus) {
  // 20 May 2026 lies in cell 25: column 3, row 3.
  const auto dumps = Dumps(StartingOn(Date(2026, 5, 20)), "dump");
  ASSERT_EQ(dumps.size(), 1u);
  const WindowState& state = dumps[0];
  EXPECT_EQ(state.title, "Calendar");
  EXPECT_EQ(state.status, "May 20, 2026");
  EXPECT_EQ(state.Control(kMonthCaption).text, "May, 2026");
  const ControlState& marker = state.Control(kSelectionMarker);
  EXPECT_TRUE(marker.visible);
  // The 20th has two digits, so the marker stands one unit left of its cell: 39 - 1 = 38 across
  // and 49 - 1 = 48 down.
  EXPECT_EQ(marker.x, CellX(25) - 1);
  EXPECT_EQ(marker.y, CellY(25) - 1);
  EXPECT_EQ(marker.w, 10);
  EXPECT_EQ(marker.h, 10);
}

// A start of 0 stands for today. The test sets its own today, so the result can't be confused with
// the 15 March 2026 that other tests rely on.
TEST(CalendarDisplay, StartZeroOpensOnToday) {
  CalendarArguments arguments = StartingOn(0);
  arguments.today = "2026-12-05";
  const auto dumps = Dumps(arguments, "dump");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0].Control(kMonthCaption).text, "December, 2026");
  EXPECT_EQ(dumps[0].status, "December 5, 2026");
}

// One session that ends with the marker on a known cell. Clicks name the region by control number,
// which is the cell number plus 50: click 60 hits cell 10, which holds 5 May.
struct MarkerCase {
  const char* script;
  int32_t cell;     // where the marker stands
  int32_t offsetX;  // +1 for a one-digit day, -1 for two digits
  const char* status;
};

// May 2026: day d in cell d + 5.
const MarkerCase kMarkerCases[] = {
    {"click 60; dump", 10, 1, "May 5, 2026"},
    {"click 64; dump", 14, 1, "May 9, 2026"},
    {"click 65; dump", 15, -1, "May 10, 2026"},
    {"click 86; dump", 36, -1, "May 31, 2026"},
    {"click 51; dump", 1, 1, "May 1, 2026"},   // a blank cell selects day 1
    {"click 91; dump", 41, 1, "May 1, 2026"},  // so does a blank trailing one
    {"click 92; dump", 25, -1, "May 20, 2026"},  // cell 42: nothing happens
    {"key Right; dump", 26, -1, "May 21, 2026"},
    {"key Up; key Up; dump", 11, 1, "May 6, 2026"},
};

// Each case opens a fresh window on 20 May, so no selection carries over from the case before. The
// y offset is -1 for both digit counts; only x depends on them. For 5 May in cell 10, x is 27 + 1
// = 28.
TEST(CalendarDisplay, SelectionMarkerFollowsTheSelectedDay) {
  for (const MarkerCase& c : kMarkerCases) {
    const auto dumps = Dumps(StartingOn(Date(2026, 5, 20)), c.script);
    ASSERT_EQ(dumps.size(), 1u) << c.script;
    const ControlState& marker = dumps[0].Control(kSelectionMarker);
    EXPECT_TRUE(marker.visible) << c.script;
    EXPECT_EQ(marker.x, CellX(c.cell) + c.offsetX) << c.script;
    EXPECT_EQ(marker.y, CellY(c.cell) - 1) << c.script;
    EXPECT_EQ(marker.w, 10) << c.script;
    EXPECT_EQ(marker.h, 10) << c.script;
    EXPECT_EQ(dumps[0].status, c.status) << c.script;
  }
}

// Cell 1 lies before the 1st, which is in cell 6. Clicking it selects day 1 of the month on show
// and must not turn the page to April.
TEST(CalendarDisplay, BlankCellClickKeepsTheGrid) {
  const auto dumps = Dumps(StartingOn(Date(2026, 5, 20)), "click 51; dump");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(CellTexts(dumps[0]), ExpectedCells(6, 31));
  EXPECT_EQ(dumps[0].Control(kMonthCaption).text, "May, 2026");
}

// The steps run on in one session: December to January 2027, two months back to November 2026,
// then two spins down through December to January 2027 again. The day stays the 10th throughout.
TEST(CalendarDisplay, MovesRedrawTheMonth) {
  const auto dumps = Dumps(StartingOn(Date(2026, 12, 10)),
                           "key PageDown; dump; key PageUp; key PageUp; dump; spin 5 down; spin 5 down; dump");
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_EQ(dumps[0].Control(kMonthCaption).text, "January, 2027");
  EXPECT_EQ(dumps[0].Control(kYearSpin).text, "2027");
  EXPECT_EQ(dumps[0].Control(kMonthSpin).text, "1");
  EXPECT_EQ(dumps[0].status, "January 10, 2027");
  EXPECT_EQ(dumps[1].Control(kMonthCaption).text, "November, 2026");
  EXPECT_EQ(dumps[1].status, "November 10, 2026");
  // Spinning the month past 12 carries into the next year at once.
  EXPECT_EQ(dumps[2].Control(kMonthCaption).text, "January, 2027");
  EXPECT_EQ(dumps[2].Control(kYearSpin).text, "2027");
  EXPECT_EQ(dumps[2].Control(kMonthSpin).text, "1");
}

// What a script leaves in the caption, both spins and the status bar.
struct ShownMonthCase {
  int32_t year, month, day;  // the start
  const char* script;        // ends with one dump
  const char* caption;
  // The spins are compared as text, so "1" must appear without a leading zero.
  const char* shownYear;
  const char* shownMonth;
  const char* status;
};

// Runs each case in its own session and compares the caption, both spins and the status bar.
// ASSERT_EQ works here because the function returns void, but on failure it leaves only this
// function, skipping the cases after it.
void ExpectShown(std::initializer_list<ShownMonthCase> cases) {
  for (const ShownMonthCase& c : cases) {
    const auto dumps = Dumps(StartingOn(Date(c.year, c.month, c.day)), c.script);
    ASSERT_EQ(dumps.size(), 1u) << c.script;
    EXPECT_EQ(dumps[0].Control(kMonthCaption).text, c.caption) << c.script;
    EXPECT_EQ(dumps[0].Control(kYearSpin).text, c.shownYear) << c.script;
    EXPECT_EQ(dumps[0].Control(kMonthSpin).text, c.shownMonth) << c.script;
    EXPECT_EQ(dumps[0].status, c.status) << c.script;
  }
}

// Once a typed or spun month is carried, both spins show the carried values,
// even when those equal what they showed before the typing.
TEST(CalendarDisplay, SpinsShowTheCarriedMonthAndYear) {
  // In the first case, typing 13 in October 1900 gives January 1901 and the month spin shows 1.
  // Typing 13 again gives January 1902, so the spin must go from the typed 13 back to the same 1.
  // A redraw skipped because the month number had not changed would leave 13 on show.
  ExpectShown({
      {1900, 10, 30, "type 5 13; type 5 13; dump", "January, 1902", "1902", "1", "January 30, 1902"},
      {1900, 2, 15, "type 5 0; type 5 0; dump", "December, 1898", "1898", "12", "December 15, 1898"},
      {2026, 12, 15, "spin 5 down; type 5 13; dump", "January, 2028", "2028", "1", "January 15, 2028"},
      {2026, 1, 15, "spin 5 up; type 5 0; dump", "December, 2024", "2024", "12", "December 15, 2024"},
  });
}

// The day moves along with the month: 5 August becomes 15 March, not 5 March.
TEST(CalendarDisplay, TodayShowsTodaysMonth) {
  const auto dumps = Dumps(StartingOn(Date(2026, 8, 5)), "click 95; dump");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0].Control(kMonthCaption).text, "March, 2026");
  EXPECT_EQ(dumps[0].status, "March 15, 2026");
  // March 2026 begins on a Sunday: the 15th is cell 15.
  EXPECT_EQ(dumps[0].Control(kSelectionMarker).x, CellX(15) - 1);
  EXPECT_EQ(dumps[0].Control(kSelectionMarker).y, CellY(15) - 1);
}

// An omitted title falls back to "Calendar", while an empty one stays empty, which is why the
// argument is an optional. Padding and length are kept as given.
TEST(CalendarTitle, GivenOmittedOrEmpty) {
  struct {
    std::optional<std::string> title;
    std::optional<std::string> shown;
  } const cases[] = {
      {std::nullopt, "Calendar"},
      {"Delivery date", "Delivery date"},
      {"", ""},
      {"  Padded  ", "  Padded  "},
      {"A title much longer than the window is wide, kept whole", "A title much longer than the window is wide, kept whole"},
  };
  for (const auto& c : cases) {
    CalendarArguments arguments = StartingOn(Date(2026, 5, 20));
    arguments.title = c.title;
    const auto dumps = Dumps(arguments, "dump");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0].title, c.shown) << c.title.value_or("(omitted)");
  }
}

// An omitted marks text and an empty one are separate cases, though both leave the month unmarked.
struct MarkCase {
  const char* name;
  std::optional<std::string> marks;
  std::vector<int32_t> markedDays;  // in May 2026, the starting month
};

// Only '+' marks a day, and its position gives the day: in "x*-#P=+o" it is the seventh character,
// so the 7th is marked. Characters after the 32nd have no effect. A plus in position 33 would
// otherwise mark cell 38, which MarkedDays would report as day 33.
const MarkCase kMarkCases[] = {
    {"ThirdAndSeventeenth", MarksOn({3, 17}), {3, 17}},
    {"FirstAndLast", MarksOn({1, 31}), {1, 31}},
    {"Absent", std::nullopt, {}},
    {"Empty", std::string(), {}},
    {"ShorterThanTheMonth", std::string("++ +"), {1, 2, 4}},
    {"OtherCharacters", std::string("x*-#P=+o"), {7}},
    {"OnlyBlanks", std::string(31, ' '), {}},
    {"AllPlus", std::string(31, '+'),
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}},
    {"LongerThan32", MarksOn({2, 31}, 40, '.') + "++++", {2, 31}},
    {"PastThe32ndCharacter", std::string(32, ' ') + std::string(8, '+'), {}},
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class CalendarMarks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(CalendarMarks, MarkTheStartingMonth) {
  const MarkCase& c = GetParam();
  const auto dumps = Dumps(StartingOn(Date(2026, 5, 20), c.marks), "dump");
  ASSERT_EQ(dumps.size(), 1u);
  // 1 May 2026 is a Friday, hence first cell 6.
  EXPECT_EQ(MarkedDays(dumps[0], 6), c.markedDays);
}

INSTANTIATE_TEST_SUITE_P(Texts, CalendarMarks, ::testing::ValuesIn(kMarkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Marks return with the starting month and show in no other. From 20 May 2026 the dumps show June,
// May, May 2027, June 2026 reached by two weeks of days, June 2025, June 2026 again and March
// 2026.
TEST(CalendarMarksLifecycle, BelongToTheStartingMonthOnly) {
  const auto dumps = Dumps(StartingOn(Date(2026, 5, 20), MarksOn({3, 17, 30})),
                           "key PageDown; dump; key PageUp; dump; key Ctrl+PageUp; dump; key Ctrl+PageDown; "
                           "key Down; key Down; dump; spin 3 up; dump; spin 3 down; dump; key Home; dump");
  ASSERT_EQ(dumps.size(), 7u);
  EXPECT_EQ(MarkedDays(dumps[0], 2), std::vector<int32_t>{}) << "June 2026";
  EXPECT_EQ(MarkedDays(dumps[1], 6), (std::vector<int32_t>{3, 17, 30})) << "back in May 2026";
  EXPECT_EQ(dumps[2].Control(kMonthCaption).text, "May, 2027");
  // May 2027 shares the month number with the start, so this fails if marks are matched by month
  // without the year.
  EXPECT_EQ(MarkedDays(dumps[2], 7), std::vector<int32_t>{}) << "May 2027";
  EXPECT_EQ(dumps[3].Control(kMonthCaption).text, "June, 2026");  // 20 May + 14 days
  EXPECT_EQ(MarkedDays(dumps[3], 2), std::vector<int32_t>{}) << "June 2026 by days";
  EXPECT_EQ(dumps[4].Control(kMonthCaption).text, "June, 2025");
  EXPECT_EQ(dumps[5].Control(kMonthCaption).text, "June, 2026");
  EXPECT_EQ(dumps[6].Control(kMonthCaption).text, "March, 2026");
  EXPECT_EQ(MarkedDays(dumps[6], 1), std::vector<int32_t>{}) << "today's month";
}

// With start 0 the starting month is that of today, March 2026. Its marks must vanish in February
// and come back when Today returns there.
TEST(CalendarMarksLifecycle, TodayInTheStartingMonthKeepsMarks) {
  const auto dumps = Dumps(StartingOn(0, MarksOn({15})), "key PageUp; dump; click 95; dump");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(MarkedDays(dumps[0], 1), std::vector<int32_t>{}) << "February 2026";
  EXPECT_EQ(MarkedDays(dumps[1], 1), std::vector<int32_t>{15}) << "March 2026 again";
}

TEST(CalendarMarksLifecycle, DaysMovedIntoTheNextMonthAreUnmarked) {
  // From 31 May the next day is 1 June: a mark on day 1 must not follow.
  const auto dumps = Dumps(StartingOn(Date(2026, 5, 31), MarksOn({1})), "dump; key Right; dump; key Left; dump");
  // The first cell changes with the month: 6 for May and 2 for June, so each dump is read with its
  // own.
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_EQ(MarkedDays(dumps[0], 6), std::vector<int32_t>{1});
  EXPECT_EQ(MarkedDays(dumps[1], 2), std::vector<int32_t>{});
  EXPECT_EQ(MarkedDays(dumps[2], 6), std::vector<int32_t>{1});
}

// From the first date both a day and a week back are refused. The caption writes the year as plain
// 1, while the status bar pads it to 0001.
TEST(CalendarEnds, MovingPastTheFirstOrLastDayKeepsItsMonthShown) {
  const auto first = Dumps(StartingOn(cwrun::kFirstDate), "key Left; dump; key Up; dump");
  ASSERT_EQ(first.size(), 2u);
  for (const WindowState& state : first) {
    EXPECT_EQ(state.Control(kMonthCaption).text, "January, 1");
    EXPECT_EQ(state.status, "January 1, 0001");
  }
  const auto last = Dumps(StartingOn(cwrun::kLastDate), "key Right; dump");
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].Control(kMonthCaption).text, "December, 9999");
}

// The refused move must also put the spins back: after 13 is typed in December 9999, the month
// spin shows 12 again and the day is still the 31st.
TEST(CalendarEnds, AMonthMovePastEitherEndKeepsItsMonthShown) {
  ExpectShown({
      {1, 1, 31, "key PageUp; dump", "January, 1", "1", "1", "January 31, 0001"},
      {1, 1, 31, "spin 5 up; dump", "January, 1", "1", "1", "January 31, 0001"},
      {9999, 12, 31, "key PageDown; dump", "December, 9999", "9999", "12", "December 31, 9999"},
      {9999, 12, 31, "type 5 13; dump", "December, 9999", "9999", "12", "December 31, 9999"},
  });
}

}  // namespace
}  // namespace calendar_test
