// The icon reader on fuzzed bytes: it either refuses them or gives the one
// image drawn, of the size it promises; an image it reads in the standard
// colours is written back and read again unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "resources/icons/ico_writer.h"
#include "runtime/render/icons/ico_reader.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz_ico: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto read = cwrun::DecodeIcon(data, size);
  if (!read) {
    Check(!read.Reason().empty(), "a refusal without a reason");
    return 0;
  }
  const cwrun::IconImage& image = read.Value();
  Check(image.width >= 1 && image.width <= cwrun::kLargestIconSide, "width out of range");
  Check(image.height >= 1 && image.height <= cwrun::kLargestIconSide, "height out of range");
  Check(image.pixels.size() == static_cast<size_t>(image.width) * image.height, "pixel count");
  Check(image.pixels.size() <= cwrun::kMostIconPixels, "more pixels than one image holds");
  const auto written = cwrun::EncodeIcon({image});
  if (!written) return 0;  // a palette of other colours than the standard ones
  const auto again = cwrun::DecodeIcon(written.Value().data(), written.Value().size());
  Check(again.Ok(), "a written icon is refused");
  Check(again.Value().pixels == image.pixels, "pixels changed");
  return 0;
}
