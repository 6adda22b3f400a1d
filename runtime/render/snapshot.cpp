#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "runtime/render/render.h"
#include "runtime/base/replace_file.h"

namespace cwrun {
namespace {

Status WritePngTo(const PixelBuffer& buffer, std::FILE* file) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(buffer.width);
  image.height = static_cast<png_uint_32>(buffer.height);
  image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB as it lies in memory
  const bool written =
      png_image_write_to_stdio(&image, file, 0, buffer.pixels.data(), buffer.width * 4, nullptr) != 0;
  // A failed write gives only "Write Error"; the stream's errno says which.
  const std::string why = std::ferror(file) ? std::strerror(errno)
                          : image.message[0] ? image.message
                                             : "the file cannot be written";
  png_image_free(&image);
  if (!written) return Failure(why);
  return Success();
}

}  // namespace

Status WritePng(const PixelBuffer& buffer, const std::string& path) {
  if (buffer.width <= 0 || buffer.height <= 0 ||
      buffer.pixels.size() != static_cast<size_t>(buffer.width) * static_cast<size_t>(buffer.height))
    return Failure("the picture is empty");
  return ReplaceFile(path, [&](std::FILE* file) { return WritePngTo(buffer, file); });
}

Status WriteSnapshot(const Window& window, const std::string& path) {
  return WritePng(RenderWindow(window), path);
}

}  // namespace cwrun
