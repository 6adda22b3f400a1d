/*
 * Checks the conversions between calendar dates and day numbers, in which 1 January of year 1 is
 * day 1, and the clamping, parsing and clock reading built on them. A walk over the supported
 * years compares each day with a Julian day number worked out here by separate formulas, so an
 * error in the library is not repeated in its check. Tables of chosen cases then cover what the
 * walk cannot reach: months and days out of range, extreme integers, malformed text and the day's
 * date taken from the environment. A last test asks about several dates in turn.
 */
#include "runtime/services/dates.h"

#include <gtest/gtest.h>

#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "tests/support/scoped_environment.h"

namespace cwrun {
namespace {

// Fliegel and Van Flandern's Julian day number of a Gregorian date (integer
// division truncating towards zero), an independent check of our day numbers.
int64_t JulianDayNumber(int64_t year, int64_t month, int64_t day) {
  // This is -1 for January and February and 0 from March on, which moves those two months to the
  // end of the year before, so that a leap day falls last. It relies on truncation: (3 - 14) / 12
  // must be 0, not -1.
  const int64_t a = (month - 14) / 12;
  return (1461 * (year + 4800 + a)) / 4 + (367 * (month - 2 - 12 * a)) / 12 -
         (3 * ((year + 4900 + a) / 100)) / 4 + day - 32075;
}

// The inverse, peeling off 400-year cycles of 146097 days, then years, then months counted from
// March. For 1721426, n is 49 and l becomes 306; i is 0, l becomes 337, j is 11 and the day 337 -
// 336 = 1.
CivilDate CivilOfJulianDay(int64_t jdn) {
  int64_t l = jdn + 68569;
  const int64_t n = 4 * l / 146097;
  l = l - (146097 * n + 3) / 4;
  const int64_t i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  const int64_t j = 80 * l / 2447;
  const int64_t day = l - 2447 * j / 80;
  // This is 1 only for January and February (j of 11 and 12), which belong to the next calendar
  // year. With j = 11 the month is 11 + 2 - 12 = 1 and the year goes up by one.
  l = j / 11;
  const int64_t month = j + 2 - 12 * l;
  const int64_t year = 100 * (n - 49) + i + l;
  return {static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day)};
}

// 1 January of year 1 has the Julian day number 1721426, which makes it day 1.
constexpr int64_t kJulianDayOfRataDieZero = 1721425;

// Keeps its own table, apart from the library's MonthLength, so that the walk does not test the
// library against itself. The month must be 1 to 12. 1900 is a common year and 2000 a leap year.
int32_t TestMonthLength(int32_t year, int32_t month) {
  static const int32_t kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kLengths[month - 1];
}

std::string Show(const CivilDate& civil) {
  return std::to_string(civil.year) + "-" + std::to_string(civil.month) + "-" + std::to_string(civil.day);
}

bool Same(const CivilDate& a, const CivilDate& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

TEST(Dates, EveryDayOfEveryYearAgreesWithTheJulianDayNumber) {
  int failures = 0;
  // One less than the first day, so the first step of the walk also has to find its predecessor.
  StandardDate previous = 0;
  // The limit on failures is looked at once a year, so a broken conversion stops the walk early
  // and does not report millions of days.
  for (int32_t year = kFirstYear; year <= kLastYear && failures < 10; ++year) {
    for (int32_t month = 1; month <= 12; ++month) {
      for (int32_t day = 1; day <= TestMonthLength(year, month); ++day) {
        const CivilDate civil{year, month, day};
        const int64_t jdn = JulianDayNumber(year, month, day);
        const auto expected = static_cast<StandardDate>(jdn - kJulianDayOfRataDieZero);
        const std::optional<StandardDate> exact = DateFromCivil(civil);
        const StandardDate made = MakeDate(month, day, year);
        // Every route must agree: both ways of making a date, the date read back whole and by
        // field, and the step of exactly one day from the day before. The remainder by 7 is the
        // weekday with Sunday as 0, and Julian day 1721426 gives (1721426 + 1) % 7 = 1, a Monday.
        const bool ok = exact == expected && made == expected && expected == previous + 1 &&
                        Same(CivilOf(expected), civil) && DayOf(expected) == day &&
                        MonthOf(expected) == month && YearOf(expected) == year &&
                        expected % 7 == (jdn + 1) % 7 && Same(CivilOfJulianDay(jdn), civil);
        if (!ok) {
          ADD_FAILURE() << Show(civil) << ": expected day " << expected << ", DateFromCivil "
                        << exact.value_or(-1) << ", MakeDate " << made << ", previous " << previous
                        << ", CivilOf " << Show(CivilOf(expected));
          ++failures;
        }
        // Taken from the expected value, not the library's, so that one wrong day does not make
        // the next one fail too.
        previous = expected;
      }
      // The walk visits only real days; the one past the month's end is none.
      const int32_t pastTheEnd = TestMonthLength(year, month) + 1;
      // The counter moves only when an impossible day was accepted, because && stops before it
      // otherwise.
      if (DateFromCivil({year, month, pastTheEnd}) && failures++ < 10)
        ADD_FAILURE() << Show({year, month, pastTheEnd}) << " was taken for a real date";
    }
  }
  // Ties kLastDate to the last day walked; it also fails if the walk gave up early.
  EXPECT_EQ(previous, kLastDate);
}

TEST(Dates, KnownDaysAndWeekdays) {
  EXPECT_EQ(MakeDate(1, 1, 1), 1);
  EXPECT_EQ(MakeDate(1, 1, 1) % 7, 1);         // Monday
  EXPECT_EQ(MakeDate(12, 20, 2026) % 7, 0);    // Sunday
  EXPECT_EQ(MakeDate(12, 26, 2026) % 7, 6);    // Saturday
  EXPECT_EQ(MakeDate(1, 1, 1970), 719163);
  EXPECT_EQ(MakeDate(12, 31, 9999), kLastDate);
}

struct MakeDateCase {
  int32_t month, day, year;
  CivilDate expected;
};

// Months carry into years first, then the year is held to 1 to 9999, and last the day is held to
// the month's length. Month 14 of 2023 is February 2024, so day 31 becomes 29; month 13 of 9999 is
// January 10000, and only the year is pulled back, giving 1 January 9999.
TEST(Dates, MakeDateNormalisesMonthsDaysAndYears) {
  // Days do not carry: 0 and -5 give the 1st, and 1000 gives the 31st. The extreme integers show
  // that the month is still folded exactly, (2147483647 - 1) % 12 = 6 being July, and that the
  // carry into a year already at its limit must not overflow 32 bits.
  const MakeDateCase cases[] = {
      {13, 1, 2026, {2027, 1, 1}},     {0, 15, 2026, {2025, 12, 15}},  {-1, 10, 2026, {2025, 11, 10}},
      {25, 3, 2026, {2028, 1, 3}},     {24, 3, 2026, {2027, 12, 3}},   {-12, 5, 2026, {2024, 12, 5}},
      {-11, 5, 2026, {2025, 1, 5}},    {4, 0, 2026, {2026, 4, 1}},     {4, -5, 2026, {2026, 4, 1}},
      {4, 31, 2026, {2026, 4, 30}},    {2, 29, 2026, {2026, 2, 28}},   {2, 30, 2026, {2026, 2, 28}},
      {2, 31, 2026, {2026, 2, 28}},    {2, 29, 2024, {2024, 2, 29}},   {2, 31, 2024, {2024, 2, 29}},
      {2, 29, 1900, {1900, 2, 28}},    {2, 30, 2000, {2000, 2, 29}},   {14, 31, 2023, {2024, 2, 29}},
      {6, 15, 0, {1, 6, 15}},          {6, 15, -400, {1, 6, 15}},      {6, 15, 10000, {9999, 6, 15}},
      {13, 1, 9999, {9999, 1, 1}},     {0, 1, 1, {1, 12, 1}},          {12, 31, 9999, {9999, 12, 31}},
      {1, 1000, 2026, {2026, 1, 31}},
      {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
       std::numeric_limits<int32_t>::max(), {9999, 7, 31}},
      {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(),
       std::numeric_limits<int32_t>::min(), {1, 4, 1}},
  };
  for (const MakeDateCase& c : cases) {
    const StandardDate date = MakeDate(c.month, c.day, c.year);
    EXPECT_TRUE(Same(CivilOf(date), c.expected))
        << "MakeDate(" << c.month << ", " << c.day << ", " << c.year << ") gave " << Show(CivilOf(date))
        << ", expected " << Show(c.expected);
    EXPECT_GE(date, kFirstDate);
    EXPECT_LE(date, kLastDate);
  }
}

// Readers clamp where DateFromCivil refuses: day 0 and below read as 1 January of year 1, and days
// after kLastDate as 31 December 9999.
TEST(Dates, DatesOutsideTheRangeReadAsTheNearestValidDate) {
  const StandardDate outside[] = {0, -1, std::numeric_limits<int32_t>::min()};
  for (StandardDate date : outside) {
    EXPECT_TRUE(Same(CivilOf(date), {1, 1, 1})) << date;
    EXPECT_EQ(DayOf(date), 1);
    EXPECT_EQ(MonthOf(date), 1);
    EXPECT_EQ(YearOf(date), 1);
  }
  const StandardDate beyond[] = {kLastDate + 1, std::numeric_limits<int32_t>::max()};
  for (StandardDate date : beyond) {
    EXPECT_TRUE(Same(CivilOf(date), {9999, 12, 31})) << date;
  }
}

// The strict counterpart of MakeDate: the same impossible days, such as 29 February 1900, give no
// date here in place of the nearest one.
TEST(Dates, DateFromCivilRefusesImpossibleDates) {
  const CivilDate impossible[] = {{0, 1, 1},     {10000, 1, 1}, {2026, 0, 1},  {2026, 13, 1},
                                  {2026, 4, 31}, {2026, 2, 29}, {1900, 2, 29}, {2026, 1, 0},
                                  {2026, 1, -3}, {-1, 6, 1}};
  for (const CivilDate& civil : impossible) EXPECT_FALSE(DateFromCivil(civil)) << Show(civil);
  EXPECT_EQ(DateFromCivil({2000, 2, 29}), MakeDate(2, 29, 2000));
}

// A day past the month's end gives its last day, so day 31 shows each month's length.
TEST(Dates, LeapYearsAndMonthLengths) {
  const struct { int32_t year; bool leap; } years[] = {
      {2024, true}, {2023, false}, {1900, false}, {2000, true}, {1600, true}, {1, false}, {4, true}, {9996, true}};
  for (const auto& y : years) EXPECT_EQ(DayOf(MakeDate(2, 31, y.year)), y.leap ? 29 : 28) << y.year;
  // Every month, in a common year and a leap year.
  const int32_t common[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (const int32_t year : {2023, 2024}) {
    for (int32_t month = 1; month <= 12; ++month) {
      const int32_t length = month == 2 && year == 2024 ? 29 : common[month - 1];
      EXPECT_EQ(DayOf(MakeDate(month, 31, year)), length) << year << "-" << month;
      EXPECT_EQ(date_arithmetic::MonthLength(year, month), length) << year << "-" << month;
      EXPECT_TRUE(DateFromCivil({year, month, length})) << year << "-" << month;
      EXPECT_FALSE(DateFromCivil({year, month, length + 1})) << year << "-" << month << "-" << length + 1;
      // The month is padded because the parser insists on two digits. The text is thus well
      // formed, and only the day beyond the month's end can be the cause of refusal.
      EXPECT_FALSE(ParseIsoDate(std::to_string(year) + "-" + (month < 10 ? "0" : "") + std::to_string(month) + "-" +
                                std::to_string(length + 1)))
          << year << "-" << month;
    }
  }
}

TEST(Dates, ParseIsoDateIsStrict) {
  // The refused texts include the leading space and plus sign that lenient number readers accept,
  // fields of the wrong width, and well-formed dates that do not exist.
  const struct { const char* text; std::optional<CivilDate> expected; } cases[] = {
      {"2026-12-22", CivilDate{2026, 12, 22}}, {"0001-01-01", CivilDate{1, 1, 1}},
      {"9999-12-31", CivilDate{9999, 12, 31}}, {"2024-02-29", CivilDate{2024, 2, 29}},
      {"2023-02-29", std::nullopt},  {"0000-01-01", std::nullopt}, {"2026-13-01", std::nullopt},
      {"2026-00-10", std::nullopt},  {"2026-04-31", std::nullopt}, {"2026-2-22", std::nullopt},
      {"2026-12-2", std::nullopt},   {" 2026-12-22", std::nullopt}, {"2026-12-22 ", std::nullopt},
      {"2026/12/22", std::nullopt},  {"+026-12-22", std::nullopt}, {"2026-12-2x", std::nullopt},
      {"20261222", std::nullopt},    {"", std::nullopt},           {"12026-12-22", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<StandardDate> parsed = ParseIsoDate(c.text);
    // Stops here on a mismatch, so that neither optional is read below while empty.
    ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << '"' << c.text << '"';
    if (parsed) {
      EXPECT_TRUE(Same(CivilOf(*parsed), *c.expected)) << c.text;
    }
  }
  // The length is given explicitly to keep the zero byte in the view; a plain C string would end
  // before it and be a valid date.
  EXPECT_FALSE(ParseIsoDate(std::string_view("2026-12-22\0", 11)));
}

// The local calendar day, not the UTC one. The C library counts years from 1900 and months from 0,
// hence the two additions.
StandardDate ClockToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return *DateFromCivil({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

TEST(Dates, TodayFollowsTheEnvironmentOrTheClock) {
  {
    // The inner block ends this setting's life before the values below are tried.
    ScopedEnvironment fixed("VELDRIN_TODAY", "2026-12-22");
    EXPECT_EQ(TodayDate(), MakeDate(12, 22, 2026));
  }
  // An impossible date, a word, empty text and no value at all must each fall back to the clock.
  const char* ignored[] = {"2026-02-30", "tomorrow", "", nullptr};
  for (const char* value : ignored) {
    ScopedEnvironment environment("VELDRIN_TODAY", value);
    // The clock is read on both sides of the call, so a run that crosses midnight still passes
    // with either day.
    const StandardDate before = ClockToday();
    const StandardDate today = TodayDate();
    const StandardDate after = ClockToday();
    EXPECT_TRUE(today == before || today == after) << (value ? value : "(unset)") << ": " << today;
  }
}

}  // namespace
}  // namespace cwrun

namespace cwrun {
namespace {

// The last conversion is kept: asking about dates in turn must not mix them up.
TEST(KeptConversion, InterleavedDatesKeepTheirOwnFields) {
  const StandardDate leapDay = MakeDate(2, 29, 2000), lastDay = kLastDate, firstDay = kFirstDate;
  // The second round asks for the leap day again right after other dates were converted, and a
  // kept result served for the wrong date would show.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(DayOf(leapDay), 29);
    EXPECT_EQ(DayOf(lastDay), 31);
    EXPECT_EQ(MonthOf(leapDay), 2);
    EXPECT_EQ(MonthOf(firstDay), 1);
    EXPECT_EQ(YearOf(lastDay), 9999);
    EXPECT_EQ(YearOf(leapDay), 2000);
    EXPECT_EQ(YearOf(kLastDate + 5), 9999);  // clamped: the same as the last date
    EXPECT_EQ(DayOf(kFirstDate - 5), 1);
    EXPECT_EQ(CivilOf(lastDay).month, 12);
  }
}

}  // namespace
}  // namespace cwrun
