// Measured texts and dialog units are kept per font: the same text or window
// font asked for again in another font is measured in that font.
#include <gtest/gtest.h>

#include "runtime/render/render.h"

namespace cwrun::testing {
namespace {

Font FontOf(std::string face, int points, int weight) {
  Font font;
  font.face = std::move(face);
  font.points = points;
  font.weight = weight;
  return font;
}

TEST(MeasureCacheTest, ATextMeasuredInTwoFontsHasTwoExtents) {
  const Font window = FontOf("Arial", 9, 400);
  const Font small = FontOf("Arial", 9, 400), large = FontOf("Arial", 24, 400);
  const TextExtent first = MeasureText(small, window, "Wednesday");
  const TextExtent second = MeasureText(large, window, "Wednesday");
  EXPECT_GT(second.width, first.width);
  EXPECT_GT(second.height, first.height);
  // Asked again, in either order, each font keeps its own extent.
  EXPECT_EQ(MeasureText(small, window, "Wednesday").width, first.width);
  EXPECT_EQ(MeasureText(large, window, "Wednesday").width, second.width);
  // The same text against a larger window font covers fewer units.
  const TextExtent inLargeUnits = MeasureText(small, large, "Wednesday");
  EXPECT_LT(inLargeUnits.width, first.width);
  // A different text in the same font is measured for itself.
  EXPECT_LT(MeasureText(small, window, "Wed").width, first.width);
}

TEST(MeasureCacheTest, WindowsOfTwoFontsHaveTheirOwnUnits) {
  Window small, large;
  small.font = FontOf("Arial", 9, 400);
  large.font = FontOf("Arial", 24, 400);
  const DialogUnits smallUnits = DialogUnitsOf(small);
  const DialogUnits largeUnits = DialogUnitsOf(large);
  EXPECT_GT(largeUnits.x, smallUnits.x);
  EXPECT_GT(largeUnits.y, smallUnits.y);
  EXPECT_EQ(DialogUnitsOf(small).x, smallUnits.x);
  Window bold = small;
  bold.font.weight = 700;
  EXPECT_GE(DialogUnitsOf(bold).x, smallUnits.x);
  EXPECT_EQ(DialogUnitsOf(small).x, smallUnits.x);
}

}  // namespace
}  // namespace cwrun::testing
