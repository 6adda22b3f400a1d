#include "runtime/render/control_drawing.h"
#include "runtime/base/text.h"

namespace cwrun {
namespace {

// A text of tab-separated parts shows them as a row of equal columns, each
// part centred in its own: so a header can stand over columns of cells.
void DrawColumns(DrawContext& context, const Control& control, std::string_view shown) {
  size_t columns = 1;
  for (const char c : shown) columns += c == '\t' ? 1 : 0;
  const double width = static_cast<double>(control.width) / static_cast<double>(columns);
  const TextPlacement placement{.horizontal = HorizontalAlign::Centre};
  size_t column = 0;
  for (size_t start = 0; start <= shown.size(); ++column) {
    const size_t tab = shown.find('\t', start);
    const size_t end = tab == std::string_view::npos ? shown.size() : tab;
    const Rect box = context.PixelRect(control.x + width * static_cast<double>(column), control.y, width, control.height);
    DrawText(context.canvas, control.font, context.scale, TrimTrailing(shown.substr(start, end - start)), box, placement,
             TextColourOf(control));
    start = end + 1;
  }
}

}  // namespace

uint32_t TextColourOf(const Control& control) {
  if (HasColour(control.textColour)) return PixelOf(control.textColour);
  if (HasColour(control.font.colour)) return PixelOf(control.font.colour);
  return kBlack;
}

void DrawTextControl(DrawContext& context, const Control& control) {
  const Rect box = context.ControlRect(control);
  if (!(control.flags & kFlagTransparent)) context.canvas.FillRect(box, kWindowBackground);
  const std::string shown(TrimTrailing(ShownText(control)));
  if (shown.find('\t') != std::string::npos) return DrawColumns(context, control, shown);
  // Day numbers line up on their last digit, so one- and two-digit days share a column edge.
  TextPlacement placement;
  if (control.flags & kFlagDayText) placement.horizontal = HorizontalAlign::Right;
  DrawText(context.canvas, control.font, context.scale, shown, box, placement, TextColourOf(control));
}

}  // namespace cwrun
