#include "runtime/drivers/screen/placement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cwrun {
namespace {

// The server's numbers can be anything: every sum of them is taken in 64 bits.
using Wide = int64_t;

int Narrowed(Wide value) {
  return static_cast<int>(std::clamp<Wide>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool HasArea(const ScreenRect& rect) { return rect.width > 0 && rect.height > 0; }

std::optional<int> DefinedPixels(int32_t units, double unitSize) {
  if (units == kNotGiven) return std::nullopt;
  const double pixels = std::round(units * unitSize);
  if (!std::isfinite(pixels)) return std::nullopt;
  return Narrowed(static_cast<Wide>(std::clamp<double>(pixels, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max())));
}

bool Holds(const ScreenRect& rect, int x, int y) {
  return x >= rect.x && y >= rect.y && Wide{x} - rect.x < rect.width && Wide{y} - rect.y < rect.height;
}

// Empty (no width or height) when the two do not meet.
ScreenRect Intersection(const ScreenRect& a, const ScreenRect& b) {
  const Wide left = std::max<Wide>(a.x, b.x), top = std::max<Wide>(a.y, b.y);
  const Wide right = std::min(Wide{a.x} + std::max(0, a.width), Wide{b.x} + std::max(0, b.width));
  const Wide bottom = std::min(Wide{a.y} + std::max(0, a.height), Wide{b.y} + std::max(0, b.height));
  if (right <= left || bottom <= top) return {Narrowed(left), Narrowed(top), 0, 0};
  return {Narrowed(left), Narrowed(top), Narrowed(right - left), Narrowed(bottom - top)};
}

// The whole screen; where the server gave no size, what its outputs cover.
std::optional<ScreenRect> ScreenBounds(const DesktopLayout& layout) {
  if (HasArea(layout.screen)) return layout.screen;
  std::optional<ScreenRect> bounds;
  Wide left = 0, top = 0, right = 0, bottom = 0;
  for (const ScreenRect& output : layout.outputs) {
    if (!HasArea(output)) continue;
    const Wide outputRight = Wide{output.x} + output.width, outputBottom = Wide{output.y} + output.height;
    left = bounds ? std::min<Wide>(left, output.x) : output.x;
    top = bounds ? std::min<Wide>(top, output.y) : output.y;
    right = bounds ? std::max(right, outputRight) : outputRight;
    bottom = bounds ? std::max(bottom, outputBottom) : outputBottom;
    bounds = ScreenRect{Narrowed(left), Narrowed(top), Narrowed(right - left), Narrowed(bottom - top)};
  }
  return bounds;
}

// What of `rect` lies on the screen; the screen itself when nothing does.
ScreenRect OnScreen(const ScreenRect& rect, const std::optional<ScreenRect>& screen) {
  if (!screen) return rect;
  const ScreenRect clipped = Intersection(rect, *screen);
  return HasArea(clipped) ? clipped : *screen;
}

// The output that holds the point (else the first), on the screen.
ScreenRect OutputAt(const DesktopLayout& layout, const std::optional<ScreenRect>& screen, int x, int y) {
  ScreenRect output = layout.outputs.empty() ? layout.screen : layout.outputs.front();
  for (const ScreenRect& candidate : layout.outputs)
    if (Holds(candidate, x, y)) output = candidate;
  return OnScreen(output, screen);
}

ScreenRect UsableWithin(const ScreenRect& output, const DesktopLayout& layout) {
  if (!layout.workArea) return output;
  const ScreenRect usable = Intersection(output, *layout.workArea);
  // A work area that misses the output says nothing of it.
  return HasArea(usable) ? usable : output;
}

// Along one axis: placed in the first span (the usable area), then moved as
// little as keeps it whole in the first span that can hold it at all.
int PlaceInFirstFitting(std::optional<int> defined, int length, std::initializer_list<ScreenSpan> spans) {
  const Wide start = PlaceAlong(defined, length, *spans.begin());
  for (const ScreenSpan& span : spans)
    if (length <= span.length) return Narrowed(std::clamp<Wide>(start, span.start, Wide{span.start} + span.length - length));
  return (spans.end() - 1)->start;
}

// At the corner asked for, inside the usable area of the output that holds
// the point; a window larger than that area stays whole on its output, else
// on the screen.
ScreenPoint PlaceNear(std::optional<int> x, std::optional<int> y, int pointX, int pointY, int width, int height,
                      const DesktopLayout& layout) {
  const std::optional<ScreenRect> screenBounds = ScreenBounds(layout);
  const ScreenRect output = OutputAt(layout, screenBounds, pointX, pointY);
  const ScreenRect usable = UsableWithin(output, layout);
  const ScreenRect screen = screenBounds.value_or(output);
  return {PlaceInFirstFitting(x, width, {{usable.x, usable.width}, {output.x, output.width}, {screen.x, screen.width}}),
          PlaceInFirstFitting(y, height,
                              {{usable.y, usable.height}, {output.y, output.height}, {screen.y, screen.height}})};
}

}  // namespace

int PlaceAlong(std::optional<int> defined, int length, ScreenSpan usable) {
  if (length >= usable.length) return usable.start;
  const Wide last = Wide{usable.start} + usable.length - length;
  if (!defined) return Narrowed(usable.start + (Wide{usable.length} - length) / 2);
  return Narrowed(std::clamp<Wide>(*defined, usable.start, last));
}

ScreenRect UsableAreaAt(const DesktopLayout& layout, int x, int y) {
  const std::optional<ScreenRect> screen = ScreenBounds(layout);
  return UsableWithin(OutputAt(layout, screen, x, y), layout);
}

ScreenRect UsableAreaFor(const Window& window, double unitX, double unitY, const DesktopLayout& layout) {
  // A coordinate not given counts as 0 only for picking the output; PlaceOnDisplay still centres
  // along that axis.
  return UsableAreaAt(layout, DefinedPixels(window.x, unitX).value_or(0), DefinedPixels(window.y, unitY).value_or(0));
}

ScreenPoint PlaceOnDisplay(const Window& window, double unitX, double unitY, int width, int height,
                           const DesktopLayout& layout) {
  const std::optional<int> x = DefinedPixels(window.x, unitX), y = DefinedPixels(window.y, unitY);
  return PlaceNear(x, y, x.value_or(0), y.value_or(0), width, height, layout);
}

ScreenPoint PlaceOverParent(const ScreenRect& parent, int width, int height, const DesktopLayout& layout) {
  const Wide centreX = Wide{parent.x} + parent.width / 2, centreY = Wide{parent.y} + parent.height / 2;
  return PlaceNear(Narrowed(centreX - width / 2), Narrowed(centreY - height / 2), Narrowed(centreX),
                   Narrowed(centreY), width, height, layout);
}

}  // namespace cwrun
