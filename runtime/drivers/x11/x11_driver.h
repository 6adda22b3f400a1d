#pragma once
// The X11 screen driver: the current window in an X window, its input handed
// to the runtime's input handling.
#include <string>

#include "runtime/windows/driver.h"

namespace cwrun {

// The driver over the one connection; null with the reason when the server
// cannot be reached.
Driver* OpenX11Driver(std::string* reason);
// The render scale the desktop asks for (desktop_scale.h).
double X11DisplayScale();

}  // namespace cwrun
