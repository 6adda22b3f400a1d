// The pointer over the window that draws its own title bar: a click lands on
// what lies under it, and the close box closes only when pressed and
// released on it.
#include "runtime/drivers/wayland/bar_input.h"

#include <gtest/gtest.h>

namespace cwrun::wayland {
namespace {

constexpr int kFrameWidth = 226;  // at scale 1

// Builds a layout whose dialog units measure 1.5 by 2 pixels at scale 1. Frame width, bar scale
// and units all grow with the scale, so one logical point gives the same dialog units at any
// scale.
SurfaceLayout Layout(int scale, bool ownBar) {
  SurfaceLayout layout;
  layout.pixelsPerLogical = scale;
  layout.frameWidth = kFrameWidth * scale;
  layout.barScale = scale;
  layout.ownBar = ownBar;
  layout.units = {1.5 * scale, 2.0 * scale};
  return layout;
}

TEST(PointInWindow, MapsASurfacePointToTheBarOrTheDialogsUnits) {
  struct Case {
    const char* what;
    int scale;
    bool ownBar;
    double x, y;  // logical
    BarPart part;
    double unitsX, unitsY;
  };
  // The centre of the close box, measured back from the frame's right edge by the margin and half
  // the box's width.
  const double closeX = kFrameWidth - kCloseBoxMargin - kCloseBoxWidth / 2.0, closeY = kTitleBarHeight / 2.0;
  // Dialog units start below the bar drawn here: x 30 gives 30 / 1.5 = 20, and y 20 below the bar
  // gives 20 / 2 = 10. A point on the bar gets a negative y, as half a pixel above the dialog
  // gives -0.5 / 2 = -0.25.
  const Case cases[] = {
      {"the compositor's bar: the dialog from the top", 1, false, 30, 20, BarPart::Content, 20, 10},
      {"below the bar drawn here", 1, true, 30, kTitleBarHeight + 20, BarPart::Content, 20, 10},
      {"the dialog's first row", 1, true, 30, kTitleBarHeight, BarPart::Content, 20, 0},
      {"the bar's last row", 1, true, 30, kTitleBarHeight - 0.5, BarPart::Bar, 20, -0.25},
      {"the close box", 1, true, closeX, closeY, BarPart::CloseBox, closeX / 1.5, (closeY - kTitleBarHeight) / 2},
      {"at scale 2, the same logical point", 2, true, 30, kTitleBarHeight + 20, BarPart::Content, 20, 10},
      {"at scale 2, the close box", 2, true, closeX, closeY, BarPart::CloseBox, closeX / 1.5,
       (closeY - kTitleBarHeight) / 2},
      {"at scale 2, the bar left of the box", 2, true, 10, 5, BarPart::Bar, 10 / 1.5, (5.0 - kTitleBarHeight) / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowPoint point = PointInWindow(Layout(c.scale, c.ownBar), c.x, c.y);
    EXPECT_EQ(point.part, c.part);
    EXPECT_DOUBLE_EQ(point.pixelX, c.x * c.scale);
    // Pixels count from the top of the surface, bar included, so only the scale is applied to
    // them.
    EXPECT_DOUBLE_EQ(point.pixelY, c.y * c.scale);
    EXPECT_DOUBLE_EQ(point.unitsX, c.unitsX);
    EXPECT_DOUBLE_EQ(point.unitsY, c.unitsY);
  }
}

// A press and its release, where each one lands.
TEST(BarButton, TheCloseBoxClosesOnlyWhenPressedAndReleasedOnIt) {
  struct Case {
    const char* what;
    BarPart pressed, released;
    BarAction onPress, onRelease;
  };
  // The press decides what the release may do. After a press on the box, a release elsewhere is
  // still Held and does not reach the dialog; after a press on the bar or the dialog, a release on
  // the box is plain Content.
  const Case cases[] = {
      {"on the close box", BarPart::CloseBox, BarPart::CloseBox, BarAction::Held, BarAction::Close},
      {"pressed on the box, released on the bar", BarPart::CloseBox, BarPart::Bar, BarAction::Held, BarAction::Held},
      {"pressed on the box, released on the dialog", BarPart::CloseBox, BarPart::Content, BarAction::Held,
       BarAction::Held},
      {"pressed on the bar, released on the box", BarPart::Bar, BarPart::CloseBox, BarAction::Move,
       BarAction::Content},
      {"pressed on the dialog, released on the box", BarPart::Content, BarPart::CloseBox, BarAction::Content,
       BarAction::Content},
      {"a click on the dialog", BarPart::Content, BarPart::Content, BarAction::Content, BarAction::Content},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh button for each case, because it carries the press over to the release.
    BarButton button;
    EXPECT_EQ(BarPress(button, c.pressed), c.onPress);
    EXPECT_EQ(BarRelease(button, c.released), c.onRelease);
    // A second release on the box with no new press must not close, so one press closes at most
    // once.
    EXPECT_EQ(BarRelease(button, BarPart::CloseBox), BarAction::Content) << "the press is spent";
  }
}

}  // namespace
}  // namespace cwrun::wayland
