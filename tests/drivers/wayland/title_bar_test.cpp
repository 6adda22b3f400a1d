// The title bar the window draws itself where the compositor draws none.
#include <gtest/gtest.h>

#include "runtime/drivers/wayland/title_bar.h"
#include "runtime/render/canvas.h"

namespace cwrun::wayland {
namespace {

// Probes the title bar without a compositor: one test asks which part lies under a point, the
// other compares a composed window with the frame it came from. Both run at scales 1 and 2 and
// compute their expected positions from the bar's own constants, so a change of its size moves the
// expectations with it.
TEST(TitleBar, TheCloseBoxSitsAtTheBarsRightEndAtEveryScale) {
  struct Case {
    int scale;
    double x, y;
    BarPart part;
  };
  constexpr int kWidth = 200;
  // Points are in scaled pixels. At scale 2 the bar is 2 * kTitleBarHeight high, so y =
  // kTitleBarHeight is its middle, and y = 2 * kTitleBarHeight is already the first content row.
  const Case cases[] = {
      {1, 10, 10, BarPart::Bar},
      {1, kWidth - kCloseBoxMargin - kCloseBoxWidth / 2.0, kTitleBarHeight / 2.0, BarPart::CloseBox},
      {1, kWidth - kCloseBoxMargin + 1, kTitleBarHeight / 2.0, BarPart::Bar},  // the margin beyond the box
      {1, kWidth - kCloseBoxMargin - kCloseBoxWidth / 2.0, 1, BarPart::Bar},   // above the box
      {1, 10, kTitleBarHeight, BarPart::Content},
      {2, 2 * kWidth - 2 * (kCloseBoxMargin + kCloseBoxWidth / 2), kTitleBarHeight, BarPart::CloseBox},
      {2, 10, 2 * kTitleBarHeight - 1, BarPart::Bar},
      {2, 10, 2 * kTitleBarHeight, BarPart::Content},
  };
  for (const Case& c : cases) {
    const int frameWidth = kWidth * c.scale;
    EXPECT_EQ(BarPartAt(frameWidth, c.scale, c.x, c.y), c.part) << c.scale << ": " << c.x << ", " << c.y;
  }
}

TEST(TitleBar, TheFrameLiesWholeBelowTheBar) {
  for (int scale : {1, 2}) {
    PixelBuffer frame{120 * scale, 50 * scale, {}};
    // Each pixel carries its own index, at most 23999 at scale 2, so a shifted, repeated or
    // missing row breaks the comparison.
    for (size_t i = 0; i < static_cast<size_t>(frame.width) * frame.height; ++i)
      frame.pixels.push_back(0xFF000000u | static_cast<uint32_t>(i));
    const PixelBuffer window = WithTitleBar(frame, "Calendar", scale);
    const int bar = kTitleBarHeight * scale;
    ASSERT_EQ(window.width, frame.width);
    ASSERT_EQ(window.height, frame.height + bar);
    EXPECT_TRUE(std::equal(frame.pixels.begin(), frame.pixels.end(), window.pixels.begin() + bar * window.width));
    // The bar's own colour at its bottom-left corner, the button's face in the close box.
    EXPECT_EQ(window.pixels[static_cast<size_t>(bar - 1) * window.width], Rgb(0, 0, 128));
    // The probe lies 2 * scale in from the box's left and top edges, in a box centred vertically
    // in the bar.
    const int boxX = window.width - (kCloseBoxMargin + kCloseBoxWidth) * scale + 2 * scale;
    const int boxY = (bar - kCloseBoxHeight * scale) / 2 + 2 * scale;
    EXPECT_EQ(window.pixels[static_cast<size_t>(boxY) * window.width + boxX], kLightGray);
  }
}

}  // namespace
}  // namespace cwrun::wayland
