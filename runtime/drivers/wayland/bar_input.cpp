/*
 * Turns a surface point into window pixels and dialog units, then judges left-button presses and
 * releases by the bar part under them, with BarButton carrying a close-box press over to its
 * release.
 */
#include "runtime/drivers/wayland/bar_input.h"

#include <utility>

namespace cwrun::wayland {

WindowPoint PointInWindow(const SurfaceLayout& layout, double logicalX, double logicalY) {
  WindowPoint point;
  point.pixelX = logicalX * layout.pixelsPerLogical;
  point.pixelY = logicalY * layout.pixelsPerLogical;
  point.part = layout.ownBar ? BarPartAt(layout.frameWidth, layout.barScale, point.pixelX, point.pixelY)
                             : BarPart::Content;
  // With an own bar at scale 2 the content starts 2 * kTitleBarHeight pixels down, so unitsY comes
  // out negative for points on the bar.
  const double contentTop = layout.ownBar ? kTitleBarHeight * layout.barScale : 0;
  point.unitsX = point.pixelX / layout.units.x;
  point.unitsY = (point.pixelY - contentTop) / layout.units.y;
  return point;
}

BarAction BarPress(BarButton& button, BarPart part) {
  switch (part) {
    case BarPart::CloseBox:
      button.closeBoxPressed = true;
      return BarAction::Held;
    case BarPart::Bar:
      return BarAction::Move;
    case BarPart::Content:
      return BarAction::Content;
  }
  return BarAction::Content;
}

BarAction BarRelease(BarButton& button, BarPart part) {
  // The release belongs to the press that began on the close box, wherever it is.
  if (!std::exchange(button.closeBoxPressed, false)) return BarAction::Content;
  // Sliding off the box before the release gives up the close; the flag is already cleared, so the
  // next release counts as content.
  return part == BarPart::CloseBox ? BarAction::Close : BarAction::Held;
}

}  // namespace cwrun::wayland
