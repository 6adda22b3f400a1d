// A C host's UTF-8 as a window text, in either encoding: whole, and cut to
// the host's buffer between characters.
#include <gtest/gtest.h>

#include <string>

#include "runtime/base/window_text.h"
#include "veldrin/cwrun.h"

namespace {

TEST(TextFromUtf8, FollowsTheWindowTextsEncodingAndCutsBetweenCharacters) {
  struct Case {
    const char* utf8;
    size_t outSize;
    std::string asUtf8, asCp1252;
    size_t utf8Length, cp1252Length;
  };
  const Case cases[] = {
      {"\xD0\x94\xD0\xB5\xD0\xBA", 16, "\xD0\x94\xD0\xB5\xD0\xBA", "???", 6, 3},
      {"\xD0\x94\xD0\xB5\xD0\xBA", 4, "\xD0\x94", "???", 6, 3},  // three bytes left: not half of the second
      {"2026\xE5\xB9\xB4", 7, "2026", "2026?", 7, 5},
      {"2026\xE5\xB9\xB4", 8, "2026\xE5\xB9\xB4", "2026?", 7, 5},
      {"Caf\xC3\xA9", 5, "Caf", "Caf\xE9", 5, 4},
      {"a\xC3(", 16, "a\xEF\xBF\xBD(", "a\xC3(", 5, 3},  // not UTF-8: U+FFFD, or taken as code page 1252
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    char out[16];
    cwrun::SetWindowTextEncoding(cwrun::WindowTextEncoding::Utf8);
    const size_t utf8Length = cwrun_text_from_utf8(c.utf8, std::char_traits<char>::length(c.utf8), out, c.outSize);
    const std::string asUtf8 = out;
    cwrun::SetWindowTextEncoding(cwrun::WindowTextEncoding::Cp1252);
    EXPECT_EQ(asUtf8, c.asUtf8);
    EXPECT_EQ(utf8Length, c.utf8Length);
    EXPECT_EQ(cwrun_text_from_utf8(c.utf8, std::char_traits<char>::length(c.utf8), out, c.outSize), c.cp1252Length);
    EXPECT_EQ(std::string(out), c.asCp1252);
  }
}

}  // namespace
