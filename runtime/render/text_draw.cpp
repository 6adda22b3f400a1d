#include "runtime/render/text_draw.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <list>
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
  uint32_t colour = 0;  // 0 for measurements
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

// Every frame draws the same texts: rendered lines are kept, the least
// recently drawn given up first. A null line is kept too: nothing to draw.
class RenderedLines {
 public:
  static constexpr size_t kCapacity = 256;

  const SDL_Surface* Find(const TextKey& key, bool& found) {
    const auto at = index_.find(key);
    found = at != index_.end();
    if (!found) return nullptr;
    lines_.splice(lines_.begin(), lines_, at->second);
    return at->second->second.get();
  }

  const SDL_Surface* Keep(TextKey key, OwnedSurface line) {
    if (lines_.size() >= kCapacity) {
      index_.erase(lines_.back().first);
      lines_.pop_back();
    }
    lines_.emplace_front(std::move(key), std::move(line));
    index_.emplace(lines_.front().first, lines_.begin());
    return lines_.front().second.get();
  }

 private:
  std::list<std::pair<TextKey, OwnedSurface>> lines_;
  std::unordered_map<TextKey, std::list<std::pair<TextKey, OwnedSurface>>::iterator, TextKeyHash> index_;
};

RenderedLines& Lines() {
  static auto* lines = new RenderedLines;  // never destroyed: SDL may be gone at exit
  return *lines;
}

// The line's size as TTF_SizeUTF8 gives it, kept as the lines are.
struct LineSize {
  bool ok = false;
  int width = 0, height = 0;
};

constexpr size_t kMaxKeptSizes = 1024;

LineSize SizeOfLine(const Font& font, double scale, std::string_view cp1252) {
  static auto* sizes = new std::unordered_map<TextKey, LineSize, TextKeyHash>;
  TextKey key{font, scale, std::string(cp1252), 0};
  if (auto found = sizes->find(key); found != sizes->end()) return found->second;
  const std::string text = Cp1252ToUtf8(cp1252);
  TTF_Font* ttf = OpenFont(font, scale);
  LineSize size;
  size.ok = !Blank(text) && ttf && TTF_SizeUTF8(ttf, text.c_str(), &size.width, &size.height) == 0;
  if (sizes->size() >= kMaxKeptSizes) sizes->clear();
  sizes->emplace(std::move(key), size);
  return size;
}

const SDL_Surface* LineOf(const Font& font, double scale, std::string_view cp1252, uint32_t colour) {
  TextKey key{font, scale, std::string(cp1252), colour};
  bool found = false;
  if (const SDL_Surface* line = Lines().Find(key, found); found) return line;
  const std::string text = Cp1252ToUtf8(cp1252);
  TTF_Font* ttf = OpenFont(font, scale);
  OwnedSurface line(Blank(text) || !ttf ? nullptr : RenderLine(ttf, text, colour));
  return Lines().Keep(std::move(key), std::move(line));
}

}  // namespace

int TextLineHeight(const Font& font, double scale) {
  TTF_Font* ttf = OpenFont(font, scale);
  return ttf ? TTF_FontHeight(ttf) : static_cast<int>(std::lround(kFallbackLineHeight * scale));
}

Rect PlaceText(const Font& font, double scale, std::string_view cp1252, const Rect& box, TextPlacement placement) {
  if (box.Empty()) return {box.x, box.y, 0, 0};
  const LineSize size = SizeOfLine(font, scale, cp1252);
  if (!size.ok) return {box.x, box.y, 0, 0};
  return Place(size.width, size.height, box, placement);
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
