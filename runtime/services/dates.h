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
  friend constexpr bool operator==(const CivilDate&, const CivilDate&) = default;
};

namespace date_arithmetic {

// Days from 1 March of year 0 to 1 January of year 1, so that the day counts
// below, which start their years in March, land on Rata Die numbers.
constexpr int64_t kMarchZeroToRataDie = 306;
constexpr int64_t kDaysPerEra = 146097;  // 400 Gregorian years

// A real date with year >= 1, month 1..12, day 1..31 -> Rata Die.
constexpr int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) noexcept {
  year -= month <= 2 ? 1 : 0;                      // years start on 1 March; year >= 0
  const int64_t era = year / 400;                  // >= 0
  const int64_t yearOfEra = year - era * 400;      // [0, 399]
  const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;  // [0, 365]
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;   // [0, 146096]
  return era * kDaysPerEra + dayOfEra - kMarchZeroToRataDie + 1;
}

// Rata Die >= 1 -> civil date.
constexpr CivilDate CivilFromDays(int64_t date) noexcept {
  const int64_t z = date - 1 + kMarchZeroToRataDie;  // days since 1 March of year 0, >= 306
  const int64_t era = z / kDaysPerEra;
  const int64_t dayOfEra = z - era * kDaysPerEra;    // [0, 146096]
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;  // [0, 399]
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);  // [0, 365]
  const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;  // [0, 11], 0 = March
  const int64_t day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;  // [1, 31]
  const int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;  // [1, 12]
  const int64_t year = era * 400 + yearOfEra + (month <= 2 ? 1 : 0);
  return {static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day)};
}

constexpr bool LeapYear(int64_t year) noexcept { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Month 1..12.
constexpr int32_t MonthLength(int64_t year, int32_t month) noexcept {
  constexpr int32_t kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && LeapYear(year) ? 29 : kLengths[month - 1];
}

}  // namespace date_arithmetic

// Month 13 is January of the next year, month 0 December of the year before
// (and so on for further months); day 0 or less gives day 1; a day past the
// month's end gives its last day; years clamp into 1..9999.
constexpr StandardDate MakeDate(int32_t month, int32_t day, int32_t year) noexcept {
  using namespace date_arithmetic;
  // Months counted from January of year 0; 64 bits so that no int32 input overflows.
  const int64_t monthCount = int64_t{year} * 12 + (int64_t{month} - 1);
  int64_t fullYear = monthCount >= 0 ? monthCount / 12 : -((-monthCount + 11) / 12);
  const auto monthOfYear = static_cast<int32_t>(monthCount - fullYear * 12 + 1);  // [1, 12]
  fullYear = fullYear < kFirstYear ? kFirstYear : fullYear > kLastYear ? kLastYear : fullYear;
  const int32_t lastDay = MonthLength(fullYear, monthOfYear);
  const int32_t dayOfMonth = day < 1 ? 1 : day > lastDay ? lastDay : day;
  return static_cast<StandardDate>(DaysFromCivil(fullYear, monthOfYear, dayOfMonth));
}

// Dates outside kFirstDate..kLastDate are read as the nearest valid date.
constexpr CivilDate CivilOf(StandardDate date) noexcept {
  return date_arithmetic::CivilFromDays(NearestDateInRange(date));
}
constexpr int32_t DayOf(StandardDate date) noexcept { return CivilOf(date).day; }
constexpr int32_t MonthOf(StandardDate date) noexcept { return CivilOf(date).month; }
constexpr int32_t YearOf(StandardDate date) noexcept { return CivilOf(date).year; }

// Exact conversion for a valid civil date, nullopt otherwise (no clamping).
constexpr std::optional<StandardDate> DateFromCivil(CivilDate civil) noexcept {
  if (!IsYearInRange(civil.year) || civil.month < 1 || civil.month > 12) return std::nullopt;
  if (civil.day < 1 || civil.day > date_arithmetic::MonthLength(civil.year, civil.month)) return std::nullopt;
  return static_cast<StandardDate>(date_arithmetic::DaysFromCivil(civil.year, civil.month, civil.day));
}

// Anchors: a standard date's remainder mod 7 is its weekday, 0 on Sundays.
static_assert(MakeDate(1, 1, 1) == kFirstDate && kFirstDate % 7 == 1);  // a Monday
static_assert(MakeDate(12, 31, 9999) == kLastDate && kLastDate % 7 == 5);  // a Friday
static_assert(CivilOf(kFirstDate) == CivilDate{1, 1, 1} && CivilOf(kLastDate) == CivilDate{9999, 12, 31});
static_assert(MakeDate(1, 1, 2000) == 730120 && 730120 % 7 == 6);  // a Saturday
static_assert(MakeDate(12, 22, 2026) % 7 == 2);  // a Tuesday
static_assert(DayOf(MakeDate(12, 22, 2026)) == 22 && MonthOf(MakeDate(12, 22, 2026)) == 12 &&
              YearOf(MakeDate(12, 22, 2026)) == 2026);
static_assert(CivilOf(MakeDate(2, 29, 2000)) == CivilDate{2000, 2, 29});
static_assert(MakeDate(2, 29, 1900) == MakeDate(2, 28, 1900) && MakeDate(13, 1, 2026) == MakeDate(1, 1, 2027));

// Today by the local clock; VELDRIN_TODAY=YYYY-MM-DD fixes it (a value that is
// not such a date is ignored).
StandardDate TodayDate();
// "YYYY-MM-DD", strictly; nullopt for anything else or an impossible date.
std::optional<StandardDate> ParseIsoDate(std::string_view text);

}  // namespace cwrun
