// Where the real window opens and at what scale, on private X servers of the
// sizes and resolutions a desktop may have.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "runtime/render.h"
#include "tests/screen/xvfb_session.h"

namespace screen_test {
namespace {

// Gives each test its own X server and a way to open the dialog on it and measure it.
class ScreenDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test's body from running, so a machine without these programs
    // reports a skip and not a failure.
    if (!ProgramInstalled("Xvfb") || !ProgramInstalled("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  }

  // Returns null after recording why the server did not start; callers must test the pointer
  // before using it.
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
    // The vector was passed by value, so putting the program's path in front leaves the caller's
    // list as it was.
    arguments.insert(arguments.begin(), VELDRIN_COMMAND_PATH);
    RunningCommand command(session, arguments, environment);
    const unsigned long window = FocusedWindow(session, "", command.Pid());
    if (window == 0) {
      ADD_FAILURE() << "the window never appeared";
      return std::nullopt;
    }
    // Measured before Escape is sent, since the window is gone once the dialog closes. The command
    // is then expected to finish with 1.
    auto geometry = WindowGeometry(session, window);
    EXPECT_TRUE(session.Xdotool("key Escape"));
    EXPECT_EQ(command.Finish(), 1);
    return geometry;
  }
};

// CALWINDOW's defined corner, (137, 66) dialog units, in pixels at a scale.
std::pair<int, int> CalendarCorner(int scale) {
  // Dialog units depend on the window's font, so a window with nothing but the font set is enough
  // to work them out. The scale is applied before rounding: with a unit of 1.75 pixels, say, 137
  // units at scale 3 are 719.25 and give 719, while rounding first would give 240 * 3 = 720.
  cwrun::Window window;
  window.font = cwrun::Font{"Arial", 9, -1, 700};
  const cwrun::DialogUnits units = cwrun::DialogUnitsOf(window);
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
      // The defined corner is demanded only where the whole window fits from there. At larger
      // scales the window has to move, and only the four bounds above apply.
      const bool fitsWhereDefined = cornerX + at->width <= kScreenWidth && cornerY + at->height <= kScreenHeight;
      if (std::string(dialog) == "calendar" && fitsWhereDefined) {
        EXPECT_EQ(at->x, cornerX) << "kept where its definition places it";
        EXPECT_EQ(at->y, cornerY);
      }
      if (std::string(dialog) == "calendar1") {  // no position defined: centred
        // One pixel of slack for an odd remainder: a window 501 wide leaves 779, and half of that
        // may be taken as 389 or 390.
        EXPECT_LE(std::abs(at->x - (kScreenWidth - at->width) / 2), 1);
        EXPECT_LE(std::abs(at->y - (kScreenHeight - at->height) / 2), 1);
      }
    }
  }
}

// At this scale the window does not fit from its defined corner. Equality with the screen's right
// and bottom edges is stricter than lying on the screen: it also fails when the window is moved
// further than needed.
TEST_F(ScreenDesktop, AtScaleFourOkAndTodayAreOnTheScreen) {
  auto session = Session({kScreenWidth, kScreenHeight, 96});
  ASSERT_TRUE(session);
  const auto at = OpenedGeometry(*session, {"calendar", "--scale", "4"});
  ASSERT_TRUE(at);
  EXPECT_EQ(at->x + at->width, kScreenWidth) << "moved left only as far as it must";
  EXPECT_EQ(at->y + at->height, kScreenHeight);
}

}  // namespace
}  // namespace screen_test
