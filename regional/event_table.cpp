// What CALENDAR1 does with an event, by the control it concerns and the event.
#include <algorithm>
#include <array>

#include "regional/regional_call.h"
#include "resources/windows/regional_controls.h"

namespace veldrin {
namespace {

using namespace regional_controls;

constexpr int32_t kAnyEvent = -1;

// An event of a control in the range runs the action.
struct EventTableEntry {
  cwrun::ControlNumber firstControl;
  cwrun::ControlNumber lastControl;
  int32_t eventCode;  // kAnyEvent: every event of these controls
  RegionalCall::Turn (RegionalCall::*action)();
};

// Tried in this order; the first row that matches runs.
constexpr std::array<EventTableEntry, 8> kEventTable = {{
    {kCells.firstRegion, kCells.LastRegion(), kAnyEvent, &RegionalCall::LeaveOnDoubleClick},
    {kYearSpin, kYearSpin, cwrun::kEventAccepted, &RegionalCall::RedisplayControls},
    {kYearSpin, kYearSpin, cwrun::kEventNewSelection, &RegionalCall::HandleYearSpinChanged},
    {kMonthSpin, kMonthSpin, cwrun::kEventAccepted, &RegionalCall::RedisplayControls},
    {kMonthSpin, kMonthSpin, cwrun::kEventNewSelection, &RegionalCall::HandleMonthSpinChanged},
    {kCloseButton, kCloseButton, cwrun::kEventAccepted, &RegionalCall::HandleCloseButton},
    {kSelectButton, kSelectButton, cwrun::kEventAccepted, &RegionalCall::RedisplayAndLeaveWithCurrentDate},
    {kSelectButton, kSelectButton, kAnyEvent, &RegionalCall::LeaveWithCurrentDate},
}};

constexpr bool Matches(const EventTableEntry& entry, cwrun::ControlNumber control, int32_t event) {
  return control >= entry.firstControl && control <= entry.lastControl &&
         (entry.eventCode == kAnyEvent || entry.eventCode == event);
}

// A row that an earlier row matches wherever it does would never run.
constexpr bool NoRowIsShadowed() {
  for (size_t later = 0; later < kEventTable.size(); ++later) {
    const EventTableEntry& row = kEventTable[later];
    for (size_t earlier = 0; earlier < later; ++earlier) {
      const EventTableEntry& first = kEventTable[earlier];
      const bool coversControls = first.firstControl <= row.firstControl && row.lastControl <= first.lastControl;
      const bool coversEvents = first.eventCode == kAnyEvent || first.eventCode == row.eventCode;
      if (coversControls && coversEvents) return false;
    }
  }
  return true;
}
static_assert(NoRowIsShadowed());

}  // namespace

RegionalCall::Turn RegionalCall::HandleEventControl() {
  const cwrun::ControlNumber control = cwrun::EventControl();
  const int32_t event = cwrun::EventCode();
  const auto entry = std::find_if(kEventTable.begin(), kEventTable.end(),
                                  [&](const EventTableEntry& e) { return Matches(e, control, event); });
  return entry != kEventTable.end() ? (this->*(entry->action))() : Turn::Continue;
}

}  // namespace veldrin
