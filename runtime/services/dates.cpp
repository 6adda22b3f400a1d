#include "runtime/services/dates.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace cwrun {
namespace {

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

constexpr bool LeapYear(int64_t year) noexcept {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr int32_t MonthLength(int64_t year, int32_t month) noexcept {
  constexpr int32_t kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && LeapYear(year) ? 29 : kLengths[month - 1];
}

static_assert(DaysFromCivil(1, 1, 1) == 1);
static_assert(DaysFromCivil(1, 1, 1) % 7 == 1);        // a Monday
static_assert(DaysFromCivil(2000, 1, 1) == 730120);
static_assert(DaysFromCivil(2000, 1, 1) % 7 == 6);     // a Saturday
static_assert(DaysFromCivil(2026, 12, 20) % 7 == 0);   // a Sunday
static_assert(DaysFromCivil(9999, 12, 31) == kLastDate);
static_assert(CivilFromDays(1).year == 1 && CivilFromDays(1).month == 1 && CivilFromDays(1).day == 1);
static_assert(CivilFromDays(730179).month == 2 && CivilFromDays(730179).day == 29);  // 29 February 2000
static_assert(CivilFromDays(kLastDate).year == 9999 && CivilFromDays(kLastDate).day == 31);

}  // namespace

bool IsLeapYear(int32_t year) noexcept { return LeapYear(year); }

int32_t DaysInMonth(int32_t year, int32_t month) noexcept {
  return month >= 1 && month <= 12 ? MonthLength(year, month) : 0;
}

StandardDate MakeDate(int32_t month, int32_t day, int32_t year) noexcept {
  // Months counted from January of year 0; 64 bits so that no int32 input overflows.
  const int64_t monthCount = int64_t{year} * 12 + (int64_t{month} - 1);
  int64_t fullYear = monthCount >= 0 ? monthCount / 12 : -((-monthCount + 11) / 12);
  const auto monthOfYear = static_cast<int32_t>(monthCount - fullYear * 12 + 1);
  fullYear = std::clamp<int64_t>(fullYear, kFirstYear, kLastYear);
  const int32_t dayOfMonth = std::clamp(day, 1, MonthLength(fullYear, monthOfYear));
  return static_cast<StandardDate>(DaysFromCivil(fullYear, monthOfYear, dayOfMonth));
}

// Callers ask for the day, month and year of one date in turn: the last
// conversion is kept so that they cost one.
CivilDate CivilOf(StandardDate date) noexcept {
  thread_local StandardDate lastDate = kFirstDate;
  thread_local CivilDate lastCivil = CivilFromDays(kFirstDate);
  date = NearestDateInRange(date);
  if (date != lastDate) {
    lastCivil = CivilFromDays(date);
    lastDate = date;
  }
  return lastCivil;
}
int32_t DayOf(StandardDate date) noexcept { return CivilOf(date).day; }
int32_t MonthOf(StandardDate date) noexcept { return CivilOf(date).month; }
int32_t YearOf(StandardDate date) noexcept { return CivilOf(date).year; }

std::optional<StandardDate> DateFromCivil(CivilDate civil) noexcept {
  if (civil.year < kFirstYear || civil.year > kLastYear) return std::nullopt;
  if (civil.month < 1 || civil.month > 12) return std::nullopt;
  if (civil.day < 1 || civil.day > MonthLength(civil.year, civil.month)) return std::nullopt;
  return static_cast<StandardDate>(DaysFromCivil(civil.year, civil.month, civil.day));
}

std::optional<StandardDate> ParseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto digits = [&](size_t from, size_t count) -> std::optional<int32_t> {
    int32_t value = 0;
    for (size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const auto year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
  if (!year || !month || !day) return std::nullopt;
  return DateFromCivil({*year, *month, *day});
}

StandardDate TodayDate() {
  if (const char* fixed = std::getenv("VELDRIN_TODAY"); fixed != nullptr) {
    if (auto date = ParseIsoDate(fixed)) return *date;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return kFirstDate;
  return MakeDate(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
}

}  // namespace cwrun
