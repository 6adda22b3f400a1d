#pragma once
// Which scale the window's surface is drawn at on the outputs it is on.
#include <optional>
#include <vector>

namespace cwrun::wayland {

struct SurfaceScaleInput {
  // The compositor's preferred scale for the surface (fractional-scale), in
  // 120ths, when it sends one.
  std::optional<int> preferred120;
  // The whole scales of the outputs the surface is on; empty before it enters one.
  std::vector<int> enteredOutputs;
  // The largest scale of all outputs, used until the surface enters one.
  int largestOutput = 1;
};

// The scale the compositor shows the surface at.
double SurfaceScale(const SurfaceScaleInput& input);

// That scale as one the renderer draws at: the nearest whole one (a half
// rounds up), within the renderer's range.
int DrawingScale(double surfaceScale);

// The scale to draw the window at on a surface shown at `surfaceScale`: a
// fractional scale itself where a viewport can size the window, so that each
// pixel drawn is one pixel shown; else the nearest whole one.
double DrawingScaleFor(double surfaceScale, bool viewporter);

// The scale a frame drawn at `renderScale` is shown at: pixel for pixel when
// it is drawn finer than the surface (a larger window, as on X11), else
// enlarged by the compositor.
double PresentedScale(double renderScale, double surfaceScale, bool viewporter);

// How a frame drawn at `drawingScale` reaches the compositor: its buffer is
// `bufferWidth` by `bufferHeight` pixels and the window `width` by `height`
// logical pixels. A frame of whole logical pixels goes with a buffer scale;
// another is sized by a viewport where the compositor offers one, else padded.
// At a fractional scale the window is the fewest whole logical pixels that
// hold the frame, and the buffer is padded to their pixels at that scale.
struct SurfaceGeometry {
  int bufferWidth = 0, bufferHeight = 0;
  int bufferScale = 1;  // for wl_surface.set_buffer_scale; 1 when a viewport sizes the window
  bool viewport = false;
  int width = 0, height = 0;
};
SurfaceGeometry GeometryFor(int frameWidth, int frameHeight, double drawingScale, bool viewporter);

}  // namespace cwrun::wayland
