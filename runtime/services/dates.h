#pragma once
// Standard dates are Rata Die day numbers: 1 is Monday 1 January of year 1
// (proleptic Gregorian), so date % 7 == 0 on Sundays. Years 1..9999 are valid.
#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/base/codes.h"

namespace cwrun {

constexpr int32_t kFirstYear = 1;
constexpr int32_t kLastYear = 9999;
constexpr StandardDate kFirstDate = 1;        // 1 January 1
constexpr StandardDate kLastDate = 3652059;   // 31 December 9999

constexpr bool IsYearInRange(int32_t year) noexcept { return year >= kFirstYear && year <= kLastYear; }
constexpr bool IsDateInRange(StandardDate date) noexcept { return date >= kFirstDate && date <= kLastDate; }
constexpr StandardDate NearestDateInRange(StandardDate date) noexcept {
  return date < kFirstDate ? kFirstDate : date > kLastDate ? kLastDate : date;
}

struct CivilDate {
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
};

// Month 13 is January of the next year, month 0 December of the year before
// (and so on for further months); day 0 or less gives day 1; a day past the
// month's end gives its last day; years clamp into 1..9999.
StandardDate MakeDate(int32_t month, int32_t day, int32_t year) noexcept;
// Dates outside kFirstDate..kLastDate are read as the nearest valid date.
int32_t DayOf(StandardDate date) noexcept;
int32_t MonthOf(StandardDate date) noexcept;
int32_t YearOf(StandardDate date) noexcept;
CivilDate CivilOf(StandardDate date) noexcept;
// Exact conversion for a valid civil date, nullopt otherwise (no clamping).
std::optional<StandardDate> DateFromCivil(CivilDate civil) noexcept;
bool IsLeapYear(int32_t year) noexcept;
int32_t DaysInMonth(int32_t year, int32_t month) noexcept;  // 0 for a month outside 1..12

// Today by the local clock; VELDRIN_TODAY=YYYY-MM-DD fixes it (a value that is
// not such a date is ignored).
StandardDate TodayDate();
// "YYYY-MM-DD", strictly; nullopt for anything else or an impossible date.
std::optional<StandardDate> ParseIsoDate(std::string_view text);

}  // namespace cwrun
