#include "runtime/render/icons.h"

#include "runtime/render/render_testing.h"

#include <SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

namespace cwrun {
namespace {

// An installed runtime finds the icons beside it, wherever the package was
// installed: lib/libcwrun.so and share/veldrin/.
std::string IconsBesideRuntime() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&FindIconFile), &info) == 0 || info.dli_fname == nullptr) return {};
  return (std::filesystem::path(info.dli_fname).parent_path().parent_path() / "share" / "veldrin").string();
}

std::vector<std::string> IconDirectories() {
  std::vector<std::string> directories;
  if (const char* dir = std::getenv("VELDRIN_ICON_DIR"); dir && *dir) directories.push_back(dir);
  if (std::string beside = IconsBesideRuntime(); !beside.empty()) directories.push_back(beside);
#ifdef VELDRIN_ICON_INSTALL_DIR
  directories.push_back(VELDRIN_ICON_INSTALL_DIR);
#endif
#ifdef VELDRIN_ICON_SOURCE_DIR
  directories.push_back(VELDRIN_ICON_SOURCE_DIR);
#endif
  return directories;
}

bool IsPlainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

}  // namespace

std::string FindIconFile(const std::string& name) {
  if (!IsPlainName(name)) return {};
  for (const auto& directory : IconDirectories()) {
    std::error_code error;
    const auto path = std::filesystem::path(directory) / name;
    if (std::filesystem::is_regular_file(path, error)) return path.string();
  }
  return {};
}

SDL_Surface* LoadIconImage(const std::string& name) {
  const std::string path = FindIconFile(name);
  if (path.empty()) return nullptr;
  static auto* images = new std::map<std::string, SDL_Surface*>;
  if (auto found = images->find(path); found != images->end()) return found->second;
  SDL_Surface* converted = nullptr;
  // The ICO reader alone: the runtime draws no other kind of image.
  if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
    SDL_Surface* loaded = IMG_LoadICO_RW(file);
    SDL_RWclose(file);
    if (loaded) converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
  }
  (*images)[path] = converted;
  return converted;
}

PixelBuffer IconPixels(const std::string& file) {
  PixelBuffer buffer;
  SDL_Surface* image = LoadIconImage(file);
  if (!image) return buffer;
  buffer.width = image->w;
  buffer.height = image->h;
  buffer.pixels.resize(static_cast<size_t>(image->w) * image->h);
  for (int y = 0; y < image->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(image->pixels) + y * image->pitch);
    std::copy(row, row + image->w, buffer.pixels.begin() + static_cast<size_t>(y) * image->w);
  }
  return buffer;
}

}  // namespace cwrun
