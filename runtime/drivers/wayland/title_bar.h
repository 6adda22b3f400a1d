#pragma once
// The title bar the window draws itself where the compositor draws none
// (compositors without xdg-decoration, GNOME's among them): the title, and a
// close box that makes a close request. Dragging the bar moves the window.
#include <string_view>

#include "runtime/render/render.h"

namespace cwrun::wayland {

// Logical pixels, times the drawing scale in the window's pixels.
inline constexpr int kTitleBarHeight = 24;
inline constexpr int kCloseBoxWidth = 18, kCloseBoxHeight = 16, kCloseBoxMargin = 4;

enum class BarPart { Content, Bar, CloseBox };

// Which part of the window (its pixels, bar included) holds the point.
BarPart BarPartAt(int frameWidth, int scale, double x, double y);

// The frame below a title bar of `title`, all drawn at `scale`.
PixelBuffer WithTitleBar(const PixelBuffer& frame, std::string_view title, int scale);

}  // namespace cwrun::wayland
