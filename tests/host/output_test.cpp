/*
 * Checks how a chosen date becomes printed text: as a plain ISO date, through a strftime format,
 * or as the lines of a report. Dates are day numbers: 1 is 1 January of year 1, and 0 stands for
 * no date. The tests tie the forms together: without a format the ISO date comes out, and
 * "%Y-%m-%d" must give the same text as IsoDate.
 */
#include "host/output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldrin_host {
namespace {

constexpr cwrun::StandardDate kTuesday22December2026 = 739972;

TEST(IsoDate, HasAFourDigitYearAndIsEmptyForNoDate) {
  EXPECT_EQ(IsoDate(kTuesday22December2026), "2026-12-22");
  EXPECT_EQ(IsoDate(1), "0001-01-01");
  EXPECT_EQ(IsoDate(3652059), "9999-12-31");
  EXPECT_EQ(IsoDate(0), "");
}

struct FormatCase {
  cwrun::StandardDate date;
  std::string format;
  std::string expected;
};

// Weekday and day of the year must follow from the day number alone: day 1 is a Monday and 739972
// leaves 2 when divided by 7, so it is a Tuesday. The time of day is midnight.
TEST(FormatChosenDate, FollowsStrftime) {
  const std::vector<FormatCase> cases{
      {kTuesday22December2026, "%Y-%m-%d", "2026-12-22"},
      {kTuesday22December2026, "%A %d %B %Y", "Tuesday 22 December 2026"},
      {kTuesday22December2026, "%a %b %e", "Tue Dec 22"},
      {kTuesday22December2026, "%j", "356"},
      {kTuesday22December2026, "%u %w", "2 2"},
      {kTuesday22December2026, "%F", "2026-12-22"},
      {kTuesday22December2026, "%%", "%"},
      {kTuesday22December2026, "plain", "plain"},
      {kTuesday22December2026, "%H:%M", "00:00"},
      {1, "%A %d %B %Y", "Monday 01 January 0001"},
      {1, "%j", "001"},
      // Years before 1900 give tm_year below 0.
      {389270, "%Y-%m-%d %A %j", "1066-10-14 Sunday 287"},
      {693595, "%Y-%m-%d %A", "1899-12-31 Sunday"},
      {3652059, "%A %d %B %Y %j", "Friday 31 December 9999 365"},
      {738945, "%d %b %Y %j %A", "29 Feb 2024 060 Thursday"},
  };
  for (const FormatCase& c : cases) {
    auto text = FormatChosenDate(c.date, c.format);
    ASSERT_TRUE(text.Ok()) << c.format << ": " << text.Reason();
    EXPECT_EQ(text.Value(), c.expected) << c.date << " under " << c.format;
  }
}

TEST(FormatChosenDate, WithoutAFormatGivesTheIsoDate) {
  // Day 37 is the 31 days of January plus 6, hence 6 February.
  auto text = FormatChosenDate(37, std::nullopt);
  ASSERT_TRUE(text.Ok());
  EXPECT_EQ(text.Value(), "0001-02-06");
}

TEST(FormatChosenDate, AnEmptyResultIsNotMistakenForAnOverflow) {
  // strftime returns 0 both when the buffer is too small and when the result has no characters, so
  // an empty format needs telling apart from an overflow.
  auto text = FormatChosenDate(kTuesday22December2026, std::string());
  ASSERT_TRUE(text.Ok()) << text.Reason();
  EXPECT_EQ(text.Value(), "");
}

// What the user chose is printed whatever its length: a format never fails
// after the choice.
TEST(FormatChosenDate, PrintsAResultOfAnyLength) {
  std::string many;
  for (int i = 0; i < 1000; ++i) many += "%B";
  auto text = FormatChosenDate(kTuesday22December2026, many);
  ASSERT_TRUE(text.Ok()) << text.Reason();
  // 1000 times the 8 letters of "December".
  ASSERT_EQ(text.Value().size(), 8000u);
  EXPECT_EQ(text.Value().substr(0, 16), "DecemberDecember");
}

// A C library may print year 1 as "1" for %Y. Padding it must still take "%%" as a pair, or the Y
// in "%%Y" would be read as a year.
TEST(FormatChosenDate, YearsHaveFourDigitsAsInThePlainDate) {
  const struct {
    cwrun::StandardDate date;
    const char* format;
    const char* text;
  } cases[] = {
      {1, "%Y-%m-%d", "0001-01-01"},
      {1, "%F", "0001-01-01"},
      {1, "%G", "0001"},
      {1, "%%Y %Y", "%Y 0001"},
      {1, "%-Y", "1"},  // a flag says how the user wants it
      {366, "%Y", "0002"},
      {kTuesday22December2026, "%Y-%m-%d", "2026-12-22"},
      {3652059, "%F", "9999-12-31"},
  };
  for (const auto& c : cases) {
    auto text = FormatChosenDate(c.date, std::string(c.format));
    ASSERT_TRUE(text.Ok()) << c.format;
    EXPECT_EQ(text.Value(), c.text) << c.format;
    if (std::string(c.format) == "%Y-%m-%d") {
      EXPECT_EQ(text.Value(), IsoDate(c.date));
    }
  }
}

TEST(FormatChosenDate, RefusesDatesOutsideTheRange) {
  // 3652060 is one day past 31 December 9999. For 0 this is a failure, where IsoDate gives an
  // empty string.
  for (cwrun::StandardDate date : {0, -1, 3652060}) {
    EXPECT_FALSE(FormatChosenDate(date, "%Y").Ok()) << date;
  }
}

TEST(ReportLines, NameResultDateAndHandover) {
  EXPECT_EQ(ReportLines(kTuesday22December2026, std::string("Dec 22, 2026")),
            "result=739972\ndate=2026-12-22\nhandover=Dec 22, 2026\n");
  // Without a handed-over text its whole line is left out, while a missing date keeps "date=" with
  // nothing after it.
  EXPECT_EQ(ReportLines(kTuesday22December2026, std::nullopt), "result=739972\ndate=2026-12-22\n");
  EXPECT_EQ(ReportLines(0, std::nullopt), "result=0\ndate=\n");
  // Handed-over texts are code page 1252 and are printed as UTF-8.
  EXPECT_EQ(ReportLines(1, std::string("\xE9")), "result=1\ndate=0001-01-01\nhandover=\xC3\xA9\n");
}

}  // namespace
}  // namespace veldrin_host
