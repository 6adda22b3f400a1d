#pragma once
// The screen driver: the current window in a real SDL window on the display,
// its input handed to the runtime's input handling.
#include <cstdio>

#include "runtime/windows/driver.h"
#include "runtime/base/result.h"

namespace cwrun {

// True when DISPLAY or WAYLAND_DISPLAY names a display.
bool DisplayNamed();

// The one screen driver of the process (SDL has one video subsystem); it lives
// until the process ends. Fails, saying why, when there is no display.
Result<Driver*> OpenScreenDriver();

// Pixels per dialog-unit pixel that suit the desktop (desktop_scale.h): a
// whole render scale, 1 when neither the desktop nor the display says.
double DisplayScale();

// Where the window's top-left pixel is on the display, while the screen shows
// that window; false otherwise.
bool ScreenOriginOf(const Window& window, int& x, int& y);

// Once the first frame is on the screen, one line with the wall-clock time in
// nanoseconds is written here; $VELDRIN_FIRST_FRAME_FD names a descriptor for
// the same line. Null: no report.
void SetFirstFrameReport(std::FILE* out);

}  // namespace cwrun
