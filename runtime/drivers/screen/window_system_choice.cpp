/*
 * Reads the session's environment into a plain struct, then derives from that struct an ordered
 * list of window systems to try. ChooseWindowSystems consults neither the environment nor the file
 * system itself, so the caller must fill the struct first. Nothing here connects to a display: a
 * listed system is one the environment names, and opening it may still fail.
 */
#include "runtime/drivers/screen/window_system_choice.h"

#include <sys/stat.h>

#include <cstdlib>

#include "runtime/base/message_text.h"

namespace cwrun {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  // Unset and empty variables both become the empty string, so the empty() checks below treat them
  // alike.
  return value != nullptr ? value : "";
}

bool SocketExists(const std::string& path) {
  struct stat status {};
  return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

WindowSystemChoice X11(const WindowSystemEnvironment& environment) {
  return {"x11", "libcwx11.so.1", "DISPLAY=" + environment.x11Display};
}

WindowSystemChoice Wayland(const WindowSystemEnvironment& environment) {
  // Called only once WaylandNamed holds, so an empty name here means that the wayland-0 socket was
  // found.
  const std::string display = environment.waylandDisplay.empty() ? "wayland-0" : environment.waylandDisplay;
  return {"wayland", "libcwwayland.so.1", "WAYLAND_DISPLAY=" + display};
}

bool WaylandNamed(const WindowSystemEnvironment& environment) {
  return !environment.waylandDisplay.empty() || environment.waylandSocket;
}

}  // namespace

std::string RuntimeDirFault(const char* value) {
  if (value == nullptr || *value == '\0') return "XDG_RUNTIME_DIR is unset";
  if (*value != '/') return "XDG_RUNTIME_DIR is not an absolute path";
  return "";
}

WindowSystemEnvironment ReadWindowSystemEnvironment() {
  WindowSystemEnvironment environment;
  environment.forced = Variable(kWindowSystemVariable);
  environment.x11Display = Variable("DISPLAY");
  environment.waylandDisplay = Variable("WAYLAND_DISPLAY");
  const std::string runtimeDir = Variable("XDG_RUNTIME_DIR");
  // The fault test comes first: with the variable unset, the path tested would be /wayland-0 in
  // the root directory.
  environment.waylandSocket =
      RuntimeDirFault(std::getenv("XDG_RUNTIME_DIR")).empty() && SocketExists(runtimeDir + "/wayland-0");
  return environment;
}

Result<std::vector<WindowSystemChoice>> ChooseWindowSystems(const WindowSystemEnvironment& environment,
                                                            const std::string& forcedBy) {
  const std::string noX11 = "no X display (DISPLAY is unset)";
  const std::string noWayland = "no Wayland compositor (WAYLAND_DISPLAY is unset and XDG_RUNTIME_DIR has no wayland-0)";
  // Without forcedBy, a forced x11 reads "VELDRIN_WINDOW_SYSTEM=x11" in the messages.
  const std::string forced =
      !forcedBy.empty() ? forcedBy : std::string(kWindowSystemVariable) + "=" + environment.forced;
  const bool x11 = !environment.x11Display.empty(), wayland = WaylandNamed(environment);
  if (environment.forced == "x11") {
    if (!x11) return Failure(forced + ", but " + noX11);
    return std::vector{X11(environment)};
  }
  if (environment.forced == "wayland") {
    if (!wayland) return Failure(forced + ", but " + noWayland);
    return std::vector{Wayland(environment)};
  }
  // The comparisons above are exact, so "X11" in capitals ends here too.
  if (!environment.forced.empty())
    return Failure(std::string(kWindowSystemVariable) + " is " + QuoteForMessage(environment.forced, '\'') +
                   "; it must be x11 or wayland");
  std::vector<WindowSystemChoice> choices;
  if (wayland) choices.push_back(Wayland(environment));
  if (x11) choices.push_back(X11(environment));
  if (choices.empty()) return Failure(noWayland + " and " + noX11);
  return choices;
}

}  // namespace cwrun
