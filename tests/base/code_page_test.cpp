// Every character of code page 1252 to UTF-8 and back, and to Latin-1.
#include "runtime/base/code_page.h"

#include <gtest/gtest.h>

namespace cwrun {
namespace {

// The characters code page 1252 puts at 0x80..0x9F; the five bytes it leaves
// undefined stay the C1 controls of the same number.
struct HighCharacter {
  unsigned char byte;
  const char* utf8;
};
constexpr HighCharacter kHighCharacters[] = {
    {0x80, "\u20AC"}, {0x81, "\u0081"}, {0x82, "\u201A"}, {0x83, "\u0192"}, {0x84, "\u201E"}, {0x85, "\u2026"},
    {0x86, "\u2020"}, {0x87, "\u2021"}, {0x88, "\u02C6"}, {0x89, "\u2030"}, {0x8A, "\u0160"}, {0x8B, "\u2039"},
    {0x8C, "\u0152"}, {0x8D, "\u008D"}, {0x8E, "\u017D"}, {0x8F, "\u008F"}, {0x90, "\u0090"}, {0x91, "\u2018"},
    {0x92, "\u2019"}, {0x93, "\u201C"}, {0x94, "\u201D"}, {0x95, "\u2022"}, {0x96, "\u2013"}, {0x97, "\u2014"},
    {0x98, "\u02DC"}, {0x99, "\u2122"}, {0x9A, "\u0161"}, {0x9B, "\u203A"}, {0x9C, "\u0153"}, {0x9D, "\u009D"},
    {0x9E, "\u017E"}, {0x9F, "\u0178"},
};

TEST(CodePage1252, EachOf0x80To0x9FConvertsBothWays) {
  for (const HighCharacter& c : kHighCharacters) {
    const std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(Cp1252ToUtf8(byte), c.utf8) << std::hex << int(c.byte);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), byte) << std::hex << int(c.byte);
  }
}

TEST(CodePage1252, TitlesConvertWholeAndOnlyForeignCharactersBecomeQuestionMarks) {
  struct Case {
    const char* utf8;
    std::string cp1252;
    std::string latin1;
  };
  const Case cases[] = {
      {"Liefertermin f\u00FCr K\u00F6ln \u2013 \u20AC", "Liefertermin f\xFCr K\xF6ln \x96 \x80",
       "Liefertermin f\xFCr K\xF6ln ? ?"},
      {"\u2013", "\x96", "?"},
      {"\u2018a\u2019 \u201Cb\u201D \u2026", "\x91" "a\x92 \x93" "b\x94 \x85", "?a? ?b? ?"},
      {"\u00A0\u00E9\u00FF", "\xA0\xE9\xFF", "\xA0\xE9\xFF"},
      {"\u03A9 \u4E2D", "? ?", "? ?"},  // Greek and CJK are in neither
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
    EXPECT_EQ(Utf8ToLatin1(Cp1252ToUtf8(c.cp1252)), c.latin1) << c.utf8;
    EXPECT_EQ(Utf8ToLatin1(c.utf8), c.latin1) << c.utf8;
    if (c.cp1252.find('?') == std::string::npos) {
      EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
    }
  }
}

}  // namespace
}  // namespace cwrun
