#pragma once
// The Wayland screen driver: the current window as an xdg-shell toplevel, its
// input handed to the runtime's input handling.
#include <string>

#include "runtime/windows/driver.h"

namespace cwrun {

// The driver over the one connection; null with the reason when no
// compositor serves.
Driver* OpenWaylandDriver(std::string* reason);
// The largest whole scale of the compositor's outputs.
double WaylandDisplayScale();

}  // namespace cwrun
