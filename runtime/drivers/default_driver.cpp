// The driver a window gets until the host chooses one.
#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/drivers/screen/screen_driver.h"
#include "runtime/drivers/script/script.h"
#include "runtime/drivers/script/standard_output.h"
#include "runtime/windows/dialog_call.h"
#include "runtime/windows/driver.h"

namespace cwrun {
namespace {

// Parsed once for each text the variable holds; its steps run on across the
// dialogs of the process, as one person's input would.
struct EventsScript {
  std::string source;
  std::unique_ptr<ScriptDriver> driver;
};

Driver* ScriptFromEnvironment(const char* source) {
  static EventsScript events;
  if (!events.driver || events.source != source) {
    auto parsed = ParseScript(source);
    if (!parsed) {
      SetCallError(std::string(kEventsVariable) + ": bad script: " + parsed.Reason());
      return nullptr;
    }
    events.source = source;
    events.driver = std::make_unique<ScriptDriver>(std::move(parsed).Value(), ScriptOutput());
  }
  return events.driver->AsDriver();
}

}  // namespace

Driver* DefaultDriver() {
  if (const char* script = std::getenv(kEventsVariable); script != nullptr && *script != '\0')
    return ScriptFromEnvironment(script);
  if (!DisplayNamed()) {
    SetCallError(std::string("no display (DISPLAY and WAYLAND_DISPLAY are unset) and no script (") +
                 kEventsVariable + ")");
    return nullptr;
  }
  auto screen = OpenScreenDriver();
  if (!screen) {
    SetCallError(screen.Reason());
    return nullptr;
  }
  return screen.Value();
}

}  // namespace cwrun
