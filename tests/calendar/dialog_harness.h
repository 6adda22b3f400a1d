#pragma once
// Runs CALENDAR from the real library under a script, and reads its dumps.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/dialog_session.h"

namespace calendar_test {

using namespace dialog_test;

using CalendarOutcome = dialog_test::DialogOutcome;

struct CalendarArguments {
  cwrun::StandardDate start = 0;
  std::optional<std::string> title;  // nullopt: omitted
  std::optional<std::string> marks;  // nullopt: a null pointer
  std::string today = "2026-03-15";
};

CalendarOutcome RunCalendar(const CalendarArguments& arguments, std::string_view script);
// The same with the texts exactly as a C host passes them.
CalendarOutcome RunCalendarRaw(cwrun::StandardDate start, const char* title, size_t titleLength, const char* marks,
                               size_t marksLength, std::string_view script, const std::string& today = "2026-03-15");
// The same, with the driver given; it must outlive the call.
CalendarOutcome RunCalendarWith(const CalendarArguments& arguments, cwrun::Driver* driver);

}  // namespace calendar_test
