#pragma once
// libwayland's read, done in the screen's one wait: prepare, flush, poll the
// socket with the cancel descriptor (and the accessibility bus), then read or
// cancel the read, then dispatch. A round trip is a sync awaited that way,
// under the server's answer limit.
#include "runtime/drivers/screen/server_wait.h"

struct wl_display;

namespace cwrun::wayland {

// Dispatches what is queued until the read is prepared; false once the
// connection is gone. Every true is followed by one WaitAndRead.
bool PrepareRead(wl_display* display);
// Waits up to timeoutMs (-1: no limit), reads what came and dispatches it;
// false once the connection is gone. `woke` says what ended the wait.
bool WaitAndRead(wl_display* display, int timeoutMs, bool withBus, ServerWake& woke);

enum class RoundTrip { Done, Closed, Silent, Cancelled };
// The compositor has answered every request sent before, with what that made it send.
RoundTrip AwaitRoundTrip(wl_display* display);

}  // namespace cwrun::wayland
