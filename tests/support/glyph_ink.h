#pragma once
// Text drawn alone with the real fonts, and the missing-glyph box: what the
// window's face draws for a character no font has, to tell a character drawn
// from one that was not.
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/render/canvas.h"
#include "runtime/render/render.h"

namespace glyph_test {

// No font has U+FFFF.
inline constexpr const char* kNoSuchCharacter = "\xEF\xBF\xBF";

// The ink of a text drawn alone in black on white: its coverage as pixels
// darker than white.
struct Ink {
  cwrun::Rect placed;
  std::vector<uint32_t> pixels;  // of the placed box
  int inked = 0;
};
Ink DrawnAlone(const cwrun::Font& font, double scale, std::string_view text);

// Drawn alone, a character shows the same box as kNoSuchCharacter.
bool DrawnAsTheBox(const Ink& drawn, const Ink& box);

// Whether the box is drawn in the region of an image on its ground colour,
// in any colour: each pixel as the box covers it, and ground or a line of a
// frame above and below.
bool HoldsTheBox(const cwrun::PixelBuffer& image, const cwrun::Rect& region, uint32_t ground, const Ink& box);

}  // namespace glyph_test
