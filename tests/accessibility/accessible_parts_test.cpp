// The accessible reading of a window, on a small hand-made month window: two
// spins after their labels, a caption, 42 cells over their day numbers, a
// selection marker and a status bar.
#include "runtime/accessibility/module/accessible_parts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "runtime/accessibility/accessibility_switch.h"
#include "runtime/base/window_text.h"
#include "runtime/services/dates.h"
#include "runtime/services/names.h"
#include "tests/support/scoped_environment.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace cwrun {
namespace {

// The three numbered runs must not overlap: day texts take 8..49, cell regions 51..92, and the
// button 94. A day text and the region over it therefore differ by 43, as 8 and 51 do for the
// first cell.
constexpr ControlNumber kCaption = 1, kYear = 3, kMonth = 5, kMarker = 7, kFirstDayText = 8, kFirstCell = 51,
                        kOk = 94;

Control Make(ControlKind kind, ControlNumber number) {
  Control control;
  control.kind = kind;
  control.number = number;
  return control;
}

// The binding's last member is null, so there is no variable to read and the tests depend on the
// shown text alone.
Control Shown(ControlNumber number, std::string shown) {  // a bound text as of its last refresh
  Control control = Make(ControlKind::BoundText, number);
  control.binding = BoundVariable{VariableType::Text, 20, nullptr};
  control.shown = std::move(shown);
  return control;
}

// The number stays 0, so such a control cannot be looked up by number; the button gets its own
// number afterwards.
Control Labelled(ControlKind kind, std::string text) {
  Control control = Make(kind, 0);
  control.text = std::move(text);
  return control;
}

struct MonthWindow {
  int32_t year = 2026, month = 12;
  StandardDate chosen = 0;
  int leading = 2;  // cells before the 1st
  Window window;

  // December 2026 begins on a Tuesday: Sunday first, cells 3..33 hold days
  // 1..31; Monday first (one leading cell), cells 2..32.
  explicit MonthWindow(int leadingCells = 2) : leading(leadingCells) {
    window.reference = 1;
    window.title = "Calendar";
    window.statusZones = {-1};
    window.status = "December 22, 2026";
    Add(Shown(kCaption, "December, 2026"));
    Add(Labelled(ControlKind::Text, "Year"));
    Add(Spin(kYear, year, 1802, 2099));
    Add(Labelled(ControlKind::Text, "Month"));
    Add(Spin(kMonth, month, 0, 13));
    Control marker = Make(ControlKind::Ellipse, kMarker);
    marker.visible = false;
    marker.width = marker.height = 10;
    Add(marker);
    for (int cell = 0; cell < 42; ++cell) {
      const int day = cell - leading + 1;
      Control text = Shown(static_cast<ControlNumber>(kFirstDayText + cell), day >= 1 && day <= 31 ? std::to_string(day) : "  ");
      Place(text, cell);
      Add(text);
    }
    for (int cell = 0; cell < 42; ++cell) {
      Control region = Make(ControlKind::Region, static_cast<ControlNumber>(kFirstCell + cell));
      Place(region, cell);
      Add(region);
    }
    Control ok = Labelled(ControlKind::Button, "OK");
    ok.number = kOk;
    Add(ok);
  }
  static void Place(Control& control, int cell) {
    control.x = 3 + 12 * (cell % 7);
    control.y = 19 + 10 * (cell / 7);
    control.width = control.height = 8;
  }
  static Control Spin(ControlNumber number, int32_t& value, double low, double high) {
    Control spin = Make(ControlKind::Spin, number);
    spin.low = low;
    spin.high = high;
    spin.step = -1;
    spin.binding = Bind(value);
    return spin;
  }
  void Add(Control control) {
    window.controls.push_back(std::move(control));
    IndexControls(window);
  }
  void SelectWithMarker(int cell) {
    Control& marker = *FindControl(window, kMarker);
    marker.visible = true;
    marker.x = 3 + 12 * (cell % 7) - 1;
    marker.y = 19 + 10 * (cell / 7) - 1;
  }
  // As the regional window does: an untitled window with the chosen date bound.
  void BindChosenDate(StandardDate date) {
    chosen = date;
    window.title.reset();
    Control dateText = Shown(2, "2026-12-05");
    dateText.picture = "@d9-";
    dateText.binding = Bind(chosen);
    window.controls.insert(window.controls.begin() + 1, dateText);
    IndexControls(window);
  }
  ControlNumber CellOfDay(int day) const { return static_cast<ControlNumber>(kFirstCell + day - 1 + leading); }
};

// The whole list is compared, order included, so it also proves that the spin labels, the day
// texts and the hidden marker are not parts of their own. The status bar has no control and
// carries number 0.
TEST(AccessibleParts, TheWindowReadsAsCaptionSpinsGridButtonAndStatusBar) {
  MonthWindow month;
  const std::vector<Part> expected{{PartRole::Label, kCaption}, {PartRole::Spin, kYear}, {PartRole::Spin, kMonth},
                                   {PartRole::Grid, kFirstCell}, {PartRole::Button, kOk}, {PartRole::StatusBar, 0}};
  EXPECT_EQ(AccessibleParts(month.window), expected);
  const std::vector<std::pair<Part, std::string>> names{
      {{PartRole::Label, kCaption}, "December, 2026"}, {{PartRole::Spin, kYear}, "Year"},
      {{PartRole::Spin, kMonth}, "Month"},             {{PartRole::Grid, kFirstCell}, "December, 2026"},
      {{PartRole::Button, kOk}, "OK"},                 {{PartRole::StatusBar, 0}, "December 22, 2026"}};
  for (const auto& [part, name] : names) EXPECT_EQ(PartName(month.window, part), name) << part.control;
  EXPECT_EQ(WindowName(month.window), "Calendar");
  EXPECT_EQ(SpinValue(*FindControl(month.window, kYear)), 2026);
}

// A UTF-8 window text is read as it stands, a broken sequence as U+FFFD: the
// same UTF-8 as the window's dump gives.
TEST(AccessibleParts, Utf8WindowTextsAreReadAsTheirUtf8) {
  MonthWindow month;
  month.window.title = "2026\xE5\xB9\xB4" "12\xE6\x9C\x88 ";
  month.window.status = "\xC3(";
  month.window.controls[1].text = "\xD0\x93\xD0\xBE\xD0\xB4";  // the year's label
  SetWindowTextEncoding(WindowTextEncoding::Utf8);
  const std::string window = WindowName(month.window);
  const std::string year = PartName(month.window, {PartRole::Spin, kYear});
  const std::string status = PartName(month.window, {PartRole::StatusBar, 0});
  SetWindowTextEncoding(WindowTextEncoding::Cp1252);
  EXPECT_EQ(window, "2026\xE5\xB9\xB4" "12\xE6\x9C\x88");
  EXPECT_EQ(year, "\xD0\x93\xD0\xBE\xD0\xB4");
  EXPECT_EQ(status, "\xEF\xBF\xBD(");
  EXPECT_EQ(WindowName(month.window), "2026\xC3\xA5\xC2\xB9\xC2\xB4" "12\xC3\xA6\xC5\x93\xCB\x86")
      << "the same bytes as code page 1252";
}

TEST(AccessibleParts, CellsAreNamedByTheirDatesAndOnlyTheMonthsDaysShow) {
  MonthWindow month;
  ScopedEnvironment today("VELDRIN_TODAY", "2026-12-22");
  FindControl(month.window, month.CellOfDay(3))->markColour = 0xFF;
  month.SelectWithMarker(12 + 1);
  ASSERT_EQ(GridCells(month.window).size(), 42u);
  struct Case {
    int cell;  // 0..41
    std::string name, description;
    bool selected;
  };
  const Case cases[] = {
      {0, "", "", false},
      {2, "Tuesday, December 1, 2026", "", false},
      {4, "Thursday, December 3, 2026", "marked", false},
      {13, "Saturday, December 12, 2026, selected", "", true},
      {23, "Tuesday, December 22, 2026", "today", false},
      {32, "Thursday, December 31, 2026", "", false},
      {41, "", "", false},
  };
  for (const Case& c : cases) {
    const CellView cell = ViewCell(month.window, static_cast<ControlNumber>(kFirstCell + c.cell));
    EXPECT_EQ(CellName(cell), c.name) << c.cell;
    EXPECT_EQ(CellDescription(cell), c.description) << c.cell;
    EXPECT_EQ(cell.selected, c.selected) << c.cell;
  }
  EXPECT_EQ(SelectedCell(month.window), month.CellOfDay(12));
}

// The two ways differ: day 5 has its region disabled, while day 6 keeps its region and has the
// text beneath it hidden. Day 7 is left untouched for comparison.
TEST(AccessibleParts, ADisabledOrHiddenCellDoesNotShowItsDay) {
  MonthWindow month;
  FindControl(month.window, month.CellOfDay(5))->enabled = false;
  FindControl(month.window, static_cast<ControlNumber>(kFirstDayText + 6 + 1))->visible = false;
  EXPECT_FALSE(ViewCell(month.window, month.CellOfDay(5)).showing);
  EXPECT_FALSE(ViewCell(month.window, month.CellOfDay(6)).showing);
  EXPECT_TRUE(ViewCell(month.window, month.CellOfDay(7)).showing);
}

TEST(AccessibleParts, TheCellsFollowTheSpinsAsTheyChange) {
  MonthWindow month;
  month.year = 2027;
  EXPECT_EQ(CellName(ViewCell(month.window, month.CellOfDay(9))), "Thursday, December 9, 2027");
  month.month = 2;  // February has no 29th in 2027
  EXPECT_FALSE(ViewCell(month.window, month.CellOfDay(29)).showing);
}

TEST(AccessibleParts, ABoundDateNamesAnUntitledWindowAndSelectsItsCell) {
  MonthWindow month;
  month.BindChosenDate(MakeDate(12, 5, 2026));
  // Cell 20 is day 19, deliberately another day than the bound December 5, so the two sources
  // cannot be confused.
  month.SelectWithMarker(20);  // a marker does not decide where a date is bound
  EXPECT_EQ(WindowName(month.window), "2026-12-05");
  EXPECT_EQ(SelectedCell(month.window), month.CellOfDay(5));
  // The date text is a label, not the grid's caption.
  EXPECT_EQ(PartName(month.window, {PartRole::Grid, kFirstCell}), "December, 2026");
}

// A spin's value reads as the day the window then shows, so that a month
// stepped past December is heard with its year; with no day chosen, as the
// month the spins show, never as a bare month number.
TEST(AccessibleParts, ASpinsValueTextIsTheChosenDay) {
  MonthWindow month;
  const Control& monthSpin = *FindControl(month.window, kMonth);
  FindControl(month.window, kMonth)->shown = "12";
  EXPECT_EQ(SpinValueText(month.window, monthSpin), "December 2026");
  month.SelectWithMarker(23);  // day 22
  EXPECT_EQ(SpinValueText(month.window, monthSpin), "Tuesday, December 22, 2026");
  month.year = 2027;  // the cell's day under the spins of a carry into January
  month.month = 1;
  EXPECT_EQ(SpinValueText(month.window, *FindControl(month.window, kYear)), "Friday, January 22, 2027");
  month.month = 13;  // a carry the dialog has not yet turned into a date: what the spin shows
  EXPECT_EQ(SpinValueText(month.window, monthSpin), "12");
}

TEST(AccessibleParts, SpokenDatesCarryTheirWeekday) {
  const std::pair<StandardDate, std::string> cases[] = {
      {MakeDate(12, 23, 2026), "Wednesday, December 23, 2026"}, {MakeDate(1, 1, 1), "Monday, January 1, 0001"},
      {MakeDate(12, 31, 9999), "Friday, December 31, 9999"},    {MakeDate(2, 29, 2000), "Tuesday, February 29, 2000"},
      {0, ""}, {kLastDate + 1, ""},
  };
  for (const auto& [date, spoken] : cases) EXPECT_EQ(SpokenDate(date), spoken) << date;
}

// The columns are headed by the weekdays their days fall on, whatever day the grid starts with.
TEST(AccessibleParts, EachColumnIsHeadedByItsWeekday) {
  MonthWindow month;
  const char* sundayFirst[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  for (int column = 0; column < kGridColumns; ++column)
    EXPECT_EQ(ColumnWeekday(month.window, column), sundayFirst[column]) << column;
  EXPECT_EQ(ColumnWeekday(month.window, -1), "");
  EXPECT_EQ(ColumnWeekday(month.window, 7), "");
  month.year = 2027;  // December 2027 starts on a Wednesday, in the same cell as December 2026's Tuesday
  EXPECT_EQ(ColumnWeekday(month.window, 0), "Monday");
}

// With the locale's names a screen reader hears the window's own weekdays,
// week and long date. Swedish has no catalogue: the English order stays.
TEST(AccessibleParts, WithTheLocalesNamesCellsAndColumnsSayThem) {
  if (!std::filesystem::exists(std::filesystem::path(VELDRIN_TEST_LOCALE_DIR) / "sv_SE.UTF-8" / "LC_TIME"))
    GTEST_SKIP() << "sv_SE could not be built";
  ScopedEnvironment path("LOCPATH", VELDRIN_TEST_LOCALE_DIR);
  ScopedEnvironment locale("LC_ALL", "sv_SE.UTF-8");
  ScopedEnvironment names("VELDRIN_NAMES", nullptr);
  struct LocaleNamesInForce {
    LocaleNamesInForce() {
      SetNamesSettingOverride(NamesSetting::Locale);
      EXPECT_TRUE(ApplyNamesSetting());
    }
    ~LocaleNamesInForce() {
      SetNamesSettingOverride(std::nullopt);
      EXPECT_TRUE(ApplyNamesSetting());
      SetWindowTextEncoding(WindowTextEncoding::Cp1252);
    }
  } inForce;
  {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler ignoreLibcLeak;  // glibc's newlocale keeps its copy of LOCPATH
#endif
    if (NamesOfLocale().language != "sv") GTEST_SKIP() << "another locale's names were read first in this process";
  }
  ScopedEnvironment today("VELDRIN_TODAY", "2026-12-22");
  MonthWindow month(1);  // Monday first
  const char* mondayFirst[] = {"måndag", "tisdag", "onsdag", "torsdag", "fredag", "lördag", "söndag"};
  for (int column = 0; column < kGridColumns; ++column)
    EXPECT_EQ(ColumnWeekday(month.window, column), mondayFirst[column]) << column;
  EXPECT_EQ(CellName(ViewCell(month.window, month.CellOfDay(1))), "tisdag, december 1, 2026");
  EXPECT_EQ(CellName(ViewCell(month.window, month.CellOfDay(27))), "söndag, december 27, 2026");
  const Control& monthSpin = *FindControl(month.window, kMonth);
  EXPECT_EQ(SpinValueText(month.window, monthSpin), "december 2026");
  month.SelectWithMarker(22);  // the 22nd, Monday first
  EXPECT_EQ(SpinValueText(month.window, monthSpin), "tisdag, december 22, 2026");
  EXPECT_EQ(CellName(ViewCell(month.window, month.CellOfDay(22))), "tisdag, december 22, 2026, selected");
}

// A caption of the month alone is completed with the shown year; one that has it stays.
TEST(AccessibleParts, TheGridIsNamedWithItsMonthAndYear) {
  MonthWindow month;
  const Part grid{PartRole::Grid, kFirstCell};
  EXPECT_EQ(PartName(month.window, grid), "December, 2026");
  FindControl(month.window, kCaption)->shown = "December";
  EXPECT_EQ(PartName(month.window, grid), "December 2026");
  month.year = 2030;
  EXPECT_EQ(PartName(month.window, grid), "December 2030");
}

// The button is last in the list and has to go before the last region can. That leaves 41 regions,
// and the index must be rebuilt because it still describes the removed controls.
TEST(AccessibleParts, WithoutFortyTwoCellsThereIsNoGrid) {
  MonthWindow month;
  month.window.controls.pop_back();  // OK
  month.window.controls.pop_back();  // the last cell
  IndexControls(month.window);
  EXPECT_TRUE(GridCells(month.window).empty());
  for (const Part& part : AccessibleParts(month.window)) EXPECT_NE(part.role, PartRole::Grid);
}

// The grid has no control of its own, so its place must run from the top left of the first cell to
// the bottom right of the last. The bar spans the full width and ends at the bottom edge. An
// unknown control gives a place of width 0.
TEST(AccessibleParts, PartsAreWhereTheRendererDrawsThem) {
  MonthWindow month;
  const Window& window = month.window;
  const PixelPlace first = ControlPlace(window, *FindControl(window, kFirstCell));
  const PixelPlace last = ControlPlace(window, *FindControl(window, kFirstCell + 41));
  const PixelPlace grid = PartPlace(window, {PartRole::Grid, kFirstCell});
  EXPECT_EQ(std::tuple(grid.x, grid.y, grid.x + grid.width, grid.y + grid.height),
            std::tuple(first.x, first.y, last.x + last.width, last.y + last.height));
  const PixelPlace ok = PartPlace(window, {PartRole::Button, kOk});
  const PixelPlace drawn = ControlPlace(window, *FindControl(window, kOk));
  EXPECT_EQ(std::tuple(ok.x, ok.y, ok.width, ok.height), std::tuple(drawn.x, drawn.y, drawn.width, drawn.height));
  const PixelSize size = RenderedSize(window);
  const PixelPlace bar = PartPlace(window, {PartRole::StatusBar, 0});
  EXPECT_GT(bar.height, 0);
  EXPECT_EQ(std::tuple(bar.x, bar.width, bar.y + bar.height), std::tuple(0, size.width, size.height));
  const PixelPlace missing = PartPlace(window, {PartRole::Button, 99});
  EXPECT_EQ(missing.width, 0);
}

// Just the exact texts "1" and "0" decide. Longer texts such as "10", an empty text and an unset
// variable all leave the question to the bus.
TEST(AccessibilitySwitch, TheVariableForcesForbidsOrLeavesItToTheBus) {
  const std::pair<const char*, AccessibilityChoice> cases[] = {
      {"1", AccessibilityChoice::Forced},  {"0", AccessibilityChoice::Forbidden},
      {nullptr, AccessibilityChoice::AskBus}, {"", AccessibilityChoice::AskBus},
      {"yes", AccessibilityChoice::AskBus}, {"10", AccessibilityChoice::AskBus},
  };
  for (const auto& [value, choice] : cases) EXPECT_EQ(ReadAccessibilitySwitch(value), choice) << (value ? value : "unset");
}

TEST(AccessibilitySwitch, NoBusToAskMeansOff) {
  for (const char* address : {"", "disabled:", "unix:path=/nonexistent/veldrin-test-bus", "nonsense"})
    EXPECT_FALSE(SessionBusSaysAccessible(address, 100)) << address;
  // With the variable at "0" the answer is no, whatever bus the machine running the test has.
  ScopedEnvironment forbidden(kAccessibilityVariable, "0");
  EXPECT_FALSE(AccessibilityWanted());
}

// The question goes to a thread only when there is a bus to put it to.
TEST(AccessibilitySwitch, OnlyABusToAskIsAskedAside) {
  const std::string runtimeDir = ::testing::TempDir() + "veldrin-no-bus";
  std::filesystem::create_directories(runtimeDir);
  struct Case {
    const char* variable;
    const char* address;
    const char* runtimeDir;
    bool asksBus, answer;
  };
  const Case cases[] = {
      {"1", "unix:path=/nonexistent/bus", nullptr, false, true},
      {"0", "unix:path=/nonexistent/bus", nullptr, false, false},
      {nullptr, "disabled:", nullptr, false, false},
      {nullptr, nullptr, runtimeDir.c_str(), false, false},  // no socket there
      {nullptr, nullptr, nullptr, false, false},
      {nullptr, "unix:path=/nonexistent/bus", nullptr, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable ? c.variable : "-") + " " + (c.address ? c.address : "-") + " " +
                 (c.runtimeDir ? c.runtimeDir : "-"));
    ScopedEnvironment variable(kAccessibilityVariable, c.variable);
    ScopedEnvironment address("DBUS_SESSION_BUS_ADDRESS", c.address);
    ScopedEnvironment runtime("XDG_RUNTIME_DIR", c.runtimeDir);
    const AccessibilityAsk ask = AccessibilityQuestion();
    EXPECT_EQ(static_cast<bool>(ask.bus), c.asksBus);
    if (!ask.bus) {
      EXPECT_EQ(ask.answer, c.answer);
    }
  }
}

}  // namespace
}  // namespace cwrun
