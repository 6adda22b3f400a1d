/*
 * Gathers the display, the cancel descriptor and, on request, the bus's descriptors in one vector,
 * polls it, and turns the outcome into the flags of a ServerWake. Position carries the meaning:
 * index 0 is the display, 1 the cancel, and the rest belong to accessibility. MsUntil turns a
 * deadline into a timeout that such a wait can take.
 */
#include "runtime/drivers/screen/server_wait.h"

#include <poll.h>

#include <cerrno>
#include <span>
#include <vector>

#include "runtime/accessibility/accessibility.h"
#include "runtime/drivers/screen/cancel_wake.h"

namespace cwrun {

ServerWake WaitForServer(int displayDescriptor, int timeoutMs, bool withBus) {
  ServerWake woke;
  if (ScreenCancelled()) {
    woke.cancelled = true;
    return woke;
  }
  // Kept between waits: a dialog waits thousands of times.
  static thread_local std::vector<pollfd> descriptors;
  descriptors.clear();
  descriptors.push_back({displayDescriptor, POLLIN, 0});
  const int cancel = ScreenCancelDescriptor();
  descriptors.push_back({cancel, POLLIN, 0});  // a negative descriptor is skipped
  constexpr size_t kBusFirst = 2;
  // Must come after the two entries above, since the bus's share is read back from index 2 on.
  if (withBus) AccessibilityBeforeWait(descriptors, timeoutMs);
  const int polled = ::poll(descriptors.data(), descriptors.size(), timeoutMs);
  const bool failed = polled < 0 && errno != EINTR;
  if (withBus) {
    const std::span<const pollfd> bus(descriptors.data() + kBusFirst, descriptors.size() - kBusFirst);
    woke.busInput = AccessibilityAfterWait(bus);
  }
  if (cancel >= 0 && (descriptors[1].revents & POLLIN)) DrainScreenCancel();
  // A poll that cannot wait at all must not spin: the display is looked at.
  woke.display = failed || (descriptors[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
  woke.cancelled = ScreenCancelled();
  return woke;
}

std::string DidNotAnswer() {
  return "did not answer within " + std::to_string(kServerAnswerLimit.count() / 1000) + " s";
}

int MsUntil(std::chrono::steady_clock::time_point deadline) {
  const auto left = deadline - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return 0;
  // With 0.4 ms left this gives 1; truncating would give 0, and poll would not wait.
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

}  // namespace cwrun
