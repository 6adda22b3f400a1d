#pragma once
// The control numbers of CALWINDOW, the window of CALENDAR. Its table, the
// dialog and their tests all name the controls from here.
#include "resources/windows/cell_grid.h"

namespace veldrin::calendar_controls {

using cwrun::ControlNumber;

// The constant texts "Year" and "Month" have no number of their own (0).
constexpr ControlNumber kMonthCaption = 1;
constexpr ControlNumber kPanel = 2;
constexpr ControlNumber kYearSpin = 3;
constexpr ControlNumber kGridFrame = 4;
constexpr ControlNumber kMonthSpin = 5;
constexpr ControlNumber kWeekdayHeader = 6;
constexpr ControlNumber kSelectionMarker = 7;
constexpr CellControls kCells{.firstDayText = 8, .firstRegion = 51};
constexpr ControlNumber kOkButton = 94;
constexpr ControlNumber kTodayButton = 95;

constexpr int16_t kCaptionHeight = 8;

// Cell 42 never holds a day, so its region is not among those that select one.
constexpr ControlNumber kLastDayRegion = kCells.Region(kCellCount - 1);

static_assert(kSelectionMarker < kCells.firstDayText && kCells.LastDayText() < kCells.firstRegion);
static_assert(kCells.LastRegion() < kOkButton && kOkButton < kTodayButton);

}  // namespace veldrin::calendar_controls
