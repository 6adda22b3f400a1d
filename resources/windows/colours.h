/*
 * Builds the colour constants at compile time, with red in the lowest byte.
 */
#pragma once
// Windows colour references (0x00BBGGRR) the two windows use.
#include "runtime/base/codes.h"

namespace veldrin {

// Each part must be 0 to 255, as nothing masks it: a red of 256 would spill into green. Teal gives
// 0x8000 | 0x800000 = 0x808000.
constexpr cwrun::ColourValue Rgb(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }

constexpr cwrun::ColourValue kBlack = Rgb(0, 0, 0);
constexpr cwrun::ColourValue kWhite = Rgb(255, 255, 255);
constexpr cwrun::ColourValue kRed = Rgb(255, 0, 0);
constexpr cwrun::ColourValue kYellow = Rgb(255, 255, 0);
constexpr cwrun::ColourValue kNavy = Rgb(0, 0, 128);
constexpr cwrun::ColourValue kTeal = Rgb(0, 128, 128);
constexpr cwrun::ColourValue kFrameGray = Rgb(160, 160, 164);

static_assert(kTeal == 0x808000 && kNavy == 0x800000 && kYellow == 0x00FFFF && kRed == 0x0000FF);

}  // namespace veldrin
