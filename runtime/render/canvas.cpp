/*
 * Software drawing of shapes, images and coverage maps into a buffer of 32-bit pixels. Rectangles,
 * images and coverage maps are cut to the clip once with Intersect and then written without a test
 * per pixel, while dotted frames and ellipses go through Blend, which tests each pixel. Both paths
 * end in BlendPixel or, for opaque rectangles, a row fill, so a written pixel always gets 255 in
 * its top byte. Later calls paint over earlier ones.
 */
#include "runtime/render/canvas.h"

#include <algorithm>
#include <cmath>

namespace cwrun {

Rect Intersect(const Rect& a, const Rect& b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.Right(), b.Right()), bottom = std::min(a.Bottom(), b.Bottom());
  // Rectangles that only touch or lie apart give zero sizes, never negative ones, so callers can
  // rely on Empty().
  if (right <= left || bottom <= top) return {left, top, 0, 0};
  return {left, top, right - left, bottom - top};
}

// The origin moves by the full amount even when the size is clamped to 0: a width of 5 inset by 3
// gives x + 3 and width 0.
Rect Inset(const Rect& rect, int by) {
  return {rect.x + by, rect.y + by, std::max(0, rect.width - 2 * by), std::max(0, rect.height - 2 * by)};
}

namespace {

// `target` is inside the clip; alpha 1..254 mixes, 255 and more replaces.
inline void BlendPixel(uint32_t& target, uint32_t colour, unsigned alpha) {
  if (alpha >= 255) {
    target = colour | 0xFF000000u;
    return;
  }
  uint32_t mixed = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const unsigned source = (colour >> shift) & 0xFF, destination = (target >> shift) & 0xFF;
    // Adding 127 rounds to the nearest value: 200 over 100 at alpha 64 is (12800 + 19100 + 127) /
    // 255 = 125.
    mixed |= ((source * alpha + destination * (255 - alpha) + 127) / 255) << shift;
  }
  target = mixed;
}

}  // namespace

void Canvas::Blend(int x, int y, uint32_t colour, unsigned alpha) {
  // The constructors keep the clip inside the buffer, so this test also keeps the index below in
  // range.
  if (x < clip.x || y < clip.y || x >= clip.Right() || y >= clip.Bottom() || alpha == 0) return;
  BlendPixel(buffer.pixels[static_cast<size_t>(y) * buffer.width + x], colour, alpha);
}

void Canvas::FillRect(const Rect& rect, uint32_t colour) { BlendRect(rect, colour, 255); }

void Canvas::BlendRect(const Rect& rect, uint32_t colour, unsigned alpha) {
  const Rect area = Intersect(rect, clip);
  if (area.Empty() || alpha == 0) return;
  for (int y = area.y; y < area.Bottom(); ++y) {
    uint32_t* row = buffer.pixels + static_cast<size_t>(y) * buffer.width + area.x;
    if (alpha >= 255) {
      std::fill(row, row + area.width, colour | 0xFF000000u);
      continue;
    }
    for (int x = 0; x < area.width; ++x) BlendPixel(row[x], colour, alpha);
  }
}

void Canvas::FrameRect(const Rect& rect, uint32_t colour, int thickness) {
  // Half the size, rounded up, is the limit: a 5 by 5 frame of thickness 4 gets t = 3, its top and
  // bottom strips cover everything, and the side strips have height -1, which BlendRect drops as
  // empty.
  const int t = std::min({thickness, (rect.width + 1) / 2, (rect.height + 1) / 2});
  if (t <= 0) return;
  FillRect({rect.x, rect.y, rect.width, t}, colour);
  FillRect({rect.x, rect.Bottom() - t, rect.width, t}, colour);
  FillRect({rect.x, rect.y + t, t, rect.height - 2 * t}, colour);
  FillRect({rect.Right() - t, rect.y + t, t, rect.height - 2 * t}, colour);
}

void Canvas::DottedFrame(const Rect& rect, uint32_t colour) {
  if (rect.Empty()) return;
  // The dots are counted from the rectangle's corner, not the clip's, so a partial repaint hits
  // the same pixels.
  for (int x = rect.x; x < rect.Right(); x += 2) {
    Blend(x, rect.y, colour, 255);
    Blend(x, rect.Bottom() - 1, colour, 255);
  }
  for (int y = rect.y; y < rect.Bottom(); y += 2) {
    Blend(rect.x, y, colour, 255);
    Blend(rect.Right() - 1, y, colour, 255);
  }
}

void Canvas::Ellipse(const Rect& rect, const uint32_t* fill, const uint32_t* frame, int thickness) {
  if (rect.Empty()) return;
  constexpr int kSamples = 4;  // per axis
  const double cx = rect.x + rect.width / 2.0, cy = rect.y + rect.height / 2.0;
  const double ax = rect.width / 2.0, ay = rect.height / 2.0;
  // Capped at the shorter half-axis; at the cap the inner ellipse vanishes and the frame covers
  // the whole shape.
  const double t = frame ? std::min<double>(thickness, std::min(ax, ay)) : 0.0;
  const double ix = ax - t, iy = ay - t;
  const Rect area = Intersect(rect, clip);
  for (int y = area.y; y < area.Bottom(); ++y) {
    for (int x = area.x; x < area.Right(); ++x) {
      int outer = 0, inner = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double px = x + (sx + 0.5) / kSamples - cx, py = y + (sy + 0.5) / kSamples - cy;
          if ((px * px) / (ax * ax) + (py * py) / (ay * ay) > 1.0) continue;
          ++outer;
          // The test for positive axes comes first because a thick frame can make them 0, which
          // would divide by zero.
          if (ix > 0 && iy > 0 && (px * px) / (ix * ix) + (py * py) / (iy * iy) <= 1.0) ++inner;
        }
      }
      constexpr int kAll = kSamples * kSamples;
      // Sample counts become alpha: 8 of 16 samples inside give 255 * 8 / 16 = 127.
      if (fill && inner > 0) Blend(x, y, *fill, 255u * inner / kAll);
      if (frame && outer > inner) Blend(x, y, *frame, 255u * (outer - inner) / kAll);
      if (!frame && fill && outer > inner) Blend(x, y, *fill, 255u * (outer - inner) / kAll);
    }
  }
}

void Canvas::Image(const PixelBuffer* image, int x, int y, double scale) {
  // The pixel count must match the dimensions, since the row arithmetic below reads by width and
  // height alone.
  if (!image || image->width <= 0 || image->height <= 0 || scale <= 0 ||
      image->pixels.size() != static_cast<size_t>(image->width) * image->height)
    return;
  const int width = static_cast<int>(std::lround(image->width * scale));
  const int height = static_cast<int>(std::lround(image->height * scale));
  const Rect area = Intersect({x, y, width, height}, clip);
  if (area.Empty()) return;
  for (int ty = area.y; ty < area.Bottom(); ++ty) {
    // The area never starts above y, so the cast rounds down. At scale 1.5, three source rows fill
    // five target rows, taken from 0, 0, 1, 2, 2.
    const int sy = std::min(image->height - 1, static_cast<int>((ty - y) / scale));
    const uint32_t* row = image->pixels.data() + static_cast<size_t>(sy) * image->width;
    uint32_t* target = buffer.pixels + static_cast<size_t>(ty) * buffer.width;
    for (int tx = area.x; tx < area.Right(); ++tx) {
      const int sx = std::min(image->width - 1, static_cast<int>((tx - x) / scale));
      const uint32_t pixel = row[sx];
      const unsigned alpha = pixel >> 24;
      if (alpha != 0) BlendPixel(target[tx], pixel & 0x00FFFFFFu, alpha);
    }
  }
}

void Canvas::Coverage(const uint8_t* alpha, int width, int height, int x, int y, uint32_t colour) {
  const Rect area = Intersect({x, y, width, height}, clip);
  if (!alpha || area.Empty()) return;
  for (int ty = area.y; ty < area.Bottom(); ++ty) {
    // Skips the clipped part of the map while keeping its full width as the stride: with x = -3
    // and a clip starting at 0, each row starts 3 bytes in.
    const uint8_t* source = alpha + static_cast<size_t>(ty - y) * width + (area.x - x);
    uint32_t* target = buffer.pixels + static_cast<size_t>(ty) * buffer.width;
    for (int tx = area.x; tx < area.Right(); ++tx, ++source)
      if (*source != 0) BlendPixel(target[tx], colour & 0x00FFFFFFu, *source);
  }
}

}  // namespace cwrun
