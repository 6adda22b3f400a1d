#pragma once
// Runs CALENDAR from the real library under a script, and reads its dumps.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/codes.h"
#include "runtime/driver.h"

namespace calendar_test {

struct ControlState {
  bool visible = false;
  bool enabled = false;
  int32_t x = 0, y = 0, w = 0, h = 0;
  std::string text;
  int32_t colour = -1;
  int32_t mark = -1;
};

struct WindowState {
  std::optional<std::string> title;  // nullopt: the window has none
  std::string status;
  std::map<int32_t, ControlState> controls;  // numbered controls only
  const ControlState& Control(int32_t number) const;
};

// Reads one dump line; fails the test (and gives an empty state) when it is malformed.
WindowState ParseDump(const std::string& line);

struct CalendarOutcome {
  int32_t result = 0;
  std::optional<std::string> handedOver;
  std::vector<WindowState> dumps;
};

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

cwrun::StandardDate Date(int32_t year, int32_t month, int32_t day);
std::string IsoText(cwrun::StandardDate date);

// The exported values, through the loader's ordinals 3 and 4.
int32_t* GlobalRequest();
int32_t* GlobalResponse();

}  // namespace calendar_test
