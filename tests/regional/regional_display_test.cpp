// What the regional window shows: the date picture, the month grid, today's
// colour and the marker image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/windows/regional_controls.h"
#include "tests/regional/dialog_harness.h"

namespace regional_test {
namespace {

using namespace veldrin::regional_controls;

// The text colour expected in today's cell; the tests expect 0 in the others.
constexpr int32_t kTodayColour = 0x505C0;
// Tops of the six rows of cells. The steps are 11, 10, 11, 12 and 11, so no single factor yields
// them and they are kept as a table.
constexpr int32_t kRowY[6] = {18, 29, 39, 50, 62, 73};

// Cells count from 1, row by row in sevens, so 1 comes off before the division. Cell 17 gives 16 %
// 7 = 2 and x = 27 here, then 16 / 7 = 2 and y = 39 in CellY. A cell above 42 would index past
// kRowY.
int32_t CellX(int32_t cell) { return 3 + 12 * ((cell - 1) % 7); }
int32_t CellY(int32_t cell) { return kRowY[(cell - 1) / 7]; }

// Returns the window as it first appears, before any input. The function returns a value, so a
// fatal ASSERT cannot be used: a wrong number of dumps is recorded as a failure and an empty state
// returned, and the caller's own checks still run on it.
WindowState OpeningState(cwrun::StandardDate start, std::string today = "2026-03-15") {
  RegionalArguments arguments;
  arguments.start = start;
  arguments.today = std::move(today);
  const RegionalOutcome outcome = RunRegional(arguments, "dump");
  if (outcome.dumps.size() != 1) {
    ADD_FAILURE() << "expected one dump, got " << outcome.dumps.size();
    return {};
  }
  return outcome.dumps[0];
}

// A nullopt leaves the entry's line out, while an empty string writes the key with nothing after
// the equals sign. The picture cases need both, because a missing entry and an empty one take
// different paths through a settings reader.
std::string Ini(std::optional<std::string> dateOrder, std::optional<std::string> separator) {
  std::string text = "[Intl]\n";
  if (dateOrder) text += "iDate=" + *dateOrder + "\n";
  if (separator) text += "sDate=" + *separator + "\n";
  return text;
}

struct PictureCase {
  std::optional<std::string> dateOrder;  // nullopt: no entry
  std::optional<std::string> separator;
  const char* shown;  // 22 December 2026 under the chosen picture
};

// An order other than 0, 1 or 2, including "01", an empty one and a missing one, is expected to
// show the month first. A separator counts when it is one of _ . - / and falls back to the slash
// otherwise: ".." and "_." are refused whole rather than cut to their first character, yet "- "
// still gives the dash, its trailing blank being dropped.
const PictureCase kPictureCases[] = {
    {"0", "_", "12_22_2026"},    {"0", ".", "12.22.2026"},    {"0", "-", "12-22-2026"},
    {"0", "/", "12/22/2026"},    {"0", std::nullopt, "12/22/2026"},
    {"1", "_", "22_12_2026"},    {"1", ".", "22.12.2026"},    {"1", "-", "22-12-2026"},
    {"1", "/", "22/12/2026"},    {"1", std::nullopt, "22/12/2026"},
    {"2", "_", "2026_12_22"},    {"2", ".", "2026.12.22"},    {"2", "-", "2026-12-22"},
    {"2", "/", "2026/12/22"},    {"2", std::nullopt, "2026/12/22"},
    {std::nullopt, ".", "12.22.2026"}, {std::nullopt, std::nullopt, "12/22/2026"},
    {"", "-", "12-22-2026"},     {"3", ".", "12.22.2026"},    {"01", "-", "12-22-2026"},
    {"x", "_", "12_22_2026"},    {"1", "", "22/12/2026"},     {"1", "..", "22/12/2026"},
    {"1", ",", "22/12/2026"},    {"2", "_.", "2026/12/22"},   {"2", "- ", "2026-12-22"},
};

TEST(RegionalPicture, FollowsTheRegionalSettings) {
  for (const PictureCase& c : kPictureCases) {
    RegionalArguments arguments;
    // Day 22 cannot be a month and differs from month 12, so a swapped order shows up in the text.
    arguments.start = Date(2026, 12, 22);
    arguments.ini = Ini(c.dateOrder, c.separator);
    const RegionalOutcome outcome = RunRegional(arguments, "dump");
    ASSERT_EQ(outcome.dumps.size(), 1u);
    EXPECT_EQ(outcome.dumps[0].Control(kDateText).text, c.shown)
        << "iDate " << c.dateOrder.value_or("(none)") << ", sDate " << c.separator.value_or("(none)");
  }
}

TEST(RegionalPicture, EntriesAreFoundWhateverTheirCase) {
  RegionalArguments arguments;
  arguments.start = Date(2026, 12, 22);
  // Section and keys are all in a different case from what Ini writes. The expected text departs
  // from the default in both order and separator, so it fails if either entry is missed.
  arguments.ini = "[intl]\nIDATE=1\nsdate=.\n";
  const RegionalOutcome outcome = RunRegional(arguments, "dump");
  ASSERT_EQ(outcome.dumps.size(), 1u);
  EXPECT_EQ(outcome.dumps[0].Control(kDateText).text, "22.12.2026");
}

TEST(RegionalPicture, AppliesToEveryDateShown) {
  RegionalArguments arguments;
  arguments.start = Date(2026, 12, 22);
  arguments.ini = Ini("2", "-");
  // Control 7 is the month spin, and the region under a cell is numbered cell + 51. The spin
  // carries December 2026 into January 2027 before the click, so the picture is checked on a date
  // reached by each kind of input.
  const RegionalOutcome outcome = RunRegional(arguments, "spin 7 up; dump; click 61; dump");
  ASSERT_EQ(outcome.dumps.size(), 2u);
  EXPECT_EQ(outcome.dumps[0].Control(kDateText).text, "2027-01-22");
  // January 2027 begins on a Friday: region 61 is cell 10, the 5th.
  EXPECT_EQ(outcome.dumps[1].Control(kDateText).text, "2027-01-05");
}

struct GridCase {
  const char* name;
  int32_t year, month;
  // In reading order, with texts[0] for cell 1. Days of the neighbouring months are listed too,
  // since their cells keep a text while hidden.
  std::vector<std::string> texts;  // all 42 cells
  // Both ends are inclusive.
  int32_t firstInside, lastInside;  // cells of the shown month
  const char* monthName;
};

// Both ends are inclusive, so Run(26, 31) gives six texts; a from beyond to gives none.
std::vector<std::string> Run(int32_t from, int32_t to) {
  std::vector<std::string> texts;
  for (int32_t day = from; day <= to; ++day) texts.push_back(std::to_string(day));
  return texts;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Stands for cells that have no date at all and are expected to hold an empty text.
std::vector<std::string> Blank(size_t cells) { return std::vector<std::string>(cells); }

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GridCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

// Each list has to add up to 42 cells with Sunday in the first column. August 2026 begins on a
// Saturday: 26 to 31 July fill cells 1 to 6, the month fills 7 to 37, and 1 to 5 September the
// remaining five. A new case needs its first weekday, its length and the length of the month
// before it.
const GridCase kGridCases[] = {
    {"CommonFebruaryFromSunday", 2026, 2, Join({Run(1, 28), Run(1, 14)}), 1, 28, "February"},
    {"ThirtyOneDaysFromSaturday", 2026, 8, Join({Run(26, 31), Run(1, 31), Run(1, 5)}), 7, 37, "August"},
    {"MarchFromSunday", 2026, 3, Join({Run(1, 31), Run(1, 11)}), 1, 31, "March"},
    {"MayFromFriday", 2026, 5, Join({Run(26, 30), Run(1, 31), Run(1, 6)}), 6, 36, "May"},
    {"SeptemberFromTuesday", 2026, 9, Join({Run(30, 31), Run(1, 30), Run(1, 10)}), 3, 32, "September"},
    {"LeapFebruaryFromThursday", 2024, 2, Join({Run(28, 31), Run(1, 29), Run(1, 9)}), 5, 33, "February"},
    {"DecemberIntoJanuary", 2026, 12, Join({Run(29, 30), Run(1, 31), Run(1, 9)}), 3, 33, "December"},
    {"JanuaryFromDecember", 2027, 1, Join({Run(27, 31), Run(1, 31), Run(1, 6)}), 6, 36, "January"},
    // The first and last months of the dates: cells beyond them hold no day.
    {"FirstMonthOfTheDates", 1, 1, Join({Blank(1), Run(1, 31), Run(1, 10)}), 2, 32, "January"},
    {"LastMonthOfTheDates", 9999, 12, Join({Run(28, 30), Run(1, 31), Blank(8)}), 4, 34, "December"},
};

class RegionalGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(RegionalGrid, ShowsTheMonthAndHidesTheOthers) {
  const GridCase& c = GetParam();
  // Today lies outside every grid here.
  const WindowState state = OpeningState(Date(c.year, c.month, 1), "2030-06-15");
  EXPECT_EQ(state.Control(kMonthName).text, c.monthName);
  // Fatal, because the loop below indexes texts up to kCellCount and a shorter list would be read
  // out of bounds.
  ASSERT_EQ(c.texts.size(), size_t{veldrin::kCellCount});
  for (int32_t cell = 1; cell <= veldrin::kCellCount; ++cell) {
    // Visibility of the text and enabling of the click region are both held to this one range, so
    // a hidden day can never be left clickable in a case that passes.
    const bool inside = cell >= c.firstInside && cell <= c.lastInside;
    const ControlState& text = state.Control(kCells.DayText(cell));
    const ControlState& region = state.Control(kCells.Region(cell));
    EXPECT_EQ(text.text, c.texts[cell - 1]) << "cell " << cell;  // hidden cells keep their texts
    EXPECT_EQ(text.visible, inside) << "cell " << cell;
    EXPECT_EQ(region.enabled, inside) << "cell " << cell;
    EXPECT_EQ(text.colour, 0) << "cell " << cell;  // the weekend columns too
  }
  // The start date alone brings up no marker: on opening it frames today, which is not in the grid
  // here.
  EXPECT_FALSE(state.Control(kMarkerImage).visible);
}

// The names become part of the test names, where googletest accepts letters and digits without
// spaces and wants no duplicates.
INSTANTIATE_TEST_SUITE_P(Months, RegionalGrid, ::testing::ValuesIn(kGridCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The cell and the flag are separate because today can be in the grid without belonging to the
// shown month. Its text then has the colour, but no marker is shown.
struct TodayCase {
  const char* name;
  const char* today;
  int32_t year, month;  // shown
  int32_t todayCell;    // 0: today is not in the grid
  bool inside;
};

// February 2026 fills cells 1 to 28, so 1 March lies in cell 29. August 2026 is preceded by 26
// July in cell 1, so 28 July lies in cell 3. The last case has the right day and month in the
// wrong year, which catches a comparison that leaves the year out.
const TodayCase kTodayCases[] = {
    {"InTheShownMonth", "2026-03-15", 2026, 3, 15, true},
    {"OnTheFirstCell", "2026-03-01", 2026, 3, 1, true},
    {"OnASaturday", "2026-08-01", 2026, 8, 7, true},
    {"InTheLastRow", "2026-08-31", 2026, 8, 37, true},
    {"InTheNextMonth", "2026-03-01", 2026, 2, 29, false},
    {"InThePreviousMonth", "2026-07-28", 2026, 8, 3, false},
    {"OutsideTheGrid", "2026-04-15", 2026, 2, 0, false},
    {"AnotherYear", "2027-03-15", 2026, 3, 0, false},
};

TEST(RegionalToday, ColouredAndFramedOnlyInsideTheMonth) {
  for (const TodayCase& c : kTodayCases) {
    // The start is the 10th, which is today in none of the cases, so colouring the start date
    // instead of today would fail.
    const WindowState state = OpeningState(Date(c.year, c.month, 10), c.today);
    for (int32_t cell = 1; cell <= veldrin::kCellCount; ++cell) {
      // A todayCell of 0 matches no cell, as the loop begins at 1, so all 42 must then be
      // uncoloured. Hidden cells are checked as well.
      EXPECT_EQ(state.Control(kCells.DayText(cell)).colour, cell == c.todayCell ? kTodayColour : 0)
          << c.name << ", cell " << cell;
    }
    const ControlState& marker = state.Control(kMarkerImage);
    EXPECT_EQ(marker.visible, c.inside) << c.name;
    if (c.inside) {
      // The frame begins 2 to the left of the day's text and 1 above it. The position is checked
      // only when the marker is visible, as a hidden one may be anywhere.
      EXPECT_EQ(marker.x, CellX(c.todayCell) - 2) << c.name;
      EXPECT_EQ(marker.y, CellY(c.todayCell) - 1) << c.name;
    }
  }
}

TEST(RegionalToday, StartZeroShowsTodayFramed) {
  // A start of 0 stands for today, so the date, both spins and the grid must all come from the
  // today argument.
  const WindowState state = OpeningState(0, "2026-03-15");
  EXPECT_EQ(state.Control(kMonthName).text, "March");
  EXPECT_EQ(state.Control(kDateText).text, "03/15/2026");
  EXPECT_EQ(state.Control(kYearSpin).text, "2026");
  EXPECT_EQ(state.Control(kMonthSpin).text, "3");
  EXPECT_TRUE(state.Control(kMarkerImage).visible);
  // Written as plain numbers, which also checks the helpers: the 15th is cell 15, in column 0 and
  // row 2, so 3 - 2 = 1 and 39 - 1 = 38.
  EXPECT_EQ(state.Control(kMarkerImage).x, 1);
  EXPECT_EQ(state.Control(kMarkerImage).y, 38);
}

TEST(RegionalClicks, MoveTheMarkerAndTheDate) {
  RegionalArguments arguments;
  arguments.start = Date(2026, 5, 20);
  // May 2026: the 12th is cell 17, the 31st cell 36, the 1st cell 6.
  const RegionalOutcome outcome = RunRegional(arguments, "dump; click 68; dump; click 87; dump; click 57; dump");
  // Fatal, since the dumps are indexed up to 3 below.
  ASSERT_EQ(outcome.dumps.size(), 4u);
  EXPECT_FALSE(outcome.dumps[0].Control(kMarkerImage).visible);  // today is in March
  EXPECT_EQ(outcome.dumps[0].Control(kDateText).text, "05/20/2026");
  const struct {
    int32_t cell;
    const char* date;
  } expected[] = {{17, "05/12/2026"}, {36, "05/31/2026"}, {6, "05/01/2026"}};
  for (size_t i = 0; i < 3; ++i) {
    // Dump 0 is the window before the first click, so click i is seen in dump i + 1. The three
    // cells lie in different rows and columns: cell 36 puts the marker at 1, 72 and cell 6 at 61,
    // 17.
    const WindowState& state = outcome.dumps[i + 1];
    EXPECT_TRUE(state.Control(kMarkerImage).visible) << i;
    EXPECT_EQ(state.Control(kMarkerImage).x, CellX(expected[i].cell) - 2) << i;
    EXPECT_EQ(state.Control(kMarkerImage).y, CellY(expected[i].cell) - 1) << i;
    EXPECT_EQ(state.Control(kDateText).text, expected[i].date) << i;
    EXPECT_EQ(state.Control(kMonthName).text, "May") << i;
  }
}

TEST(RegionalClicks, HiddenCellsDoNothing) {
  RegionalArguments arguments;
  arguments.start = Date(2026, 5, 20);
  // Region 52 is cell 1, holding 26 April, and region 93 is cell 42, holding 6 June. The dump
  // after the double click also shows that it did not end the dialog, as one on a visible day
  // does.
  const RegionalOutcome outcome = RunRegional(arguments, "click 52; dump; dblclick 93; dump");
  ASSERT_EQ(outcome.dumps.size(), 2u);
  for (const WindowState& state : outcome.dumps) {
    EXPECT_FALSE(state.Control(kMarkerImage).visible);
    EXPECT_EQ(state.Control(kDateText).text, "05/20/2026");
  }
}

TEST(RegionalSpins, RedrawTheGridAndCarryTheYear) {
  RegionalArguments arguments;
  arguments.start = Date(2026, 12, 31);
  arguments.today = "2027-01-05";
  // The spins start from the clicked 15th rather than the opening 31st, so the day has to survive
  // each spin and no shortening of the month interferes.
  const RegionalOutcome outcome =
      RunRegional(arguments, "dump; click 68; dump; spin 7 up; dump; spin 7 down; dump; spin 5 down; dump");
  ASSERT_EQ(outcome.dumps.size(), 5u);
  // December 2026 begins on a Tuesday; region 68 is cell 17, the 15th.
  EXPECT_EQ(outcome.dumps[1].Control(kDateText).text, "12/15/2026");
  EXPECT_TRUE(outcome.dumps[1].Control(kMarkerImage).visible);

  const WindowState& january = outcome.dumps[2];
  EXPECT_EQ(january.Control(kMonthName).text, "January");
  EXPECT_EQ(january.Control(kYearSpin).text, "2027");
  EXPECT_EQ(january.Control(kMonthSpin).text, "1");
  EXPECT_EQ(january.Control(kDateText).text, "01/15/2027");
  // January 2027 begins on a Friday: today, the 5th, is cell 10, framed again.
  EXPECT_EQ(january.Control(kCells.DayText(6)).text, "1");
  EXPECT_EQ(january.Control(kCells.DayText(10)).colour, kTodayColour);
  // The marker leaves the clicked 15th and goes to today, although the date text still says the
  // 15th.
  EXPECT_TRUE(january.Control(kMarkerImage).visible);
  EXPECT_EQ(january.Control(kMarkerImage).x, CellX(10) - 2);
  EXPECT_EQ(january.Control(kMarkerImage).y, CellY(10) - 1);

  const WindowState& december = outcome.dumps[3];
  EXPECT_EQ(december.Control(kMonthName).text, "December");
  EXPECT_EQ(december.Control(kYearSpin).text, "2026");
  EXPECT_EQ(december.Control(kMonthSpin).text, "12");
  EXPECT_FALSE(december.Control(kMarkerImage).visible);  // 5 January is hidden in December's grid
  // December 2026 begins in cell 3 and ends in cell 33, so 5 January falls in cell 38: coloured,
  // yet hidden.
  EXPECT_EQ(december.Control(kCells.DayText(38)).colour, kTodayColour);
  EXPECT_FALSE(december.Control(kCells.DayText(38)).visible);

  const WindowState& lastYear = outcome.dumps[4];
  EXPECT_EQ(lastYear.Control(kYearSpin).text, "2025");
  EXPECT_EQ(lastYear.Control(kDateText).text, "12/15/2025");
  EXPECT_EQ(lastYear.Control(kMonthName).text, "December");
}

TEST(RegionalSpins, The31stIntoAShorterMonthShowsTheSpunMonth) {
  RegionalArguments arguments;
  arguments.start = Date(2026, 1, 31);
  // The day is cut to the last one of February. Letting 31 run over would give 3 March and show a
  // month the user did not spin to.
  const RegionalOutcome outcome = RunRegional(arguments, "spin 7 up; dump");
  ASSERT_EQ(outcome.dumps.size(), 1u);
  EXPECT_EQ(outcome.dumps[0].Control(kMonthName).text, "February");
  EXPECT_EQ(outcome.dumps[0].Control(kDateText).text, "02/28/2026");
  EXPECT_EQ(outcome.dumps[0].Control(kCells.DayText(28)).text, "28");
  // February 2026 fills cells 1 to 28 exactly, so cell 29 already belongs to March.
  EXPECT_FALSE(outcome.dumps[0].Control(kCells.DayText(29)).visible);
}

TEST(RegionalSpins, TypedValuesOnlyRedisplay) {
  RegionalArguments arguments;
  arguments.start = Date(2026, 5, 20);
  // Typing changes the spin's own text but not the date, so the grid must still be that of May
  // 2026, with the 1st in cell 6.
  const RegionalOutcome outcome = RunRegional(arguments, "type 7 9; dump; type 5 2030; dump");
  ASSERT_EQ(outcome.dumps.size(), 2u);
  for (const WindowState& state : outcome.dumps) {
    EXPECT_EQ(state.Control(kMonthName).text, "May");
    EXPECT_EQ(state.Control(kDateText).text, "05/20/2026");
    EXPECT_EQ(state.Control(kCells.DayText(6)).text, "1");
    EXPECT_TRUE(state.Control(kCells.DayText(6)).visible);
  }
  EXPECT_EQ(outcome.dumps[0].Control(kMonthSpin).text, "9");
  EXPECT_EQ(outcome.dumps[1].Control(kYearSpin).text, "2030");
}

// A month typed into the spin is carried only when the month spin itself
// moves; the year spin then fills the grid from the month MakeDate makes of it.
TEST(RegionalSpins, TypedMonthBeyondTwelveThenYearSpin) {
  RegionalArguments arguments;
  arguments.start = Date(2026, 5, 20);
  // The year spin goes from 2026 to 2027 with the month still at 13, which makes January 2028.
  // Control 95 then returns the date, showing that the result agrees with the grid and that day 20
  // is kept.
  const RegionalOutcome outcome = RunRegional(arguments, "type 7 13; spin 5 up; dump; click 95");
  ASSERT_EQ(outcome.dumps.size(), 1u);
  const WindowState& state = outcome.dumps[0];
  // Month 13 of 2027 is January 2028, which begins on a Saturday.
  EXPECT_EQ(state.Control(kMonthName).text, "January");
  EXPECT_EQ(state.Control(kCells.DayText(7)).text, "1");
  EXPECT_FALSE(state.Control(kCells.DayText(6)).visible);
  EXPECT_EQ(IsoText(outcome.result), "2028-01-20");

  // The arguments are unchanged, so this run starts from 20 May 2026 again.
  const RegionalOutcome zero = RunRegional(arguments, "type 7 0; spin 5 down; dump; click 95");
  ASSERT_EQ(zero.dumps.size(), 1u);
  // Month 0 of 2025 is December 2024, which begins on a Sunday.
  EXPECT_EQ(zero.dumps[0].Control(kMonthName).text, "December");
  EXPECT_EQ(zero.dumps[0].Control(kCells.DayText(1)).text, "1");
  EXPECT_EQ(IsoText(zero.result), "2024-12-20");
}

TEST(RegionalSpins, YearLimitsAndTheCarryBeyondThem) {
  RegionalArguments arguments;
  arguments.start = Date(2099, 12, 20);
  // The year spin's arrow stops at 2099, but the carry from the month spin is not held to that
  // limit and reaches 2100. The second half mirrors this at 1800 and 1799.
  const RegionalOutcome outcome = RunRegional(arguments, "spin 5 up; dump; spin 7 up; dump");
  ASSERT_EQ(outcome.dumps.size(), 2u);
  EXPECT_EQ(outcome.dumps[0].Control(kYearSpin).text, "2099");
  EXPECT_EQ(outcome.dumps[1].Control(kYearSpin).text, "2100");
  EXPECT_EQ(outcome.dumps[1].Control(kMonthSpin).text, "1");
  EXPECT_EQ(outcome.dumps[1].Control(kMonthName).text, "January");
  EXPECT_EQ(outcome.dumps[1].Control(kDateText).text, "01/20/2100");

  arguments.start = Date(1800, 1, 20);
  const RegionalOutcome low = RunRegional(arguments, "spin 5 down; dump; spin 7 down; dump");
  ASSERT_EQ(low.dumps.size(), 2u);
  EXPECT_EQ(low.dumps[0].Control(kYearSpin).text, "1800");
  EXPECT_EQ(low.dumps[1].Control(kYearSpin).text, "1799");
  EXPECT_EQ(low.dumps[1].Control(kMonthSpin).text, "12");
  EXPECT_EQ(low.dumps[1].Control(kDateText).text, "12/20/1799");
}

// January 10000 and December of year 0 have no date. The spun month has to be taken back in the
// spins too, or they would disagree with the unchanged date and grid.
TEST(RegionalSpins, AMonthSpunPastEitherEndKeepsItsMonthShown) {
  const struct {
    int32_t year, month, day;
    const char* script;
    const char* monthName;
    const char* shownYear;
    const char* shownMonth;
    const char* dateText;
  } cases[] = {
      {9999, 12, 31, "spin 7 up; dump", "December", "9999", "12", "12/31/9999"},
      {1, 1, 15, "spin 7 down; dump", "January", "1", "1", "01/15/0001"},
  };
  for (const auto& c : cases) {
    RegionalArguments arguments;
    arguments.start = Date(c.year, c.month, c.day);
    const RegionalOutcome outcome = RunRegional(arguments, c.script);
    ASSERT_EQ(outcome.dumps.size(), 1u) << c.script;
    const WindowState& state = outcome.dumps[0];
    EXPECT_EQ(state.Control(kMonthName).text, c.monthName) << c.script;
    EXPECT_EQ(state.Control(kYearSpin).text, c.shownYear) << c.script;
    EXPECT_EQ(state.Control(kMonthSpin).text, c.shownMonth) << c.script;
    EXPECT_EQ(state.Control(kDateText).text, c.dateText) << c.script;
  }
}

}  // namespace
}  // namespace regional_test
