#pragma once
// Drawing texts of a window font into a box of the canvas.
#include <string_view>

#include "runtime/render/canvas.h"
#include "runtime/windows/window_model.h"

namespace cwrun {

enum class HorizontalAlign { Left, Centre, Right };
enum class VerticalAlign { Top, Centre };

struct TextPlacement {
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  int margin = 0;  // pixels kept free at the aligned side
};

// The pixel box the text covers once placed; empty when nothing would show.
Rect PlaceText(const Font& font, double scale, std::string_view text, const Rect& box, TextPlacement placement);
Rect DrawText(Canvas& canvas, const Font& font, double scale, std::string_view text, const Rect& box,
              TextPlacement placement, uint32_t colour);
int TextLineHeight(const Font& font, double scale);  // pixels

}  // namespace cwrun
