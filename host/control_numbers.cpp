/*
 * Builds the control-number list of the help text from the constants of the two windows, with one
 * helper for numbers and one for the ranges of day cells.
 */
#include "host/control_numbers.h"

#include "resources/windows/calendar_controls.h"
#include "resources/windows/regional_controls.h"

namespace veldrin_host {
namespace {

std::string Number(int number) { return std::to_string(number); }

// Both ranges include their last number, which the table computes itself.
std::string Cells(const veldrin::CellControls& cells) {
  return Number(cells.firstRegion) + ".." + Number(cells.LastRegion()) + " the day cells, weeks from Sunday (" +
         Number(cells.firstDayText) + ".." + Number(cells.LastDayText()) + " their texts)";
}

}  // namespace

std::string ControlNumbersText() {
  namespace calendar = veldrin::calendar_controls;
  namespace regional = veldrin::regional_controls;
  // Each + needs a std::string on one side, which Number and Cells supply; two bare literals would
  // not compile. Names are padded to thirteen columns, the indent of the continuation lines.
  return "Control numbers for click, dblclick, spin and type:\n"
         "  calendar   " + Number(calendar::kYearSpin) + " the year spin, " + Number(calendar::kMonthSpin) +
         " the month spin, " + Number(calendar::kOkButton) + " OK, " + Number(calendar::kTodayButton) +
         " Today,\n             " + Cells(calendar::kCells) + "\n" +
         "  calendar1  " + Number(regional::kYearSpin) + " the year spin, " + Number(regional::kMonthSpin) +
         " the month spin, " + Number(regional::kCloseButton) + " Close, " + Number(regional::kSelectButton) +
         " Select,\n             " + Cells(regional::kCells) + "\n";
}

}  // namespace veldrin_host
