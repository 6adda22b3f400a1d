// The title bar the window draws itself where the compositor draws none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/base/window_text.h"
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

// A UTF-8 title is drawn as its characters, in the script's own face where
// the bar's lacks them; kept as utf8_title_bar.png in the build folder.
TEST(TitleBar, AUtf8TitleIsDrawnAsItsCharacters) {
  const PixelBuffer frame{200, 10, std::vector<uint32_t>(200 * 10, kWhite)};
  const std::string title = "2026\xE5\xB9\xB4" "12\xE6\x9C\x88 \xD0\x94\xD0\xB5\xD0\xBA";  // 2026年12月 Дек
  SetWindowTextEncoding(WindowTextEncoding::Utf8);
  const PixelBuffer drawn = WithTitleBar(frame, title, 2);
  const PixelBuffer boxes = WithTitleBar(frame, "2026\xEF\xBF\xBF" "12\xEF\xBF\xBF \xEF\xBF\xBF\xEF\xBF\xBF\xEF\xBF\xBF", 2);
  SetWindowTextEncoding(WindowTextEncoding::Cp1252);
  const PixelBuffer bytes = WithTitleBar(frame, title, 2);
  EXPECT_NE(drawn.pixels, boxes.pixels) << "not the missing-glyph boxes";
  EXPECT_NE(drawn.pixels, bytes.pixels) << "not its bytes as code page 1252";
  EXPECT_TRUE(WritePng(drawn, std::string(VELDRIN_BINARY_DIR) + "/utf8_title_bar.png").Ok());
}

}  // namespace
}  // namespace cwrun::wayland
