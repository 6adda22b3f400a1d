/*
 * Draws single lines of text into boxes, from coverage that is laid out and rasterised once and
 * then kept. PlaceText and DrawText both fetch the line from LineOf and position it with Place, so
 * they agree on the box for the same arguments. Colour is no part of the key, since it is applied
 * only when drawing.
 */
#include "runtime/render/text_draw.h"

#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

#include "runtime/base/window_text.h"
#include "runtime/render/font_key.h"
#include "runtime/render/fonts.h"
#include "runtime/render/text_line.h"

namespace cwrun {
namespace {

constexpr int kFallbackLineHeight = 13;

// The margin is ignored when centred. In a box 100 wide at x 0, a text of 40 with margin 4 starts
// at 4, 56 or 30 for left, right and centre. A text larger than the box is not shrunk and may
// start outside it.
Rect Place(int textWidth, int textHeight, const Rect& box, TextPlacement placement) {
  int x = box.x + placement.margin;
  if (placement.horizontal == HorizontalAlign::Right) x = box.Right() - placement.margin - textWidth;
  if (placement.horizontal == HorizontalAlign::Centre) x = box.x + (box.width - textWidth) / 2;
  int y = box.y;
  if (placement.vertical == VerticalAlign::Centre) y = box.y + (box.height - textHeight) / 2;
  return {x, y, textWidth, textHeight};
}

// An empty text is blank too.
bool Blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// A text in a font at a scale; the same bytes are other characters in UTF-8.
struct TextKey {
  Font font;
  double scale = 1.0;
  std::string text;
  bool utf8 = false;
  bool operator==(const TextKey& other) const {
    return scale == other.scale && utf8 == other.utf8 && text == other.text && SameFace(font, other.font);
  }
};

struct TextKeyHash {
  size_t operator()(const TextKey& key) const {
    const size_t hash = HashCombine(FaceHash(key.font), std::hash<double>{}(key.scale));
    return HashCombine(hash, std::hash<std::string>{}(key.text)) ^ key.utf8;
  }
};

struct DrawnLine {
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;
};

// Every frame draws the same texts, so drawn lines are kept until there are
// too many. No line is kept too: nothing to draw.
constexpr size_t kMaxDrawnLines = 256;

// The reference holds until a later call clears the map, so callers must be done with one line
// before they ask for another.
const std::optional<DrawnLine>& LineOf(const Font& font, double scale, std::string_view text) {
  static auto* lines = new std::unordered_map<TextKey, std::optional<DrawnLine>, TextKeyHash>;
  TextKey key{font, scale, std::string(text), WindowTextsAreUtf8()};
  if (auto found = lines->find(key); found != lines->end()) return found->second;
  std::optional<DrawnLine> drawn;
  if (OpenFace* face = Blank(text) ? nullptr : OpenFont(font, scale)) {
    const TextLine line = LayOutLine(*face, text);
    if (line.width > 0) drawn = DrawnLine{line.width, line.height, RasteriseLine(line)};
  }
  if (lines->size() >= kMaxDrawnLines) lines->clear();
  return lines->emplace(std::move(key), std::move(drawn)).first->second;
}

}  // namespace

int TextLineHeight(const Font& font, double scale) {
  OpenFace* face = OpenFont(font, scale);
  // Without a font the fallback height is scaled and rounded: 13 at scale 1.5 is 19.5 and gives
  // 20.
  return face ? face->height : static_cast<int>(std::lround(kFallbackLineHeight * scale));
}

Rect PlaceText(const Font& font, double scale, std::string_view text, const Rect& box, TextPlacement placement) {
  if (box.Empty()) return {box.x, box.y, 0, 0};
  const auto& line = LineOf(font, scale, text);
  if (!line) return {box.x, box.y, 0, 0};
  return Place(line->width, line->height, box, placement);
}

Rect DrawText(Canvas& canvas, const Font& font, double scale, std::string_view text, const Rect& box,
              TextPlacement placement, uint32_t colour) {
  if (box.Empty()) return {box.x, box.y, 0, 0};
  const auto& line = LineOf(font, scale, text);
  if (!line) return {box.x, box.y, 0, 0};
  const Rect covered = Place(line->width, line->height, box, placement);
  canvas.Within(box).Coverage(line->coverage.data(), line->width, line->height, covered.x, covered.y, colour);
  // This is the whole line's box, even where it reaches past the given one.
  return covered;
}

}  // namespace cwrun
