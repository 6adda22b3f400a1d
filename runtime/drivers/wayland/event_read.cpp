/*
 * Keeps to libwayland's rule that a prepared read is either carried out or cancelled.
 * AwaitRoundTrip builds on the other two functions: it sends a sync request and loops until
 * SyncDone sets its flag, the limit passes, a cancel arrives or the connection breaks.
 */
#include "runtime/drivers/wayland/event_read.h"

#include <wayland-client.h>

#include <cerrno>
#include <chrono>

namespace cwrun::wayland {
namespace {

void SyncDone(void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }
const wl_callback_listener kSyncListener = {SyncDone};

}  // namespace

bool PrepareRead(wl_display* display) {
  while (wl_display_prepare_read(display) != 0)
    if (wl_display_dispatch_pending(display) < 0) return false;
  return true;
}

bool WaitAndRead(wl_display* display, int timeoutMs, bool withBus, ServerWake& woke) {
  woke = {};
  // EAGAIN means the socket is full for now; the unsent rest stays buffered for a later flush, so
  // the wait goes on.
  if (wl_display_flush(display) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(display);
    return false;
  }
  woke = WaitForServer(wl_display_get_fd(display), timeoutMs, withBus);
  if (woke.display) {
    if (wl_display_read_events(display) < 0) return false;
  } else {
    wl_display_cancel_read(display);
  }
  return wl_display_dispatch_pending(display) >= 0;
}

RoundTrip AwaitRoundTrip(wl_display* display) {
  bool done = false;
  wl_callback* callback = wl_display_sync(display);
  if (callback == nullptr) return RoundTrip::Closed;
  wl_callback_add_listener(callback, &kSyncListener, &done);
  const auto deadline = std::chrono::steady_clock::now() + kServerAnswerLimit;
  RoundTrip outcome = RoundTrip::Done;
  while (!done) {
    const int left = MsUntil(deadline);
    ServerWake woke;
    if (left == 0) {
      outcome = RoundTrip::Silent;
    } else if (!PrepareRead(display) || !WaitAndRead(display, left, false, woke)) {
      outcome = RoundTrip::Closed;
    } else if (woke.cancelled) {
      outcome = RoundTrip::Cancelled;
    }
    if (outcome != RoundTrip::Done) break;
  }
  // The listener points at the local done flag, so the callback must be destroyed before
  // returning, or a late answer would write into a dead stack frame.
  wl_callback_destroy(callback);
  return outcome;
}

}  // namespace cwrun::wayland
