// LABEL, the window of CALENDAR1.
#include "resources/window_keys.h"
#include "resources/windows/colours.h"
#include "resources/windows/day_cells.h"
#include "resources/windows/regional_controls.h"
#include "resources/windows/window_tables.h"

namespace veldrin {
namespace {

using namespace cwrun;
using namespace regional_controls;

// One binding serves the date text and both spins, so a change here changes all three at once.
constexpr VariableDescriptor kNumber{VariableType::Number, 4};

// The rows are not evenly spaced: the fifth sits 12 units below the fourth.
const DayCellLayout kRegionalCells{
    .numbers = kCells,
    .rowY = {18, 29, 39, 50, 62, 73},
    .firstColumnX = kFirstColumnX,
    .columnStep = kColumnStep,
    .size = kCellSize,
    .picture = "s2",
    .dayTextFlags = kFlagHidden,
    .dayTextLength = 2,
    .weekendTextColour = std::nullopt,
};

// Controls 1 to 9, in the order of their numbers. The month spin runs from 0 to 13, not 1 to 12,
// so a step down from January gives 0 and a step up from December gives 13 instead of stopping
// there. The weekday header is one string whose uneven blanks set the names over the columns, so
// its text, font and width have to change together.
std::vector<ControlDefinition> FieldsAndHeader() {
  return {
      {.kind = ControlKind::BoundText, .number = kMonthName, .x = 20, .y = 0, .height = 8,
       .variable = VariableDescriptor{VariableType::Text, 9}, .picture = "s11"},
      {.kind = ControlKind::Box, .number = kFieldFrame, .x = 87, .y = 9, .width = 34, .height = 39,
       .frameColour = kFrameGray, .fillColour = kNoColour},
      {.kind = ControlKind::BoundText, .number = kDateText, .x = 89, .y = 0, .height = 8, .variable = kNumber,
       .picture = "d5"},
      {.kind = ControlKind::Text, .number = kYearLabel, .x = 91, .y = 11, .height = 8, .text = "Year"},
      {.kind = ControlKind::Spin, .flags = kFlagReportAtOnce, .number = kYearSpin, .x = 91, .y = 19, .width = 27,
       .height = 8, .variable = kNumber, .picture = "n4", .low = 1800, .high = 2099, .step = 1},
      {.kind = ControlKind::Text, .number = kMonthLabel, .x = 91, .y = 27, .height = 8, .text = "Month"},
      {.kind = ControlKind::Spin, .flags = kFlagReportAtOnce, .number = kMonthSpin, .x = 91, .y = 35, .width = 27,
       .height = 8, .variable = kNumber, .picture = "n2", .low = 0, .high = 13, .step = 1},
      {.kind = ControlKind::Text, .number = kWeekdayHeader, .x = 3, .y = kHeaderY, .width = 81, .height = kHeaderHeight,
       .font = FontDefinition{.face = "MS Sans Serif", .points = 8, .colour = kNavy, .weight = 400},
       .text = "Su  Mo Tu We Th  Fr  Sa"},
      {.kind = ControlKind::Image, .flags = kFlagHidden, .number = kMarkerImage, .x = 25, .y = 50, .text = "TODAY.ICO"},
  };
}

// Numbers 94 and 95, listed in that order although Select stands above Close in the window, at y
// 53 against 67.
std::vector<ControlDefinition> Buttons() {
  return {
      {.kind = ControlKind::Button, .number = kCloseButton, .x = 91, .y = 67, .width = 25, .height = 10, .text = "Close"},
      {.kind = ControlKind::Button, .number = kSelectButton, .x = 91, .y = 53, .width = 25, .height = 10, .text = "Select",
       .isDefault = true},
  };
}

}  // namespace

DefinitionBlock RegionalWindowBlock() {
  WindowDefinition window{
      .key = kRegionalWindowKey,
      .flags = kWindowFlags,
      .width = 123,
      .height = 82,
      .font = FontDefinition{.face = "Times New Roman", .points = 8, .weight = 400},
      .attributes = {0xC2, 0x20},
  };
  // The groups are appended in number order: 1 to 9, the day texts 10 to 51, the regions 52 to 93,
  // then the buttons. The regions have to follow the day texts, as they lie over them.
  window.controls = FieldsAndHeader();
  AppendDayTexts(window.controls, kRegionalCells);
  AppendCellRegions(window.controls, kRegionalCells);
  // The vector that Buttons returns lives until the loop ends, so its elements can be moved out.
  for (ControlDefinition& button : Buttons()) window.controls.push_back(std::move(button));
  return DefinitionBlock{.moduleKey = kRegionalModuleKey, .windows = {std::move(window)}};
}

}  // namespace veldrin
