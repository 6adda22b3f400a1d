// Texts drawn again come out as they did the first time, each in its own
// font, scale and colour.
#include <gtest/gtest.h>

#include "runtime/render/text_draw.h"

namespace cwrun::testing {
namespace {

Font Arial(int points) {
  Font font;
  font.points = points;
  return font;
}

std::vector<uint32_t> Drawn(const Font& font, double scale, std::string_view text, uint32_t colour,
                            Rect* covered = nullptr) {
  PixelBuffer buffer{120, 40, std::vector<uint32_t>(120 * 40, kWhite)};
  Canvas canvas(buffer);
  const Rect box{2, 2, 110, 30};
  const Rect placed = DrawText(canvas, font, scale, text, box, {}, colour);
  if (covered) *covered = placed;
  return buffer.pixels;
}

TEST(TextCacheTest, ATextDrawnAgainIsTheSame) {
  const auto first = Drawn(Arial(9), 1.0, "Wednesday", kBlack);
  EXPECT_NE(first, std::vector<uint32_t>(first.size(), kWhite));
  EXPECT_EQ(Drawn(Arial(9), 1.0, "Wednesday", kBlack), first);
}

TEST(TextCacheTest, FontsScalesAndColoursAreDrawnApart) {
  const auto black = Drawn(Arial(9), 1.0, "Wednesday", kBlack);
  const auto red = Drawn(Arial(9), 1.0, "Wednesday", Rgb(255, 0, 0));
  EXPECT_NE(red, black);
  Rect small, large, scaled;
  const auto nine = Drawn(Arial(9), 1.0, "Wed", kBlack, &small);
  Drawn(Arial(14), 1.0, "Wed", kBlack, &large);
  Drawn(Arial(9), 2.0, "Wed", kBlack, &scaled);
  EXPECT_GT(large.width, small.width);
  EXPECT_GT(scaled.width, small.width);
  // And each is still what it was once the others were drawn.
  EXPECT_EQ(Drawn(Arial(9), 1.0, "Wednesday", kBlack), black);
  EXPECT_EQ(Drawn(Arial(9), 1.0, "Wed", kBlack), nine);
  const Rect placed = PlaceText(Arial(9), 1.0, "Wed", {2, 2, 110, 30}, {});
  EXPECT_EQ(placed.width, small.width);
  EXPECT_EQ(placed.height, small.height);
}

TEST(TextCacheTest, BlankTextsAndEmptyBoxesDrawNothing) {
  Rect covered;
  const auto blank = Drawn(Arial(9), 1.0, "   ", kBlack, &covered);
  EXPECT_EQ(blank, std::vector<uint32_t>(blank.size(), kWhite));
  EXPECT_EQ(covered.width, 0);
  EXPECT_EQ(PlaceText(Arial(9), 1.0, "Wed", {2, 2, 0, 30}, {}).width, 0);
  EXPECT_GT(PlaceText(Arial(9), 1.0, "Wed", {2, 2, 10, 30}, {}).width, 0);
}

// More texts than are kept: the first ones are drawn again the same.
TEST(TextCacheTest, TextsGivenUpAreDrawnAgainTheSame) {
  const auto first = Drawn(Arial(9), 1.0, "Day 0", kBlack);
  for (int i = 1; i < 600; ++i) Drawn(Arial(9), 1.0, "Day " + std::to_string(i), kBlack);
  EXPECT_EQ(Drawn(Arial(9), 1.0, "Day 0", kBlack), first);
}

}  // namespace
}  // namespace cwrun::testing
