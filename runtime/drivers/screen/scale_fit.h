#pragma once
// A window opens inside the usable area of its screen: a render scale that
// would make it larger is lowered to the largest that fits. The same for
// every window system; the driver says what the usable area is.
#include "runtime/render/render.h"
#include "runtime/windows/window_model.h"

namespace cwrun {

// The largest whole scale from 1 up to `requested` at which a window of
// `atOne` pixels at scale 1 fits in `usable`; 1 when even that does not fit.
int FittingScale(PixelSize atOne, PixelSize usable, int requested);

// Who chose the render scale: a scale the user gave that must be lowered is
// worth a line, one the desktop asked for is lowered quietly.
enum class ScaleOrigin { Desktop, User };
void SetScaleOrigin(ScaleOrigin origin);  // default Desktop

// Lowers the render scale until `window` fits in `usable`, saying so in one
// line on standard error when the user gave it; leaves it alone when the
// window fits already or no area is known (empty). A later window that fits
// at the scale first asked for gets that scale back. Where the window does
// not fit `usable` even at scale 1, it is fitted to `screen` instead (when
// known: not empty).
void FitRenderScale(const Window& window, PixelSize usable, PixelSize screen = {});

}  // namespace cwrun
