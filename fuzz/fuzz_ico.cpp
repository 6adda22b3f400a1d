// The icon reader on fuzzed bytes: it either refuses them or gives images of
// the sizes it promises; an image it reads in the standard colours is written
// back and read again unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "resources/icons/ico_image.h"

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
  for (const auto& image : read.Value()) {
    Check(image.width >= 1 && image.width <= cwrun::kLargestIconSide, "width out of range");
    Check(image.height >= 1 && image.height <= cwrun::kLargestIconSide, "height out of range");
    Check(image.pixels.size() == static_cast<size_t>(image.width) * image.height, "pixel count");
  }
  const auto written = cwrun::EncodeIcon(read.Value());
  if (!written) return 0;  // a palette of other colours than the standard ones
  const auto again = cwrun::DecodeIcon(written.Value().data(), written.Value().size());
  Check(again.Ok(), "a written icon is refused");
  Check(again.Value().size() == read.Value().size(), "image count changed");
  for (size_t i = 0; i < read.Value().size(); ++i)
    Check(again.Value()[i].pixels == read.Value()[i].pixels, "pixels changed");
  return 0;
}
