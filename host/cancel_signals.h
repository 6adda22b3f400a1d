#pragma once
// SIGINT, SIGTERM and SIGHUP end the dialog as a cancel; the command then exits with
// 128 + the signal's number, as shells expect of a program a signal stopped.

namespace veldrin_host {

// Before anything waits: the script on standard input, the screen, the dialog.
void InstallCancelSignals();

int CancelSignal();  // the first of them that came, 0 for none

// The exit status of a run that a cancel ended before its dialog did: the
// signal's, or --timeout's.
int StatusOfCancel();

// The exit status for a run that ended with `status`: a cancelled dialog's
// "nothing chosen" becomes 128 + the signal; a failure stays a failure.
int StatusAfterCancel(int status);

}  // namespace veldrin_host
