// Dialogs called from several threads: one is open at a time, the others are
// refused at once with a reason, and nothing is corrupted (this program also
// runs under ThreadSanitizer, tools/tsan-tests.sh).
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "veldrin/cwrun.h"
#include "include/veldrin/veldrin.h"
#include "runtime/base/codes.h"
#include "runtime/windows/driver.h"
#include "runtime/windows/input.h"
#include "runtime/drivers/script/script.h"
#include "tests/support/scoped_environment.h"

namespace {

// Drives the dialogs with small hand-made drivers in place of a screen, so each test decides when
// a dialog ends. HeldOpen keeps one open across threads and PressEnter closes one at once. The
// tests cover a refused call while another thread's dialog is open, many threads competing, and
// nesting on one thread. A driver is installed with SetDriver() before the calls that use it and
// has to outlive them.
constexpr int32_t kDecember22 = 739972;

int32_t CallCalendar(int32_t start) {
  constexpr char kTitle[] = "Deliver on";
  return CALENDAR(start, kTitle, std::strlen(kTitle), "+", 1);
}

// A user who presses Enter at once: every dialog gives back its start.
cwrun::WaitResult PressEnter(void*, cwrun::Window& window) {
  // The key is delivered into the window first. Returning Input then tells the dialog that there
  // is something to handle.
  cwrun::InputKey(window, cwrun::kKeyEnter, {});
  return cwrun::WaitResult::Input;
}

// Holds its dialog open until released.
struct HeldOpen {
  std::mutex lock;
  std::condition_variable changed;
  // Both flags are read and written only with lock held: Wait sets open, the test sets released.
  bool open = false, released = false;
  // The driver carries this object's address, which comes back as self in Wait, so the object must
  // stay where it was built.
  cwrun::Driver driver{this, nullptr, nullptr, &HeldOpen::Wait};

  static cwrun::WaitResult Wait(void* self, cwrun::Window&) {
    auto& held = *static_cast<HeldOpen*>(self);
    std::unique_lock guard(held.lock);
    held.open = true;
    held.changed.notify_all();
    // Waiting gives up the lock, which lets the test thread see open and later set released.
    held.changed.wait(guard, [&] { return held.released; });
    return cwrun::WaitResult::Ended;
  }
};

class DialogThreads : public ::testing::Test {
 protected:
  void TearDown() override { cwrun::SetDriver(nullptr); }
  cwrun::ScopedEnvironment today_{"VELDRIN_TODAY", "2026-12-22"};
};

TEST_F(DialogThreads, ACallWhileAnotherThreadHasADialogOpenIsRefusedAtOnce) {
  HeldOpen held;
  cwrun::SetDriver(&held.driver);
  // -1 is neither a date nor the 0 of a refusal, so a call that never wrote its result is noticed.
  int32_t first = -1;
  std::thread opener([&] { first = CallCalendar(kDecember22); });
  {
    std::unique_lock guard(held.lock);
    // Without this wait the other thread could open its dialog first. It would then be the one
    // held, and other.join() would never return.
    held.changed.wait(guard, [&] { return held.open; });
  }
  std::string calendar1Error, scriptError;
  int32_t second = -1;
  int useScript = 0;
  std::thread other([&] {
    second = CALENDAR1(kDecember22);
    // Copied on the calling thread right after the call, before the next call can replace it.
    calendar1Error = cwrun_last_error();
    char error[128] = "";
    useScript = cwrun_use_script("key Enter", error, sizeof error);
    scriptError = error;
  });
  // Joined while the first dialog is still held. Calls that queued instead of being refused would
  // hang here.
  other.join();
  EXPECT_EQ(second, 0);
  EXPECT_EQ(calendar1Error, "another dialog is open on another thread");
  EXPECT_EQ(useScript, -1);
  EXPECT_EQ(scriptError, "another dialog is open on another thread");
  {
    std::lock_guard guard(held.lock);
    held.released = true;
  }
  held.changed.notify_all();
  opener.join();
  EXPECT_EQ(first, 0) << "the held dialog was closed by the end of its input";

  cwrun::Driver enter{nullptr, nullptr, nullptr, PressEnter};
  cwrun::SetDriver(&enter);
  EXPECT_EQ(CALENDAR1(kDecember22), kDecember22) << "once it has closed, the next call is served";
  EXPECT_STREQ(cwrun_last_error(), "");
}

TEST_F(DialogThreads, ManyThreadsCallingBothDialogsGetTheirDateOrTheReason) {
  cwrun::Driver enter{nullptr, nullptr, nullptr, PressEnter};
  cwrun::SetDriver(&enter);
  constexpr int kThreads = 6, kCalls = 40;
  std::atomic<int> served = 0, refused = 0, wrong = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int call = 0; call < kCalls; ++call) {
        // Every call has its own start: call stays below 100, so thread 2 with call 5 uses offset
        // 205 and no other pair does. A date from another thread's dialog therefore counts as
        // wrong.
        const int32_t start = kDecember22 + t * 100 + call;
        // Each thread alternates between the dialogs, and neighbouring threads begin with
        // different ones.
        const int32_t chosen = (call + t) % 2 == 0 ? CallCalendar(start) : CALENDAR1(start);
        const std::string why = cwrun_last_error();
        if (chosen == start && why.empty()) {
          ++served;
          const char* text = cwrun_handed_over_text();
          // Handed-over text may be missing, but where there is one it must not be empty. Such a
          // call counts as served and as wrong.
          if (text != nullptr && std::strlen(text) == 0) ++wrong;
        } else if (chosen == 0 && why == "another dialog is open on another thread") {
          ++refused;
        } else {
          ++wrong;
        }
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(served + refused, kThreads * kCalls);
  // How many calls are refused depends on scheduling, so only a minimum of one served call is
  // required.
  EXPECT_GT(served, 0);
}

// A callback of an open dialog may open another on the same thread.
TEST_F(DialogThreads, ADialogOpenedFromAnOpenDialogsDriverOpensAboveIt) {
  struct Nesting {
    cwrun::Driver inner{nullptr, nullptr, nullptr, PressEnter};
    int32_t nested = -1;
    std::string nestedError = "unset";
    cwrun::Driver outer{this, nullptr, nullptr, &Nesting::Wait};
    static cwrun::WaitResult Wait(void* self, cwrun::Window& window) {
      auto& nesting = *static_cast<Nesting*>(self);
      // nested stays -1 until the inner call returns, and afterwards this keeps later waits from
      // opening another dialog.
      if (nesting.nested == -1) {
        // Without the switch the inner dialog would wait through this same function with nested
        // still -1 and open dialogs without end.
        cwrun::SetDriver(&nesting.inner);
        nesting.nested = CALENDAR1(kDecember22 + 7);
        nesting.nestedError = cwrun_last_error();
        cwrun::SetDriver(&nesting.outer);
      }
      // window belongs to the outer dialog, which must still give back its own start after the
      // inner one has closed.
      cwrun::InputKey(window, cwrun::kKeyEnter, {});
      return cwrun::WaitResult::Input;
    }
  } nesting;
  cwrun::SetDriver(&nesting.outer);
  EXPECT_EQ(CallCalendar(kDecember22), kDecember22);
  EXPECT_EQ(nesting.nested, kDecember22 + 7);
  EXPECT_EQ(nesting.nestedError, "");
}

}  // namespace
