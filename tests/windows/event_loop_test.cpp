#include "test_window.h"

#include <functional>

namespace cwrun::testing {
namespace {

TEST_F(WindowTest, LoopOpensWithItsOpeningEvent) {
  OpenTest();
  StartEventLoop();
  EXPECT_EQ(Now(), kOpened);
}

TEST_F(WindowTest, MinusOneEndsTheLoopAtOnce) {
  OpenTest();
  StartEventLoop();
  PostEvent(kEventAccepted);
  EXPECT_NE(NextEvent(-1), 0);
  EXPECT_NE(NextEvent(0), 0);  // and it stays over
}

TEST_F(WindowTest, PostedEventsComeBeforeInput) {
  const auto seen = RunScript("key Home", {}, [] {
    if (EventCode() == kEventOpenWindow) PostEvent(0x77);
  });
  const std::vector<Seen> expected = {kOpened, {0x77, 0, 0, 0}, {kEventAccepted, kToday, kToday, kKeyHome}, kCloseRequest};
  EXPECT_EQ(seen, expected);
}

TEST_F(WindowTest, HandledCloseEventEndsTheLoop) {
  // The Close button of a dialog posts the close request; the pass after it ends the loop.
  const auto seen = RunScript("click 22; click 6", {}, [] {
    if (AcceptedControl() == kClose) PostEvent(kEventCloseWindow);
  });
  const std::vector<Seen> expected = {kOpened, {kEventAccepted, kClose, kClose, kKeyMouseLeft}, kCloseRequest};
  EXPECT_EQ(seen, expected);
}

TEST_F(WindowTest, NoDriverGivesACloseRequest) {
  OpenTest();
  StartEventLoop();
  ASSERT_EQ(NextEvent(0), 0);
  EXPECT_EQ(Now(), kCloseRequest);
  EXPECT_NE(NextEvent(0), 0);
}

TEST_F(WindowTest, ChangedVariablesAreShownBeforeTheLoopWaits) {
  std::ostringstream out;
  Window* window = nullptr;
  std::string shownBeforeWait;
  RunScript(
      "dump", [&] { window = CurrentWindow(); },
      [&] {
        if (EventCode() != kEventOpenWindow) return;
        year = 1999;  // no RedisplayAll
        shownBeforeWait = ShownText(*FindControl(*window, kYearSpin));
      },
      &out);
  EXPECT_EQ(shownBeforeWait, "2026");  // the screen keeps the old value until the refresh
  EXPECT_NE(out.str().find(R"({"n":3,"kind":"spin")"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find(R"("text":"1999")"), std::string::npos) << out.str();
}

TEST_F(WindowTest, AFailedDriverResumesTheProcedure) {
  ResumePoint resume;
  std::vector<Seen> seen;
  auto parsed = ParseScript("click 99");
  ASSERT_TRUE(parsed.Ok());
  std::ostringstream out;
  ScriptDriver script(parsed.Value(), out);
  SetDriver(script.AsDriver());
  const auto variables = Variables();
  const WindowReference reference = OpenWindow(kModule, kWindowKey, variables);
  EXPECT_EQ(SetResumePoint(resume), 0);
  ActivateWindow(reference);
  StartEventLoop();
  EXPECT_NE(NextEvent(0), 0);
  EXPECT_EQ(resume.Resumed(), 1);
  EXPECT_EQ(script.LastError(), "line 1: no control 99");
  EXPECT_TRUE(script.Failed());
  LeaveProcedure();
  CloseWindow(reference);
}

TEST_F(WindowTest, AFailedDriverWithoutResumePointRequestsTheClose) {
  const auto seen = RunScript("spin 6 up; key Home");
  EXPECT_EQ(seen, (std::vector<Seen>{kOpened, kCloseRequest}));
  EXPECT_EQ(driver->LastError(), "line 1: no spin 6");
}

// A handler that, on the Today button, runs a loop of its own on another window.
std::function<void()> NestedLoopOnToday(std::vector<Seen>& inner) {
  return [&inner] {
    if (AcceptedControl() != kToday) return;
    const WindowReference nested = OpenWindow(kModule, kPlainKey, {});
    ActivateWindow(nested);
    StartEventLoop();
    do inner.push_back(Now());
    while (NextEvent(0) == 0);
    CloseWindow(nested);
  };
}

TEST_F(WindowTest, AFailedScriptFailsEveryLaterWindowToo) {
  // The nested window's script step fails; the outer loop gets no more of the script.
  std::vector<Seen> inner;
  const auto outer = RunScript("click 21; spin 9 up; click 6", {}, NestedLoopOnToday(inner));
  EXPECT_EQ(inner, (std::vector<Seen>{kOpened, kCloseRequest}));
  EXPECT_EQ(outer, (std::vector<Seen>{kOpened, {kEventAccepted, kToday, kToday, kKeyMouseLeft}, kCloseRequest}));
  EXPECT_EQ(driver->LastError(), "line 1: no spin 9");
}

TEST_F(WindowTest, NestedLoopsKeepTheirOwnEvents) {
  // The outer loop takes a button press; its handler runs a loop on another
  // window, which ends with the script; the outer loop then goes on.
  std::vector<Seen> inner;
  const auto outer = RunScript("click 21", {}, NestedLoopOnToday(inner));
  EXPECT_EQ(inner, (std::vector<Seen>{kOpened, kCloseRequest}));
  EXPECT_EQ(outer, (std::vector<Seen>{kOpened, {kEventAccepted, kToday, kToday, kKeyMouseLeft}, kCloseRequest}));
}

}  // namespace
}  // namespace cwrun::testing
