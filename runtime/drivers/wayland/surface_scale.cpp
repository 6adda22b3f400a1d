/*
 * Works out the scale a surface is shown at, the scale to draw it at, and the buffer and logical
 * sizes that carry a drawn frame to the compositor. The functions are pure: SurfaceScale's result
 * can feed DrawingScaleFor, whose result suits GeometryFor. Fractional scales survive only where a
 * viewport exists; elsewhere they are rounded to whole ones.
 */
#include "runtime/drivers/wayland/surface_scale.h"

#include <algorithm>
#include <cmath>

#include "runtime/render/render.h"

namespace cwrun::wayland {

double SurfaceScale(const SurfaceScaleInput& input) {
  // A preferred value of 180 gives 1.5; zero or less is passed over as if none was sent.
  if (input.preferred120 && *input.preferred120 > 0) return *input.preferred120 / 120.0;
  // On two outputs at once the sharper one is served.
  if (!input.enteredOutputs.empty())
    return std::max(1, *std::max_element(input.enteredOutputs.begin(), input.enteredOutputs.end()));
  return std::max(1, input.largestOutput);
}

int DrawingScale(double surfaceScale) {
  // Rounding has no defined result for NaN or infinity.
  if (!std::isfinite(surfaceScale)) return kFirstRenderScale;
  const long rounded = std::lround(surfaceScale);
  return static_cast<int>(std::clamp<long>(rounded, kFirstRenderScale, kLastRenderScale));
}

namespace {

bool Whole(double scale) { return scale == std::floor(scale); }

double InRange(double scale) {
  if (!std::isfinite(scale)) return kFirstRenderScale;
  return std::clamp<double>(scale, kFirstRenderScale, kLastRenderScale);
}

SurfaceGeometry FractionalGeometry(int frameWidth, int frameHeight, double scale) {
  // What the compositor expects of a fractional scale: a buffer of the
  // window's logical size times the scale, rounded.
  const auto logical = [scale](int pixels) {
    // Rounds up so the window holds the whole frame. The small subtraction keeps a quotient a hair
    // above 800 from becoming 801.
    return std::max(1, static_cast<int>(std::ceil(std::max(1, pixels) / scale - 1e-9)));
  };
  SurfaceGeometry geometry;
  geometry.viewport = true;
  geometry.width = logical(frameWidth);
  geometry.height = logical(frameHeight);
  // At 1.25, a frame 1002 wide needs 802 logical pixels (801.6 rounded up), and 802 * 1.25 =
  // 1002.5 gives a buffer 1003 wide. The buffer is never smaller than the frame.
  geometry.bufferWidth = std::max(frameWidth, static_cast<int>(std::lround(geometry.width * scale)));
  geometry.bufferHeight = std::max(frameHeight, static_cast<int>(std::lround(geometry.height * scale)));
  return geometry;
}

}  // namespace

double DrawingScaleFor(double surfaceScale, bool viewporter) {
  const double scale = InRange(surfaceScale);
  return viewporter && !Whole(scale) ? scale : DrawingScale(scale);
}

double PresentedScale(double renderScale, double surfaceScale, bool viewporter) {
  // Both scales are rounded before they are compared, since no fraction can be shown without a
  // viewport.
  if (!viewporter) return std::min(DrawingScale(renderScale), DrawingScale(surfaceScale));
  return std::min(InRange(renderScale), InRange(surfaceScale));
}

SurfaceGeometry GeometryFor(int frameWidth, int frameHeight, double drawingScale, bool viewporter) {
  if (!Whole(drawingScale) && viewporter) return FractionalGeometry(frameWidth, frameHeight, InRange(drawingScale));
  const int scale = std::max(1, DrawingScale(drawingScale));
  // Division rounded up: 301 pixels at scale 2 make 151 logical ones.
  const auto logical = [scale](int pixels) { return std::max(1, (pixels + scale - 1) / scale); };
  SurfaceGeometry geometry;
  geometry.width = logical(frameWidth);
  geometry.height = logical(frameHeight);
  const bool whole = frameWidth % scale == 0 && frameHeight % scale == 0;
  if (!whole && viewporter) {
    // The viewport names the logical size; the buffer is the frame itself.
    geometry.viewport = true;
    geometry.bufferWidth = std::max(1, frameWidth);
    geometry.bufferHeight = std::max(1, frameHeight);
    return geometry;
  }
  // A buffer scale needs a buffer of whole logical pixels: the frame, padded.
  geometry.bufferScale = scale;
  // The 301 pixels of that example are padded to 302, as the buffer must divide evenly by its
  // scale.
  geometry.bufferWidth = geometry.width * scale;
  geometry.bufferHeight = geometry.height * scale;
  return geometry;
}

}  // namespace cwrun::wayland
