#pragma once
// The control numbers of LABEL, the window of CALENDAR1. Its table, the
// dialog and their tests all name the controls from here.
#include "resources/windows/cell_grid.h"

namespace veldrin::regional_controls {

using cwrun::ControlNumber;

constexpr ControlNumber kMonthName = 1;
constexpr ControlNumber kFieldFrame = 2;
constexpr ControlNumber kDateText = 3;
constexpr ControlNumber kYearLabel = 4;
constexpr ControlNumber kYearSpin = 5;
constexpr ControlNumber kMonthLabel = 6;
constexpr ControlNumber kMonthSpin = 7;
constexpr ControlNumber kWeekdayHeader = 8;
constexpr ControlNumber kMarkerImage = 9;
constexpr CellControls kCells{.firstDayText = 10, .firstRegion = 52};
constexpr ControlNumber kCloseButton = 94;
constexpr ControlNumber kSelectButton = 95;

static_assert(kMarkerImage < kCells.firstDayText && kCells.LastDayText() < kCells.firstRegion);
static_assert(kCells.LastRegion() < kCloseButton && kCloseButton < kSelectButton);

}  // namespace veldrin::regional_controls
