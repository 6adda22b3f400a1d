#include <dlfcn.h>
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "runtime/render/fonts.h"
#include "runtime/render/render.h"
#include "runtime/base/replace_file.h"
#include "runtime/base/resolve_symbol.h"

namespace cwrun {
namespace {

// libpng is opened only when a snapshot is asked for, so that a start
// without one maps no image library; its simplified interface is enough.
struct PngCalls {
  decltype(&png_image_write_to_stdio) WriteToStdio = nullptr;
  decltype(&png_image_free) Free = nullptr;
  std::string error;  // why there are no calls
};

constexpr const char* kPngLibrary = "libpng16.so.16";

PngCalls OpenPng() {
  PngCalls calls;
  void* library = dlopen(kPngLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    calls.error = std::string("cannot load ") + kPngLibrary + (why ? std::string(": ") + why : "");
    return calls;
  }
  if (!ResolveSymbol(library, "png_image_write_to_stdio", calls.WriteToStdio) ||
      !ResolveSymbol(library, "png_image_free", calls.Free))
    calls.error = std::string(kPngLibrary) + " lacks png_image_write_to_stdio";
  return calls;
}

const PngCalls& Png() {
  static const PngCalls calls = OpenPng();
  return calls;
}

Status WritePngTo(const PixelBuffer& buffer, std::FILE* file) {
  const PngCalls& png = Png();
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(buffer.width);
  image.height = static_cast<png_uint_32>(buffer.height);
  image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB as it lies in memory
  const bool written =
      png.WriteToStdio(&image, file, 0, buffer.pixels.data(), buffer.width * 4, nullptr) != 0;
  // A failed write gives only "Write Error"; the stream's errno says which.
  const std::string why = std::ferror(file) ? std::strerror(errno)
                          : image.message[0] ? image.message
                                             : "the file cannot be written";
  png.Free(&image);
  if (!written) return Failure(why);
  return Success();
}

}  // namespace

Status WritePng(const PixelBuffer& buffer, const std::string& path) {
  if (buffer.width <= 0 || buffer.height <= 0 ||
      buffer.pixels.size() != static_cast<size_t>(buffer.width) * static_cast<size_t>(buffer.height))
    return Failure("the picture is empty");
  if (!Png().error.empty()) return Failure(Png().error);
  return ReplaceFile(path, [&](std::FILE* file) { return WritePngTo(buffer, file); });
}

Status WriteSnapshot(const Window& window, const std::string& path) {
  if (Status fonts = FontsUsable(); !fonts) return fonts;
  return WritePng(RenderWindow(window), path);
}

}  // namespace cwrun
