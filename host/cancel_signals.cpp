/*
 * Turns a stop signal into a cancelled dialog and, afterwards, into an exit status. The handler
 * keeps the signal's number in one atomic and asks the runtime to cancel; the status functions
 * read that atomic once the run is over, and 0 in it means that no signal came.
 */
#include "host/cancel_signals.h"

#include <signal.h>

#include <atomic>

#include "host/run.h"
#include "runtime/windows/cancel.h"

namespace veldrin_host {
namespace {

constexpr int kCancelSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalExitBase = 128;

std::atomic<int> gSignal{0};

// Only what is async-signal-safe: a lock-free atomic and the runtime's request.
extern "C" void OnCancelSignal(int number) {
  int none = 0;
  // The exchange succeeds only while the value is 0, so the first signal wins: SIGTERM (15) after
  // SIGINT (2) leaves 2, and the status is 130.
  gSignal.compare_exchange_strong(none, number);
  cwrun::RequestCancel();
}

}  // namespace

void InstallCancelSignals() {
  struct sigaction action {};
  action.sa_handler = OnCancelSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  // While one of the three is handled the other two are blocked, so the handler is not interrupted
  // by its own kind.
  for (int number : kCancelSignals) sigaddset(&action.sa_mask, number);
  for (int number : kCancelSignals) sigaction(number, &action, nullptr);
}

int CancelSignal() { return gSignal.load(); }

int StatusOfCancel() {
  if (const int number = CancelSignal(); number != 0) return kSignalExitBase + number;
  return cwrun::CancelTimedOut() ? kExitTimedOut : kExitNothingChosen;
}

int StatusAfterCancel(int status) {
  const int number = CancelSignal();
  // A date that was chosen just as the signal came keeps its own status.
  if (number == 0 || status != kExitNothingChosen) return status;
  return kSignalExitBase + number;
}

}  // namespace veldrin_host
