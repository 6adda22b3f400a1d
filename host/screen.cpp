#include "host/screen.h"

#include <cstdlib>
#include <string>

#include "runtime/drivers/screen/cancel_wake.h"
#include "runtime/drivers/screen/screen_driver.h"
#include "runtime/drivers/screen/window_system_choice.h"

namespace veldrin_host {
namespace {

std::string Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr ? value : "";
}

constexpr const char* kUseEvents = "; use --events SCRIPT to run the dialog without a screen";

}  // namespace

cwrun::Result<cwrun::Driver*> OpenScreen(const std::optional<std::string>& windowSystem) {
  if (windowSystem) {
    // Checked here, so that a refusal names the option the user gave.
    cwrun::WindowSystemEnvironment environment = cwrun::ReadWindowSystemEnvironment();
    environment.forced = *windowSystem;
    if (auto choices = cwrun::ChooseWindowSystems(environment, "--window-system " + *windowSystem); !choices)
      return cwrun::Failure(choices.Reason() + kUseEvents);
    // The runtime reads the choice where every host can set it.
    setenv(cwrun::kWindowSystemVariable, windowSystem->c_str(), 1);
  }
  const std::string x11 = Named("DISPLAY");
  const std::string wayland = Named("WAYLAND_DISPLAY");
  // A compositor's socket in XDG_RUNTIME_DIR names one too.
  if (x11.empty() && wayland.empty() && !cwrun::DisplayNamed()) {
    return cwrun::Failure(std::string("no display: DISPLAY and WAYLAND_DISPLAY are unset") + kUseEvents);
  }
  // Only the command turns signals into a cancel, so only it has the screen
  // watch for one, from the connection on.
  cwrun::WakeScreenOnCancel();
  auto driver = cwrun::OpenScreenDriver();
  if (!driver) {
    const std::string named = !x11.empty() ? "DISPLAY=" + x11 : "WAYLAND_DISPLAY=" + wayland;
    return cwrun::Failure(driver.Reason() + " (" + named + ")" + kUseEvents);
  }
  return driver.Value();
}

double ScreenScale() { return cwrun::DisplayScale(); }

}  // namespace veldrin_host
