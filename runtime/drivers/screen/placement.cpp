#include "runtime/drivers/screen/placement.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace cwrun {
namespace {

std::optional<int> DefinedPixels(int32_t units, double unitSize) {
  if (units == kNotGiven) return std::nullopt;
  return static_cast<int>(std::lround(units * unitSize));
}

int DisplayHolding(std::optional<int> x, std::optional<int> y) {
  const SDL_Point point{x.value_or(0), y.value_or(0)};
  for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_PointInRect(&point, &bounds)) return display;
  }
  return 0;
}

bool UsableBounds(std::optional<int> x, std::optional<int> y, SDL_Rect& usable) {
  return SDL_GetDisplayUsableBounds(DisplayHolding(x, y), &usable) == 0;
}

}  // namespace

int PlaceAlong(std::optional<int> defined, int length, ScreenSpan usable) {
  if (length >= usable.length) return usable.start;
  const int last = usable.start + usable.length - length;
  if (!defined) return usable.start + (usable.length - length) / 2;
  return std::clamp(*defined, usable.start, last);
}

ScreenPoint PlaceOnDisplay(const Window& window, double unitX, double unitY, int width, int height) {
  const std::optional<int> x = DefinedPixels(window.x, unitX), y = DefinedPixels(window.y, unitY);
  SDL_Rect usable;
  if (!UsableBounds(x, y, usable)) {
    // No area to keep to: SDL places what the definition leaves open.
    return {x.value_or(SDL_WINDOWPOS_CENTERED), y.value_or(SDL_WINDOWPOS_CENTERED)};
  }
  return {PlaceAlong(x, width, {usable.x, usable.w}), PlaceAlong(y, height, {usable.y, usable.h})};
}

PixelSize UsableSizeOf(const Window& window, double unitX, double unitY) {
  SDL_Rect usable;
  if (!UsableBounds(DefinedPixels(window.x, unitX), DefinedPixels(window.y, unitY), usable)) return {};
  return {usable.w, usable.h};
}

}  // namespace cwrun
