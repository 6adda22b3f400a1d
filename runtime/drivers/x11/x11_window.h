#pragma once
// The dialog's X window and the properties window managers read of it.
#include <xcb/xcb.h>

#include "runtime/drivers/screen/frame_presenter.h"
#include "runtime/drivers/x11/x11_display.h"

namespace cwrun {

// `corner` is the frame's corner, or with Gravity::Static the window's own,
// so that a dialog centred over its parent stays centred whatever frame the
// window manager draws.
enum class Gravity : uint32_t { NorthWest = 1, Static = 10 };

// An unmapped window of `width` by `height` at `corner`, with its names, class,
// protocols, type, size hints and icon.
xcb_window_t CreateDialogWindow(const X11Display& display, const Window& window, ScreenPoint corner, int width,
                                int height, Gravity gravity = Gravity::NorthWest);
void SetWindowTitles(const X11Display& display, xcb_window_t id, const WindowTitles& titles);
// A dialog is not resized by the user: the size hints fix it, and a new size
// moves both.
void SetFixedSize(const X11Display& display, xcb_window_t id, ScreenPoint corner, int width, int height,
                  Gravity gravity = Gravity::NorthWest);
// Where the window's top-left pixel is on the root window; nullopt when the
// server cannot say.
std::optional<ScreenPoint> OriginOnScreen(X11Display& display, xcb_window_t id);

}  // namespace cwrun
