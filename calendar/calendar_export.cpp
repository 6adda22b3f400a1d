// The exported entry of CALENDAR: the host's calling convention, turned into
// the procedure's own parameters.
#include <string_view>

#include "calendar/calendar_call.h"
#include "include/veldrin.h"

extern "C" __attribute__((visibility("default"))) int32_t CALENDAR(
    int32_t start_date, const char* title, size_t title_length, const char* marks,
    size_t marks_length) {
  std::optional<std::string_view> titleText;
  if (title != nullptr) titleText = std::string_view(title, title_length);
  // A host that leaves out the marks gives an empty mark text.
  std::string_view markText = marks != nullptr ? std::string_view(marks, marks_length) : std::string_view();
  return veldrin::Calendar(start_date, titleText, markText);
}
