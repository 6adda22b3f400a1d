/*
 * Checks the blank-padded text routines, mostly through tables of inputs and expected results.
 * Assignment fills a target of fixed length, padding with blanks or cutting, and the reading,
 * comparing and trimming routines treat those trailing blanks as no content. Positions count from
 * 1. The last test puts the same rules together in FixedText, whose length is part of its type,
 * and Text, whose length is set at run time.
 */
#include "runtime/base/text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace cwrun {
namespace {

TEST(Text, AssignmentPadsAndCuts) {
  const struct { size_t length; std::string_view source; std::string_view expected; } cases[] = {
      {5, "ab", "ab   "}, {3, "abcdef", "abc"}, {4, "", "    "}, {0, "abc", ""}, {2, "ab", "ab"},
      // Short and long texts are filled by different loops.
      {16, "0123456789abcdefg", "0123456789abcdef"}, {16, "abc", "abc             "},
      {17, "0123456789abcdefgh", "0123456789abcdefg"}, {17, "abc", "abc              "},
      {20, "", "                    "},
  };
  for (const auto& c : cases) {
    // Filling with 'x' first exposes any position the assignment leaves unwritten where a blank is
    // due.
    std::string target(c.length, 'x');
    AssignText(target, c.source);
    EXPECT_EQ(target, c.expected) << '"' << c.source << "\" into " << c.length;
  }
}

// A number too long for its target keeps its leading digits: 123 into two places gives "12", not
// "23".
TEST(Text, NumbersAssignLeftAlignedAndCut) {
  const struct { size_t length; int32_t value; std::string_view expected; } cases[] = {
      {2, 1, "1 "},       {2, 12, "12"},    {4, -7, "-7  "},  {2, 123, "12"},
      {1, 0, "0"},        {12, std::numeric_limits<int32_t>::min(), "-2147483648 "},
  };
  for (const auto& c : cases) {
    std::string target(c.length, 'x');
    AssignNumber(target, c.value);
    EXPECT_EQ(target, c.expected) << c.value << " into " << c.length;
  }
}

// Leading blanks are skipped, but a tab is not, and reading stops at the first character that is
// no digit, so "3x4" gives 3. Values out of range stop at the int32_t limits. The last case needs
// its explicit length 3, since a view made from the bare literal would end at the NUL.
TEST(Text, ReadingANumber) {
  const struct { std::string_view text; int32_t expected; } cases[] = {
      {"12", 12},          {" 7 ", 7},              {"", 0},            {"   ", 0},
      {"abc", 0},          {"3x4", 3},              {"-15", -15},       {"+15", 15},
      {"- 5", 0},          {"-", 0},                {"007", 7},         {"2147483647", 2147483647},
      {"2147483648", std::numeric_limits<int32_t>::max()},
      {"99999999999999999999", std::numeric_limits<int32_t>::max()},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"-99999999999999999999", std::numeric_limits<int32_t>::min()},
      {"\t5", 0},          {std::string_view("5\0" "9", 3), 5},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToNumber(c.text), c.expected) << '"' << c.text << '"';
}

// Reduces a comparison result to -1, 0 or 1, since only its sign is expected: 5 gives 1 - 0 = 1.
int Sign(int value) { return (value > 0) - (value < 0); }

// The shorter text compares as if padded with blanks, so "ab" sorts before "abc". Bytes count as
// unsigned: 0xE9 is 233 and follows 'e', 101, where a signed char would be negative and precede
// it.
TEST(Text, ComparisonIgnoresTrailingBlanks) {
  const struct { std::string_view a, b; int expected; } cases[] = {
      {"abc", "abc   ", 0}, {"", "    ", 0},   {"abc", "abd", -1}, {"b", "a", 1},
      {"ab", "abc", -1},     {" a", "a", -1},  {"a ", "a", 0},     {"\xE9", "e", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sign(CompareTexts(c.a, c.b)), c.expected) << '"' << c.a << "\" vs \"" << c.b << '"';
    // Swapping the operands must flip the sign.
    EXPECT_EQ(Sign(CompareTexts(c.b, c.a)), -c.expected) << '"' << c.b << "\" vs \"" << c.a << '"';
  }
}

// The first match counts, so "l" in "hello" is at 3. Zero means not found, and an empty sought
// text gives it too.
TEST(Text, PositionIsOneBased) {
  const struct { std::string_view text, sought; size_t expected; } cases[] = {
      {"hello", "l", 3}, {"hello", "lo", 4}, {"hello", "h", 1}, {"hello", "x", 0},
      {"hello", "", 0},  {"", "a", 0},       {"hi", "hil", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TextPosition(c.text, c.sought), c.expected) << c.text << "/" << c.sought;
}

// Start 0 with length 3 covers positions 0 to 2, of which only 1 and 2 exist, hence "ab". The
// cases with the largest size_t catch a start + length that wraps round to a small number.
TEST(Text, SubTextIsOneBasedAndClipped) {
  const struct { std::string_view text; size_t start, length; std::string_view expected; } cases[] = {
      {"abcdef", 2, 3, "bcd"},  {"abcdef", 1, 6, "abcdef"}, {"abcdef", 5, 10, "ef"},
      {"abcdef", 7, 1, ""},     {"abcdef", 0, 3, "ab"},     {"abcdef", 3, 0, ""},
      {"", 1, 1, ""},           {"abc", 1, std::numeric_limits<size_t>::max(), "abc"},
      {"abc", std::numeric_limits<size_t>::max(), 2, ""},
      {"abcdef", 6, 1, "f"},    {"abcdef", 6, 4, "f"},      {"a", 1, 1, "a"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SubText(c.text, c.start, c.length), c.expected) << c.text << " " << c.start << "," << c.length;
}

TEST(Text, JoiningTrimmingAndNumberTexts) {
  EXPECT_EQ(JoinText("ab", "cd"), "abcd");
  EXPECT_EQ(JoinText("Year ", 2026), "Year 2026");
  EXPECT_EQ(JoinText("", -3), "-3");
  EXPECT_EQ(TrimTrailing("ab  "), "ab");
  EXPECT_EQ(TrimTrailing("  ab"), "  ab");
  EXPECT_EQ(TrimTrailing("    "), "");
  EXPECT_EQ(TrimTrailing("a\t"), "a\t");
  EXPECT_EQ(NumberText(0), "0");
  EXPECT_EQ(NumberText(std::numeric_limits<int32_t>::min()), "-2147483648");
  EXPECT_EQ(NumberText(std::numeric_limits<int32_t>::max()), "2147483647");
}

TEST(Text, FixedTextsKeepTheirLength) {
  FixedText<4> day;
  EXPECT_EQ(day.View(), "    ");
  day = "12";
  EXPECT_EQ(day.View(), "12  ");
  EXPECT_TRUE(day == "12");
  EXPECT_EQ(day.AsNumber(), 12);
  day = "too long";
  EXPECT_EQ(day.View(), "too ");
  day = int32_t{31};
  EXPECT_EQ(day.Trimmed(), "31");
  // The characters are the whole object, with no room for a stored length or a terminator.
  static_assert(sizeof(FixedText<20>) == 20);

  Text copy = Text::Copy("title");
  EXPECT_EQ(copy.Length(), 5u);
  // Assigning keeps the length of 5 that the copy took from "title", so "ab" is padded.
  copy = "ab";
  EXPECT_EQ(copy.View(), "ab   ");
  EXPECT_EQ(copy.At(1), 'a');
  copy.Release();
  EXPECT_EQ(copy.Length(), 0u);
}

}  // namespace
}  // namespace cwrun
