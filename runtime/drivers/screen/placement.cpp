#include "runtime/drivers/screen/placement.h"

#include <algorithm>
#include <cmath>

namespace cwrun {
namespace {

std::optional<int> DefinedPixels(int32_t units, double unitSize) {
  if (units == kNotGiven) return std::nullopt;
  return static_cast<int>(std::lround(units * unitSize));
}

bool Holds(const ScreenRect& rect, int x, int y) {
  return x >= rect.x && y >= rect.y && x < rect.x + rect.width && y < rect.y + rect.height;
}

ScreenRect Intersection(const ScreenRect& a, const ScreenRect& b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace

int PlaceAlong(std::optional<int> defined, int length, ScreenSpan usable) {
  if (length >= usable.length) return usable.start;
  const int last = usable.start + usable.length - length;
  if (!defined) return usable.start + (usable.length - length) / 2;
  return std::clamp(*defined, usable.start, last);
}

ScreenRect UsableAreaAt(const DesktopLayout& layout, int x, int y) {
  ScreenRect output = layout.outputs.empty() ? layout.screen : layout.outputs.front();
  for (const ScreenRect& candidate : layout.outputs)
    if (Holds(candidate, x, y)) output = candidate;
  if (!layout.workArea) return output;
  const ScreenRect usable = Intersection(output, *layout.workArea);
  // A work area that misses the output says nothing of it.
  return usable.width > 0 && usable.height > 0 ? usable : output;
}

ScreenRect UsableAreaFor(const Window& window, double unitX, double unitY, const DesktopLayout& layout) {
  return UsableAreaAt(layout, DefinedPixels(window.x, unitX).value_or(0), DefinedPixels(window.y, unitY).value_or(0));
}

ScreenPoint PlaceOnDisplay(const Window& window, double unitX, double unitY, int width, int height,
                           const DesktopLayout& layout) {
  const std::optional<int> x = DefinedPixels(window.x, unitX), y = DefinedPixels(window.y, unitY);
  const ScreenRect usable = UsableAreaFor(window, unitX, unitY, layout);
  return {PlaceAlong(x, width, {usable.x, usable.width}), PlaceAlong(y, height, {usable.y, usable.height})};
}

}  // namespace cwrun

namespace cwrun {

ScreenPoint PlaceOverParent(const ScreenRect& parent, int width, int height, const DesktopLayout& layout) {
  const int64_t centreX = int64_t{parent.x} + parent.width / 2, centreY = int64_t{parent.y} + parent.height / 2;
  const auto clampToInt = [](int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); };
  const ScreenRect usable = UsableAreaAt(layout, clampToInt(centreX), clampToInt(centreY));
  return {PlaceAlong(clampToInt(centreX - width / 2), width, {usable.x, usable.width}),
          PlaceAlong(clampToInt(centreY - height / 2), height, {usable.y, usable.height})};
}

}  // namespace cwrun
