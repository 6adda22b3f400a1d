// Where the real window opens and at what scale, on private X servers of the
// sizes and resolutions a desktop may have.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "runtime/render/render.h"
#include "tests/drivers/screen/xvfb_session.h"

namespace screen_test {
namespace {

// Starts private X servers of chosen size and resolution, opens the dialog on them and checks the
// place and size of its window. A test first gets its server from Session, then lets
// OpenedGeometry run the command once through: start, wait for the window, read its geometry,
// press Escape, expect exit status 1. Expected sizes come from another run with an explicit
// --scale, the expected corner from dialog units. Both helpers return a value, which rules out
// ASSERT inside them, so they record a failure and return null or nullopt; callers must test the
// result before using it.
class ScreenDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ProgramInstalled("Xvfb") || !ProgramInstalled("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  }

  std::unique_ptr<XvfbSession> Session(const XvfbScreen& screen) {
    auto session = std::make_unique<XvfbSession>();
    std::string why;
    if (!session->Start(why, screen)) {
      ADD_FAILURE() << why;
      return nullptr;
    }
    return session;
  }

  // Opens the dialog, reads where its window stands, and closes it.
  static std::optional<Geometry> OpenedGeometry(const XvfbSession& session, std::vector<std::string> arguments,
                                                const std::vector<std::string>& environment = {}) {
    arguments.insert(arguments.begin(), VELDRIN_COMMAND_PATH);
    RunningCommand command(session, arguments, environment);
    const unsigned long window = FocusedWindow(session, "", command.Pid());
    if (window == 0) {
      ADD_FAILURE() << "the window never appeared";
      return std::nullopt;
    }
    auto geometry = WindowGeometry(session, window);
    EXPECT_TRUE(session.Xdotool("key Escape"));
    EXPECT_EQ(command.Finish(), 1);
    return geometry;
  }
};

// CALWINDOW's defined corner, (137, 66) dialog units, in pixels at a scale.
std::pair<int, int> CalendarCorner(int scale) {
  cwrun::Window window;
  window.font = cwrun::Font{"Arial", 9, -1, 700};
  const cwrun::DialogUnits units = cwrun::DialogUnitsOf(window);
  // The scale is multiplied in before the single rounding. Rounding at scale 1 and multiplying
  // afterwards would also multiply the rounding error, which at scale 5 can amount to two pixels.
  return {static_cast<int>(std::lround(137 * units.x * scale)), static_cast<int>(std::lround(66 * units.y * scale))};
}
constexpr int kScreenWidth = 1280, kScreenHeight = 1024;

TEST_F(ScreenDesktop, TheWholeWindowLiesOnTheScreenAtEveryScale) {
  auto session = Session({kScreenWidth, kScreenHeight, 96});
  ASSERT_TRUE(session);
  for (const char* dialog : {"calendar", "calendar1"}) {
    for (int scale = 1; scale <= 5; ++scale) {
      SCOPED_TRACE(std::string(dialog) + " at scale " + std::to_string(scale));
      const auto at = OpenedGeometry(*session, {dialog, "--scale", std::to_string(scale)});
      ASSERT_TRUE(at);
      EXPECT_GE(at->x, 0);
      EXPECT_GE(at->y, 0);
      EXPECT_LE(at->x + at->width, kScreenWidth);
      EXPECT_LE(at->y + at->height, kScreenHeight);
      const auto [cornerX, cornerY] = CalendarCorner(scale);
      // The corner is binding only while the window fits there in both directions. By width, scale
      // 2 passes with about 480 + 452 = 932 pixels, while scale 3 would already need about 720 +
      // 677 = 1397 of the 1280, so from there on only the bounds above are checked.
      const bool fitsWhereDefined = cornerX + at->width <= kScreenWidth && cornerY + at->height <= kScreenHeight;
      if (std::string(dialog) == "calendar" && fitsWhereDefined) {
        EXPECT_EQ(at->x, cornerX) << "kept where its definition places it";
        EXPECT_EQ(at->y, cornerY);
      }
      if (std::string(dialog) == "calendar1") {  // no position defined: centred
        // One pixel of slack, because half of an odd remainder can be rounded either way.
        EXPECT_LE(std::abs(at->x - (kScreenWidth - at->width) / 2), 1);
        EXPECT_LE(std::abs(at->y - (kScreenHeight - at->height) / 2), 1);
      }
    }
  }
}

// A scale at which the window would be larger than the screen is lowered to
// the largest that fits, and the command says so; one that fits is kept in silence.
TEST_F(ScreenDesktop, AScaleTooLargeForTheScreenIsLoweredToOneThatFits) {
  auto session = Session({kScreenWidth, kScreenHeight, 96});
  ASSERT_TRUE(session);
  struct Case {
    const char* dialog;
    int requested, used;
  };
  // At scale 6 CALWINDOW is 1355 pixels wide; at 7 LABEL is 1355 wide.
  const Case cases[] = {{"calendar", 8, 5}, {"calendar", 6, 5}, {"calendar", 5, 5}, {"calendar1", 8, 6}, {"calendar1", 6, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dialog) + " at scale " + std::to_string(c.requested));
    // The reference window is opened and closed before the tested one starts, so the two are never
    // on the screen together. For the first case the reference is scale 5 and the tested run asks
    // for 8.
    const auto expected = OpenedGeometry(*session, {c.dialog, "--scale", std::to_string(c.used)});
    RunningCommand command(*session, {VELDRIN_COMMAND_PATH, c.dialog, "--scale", std::to_string(c.requested)});
    const unsigned long window = FocusedWindow(*session, "", command.Pid());
    ASSERT_NE(window, 0u) << "the window never appeared";
    const auto at = WindowGeometry(*session, window);
    EXPECT_TRUE(session->Xdotool("key Escape"));
    EXPECT_EQ(command.Finish(), 1);
    ASSERT_TRUE(at && expected);
    EXPECT_EQ(at->width, expected->width);
    EXPECT_EQ(at->height, expected->height);
    EXPECT_GE(at->x, 0);
    EXPECT_GE(at->y, 0);
    EXPECT_LE(at->x + at->width, kScreenWidth);
    EXPECT_LE(at->y + at->height, kScreenHeight);
    // The whole error output is compared, so any further message fails too. For {"calendar", 8, 5}
    // it must be "veldrin: scale 8 does not fit the screen (1280x1024); using 5" and a line end;
    // when requested and used are equal it must be empty.
    const std::string said = c.requested == c.used ? ""
                                                   : "veldrin: scale " + std::to_string(c.requested) +
                                                         " does not fit the screen (1280x1024); using " +
                                                         std::to_string(c.used) + "\n";
    EXPECT_EQ(command.Errors(), said);
  }
}

TEST_F(ScreenDesktop, AtScaleFourOkAndTodayAreOnTheScreen) {
  auto session = Session({kScreenWidth, kScreenHeight, 96});
  ASSERT_TRUE(session);
  const auto at = OpenedGeometry(*session, {"calendar", "--scale", "4"});
  ASSERT_TRUE(at);
  // At scale 4 the defined corner lies about 959 pixels in and the window is about 903 wide, which
  // would end near 1862. Touching the 1280 edge exactly shows that the window was moved by the
  // overhang and no further.
  EXPECT_EQ(at->x + at->width, kScreenWidth) << "moved left only as far as it must";
  EXPECT_EQ(at->y + at->height, kScreenHeight);
}

// The area that panels leave free, as a window manager sets it on the root
// window: the window fits in it where it can, and is never off the screen.
TEST_F(ScreenDesktop, TheWindowKeepsToTheWorkArea) {
  constexpr int kWidth = 1024, kHeight = 768;
  struct Case {
    const char* workArea;  // x, y, width, height
    const char* scale;
    bool fitsTheArea;  // else only the screen
  };
  const Case cases[] = {
      {"0, 0, 1024, 600", "3", true},
      {"0, 100, 1024, 668", "1", true},
      {"2147483647, 0, 2147483647, 1000", "1", false},
      {"900, 700, 100, 60", "1", false},
      {"900, 700, 100, 60", "2", false},
  };
  auto session = Session({kWidth, kHeight, 96});
  ASSERT_TRUE(session);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.workArea) + " at scale " + c.scale);
    ASSERT_TRUE(session->Tool(std::string("xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA '") + c.workArea + "'"));
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_EQ(std::sscanf(c.workArea, "%d, %d, %d, %d", &x, &y, &width, &height), 4);
    for (const char* dialog : {"calendar", "calendar1"}) {
      SCOPED_TRACE(dialog);
      RunningCommand command(*session, {VELDRIN_COMMAND_PATH, dialog, "--scale", c.scale});
      const unsigned long window = FocusedWindow(*session, "", command.Pid());
      ASSERT_NE(window, 0u) << "the window never appeared";
      const auto at = WindowGeometry(*session, window);
      EXPECT_TRUE(session->Xdotool("key Escape"));
      EXPECT_EQ(command.Finish(), 1);
      ASSERT_TRUE(at);
      if (!c.fitsTheArea) {
        EXPECT_EQ(command.Errors(), "") << "a scale that fits the screen is kept";
      }
      EXPECT_GE(at->x, 0);
      EXPECT_GE(at->y, 0);
      EXPECT_LE(at->x + at->width, kWidth);
      EXPECT_LE(at->y + at->height, kHeight);
      if (!c.fitsTheArea) continue;
      EXPECT_GE(at->x, x);
      EXPECT_GE(at->y, y);
      EXPECT_LE(at->x + at->width, x + width);
      EXPECT_LE(at->y + at->height, y + height);
    }
  }
}

// A scale the desktop asks for that the screen cannot take is lowered to the
// one that fits without a word, however far out of range it is; only a
// --scale the user gave is worth the line.
TEST_F(ScreenDesktop, ADesktopScaleTooLargeIsLoweredQuietly) {
  struct Case {
    const char* what;
    int width, height;
    const char* resources;  // for xrdb; "" for none
    std::vector<std::string> environment;
  };
  const Case cases[] = {
      {"Xft.dpi 100000", 1024, 768, "Xft.dpi:\t100000\n", {}},
      {"Xft.dpi 1e308", 1024, 768, "Xft.dpi:\t1e308\n", {}},
      {"GDK_SCALE=1e300", 1024, 768, "", {"GDK_SCALE=1e300"}},
      {"GDK_SCALE=1e18", 1024, 768, "", {"GDK_SCALE=1e18"}},
      {"GDK_SCALE=3 on a 320 by 200 screen", 320, 200, "", {"GDK_SCALE=3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto session = Session({c.width, c.height, 96});
    ASSERT_TRUE(session);
    if (*c.resources != '\0') {
      ASSERT_TRUE(session->LoadResources(c.resources)) << "xrdb (x11-xserver-utils) failed";
    }
    RunningCommand chosen(*session, {VELDRIN_COMMAND_PATH, "calendar"}, c.environment);
    const unsigned long window = FocusedWindow(*session, "", chosen.Pid());
    ASSERT_NE(window, 0u) << "the window never appeared";
    const auto at = WindowGeometry(*session, window);
    EXPECT_TRUE(session->Xdotool("key Escape"));
    EXPECT_EQ(chosen.Finish(), 1);
    EXPECT_EQ(chosen.Errors(), "");
    // The user's largest scale comes down to the same window, and says so.
    RunningCommand given(*session, {VELDRIN_COMMAND_PATH, "calendar", "--scale", "8"});
    const unsigned long givenWindow = FocusedWindow(*session, "", given.Pid());
    ASSERT_NE(givenWindow, 0u);
    const auto expected = WindowGeometry(*session, givenWindow);
    EXPECT_TRUE(session->Xdotool("key Escape"));
    EXPECT_EQ(given.Finish(), 1);
    EXPECT_EQ(given.Errors().rfind("veldrin: scale 8 does not fit the screen (", 0), 0u) << given.Errors();
    ASSERT_TRUE(at && expected);
    EXPECT_EQ(at->width, expected->width);
    EXPECT_EQ(at->height, expected->height);
    EXPECT_LE(at->x + at->width, c.width);
    EXPECT_LE(at->y + at->height, c.height);
  }
}

// The scale without --scale, compared with the window that --scale gives.
TEST_F(ScreenDesktop, TheDefaultScaleFollowsTheDesktop) {
  struct Case {
    const char* what;
    int dpi;
    const char* resources;  // for xrdb; "" for none
    std::vector<std::string> environment;
    int expected;
  };
  // A plain resolution counts in steps of 96: 192 / 96 gives 2. The later rows set sources against
  // each other: Xft.dpi beats the screen's own resolution, GDK_SCALE beats Xft.dpi, and a
  // GDK_SCALE that cannot be read falls through to the screen's 192 dpi.
  const Case cases[] = {
      {"a 96 dpi screen", 96, "", {}, 1},
      {"a 192 dpi screen", 192, "", {}, 2},
      {"Xft.dpi 192 on a 96 dpi screen", 96, "Xft.dpi:\t192\n", {}, 2},
      {"Xft.dpi 96 on a 192 dpi screen", 192, "Xft.dpi:\t96\n", {}, 1},
      {"GDK_SCALE", 96, "", {"GDK_SCALE=3"}, 3},
      {"QT_SCALE_FACTOR", 96, "", {"QT_SCALE_FACTOR=2"}, 2},
      {"GDK_SCALE before Xft.dpi", 96, "Xft.dpi:\t192\n", {"GDK_SCALE=1"}, 1},
      {"a GDK_SCALE that is no number", 192, "", {"GDK_SCALE=big"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a new server: the resolution is given when it starts, and resources loaded
    // for one case would otherwise still be there for the next.
    auto session = Session({kScreenWidth, kScreenHeight, c.dpi});
    ASSERT_TRUE(session);
    if (*c.resources != '\0') {
      ASSERT_TRUE(session->LoadResources(c.resources)) << "xrdb (x11-xserver-utils) failed";
    }
    const auto chosen = OpenedGeometry(*session, {"calendar"}, c.environment);
    // This run gets no case environment, and its explicit --scale settles the size.
    const auto given = OpenedGeometry(*session, {"calendar", "--scale", std::to_string(c.expected)});
    ASSERT_TRUE(chosen && given);
    EXPECT_EQ(chosen->width, given->width);
    EXPECT_EQ(chosen->height, given->height);
  }
}

}  // namespace
}  // namespace screen_test
