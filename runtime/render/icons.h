#pragma once
// Icon files named by windows and image controls: looked up in
// $VELDRIN_ICON_DIR, then the installed data directory, then the source tree,
// and decoded once.
#include <string>

#include "runtime/render/render.h"

namespace cwrun {

std::string FindIconFile(const std::string& name);  // empty when nowhere
// The richest image of the icon, alpha 0 where it is transparent; null when
// missing or bad. The buffer stays owned by the cache.
const PixelBuffer* LoadIconImage(const std::string& name);

}  // namespace cwrun
