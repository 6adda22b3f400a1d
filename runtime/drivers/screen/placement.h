#pragma once
// Where the SDL window opens: at the definition's position when the whole
// window fits there inside the display's usable area, else moved inside it.
#include <cstdint>
#include <optional>

#include "runtime/render/render.h"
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

struct ScreenPoint {
  int x = 0, y = 0;
};

// The top-left corner for a window of `width` by `height` pixels whose
// definition places it at (window.x, window.y) dialog units of `unitX` by
// `unitY` pixels, on the display that holds that point (else the first).
ScreenPoint PlaceOnDisplay(const Window& window, double unitX, double unitY, int width, int height);

// The size of the usable area of that display; empty when it gives none.
PixelSize UsableSizeOf(const Window& window, double unitX, double unitY);

}  // namespace cwrun
