// The conversions of include/veldrin/cwrun.h: dates and texts as a C host
// meets them, over the runtime's own.
#include <cstring>
#include <string>

#include "runtime/base/window_text.h"
#include "runtime/services/dates.h"
#include "veldrin/cwrun.h"

extern "C" {

int32_t cwrun_date_from_ymd(int year, int month, int day) {
  return cwrun::DateFromCivil({year, month, day}).value_or(cwrun::kNoDate);
}

int cwrun_date_to_ymd(int32_t date, int* year, int* month, int* day) {
  if (!cwrun::IsDateInRange(date)) return 0;
  const cwrun::CivilDate civil = cwrun::CivilOf(date);
  if (year != nullptr) *year = civil.year;
  if (month != nullptr) *month = civil.month;
  if (day != nullptr) *day = civil.day;
  return 1;
}

size_t cwrun_text_from_utf8(const char* utf8, size_t length, char* out, size_t outSize) {
  if (utf8 == nullptr) length = 0;
  try {
    const std::string text = cwrun::Utf8ToWindowText(std::string_view(length > 0 ? utf8 : "", length));
    if (out != nullptr && outSize > 0) {
      // A UTF-8 window text is cut between characters.
      const size_t kept = cwrun::WindowTextCut(text, text.size() < outSize ? text.size() : outSize - 1);
      std::memcpy(out, text.data(), kept);
      out[kept] = '\0';
    }
    return text.size();
  } catch (...) {
    // Out of memory: an empty text, and no length to ask for.
    if (out != nullptr && outSize > 0) out[0] = '\0';
    return 0;
  }
}

}  // extern "C"
