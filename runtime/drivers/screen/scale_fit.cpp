#include "runtime/drivers/screen/scale_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace cwrun {
namespace {

bool Fits(PixelSize size, PixelSize usable) { return size.width <= usable.width && size.height <= usable.height; }

// The scale asked for when a window last had to be made smaller, and the one
// it got: a later window that fits starts again from what was asked.
struct Lowered {
  double asked = 0, chosen = 0;
};
Lowered gLowered;
ScaleOrigin gOrigin = ScaleOrigin::Desktop;

}  // namespace

void SetScaleOrigin(ScaleOrigin origin) { gOrigin = origin; }

int FittingScale(PixelSize atOne, PixelSize usable, int requested) {
  int scale = std::max(1, requested);
  while (scale > 1 && !Fits({atOne.width * scale, atOne.height * scale}, usable)) --scale;
  return scale;
}

void FitRenderScale(const Window& window, PixelSize usable, PixelSize screen) {
  if (usable.width <= 0 || usable.height <= 0) return;
  const double requested = gLowered.chosen == RenderScale() ? gLowered.asked : RenderScale();
  SetRenderScale(requested);
  if (Fits(RenderedSize(window), usable)) return;
  SetRenderScale(1);
  // An area too small for the window at any scale says nothing of the scale;
  // the screen, on which the window is then kept, does.
  if (!Fits(RenderedSize(window), usable) && screen.width > 0 && screen.height > 0) {
    usable = screen;
    SetRenderScale(requested);
    if (Fits(RenderedSize(window), usable)) return;
    SetRenderScale(1);
  }
  int scale = FittingScale(RenderedSize(window), usable, static_cast<int>(std::floor(requested)));
  SetRenderScale(scale);
  // Text sizes round at each scale, so a window can come out a pixel larger
  // than the scale times its size at scale 1.
  while (scale > 1 && !Fits(RenderedSize(window), usable)) SetRenderScale(--scale);
  gLowered = {requested, static_cast<double>(scale)};
  if (scale == requested || gOrigin != ScaleOrigin::User) return;
  std::fprintf(stderr, "veldrin: scale %g does not fit the screen (%dx%d); using %d\n", requested, usable.width,
               usable.height, scale);
}

}  // namespace cwrun
