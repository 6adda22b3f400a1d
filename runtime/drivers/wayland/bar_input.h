#pragma once
// The pointer over a window that may draw its own title bar: where a point of
// the surface falls, and what the left button does on the bar.
#include "runtime/drivers/wayland/title_bar.h"
#include "runtime/render/render.h"

namespace cwrun::wayland {

// How the surface shows the window.
struct SurfaceLayout {
  double pixelsPerLogical = 1.0;  // window pixels per logical pixel of the surface
  int frameWidth = 0;             // the dialog's width in window pixels
  int barScale = 1;               // the scale of the bar drawn here
  bool ownBar = false;            // the window draws its title bar (the compositor draws none)
  DialogUnits units;              // window pixels per dialog unit
};

struct WindowPoint {
  BarPart part = BarPart::Content;
  double pixelX = 0, pixelY = 0;  // in the window's pixels, bar included
  double unitsX = 0, unitsY = 0;  // in the dialog's units, from the top of the dialog below the bar
};

// A point of the surface in logical pixels, in the window.
WindowPoint PointInWindow(const SurfaceLayout& layout, double logicalX, double logicalY);

enum class BarAction {
  Content,  // the dialog's: a press or release for its controls
  Move,     // a press on the bar: the compositor moves the window
  Held,     // a press on the close box, or a release after one elsewhere: nothing yet, or nothing
  Close,    // pressed and released on the close box
};

// Whether the close box was pressed and its release is awaited.
struct BarButton {
  bool closeBoxPressed = false;
};

BarAction BarPress(BarButton& button, BarPart part);
BarAction BarRelease(BarButton& button, BarPart part);

}  // namespace cwrun::wayland
