#pragma once
// The screen for a run without --events.
#include "runtime/windows/driver.h"
#include "runtime/base/result.h"

namespace veldrin_host {

// A driver that shows the dialog in a window on the display, or why there is none.
cwrun::Result<cwrun::Driver*> OpenScreen();

// The pixel scale that suits the display, for a run without --scale.
double ScreenScale();

}  // namespace veldrin_host
