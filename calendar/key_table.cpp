// The keys CALENDAR answers and what each one does.
#include <algorithm>
#include <array>

#include "calendar/calendar_call.h"

namespace veldrin {
namespace {

// Esc first: it is never alerted, but its close request still passes through here.
// The year keys run against the month keys: Ctrl+Page Up goes forward a year.
constexpr std::array<KeyTableEntry, 11> kKeyTable = {{
    {cwrun::kKeyEscape, kCancel},
    {cwrun::kKeyUp, kPreviousWeek},
    {cwrun::kKeyDown, kNextWeek},
    {cwrun::kKeyLeft, kPreviousDay},
    {cwrun::kKeyPadSubtract, kPreviousDay},
    {cwrun::kKeyPadAdd, kNextDay},
    {cwrun::kKeyRight, kNextDay},
    {cwrun::kKeyPageDown, kNextMonth},
    {cwrun::kKeyPageUp, kPreviousMonth},
    {cwrun::kKeyModifier | cwrun::kKeyPageDown, kPreviousYear},
    {cwrun::kKeyModifier | cwrun::kKeyPageUp, kNextYear},
}};

}  // namespace

std::span<const KeyTableEntry> KeyTable() { return kKeyTable; }

void CalendarCall::TranslateKey() {
  const cwrun::KeyCode key = cwrun::LastKeyCode();
  const auto entry =
      std::find_if(kKeyTable.begin(), kKeyTable.end(), [key](const KeyTableEntry& e) { return e.keyCode == key; });
  KeyAction = entry != kKeyTable.end() ? entry->keyAction : kNoKeyAction;
}

}  // namespace veldrin
