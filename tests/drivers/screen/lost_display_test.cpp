// A display that goes away while a dialog is open: the dialog ends as a
// cancel, and the command says which display it lost instead of ending as
// Xlib would end it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/drivers/screen/xvfb_session.h"

namespace screen_test {
namespace {

struct LossCase {
  const char* name;
  std::function<void(XvfbSession&, unsigned long window)> lose;
};

TEST(LostDisplay, TheCommandEndsWithTheReasonAndNoDate) {
  if (!ProgramInstalled("Xvfb") || !ProgramInstalled("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  const LossCase cases[] = {
      {"the server ends", [](XvfbSession& session, unsigned long) { session.Stop(); }},
      {"the client is killed",
       [](XvfbSession& session, unsigned long window) {
         ASSERT_TRUE(session.Xdotool("windowkill " + std::to_string(window)));
       }},
  };
  for (const LossCase& loss : cases) {
    SCOPED_TRACE(loss.name);
    XvfbSession session;
    std::string why;
    ASSERT_TRUE(session.Start(why)) << why;
    const std::string display = session.Display();
    RunningCommand command(session, {"/bin/sh", "-c",
                                     std::string("exec ") + VELDRIN_COMMAND_PATH +
                                         " calendar --date 2026-12-22 --scale 1 2>&1"});
    const unsigned long window = FocusedWindow(session, "Calendar", command.Pid());
    ASSERT_NE(window, 0u);
    loss.lose(session, window);
    EXPECT_EQ(command.Finish(), 2);
    EXPECT_EQ(command.Output(), "veldrin: the connection to display " + display + " was lost\n");
  }
}

}  // namespace
}  // namespace screen_test
