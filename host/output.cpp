#include "host/output.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "runtime/base/window_text.h"
#include "runtime/services/dates.h"

namespace veldrin_host {
namespace {

// strftime gives 0 both for an empty result and for a full buffer; a
// trailing marker tells the two apart.
constexpr char kEndMarker = '\x01';

std::tm BrokenDownTime(cwrun::StandardDate date) {
  const cwrun::CivilDate civil = cwrun::CivilOf(date);
  const auto newYear = cwrun::DateFromCivil({civil.year, 1, 1});
  std::tm time{};
  time.tm_year = civil.year - 1900;  // negative before 1900, which strftime accepts
  time.tm_mon = civil.month - 1;
  time.tm_mday = civil.day;
  time.tm_wday = date % 7;
  time.tm_yday = newYear ? date - *newYear : 0;
  time.tm_isdst = 0;
  return time;
}

// strftime's %Y prints year 1 as "1"; the plain date prints "0001". The
// plain conversions get the four digits too (flagged ones stay as written).
std::string FourDigitYears(const std::string& format) {
  std::string result;
  result.reserve(format.size() + 8);
  for (size_t at = 0; at < format.size(); ++at) {
    const char c = format[at];
    if (c != '%' || at + 1 == format.size()) {
      result += c;
      continue;
    }
    const char next = format[++at];
    if (next == 'Y' || next == 'G') {
      result += "%4";
      result += next;
    } else if (next == 'F') {
      result += "%4Y-%m-%d";
    } else {
      result += c;
      result += next;
    }
  }
  return result;
}

}  // namespace

std::string IsoDate(cwrun::StandardDate date) {
  if (date < cwrun::kFirstDate || date > cwrun::kLastDate) return {};
  const cwrun::CivilDate civil = cwrun::CivilOf(date);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", civil.year, civil.month, civil.day);
  return text;
}

cwrun::Result<std::string> FormatChosenDate(cwrun::StandardDate date, const std::optional<std::string>& format) {
  if (date < cwrun::kFirstDate || date > cwrun::kLastDate) {
    return cwrun::Failure("date " + std::to_string(date) + " is out of range");
  }
  if (!format) return IsoDate(date);

  const std::tm time = BrokenDownTime(date);
  const std::string marked = FourDigitYears(*format) + kEndMarker;
  // No conversion gives more than a few hundred bytes; the bound only ends
  // the loop should strftime never succeed.
  const size_t enough = 512 * (marked.size() + 1);
  std::vector<char> buffer(256);
  for (;;) {
    const size_t length = std::strftime(buffer.data(), buffer.size(), marked.c_str(), &time);
    if (length > 0) return std::string(buffer.data(), length - 1);
    if (buffer.size() >= enough) break;
    buffer.resize(std::min(buffer.size() * 4, enough));
  }
  return cwrun::Failure("--format cannot be printed");
}

std::string ReportLines(cwrun::StandardDate result, const std::optional<std::string>& handedOver) {
  std::string lines = "result=" + std::to_string(result) + "\n";
  lines += "date=" + IsoDate(result) + "\n";
  if (handedOver) lines += "handover=" + cwrun::WindowTextToUtf8(*handedOver) + "\n";
  return lines;
}

}  // namespace veldrin_host
