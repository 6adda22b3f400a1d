#pragma once
// The table the accessibility module (libcwaccess) hands the runtime. The
// runtime loads the module only when accessibility is wanted, so nothing of
// ATK or GLib is mapped otherwise.
#include "runtime/accessibility/accessibility.h"
#include "runtime/windows/window_model.h"

namespace cwrun {

enum class AccessibilityService {
  Idle,    // nothing came in
  Served,  // requests were answered
  Input,   // a request handed input to a window (an action, a value set)
};

struct AccessibilityModule {
  int version = 0;
  // Puts the application on the accessibility bus; false (with a reason) when it cannot.
  bool (*start)(const char* applicationName, std::string* reason) = nullptr;
  void (*windowOpened)(const Window& window) = nullptr;
  void (*windowClosed)(const Window& window) = nullptr;
  // Tells the bus what changed in the window since it was last told.
  void (*announce)(const Window& window) = nullptr;
  // Serves the bus's pending requests without blocking.
  AccessibilityService (*serve)() = nullptr;
  // Hands a key to the screen reader before the window sees it; true when the reader took it.
  bool (*keyEvent)(const ReaderKeyEvent& key) = nullptr;
};

inline constexpr int kAccessibilityModuleVersion = 3;
inline constexpr const char* kAccessibilityModuleFile = "libcwaccess.so.1";
inline constexpr const char* kAccessibilityModuleSymbol = "cwaccess_module";

}  // namespace cwrun
