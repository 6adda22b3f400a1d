// The exported entry of CALENDAR: the host's calling convention, turned into
// the procedure's own parameters.
#include <cstdint>
#include <string_view>

#include "calendar/calendar_call.h"
#include "include/veldrin/veldrin.h"
#include "runtime/windows/dialog_call.h"

namespace {

// No object is larger than PTRDIFF_MAX bytes, so such a length cannot be real.
bool PossibleLength(const char* text, size_t length) { return text == nullptr || length <= PTRDIFF_MAX; }

}  // namespace

extern "C" __attribute__((visibility("default"))) int32_t CALENDAR(
    int32_t start_date, const char* title, size_t title_length, const char* marks,
    size_t marks_length) {
  return cwrun::RunDialogCall([&]() -> int32_t {
    if (!PossibleLength(title, title_length) || !PossibleLength(marks, marks_length)) {
      cwrun::SetCallError("a text length larger than any text");
      return 0;
    }
    std::optional<std::string_view> titleText;
    if (title != nullptr) titleText = std::string_view(title, title_length);
    // A host that leaves out the marks gives an empty mark text.
    std::string_view markText = marks != nullptr ? std::string_view(marks, marks_length) : std::string_view();
    return veldrin::Calendar(start_date, titleText, markText);
  });
}
