// Window texts in either encoding, to UTF-8 and back, and cut.
#include "runtime/base/window_text.h"

#include <gtest/gtest.h>

namespace cwrun {
namespace {

class WindowTextTest : public ::testing::Test {
 protected:
  // The encoding is shared state that outlasts a test, so it goes back to the code page, which the
  // first test expects to find without setting it.
  void TearDown() override { SetWindowTextEncoding(WindowTextEncoding::Cp1252); }
};

TEST_F(WindowTextTest, StoredTextsAreCodePage1252ByDefault) {
  EXPECT_EQ(CurrentWindowTextEncoding(), WindowTextEncoding::Cp1252);
  EXPECT_EQ(WindowTextToUtf8("M\xE4rz \x80"), "M\u00E4rz \u20AC");
  EXPECT_EQ(Utf8ToWindowText("M\u00E4rz \u0414"), "M\xE4rz ?");
  // One byte is one character here, so a cut can fall anywhere.
  EXPECT_EQ(WindowTextCut("\xE4\xE4\xE4", 2), 2u);
}

TEST_F(WindowTextTest, Utf8TextsPassAndBrokenSequencesBecomeReplacements) {
  SetWindowTextEncoding(WindowTextEncoding::Utf8);
  EXPECT_EQ(WindowTextToUtf8("\u0414\u0435\u043A 12\u6708"), "\u0414\u0435\u043A 12\u6708");
  EXPECT_EQ(Utf8ToWindowText("M\u00E4rz"), "M\u00E4rz");
  // 0xE4 would open a three-byte sequence, but 'z' can't continue it; only the bad byte is
  // replaced and 'z' stays.
  EXPECT_EQ(WindowTextToUtf8("a\xE4z"), "a\uFFFDz");         // a code page byte is not UTF-8
  EXPECT_EQ(WindowTextToUtf8("\xE6\x9C"), "\uFFFD\uFFFD");   // cut short
  char32_t codePoint = 0;
  EXPECT_EQ(NextWindowCharacter("\u6708", codePoint), 3u);
  EXPECT_EQ(codePoint, 0x6708u);
}

TEST_F(WindowTextTest, Utf8CutsNeverSplitACharacter) {
  SetWindowTextEncoding(WindowTextEncoding::Utf8);
  const std::string_view text = "\u0414\u0435\u043A";  // two bytes each
  EXPECT_EQ(WindowTextCut(text, 0), 0u);
  EXPECT_EQ(WindowTextCut(text, 3), 2u);
  EXPECT_EQ(WindowTextCut(text, 4), 4u);
  EXPECT_EQ(WindowTextCut(text, 9), 6u);
  EXPECT_EQ(WindowTextCut("12\u6708", 4), 2u);
}

TEST_F(WindowTextTest, CharactersAreCountedInTheTextsOwnEncoding) {
  const std::string_view text = "\u0414e\u6708";  // 2 + 1 + 3 bytes
  EXPECT_EQ(WindowTextLength(text), 6u);
  EXPECT_EQ(WindowTextPrefix(text, 2), 2u);
  SetWindowTextEncoding(WindowTextEncoding::Utf8);
  EXPECT_EQ(WindowTextLength(text), 3u);
  EXPECT_EQ(WindowTextLength("a\xE4z"), 3u);  // a broken sequence is one character
  // Characters go in and bytes come out: two characters take 2 + 1 = 3 bytes, and asking for 9
  // stops at the end, 6.
  for (const auto& [characters, bytes] : {std::pair<size_t, size_t>{0, 0}, {1, 2}, {2, 3}, {3, 6}, {9, 6}})
    EXPECT_EQ(WindowTextPrefix(text, characters), bytes) << characters;
}

}  // namespace
}  // namespace cwrun
