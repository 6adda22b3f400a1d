#pragma once
// The screen driver: the current window in a real window on the display,
// served by the window-system module that suits the session (window_system.h),
// loaded only when a screen is asked for.
#include "runtime/base/result.h"
#include "runtime/drivers/screen/first_frame.h"
#include "runtime/windows/driver.h"

namespace cwrun {

// True when the environment names a display of some window system.
bool DisplayNamed();

// The screen driver of the process; it lives until the process ends. Fails,
// saying what was tried, when no window system serves.
Result<Driver*> OpenScreenDriver();

// Pixels per dialog-unit pixel that suit the desktop (desktop_scale.h): a
// whole render scale, 1 when neither the desktop nor the display says.
double DisplayScale();

}  // namespace cwrun
