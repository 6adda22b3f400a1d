#pragma once
// Reading a PNG back as the renderer's pixels, for tests that compare images.
#include <string>

#include "runtime/render/render.h"

namespace screen_test {

// Empty (0 by 0) when the file is missing or is not a PNG.
cwrun::PixelBuffer ReadPng(const std::string& path);

}  // namespace screen_test
