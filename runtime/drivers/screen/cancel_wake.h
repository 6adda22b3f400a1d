#pragma once
// Wakes the screen driver's wait when a cancel is requested.

namespace cwrun {

// Starts, once, a thread that turns each cancel request into SDL_QUIT, which
// the wait hands over as the session's end. A signal handler itself may not
// call into SDL, which takes locks and allocates; the thread may.
void WakeScreenOnCancel();

}  // namespace cwrun
