#include "host/screen.h"

#include <cstdlib>
#include <string>

#include "runtime/screen/screen_driver.h"

namespace veldrin_host {
namespace {

std::string Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr ? value : "";
}

constexpr const char* kUseEvents = "; use --events SCRIPT to run the dialog without a screen";

// Left to itself SDL falls back to an off-screen driver when the named display
// cannot be opened, and the dialog would wait, unseen, for input that never
// comes. Only the displays that are named may serve, unless the user chose.
void KeepToNamedDisplays(bool x11, bool wayland) {
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) return;
  const char* drivers = x11 && wayland ? "x11,wayland" : x11 ? "x11" : "wayland";
  setenv("SDL_VIDEODRIVER", drivers, 1);
}

}  // namespace

cwrun::Result<cwrun::Driver*> OpenScreen() {
  const std::string x11 = Named("DISPLAY");
  const std::string wayland = Named("WAYLAND_DISPLAY");
  if (x11.empty() && wayland.empty()) {
    return cwrun::Failure(std::string("no display: DISPLAY and WAYLAND_DISPLAY are unset") + kUseEvents);
  }
  KeepToNamedDisplays(!x11.empty(), !wayland.empty());
  auto driver = cwrun::OpenScreenDriver();
  if (!driver) {
    const std::string named = !x11.empty() ? "DISPLAY=" + x11 : "WAYLAND_DISPLAY=" + wayland;
    return cwrun::Failure(driver.Reason() + " (" + named + ")" + kUseEvents);
  }
  return driver.Value();
}

double ScreenScale() { return cwrun::DisplayScale(); }

}  // namespace veldrin_host
