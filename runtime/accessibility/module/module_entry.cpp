// The table the runtime finds in this module: start the bridge, follow the
// screen's windows, announce, serve the bus from the dialog's own wait.
#include <atk-bridge.h>
#include <atk/atk.h>

#include <string>

#include "runtime/accessibility/module/accessible_registry.h"
#include "runtime/accessibility/module/announcer.h"
#include "runtime/accessibility/module/request_guard.h"
#include "runtime/accessibility/module/toolkit_util.h"
#include "runtime/accessibility/plugin_interface.h"
#include "runtime/windows/windows.h"

namespace cwrun {
namespace {

// Enough to drain what has come in without holding the dialog up.
constexpr int kMaxDispatchesPerServe = 64;

bool Start(const char* applicationName, std::string* reason) {
  g_set_prgname(applicationName != nullptr && *applicationName != '\0' ? applicationName : "veldrin");
  InstallToolkitUtil();
  ApplicationObject();
  if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
    if (reason != nullptr) *reason = "the accessibility bus could not be reached";
    return false;
  }
  GuardRequests();
  return true;
}

// The opening is announced with the window's first wait, when its controls
// are ready, and once the bridge listens.
void WindowOpened(const Window& window) { TrackWindow(window); }

void WindowClosed(const Window& window) {
  if (TrackedWindow* tracked = FindTracked(window.reference)) {
    AnnounceClosing(*tracked);
    ForgetWindow(window.reference);
  }
}

void Announce(const Window& window) {
  TrackedWindow* tracked = FindTracked(window.reference);
  if (tracked == nullptr) return;
  if (!tracked->announced.opened && BridgeListening()) AnnounceOpened(*tracked, window);
  AnnounceChanges(*tracked, window);
}

// A screen reader's listening arrives over the bus while the window waits.
void AnnounceWaitingOpenings() {
  if (!BridgeListening()) return;
  for (TrackedWindow& tracked : TrackedWindows())
    if (!tracked.announced.opened)
      if (const Window* window = FindOpenWindow(tracked.reference)) AnnounceOpened(tracked, *window);
}

AccessibilityService Serve() {
  GMainContext* context = g_main_context_default();
  TakeInputHanded();
  AccessibilityService served = AccessibilityService::Idle;
  for (int dispatched = 0; dispatched < kMaxDispatchesPerServe; ++dispatched) {
    if (!g_main_context_iteration(context, FALSE)) break;
    served = AccessibilityService::Served;
    if (TakeInputHanded()) return AccessibilityService::Input;
  }
  if (served == AccessibilityService::Served) AnnounceWaitingOpenings();
  return served;
}

const AccessibilityModule kModule{kAccessibilityModuleVersion, Start, WindowOpened, WindowClosed, Announce, Serve,
                                  DeliverKeyToListeners};

}  // namespace
}  // namespace cwrun

extern "C" __attribute__((visibility("default"))) const cwrun::AccessibilityModule* cwaccess_module() {
  return &cwrun::kModule;
}
