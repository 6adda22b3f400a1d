#pragma once
// The icon files' one format, read and written by the same rules: each image
// a bottom-up bitmap of 1 or 4 bits a pixel with its palette and an AND mask
// (a set bit is transparent).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/base/result.h"

namespace cwrun {

struct IconImage {
  int width = 0, height = 0;
  int bits = 4;                  // 1 or 4
  std::vector<uint32_t> pixels;  // 0xAARRGGBB row by row, top first; alpha 0 transparent, else 255
};

constexpr int kLargestIconSide = 256;

// Opaque pixels take the nearest of no colour: each must be one of the 2
// (black, white) or 16 standard colours of its depth.
Result<std::vector<uint8_t>> EncodeIcon(const std::vector<IconImage>& images);

// Every image of the file; refuses, saying why, anything that is not wholly
// within the bytes or not of this format.
Result<std::vector<IconImage>> DecodeIcon(const uint8_t* bytes, size_t size);

// The image with the most colours, the first of those on a tie: the one drawn.
const IconImage* RichestIconImage(const std::vector<IconImage>& images);

}  // namespace cwrun
