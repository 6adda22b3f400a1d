// The regional grid: the shown month's days, the neighbouring months' days
// hidden, today in its own colour under the marker image.
#include "regional/regional_call.h"
#include "resources/windows/regional_controls.h"
#include "runtime/services/names.h"

namespace veldrin {
namespace {

using namespace regional_controls;

constexpr int32_t kMonthMiddle = 15;
constexpr int32_t kLastLeadingCell = 6;
constexpr int32_t kFirstTrailingCell = 29;

}  // namespace

void PlaceMarkerImage(cwrun::ControlNumber cellControl) {
  const int32_t x = cwrun::TextToNumber(cwrun::GetProperty(0, cellControl, cwrun::kPropertyX));
  const int32_t y = cwrun::TextToNumber(cwrun::GetProperty(0, cellControl, cwrun::kPropertyY));
  cwrun::SetProperty(0, kMarkerImage, cwrun::kPropertyX, x - 2);
  cwrun::SetProperty(0, kMarkerImage, cwrun::kPropertyY, y - 1);
  cwrun::UnhideControl(kMarkerImage);
}

void RegionalCall::FillMonthGrid() {
  const cwrun::StandardDate first = cwrun::MakeDate(ShownMonth, 1, ShownYear);
  cwrun::HideControl(kMarkerImage);
  for (auto& colour : CellColours) colour = 0;

  // A month typed into the spin but not spun is not carried; the grid then
  // shows the month that MakeDate made of it, and so does the name.
  const int32_t nameMonth = ShownMonth >= 1 && ShownMonth <= kMonthsInYear ? ShownMonth : cwrun::MonthOf(first);
  MonthNameText = MonthNames[nameMonth - 1].View();

  // The first cell is the week's first day on or before the 1st.
  const int32_t daysBefore = (first % 7 - cwrun::FirstWeekday() + 7) % 7;
  cwrun::StandardDate cellDate = first - daysBefore;
  const cwrun::StandardDate today = cwrun::TodayDate();

  // The day number alone tells the neighbouring months apart: near the start
  // of the grid a day of the month before is at least 23, near its end a day
  // of the month after is at most 14.
  // Before 1 January 1 and after 31 December 9999 a cell has no day at all.
  for (int32_t cell = 1; cell <= kCellCount; ++cell) {
    OutsideFlags[cell - 1] = 0;
    if (cwrun::IsDateInRange(cellDate)) {
      DayTexts[cell - 1] = cwrun::DayOf(cellDate);
      const int32_t dayNumber = DayTexts[cell - 1].AsNumber();
      if (cell <= kLastLeadingCell && dayNumber > kMonthMiddle) OutsideFlags[cell - 1] = 1;
      if (cell >= kFirstTrailingCell && dayNumber < kMonthMiddle) OutsideFlags[cell - 1] = 1;
    } else {
      DayTexts[cell - 1].Clear();
      OutsideFlags[cell - 1] = 1;
    }
    if (cellDate == today) CellColours[cell - 1] = kTodayColour;
    cellDate = cellDate + 1;
  }

  for (int32_t cell = 1; cell <= kCellCount; ++cell) {
    const cwrun::ControlNumber dayText = kCells.DayText(cell);
    const bool outside = OutsideFlags[cell - 1] == 1;
    if (CellColours[cell - 1] == kTodayColour && !outside) PlaceMarkerImage(dayText);
    cwrun::SetProperty(0, dayText, cwrun::kPropertyTextColour, CellColours[cell - 1]);
    const cwrun::ControlNumber region = kCells.Region(cell);
    if (outside) {
      cwrun::HideControl(dayText);
      cwrun::DisableControl(region);
    } else {
      cwrun::UnhideControl(dayText);
      cwrun::EnableControl(region);
    }
  }
}

}  // namespace veldrin
