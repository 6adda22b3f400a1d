#include "runtime/drivers/wayland/surface_scale.h"

#include <algorithm>
#include <cmath>

#include "runtime/render/render.h"

namespace cwrun::wayland {

double SurfaceScale(const SurfaceScaleInput& input) {
  if (input.preferred120 && *input.preferred120 > 0) return *input.preferred120 / 120.0;
  // On two outputs at once the sharper one is served.
  if (!input.enteredOutputs.empty())
    return std::max(1, *std::max_element(input.enteredOutputs.begin(), input.enteredOutputs.end()));
  return std::max(1, input.largestOutput);
}

int DrawingScale(double surfaceScale) {
  if (!std::isfinite(surfaceScale)) return kFirstRenderScale;
  const long rounded = std::lround(surfaceScale);
  return static_cast<int>(std::clamp<long>(rounded, kFirstRenderScale, kLastRenderScale));
}

SurfaceGeometry GeometryFor(int frameWidth, int frameHeight, int drawingScale, bool viewporter) {
  const int scale = std::max(1, drawingScale);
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
  geometry.bufferWidth = geometry.width * scale;
  geometry.bufferHeight = geometry.height * scale;
  return geometry;
}

}  // namespace cwrun::wayland
