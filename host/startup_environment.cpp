#include "host/startup_environment.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace veldrin_host {
namespace {

// Without a session bus address and without a bus at its usual place, libdbus
// forks and searches PATH for a launcher on every start; the display library
// would use the bus only for input methods and the screen saver, which a
// dialog does not need.
bool SessionBusFindable() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return true;
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  if (runtimeDir == nullptr || *runtimeDir == '\0') return false;
  struct stat bus {};
  return stat((std::string(runtimeDir) + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode);
}

}  // namespace

void SetStartupEnvironment() {
  // The X input method reads the locale's whole compose table when it opens,
  // which is most of the start-up time. The dialogs take no composed text, so
  // the table is left empty unless the user names one.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  if (!SessionBusFindable()) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

}  // namespace veldrin_host
