/*
 * Decodes a PNG into 32-bit pixels through libpng's simplified interface. The buffer is filled
 * only after the whole image has been decoded, so failure at either step returns it empty.
 */
#include "tests/support/png_file.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace screen_test {

cwrun::PixelBuffer ReadPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  cwrun::PixelBuffer buffer;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return buffer;
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
  // A row stride of 0 means rows without padding.
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    buffer.width = static_cast<int>(image.width);
    buffer.height = static_cast<int>(image.height);
    buffer.pixels = std::move(pixels);
  }
  png_image_free(&image);
  return buffer;
}

}  // namespace screen_test
