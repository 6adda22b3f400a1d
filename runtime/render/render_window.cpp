/*
 * Works out how large a window is in pixels and draws its controls and status bar into a buffer of
 * that size. RenderWindow allocates the buffer and RenderWindowInto uses the caller's; both fill
 * the background first and then share DrawOnBackground. Sizes and places come from the same few
 * helpers, so what RenderedSize and StatusBarPlace report agrees with what is drawn.
 */
#include <algorithm>

#include "runtime/render/render.h"
#include "runtime/render/control_drawing.h"
#include "runtime/render/fonts.h"

namespace cwrun {
namespace {

using Drawer = void (*)(DrawContext&, const Control&);

struct KindDrawer {
  ControlKind kind;
  Drawer draw;
};

constexpr KindDrawer kDrawers[] = {
    {ControlKind::BoundText, DrawTextControl}, {ControlKind::Text, DrawTextControl},
    {ControlKind::Image, DrawImage},           {ControlKind::Region, DrawRegion},
    {ControlKind::Box, DrawBox},               {ControlKind::Ellipse, DrawEllipse},
    {ControlKind::Button, DrawButton},         {ControlKind::Group, DrawGroup},
    {ControlKind::Spin, DrawSpin},
};

// Null for a kind missing from the table; DrawOnBackground then passes over the control.
Drawer DrawerFor(ControlKind kind) {
  for (const auto& entry : kDrawers)
    if (entry.kind == kind) return entry.draw;
  return nullptr;
}

// Guards against a window so large that its buffer could not be allocated.
constexpr int kLargestSide = 16384;

// A control that runs past the control area (a long date in a narrow
// window, an image moved near the bottom) enlarges the window rather than
// being cut.
int32_t AreaWidth(const Window& window) {
  // Summed in 64 bits, so a position plus a width cannot overflow before the cap of 32767. Hidden
  // controls count too, so showing or hiding one does not resize the window.
  int64_t width = window.width;
  for (const Control& control : window.controls)
    width = std::max(width, int64_t{control.x} + control.width);
  return static_cast<int32_t>(std::min<int64_t>(width, INT16_MAX));
}

int32_t AreaHeight(const Window& window) {
  int64_t height = window.height;
  for (const Control& control : window.controls)
    height = std::max(height, int64_t{control.y} + control.height);
  return static_cast<int32_t>(std::min<int64_t>(height, INT16_MAX));
}

// Both RenderedSize and DrawOnBackground take the height from here, which keeps the controls' area
// and the status bar from disagreeing.
int ControlAreaHeight(const Window& window, const DialogUnits& units) {
  return std::clamp(PixelsOf(AreaHeight(window), units.y), 0, kLargestSide);
}

// The window's controls and status bar over a filled background.
void DrawOnBackground(const Window& window, PixelView target) {
  const double scale = RenderScale();
  const DialogUnits units = DialogUnitsOf(window);
  const int areaHeight = ControlAreaHeight(window, units);
  Canvas canvas(target);
  // The last value is the scale rounded to whole pixels, at least 1: a scale of 1.5 gives 2 and
  // 0.4 gives 1.
  DrawContext context{canvas, window, units, scale, std::max(1, static_cast<int>(scale + 0.5))};
  // Controls are drawn through a canvas for the part above the status bar, while the bar itself
  // uses the whole canvas and is drawn after them.
  Canvas area = canvas.Within({0, 0, target.width, areaHeight});
  DrawContext areaContext{area, window, units, scale, context.line};
  for (const Control& control : window.controls) {
    if (!control.visible) continue;
    if (Drawer draw = DrawerFor(control.kind)) draw(areaContext, control);
  }
  if (const PixelPlace bar = StatusBarPlace(window); bar.height > 0)
    DrawStatusBar(context, {bar.x, bar.y, bar.width, bar.height});
  // What this frame had FreeType draw is there for the next start.
  SaveGlyphCaches();
}

}  // namespace

PixelSize RenderedSize(const Window& window) {
  const DialogUnits units = DialogUnitsOf(window);
  // At least one pixel each way, so the buffer is never empty even when the control area has no
  // height.
  return {std::clamp(PixelsOf(AreaWidth(window), units.x), 1, kLargestSide),
          std::max(1, ControlAreaHeight(window, units) + StatusBarHeight(window, RenderScale()))};
}

PixelPlace ControlPlace(const Window& window, const Control& control) {
  const Rect rect = PixelRectOf(DialogUnitsOf(window), control.x, control.y, control.width, control.height);
  return {rect.x, rect.y, rect.width, rect.height};
}

PixelPlace StatusBarPlace(const Window& window) {
  const PixelSize size = RenderedSize(window);
  const int height = StatusBarHeight(window, RenderScale());
  // The bar takes the lowest rows: a window 300 high with a bar of 20 puts it at 280. Without a
  // bar both sides are 0, and DrawOnBackground skips it.
  return {0, size.height - height, height > 0 ? size.width : 0, height};
}

PixelBuffer RenderWindow(const Window& window) {
  const PixelSize size = RenderedSize(window);
  PixelBuffer buffer;
  buffer.width = size.width;
  buffer.height = size.height;
  buffer.pixels.assign(static_cast<size_t>(buffer.width) * buffer.height, kWindowBackground);
  DrawOnBackground(window, {buffer.pixels.data(), buffer.width, buffer.height});
  return buffer;
}

void RenderWindowInto(const Window& window, PixelView target) {
  // The rows must follow one another without gaps. The status bar is placed from the window's
  // size, not the target's, so a target of another size would have it in the wrong place.
  std::fill(target.pixels, target.pixels + static_cast<size_t>(target.width) * target.height, kWindowBackground);
  DrawOnBackground(window, target);
}

}  // namespace cwrun
