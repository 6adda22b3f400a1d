/*
 * Turns the value of --date into a standard date or a one-line reason for refusing it. Plain
 * digits are read as a date number; anything else must have the shape of an ISO date and pass
 * ParseIsoDate. The checks after that only choose the message.
 */
#include "host/date_argument.h"

#include <algorithm>
#include <string>

#include "host/quote.h"
#include "runtime/services/dates.h"

namespace veldrin_host {
namespace {

// Compares with '0' and '9' directly, so neither the locale nor a negative char matters; an empty
// text is no number.
bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits only; refuses anything past kLastDate before it could overflow.
cwrun::Result<cwrun::StandardDate> ParseDateNumber(std::string_view text) {
  int64_t value = 0;
  for (char c : text) {
    value = value * 10 + (c - '0');
    // Tested after each digit, so value never exceeds ten times kLastDate plus 9, however long the
    // text is. Leading zeros do no harm.
    if (value > cwrun::kLastDate) {
      return cwrun::Failure("--date " + Quote(text) + " is out of range (0 for today, or " +
                            std::to_string(cwrun::kFirstDate) + ".." + std::to_string(cwrun::kLastDate) + ")");
    }
  }
  return static_cast<cwrun::StandardDate>(value);
}

// Three groups of digits joined by '-': the shape of a date, right or wrong.
bool LooksLikeIsoDate(std::string_view text, std::string_view& year, std::string_view& month,
                      std::string_view& day) {
  const size_t first = text.find('-');
  if (first == std::string_view::npos) return false;
  const size_t second = text.find('-', first + 1);
  // Exactly two dashes are allowed. "2026--1" passes this test but has an empty month, which
  // AllDigits then refuses.
  if (second == std::string_view::npos || text.find('-', second + 1) != std::string_view::npos) return false;
  year = text.substr(0, first);
  month = text.substr(first + 1, second - first - 1);
  day = text.substr(second + 1);
  return AllDigits(year) && AllDigits(month) && AllDigits(day);
}

}  // namespace

cwrun::Result<cwrun::StandardDate> ParseDateArgument(std::string_view text) {
  if (text.empty()) return cwrun::Failure("--date is empty; give YYYY-MM-DD, a date number or today");
  if (text == "today") return cwrun::kNoDate;
  if (AllDigits(text)) return ParseDateNumber(text);

  std::string_view year, month, day;
  if (!LooksLikeIsoDate(text, year, month, day)) {
    return cwrun::Failure("--date " + Quote(text) + " is not a date; give YYYY-MM-DD, a date number or today");
  }
  if (const auto date = cwrun::ParseIsoDate(text)) return *date;

  // Comes before the test of the form, so "12026-1-1" is reported as out of range and "226-01-01"
  // as badly formed.
  const bool yearOutOfRange = year.size() > 4 || year == "0000";
  if (yearOutOfRange) {
    return cwrun::Failure("--date " + Quote(text) + " is out of range (years " +
                          std::to_string(cwrun::kFirstYear) + ".." + std::to_string(cwrun::kLastYear) + ")");
  }
  if (year.size() != 4 || month.size() != 2 || day.size() != 2) {
    return cwrun::Failure("--date " + Quote(text) + " is not in the form YYYY-MM-DD");
  }
  // Only the right form with an impossible day or month is left, such as 2026-02-30.
  return cwrun::Failure("--date " + Quote(text) + " is not a real date");
}

}  // namespace veldrin_host
