#pragma once
// Where a window opens: at the definition's position when the whole window
// fits there inside the usable area of the output that holds that point,
// else moved inside it; a window larger than that area is kept whole on its
// output, else on the screen. Whatever the server says, on the screen.
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/windows/window_model.h"

namespace cwrun {

// One axis of the usable area, in screen pixels.
struct ScreenSpan {
  int start = 0, length = 0;
};

// The window's start along one axis: `defined` when [defined, defined + length)
// lies in the span; else as little moved as puts it inside; centred when
// nothing is defined; at the span's start when the window is the larger.
int PlaceAlong(std::optional<int> defined, int length, ScreenSpan usable);

struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// What the display server tells of the desktop: its outputs (monitors), and
// the area that panels leave free, which spans every output.
struct DesktopLayout {
  std::vector<ScreenRect> outputs;  // empty: unknown
  std::optional<ScreenRect> workArea;
  ScreenRect screen;                // the whole screen, when nothing else is known
};

// The usable part of the output that holds the point (else the first output):
// the output within the work area, both cut to the screen.
ScreenRect UsableAreaAt(const DesktopLayout& layout, int x, int y);

// The usable area for a window whose definition places it at (window.x,
// window.y) dialog units of `unitX` by `unitY` pixels.
ScreenRect UsableAreaFor(const Window& window, double unitX, double unitY, const DesktopLayout& layout);

// The top-left corner for a window of `width` by `height` pixels whose
// definition places it at (window.x, window.y) dialog units of `unitX` by
// `unitY` pixels.
ScreenPoint PlaceOnDisplay(const Window& window, double unitX, double unitY, int width, int height,
                           const DesktopLayout& layout);

// The top-left corner for a window of `width` by `height` pixels centred over
// its parent, kept inside the usable area of the output under the parent's
// centre as a window placed by its definition is.
ScreenPoint PlaceOverParent(const ScreenRect& parent, int width, int height, const DesktopLayout& layout);

}  // namespace cwrun
