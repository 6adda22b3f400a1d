#include "runtime/windows/cancel.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

namespace cwrun {
namespace {

bool Readable(int descriptor) {
  pollfd ready{descriptor, POLLIN, 0};
  return ::poll(&ready, 1, 0) == 1;
}

void Drain(int descriptor) {
  char bytes[64];
  while (::read(descriptor, bytes, sizeof bytes) > 0) {
  }
}

TEST(Cancel, ARequestSetsTheFlagAndWakesTheWatcherEachTime) {
  const int descriptor = CancelWakeDescriptor();
  ASSERT_GE(descriptor, 0);
  Drain(descriptor);
  EXPECT_FALSE(CancelRequested());
  for (int request = 0; request < 2; ++request) {
    RequestCancel();
    EXPECT_TRUE(CancelRequested());
    EXPECT_TRUE(Readable(descriptor)) << "request " << request;
    Drain(descriptor);
    EXPECT_FALSE(Readable(descriptor));
  }
  ClearCancel();
  EXPECT_FALSE(CancelRequested());
  EXPECT_EQ(CancelWakeDescriptor(), descriptor) << "one descriptor for the process";
}

// The deadline wakes a waiting driver through the same descriptor, and says
// that it was the timer; a stopped or replaced deadline never fires.
TEST(Cancel, TheTimerRequestsACancelAtItsDeadline) {
  const int descriptor = CancelWakeDescriptor();
  Drain(descriptor);
  ClearCancel();
  CancelAfter(std::chrono::hours(1));
  CancelAfter(std::chrono::milliseconds(20));  // replaces the hour
  pollfd ready{descriptor, POLLIN, 0};
  ASSERT_EQ(::poll(&ready, 1, 10000), 1) << "the deadline did not wake the watcher";
  EXPECT_TRUE(CancelRequested());
  EXPECT_TRUE(CancelTimedOut());
  Drain(descriptor);
  ClearCancel();
  EXPECT_FALSE(CancelTimedOut());

  CancelAfter(std::chrono::milliseconds(20));
  StopCancelTimer();
  EXPECT_EQ(::poll(&ready, 1, 200), 0) << "a stopped timer fired";
  EXPECT_FALSE(CancelRequested());

  RequestCancel();  // a signal's request is no timeout
  EXPECT_FALSE(CancelTimedOut());
  Drain(descriptor);
  ClearCancel();
}

}  // namespace
}  // namespace cwrun
