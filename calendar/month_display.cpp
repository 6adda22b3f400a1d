// Keeping the calendar window in step with CurrentDate: the month grid, the
// day marks, the selection marker and the status bar.
#include <algorithm>
#include <string>

#include "calendar/calendar_call.h"
#include "frame/whole_characters.h"
#include "resources/windows/calendar_controls.h"
#include "resources/windows/colours.h"
#include "runtime/services/locale_texts.h"
#include "runtime/services/names.h"

namespace veldrin {
namespace {

using namespace calendar_controls;

constexpr int32_t kMarkerSize = 10;
constexpr cwrun::ColourValue kMarkColour = 0xFF;
constexpr char kMarkCharacter = '+';

void SetMarkColour(int32_t cell, cwrun::ColourValue colour) {
  cwrun::SetProperty(0, kCells.Region(cell), cwrun::kPropertyMarkColour, colour);
}

// The month's full name is the long form's first word.
std::string MonthName(cwrun::StandardDate date) {
  const std::string longForm = cwrun::FormatDate(date, "D4");
  const size_t blank = cwrun::TextPosition(longForm, " ");
  return blank == 0 ? longForm : cwrun::SubText(longForm, 1, blank - 1);
}

}  // namespace

void CalendarCall::ShowMonth() {
  cwrun::HideControl(kSelectionMarker);

  Record.ShownMonth = cwrun::MonthOf(CurrentDate);
  Record.ShownYear = cwrun::YearOf(CurrentDate);

  ShowCaption();

  Record.FirstOfMonth = cwrun::MakeDate(cwrun::MonthOf(CurrentDate), 1, cwrun::YearOf(CurrentDate));
  Record.FirstCell = (Record.FirstOfMonth % 7 - cwrun::FirstWeekday() + 7) % 7 + 1;

  Record.LastOfMonth = cwrun::MakeDate(cwrun::MonthOf(CurrentDate) + 1, 1, cwrun::YearOf(CurrentDate)) - 1;
  if (Record.LastOfMonth < Record.FirstOfMonth) {
    // December of the last year the dates reach: the next month clamps back
    // into that year, and a day past the month's end gives its last day.
    Record.LastOfMonth = cwrun::MakeDate(cwrun::MonthOf(CurrentDate), 31, cwrun::YearOf(CurrentDate));
  }

  for (auto& dayText : Record.DayTexts) dayText.Clear();

  for (int32_t cell = 1; cell <= kCellCount; ++cell) SetMarkColour(cell, cwrun::kNoColour);

  if (cwrun::MonthOf(CurrentDate) == StartMonth && cwrun::YearOf(CurrentDate) == StartYear) {
    MarkText = SavedMarks.View();
  } else {
    MarkText.Clear();
  }

  // No month has more than 31 days, so the last filled cell is at most 37; the
  // cap only guards the array against a date service gone wrong.
  const int32_t lastCell = std::min(Record.LastOfMonth - Record.FirstOfMonth + Record.FirstCell, kCellCount);
  for (int32_t cell = std::max(Record.FirstCell, 1); cell <= lastCell; ++cell) {
    const int32_t day = cell - Record.FirstCell + 1;
    Record.DayTexts[cell - 1] = day;
    const bool marked = static_cast<size_t>(day) <= MarkText.Length() && MarkText.At(day) == kMarkCharacter;
    SetMarkColour(cell, marked ? kMarkColour : cwrun::kNoColour);
  }

  ClickedControl = kCells.Region(cwrun::DayOf(CurrentDate) + Record.FirstCell - 1);
  SelectCell();
}

// The record keeps what of the locale's caption fits it; the window shows all of it.
void CalendarCall::ShowCaption() {
  if (!cwrun::LocaleNamesInForce()) {
    Record.MonthCaption = cwrun::JoinText(cwrun::JoinText(MonthName(CurrentDate), ", "), cwrun::YearOf(CurrentDate));
    return;
  }
  const std::string caption = cwrun::LocaleMonthCaption(cwrun::MonthOf(CurrentDate), cwrun::YearOf(CurrentDate));
  AssignWholeCharacters(Record.MonthCaption, caption);
  AssignWholeCharacters(LocaleCaption, caption);
}

// A locale's caption may be longer than any stored one ("październik 2026"):
// it shows as many characters as the record's caption holds, in the room up
// to the panel.
void CalendarCall::WidenCaption() {
  const std::string picture = "s" + std::to_string(Record.MonthCaption.kLength);
  cwrun::SetProperty(0, kMonthCaption, cwrun::kPropertyText, picture);
  const int32_t x = cwrun::TextToNumber(cwrun::GetProperty(0, kMonthCaption, cwrun::kPropertyX));
  const int32_t y = cwrun::TextToNumber(cwrun::GetProperty(0, kMonthCaption, cwrun::kPropertyY));
  const int32_t panel = cwrun::TextToNumber(cwrun::GetProperty(0, kPanel, cwrun::kPropertyX));
  cwrun::SetControlPosition(kMonthCaption, x, y, panel - 1 - x, kCaptionHeight);
}

// The header names the week's days in the locale's order, one over each
// column, and Saturday's and Sunday's columns keep their colour.
void CalendarCall::ShowLocaleWeek() {
  cwrun::SetProperty(0, kWeekdayHeader, cwrun::kPropertyText, cwrun::WeekdayHeaderText());
  cwrun::SetControlPosition(kWeekdayHeader, kHeaderColumnsX, kHeaderY, kHeaderColumnsWidth, kHeaderHeight);
  for (int32_t cell = 1; cell <= kCellCount; ++cell) {
    const int weekday = cwrun::WeekdayOfColumn((cell - 1) % kCellColumns);
    const bool weekend = weekday == 0 || weekday == 6;
    cwrun::SetProperty(0, kCells.DayText(cell), cwrun::kPropertyTextColour, weekend ? kRed : kBlack);
  }
}

void CalendarCall::NormaliseMonthYear() {
  if (Record.ShownMonth >= 13) {
    Record.ShownMonth = 1;
    Record.ShownYear = Record.ShownYear + 1;
  }
  if (Record.ShownMonth <= 0) {
    Record.ShownMonth = 12;
    Record.ShownYear = Record.ShownYear - 1;
  }
  // A carry past year 1 or 9999 keeps the date: MakeDate would clamp the year
  // and so jump eleven months the other way.
  if (cwrun::IsYearInRange(Record.ShownYear))
    CurrentDate = cwrun::MakeDate(Record.ShownMonth, cwrun::DayOf(CurrentDate), Record.ShownYear);
  ShowMonth();
}

void CalendarCall::SelectCell() {
  const int32_t cell = kCells.CellOfRegion(ClickedControl);
  if (cell == 0) return;  // not a cell region: nothing to select

  const auto control = static_cast<cwrun::ControlNumber>(ClickedControl);
  const int32_t x = cwrun::TextToNumber(cwrun::GetProperty(0, control, cwrun::kPropertyX));
  const int32_t y = cwrun::TextToNumber(cwrun::GetProperty(0, control, cwrun::kPropertyY));

  int32_t day = Record.DayTexts[cell - 1].AsNumber();
  if (day == 0) day = 1;

  // The marker sits behind the number, whose width depends on its digits.
  if (day >= 1 && day <= 9) {
    cwrun::SetControlPosition(kSelectionMarker, x + 1, y - 1, kMarkerSize, kMarkerSize);
  } else {
    cwrun::SetControlPosition(kSelectionMarker, x - 1, y - 1, kMarkerSize, kMarkerSize);
  }
  cwrun::UnhideControl(kSelectionMarker);

  CurrentDate = cwrun::MakeDate(cwrun::MonthOf(CurrentDate), day, cwrun::YearOf(CurrentDate));

  cwrun::SetProperty(Window, 0, cwrun::kPropertyStatusText,
                     cwrun::LocaleNamesInForce() ? cwrun::LocaleLongDate(CurrentDate) : cwrun::FormatDate(CurrentDate, "D4"));
}

}  // namespace veldrin
