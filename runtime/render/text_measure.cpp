#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <string>
#include <unordered_map>

#include "runtime/base/code_page.h"
#include "runtime/render/render.h"
#include "runtime/render/font_key.h"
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

// Natural sizes measure the same few texts on every open; shaping them again
// each time is most of the cost of an open.
struct MeasuredKey {
  Font font;
  Font windowFont;
  std::string text;
  bool operator==(const MeasuredKey& other) const {
    return text == other.text && SameFace(font, other.font) && SameFace(windowFont, other.windowFont);
  }
};

struct MeasuredHash {
  size_t operator()(const MeasuredKey& key) const {
    return HashCombine(HashCombine(FaceHash(key.font), FaceHash(key.windowFont)), std::hash<std::string>{}(key.text));
  }
};

constexpr size_t kMaxMeasuredTexts = 4096;

TextExtent Measure(const Font& font, const Font& windowFont, std::string_view text) {
  const std::string drawable = Cp1252ToUtf8(text);
  TTF_Font* ttf = OpenFont(font, 1.0);
  if (!ttf)
    return {static_cast<int32_t>(text.size()) * kFallbackCharacterWidth, kFallbackCharacterHeight};
  const DialogUnits units = UnitsAtScaleOne(windowFont);
  int width = 0, height = TTF_FontHeight(ttf);
  if (!drawable.empty() && TTF_SizeUTF8(ttf, drawable.c_str(), &width, &height) != 0) width = 0;
  return {UnitsCovering(width, units.x), UnitsCovering(height, units.y)};
}

}  // namespace

TextExtent MeasureText(const Font& font, const Font& windowFont, std::string_view text) {
  static std::unordered_map<MeasuredKey, TextExtent, MeasuredHash> measured;
  MeasuredKey key{font, windowFont, std::string(text)};
  if (auto found = measured.find(key); found != measured.end()) return found->second;
  const TextExtent extent = Measure(font, windowFont, text);
  if (measured.size() >= kMaxMeasuredTexts) measured.clear();
  measured.emplace(std::move(key), extent);
  return extent;
}

TextExtent NaturalImageSize(const Window& window, const std::string& file) {
  SDL_Surface* image = LoadIconImage(file);
  if (!image) return {};
  const DialogUnits units = UnitsAtScaleOne(window.font);
  return {UnitsCovering(image->w, units.x), UnitsCovering(image->h, units.y)};
}

}  // namespace cwrun
