// The table the runtime finds in this module: start the bridge, follow the
// screen's windows, announce, serve the bus from the dialog's own wait.
#include <atk-bridge.h>
#include <atk/atk.h>

#include <string>
#include <vector>

#include "runtime/accessibility/module/accessible_registry.h"
#include "runtime/accessibility/module/announcer.h"
#include "runtime/accessibility/module/request_guard.h"
#include "runtime/accessibility/module/toolkit_util.h"
#include "runtime/accessibility/plugin_interface.h"
#include "runtime/windows/windows.h"

namespace cwrun {
namespace {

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

// GLib's loop shares the screen's poll: prepared and queried before it,
// checked and dispatched after it, owned by this thread in between.
struct BusWait {
  bool held = false;
  gint priority = 0;
  std::vector<GPollFD> descriptors;
};
BusWait gBusWait;

void BeforeWait(std::vector<pollfd>* descriptors, int* timeoutMs) {
  GMainContext* context = g_main_context_default();
  BusWait& wait = gBusWait;
  wait.held = g_main_context_acquire(context);
  if (!wait.held) return;
  g_main_context_prepare(context, &wait.priority);
  gint timeout = -1;
  for (;;) {
    const gint needed = g_main_context_query(context, wait.priority, &timeout, wait.descriptors.data(),
                                             static_cast<gint>(wait.descriptors.size()));
    const bool fits = static_cast<size_t>(needed) <= wait.descriptors.size();
    wait.descriptors.resize(static_cast<size_t>(needed));
    if (fits) break;
  }
  for (const GPollFD& descriptor : wait.descriptors)
    descriptors->push_back({descriptor.fd, static_cast<short>(descriptor.events), 0});
  if (timeout >= 0 && (*timeoutMs < 0 || timeout < *timeoutMs)) *timeoutMs = timeout;
}

AccessibilityService AfterWait(const pollfd* descriptors, size_t count) {
  BusWait& wait = gBusWait;
  if (!wait.held) return AccessibilityService::Idle;
  wait.held = false;
  GMainContext* context = g_main_context_default();
  for (size_t at = 0; at < wait.descriptors.size(); ++at)
    wait.descriptors[at].revents = at < count ? static_cast<gushort>(descriptors[at].revents) : 0;
  TakeInputHanded();
  const bool ready = g_main_context_check(context, wait.priority, wait.descriptors.data(),
                                          static_cast<gint>(wait.descriptors.size()));
  if (ready) g_main_context_dispatch(context);
  g_main_context_release(context);
  if (!ready) return AccessibilityService::Idle;
  if (TakeInputHanded()) return AccessibilityService::Input;
  AnnounceWaitingOpenings();
  return AccessibilityService::Served;
}

const AccessibilityModule kModule{
    kAccessibilityModuleVersion, Start, WindowOpened, WindowClosed, Announce, BeforeWait, AfterWait,
    DeliverKeyToListeners};

}  // namespace
}  // namespace cwrun

extern "C" __attribute__((visibility("default"))) const cwrun::AccessibilityModule* cwaccess_module() {
  return &cwrun::kModule;
}
