/*
 * Gives the size of a text or an image in dialog units. Pixel sizes at scale 1 come from the text
 * cache or the loaded image and are divided by the window font's units, rounding up so that the
 * content fits.
 */
#include <cmath>
#include <string>

#include "runtime/base/window_text.h"
#include "runtime/render/icons.h"
#include "runtime/render/render.h"
#include "runtime/render/text_cache.h"
#include "runtime/render/units.h"

namespace cwrun {
namespace {

// Without a font file a character is taken as 4 by 8 units.
constexpr int32_t kFallbackCharacterWidth = 4;
constexpr int32_t kFallbackCharacterHeight = 8;

// At 1.5 pixels a unit, 13 pixels take 9 units; the small subtraction keeps a quotient a hair
// above 8 from becoming 9.
int32_t UnitsCovering(int pixels, double unitSize) {
  return static_cast<int32_t>(std::ceil(pixels / unitSize - 1e-9));
}

}  // namespace

TextExtent MeasureText(const Font& font, const Font& windowFont, std::string_view text) {
  const MeasuredText measured = MeasuredTextOf(font, text);
  if (!measured.hasFont)
    return {static_cast<int32_t>(WindowTextLength(text)) * kFallbackCharacterWidth, kFallbackCharacterHeight};
  // The text may use another font, but units are the window font's.
  const DialogUnits units = UnitsAtScaleOne(windowFont);
  return {UnitsCovering(measured.width, units.x), UnitsCovering(measured.height, units.y)};
}

TextExtent NaturalImageSize(const Font& windowFont, const std::string& file) {
  const PixelBuffer* image = LoadIconImage(file);
  if (!image) return {};
  const DialogUnits units = UnitsAtScaleOne(windowFont);
  return {UnitsCovering(image->width, units.x), UnitsCovering(image->height, units.y)};
}

}  // namespace cwrun
