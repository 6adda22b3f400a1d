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

}  // namespace
}  // namespace cwrun
