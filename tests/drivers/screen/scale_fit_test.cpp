/*
 * Checks how the drawing scale is lowered until a window fits the space it has. FittingScale is
 * tried on bare numbers; FitRenderScale is tried on windows, where it changes the scale that
 * RenderScale returns and RenderedSize measures with. That scale and its origin outlive a test, so
 * each test that sets them puts the earlier scale back and the origin to Desktop at its end. What
 * FitRenderScale prints depends on the origin, so stderr is captured around the calls.
 */
#include "runtime/drivers/screen/scale_fit.h"

#include <gtest/gtest.h>

namespace cwrun {
namespace {

TEST(FittingScale, IsTheLargestUpToTheRequestedAtWhichTheWindowFits) {
  struct Case {
    const char* what;
    PixelSize atOne, usable;
    int requested, expected;
  };
  // CALWINDOW is 226 by 167 pixels at scale 1, LABEL 194 by 133.
  const Case cases[] = {
      {"fits as asked", {226, 167}, {1280, 1024}, 4, 4},
      {"too wide: the width decides", {226, 167}, {1280, 1024}, 8, 5},
      {"too tall: the height decides", {194, 133}, {1920, 800}, 8, 6},
      {"exactly as large as the area", {200, 100}, {800, 400}, 4, 4},
      {"one pixel too wide", {200, 100}, {799, 400}, 4, 3},
      {"one pixel too tall", {200, 100}, {800, 399}, 4, 3},
      {"a panel takes part of the height", {226, 167}, {1280, 996}, 6, 5},
      {"not even scale 1 fits: 1", {226, 167}, {200, 150}, 3, 1},
      {"scale 1 asked", {226, 167}, {100, 100}, 1, 1},
      {"a large screen keeps the largest scale", {226, 167}, {3840, 2160}, 8, 8},
  };
  for (const Case& c : cases) EXPECT_EQ(FittingScale(c.atOne, c.usable, c.requested), c.expected) << c.what;
}

// Width and height are in the window's own units; their size in pixels follows from the font, so
// the tests ask RenderedSize instead of assuming it.
Window WindowOfUnits(int32_t width, int32_t height) {
  Window window;
  window.font = Font{"Arial", 9, kNoColour, 700};
  window.width = width, window.height = height;
  return window;
}

TEST(FitRenderScale, LowersTheScaleForALargeWindowAndGivesItBackToASmallOne) {
  // Restored at the end. The checks are EXPECTs, which let a failing test run on to that point; an
  // ASSERT would return early and leave the altered scale to later tests.
  const double before = RenderScale();
  const PixelSize usable{1280, 1024};
  const Window large = WindowOfUnits(400, 300), small = WindowOfUnits(40, 30);
  SetRenderScale(6);
  SetScaleOrigin(ScaleOrigin::User);
  ::testing::internal::CaptureStderr();
  FitRenderScale(large, usable);
  const double lowered = RenderScale();
  const std::string said = ::testing::internal::GetCapturedStderr();
  const PixelSize size = RenderedSize(large);
  EXPECT_LT(lowered, 6);
  EXPECT_LE(size.width, usable.width);
  EXPECT_LE(size.height, usable.height);
  // One step more must overflow the area in at least one direction, which proves that the scale
  // was not lowered too far.
  SetRenderScale(lowered + 1);
  const PixelSize larger = RenderedSize(large);
  EXPECT_TRUE(larger.width > usable.width || larger.height > usable.height) << "the largest scale that fits";
  // The small window has to start from the lowered scale, or getting 6 back would prove nothing.
  SetRenderScale(lowered);
  EXPECT_EQ(said, "veldrin: scale 6 does not fit the screen (1280x1024); using " +
                      std::to_string(static_cast<int>(lowered)) + "\n");

  ::testing::internal::CaptureStderr();
  FitRenderScale(small, usable);
  EXPECT_EQ(RenderScale(), 6) << "the small window fits at the scale asked for";
  FitRenderScale(small, {0, 0});
  EXPECT_EQ(RenderScale(), 6) << "no usable area known: nothing changes";
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a window that fits says nothing";
  SetScaleOrigin(ScaleOrigin::Desktop);
  SetRenderScale(before);
}

// A usable area that cannot hold the window even at scale 1 leaves the
// scale to the screen, where the window is then kept whole.
TEST(FitRenderScale, AnAreaTooSmallForAnyScaleLeavesTheScaleToTheScreen) {
  const double before = RenderScale();
  const Window window = WindowOfUnits(100, 60);  // larger than the area at scale 1
  SetScaleOrigin(ScaleOrigin::User);
  struct Case {
    const char* what;
    PixelSize usable, screen;
    int requested, expected;
  };
  // The area equals the window's units, which is too few pixels even at scale 1, so the screen
  // decides: 1920 by 1080 holds scale 2, while 320 by 240 brings 8 down to 1. An empty screen size
  // means unknown and gives 1.
  const Case cases[] = {
      {"fits the screen", {100, 60}, {1920, 1080}, 2, 2},
      {"the screen lowers it", {100, 60}, {320, 240}, 8, 1},
      {"no screen known: as small as it goes", {100, 60}, {}, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetRenderScale(c.requested);
    ::testing::internal::CaptureStderr();
    FitRenderScale(window, c.usable, c.screen);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(RenderScale(), c.expected);
    // Something is printed exactly when the scale changed.
    EXPECT_EQ(said.empty(), c.requested == c.expected) << said;
    SetRenderScale(1);
    FitRenderScale(window, {4000, 4000});  // forgets what was lowered
  }
  SetScaleOrigin(ScaleOrigin::Desktop);
  SetRenderScale(before);
}

TEST(FitRenderScale, AScaleTheDesktopAskedForIsLoweredQuietly) {
  const double before = RenderScale();
  const Window large = WindowOfUnits(400, 300);
  for (const ScaleOrigin origin : {ScaleOrigin::Desktop, ScaleOrigin::User}) {
    SetScaleOrigin(origin);
    // Set afresh in each pass, since the pass before left the scale at 1.
    SetRenderScale(8);
    ::testing::internal::CaptureStderr();
    FitRenderScale(large, {320, 200});
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(RenderScale(), 1);
    // Only a scale that the user chose is worth a message; the result is 1 in both passes.
    if (origin == ScaleOrigin::Desktop)
      EXPECT_EQ(said, "");
    else
      EXPECT_EQ(said, "veldrin: scale 8 does not fit the screen (320x200); using 1\n");
  }
  SetScaleOrigin(ScaleOrigin::Desktop);
  SetRenderScale(before);
}

}  // namespace
}  // namespace cwrun
