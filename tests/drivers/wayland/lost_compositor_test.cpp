// A host calling the dialogs on the screen of a compositor that then goes
// away: the call returns 0 with the reason, and the host carries on, with a
// script or on a compositor that comes later.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <future>
#include <string>

#include "veldrin/cwrun.h"
#include "veldrin/veldrin.h"
#include "tests/drivers/wayland/sway_session.h"
#include "tests/support/scoped_environment.h"

namespace wayland_test {
namespace {

constexpr int32_t kDecember22 = 739972;

int32_t CallCalendar() { return CALENDAR(kDecember22, "Due", 3, "", 0); }

// Calls the dialog on the session's compositor while `meanwhile` acts on its window.
int32_t CallOnScreen(SwaySession& session, void (*meanwhile)(SwaySession&)) {
  cwrun::ScopedEnvironment wayland("WAYLAND_DISPLAY", session.Socket());
  char error[256] = "";
  EXPECT_EQ(cwrun_use_screen(error, sizeof error), 0) << error;
  auto acting = std::async(std::launch::async, [&session, meanwhile] {
    if (!ViewOf(session, getpid())) return false;
    meanwhile(session);
    return true;
  });
  const int32_t chosen = CallCalendar();
  EXPECT_TRUE(acting.get()) << "the window never appeared";
  return chosen;
}

TEST(LostCompositor, TheCallReturnsNothingWithTheReasonAndTheHostCarriesOn) {
  if (!ProgramInstalled("sway")) GTEST_SKIP() << "sway is not installed";
  cwrun::ScopedEnvironment display("DISPLAY", nullptr);
  cwrun::ScopedEnvironment today("VELDRIN_TODAY", "2026-12-22");
  SwaySession first;
  std::string why;
  ASSERT_TRUE(first.Start(why)) << why;
  EXPECT_EQ(CallOnScreen(first, [](SwaySession& session) { session.Stop(); }), 0);
  EXPECT_EQ(std::string(cwrun_last_error()), "the Wayland compositor at " + first.Socket() + " closed the connection");

  char error[256] = "";
  ASSERT_EQ(cwrun_use_script("key Right; key Enter", error, sizeof error), 0) << error;
  EXPECT_EQ(CallCalendar(), kDecember22 + 1);

  // A compositor that starts later serves the next call.
  SwaySession second;
  ASSERT_TRUE(second.Start(why)) << why;
  EXPECT_EQ(CallOnScreen(second, [](SwaySession& session) {
              session.Swaymsg("'[pid=" + std::to_string(getpid()) + "]' kill");
            }),
            0);
  EXPECT_STREQ(cwrun_last_error(), "") << "closed by the user";
  cwrun_use_default_driver();
}

}  // namespace
}  // namespace wayland_test
