#pragma once
#include <string>

#include "runtime/windows/window_model.h"

namespace cwrun {

// One line of JSON: title, status, focus, controls [{n, kind, visible, enabled,
// x, y, w, h, text, colour, mark}]. Texts are converted from code page 1252.
std::string DumpWindow(const Window& window);

}  // namespace cwrun
