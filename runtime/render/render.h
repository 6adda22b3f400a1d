#pragma once
// The renderer: draws a window into a 32-bit pixel buffer, which the screen
// driver presents and a snapshot writes as PNG.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/base/result.h"
#include "runtime/windows/text_measurer.h"
#include "runtime/windows/window_model.h"

namespace cwrun {

struct PixelBuffer {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, row by row
};

// Pixels held elsewhere (a buffer shared with the display server), drawn in place.
struct PixelView {
  uint32_t* pixels = nullptr;  // width * height, row by row
  int width = 0, height = 0;
};

// Pixels per dialog unit, from the window font (average character width / 4,
// height / 8) times the scale.
struct DialogUnits {
  double x = 1.0, y = 1.0;
};

// The scales the drawing is made for: whole numbers, so that lines stay sharp.
constexpr int kFirstRenderScale = 1;
constexpr int kLastRenderScale = 8;

void SetRenderScale(double scale);  // default 1; the command's --scale
double RenderScale();
DialogUnits DialogUnitsOf(const Window& window);

// The text measurer the renderer installs for the window model: natural
// sizes in dialog units of the window font.
TextExtent MeasureText(const Font& font, const Font& windowFont, std::string_view text);
TextExtent NaturalImageSize(const Font& windowFont, const std::string& file);

PixelBuffer RenderWindow(const Window& window);
// The same frame drawn into `target`, which has RenderedSize(window).
void RenderWindowInto(const Window& window, PixelView target);
// The size RenderWindow gives, without drawing: the control area and the status bar.
struct PixelSize {
  int width = 0, height = 0;
};
PixelSize RenderedSize(const Window& window);
// Where RenderWindow draws a control and the status bar, in the window's
// pixels; the status bar's is empty when the window has none.
struct PixelPlace {
  int x = 0, y = 0, width = 0, height = 0;
};
PixelPlace ControlPlace(const Window& window, const Control& control);
PixelPlace StatusBarPlace(const Window& window);
// A failure's reason leaves the path to the caller, which names it.
Status WritePng(const PixelBuffer& buffer, const std::string& path);
Status WriteSnapshot(const Window& window, const std::string& path);

}  // namespace cwrun
