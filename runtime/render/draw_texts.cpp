#include "runtime/render/control_drawing.h"
#include "runtime/base/text.h"

namespace cwrun {

uint32_t TextColourOf(const Control& control) {
  if (HasColour(control.textColour)) return PixelOf(control.textColour);
  if (HasColour(control.font.colour)) return PixelOf(control.font.colour);
  return kBlack;
}

void DrawTextControl(DrawContext& context, const Control& control) {
  const Rect box = context.ControlRect(control);
  if (!(control.flags & kFlagTransparent)) context.canvas.FillRect(box, kWindowBackground);
  // Day numbers line up on their last digit, so one- and two-digit days share a column edge.
  TextPlacement placement;
  if (control.flags & kFlagDayText) placement.horizontal = HorizontalAlign::Right;
  const std::string shown(TrimTrailing(ShownText(control)));
  DrawText(context.canvas, control.font, context.scale, shown, box, placement, TextColourOf(control));
}

}  // namespace cwrun
