// A program that links the runtime measures and snapshots windows with the
// renderer without installing anything itself.
#include <gtest/gtest.h>

#include "runtime/render/render.h"
#include "runtime/windows/text_measurer.h"

namespace cwrun::testing {
namespace {

TEST(RendererStartUp, InstallsItsTextMeasurerWhenTheRuntimeIsLoaded) {
  const TextMeasurer& measurer = CurrentTextMeasurer();
  EXPECT_EQ(measurer.textExtent, &MeasureText);
  EXPECT_EQ(measurer.imageSize, &NaturalImageSize);
}

}  // namespace
}  // namespace cwrun::testing
