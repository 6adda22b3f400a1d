#include <algorithm>

#include "runtime/render/control_drawing.h"
#include "runtime/render/icons.h"

namespace cwrun {
namespace {

// A marked cell reads as red and its number stays readable: a red frame over
// a light wash of the same colour.
constexpr unsigned kMarkWashAlpha = 72;

// The keyboard's focus on a cell: a dotted frame just outside it, so that it
// covers no digit; the dots grow with the scale.
void CellFocusFrame(Canvas& canvas, const Rect& cell, int line) {
  const Rect frame = Inset(cell, -line);
  for (int x = frame.x; x < frame.Right(); x += 2 * line) {
    canvas.FillRect({x, frame.y, line, line}, kBlack);
    canvas.FillRect({x, frame.Bottom() - line, line, line}, kBlack);
  }
  for (int y = frame.y; y < frame.Bottom(); y += 2 * line) {
    canvas.FillRect({frame.x, y, line, line}, kBlack);
    canvas.FillRect({frame.Right() - line, y, line, line}, kBlack);
  }
}

}  // namespace

Rect PixelRectOf(const DialogUnits& units, double x, double y, double width, double height) {
  const int left = PixelsOf(x, units.x), top = PixelsOf(y, units.y);
  const int right = PixelsOf(x + width, units.x), bottom = PixelsOf(y + height, units.y);
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

void DrawBevel(Canvas& canvas, const Rect& rect, uint32_t light, uint32_t dark, int thickness) {
  for (int i = 0; i < thickness && 2 * i < std::min(rect.width, rect.height); ++i) {
    const Rect ring = Inset(rect, i);
    canvas.FillRect({ring.x, ring.y, ring.width - 1, 1}, light);
    canvas.FillRect({ring.x, ring.y, 1, ring.height - 1}, light);
    canvas.FillRect({ring.x, ring.Bottom() - 1, ring.width, 1}, dark);
    canvas.FillRect({ring.Right() - 1, ring.y, 1, ring.height}, dark);
  }
}

void DrawBox(DrawContext& context, const Control& control) {
  const Rect rect = context.ControlRect(control);
  if (HasColour(control.fillColour)) context.canvas.FillRect(rect, PixelOf(control.fillColour));
  if (HasColour(control.frameColour)) context.canvas.FrameRect(rect, PixelOf(control.frameColour), context.line);
}

void DrawEllipse(DrawContext& context, const Control& control) {
  const Rect rect = context.ControlRect(control);
  const uint32_t fill = PixelOf(control.fillColour), frame = PixelOf(control.frameColour);
  context.canvas.Ellipse(rect, HasColour(control.fillColour) ? &fill : nullptr,
                         HasColour(control.frameColour) ? &frame : nullptr, context.line);
}

void DrawGroup(DrawContext& context, const Control& control) {
  // An etched line: a dark groove with a light edge below and to the right of it.
  const Rect rect = context.ControlRect(control);
  const int t = context.line;
  context.canvas.FrameRect({rect.x + t, rect.y + t, rect.width - t, rect.height - t}, kWhite, t);
  context.canvas.FrameRect({rect.x, rect.y, rect.width - t, rect.height - t}, kDarkGray, t);
}

void DrawRegion(DrawContext& context, const Control& control) {
  const Rect rect = context.ControlRect(control);
  if (HasColour(control.fillColour)) context.canvas.FillRect(rect, PixelOf(control.fillColour));
  if (HasColour(control.markColour)) {
    context.canvas.BlendRect(rect, PixelOf(control.markColour), kMarkWashAlpha);
    context.canvas.FrameRect(rect, PixelOf(control.markColour), context.line);
  }
  if (HasColour(control.frameColour)) context.canvas.FrameRect(rect, PixelOf(control.frameColour), context.line);
  if (context.window.focus == control.number && FocusedCell(context.window) == &control)
    CellFocusFrame(context.canvas, rect, context.line);
}

void DrawImage(DrawContext& context, const Control& control) {
  // An image keeps its own size: its pixels times the scale, from the control's corner.
  const Rect rect = context.ControlRect(control);
  context.canvas.Image(LoadIconImage(control.text), rect.x, rect.y, context.scale);
}

}  // namespace cwrun
