/*
 * Turns pixel images into the bytes of one icon file. EncodeIcon checks each image's shape, has
 * EncodeBitmap build its bitmap in a buffer of its own, and then writes the file header, one
 * directory entry per image and the bitmaps in that same order. The bitmaps are built first
 * because the directory records their sizes and offsets. A failure on one image gives up the whole
 * icon and passes the reason to the caller.
 */
#include "resources/icons/ico_writer.h"

#include <array>
#include <string>

#include "runtime/render/icons/ico_layout.h"

namespace cwrun {
namespace {

using ico::kBitmapHeader;
using ico::kDirectoryEntry;
using ico::kDirectoryHeader;
using ico::PaletteSize;
using ico::RowBytes;

// A colour's position in its table is the palette index stored for a pixel. Black has to stay at
// index 0 in both tables, since transparent pixels keep that index.
constexpr std::array<uint32_t, 2> kMonochrome = {0x000000, 0xFFFFFF};
constexpr std::array<uint32_t, 16> kStandard16 = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// EncodeBitmap reads pixels at y * width + x without a check of its own, so the pixel count must
// be known to match before it runs.
bool ValidShape(const IconImage& image) {
  return image.width >= 1 && image.width <= kLargestIconSide && image.height >= 1 &&
         image.height <= kLargestIconSide && (image.bits == 1 || image.bits == 4) &&
         image.pixels.size() == static_cast<size_t>(image.width) * image.height;
}

void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(value & 0xFF);
  out.push_back((value >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

Status EncodeBitmap(const IconImage& image, std::vector<uint8_t>& out) {
  const uint32_t* palette = image.bits == 1 ? kMonochrome.data() : kStandard16.data();
  const size_t paletteSize = PaletteSize(image.bits);
  Put32(out, kBitmapHeader);
  Put32(out, image.width);
  Put32(out, image.height * 2);  // the colour bitmap and the mask
  Put16(out, 1);
  Put16(out, image.bits);
  Put32(out, 0);
  // The size covers the colour rows and the mask rows, not the header or the palette: 32 by 32 at
  // 4 bits, with rows padded to 4 bytes, gives (16 + 4) * 32 = 640.
  Put32(out, (RowBytes(image.width, image.bits) + RowBytes(image.width, 1)) * image.height);
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  for (size_t i = 0; i < paletteSize; ++i) Put32(out, palette[i]);
  std::vector<uint8_t> colours, mask;
  for (int y = image.height - 1; y >= 0; --y) {
    std::vector<uint8_t> colourRow(RowBytes(image.width, image.bits)), maskRow(RowBytes(image.width, 1));
    for (int x = 0; x < image.width; ++x) {
      const uint32_t pixel = image.pixels[static_cast<size_t>(y) * image.width + x];
      unsigned index = 0;  // transparent pixels are black under a set mask bit
      if ((pixel >> 24) == 0) {
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
        maskRow[x / 8] |= 0x80 >> (x % 8);
      } else {
        index = paletteSize;
        for (size_t i = 0; i < paletteSize; ++i)
          if (palette[i] == (pixel & 0xFFFFFF)) index = i;
        if (index == paletteSize) return Failure("a colour is not among the " + std::to_string(paletteSize) +
                                                 " colours of a " + std::to_string(image.bits) + "-bit image");
      }
      // At 4 bits two pixels share a byte, the left one in the high half: x = 5 goes to the low
      // half of byte 2.
      if (image.bits == 1) colourRow[x / 8] |= index << (7 - x % 8);
      else colourRow[x / 2] |= index << (x % 2 ? 0 : 4);
    }
    colours.insert(colours.end(), colourRow.begin(), colourRow.end());
    mask.insert(mask.end(), maskRow.begin(), maskRow.end());
  }
  out.insert(out.end(), colours.begin(), colours.end());
  out.insert(out.end(), mask.begin(), mask.end());
  return Success();
}

}  // namespace

Result<std::vector<uint8_t>> EncodeIcon(const std::vector<IconImage>& images) {
  if (images.empty() || images.size() > 0xFFFF) return Failure("an icon holds 1 to 65535 images");
  std::vector<std::vector<uint8_t>> bitmaps;
  for (const auto& image : images) {
    if (!ValidShape(image)) return Failure("an image is 1 to 256 pixels wide and high, with 1 or 4 bits");
    std::vector<uint8_t> bitmap;
    if (Status encoded = EncodeBitmap(image, bitmap); !encoded) return Failure(encoded.Reason());
    bitmaps.push_back(std::move(bitmap));
  }
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, 1);  // an icon, not a cursor
  Put16(out, images.size());
  // Offsets count from the start of the file: with two images the first bitmap begins at 6 + 2 *
  // 16 = 38.
  size_t offset = kDirectoryHeader + kDirectoryEntry * images.size();
  for (size_t i = 0; i < images.size(); ++i) {
    // A side has only one byte in the directory, so 256 is stored as 0.
    out.push_back(images[i].width == kLargestIconSide ? 0 : images[i].width);
    out.push_back(images[i].height == kLargestIconSide ? 0 : images[i].height);
    out.push_back(images[i].bits == 1 ? 2 : 16);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, images[i].bits);
    Put32(out, bitmaps[i].size());
    Put32(out, offset);
    offset += bitmaps[i].size();
  }
  for (const auto& bitmap : bitmaps) out.insert(out.end(), bitmap.begin(), bitmap.end());
  return out;
}

}  // namespace cwrun
