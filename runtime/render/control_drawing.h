#pragma once
// What every control drawer shares: the canvas, the window, its unit sizes.
#include "runtime/render/canvas.h"
#include "runtime/render/text_draw.h"
#include "runtime/render/units.h"

namespace cwrun {

constexpr uint32_t kWindowBackground = kLightGray;

// Each edge rounded on its own, so neighbouring controls share a pixel edge.
Rect PixelRectOf(const DialogUnits& units, double x, double y, double width, double height);

struct DrawContext {
  Canvas& canvas;
  const Window& window;
  DialogUnits units;
  double scale = 1.0;
  int line = 1;  // the width of a one-pixel line at this scale

  Rect PixelRect(double x, double y, double width, double height) const {
    return PixelRectOf(units, x, y, width, height);
  }
  Rect ControlRect(const Control& control) const {
    return PixelRect(control.x, control.y, control.width, control.height);
  }
};

uint32_t TextColourOf(const Control& control);  // black unless the control says otherwise

void DrawTextControl(DrawContext& context, const Control& control);  // bound and constant texts
void DrawBox(DrawContext& context, const Control& control);
void DrawEllipse(DrawContext& context, const Control& control);
void DrawGroup(DrawContext& context, const Control& control);
void DrawRegion(DrawContext& context, const Control& control);
void DrawImage(DrawContext& context, const Control& control);
void DrawButton(DrawContext& context, const Control& control);
void DrawSpin(DrawContext& context, const Control& control);

// 3-D edges: light along the top and left, dark along the bottom and right.
void DrawBevel(Canvas& canvas, const Rect& rect, uint32_t light, uint32_t dark, int thickness);

// The status bar below the control area, when the window has one.
int StatusBarHeight(const Window& window, double scale);
void DrawStatusBar(DrawContext& context, const Rect& bar);

}  // namespace cwrun
