#include "runtime/render/text_draw.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

#include "runtime/base/code_page.h"
#include "runtime/render/font_key.h"
#include "runtime/render/fonts.h"

namespace cwrun {
namespace {

constexpr int kFallbackLineHeight = 13;

SDL_Surface* RenderLine(TTF_Font* ttf, const std::string& text, uint32_t colour) {
  const SDL_Color sdlColour{static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8),
                            static_cast<Uint8>(colour), 255};
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(ttf, text.c_str(), sdlColour);
  if (!rendered || rendered->format->format == SDL_PIXELFORMAT_ARGB8888) return rendered;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  return converted;
}

Rect Place(int textWidth, int textHeight, const Rect& box, TextPlacement placement) {
  int x = box.x + placement.margin;
  if (placement.horizontal == HorizontalAlign::Right) x = box.Right() - placement.margin - textWidth;
  if (placement.horizontal == HorizontalAlign::Centre) x = box.x + (box.width - textWidth) / 2;
  int y = box.y;
  if (placement.vertical == VerticalAlign::Centre) y = box.y + (box.height - textHeight) / 2;
  return {x, y, textWidth, textHeight};
}

bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// A text in a font at a scale, as the caller gives it (before conversion).
struct TextKey {
  Font font;
  double scale = 1.0;
  std::string text;
  uint32_t colour = 0;
  bool operator==(const TextKey& other) const {
    return scale == other.scale && colour == other.colour && text == other.text && SameFace(font, other.font);
  }
};

struct TextKeyHash {
  size_t operator()(const TextKey& key) const {
    size_t hash = HashCombine(FaceHash(key.font), std::hash<double>{}(key.scale));
    hash = HashCombine(hash, std::hash<uint32_t>{}(key.colour));
    return HashCombine(hash, std::hash<std::string>{}(key.text));
  }
};

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using OwnedSurface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Every frame draws the same texts, so rendered lines are kept until there
// are too many. A null line is kept too: nothing to draw.
constexpr size_t kMaxRenderedLines = 256;

const SDL_Surface* LineOf(const Font& font, double scale, std::string_view cp1252, uint32_t colour) {
  // Never destroyed: SDL may be gone at exit.
  static auto* lines = new std::unordered_map<TextKey, OwnedSurface, TextKeyHash>;
  TextKey key{font, scale, std::string(cp1252), colour};
  if (auto found = lines->find(key); found != lines->end()) return found->second.get();
  const std::string text = Cp1252ToUtf8(cp1252);
  TTF_Font* ttf = OpenFont(font, scale);
  OwnedSurface line(Blank(text) || !ttf ? nullptr : RenderLine(ttf, text, colour));
  if (lines->size() >= kMaxRenderedLines) lines->clear();
  return lines->emplace(std::move(key), std::move(line)).first->second.get();
}

}  // namespace

int TextLineHeight(const Font& font, double scale) {
  TTF_Font* ttf = OpenFont(font, scale);
  return ttf ? TTF_FontHeight(ttf) : static_cast<int>(std::lround(kFallbackLineHeight * scale));
}

Rect PlaceText(const Font& font, double scale, std::string_view cp1252, const Rect& box, TextPlacement placement) {
  if (box.Empty()) return {box.x, box.y, 0, 0};
  const std::string text = Cp1252ToUtf8(cp1252);
  TTF_Font* ttf = OpenFont(font, scale);
  int width = 0, height = 0;
  if (Blank(text) || !ttf || TTF_SizeUTF8(ttf, text.c_str(), &width, &height) != 0) return {box.x, box.y, 0, 0};
  return Place(width, height, box, placement);
}

Rect DrawText(Canvas& canvas, const Font& font, double scale, std::string_view cp1252, const Rect& box,
              TextPlacement placement, uint32_t colour) {
  if (box.Empty()) return {box.x, box.y, 0, 0};
  const SDL_Surface* line = LineOf(font, scale, cp1252, colour);
  if (!line) return {box.x, box.y, 0, 0};
  const Rect covered = Place(line->w, line->h, box, placement);
  canvas.Within(box).Image(line, covered.x, covered.y, 1.0);
  return covered;
}

}  // namespace cwrun
