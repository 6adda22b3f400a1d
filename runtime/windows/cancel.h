#pragma once
// A cancel asked for from outside the dialog, by a signal say: the dialog ends
// as if its window had been closed, and nothing is chosen.
namespace cwrun {

// Async-signal-safe: sets a flag and wakes whatever watches the descriptor.
void RequestCancel() noexcept;
bool CancelRequested() noexcept;
void ClearCancel() noexcept;

// Becomes readable with each request, for a driver whose wait must wake up;
// -1 when it cannot be made. A request made before the first call is seen
// only through CancelRequested().
int CancelWakeDescriptor();

}  // namespace cwrun
