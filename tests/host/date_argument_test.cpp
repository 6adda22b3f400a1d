/*
 * Pins down ParseDateArgument from both sides: which texts give a date number, and the exact
 * reason given for the ones it refuses. Two tables list texts with the expected number or the
 * expected message, and a loop runs them through the parser. The last test starts from numbers
 * instead, turns them into text through CivilOf and expects the parser to give the same numbers
 * back. Value() is read once Ok() has held, and Reason() once it has not.
 */
#include "host/date_argument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/services/dates.h"

namespace veldrin_host {
namespace {

// The dates at both ends of the range are here in both notations: 0001-01-01 and 1 give 1, while
// 9999-12-31 and 3652059 give 3652059. Leading zeros do not count against a number, so 0000739972
// is still 739972.
TEST(ParseDateArgument, AcceptsIsoDatesAndDateNumbers) {
  const std::vector<std::pair<std::string, cwrun::StandardDate>> cases{
      {"0001-01-01", 1},
      {"2026-12-22", 739972},
      {"2024-02-29", 738945},
      {"9999-12-31", 3652059},
      {"0", 0},  // today
      {"today", 0},
      {"1", 1},
      {"739972", 739972},
      {"3652059", 3652059},
      {"0000739972", 739972},
  };
  for (const auto& [text, expected] : cases) {
    // The text to the right of an assertion is evaluated only when it fails, so Reason() is read
    // here only for a date that was refused.
    auto date = ParseDateArgument(text);
    ASSERT_TRUE(date.Ok()) << text << ": " << date.Reason();
    EXPECT_EQ(date.Value(), expected) << text;
  }
}

// The wording depends on how far a text gets. Digits alone are taken as a number and can only be
// out of range, even when they are too long for an integer type. Three groups of digits with two
// dashes are taken as an ISO date: 2026-1-5 fails on its form, 10000-01-01 on its year and
// 2025-02-29 on the calendar, since 2025 has no leap day. Signs, blanks, slashes and trailing
// characters get the general message.
TEST(ParseDateArgument, RefusesEverythingElseWithAReason) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", "--date is empty; give YYYY-MM-DD, a date number or today"},
      {"3652060", "--date '3652060' is out of range (0 for today, or 1..3652059)"},
      {"99999999999999999999999999", "--date '99999999999999999999999999' is out of range (0 for today, or 1..3652059)"},
      {"2026-02-30", "--date '2026-02-30' is not a real date"},
      {"2025-02-29", "--date '2025-02-29' is not a real date"},
      {"2026-13-01", "--date '2026-13-01' is not a real date"},
      {"2026-00-10", "--date '2026-00-10' is not a real date"},
      {"2026-01-00", "--date '2026-01-00' is not a real date"},
      {"10000-01-01", "--date '10000-01-01' is out of range (years 1..9999)"},
      {"0000-12-31", "--date '0000-12-31' is out of range (years 1..9999)"},
      {"2026-1-5", "--date '2026-1-5' is not in the form YYYY-MM-DD"},
      {"26-12-22", "--date '26-12-22' is not in the form YYYY-MM-DD"},
      {"+5", "--date '+5' is not a date; give YYYY-MM-DD, a date number or today"},
      {"-5", "--date '-5' is not a date; give YYYY-MM-DD, a date number or today"},
      {" 5", "--date ' 5' is not a date; give YYYY-MM-DD, a date number or today"},
      {"5 ", "--date '5 ' is not a date; give YYYY-MM-DD, a date number or today"},
      {"0x10", "--date '0x10' is not a date; give YYYY-MM-DD, a date number or today"},
      {"tomorrow", "--date 'tomorrow' is not a date; give YYYY-MM-DD, a date number or today"},
      {"2026/12/22", "--date '2026/12/22' is not a date; give YYYY-MM-DD, a date number or today"},
      {"2026-12-22T00:00", "--date '2026-12-22T00:00' is not a date; give YYYY-MM-DD, a date number or today"},
      {"2026-12-22-", "--date '2026-12-22-' is not a date; give YYYY-MM-DD, a date number or today"},
      {"--", "--date '--' is not a date; give YYYY-MM-DD, a date number or today"},
  };
  for (const auto& [text, reason] : cases) {
    auto date = ParseDateArgument(text);
    ASSERT_FALSE(date.Ok()) << text << " gave " << date.Value();
    EXPECT_EQ(date.Reason(), reason) << text;
  }
}

TEST(ParseDateArgument, IsoDatesAgreeWithTheirDayNumbers) {
  // Besides both ends of the range, 59 and 60 are 0001-02-28 and 0001-03-01, neighbours because
  // year 1 is not a leap year, and 738945 is the leap day 2024-02-29.
  for (cwrun::StandardDate date : {cwrun::kFirstDate, 59, 60, 738945, 739972, cwrun::kLastDate}) {
    const cwrun::CivilDate civil = cwrun::CivilOf(date);
    char text[40];
    // The zero padding is needed: day 1 must become 0001-01-01, as a year or month with fewer
    // digits is refused for its form.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", civil.year, civil.month, civil.day);
    auto parsed = ParseDateArgument(text);
    ASSERT_TRUE(parsed.Ok()) << text;
    EXPECT_EQ(parsed.Value(), date) << text;
  }
}

}  // namespace
}  // namespace veldrin_host
