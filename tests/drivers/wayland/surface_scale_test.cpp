// Which scale the Wayland window is drawn at, and how its buffer is sized.
#include <gtest/gtest.h>

#include "runtime/drivers/wayland/shm_buffers.h"
#include "runtime/drivers/wayland/surface_scale.h"
#include "runtime/render/render.h"

namespace cwrun::wayland {
namespace {

// The order of choice is a preferred scale other than 0, then the largest scale among the outputs
// entered, then the largest output known. The preferred scale counts in 120ths, as the
// fractional-scale protocol sends it: 180 / 120 = 1.5.
TEST(SurfaceScale, ThePreferredScaleOutranksTheOutputsAndTheSharperOutputServes) {
  struct Case {
    const char* name;
    SurfaceScaleInput input;
    double scale;
  };
  const Case cases[] = {
      {"nothing known yet", {std::nullopt, {}, 1}, 1.0},
      {"before entering, the largest output", {std::nullopt, {}, 2}, 2.0},
      {"the output entered, not the largest", {std::nullopt, {1}, 3}, 1.0},
      {"on two outputs, the sharper", {std::nullopt, {1, 2}, 2}, 2.0},
      {"the compositor's fractional scale", {180, {1}, 1}, 1.5},
      {"a preferred scale of 0 is none", {0, {2}, 2}, 2.0},
      {"an output that says 0 counts as 1", {std::nullopt, {0}, 0}, 1.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(SurfaceScale(c.input), c.scale) << c.name;
}

// Halves round up, so 1.5 gives 2 and 2.5 gives 3, while 1.25 falls to 1. Results outside the
// renderer's range are held at its ends, as 0.25 and 12.0 show.
TEST(SurfaceScale, FractionalScalesRoundToTheScalesTheRendererDraws) {
  struct Case {
    double surface;
    int drawing;
  };
  const Case cases[] = {{1.0, 1}, {1.25, 1}, {1.5, 2}, {1.75, 2}, {2.0, 2}, {2.5, 3}, {0.5, 1},
                        {0.25, kFirstRenderScale}, {12.0, kLastRenderScale}};
  for (const Case& c : cases) EXPECT_EQ(DrawingScale(c.surface), c.drawing) << c.surface;
}

// A buffer's sides must be multiples of its buffer scale. At scale 2 a width of 301 is not: with a
// viewporter the buffer stays 301 wide at scale 1 and is shown at 151, and without one it is
// padded to 302. Logical sizes round up, so 301 / 3 gives 101 and a padded buffer of 303.
TEST(SurfaceScale, AFrameOfWholeLogicalPixelsGoesWithABufferScale) {
  struct Case {
    const char* name;
    int width, height, scale;
    bool viewporter;
    SurfaceGeometry geometry;
  };
  const Case cases[] = {
      {"scale 1", 301, 201, 1, true, {301, 201, 1, false, 301, 201}},
      {"scale 2, even", 302, 202, 2, false, {302, 202, 2, false, 151, 101}},
      {"scale 2, even, with a viewporter", 302, 202, 2, true, {302, 202, 2, false, 151, 101}},
      {"scale 2, odd: the viewport sizes it", 301, 201, 2, true, {301, 201, 1, true, 151, 101}},
      {"scale 2, odd, no viewporter: padded", 301, 201, 2, false, {302, 202, 2, false, 151, 101}},
      {"scale 3, padded", 301, 200, 3, false, {303, 201, 3, false, 101, 67}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SurfaceGeometry got = GeometryFor(c.width, c.height, c.scale, c.viewporter);
    EXPECT_EQ(got.bufferWidth, c.geometry.bufferWidth);
    EXPECT_EQ(got.bufferHeight, c.geometry.bufferHeight);
    EXPECT_EQ(got.bufferScale, c.geometry.bufferScale);
    EXPECT_EQ(got.viewport, c.geometry.viewport);
    EXPECT_EQ(got.width, c.geometry.width);
    EXPECT_EQ(got.height, c.geometry.height);
  }
}

// The padding repeats the frame's edge, so the window shows no seam.
TEST(ShmBuffers, APaddedBufferRepeatsTheLastColumnAndRow) {
  // Rows 1 2 and 3 4 grow to 1 2 2 and 3 4 4, and the third row repeats the second.
  PixelBuffer frame{2, 2, {1, 2, 3, 4}};
  std::vector<uint32_t> target(3 * 3, 0);
  CopyPadded(frame, target.data(), 3, 3);
  EXPECT_EQ(target, (std::vector<uint32_t>{1, 2, 2, 3, 4, 4, 3, 4, 4}));
  // A buffer smaller than the frame takes its top-left part.
  std::vector<uint32_t> small(1, 0);
  CopyPadded(frame, small.data(), 1, 1);
  EXPECT_EQ(small[0], 1u);
}

}  // namespace
}  // namespace cwrun::wayland
