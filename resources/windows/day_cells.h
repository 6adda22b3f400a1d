#pragma once
// The 42 day cells both windows share: a day-text control over each cell,
// then a colourless region over each day text.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "resources/windows/cell_grid.h"
#include "runtime/definitions/definition.h"

namespace veldrin {

struct DayCellLayout {
  CellControls numbers;
  std::array<int16_t, kCellRows> rowY;
  int16_t firstColumnX;
  int16_t columnStep;
  int16_t size;             // width and height of a cell
  const char* picture;      // of the day texts
  uint32_t dayTextFlags;
  uint16_t dayTextLength;   // characters of each bound day text
  std::optional<cwrun::ColourValue> weekendTextColour;  // Sunday and Saturday columns
};

void AppendDayTexts(std::vector<cwrun::ControlDefinition>& controls, const DayCellLayout& cells);
void AppendCellRegions(std::vector<cwrun::ControlDefinition>& controls, const DayCellLayout& cells);

}  // namespace veldrin
