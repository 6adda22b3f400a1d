/*
 * Checks how a picture, a short format code such as "@d5." or "n4", turns a date, a number or a
 * text into the string shown. A formatter also takes pictures of another kind than its value, so
 * the tables cover matching kinds first, then mixed ones, then refused pictures, which leave the
 * value plain. Text widths depend on the window text encoding, a process-wide setting that one
 * test switches and then sets to code page 1252 again.
 */
#include "runtime/services/pictures.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/base/window_text.h"
#include "runtime/services/dates.h"

namespace cwrun {
namespace {

const StandardDate kDecember22 = MakeDate(12, 22, 2026);
const StandardDate kDecember5 = MakeDate(12, 5, 2026);

// The digit picks the layout, and under 1, 5 and 9 one further character replaces the slash. Those
// three pad day and month to two digits, 3 and 4 do not pad the day, and the year has four digits
// in all five. Numbers outside the calendar are drawn to its nearest end: -3 shows as the first
// day of year 1.
TEST(Pictures, DatePictures) {
  const struct { StandardDate date; std::string_view picture, expected; } cases[] = {
      {kDecember5, "D3", "Dec 5, 2026"},
      {kDecember5, "@D3", "Dec 5, 2026"},
      {kDecember5, "D4", "December 5, 2026"},
      {MakeDate(9, 30, 2026), "@D4", "September 30, 2026"},
      {MakeDate(5, 1, 2026), "D3", "May 1, 2026"},
      {MakeDate(1, 1, 7), "D4", "January 1, 0007"},
      {kDecember22, "@d1", "12/22/2026"},
      {kDecember22, "@d5", "22/12/2026"},
      {kDecember22, "@d9", "2026/12/22"},
      {kDecember22, "@d5.", "22.12.2026"},
      {kDecember22, "@d9-", "2026-12-22"},
      {kDecember22, "@d1_", "12_22_2026"},
      {kDecember22, "d5", "22/12/2026"},
      {kDecember22, "d1-", "12-22-2026"},
      {MakeDate(3, 4, 5), "@d5", "04/03/0005"},
      {kLastDate, "@d9", "9999/12/31"},
      {kLastDate + 100, "@d9", "9999/12/31"},
      {-3, "@d9", "0001/01/01"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDate(c.date, c.picture), c.expected) << c.picture;
    EXPECT_EQ(KindOfPicture(c.picture), PictureKind::Date) << c.picture;
  }
}

TEST(Pictures, NoDateShowsEmpty) {
  for (std::string_view picture : {"D3", "D4", "@d1", "@d5.", "d9"}) EXPECT_EQ(FormatDate(kNoDate, picture), "");
}

// The count is a limit, not a padding, and the minus sign takes a place: -5 fits "n2", but -15
// needs three and fills the field with "#" instead of losing a digit.
TEST(Pictures, NumberPictures) {
  const struct { int32_t value; std::string_view picture, expected; } cases[] = {
      {2026, "n4", "2026"}, {7, "n2", "7"},      {12, "@n2", "12"},  {123, "n2", "##"},
      {-5, "n2", "-5"},     {-15, "n2", "##"},   {0, "n1", "0"},     {12345, "n4", "####"},
      {2147483647, "n10", "2147483647"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value, c.picture), c.expected) << c.value << " " << c.picture;
}

// Longer texts are cut, shorter ones are not padded, and blanks count: "December, 2026" has 14
// characters, so "s15" keeps one blank after it.
TEST(Pictures, TextPictures) {
  const struct { std::string_view text, picture, expected; } cases[] = {
      {"December, 2026      ", "s15", "December, 2026 "},
      {"12", "s2b", "12"},
      {"  ", "s2b", "  "},
      {"7 ", "s2", "7 "},
      {"abc", "@s5", "abc"},
      {"September", "s11", "September"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatText(c.text, c.picture), c.expected) << c.picture;
}

// In UTF-8 a text picture counts characters and never cuts one; in code page
// 1252 the same bytes are as many characters.
TEST(Pictures, TextPicturesCountCharactersOfUtf8WindowTexts) {
  // The first text has seven two-byte letters, a blank and four digits. "s11" keeps 7 + 1 + 3
  // characters in UTF-8, but 11 bytes in code page 1252, which end inside the sixth letter.
  const struct { std::string_view text, picture, utf8, cp1252; } cases[] = {
      {"\xD0\x94\xD0\xB5\xD0\xBA\xD0\xB0\xD0\xB1\xD1\x80\xD1\x8C 2026", "s11",
       "\xD0\x94\xD0\xB5\xD0\xBA\xD0\xB0\xD0\xB1\xD1\x80\xD1\x8C 202", "\xD0\x94\xD0\xB5\xD0\xBA\xD0\xB0\xD0\xB1\xD1"},
      {"2026\xE5\xB9\xB4" "12\xE6\x9C\x88", "s5", "2026\xE5\xB9\xB4", "2026\xE5"},
      {"\xE6\x97\xA5", "s1", "\xE6\x97\xA5", "\xE6"},
      {"Grudzie\xC5\x84", "s8", "Grudzie\xC5\x84", "Grudzie\xC5"},
      {"a\xC3(b", "s2", "a\xC3", "a\xC3"},  // a broken sequence is one character of its own
      {"\xE6\x97", "s1", "\xE6", "\xE6"},
  };
  for (const auto& c : cases) {
    SetWindowTextEncoding(WindowTextEncoding::Utf8);
    // Formatted before the encoding is switched, because FormatText goes by the encoding in force
    // when it is called.
    const std::string utf8 = FormatText(c.text, c.picture);
    SetWindowTextEncoding(WindowTextEncoding::Cp1252);
    EXPECT_EQ(utf8, c.utf8) << c.picture;
    EXPECT_EQ(FormatText(c.text, c.picture), c.cp1252) << c.picture;
  }
}

TEST(Pictures, ValuesUnderPicturesOfAnotherKind) {
  EXPECT_EQ(FormatNumber(kDecember22, "@d9-"), "2026-12-22");
  EXPECT_EQ(FormatText("12", "n4"), "12");
  EXPECT_EQ(FormatText(" 2026 ", "n2"), "##");
  EXPECT_EQ(FormatText("", "n2"), "0");
  EXPECT_EQ(FormatNumber(2026, "s2"), "20");
  // A date is a day count with 1 January of year 1 as day 1: 2025 full years give 739125 + 491
  // leap days, and 22 December is day 356, together 739972.
  EXPECT_EQ(FormatDate(kDecember22, "n9"), "739972");
  EXPECT_EQ(FormatText(std::to_string(kDecember22), "D3"), "Dec 22, 2026");
}

TEST(Pictures, InvalidPicturesShowThePlainValue) {
  // Refused are, among others, counts that are absent, zero or start with a zero, a separator
  // after "D3", and letters or digits as separators.
  const std::string_view invalid[] = {"",     "@",     "x5",    "d2",     "d6",    "D3.",   "d55",
                                      "d5ab", "d1a",   "n",     "n0",     "n04",   "n4x",   "s",
                                      "s0",   "s2bb",  "s2c",   "@@d5",   "d5\x01", "n123456789",
                                      "@d5.........", "d"};
  for (std::string_view picture : invalid) {
    EXPECT_EQ(KindOfPicture(picture), PictureKind::Invalid) << '"' << picture << '"';
    EXPECT_EQ(PictureWidth(picture), 0u) << picture;
    EXPECT_EQ(FormatNumber(-42, picture), "-42") << picture;
    EXPECT_EQ(FormatText("plain", picture), "plain") << picture;
    EXPECT_EQ(FormatDate(kDecember22, picture), "739972") << picture;
  }
}

TEST(Pictures, TerminatorsAndPaddingEndAPicture) {
  // The length is given because a view made from the literal alone would stop at the zero byte;
  // what follows that byte is not read as part of the picture.
  EXPECT_EQ(FormatDate(kDecember22, std::string_view("@d5.\0zz", 7)), "22.12.2026");
  EXPECT_EQ(FormatDate(kDecember22, "@d5                  "), "22/12/2026");
  EXPECT_EQ(FormatDate(kDecember22, "@d9-      "), "2026-12-22");
  // Nine characters are the most a picture may have, counting the "@" but not trailing blanks:
  // "@d9-" with six blanks passes above.
  EXPECT_EQ(KindOfPicture("s123456b"), PictureKind::Text);  // 8 characters
  EXPECT_EQ(KindOfPicture("@s123456b"), PictureKind::Text);  // 9 characters
  EXPECT_EQ(KindOfPicture("@s1234567b"), PictureKind::Invalid);  // 10 characters
}

TEST(Pictures, Kinds) {
  EXPECT_EQ(KindOfPicture("n4"), PictureKind::Number);
  EXPECT_EQ(KindOfPicture("N4"), PictureKind::Number);
  EXPECT_EQ(KindOfPicture("s2b"), PictureKind::Text);
  EXPECT_EQ(KindOfPicture("@S15"), PictureKind::Text);
  EXPECT_EQ(KindOfPicture("d3"), PictureKind::Date);
  EXPECT_EQ(KindOfPicture("@D5"), PictureKind::Date);
}

TEST(Pictures, WidthsCoverTheWidestValue) {
  const struct { std::string_view picture; size_t width; } cases[] = {
      {"n4", 4}, {"n2", 2}, {"s15", 15}, {"s2b", 2}, {"s11", 11}, {"D3", 12},
      {"D4", 18}, {"@d1", 10}, {"d5", 10}, {"@d9-", 10},
  };
  for (const auto& c : cases) EXPECT_EQ(PictureWidth(c.picture), c.width) << c.picture;
  // Every date in every month fits its picture's width.
  for (int32_t month = 1; month <= 12; ++month) {
    // Day 28 exists in every month and has two digits, so each month shows its longest form.
    const StandardDate widest = MakeDate(month, 28, 2026);
    for (std::string_view picture : {"D3", "D4", "@d1", "@d5.", "@d9"})
      EXPECT_LE(FormatDate(widest, picture).size(), PictureWidth(picture)) << picture << " " << month;
  }
  // September is the longest month name, so the width is reached exactly: 9 + 1 + 2 + 2 + 4 = 18.
  EXPECT_EQ(FormatDate(MakeDate(9, 30, 2026), "D4").size(), PictureWidth("D4"));
}

}  // namespace
}  // namespace cwrun
