/*
 * Lays out a line of glyphs and turns it into a coverage bitmap. LayOutLine records pens and a box
 * wide enough for all ink; RasteriseLine repeats the same pixel rounding, so each glyph lands
 * where the box was measured.
 */
#include "runtime/render/text_line.h"

#include <algorithm>

#include "runtime/base/code_page.h"

namespace cwrun {

namespace {

// Each glyph starts on the whole pixel nearest its pen.
int PixelOf(int pen) { return (pen + 32) >> 6; }

}  // namespace

TextLine LayOutLine(OpenFace& face, std::string_view cp1252) {
  TextLine line;
  line.ascent = face.ascent;
  // The box starts with the origin and the font's height in it, so an empty text has width 0 but
  // full height.
  int pen = 0, minX = 0, maxX = 0, minY = 0, maxY = face.height;
  uint32_t previous = 0;
  for (const char c : cp1252) {
    uint32_t index = 0;
    const Glyph& glyph = GlyphOf(face, Cp1252CodePoint(c), &index);
    // Kerning moves the pen before the glyph is placed, its advance after.
    pen += KerningOf(face, previous, index);
    previous = index;
    // Only a pointer is kept, so the glyph must outlive the line.
    line.glyphs.push_back({&glyph, pen});
    const int left = PixelOf(pen) + glyph.left, top = face.ascent - glyph.top;
    minX = std::min(minX, left);
    maxX = std::max(maxX, left + glyph.width);
    minY = std::min(minY, top);
    maxY = std::max(maxY, top + glyph.rows);
    pen += glyph.advance;
  }
  // Counts the last advance, so trailing spaces widen the line.
  maxX = std::max(maxX, PixelOf(pen));
  // Ink reaching to -2 puts the origin at 2.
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
