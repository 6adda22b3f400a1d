#pragma once
// One line of text laid out in an open font: each glyph's pen position from
// its hinted advance and the font's kerning (no shaping), and the box that
// holds the ink, the advances and the font's height. A UTF-8 window text
// draws what the face lacks from a fallback face, on the same baseline.
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/render/fonts.h"

namespace cwrun {

struct PlacedGlyph {
  const Glyph* glyph = nullptr;
  int pen = 0;  // 26.6 pixels from the line's start
};

struct TextLine {
  std::vector<PlacedGlyph> glyphs;
  int width = 0, height = 0;  // pixels
  int originX = 0;            // where the pen starts in the box: ink may reach left of it
  int ascent = 0;
};

TextLine LayOutLine(OpenFace& face, std::string_view text);

// The line's coverage, width * height, glyphs that overlap keeping the
// larger coverage bits of each (their bits or'ed).
std::vector<uint8_t> RasteriseLine(const TextLine& line);

}  // namespace cwrun
