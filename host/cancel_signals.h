#pragma once
// SIGINT and SIGTERM end the dialog as a cancel; the command then exits with
// 128 + the signal's number, as shells expect of a program a signal stopped.

namespace veldrin_host {

// Before the dialog starts, and before the screen does.
void InstallCancelSignals();

int CancelSignal();  // the first of them that came, 0 for none

// The exit status for a run that ended with `status`: a cancelled dialog's
// "nothing chosen" becomes 128 + the signal; a failure stays a failure.
int StatusAfterCancel(int status);

}  // namespace veldrin_host
