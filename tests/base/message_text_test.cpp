#include "runtime/base/message_text.h"

#include <gtest/gtest.h>

#include <string>

namespace cwrun {
namespace {

using namespace std::string_literals;

TEST(MessageText, EscapesControlBytesAndKeepsTheRest) {
  const struct { std::string text; std::string expected; } cases[] = {
      {"Right", "Right"},
      {"Rig\0ht"s, "Rig\\x00ht"},
      {"\x1B[2J", "\\x1B[2J"},
      {"a\tb\nc\x7F", "a\\x09b\\x0Ac\\x7F"},
      {"Caf\xE9 \xC3\xA9", "Caf\xE9 \xC3\xA9"},  // bytes past ASCII are not control bytes
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeControlBytes(c.text), c.expected) << c.expected;
}

TEST(MessageText, QuotesBetweenMarksAndCutsLongTexts) {
  EXPECT_EQ(QuoteForMessage("F13", '"'), "\"F13\"");
  EXPECT_EQ(QuoteForMessage("x\0"s, '\''), "'x\\x00'");
  EXPECT_EQ(QuoteForMessage(std::string(60, 'a'), '\''), "'" + std::string(60, 'a') + "'");
  EXPECT_EQ(QuoteForMessage(std::string(61, 'a'), '\''), "'" + std::string(60, 'a') + "...'");
}

}  // namespace
}  // namespace cwrun
