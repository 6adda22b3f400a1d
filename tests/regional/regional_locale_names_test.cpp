// CALENDAR1 with the locale's names, run as a user runs it: the command under
// a test locale, driven by a script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "regional/regional_call.h"
#include "resources/windows/regional_controls.h"
#include "tests/support/locale_names_run.h"

namespace regional_test {
namespace {

using namespace dialog_test;
using namespace veldrin::regional_controls;

struct MonthCase {
  std::string locale, date;
  std::string monthName;  // a part of it, as the German catalogue may not change it but can
  std::string header;
  int firstCell;    // where the 1st lies, 1..7
  int lastCell;     // where the month's last day lies
  bool todayShown;  // today, 2026-12-22, is in the month
};

const MonthCase kMonthCases[] = {
    {"sv_SE", "2026-12-05", "december", "må\tti\ton\tto\tfr\tlö\tsö", 2, 32, true},
    // November 2026 begins on a Sunday, the last day of a Monday-first week.
    {"sv_SE", "2026-11-10", "november", "må\tti\ton\tto\tfr\tlö\tsö", 7, 36, false},
    {"de_DE", "2026-12-05", "Dezember", "Mo\tDi\tMi\tDo\tFr\tSa\tSo", 2, 32, true},
    {"ja_JP", "2026-12-05", "12月", "日\t月\t火\t水\t木\t金\t土", 3, 33, true},
};

void PrintTo(const MonthCase& c, std::ostream* os) { *os << c.locale << " " << c.date; }

class RegionalLocaleMonth : public ::testing::TestWithParam<MonthCase> {};

TEST_P(RegionalLocaleMonth, ShowsTheLocalesNamesAndWeek) {
  const MonthCase& c = GetParam();
  if (!HasTestLocale(c.locale)) GTEST_SKIP() << c.locale << " could not be built";
  const NamesRun shown = RunWithLocaleNames(c.locale, {"calendar1", "--date", c.date, "--events", "dump"});
  ASSERT_EQ(shown.dumps.size(), 1u) << veldrin_host_test::Describe(shown.run);
  const WindowState& state = shown.dumps.front();

  if (c.locale == "sv_SE") {
    EXPECT_EQ(state.Control(kMonthName).text, DumpedWindowText(c.monthName));
  } else {
    EXPECT_NE(state.Control(kMonthName).text.find(DumpedWindowText(c.monthName)), std::string::npos)
        << state.Control(kMonthName).text;
  }
  const ControlState& header = state.Control(kWeekdayHeader);
  EXPECT_EQ(header.text, DumpedWindowText(c.header));
  EXPECT_EQ(header.x, veldrin::kHeaderColumnsX);
  EXPECT_EQ(header.w, veldrin::kHeaderColumnsWidth);

  // The neighbouring months' days stay hidden, whatever day the week starts on.
  for (int cell = 1; cell <= veldrin::kCellCount; ++cell) {
    const ControlState& day = state.Control(kCells.DayText(cell));
    const bool inMonth = cell >= c.firstCell && cell <= c.lastCell;
    EXPECT_EQ(day.visible, inMonth) << "cell " << cell;
    EXPECT_EQ(state.Control(kCells.Region(cell)).enabled, inMonth) << "cell " << cell;
    if (inMonth) {
      EXPECT_EQ(day.text, std::to_string(cell - c.firstCell + 1)) << "cell " << cell;
    }
  }

  const ControlState& marker = state.Control(kMarkerImage);
  EXPECT_EQ(marker.visible, c.todayShown);
  if (c.todayShown) {
    const ControlState& today = state.Control(kCells.DayText(c.firstCell + 21));
    EXPECT_EQ(today.colour, veldrin::kTodayColour);
    EXPECT_EQ(marker.x, today.x - 2);
    EXPECT_EQ(marker.y, today.y - 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, RegionalLocaleMonth, ::testing::ValuesIn(kMonthCases),
                         [](const auto& info) { return info.param.locale + "_" + info.param.date.substr(5, 2); });

const std::string kToGrid = "key Tab; key Tab; ";  // from the year spin, past the month spin

struct ChoiceCase {
  std::string locale, start, script, chosen;
};

// Monday first, the region of December 2026's day d is 52 + d; November's 1st
// is in cell 7 (region 58).
const ChoiceCase kChoiceCases[] = {
    {"sv_SE", "2026-12-05", "click 62; key Enter", "2026-12-10"},
    {"de_DE", "2026-12-05", "click 62; key Enter", "2026-12-10"},
    {"de_DE", "2026-12-05", "dblclick 83", "2026-12-31"},
    {"sv_SE", "2026-11-10", "click 58; key Enter", "2026-11-01"},
    // Sunday first, as stored: December's day d is at 53 + d.
    {"ja_JP", "2026-12-05", "click 63; key Enter", "2026-12-10"},
    // The grid's Tab stop is the date's cell; the arrows walk the locale's week.
    {"sv_SE", "2026-12-22", kToGrid + "key Enter", "2026-12-22"},
    {"sv_SE", "2026-12-22", kToGrid + "key Up; key Enter", "2026-12-15"},
    {"sv_SE", "2026-12-27", kToGrid + "key Right; key Enter", "2026-12-28"},  // Sunday, then Monday below
    {"sv_SE", "2026-12-28", kToGrid + "key Left; key Enter", "2026-12-27"},
    {"sv_SE", "2026-11-02", kToGrid + "key Up; key Left; key Enter", "2026-11-01"},
    {"ja_JP", "2026-12-27", kToGrid + "key Left; key Enter", "2026-12-26"},   // Sunday, then Saturday above
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.locale << " " << c.start << ": " << c.script; }

class RegionalLocaleChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(RegionalLocaleChoice, GivesTheDayChosen) {
  const ChoiceCase& c = GetParam();
  if (!HasTestLocale(c.locale)) GTEST_SKIP() << c.locale << " could not be built";
  const NamesRun chosen = RunWithLocaleNames(c.locale, {"calendar1", "--date", c.start, "--events", c.script});
  EXPECT_EQ(chosen.date, c.chosen) << c.script << "\n" << veldrin_host_test::Describe(chosen.run);
}

INSTANTIATE_TEST_SUITE_P(Locales, RegionalLocaleChoice, ::testing::ValuesIn(kChoiceCases),
                         [](const auto& info) { return info.param.locale + "_" + std::to_string(info.index); });

// Without the setting the locale changes none of the names and none of the week.
TEST(RegionalStoredNames, TheLocaleAloneKeepsTheStoredNamesAndWeek) {
  if (!HasTestLocale("de_DE")) GTEST_SKIP() << "de_DE could not be built";
  for (const std::optional<std::string>& names : {std::optional<std::string>(), std::optional<std::string>("stored")}) {
    const NamesRun stored = RunUnderLocale("de_DE", names, {"calendar1", "--date", "2026-12-05", "--events", "dump"});
    ASSERT_EQ(stored.dumps.size(), 1u) << veldrin_host_test::Describe(stored.run);
    const WindowState& state = stored.dumps.front();
    EXPECT_EQ(state.Control(kMonthName).text, "December");
    EXPECT_EQ(state.Control(kWeekdayHeader).text, "Su  Mo Tu We Th  Fr  Sa");
    EXPECT_EQ(state.Control(kWeekdayHeader).x, 3);
    EXPECT_EQ(state.Control(kCells.DayText(3)).text, "1");
  }
}

}  // namespace
}  // namespace regional_test
