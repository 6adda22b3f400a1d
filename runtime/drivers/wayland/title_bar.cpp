/*
 * Adds a title bar with a close box above a finished frame, and tells which part of the resulting
 * window a point falls in. Drawing and hit testing take the box from the same CloseBox
 * calculation, so they agree as long as both get the same frame width and scale.
 */
#include "runtime/drivers/wayland/title_bar.h"

#include <algorithm>
#include <cstring>

#include "runtime/render/canvas.h"
#include "runtime/render/text_draw.h"

namespace cwrun::wayland {
namespace {

constexpr uint32_t kBarColour = Rgb(0, 0, 128);  // the classic active caption
const Font kTitleFont{"Arial", 9, kNoColour, 700};

// At width 400 and scale 1 the box starts at x = 400 - 4 - 18 = 378 and y = (24 - 16) / 2 = 4.
Rect CloseBox(int frameWidth, int scale) {
  const int width = kCloseBoxWidth * scale, height = kCloseBoxHeight * scale;
  return {frameWidth - kCloseBoxMargin * scale - width, (kTitleBarHeight * scale - height) / 2, width, height};
}

// The right and bottom edges lie outside.
bool Inside(const Rect& rect, double x, double y) {
  return x >= rect.x && x < rect.Right() && y >= rect.y && y < rect.Bottom();
}

// A raised button face with an X across it.
void DrawCloseBox(Canvas& canvas, const Rect& box, int scale) {
  canvas.FillRect(box, kLightGray);
  canvas.FillRect({box.x, box.y, box.width, scale}, kWhite);
  canvas.FillRect({box.x, box.y, scale, box.height}, kWhite);
  // The dark edges come last and so own the corners they share with the light ones.
  canvas.FillRect({box.x, box.Bottom() - scale, box.width, scale}, kBlack);
  canvas.FillRect({box.Right() - scale, box.y, scale, box.height}, kBlack);
  // At scale 1 the X spans 16 - 8 = 8 rows.
  const int size = std::min(box.width, box.height) - 8 * scale;
  const int left = box.x + (box.width - size) / 2, top = box.y + (box.height - size) / 2;
  for (int step = 0; step < size; ++step) {
    canvas.FillRect({left + step, top + step, 2 * scale, scale}, kBlack);
    canvas.FillRect({left + size - step - 2 * scale, top + step, 2 * scale, scale}, kBlack);
  }
}

}  // namespace

BarPart BarPartAt(int frameWidth, int scale, double x, double y) {
  if (y >= kTitleBarHeight * scale) return BarPart::Content;
  return Inside(CloseBox(frameWidth, scale), x, y) ? BarPart::CloseBox : BarPart::Bar;
}

PixelBuffer WithTitleBar(const PixelBuffer& frame, std::string_view title, int scale) {
  const int bar = kTitleBarHeight * scale;
  PixelBuffer window{frame.width, frame.height + bar, {}};
  window.pixels.resize(static_cast<size_t>(window.width) * window.height);
  // One copy is enough because both buffers have the same width; the frame starts right after the
  // bar's rows.
  std::memcpy(window.pixels.data() + static_cast<size_t>(bar) * window.width, frame.pixels.data(),
              frame.pixels.size() * sizeof(uint32_t));
  Canvas canvas(window);
  canvas.FillRect({0, 0, window.width, bar}, kBarColour);
  const Rect close = CloseBox(frame.width, scale);
  DrawCloseBox(canvas, close, scale);
  // Stops one margin short of the box: 374 pixels wide in the example at CloseBox.
  Canvas titleArea = canvas.Within({0, 0, close.x - kCloseBoxMargin * scale, bar});
  DrawText(titleArea, kTitleFont, scale, title, {0, 0, close.x, bar},
           {HorizontalAlign::Left, VerticalAlign::Centre, 6 * scale}, kWhite);
  return window;
}

}  // namespace cwrun::wayland
