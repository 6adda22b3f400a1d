// The command's option and date parsing. The input split at NUL bytes is the
// argument list; the whole input is also tried as a --date value. A date the
// strict ISO reader accepts must be the very text its civil date prints as.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/date_argument.h"
#include "host/options.h"
#include "runtime/services/dates.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz_command_line: %s\n", what);
    std::abort();
  }
}

std::vector<std::string> SplitAtNul(std::string_view input) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find('\0', start);
    if (end == std::string_view::npos) end = input.size();
    parts.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const std::vector<std::string> arguments = SplitAtNul(input);
  auto options = veldrin_host::ParseOptions(arguments);
  if (options) {
    const auto& parsed = options.Value();
    if (parsed.scale) {
      Check(*parsed.scale >= veldrin_host::kFirstScale && *parsed.scale <= veldrin_host::kLastScale,
            "a scale outside the allowed range is accepted");
    }
    Check(parsed.date == cwrun::kNoDate || (parsed.date >= cwrun::kFirstDate && parsed.date <= cwrun::kLastDate),
          "a date outside years 1..9999 is accepted");
  } else {
    Check(!options.Reason().empty(), "options are refused without a reason");
  }

  if (auto date = veldrin_host::ParseDateArgument(input)) {
    Check(date.Value() == cwrun::kNoDate ||
              (date.Value() >= cwrun::kFirstDate && date.Value() <= cwrun::kLastDate),
          "--date accepts a day outside years 1..9999");
  }

  if (auto iso = cwrun::ParseIsoDate(input)) {
    const cwrun::CivilDate civil = cwrun::CivilOf(*iso);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", civil.year, civil.month, civil.day);
    Check(input == text, "an ISO date does not print back as the text it was read from");
  }
  return 0;
}
