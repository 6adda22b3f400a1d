#pragma once
// Whether a cancel request (a signal, say) ends the screen's wait.

namespace cwrun {

// From now on the screen's wait watches for cancel requests. Only the command
// turns signals into a cancel, so only it asks.
void WakeScreenOnCancel();

// True once WakeScreenOnCancel was called and a cancel is requested.
bool ScreenCancelled();
// The descriptor that becomes readable with each request, for the wait's
// poll, drained here; -1 when the screen does not watch.
int ScreenCancelDescriptor();
void DrainScreenCancel();

}  // namespace cwrun
