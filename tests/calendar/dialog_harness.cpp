/*
 * Calls the CALENDAR export with a chosen date and driver, and gathers its result, the text it
 * handed over and the window dumps in one outcome. RunCalendar and RunCalendarRaw go through
 * Scripted, where PlayScript supplies the driver that CallWith installs. RunCalendarWith uses the
 * caller's driver and leaves the dumps unfilled. VELDRIN_TODAY is process-wide and stays set after
 * a call.
 */
#include "tests/calendar/dialog_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "include/veldrin/veldrin.h"
#include "runtime/services/handover.h"

namespace calendar_test {
namespace {

CalendarOutcome CallWith(cwrun::Driver* driver, const std::string& today, cwrun::StandardDate start, const char* title,
                         size_t titleLength, const char* marks, size_t marksLength) {
  CalendarOutcome outcome;
  auto calendar = reinterpret_cast<VeldrinCalendarFunction>(dialog_test::Exported(VELDRIN_ORDINAL_CALENDAR));
  if (calendar == nullptr) return outcome;
  setenv("VELDRIN_TODAY", today.c_str(), 1);
  // Clearing first means that the text read after the call cannot be left over from an earlier
  // one.
  cwrun::ClearHandedOverText();
  cwrun::SetDriver(driver);
  outcome.result = calendar(start, title, titleLength, marks, marksLength);
  cwrun::SetDriver(nullptr);
  outcome.handedOver = cwrun::LastHandedOverText();
  return outcome;
}

CalendarOutcome Scripted(std::string_view script, const std::function<CalendarOutcome(cwrun::Driver*)>& call) {
  CalendarOutcome outcome;
  std::vector<WindowState> dumps = dialog_test::PlayScript(script, [&](cwrun::Driver* driver) { outcome = call(driver); });
  // The callback assigns the whole outcome, which would overwrite dumps stored before it, so they
  // are moved in last.
  outcome.dumps = std::move(dumps);
  return outcome;
}

}  // namespace

// nullopt becomes a null pointer with length 0; a present but empty string becomes a non-null
// pointer with length 0.
CalendarOutcome RunCalendarWith(const CalendarArguments& arguments, cwrun::Driver* driver) {
  const char* title = arguments.title ? arguments.title->data() : nullptr;
  const size_t titleLength = arguments.title ? arguments.title->size() : 0;
  const char* marks = arguments.marks ? arguments.marks->data() : nullptr;
  const size_t marksLength = arguments.marks ? arguments.marks->size() : 0;
  return CallWith(driver, arguments.today, arguments.start, title, titleLength, marks, marksLength);
}

CalendarOutcome RunCalendar(const CalendarArguments& arguments, std::string_view script) {
  return Scripted(script, [&](cwrun::Driver* driver) { return RunCalendarWith(arguments, driver); });
}

CalendarOutcome RunCalendarRaw(cwrun::StandardDate start, const char* title, size_t titleLength, const char* marks,
                               size_t marksLength, std::string_view script, const std::string& today) {
  return Scripted(script, [&](cwrun::Driver* driver) {
    return CallWith(driver, today, start, title, titleLength, marks, marksLength);
  });
}

}  // namespace calendar_test
