#pragma once
// A small X client of the tests' own, speaking to the session's server as a
// window manager or a screenshot tool would.
#include <optional>
#include <string>

#include "runtime/render/render.h"

namespace screen_test {

// What the server shows of a mapped window, as the renderer's pixels
// (opaque); empty when the window cannot be read.
cwrun::PixelBuffer WindowPixels(const std::string& display, unsigned long window);

// Sends WM_DELETE_WINDOW, as a window manager's close box does.
bool SendCloseRequest(const std::string& display, unsigned long window);

// Sends _NET_WM_PING and waits up to `timeoutMs` for the answer on the root
// window; true when the window answered with the same timestamp.
bool PingAnswered(const std::string& display, unsigned long window, int timeoutMs);

}  // namespace screen_test
