/*
 * Carries a cancel request from a signal handler or a deadline to a waiting driver, through an
 * atomic flag and a pipe. RequestCancel sets the flag before it writes its byte, so a reader woken
 * by the pipe finds the flag set. CancelAfter hands its deadline to a timer thread under a lock,
 * and that thread ends in the same RequestCancel.
 */
#include "runtime/windows/cancel.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace cwrun {
namespace {

// A signal handler may touch only lock-free atomics.
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
std::atomic<bool> gRequested{false};
std::atomic<int> gWakeWrite{-1};

std::atomic<bool> gTimedOut{false};

// One timer thread for the process, started with the first deadline.
struct CancelTimer {
  std::mutex lock;
  std::condition_variable changed;
  std::optional<std::chrono::steady_clock::time_point> deadline;
};

CancelTimer& Timer() {
  static CancelTimer* timer = new CancelTimer;  // outlives the detached thread at exit
  return *timer;
}

void RunTimer() {
  CancelTimer& timer = Timer();
  std::unique_lock held(timer.lock);
  for (;;) {
    if (!timer.deadline) {
      timer.changed.wait(held);
      continue;
    }
    // A wake before the deadline, from a changed deadline or for no reason, goes round the loop
    // again. The clock is checked once more after a timeout because CancelAfter may have moved the
    // deadline while the lock was being retaken.
    if (timer.changed.wait_until(held, *timer.deadline) == std::cv_status::timeout && timer.deadline &&
        std::chrono::steady_clock::now() >= *timer.deadline) {
      timer.deadline.reset();
      // Stored before the request, so whoever sees the request can already tell that the deadline
      // made it.
      gTimedOut.store(true);
      RequestCancel();
    }
  }
}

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
  // A signal may land between a failed call and the look at its errno, so write must leave no
  // trace there.
  const int savedErrno = errno;
  // A full pipe already wakes its reader.
  if (::write(descriptor, "!", 1) < 0) {
  }
  errno = savedErrno;
}

bool CancelRequested() noexcept { return gRequested.load(); }

void ClearCancel() noexcept {
  gRequested.store(false);
  gTimedOut.store(false);
}

void CancelAfter(std::chrono::milliseconds delay) {
  static std::once_flag started;
  CancelWakeDescriptor();  // the request must reach a waiting driver
  std::call_once(started, [] { std::thread(RunTimer).detach(); });
  CancelTimer& timer = Timer();
  {
    std::lock_guard held(timer.lock);
    timer.deadline = std::chrono::steady_clock::now() + delay;
  }
  timer.changed.notify_all();
}

void StopCancelTimer() {
  CancelTimer& timer = Timer();
  {
    std::lock_guard held(timer.lock);
    timer.deadline.reset();
  }
  timer.changed.notify_all();
}

bool CancelTimedOut() noexcept { return gTimedOut.load(); }

int CancelWakeDescriptor() {
  static const int readEnd = MakeWakePipe();
  return readEnd;
}

}  // namespace cwrun
