// CALWINDOW, the window of CALENDAR.
#include "resources/window_keys.h"
#include "resources/windows/calendar_controls.h"
#include "resources/windows/colours.h"
#include "resources/windows/day_cells.h"
#include "resources/windows/window_tables.h"

namespace veldrin {
namespace {

using namespace cwrun;
using namespace calendar_controls;

constexpr VariableDescriptor kNumber{VariableType::Number, 4};

// For the "Year" and "Month" captions, which stand on the teal panel.
const FontDefinition kWhiteText{.colour = kWhite};
const FontDefinition kButtonFont{.face = "Arial", .points = 8};

// The first six numbers are the tops of the week rows, 10 apart. They have to stay inside the grid
// frame of PanelAndHeader, which spans y 14 to 78.
const DayCellLayout kCalendarCells{
    .numbers = kCells,
    .rowY = {19, 29, 39, 49, 59, 69},
    .firstColumnX = kFirstColumnX,
    .columnStep = kColumnStep,
    .size = kCellSize,
    .picture = "s2b",
    .dayTextFlags = kFlagDayText | kFlagTransparent,
    .dayTextLength = 2,
    .weekendTextColour = kRed,
};

// The panel spans x 87 to 126 and y 4 to 81, and the captions, both spins and the buttons are
// placed on it by absolute position, so moving it means moving them all. The month spin's range
// goes one past the year at each end, so its variable can hold 0 or 13 and is no month number
// until checked. The weekday header is a single text whose spaces set the names over the columns.
// The selection marker starts hidden at 0, 0 and must be moved to a cell before it is shown.
std::vector<ControlDefinition> PanelAndHeader() {
  return {
      {.kind = ControlKind::BoundText, .flags = kFlagReportAtOnce, .number = kMonthCaption, .x = 19, .y = 0,
       .height = kCaptionHeight, .variable = VariableDescriptor{VariableType::Text, 20}, .picture = "s15"},
      {.kind = ControlKind::Box, .number = kPanel, .x = 87, .y = 4, .width = 39, .height = 77, .frameColour = kBlack,
       .fillColour = kTeal},
      {.kind = ControlKind::Text, .flags = kFlagTransparent, .number = 0, .x = 91, .y = 5, .height = 8,
       .font = kWhiteText, .text = "Year"},
      {.kind = ControlKind::Spin, .flags = kFlagReportAtOnce | kFlagImmediate, .number = kYearSpin, .x = 91, .y = 13,
       .width = 29, .height = 13, .variable = kNumber, .picture = "n4", .low = 1802, .high = 2099, .step = -1},
      {.kind = ControlKind::Group, .flags = kFlagGroupFrame, .number = kGridFrame, .x = 1, .y = 14, .width = 85,
       .height = 64},
      {.kind = ControlKind::Text, .flags = kFlagTransparent, .number = 0, .x = 91, .y = 27, .height = 8,
       .font = kWhiteText, .text = "Month"},
      {.kind = ControlKind::Spin, .flags = kFlagReportAtOnce | kFlagImmediate, .number = kMonthSpin, .x = 91, .y = 35,
       .width = 29, .height = 13, .variable = kNumber, .picture = "n2", .low = 0, .high = 13, .step = -1},
      {.kind = ControlKind::Text, .number = kWeekdayHeader, .x = 3, .y = kHeaderY, .width = 81, .height = kHeaderHeight,
       .font = FontDefinition{.face = "Arial", .colour = kNavy}, .text = "Su  Mo Tu  We Th  Fr  Sa"},
      {.kind = ControlKind::Ellipse, .flags = kFlagHidden, .number = kSelectionMarker, .x = 0, .y = 0, .width = 12, .height = 12,
       .frameColour = kBlack, .fillColour = kYellow},
  };
}

// Separate from PanelAndHeader so that the buttons can follow the day cells in the control list.
// Today ends at y 79, just above the panel's lower edge at 81.
std::vector<ControlDefinition> Buttons() {
  return {
      {.kind = ControlKind::Button, .number = kOkButton, .x = 91, .y = 53, .width = 29, .height = 11, .font = kButtonFont,
       .text = "OK", .keyCode = kKeyEnter, .isDefault = true},
      {.kind = ControlKind::Button, .flags = kFlagImmediate, .number = kTodayButton, .x = 91, .y = 68, .width = 29,
       .height = 11, .font = kButtonFont, .text = "Today", .keyCode = kKeyHome},
  };
}

}  // namespace

// Builds the block afresh on each call, with exactly one window. The tool that stores the blocks
// names each one by the key of its first window.
DefinitionBlock CalendarWindowBlock() {
  WindowDefinition window{
      .key = kCalendarWindowKey,
      .flags = kWindowFlags,
      .x = 137,
      .y = 66,
      .width = 129,
      .height = 83,
      .font = FontDefinition{.face = "Arial", .points = 9, .weight = 700},
      .title = "Calendar",
      .iconFile = "CALENDAR.ICO",
      .attributes = {0x02, 0x20},
      .statusZones = {-1},
  };
  // The parts are added in the order of their control numbers: 1 to 7, the day texts from 8, the
  // regions from 51, then the buttons 94 and 95.
  window.controls = PanelAndHeader();
  AppendDayTexts(window.controls, kCalendarCells);
  AppendCellRegions(window.controls, kCalendarCells);
  // The list returned by Buttons lives until the loop ends, so its elements can be moved out.
  for (ControlDefinition& button : Buttons()) window.controls.push_back(std::move(button));
  return DefinitionBlock{.moduleKey = kCalendarModuleKey, .windows = {std::move(window)}};
}

}  // namespace veldrin
