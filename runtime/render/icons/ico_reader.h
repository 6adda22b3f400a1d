#pragma once
// Icon files: each image a bottom-up bitmap of 1 or 4 bits a pixel with its
// palette and an AND mask (a set bit is transparent). The reader chooses one
// image from the directory and decodes that one alone, so a file of many
// entries costs no more than its largest image.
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
// The most pixels one decode produces, whatever the file holds.
constexpr size_t kMostIconPixels = size_t{kLargestIconSide} * kLargestIconSide;

// The number of the image that is drawn: the entry with the most colours, the
// first of those on a tie, chosen from the directory alone. Refuses, saying
// why, a directory that is cut off or has an entry outside the file.
Result<size_t> ChooseIconImage(const uint8_t* bytes, size_t size);

// Image `index` of the directory, and no other, decoded; refuses anything
// that is not wholly within the bytes, of this format and what its entry says.
Result<IconImage> DecodeIconImage(const uint8_t* bytes, size_t size, size_t index);

// The chosen image, decoded.
Result<IconImage> DecodeIcon(const uint8_t* bytes, size_t size);

}  // namespace cwrun
