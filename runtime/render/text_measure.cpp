#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

#include "runtime/dump.h"
#include "runtime/render.h"
#include "runtime/render/fonts.h"
#include "runtime/render/icons.h"
#include "runtime/render/units.h"

namespace cwrun {
namespace {

// Without a font file a character is taken as 4 by 8 units.
constexpr int32_t kFallbackCharacterWidth = 4;
constexpr int32_t kFallbackCharacterHeight = 8;

int32_t UnitsCovering(int pixels, double unitSize) {
  return static_cast<int32_t>(std::ceil(pixels / unitSize - 1e-9));
}

}  // namespace

TextExtent MeasureText(const Font& font, const Font& windowFont, std::string_view text) {
  const std::string drawable = Cp1252ToUtf8(text);
  TTF_Font* ttf = OpenFont(font, 1.0);
  if (!ttf)
    return {static_cast<int32_t>(text.size()) * kFallbackCharacterWidth, kFallbackCharacterHeight};
  const DialogUnits units = UnitsAtScaleOne(windowFont);
  int width = 0, height = TTF_FontHeight(ttf);
  if (!drawable.empty() && TTF_SizeUTF8(ttf, drawable.c_str(), &width, &height) != 0) width = 0;
  return {UnitsCovering(width, units.x), UnitsCovering(height, units.y)};
}

TextExtent NaturalImageSize(const Window& window, const std::string& file) {
  SDL_Surface* image = LoadIconImage(file);
  if (!image) return {};
  const DialogUnits units = UnitsAtScaleOne(window.font);
  return {UnitsCovering(image->w, units.x), UnitsCovering(image->h, units.y)};
}

}  // namespace cwrun
