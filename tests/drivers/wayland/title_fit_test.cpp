// A title long enough to break the protocol's message limit is cut, at a
// character's start.
#include <gtest/gtest.h>

#include "runtime/drivers/wayland/title_fit.h"

namespace cwrun::wayland {
namespace {

// Each title is cut once and checked both against the bytes expected and against rules that hold
// for any cut.
TEST(TitleThatFits, CutsALongTitleBeforeTheCharacterThatDoesNotFit) {
  const std::string twoBytes = "\xC3\xA9", threeBytes = "\xE2\x80\x93", fourBytes = "\xF0\x9F\x93\x85";
  struct Case {
    const char* what;
    std::string title;
    size_t expected;  // bytes kept
  };
  // The limit is 4083 bytes. Three-byte dashes fill it exactly, 1361 * 3 = 4083; four-byte signs
  // stop at 1020 * 4 = 4080, as one more would end at 4084.
  const Case cases[] = {
      {"short", "Calendar", 8},
      {"empty", "", 0},
      {"exactly the longest", std::string(kLongestTitleBytes, 'a'), kLongestTitleBytes},
      {"one byte more", std::string(kLongestTitleBytes + 1, 'a'), kLongestTitleBytes},
      {"120 KB", std::string(120 * 1024, 'a'), kLongestTitleBytes},
      // 4083 = 2 * 2041 + 1: the 2042nd letter would end one byte past the limit.
      {"two-byte letters", [&] { std::string t; for (int i = 0; i < 3000; ++i) t += twoBytes; return t; }(), 4082},
      {"three-byte dashes", [&] { std::string t; for (int i = 0; i < 2000; ++i) t += threeBytes; return t; }(), 4083},
      {"four-byte signs", [&] { std::string t; for (int i = 0; i < 2000; ++i) t += fourBytes; return t; }(), 4080},
      {"a sign that ends on the limit", std::string(kLongestTitleBytes - 4, 'a') + fourBytes + "b",
       kLongestTitleBytes},
      {"a sign that starts on the limit", std::string(kLongestTitleBytes - 1, 'a') + fourBytes,
       kLongestTitleBytes - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string cut = TitleThatFits(c.title);
    EXPECT_EQ(cut.size(), c.expected);
    EXPECT_EQ(c.title.compare(0, cut.size(), cut), 0) << "a beginning of the title";
    // The message around the title: 8 bytes of header, 4 of string length and the closing zero. 8
    // + 4 + 4083 + 1 = 4096.
    EXPECT_LE(8 + 4 + cut.size() + 1, 4096u);
    if (!cut.empty()) {
      // A lead byte has its top two bits set, so as the last byte kept it would have lost its
      // continuation.
      EXPECT_NE(static_cast<unsigned char>(c.title[cut.size() - 1]) & 0xC0, 0xC0) << "no lead byte left alone";
    }
    if (cut.size() < c.title.size()) {
      // Continuation bytes start with the bits 10; one as the first byte dropped would mean a
      // split character.
      EXPECT_NE(static_cast<unsigned char>(c.title[cut.size()]) & 0xC0, 0x80) << "cut at a character's start";
    }
  }
}

}  // namespace
}  // namespace cwrun::wayland
