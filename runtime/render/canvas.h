#pragma once
// Drawing into a pixel buffer: rectangles, lines, ellipses and images, every
// one clipped to the canvas's clip rectangle (never beyond the buffer).
#include <cstdint>

#include "runtime/base/codes.h"
#include "runtime/render/render.h"

namespace cwrun {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  int Right() const { return x + width; }
  int Bottom() const { return y + height; }
  bool Empty() const { return width <= 0 || height <= 0; }
};

Rect Intersect(const Rect& a, const Rect& b);
Rect Inset(const Rect& rect, int by);

constexpr uint32_t Rgb(uint8_t red, uint8_t green, uint8_t blue) {
  return 0xFF000000u | (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
}
constexpr uint32_t kBlack = Rgb(0, 0, 0);
constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kLightGray = Rgb(192, 192, 192);
constexpr uint32_t kDarkGray = Rgb(128, 128, 128);

constexpr bool HasColour(ColourValue colour) { return colour != kNoColour; }
// A Windows colour reference 0x00BBGGRR as an opaque pixel.
constexpr uint32_t PixelOf(ColourValue colour) {
  const auto value = static_cast<uint32_t>(colour);
  return Rgb(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

struct Canvas {
  PixelView buffer;
  Rect clip;

  explicit Canvas(PixelBuffer& target) : Canvas(PixelView{target.pixels.data(), target.width, target.height}) {}
  explicit Canvas(PixelView target) : buffer(target), clip{0, 0, target.width, target.height} {}
  Canvas(PixelView target, const Rect& within)
      : buffer(target), clip(Intersect(within, {0, 0, target.width, target.height})) {}
  Canvas Within(const Rect& rect) const { return Canvas(buffer, Intersect(clip, rect)); }

  void Blend(int x, int y, uint32_t colour, unsigned alpha);  // alpha 0..255
  void FillRect(const Rect& rect, uint32_t colour);
  void BlendRect(const Rect& rect, uint32_t colour, unsigned alpha);
  void FrameRect(const Rect& rect, uint32_t colour, int thickness);
  void DottedFrame(const Rect& rect, uint32_t colour);
  // Frame and fill each optional; edges smoothed by sub-pixel coverage.
  void Ellipse(const Rect& rect, const uint32_t* fill, const uint32_t* frame, int thickness);
  // An image with alpha at (x, y), enlarged by nearest neighbour.
  void Image(const PixelBuffer* image, int x, int y, double scale);
  // A coverage map (width * height, 0..255) in one colour at (x, y).
  void Coverage(const uint8_t* alpha, int width, int height, int x, int y, uint32_t colour);
};

}  // namespace cwrun
