/*
 * Lays out the day cells of a window, appending to the caller's list first the texts, then the
 * regions, in separate calls. Both take their rectangle from one helper, so given the same layout
 * a region covers its text exactly.
 */
#include "resources/windows/day_cells.h"

namespace veldrin {
namespace {

using cwrun::ControlDefinition;
using cwrun::ControlKind;

// Here cells count from 0, while control numbers count from 1, hence the cell + 1 in the callers.
// Cell 16 is column 2 of row 2: with a first column at 3 and a step of 12, x is 27.
ControlDefinition CellAt(const DayCellLayout& cells, int cell, ControlKind kind, cwrun::ControlNumber number) {
  ControlDefinition control;
  control.kind = kind;
  control.number = number;
  control.x = static_cast<int16_t>(cells.firstColumnX + cells.columnStep * (cell % kCellColumns));
  control.y = cells.rowY[cell / kCellColumns];
  control.width = cells.size;
  control.height = cells.size;
  return control;
}

}  // namespace

void AppendDayTexts(std::vector<ControlDefinition>& controls, const DayCellLayout& cells) {
  for (int cell = 0; cell < kCellCount; ++cell) {
    ControlDefinition text = CellAt(cells, cell, ControlKind::BoundText, cells.numbers.DayText(cell + 1));
    text.flags = cells.dayTextFlags;
    text.variable = cwrun::VariableDescriptor{cwrun::VariableType::Text, cells.dayTextLength};
    text.picture = cells.picture;
    int column = cell % kCellColumns;
    bool weekend = column == 0 || column == kCellColumns - 1;
    // Without a weekend colour the font is left unset, as on weekdays.
    if (weekend && cells.weekendTextColour) {
      text.font = cwrun::FontDefinition{.colour = *cells.weekendTextColour};
    }
    controls.push_back(std::move(text));
  }
}

void AppendCellRegions(std::vector<ControlDefinition>& controls, const DayCellLayout& cells) {
  for (int cell = 0; cell < kCellCount; ++cell) {
    ControlDefinition region = CellAt(cells, cell, ControlKind::Region, cells.numbers.Region(cell + 1));
    region.frameColour = cwrun::kNoColour;
    region.fillColour = cwrun::kNoColour;
    controls.push_back(std::move(region));
  }
}

}  // namespace veldrin
