#include "runtime/render/text_draw.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

#include "runtime/dump.h"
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

}  // namespace

int TextLineHeight(const Font& font, double scale) {
  TTF_Font* ttf = OpenFont(font, scale);
  return ttf ? TTF_FontHeight(ttf) : static_cast<int>(std::lround(kFallbackLineHeight * scale));
}

Rect PlaceText(const Font& font, double scale, std::string_view cp1252, const Rect& box, TextPlacement placement) {
  const std::string text = Cp1252ToUtf8(cp1252);
  TTF_Font* ttf = OpenFont(font, scale);
  int width = 0, height = 0;
  if (Blank(text) || box.Empty() || !ttf || TTF_SizeUTF8(ttf, text.c_str(), &width, &height) != 0)
    return {box.x, box.y, 0, 0};
  return Place(width, height, box, placement);
}

Rect DrawText(Canvas& canvas, const Font& font, double scale, std::string_view cp1252, const Rect& box,
              TextPlacement placement, uint32_t colour) {
  const std::string text = Cp1252ToUtf8(cp1252);
  TTF_Font* ttf = OpenFont(font, scale);
  if (Blank(text) || box.Empty() || !ttf) return {box.x, box.y, 0, 0};
  SDL_Surface* line = RenderLine(ttf, text, colour);
  if (!line) return {box.x, box.y, 0, 0};
  const Rect covered = Place(line->w, line->h, box, placement);
  canvas.Within(box).Image(line, covered.x, covered.y, 1.0);
  SDL_FreeSurface(line);
  return covered;
}

}  // namespace cwrun
