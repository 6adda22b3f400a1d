#pragma once
// The table the accessibility module (libcwaccess) hands the runtime. The
// runtime loads the module only when accessibility is wanted, so nothing of
// ATK or GLib is mapped otherwise.
#include <poll.h>

#include <cstddef>
#include <vector>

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
  // The bus's share of the screen's one poll: before it, the descriptors the
  // bus waits on are appended and the timeout shortened to the bus's own;
  // after it, with those descriptors' results, what came in is served.
  void (*beforeWait)(std::vector<pollfd>* descriptors, int* timeoutMs) = nullptr;
  AccessibilityService (*afterWait)(const pollfd* descriptors, size_t count) = nullptr;
  // Hands a key to the screen reader before the window sees it; true when the reader took it.
  bool (*keyEvent)(const ReaderKeyEvent& key) = nullptr;
};

inline constexpr int kAccessibilityModuleVersion = 4;
inline constexpr const char* kAccessibilityModuleFile = "libcwaccess.so.1";
inline constexpr const char* kAccessibilityModuleSymbol = "cwaccess_module";

}  // namespace cwrun
