#include <algorithm>
#include <string_view>

#include "runtime/render/text_cache.h"
#include "runtime/render/units.h"
#include "runtime/windows/text_measurer.h"

namespace cwrun {
namespace {

// The base units of the old system font (6 by 13 pixels), used when no font
// file can be found, so a window still has a size.
constexpr int kFallbackAverageWidth = 6;
constexpr int kFallbackHeight = 13;


double gScale = 1.0;

}  // namespace

void SetRenderScale(double scale) { gScale = scale > 0 && std::isfinite(scale) ? scale : 1.0; }
double RenderScale() { return gScale; }

DialogUnits UnitsAtScaleOne(const Font& windowFont) {
  // The mean of the letters, rounded to the nearest pixel.
  const MeasuredText letters = MeasuredTextOf(windowFont, kAverageLetters);
  int averageWidth = kFallbackAverageWidth, height = kFallbackHeight;
  if (letters.sized && letters.width > 0) {
    const auto count = static_cast<int>(kAverageLetters.size());
    averageWidth = std::max(1, (letters.width + count / 2) / count);
    height = std::max(1, letters.lineHeight);
  }
  return {averageWidth / 4.0, height / 8.0};
}

DialogUnits DialogUnitsOf(const Window& window) {
  const DialogUnits units = UnitsAtScaleOne(window.font);
  return {units.x * gScale, units.y * gScale};
}

}  // namespace cwrun
