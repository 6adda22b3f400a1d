#include "tests/support/glyph_ink.h"

#include <algorithm>

#include "runtime/render/text_draw.h"

namespace glyph_test {

using cwrun::kBlack;
using cwrun::kWhite;

Ink DrawnAlone(const cwrun::Font& font, double scale, std::string_view text) {
  const int side = static_cast<int>(60 * scale);
  cwrun::PixelBuffer buffer{side, side, std::vector<uint32_t>(static_cast<size_t>(side) * side, kWhite)};
  cwrun::Canvas canvas(buffer);
  Ink ink;
  ink.placed = DrawText(canvas, font, scale, text, {4, 4, side - 8, side - 8}, {}, kBlack);
  for (int y = ink.placed.y; y < ink.placed.Bottom(); ++y)
    for (int x = ink.placed.x; x < ink.placed.Right(); ++x) {
      const uint32_t pixel = buffer.pixels[static_cast<size_t>(y) * side + x];
      ink.pixels.push_back(pixel);
      ink.inked += pixel != kWhite;
    }
  return ink;
}

bool DrawnAsTheBox(const Ink& drawn, const Ink& box) {
  return drawn.placed.width == box.placed.width && drawn.placed.height == box.placed.height &&
         drawn.pixels == box.pixels;
}

namespace {

// The coverage of a pixel of text drawn alone in black on white.
unsigned CoverageOf(uint32_t alone) { return 255 - (alone & 0xFF); }

// What text of `colour` at that coverage leaves on `ground`, as the canvas mixes.
uint32_t Mixed(uint32_t ground, uint32_t colour, unsigned coverage) {
  uint32_t mixed = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const unsigned source = (colour >> shift) & 0xFF, destination = (ground >> shift) & 0xFF;
    mixed |= ((source * coverage + destination * (255 - coverage) + 127) / 255) << shift;
  }
  return mixed;
}

// The colour that, at that coverage, left `mixed` on `ground`.
uint32_t Unmixed(uint32_t ground, uint32_t mixed, unsigned coverage) {
  uint32_t colour = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int destination = static_cast<int>((ground >> shift) & 0xFF),
              shown = static_cast<int>((mixed >> shift) & 0xFF);
    const int source =
        destination + ((shown - destination) * 255 + static_cast<int>(coverage) / 2) / static_cast<int>(coverage);
    colour |= static_cast<uint32_t>(std::clamp(source, 0, 255)) << shift;
  }
  return colour;
}

bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int difference = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (difference > 2 || difference < -2) return false;
  }
  return true;
}

}  // namespace

bool HoldsTheBox(const cwrun::PixelBuffer& image, const cwrun::Rect& region, uint32_t ground, const Ink& box) {
  // The box's own extent inside its placed box, and the pixel it covers most.
  const int width = box.placed.width;
  int left = width, top = box.placed.height, right = -1, bottom = -1, mostX = -1, mostY = -1;
  unsigned most = 0;
  for (int y = 0; y < box.placed.height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t pixel = box.pixels[static_cast<size_t>(y) * width + x];
      if (pixel == kWhite) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
      if (CoverageOf(pixel) > most) most = CoverageOf(pixel), mostX = x, mostY = y;
    }
  if (most < 128) return false;
  const auto at = [&](int x, int y) { return image.pixels[static_cast<size_t>(y) * image.width + x] & 0xFFFFFFu; };
  const cwrun::Rect within = cwrun::Intersect(region, {0, 0, image.width, image.height});
  ground &= 0xFFFFFFu;
  for (int y0 = within.y; y0 + (bottom - top) < within.Bottom(); ++y0)
    for (int x0 = within.x; x0 + (right - left) < within.Right(); ++x0) {
      // The text's colour, from where the box covers most; every pixel of it
      // mixed from that colour and the ground as the box covers it.
      const uint32_t colour = Unmixed(ground, at(x0 + mostX - left, y0 + mostY - top), most);
      if (colour == ground) continue;
      bool holds = true;
      for (int y = top; holds && y <= bottom; ++y)
        for (int x = left; holds && x <= right; ++x) {
          const unsigned coverage = CoverageOf(box.pixels[static_cast<size_t>(y) * width + x]);
          holds = Near(at(x0 + x - left, y0 + y - top), Mixed(ground, colour, coverage));
        }
      // Above and below it, where a letter's stroke would go on, ground or a
      // line of the control's frame, one colour across; beside it a
      // neighbour may touch, as the box has no side bearings.
      const auto clear = [&](int y) {
        if (y < 0 || y >= image.height) return true;
        for (int x = x0; x <= x0 + right - left; ++x)
          if (at(x, y) != at(x0, y)) return false;
        return true;
      };
      holds = holds && clear(y0 - 1) && clear(y0 + bottom - top + 1);
      if (holds) return true;
    }
  return false;
}

}  // namespace glyph_test
