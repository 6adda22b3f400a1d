#pragma once
// The grid of day cells both windows share: six weeks of seven days (Sunday
// first as stored), each cell a day-text control with a region over it.
#include <cstdint>

#include "runtime/base/codes.h"

namespace veldrin {

constexpr int32_t kCellColumns = 7;
constexpr int32_t kCellRows = 6;
constexpr int32_t kCellCount = kCellColumns * kCellRows;

// Where both grids put their columns, in dialog units.
constexpr int16_t kFirstColumnX = 3;
constexpr int16_t kColumnStep = 12;
constexpr int16_t kCellSize = 8;

// Both windows' weekday header: one line above the first row of cells.
constexpr int16_t kHeaderY = 9;
constexpr int16_t kHeaderHeight = 8;
// A weekday header of seven equal columns, each centred over a column of cells.
constexpr int32_t kHeaderColumnsX = kFirstColumnX + kCellSize / 2 - kColumnStep / 2;
constexpr int32_t kHeaderColumnsWidth = kColumnStep * kCellColumns;
static_assert(kHeaderColumnsX >= 0);

// The numbers of a window's day texts and cell regions, each a run in cell
// order; cells count from 1.
struct CellControls {
  cwrun::ControlNumber firstDayText;
  cwrun::ControlNumber firstRegion;

  constexpr cwrun::ControlNumber DayText(int32_t cell) const {
    return static_cast<cwrun::ControlNumber>(firstDayText + cell - 1);
  }
  constexpr cwrun::ControlNumber Region(int32_t cell) const {
    return static_cast<cwrun::ControlNumber>(firstRegion + cell - 1);
  }
  constexpr cwrun::ControlNumber LastDayText() const { return DayText(kCellCount); }
  constexpr cwrun::ControlNumber LastRegion() const { return Region(kCellCount); }
  // The cell whose region a control is, or 0 for any other control.
  constexpr int32_t CellOfRegion(int32_t control) const {
    return control >= firstRegion && control <= LastRegion() ? control - firstRegion + 1 : 0;
  }
};

}  // namespace veldrin
