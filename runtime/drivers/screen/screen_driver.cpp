#include "runtime/drivers/screen/screen_driver.h"

#include <dlfcn.h>

#include <string>
#include <vector>

#include "runtime/accessibility/accessibility.h"
#include "runtime/base/beside_runtime.h"
#include "runtime/base/resolve_symbol.h"
#include "runtime/drivers/screen/cancel_wake.h"
#include "runtime/drivers/screen/window_system.h"
#include "runtime/drivers/screen/window_system_choice.h"
#include "runtime/render/fonts.h"

namespace cwrun {
namespace {

struct LoadedSystem {
  const WindowSystemModule* module = nullptr;
  Driver* driver = nullptr;
};

Result<const WindowSystemModule*> LoadWindowSystem(const WindowSystemChoice& choice) {
  const std::string path = FileBesideRuntime(choice.moduleFile);
  // Never unloaded: its driver serves for the rest of the process.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    return Failure(why != nullptr ? why : "cannot open " + path);
  }
  WindowSystemEntry entry = nullptr;
  const WindowSystemModule* module = ResolveSymbol(library, kWindowSystemSymbol, entry) ? entry() : nullptr;
  if (module == nullptr || module->version != kWindowSystemVersion || module->open == nullptr)
    return Failure(path + " is not this runtime's " + choice.name + " module");
  return module;
}

// The first of the suitable systems that connects. A system whose display
// was found once is asked again on a later call, which may connect anew.
Result<LoadedSystem> Connect() {
  static const WindowSystemModule* connected = nullptr;
  const WindowSystemEnvironment environment = ReadWindowSystemEnvironment();
  auto choices = ChooseWindowSystems(environment);
  if (!choices) return Error{choices.Reason()};
  std::string tried;
  for (const WindowSystemChoice& choice : choices.Value()) {
    if (connected != nullptr && choice.name != connected->name) continue;
    auto module = connected != nullptr ? Result<const WindowSystemModule*>(connected) : LoadWindowSystem(choice);
    std::string reason;
    Driver* driver = module ? module.Value()->open(&reason) : nullptr;
    if (driver != nullptr) {
      connected = module.Value();
      return LoadedSystem{connected, driver};
    }
    if (!module) reason = module.Reason();
    tried += (tried.empty() ? "" : "; ") + reason;
    if (ScreenCancelled()) return Failure(tried);  // no other system is tried for a cancelled run
  }
  // A Wayland compositor that did not answer, and no X11 to fall back on.
  if (environment.forced.empty() && environment.x11Display.empty()) tried += " and no X display (DISPLAY is unset)";
  return Failure(tried);
}

}  // namespace

bool DisplayNamed() { return static_cast<bool>(ChooseWindowSystems(ReadWindowSystemEnvironment())); }

Result<Driver*> OpenScreenDriver() {
  // Both are answered while the display connects: whether a screen reader is
  // wanted, and which font files the windows use.
  AccessibilityPrepare();
  StartFontsAhead(nullptr);
  auto system = Connect();
  if (!system) return Error{system.Reason()};
  // A window with no text would be no dialog at all.
  if (Status fonts = FontsUsable(); !fonts) return Error{fonts.Reason()};
  return system.Value().driver;
}

double DisplayScale() {
  auto system = Connect();
  if (!system || system.Value().module->displayScale == nullptr) return 1.0;
  return system.Value().module->displayScale();
}

}  // namespace cwrun
