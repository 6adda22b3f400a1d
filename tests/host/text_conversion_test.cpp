// Command-line text (UTF-8) into the library's code page 1252.
#include <gtest/gtest.h>

#include <string>

#include "runtime/base/code_page.h"

namespace {

TEST(Utf8ToCp1252, ConvertsWhatCodePage1252HoldsAndMarksTheRest) {
  struct Case {
    std::string utf8;
    std::string cp1252;
  };
  const Case cases[] = {
      {"", ""},
      {"Calendar", "Calendar"},
      {"H\xC3\xA9llo \xE2\x82\xAC", "H\xE9llo \x80"},  // e acute, euro sign
      {"\xE2\x80\x9A", "\x82"},                          // low single quotation mark
      {"\xC5\xB8\xC5\xBE\xE2\x84\xA2", "\x9F\x9E\x99"},  // Y diaeresis, z caron, trade mark
      {"\xC2\xA0\xC3\xBF", "\xA0\xFF"},                  // the ends of the Latin-1 half
      {"\xC2\x81\xC2\x9D", "\x81\x9D"},                  // the undefined bytes keep their controls
      {"\xC2\x80", "?"},                                 // a C1 control 1252 has no byte for
      {"a\xF0\x9F\x98\x80z", "a?z"},                     // a four-byte emoji
      {"\xE4\xB8\xAD\xCE\xA9", "??"},                    // CJK, Greek
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cwrun::Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
  }
}

TEST(Utf8ToCp1252, GivesBackTextThatIsNotUtf8AsItStands) {
  const std::string cases[] = {
      "Caf\xE9",                  // already code page 1252
      "\xC3",                     // cut short
      "\xC3\xA9\xE9",             // valid, then a stray byte: the whole is left alone
      "\xC0\xAF",                 // overlong '/'
      "\xE0\x80\xAF",             // overlong, three bytes
      "\xED\xA0\x80",             // a surrogate
      "\xF4\x90\x80\x80",         // past U+10FFFF
      "\xF5\x80\x80\x80",         // no such lead byte
      "\x80x",                    // a continuation byte first
      std::string("a\0\xFF", 3),  // a NUL does not end it
  };
  for (const std::string& text : cases) {
    EXPECT_EQ(cwrun::Utf8ToCp1252(text), text) << text;
  }
}

TEST(Utf8ToCp1252, RoundTripsEveryByteThroughUtf8) {
  for (int byte = 1; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(cwrun::Utf8ToCp1252(cwrun::Cp1252ToUtf8(one)), one) << byte;
  }
}

}  // namespace
