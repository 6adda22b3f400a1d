// The screen's one wait: it wakes for the display, for a cancel, and at its
// timeout, and never earlier.
#include "runtime/drivers/screen/server_wait.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

#include "runtime/drivers/screen/cancel_wake.h"
#include "runtime/windows/cancel.h"

namespace cwrun {
namespace {

using Clock = std::chrono::steady_clock;

// A pipe that stands for the display's connection.
struct FakeDisplay {
  FakeDisplay() { EXPECT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0); }
  ~FakeDisplay() {
    ::close(ends[0]);
    ::close(ends[1]);
  }
  int ends[2] = {-1, -1};
};

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

TEST(ServerWait, WakesForTheDisplayForACancelAndAtItsTimeout) {
  WakeScreenOnCancel();
  FakeDisplay display;
  struct Case {
    const char* name;
    void (*meanwhile)(int displayWrite);  // run 50 ms into the wait; null: nothing comes
    bool display, cancelled;
    double earliestMs, latestMs;
  };
  const Case cases[] = {
      {"nothing comes", nullptr, false, false, 190, 1000},
      {"the display sends", [](int write) { ASSERT_EQ(::write(write, "x", 1), 1); }, true, false, 40, 190},
      {"a cancel is requested", [](int) { RequestCancel(); }, false, true, 40, 190},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    const auto start = Clock::now();
    auto acting = std::async(std::launch::async, [&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (each.meanwhile) each.meanwhile(display.ends[1]);
    });
    const ServerWake woke = WaitForServer(display.ends[0], 200, false);
    const double tookMs = MsSince(start);
    acting.get();
    EXPECT_EQ(woke.display, each.display);
    EXPECT_EQ(woke.cancelled, each.cancelled);
    EXPECT_FALSE(woke.busInput);
    EXPECT_GE(tookMs, each.earliestMs);
    EXPECT_LE(tookMs, each.latestMs);
    char drained[8];
    while (::read(display.ends[0], drained, sizeof drained) > 0) {
    }
    ClearCancel();
  }
}

TEST(ServerWait, ACancelAlreadyRequestedEndsTheWaitAtOnce) {
  WakeScreenOnCancel();
  FakeDisplay display;
  RequestCancel();
  const auto start = Clock::now();
  EXPECT_TRUE(WaitForServer(display.ends[0], 5000, false).cancelled);
  EXPECT_LT(MsSince(start), 100);
  ClearCancel();
}

TEST(ServerWait, TheTimeLeftNeverGoesBelowZeroAndRoundsUp) {
  EXPECT_EQ(MsUntil(Clock::now() - std::chrono::seconds(1)), 0);
  // Half a millisecond over a whole one is a whole one more.
  const int left = MsUntil(Clock::now() + std::chrono::microseconds(50500));
  EXPECT_GE(left, 50);
  EXPECT_LE(left, 51);
}

}  // namespace
}  // namespace cwrun
