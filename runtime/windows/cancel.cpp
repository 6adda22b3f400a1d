#include "runtime/windows/cancel.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace cwrun {
namespace {

// A signal handler may touch only lock-free atomics.
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
std::atomic<bool> gRequested{false};
std::atomic<int> gWakeWrite{-1};

int MakeWakePipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  gWakeWrite.store(ends[1]);
  return ends[0];
}

}  // namespace

void RequestCancel() noexcept {
  gRequested.store(true);
  const int descriptor = gWakeWrite.load();
  if (descriptor < 0) return;
  const int savedErrno = errno;
  // A full pipe already wakes its reader.
  if (::write(descriptor, "!", 1) < 0) {
  }
  errno = savedErrno;
}

bool CancelRequested() noexcept { return gRequested.load(); }

void ClearCancel() noexcept {
  gRequested.store(false);
}

int CancelWakeDescriptor() {
  static const int readEnd = MakeWakePipe();
  return readEnd;
}

}  // namespace cwrun
