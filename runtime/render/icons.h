#pragma once
// Icon files named by windows and image controls: looked up beside the
// runtime, then in the installed data directory, then in the source tree, and
// decoded once.
#include <string>

#include "runtime/render/render.h"

namespace cwrun {

std::string FindIconFile(const std::string& name);  // empty when nowhere
// The image of the icon that is drawn, alpha 0 where it is transparent; null when
// missing or bad. The buffer stays owned by the cache.
const PixelBuffer* LoadIconImage(const std::string& name);

}  // namespace cwrun
