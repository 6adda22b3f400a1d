/*
 * Sizes and paints the status bar: StatusBarHeight reserves the room, and DrawStatusBar splits a
 * rectangle of that height into bevelled zones from left to right. Both take their font from
 * StatusFont, so the height reserved suits the text drawn.
 */
#include <algorithm>

#include "runtime/render/control_drawing.h"
#include "runtime/base/text.h"

namespace cwrun {
namespace {

constexpr int kPadding = 3;  // pixels above and below the text, at scale 1

// The bar's text is set in the window's face and size, without its weight.
Font StatusFont(const Window& window) {
  Font font = window.font;
  font.weight = 400;
  font.colour = kNoColour;
  return font;
}

}  // namespace

int StatusBarHeight(const Window& window, double scale) {
  if (window.statusZones.empty()) return 0;
  const int line = std::max(1, static_cast<int>(scale + 0.5));
  // A text line of 15 at scale 1 gives 15 + 6 + 2 = 23. DrawStatusBar's offsets are spent from
  // this sum, so change them together.
  return TextLineHeight(StatusFont(window), scale) + 2 * kPadding * line + 2 * line;
}

void DrawStatusBar(DrawContext& context, const Rect& bar) {
  Canvas& canvas = context.canvas;
  const int t = context.line;
  canvas.FillRect(bar, kLightGray);
  canvas.FillRect({bar.x, bar.y, bar.width, t}, kWhite);
  int x = bar.x + 2 * t;
  bool first = true;
  for (int16_t zoneWidth : context.window.statusZones) {
    if (x >= bar.Right() - 2 * t) break;
    const int rest = bar.Right() - 2 * t - x;
    // A negative width takes all that is left, which puts x past the limit and ends the loop; a
    // zone too wide is cut to the rest.
    const int width = zoneWidth < 0 ? rest : std::min(rest, PixelsOf(zoneWidth, context.units.x));
    const Rect zone{x, bar.y + 2 * t, width, bar.height - 4 * t + t};
    DrawBevel(canvas, zone, kDarkGray, kWhite, t);
    // Only the first zone carries the status text; later ones are empty frames.
    if (first) {
      DrawText(canvas, StatusFont(context.window), context.scale, TrimTrailing(context.window.status), Inset(zone, t),
               {HorizontalAlign::Left, VerticalAlign::Centre, 2 * t}, kBlack);
      first = false;
    }
    x += width + 2 * t;
  }
}

}  // namespace cwrun
