#include "runtime/render/control_drawing.h"
#include "runtime/base/text.h"

#include <string_view>
#include <vector>

namespace cwrun {
namespace {

constexpr int kSmallestColumnPoints = 6;

std::vector<std::string_view> ColumnParts(std::string_view shown) {
  std::vector<std::string_view> parts;
  for (size_t start = 0; start <= shown.size();) {
    const size_t tab = shown.find('\t', start);
    const size_t end = tab == std::string_view::npos ? shown.size() : tab;
    parts.push_back(TrimTrailing(shown.substr(start, end - start)));
    start = end + 1;
  }
  return parts;
}

// Parts too wide for their column (short names of three letters) would run
// into each other: they are drawn a point smaller at a time until all fit,
// down to 6 points.
Font ColumnFont(const DrawContext& context, const Control& control, const std::vector<std::string_view>& parts,
                const Rect& column) {
  Font font = control.font;
  for (; font.points > kSmallestColumnPoints; --font.points) {
    bool fits = true;
    for (std::string_view part : parts)
      fits = fits && PlaceText(font, context.scale, part, column, {.horizontal = HorizontalAlign::Centre}).width < column.width;
    if (fits) break;
  }
  return font;
}

// A text of tab-separated parts shows them as a row of equal columns, each
// part centred in its own: so a header can stand over columns of cells.
void DrawColumns(DrawContext& context, const Control& control, std::string_view shown) {
  const std::vector<std::string_view> parts = ColumnParts(shown);
  const double width = static_cast<double>(control.width) / static_cast<double>(parts.size());
  const TextPlacement placement{.horizontal = HorizontalAlign::Centre};
  const Font font = ColumnFont(context, control, parts, context.PixelRect(control.x, control.y, width, control.height));
  for (size_t column = 0; column < parts.size(); ++column) {
    const Rect box = context.PixelRect(control.x + width * static_cast<double>(column), control.y, width, control.height);
    DrawText(context.canvas, font, context.scale, parts[column], box, placement, TextColourOf(control));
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
