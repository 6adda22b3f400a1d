/*
 * Gates the process-wide cancel state behind one flag: until WakeScreenOnCancel sets it,
 * ScreenCancelled is false, the descriptor is -1 and draining does nothing, even when a cancel was
 * already requested.
 */
#include "runtime/drivers/screen/cancel_wake.h"

#include <unistd.h>

#include <atomic>

#include "runtime/windows/cancel.h"

namespace cwrun {
namespace {

std::atomic<bool> gWatching{false};

}  // namespace

void WakeScreenOnCancel() {
  CancelWakeDescriptor();  // made now, so that later requests wake the wait
  gWatching = true;
}

bool ScreenCancelled() { return gWatching && CancelRequested(); }

int ScreenCancelDescriptor() { return gWatching ? CancelWakeDescriptor() : -1; }

void DrainScreenCancel() {
  const int descriptor = ScreenCancelDescriptor();
  if (descriptor < 0) return;
  char drained[64];
  while (::read(descriptor, drained, sizeof drained) > 0) {
  }
}

}  // namespace cwrun
