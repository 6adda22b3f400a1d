#include <SDL.h>
#include <SDL_image.h>

#include "runtime/render.h"

namespace cwrun {

Status WritePng(const PixelBuffer& buffer, const std::string& path) {
  if (buffer.width <= 0 || buffer.height <= 0 ||
      buffer.pixels.size() != static_cast<size_t>(buffer.width) * static_cast<size_t>(buffer.height))
    return Failure("cannot write " + path + ": the picture is empty");
  // The surface only borrows the pixels; IMG_SavePNG does not write to them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(buffer.pixels.data()), buffer.width, buffer.height, 32,
      buffer.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return Failure("cannot write " + path + ": " + SDL_GetError());
  const int written = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (written != 0) return Failure("cannot write " + path + ": " + IMG_GetError());
  return Success();
}

Status WriteSnapshot(const Window& window, const std::string& path) {
  return WritePng(RenderWindow(window), path);
}

}  // namespace cwrun
