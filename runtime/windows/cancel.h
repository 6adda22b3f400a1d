#pragma once
// A cancel asked for from outside the dialog, by a signal say: the dialog ends
// as if its window had been closed, and nothing is chosen.
#include <chrono>

namespace cwrun {

// Async-signal-safe: sets a flag and wakes whatever watches the descriptor.
void RequestCancel() noexcept;
bool CancelRequested() noexcept;
void ClearCancel() noexcept;

// A request made by the runtime itself once `delay` has passed, through the
// same wake as any other, so every driver honours it. A later call replaces
// the deadline; CancelTimedOut() tells this request from the others.
void CancelAfter(std::chrono::milliseconds delay);
void StopCancelTimer();
bool CancelTimedOut() noexcept;

// Becomes readable with each request, for a driver whose wait must wake up;
// -1 when it cannot be made. A request made before the first call is seen
// only through CancelRequested().
int CancelWakeDescriptor();

}  // namespace cwrun
