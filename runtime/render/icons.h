#pragma once
// Icon files named by windows and image controls: looked up in
// $VELDRIN_ICON_DIR, then the installed data directory, then the source tree,
// and decoded once by SDL2_image.
#include <string>

typedef struct SDL_Surface SDL_Surface;

namespace cwrun {

std::string FindIconFile(const std::string& name);  // empty when nowhere
// ARGB8888 with the icon's transparency as alpha; null when missing or bad.
// The surface stays owned by the cache.
SDL_Surface* LoadIconImage(const std::string& name);

}  // namespace cwrun
