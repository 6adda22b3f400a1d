#pragma once
// A dialog that belongs to a window of its host: placed over it, kept above
// it by the window manager, and with no task-bar entry of its own.
#include <xcb/xcb.h>

#include "runtime/base/result.h"
#include "runtime/drivers/screen/placement.h"
#include "runtime/drivers/x11/x11_display.h"

namespace cwrun {

// Where the parent stands on the screen; an error when no such window exists.
Result<ScreenRect> ParentRectangle(X11Display& display, xcb_window_t parent);

// WM_TRANSIENT_FOR the parent and the modal state, set before the window is mapped.
void TieToParent(const X11Display& display, xcb_window_t id, xcb_window_t parent);

}  // namespace cwrun
