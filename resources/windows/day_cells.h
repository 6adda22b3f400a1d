#pragma once
// The 42 day cells both windows share: a day-text control over each cell,
// then a colourless region over each day text.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/definitions/definition.h"

namespace veldrin {

constexpr int kCellColumns = 7;
constexpr int kCellRows = 6;
constexpr int kCellCount = kCellColumns * kCellRows;

struct DayCellLayout {
  cwrun::ControlNumber firstDayText;  // cell 1; cell k is firstDayText + k - 1
  cwrun::ControlNumber firstRegion;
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
