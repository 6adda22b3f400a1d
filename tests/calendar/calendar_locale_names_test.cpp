// CALENDAR with the locale's names, run as a user runs it: the command under
// a test locale, driven by a script. Swedish has no catalogue, so its texts
// keep the English order with Swedish names and can be expected exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resources/windows/calendar_controls.h"
#include "tests/support/locale_names_run.h"
#include "tests/support/file_contents.h"

namespace calendar_test {
namespace {

using namespace dialog_test;
using namespace veldrin::calendar_controls;

std::string CellText(const WindowState& state, int cell) { return state.Control(kCells.DayText(cell)).text; }

// The texts of the window's first dump, with the column of the 1st.
struct MonthCase {
  std::string locale, date;
  std::string caption;                   // exact; empty: only its parts are known
  std::vector<std::string> captionParts;
  std::string header;                    // the short names, tab-separated
  int firstCell;                         // where the 1st lies, 1..7
  std::string status;                    // exact; empty: only its parts are known
  std::vector<std::string> statusParts;
  std::vector<int> weekendColumns;       // 0..6, red
};

const MonthCase kMonthCases[] = {
    {"sv_SE", "2026-12-22", "december 2026", {}, "må\tti\ton\tto\tfr\tlö\tsö", 2, "tisdag, december 22, 2026", {}, {5, 6}},
    // November 2026 begins on a Sunday, the last day of a Monday-first week.
    {"sv_SE", "2026-11-10", "november 2026", {}, "må\tti\ton\tto\tfr\tlö\tsö", 7, "tisdag, november 10, 2026", {}, {5, 6}},
    {"de_DE", "2026-12-22", "", {"Dezember", "2026"}, "Mo\tDi\tMi\tDo\tFr\tSa\tSo", 2, "", {"Dienstag", "Dezember", "22", "2026"}, {5, 6}},
    // "październik 2026" is longer than any stored caption.
    {"pl_PL", "2026-10-22", "", {"październik", "2026"}, "po\twt\tśr\tcz\tpi\tso\tni", 4, "", {"czwartek", "22", "2026"}, {5, 6}},
    // A Sunday-first locale keeps the stored order.
    {"ja_JP", "2026-12-22", "", {"12月", "2026"}, "日\t月\t火\t水\t木\t金\t土", 3, "", {"火曜日", "22", "2026"}, {0, 6}},
};

void PrintTo(const MonthCase& c, std::ostream* os) { *os << c.locale << " " << c.date; }

class CalendarLocaleMonth : public ::testing::TestWithParam<MonthCase> {};

TEST_P(CalendarLocaleMonth, ShowsTheLocalesNamesAndWeek) {
  const MonthCase& c = GetParam();
  if (!HasTestLocale(c.locale)) GTEST_SKIP() << c.locale << " could not be built";
  // Day 3 is marked; the start is selected.
  const NamesRun shown = RunWithLocaleNames(c.locale, {"calendar", "--date", c.date, "--marks", "  +", "--events", "dump"});
  ASSERT_EQ(shown.dumps.size(), 1u) << veldrin_host_test::Describe(shown.run);
  const WindowState& state = shown.dumps.front();

  const std::string caption = state.Control(kMonthCaption).text;
  // The caption has the room up to the panel.
  EXPECT_EQ(state.Control(kMonthCaption).x + state.Control(kMonthCaption).w, state.Control(kPanel).x - 1);
  if (!c.caption.empty()) {
    EXPECT_EQ(caption, DumpedWindowText(c.caption));
  }
  for (const std::string& part : c.captionParts) EXPECT_NE(caption.find(DumpedWindowText(part)), std::string::npos) << caption;
  if (!c.status.empty()) {
    EXPECT_EQ(state.status, DumpedWindowText(c.status));
  }
  for (const std::string& part : c.statusParts) EXPECT_NE(state.status.find(DumpedWindowText(part)), std::string::npos) << state.status;

  // One short name over each column of cells.
  const ControlState& header = state.Control(kWeekdayHeader);
  EXPECT_EQ(header.text, DumpedWindowText(c.header));
  EXPECT_EQ(header.x, veldrin::kHeaderColumnsX);
  EXPECT_EQ(header.w, veldrin::kHeaderColumnsWidth);

  for (int cell = 1; cell < c.firstCell; ++cell) EXPECT_EQ(CellText(state, cell), "") << cell;
  EXPECT_EQ(CellText(state, c.firstCell), "1");
  EXPECT_EQ(CellText(state, c.firstCell + 2), "3");
  EXPECT_EQ(state.Control(kCells.Region(c.firstCell + 2)).mark, 0xFF);
  EXPECT_EQ(state.Control(kCells.Region(c.firstCell + 1)).mark, -1);

  for (int column = 0; column < 7; ++column) {
    const bool weekend = std::find(c.weekendColumns.begin(), c.weekendColumns.end(), column) != c.weekendColumns.end();
    for (int row = 0; row < 6; ++row)
      EXPECT_EQ(state.Control(kCells.DayText(row * 7 + column + 1)).colour, weekend ? 0xFF : 0) << "column " << column;
  }

  // The selection marker lies on the starting day's cell.
  const int startDay = std::stoi(c.date.substr(8));
  const ControlState& startCell = state.Control(kCells.Region(c.firstCell + startDay - 1));
  const ControlState& marker = state.Control(kSelectionMarker);
  EXPECT_TRUE(marker.visible);
  EXPECT_LE(std::abs(marker.x - startCell.x), 1);
  EXPECT_EQ(marker.y, startCell.y - 1);
}

INSTANTIATE_TEST_SUITE_P(Locales, CalendarLocaleMonth, ::testing::ValuesIn(kMonthCases),
                         [](const auto& info) { return info.param.locale + "_" + info.param.date.substr(5, 2); });

struct ClickCase {
  std::string locale, start;
  int cell;  // clicked
  std::string step;  // what follows the click
  std::string chosen;
};

// Monday first: December 2026's 10th is in cell 11, November's 1st in cell 7.
const ClickCase kClickCases[] = {
    {"sv_SE", "2026-12-22", 11, "key Enter", "2026-12-10"},
    {"sv_SE", "2026-11-10", 7, "key Enter", "2026-11-01"},
    {"de_DE", "2026-12-22", 11, "key Enter", "2026-12-10"},
    {"de_DE", "2026-12-22", 32, "key Enter", "2026-12-31"},
    {"ja_JP", "2026-12-22", 12, "key Enter", "2026-12-10"},
    // Right from the 31st shows January, whose 1st is a Friday (cell 5): its 2nd is in cell 6.
    {"sv_SE", "2026-12-22", 32, "key Right; click 56; key Enter", "2027-01-02"},
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.locale << " " << c.start << ": cell " << c.cell << ", " << c.step; }

class CalendarLocaleClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(CalendarLocaleClick, AClickOnADayGivesThatDay) {
  const ClickCase& c = GetParam();
  if (!HasTestLocale(c.locale)) GTEST_SKIP() << c.locale << " could not be built";
  const std::string script = "click " + std::to_string(kCells.Region(c.cell)) + "; " + c.step;
  const NamesRun chosen = RunWithLocaleNames(c.locale, {"calendar", "--date", c.start, "--events", script});
  EXPECT_EQ(chosen.date, c.chosen) << veldrin_host_test::Describe(chosen.run);
}

INSTANTIATE_TEST_SUITE_P(Locales, CalendarLocaleClick, ::testing::ValuesIn(kClickCases), [](const auto& info) {
  return info.param.locale + "_cell" + std::to_string(info.param.cell) + "_" + std::to_string(info.index);
});

// Results and handed-over texts are the stored ones in every mode.
TEST(CalendarLocaleClick, TheHandedOverTextStaysEnglish) {
  if (!HasTestLocale("de_DE")) GTEST_SKIP() << "de_DE could not be built";
  const NamesRun chosen =
      RunWithLocaleNames("de_DE", {"calendar", "--date", "2026-12-22", "--events", "dblclick 61"});
  EXPECT_EQ(chosen.date, "2026-12-10");
  EXPECT_NE(chosen.run.out.find("handover=Dec 10, 2026"), std::string::npos) << chosen.run.out;
}

// Without the setting the locale changes nothing: the same dumps and the
// same pixels as under the C locale.
TEST(CalendarStoredNames, TheLocaleAloneChangesNothing) {
  if (!HasTestLocale("de_DE")) GTEST_SKIP() << "de_DE could not be built";
  const std::string directory = ::testing::TempDir();
  const auto run = [&](const std::string& locale, std::optional<std::string> names, const std::string& shot) {
    return RunUnderLocale(locale, std::move(names),
                          {"calendar", "--date", "2026-12-22", "--events", "dump; click 61; dump", "--snapshot",
                           directory + shot});
  };
  const NamesRun plain = run("C", std::nullopt, "calendar_c.png");
  ASSERT_EQ(plain.dumps.size(), 2u) << veldrin_host_test::Describe(plain.run);
  EXPECT_EQ(plain.dumps[0].Control(kWeekdayHeader).text, "Su  Mo Tu  We Th  Fr  Sa");
  EXPECT_EQ(plain.dumps[0].Control(kMonthCaption).text, "December, 2026");
  EXPECT_EQ(plain.dumps[1].status, "December 9, 2026");  // Sunday first: cell 11 is the 9th
  for (const auto& [names, shot] : {std::pair<std::optional<std::string>, std::string>{std::nullopt, "calendar_de.png"},
                                    {"stored", "calendar_de_stored.png"}}) {
    const NamesRun german = run("de_DE", names, shot);
    EXPECT_EQ(german.run.out, plain.run.out) << shot;
    EXPECT_EQ(veldrin_test::ReadWholeFile(directory + shot), veldrin_test::ReadWholeFile(directory + "calendar_c.png")) << shot;
  }
}

}  // namespace
}  // namespace calendar_test
