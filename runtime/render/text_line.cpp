/*
 * Lays one line of text out glyph by glyph and turns it into a coverage bitmap. LayOutLine moves a
 * pen along the characters and grows a box around ink and advances; RasteriseLine then copies the
 * glyphs into a bitmap of that box. Both round the pen through PixelOf, so ink lands where the box
 * was measured.
 */
#include "runtime/render/text_line.h"

#include <algorithm>

#include "runtime/base/code_page.h"
#include "runtime/base/window_text.h"

namespace cwrun {

namespace {

// Each glyph starts on the whole pixel nearest its pen.
int PixelOf(int pen) { return (pen + 32) >> 6; }

// Controls are never looked for elsewhere: no font draws them.
bool Drawable(char32_t character) { return character >= 0x20 && (character < 0x7F || character > 0x9F); }

}  // namespace

TextLine LayOutLine(OpenFace& face, std::string_view text) {
  TextLine line;
  line.ascent = face.ascent;
  // The box starts at the font's height with no width, so an empty text gives width 0 and low
  // glyphs don't shrink the line.
  int pen = 0, minX = 0, maxX = 0, minY = 0, maxY = face.height;
  const bool utf8 = WindowTextsAreUtf8();
  OpenFace* previousFace = &face;
  uint32_t previous = 0;
  for (size_t at = 0; at < text.size();) {
    char32_t character;
    if (utf8) {
      at += NextWindowCharacter(text.substr(at), character);
    } else {
      character = Cp1252CodePoint(text[at++]);
    }
    uint32_t index = 0;
    OpenFace* drawnBy = &face;
    const Glyph* glyph = &GlyphOf(face, character, &index);
    // Only a text of the locale's own script may hold what the face lacks.
    if (index == 0 && utf8 && Drawable(character))
      if (OpenFace* fallback = FallbackFace(face, character)) {
        drawnBy = fallback;
        glyph = &GlyphOf(*fallback, character, &index);
      }
    // Kerning pairs belong to one face.
    if (drawnBy == previousFace) pen += KerningOf(*drawnBy, previous, index);
    previousFace = drawnBy;
    previous = index;
    const Glyph& drawn = *glyph;
    // Only the glyph's address is kept, so the glyph must live until RasteriseLine has read it.
    line.glyphs.push_back({&drawn, pen});
    const int left = PixelOf(pen) + drawn.left, top = face.ascent - drawn.top;
    minX = std::min(minX, left);
    maxX = std::max(maxX, left + drawn.width);
    minY = std::min(minY, top);
    maxY = std::max(maxY, top + drawn.rows);
    pen += drawn.advance;
  }
  // Trailing spaces have no ink, but their advance still widens the box.
  maxX = std::max(maxX, PixelOf(pen));
  // Ink that starts at -2 gives originX 2, which shifts the whole line right to begin at column 0.
  line.originX = -minX;
  line.ascent = face.ascent - minY;
  line.width = maxX - minX;
  line.height = maxY - minY;
  return line;
}

std::vector<uint8_t> RasteriseLine(const TextLine& line) {
  std::vector<uint8_t> coverage(static_cast<size_t>(line.width) * line.height, 0);
  for (const PlacedGlyph& placed : line.glyphs) {
    const Glyph& glyph = *placed.glyph;
    const int x0 = line.originX + PixelOf(placed.pen) + glyph.left, y0 = line.ascent - glyph.top;
    for (int row = 0; row < glyph.rows; ++row) {
      const int y = y0 + row;
      if (y < 0 || y >= line.height) continue;
      for (int column = 0; column < glyph.width; ++column) {
        const int x = x0 + column;
        if (x < 0 || x >= line.width) continue;
        coverage[static_cast<size_t>(y) * line.width + x] |= glyph.coverage[static_cast<size_t>(row) * glyph.width + column];
      }
    }
  }
  return coverage;
}

}  // namespace cwrun
