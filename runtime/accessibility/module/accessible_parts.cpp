/*
 * Reads a window's flat list of controls as the things a screen reader speaks of: labels, spins,
 * buttons, a month grid, a status bar. A region with a bound text of the same box before it is a
 * day cell; its day number, joined with the year and month the spins hold, gives a date, and
 * names, descriptions, selection and spin text are made from that. The order of the controls
 * carries meaning throughout, for captions, labels and cell positions alike. Nothing is kept
 * between calls: each answer is worked out again from the window, and an empty string or 0 says
 * there is nothing to tell.
 */
#include "runtime/accessibility/module/accessible_parts.h"

#include <algorithm>
#include <cstring>

#include "runtime/base/window_text.h"
#include "runtime/services/dates.h"
#include "runtime/services/locale_texts.h"
#include "runtime/services/names.h"
#include "runtime/services/pictures.h"

namespace cwrun {
namespace {

// Trailing spaces and NULs go, but just spaces at the front: "  12 " becomes "12". A text of
// nothing but spaces becomes empty, which callers use as the sign of a missing text.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  const size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : text.substr(start);
}

std::string Readable(const std::string& text) { return WindowTextToUtf8(Trimmed(text)); }

bool SameBox(const Control& a, const Control& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The bound text under a cell region that shows its day number.
const Control* DayTextOf(const Window& window, const Control& region) {
  for (const Control& control : window.controls) {
    // Stops at the region itself, so a text counts only when it comes earlier in the list.
    // Controls are compared by address: the region must be the element of window.controls, not a
    // copy of it.
    if (&control == &region) break;
    if (control.kind == ControlKind::BoundText && SameBox(control, region)) return &control;
  }
  return nullptr;
}

// Unlike DayTextOf, this takes a match with any region, before or after the text.
bool IsDayText(const Window& window, const Control& control) {
  if (control.kind != ControlKind::BoundText) return false;
  for (const Control& region : window.controls)
    if (region.kind == ControlKind::Region && SameBox(control, region)) return true;
  return false;
}

int32_t NumberIn(const Control& control) {
  int32_t value = 0;
  // Without a bound number the answer is 0, the same as for a variable that holds 0. Copying the
  // bytes makes no demand on how the variable is aligned.
  if (control.binding && control.binding->type == VariableType::Number && control.binding->address != nullptr)
    std::memcpy(&value, control.binding->address, sizeof value);
  return value;
}

bool ShowsDate(const Control& control) {
  return control.kind == ControlKind::BoundText && control.binding &&
         control.binding->type == VariableType::Number && KindOfPicture(control.picture) == PictureKind::Date;
}

// With several bound dates the first in the list wins, and it decides both the selection and the
// name of an untitled window.
const Control* BoundDate(const Window& window) {
  for (const Control& control : window.controls)
    if (ShowsDate(control)) return &control;
  return nullptr;
}

// The month spin is the one whose range is a month's (with the carries 0 and 13).
bool IsMonthSpin(const Control& spin) { return spin.low >= 0 && spin.high <= 13; }

struct ShownMonth {
  int32_t year = 0, month = 0;
};
// A bound spin that is not the month spin is taken for the year, and of several the last wins.
// Both are needed. The month can be 0 or 13 here while a spin carries over, so callers must check
// its range before they use it.
std::optional<ShownMonth> ShownMonthOf(const Window& window) {
  const Control *year = nullptr, *month = nullptr;
  for (const Control& control : window.controls) {
    if (control.kind != ControlKind::Spin || !control.binding) continue;
    (IsMonthSpin(control) ? month : year) = &control;
  }
  if (year == nullptr || month == nullptr) return std::nullopt;
  return ShownMonth{NumberIn(*year), NumberIn(*month)};
}

// The constant text just before a spin in chain order is its label.
std::string SpinLabel(const Window& window, const Control& spin) {
  std::string label;
  for (const Control& control : window.controls) {
    if (&control == &spin) break;
    // Each text replaces the one before, so the nearest text ahead of the spin remains; controls
    // of other kinds in between do not matter.
    if (control.kind == ControlKind::Text) label = control.text;
  }
  return Readable(label);
}

// Gives 0 for anything but one or two digits: " 7" is 7 and "31" is 31, while "", "123" and "1a"
// are 0. There is no upper limit here, so "45" comes out as 45.
int DayNumber(const std::string& shown) {
  const std::string digits = Trimmed(shown);
  if (digits.empty() || digits.size() > 2) return 0;
  int day = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    day = day * 10 + (c - '0');
  }
  return day;
}

// A visible ellipse over the cell marks the selection where no date is bound.
bool UnderVisibleEllipse(const Window& window, const Control& region) {
  // The centre of the cell is tested against the ellipse's bounding box. A cell at x 100 of width
  // 20 has its centre at 110, and an ellipse at x 98 of width 24 covers it, as 98 <= 110 < 122.
  // The far edge is left out, so a centre on the border of two touching boxes counts for one of
  // them.
  const double x = region.x + region.width / 2.0, y = region.y + region.height / 2.0;
  for (const Control& control : window.controls)
    if (control.kind == ControlKind::Ellipse && control.visible && x >= control.x &&
        x < control.x + control.width && y >= control.y && y < control.y + control.height)
      return true;
  return false;
}

// The bound date and the month are passed in so that a walk over all cells finds them once. Each
// early return gives the untouched default view, so the other fields mean something only when
// showing is set.
CellView ViewCellOf(const Window& window, const Control& region, const Control* boundDate,
                    const std::optional<ShownMonth>& month) {
  CellView cell;
  const Control* dayText = DayTextOf(window, region);
  if (dayText == nullptr || !month) return cell;
  const int day = DayNumber(ShownText(*dayText));
  const std::optional<StandardDate> date = DateFromCivil({month->year, month->month, day});
  // A cell shows when its region takes input, its day text is visible, and the day makes a date
  // with the shown month. With the spins at 12 and 2026 the text "25" stands for December 25,
  // 2026.
  if (!TakesInput(region) || !dayText->visible || !date) return cell;
  cell.showing = true;
  cell.date = *date;
  // Where a date is bound it alone decides, even if it lies in another month and no cell is
  // selected; the ellipse is not looked at then.
  cell.selected = boundDate ? NumberIn(*boundDate) == cell.date : UnderVisibleEllipse(window, region);
  cell.today = cell.date == TodayDate();
  cell.marked = region.markColour != kNoColour;
  return cell;
}

// The grid is named by the caption above it: the last bound text before it
// that is not a day number.
// A caption that names the month alone gets the shown year after it.
std::string GridName(const Window& window, const Control& firstCell) {
  std::string caption;
  for (const Control& control : window.controls) {
    if (&control == &firstCell) break;
    // Day numbers and bound dates are passed over, since either may come before the first cell and
    // would replace the real caption.
    if (control.kind == ControlKind::BoundText && !IsDayText(window, control) && !ShowsDate(control))
      caption = ShownText(control);
  }
  caption = Readable(caption);
  const std::optional<ShownMonth> month = ShownMonthOf(window);
  if (caption.empty() || !month || !IsYearInRange(month->year)) return caption;
  const std::string year = std::to_string(month->year);
  // With the year spin at 2026, "December" becomes "December 2026", while a caption that already
  // has 2026 in it stays as it is.
  return caption.find(year) == std::string::npos ? caption + " " + year : caption;
}

// "December 2026" for the month the spins show, though no day of it is chosen.
std::string ShownMonthName(const Window& window) {
  const std::optional<ShownMonth> month = ShownMonthOf(window);
  // Keeps out the carries 0 and 13, for which no month name exists; the caller then falls back to
  // the spin's own text.
  if (!month || !IsYearInRange(month->year) || month->month < 1 || month->month > 12) return {};
  if (LocaleNamesInForce()) return LocaleMonthCaption(month->month, month->year);
  const std::string day = FormatDate(MakeDate(month->month, 1, month->year), "D4");  // "December 1, 2026"
  // The first word of the formatted date is the month's name, so "December 1, 2026" gives
  // "December 2026". Cutting at a space relies on the English form, which is why the locale's
  // names are handled before.
  return day.substr(0, day.find(' ')) + " " + std::to_string(month->year);
}

}  // namespace

// The order of this list is the order of the window's children, and RefChild and IndexInParent
// both index it. A change of order here moves the children for both alike.
std::vector<Part> AccessibleParts(const Window& window) {
  std::vector<Part> parts;
  bool gridPlaced = false;
  const std::vector<ControlNumber> cells = GridCells(window);
  for (const Control& control : window.controls) {
    switch (control.kind) {
      case ControlKind::BoundText:
        // Day texts are left out because the grid's cells speak for them; listed here they would
        // be heard twice.
        if (!IsDayText(window, control)) parts.push_back({PartRole::Label, control.number});
        break;
      case ControlKind::Spin:
        parts.push_back({PartRole::Spin, control.number});
        break;
      case ControlKind::Button:
        parts.push_back({PartRole::Button, control.number});
        break;
      case ControlKind::Region:
        // The grid stands where the first region is and goes by the number of its first cell. The
        // flag is set even when there is no full grid, so later regions add nothing.
        if (!gridPlaced && !cells.empty()) parts.push_back({PartRole::Grid, cells.front()});
        gridPlaced = true;
        break;
      default:
        break;
    }
  }
  // The status bar is no control, so it gets number 0 and comes last.
  if (!window.statusZones.empty()) parts.push_back({PartRole::StatusBar, 0});
  return parts;
}

std::string WindowName(const Window& window) {
  if (window.title && !Trimmed(*window.title).empty()) return Readable(*window.title);
  if (const Control* date = BoundDate(window)) return Readable(ShownText(*date));
  return {};
}

std::string PartName(const Window& window, const Part& part) {
  // Must come before the lookup, because the status bar has no control to find and would be left
  // without a name.
  if (part.role == PartRole::StatusBar) return Readable(window.status);
  const Control* control = FindControl(window, part.control);
  if (control == nullptr) return {};
  switch (part.role) {
    case PartRole::Spin:
      return SpinLabel(window, *control);
    case PartRole::Grid:
      return GridName(window, *control);
    default:
      return Readable(ShownText(*control));
  }
}

bool PartShowing(const Window& window, const Part& part) {
  if (part.role == PartRole::StatusBar) return true;
  const Control* control = FindControl(window, part.control);
  return control != nullptr && control->visible;
}

std::vector<ControlNumber> GridCells(const Window& window) {
  std::vector<ControlNumber> cells;
  for (const Control& control : window.controls)
    if (control.kind == ControlKind::Region && DayTextOf(window, control) != nullptr) cells.push_back(control.number);
  // All or nothing: with 41 or 43 matching regions there is no grid at all. Callers can rely on
  // either an empty list or exactly 42 cells, where row and column follow from the position.
  if (cells.size() != static_cast<size_t>(kGridRows * kGridColumns)) cells.clear();
  return cells;
}

CellView ViewCell(const Window& window, ControlNumber region) {
  const Control* control = FindControl(window, region);
  if (control == nullptr || control->kind != ControlKind::Region) return {};
  return ViewCellOf(window, *control, BoundDate(window), ShownMonthOf(window));
}

// Indexed by the date modulo 7, so a remainder of 0 is a Sunday and 3 a Wednesday. The locale's
// weekdays are read with the same index and must start with Sunday too.
constexpr const char* kWeekdayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// With the locale's names a screen reader says what the window shows: its
// weekdays and its long date.
std::string WeekdayName(StandardDate date) {
  if (!IsDateInRange(date)) return {};
  return LocaleNamesInForce() ? NamesOfLocale().weekdays[static_cast<size_t>(date % 7)] : kWeekdayNames[date % 7];
}

std::string SpokenDate(StandardDate date) {
  if (!IsDateInRange(date)) return {};
  // Without the locale's names the weekday is put in front, as in "Tuesday, December 1, 2026".
  return LocaleNamesInForce() ? LocaleLongDate(date) : WeekdayName(date) + ", " + FormatDate(date, "D4");
}

// Flat review reads names only: the chosen day says so in its name.
std::string CellName(const CellView& cell) {
  // A blank cell has an empty name, though it remains a child of the grid.
  if (!cell.showing) return {};
  return cell.selected ? SpokenDate(cell.date) + ", selected" : SpokenDate(cell.date);
}

std::string ColumnWeekday(const Window& window, int column) {
  if (column < 0 || column >= kGridColumns) return {};
  const std::vector<ControlNumber> cells = GridCells(window);
  // Goes down the column a row at a time until a cell shows a date. For column 0 it asks cells 0,
  // 7, 14 and so on, because the first row may be blank before the month begins.
  for (size_t at = static_cast<size_t>(column); at < cells.size(); at += kGridColumns)
    if (const CellView cell = ViewCell(window, cells[at]); cell.showing) return WeekdayName(cell.date);
  return {};
}

std::string CellDescription(const CellView& cell) {
  if (cell.today && cell.marked) return "today, marked";
  if (cell.today) return "today";
  if (cell.marked) return "marked";
  return {};
}

// Gives the first selected cell in grid order, or 0 when there is no grid or the chosen date is
// not in the shown month.
ControlNumber SelectedCell(const Window& window) {
  const Control* boundDate = BoundDate(window);
  const std::optional<ShownMonth> month = ShownMonthOf(window);
  for (const ControlNumber number : GridCells(window))
    if (const Control* region = FindControl(window, number))
      if (ViewCellOf(window, *region, boundDate, month).selected) return number;
  return 0;
}

PixelPlace PartPlace(const Window& window, const Part& part) {
  if (part.role == PartRole::StatusBar) return StatusBarPlace(window);
  if (part.role != PartRole::Grid) {
    const Control* control = FindControl(window, part.control);
    return control != nullptr ? ControlPlace(window, *control) : PixelPlace{};
  }
  std::optional<PixelPlace> box;
  // The grid has no control of its own, so its place is the smallest box around all its cells;
  // with no cells it is an empty place.
  for (const ControlNumber number : GridCells(window)) {
    const Control* cell = FindControl(window, number);
    if (cell == nullptr) continue;
    const PixelPlace place = ControlPlace(window, *cell);
    if (!box) {
      box = place;
      continue;
    }
    // Right and bottom are worked out before x and y move, as they need the old corner with the
    // old size. Cells at x 10 and x 30, each 20 wide, give right = max(30, 50) = 50 and a width of
    // 50 - 10 = 40.
    const int right = std::max(box->x + box->width, place.x + place.width);
    const int bottom = std::max(box->y + box->height, place.y + place.height);
    box->x = std::min(box->x, place.x);
    box->y = std::min(box->y, place.y);
    box->width = right - box->x;
    box->height = bottom - box->y;
  }
  return box.value_or(PixelPlace{});
}

// Reads the bound variable, not the text on the screen, and gives 0 where no number is bound.
double SpinValue(const Control& spin) { return NumberIn(spin); }

std::string SpinValueText(const Window& window, const Control& spin) {
  // The chosen day comes first, so that a change of month or year is heard as the full new date.
  // Next comes the shown month, and last the spin's own text.
  if (const CellView chosen = ViewCell(window, SelectedCell(window)); chosen.showing) return SpokenDate(chosen.date);
  // Typed digits are the spin's text; its value is what it holds meanwhile.
  if (std::string month = ShownMonthName(window); !month.empty()) return month;
  return spin.typing ? std::string() : Readable(ShownText(spin));
}

}  // namespace cwrun
