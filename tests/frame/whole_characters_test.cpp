// A fixed text filled from a UTF-8 window text keeps whole characters: the
// calendar's record keeps what of a long caption fits its 20 bytes.
#include "frame/whole_characters.h"

#include <gtest/gtest.h>

namespace veldrin {
namespace {

class WholeCharacters : public ::testing::Test {
 protected:
  void TearDown() override { cwrun::SetWindowTextEncoding(cwrun::WindowTextEncoding::Cp1252); }
};

TEST_F(WholeCharacters, AUtfEightTextIsCutBeforeTheCharacterThatDoesNotFit) {
  cwrun::SetWindowTextEncoding(cwrun::WindowTextEncoding::Utf8);
  const std::string september = "Сентябрь 2026";  // 21 bytes
  cwrun::FixedText<20> twenty;
  AssignWholeCharacters(twenty, september);
  EXPECT_EQ(twenty.View(), "Сентябрь 202");
  cwrun::FixedText<16> sixteen;
  AssignWholeCharacters(sixteen, september);
  EXPECT_EQ(sixteen.View(), "Сентябрь");
  cwrun::FixedText<15> fifteen;  // one byte short of the soft sign: a blank in its place
  AssignWholeCharacters(fifteen, september);
  EXPECT_EQ(fifteen.View(), "Сентябр ");
  cwrun::FixedText<80> wide;
  AssignWholeCharacters(wide, september);
  EXPECT_EQ(wide.Trimmed(), september);
}

TEST_F(WholeCharacters, CodePageTextsAreCutByTheByte) {
  cwrun::FixedText<3> three;
  AssignWholeCharacters(three, "\xE9t\xE9 2026");
  EXPECT_EQ(three.View(), "\xE9t\xE9");
}

}  // namespace
}  // namespace veldrin
