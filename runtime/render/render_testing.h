#pragma once
// Hooks of the renderer that only tests use.
#include <string>

#include "runtime/render/render.h"

namespace cwrun {

// An icon file (found as windows find theirs) decoded as it is drawn, with
// alpha 0 where it is transparent; empty when missing or undecodable.
PixelBuffer IconPixels(const std::string& file);

}  // namespace cwrun
