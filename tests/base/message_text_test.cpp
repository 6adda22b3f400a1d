/*
 * Checks how foreign bytes are made fit for a message: unprintable or malformed ones become \x
 * escapes, valid UTF-8 passes through, and quoting adds marks and a length limit.
 */
#include "runtime/base/message_text.h"

#include <gtest/gtest.h>

#include <string>

namespace cwrun {
namespace {

using namespace std::string_literals;

// The s suffix keeps embedded zero bytes in the text, and the split literals stop an escape from
// swallowing a following E as a hex digit.
TEST(MessageText, EscapesWhatIsNotPrintableTextAndKeepsTheRest) {
  const struct { std::string text; std::string expected; } cases[] = {
      {"Right", "Right"},
      {"Rig\0ht"s, "Rig\\x00ht"},
      {"\x1B[2J", "\\x1B[2J"},
      {"a\tb\nc\x7F", "a\\x09b\\x0Ac\\x7F"},
      {"Caf\xC3\xA9 \xE2\x9C\x93", "Caf\xC3\xA9 \xE2\x9C\x93"},  // printable UTF-8 stays
      {"Caf\xE9", "Caf\\xE9"},                     // a byte of no character
      {"\x7F" "ELF\x02\x01\xD0", "\\x7FELF\\x02\\x01\\xD0"},
      {"\xC3", "\\xC3"},                           // a character cut short
      {"\xC2\x85", "\\xC2\\x85"},                 // a C1 control
      {"\xC0\xAF", "\\xC0\\xAF"},                 // an overlong form
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeUnprintableBytes(c.text), c.expected) << c.expected;
}

// The limit is 60 bytes of text. After 59 letters a two-byte character would end at 61, so it is
// dropped whole.
TEST(MessageText, QuotesBetweenMarksAndCutsLongTexts) {
  EXPECT_EQ(QuoteForMessage("F13", '"'), "\"F13\"");
  EXPECT_EQ(QuoteForMessage("x\0"s, '\''), "'x\\x00'");
  EXPECT_EQ(QuoteForMessage(std::string(60, 'a'), '\''), "'" + std::string(60, 'a') + "'");
  EXPECT_EQ(QuoteForMessage(std::string(61, 'a'), '\''), "'" + std::string(60, 'a') + "...'");
  // The cut falls between characters.
  EXPECT_EQ(QuoteForMessage(std::string(59, 'a') + "\xC3\xA9z", '\''), "'" + std::string(59, 'a') + "...'");
}

}  // namespace
}  // namespace cwrun
