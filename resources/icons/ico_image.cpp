/*
 * Turns a list of icon images into the bytes of an ICO file and back. Encoding checks the shape of
 * each image, builds its bitmap on its own, then writes a directory whose offsets follow from the
 * bitmap sizes, and the bitmaps after it. Decoding goes from the directory to each bitmap and
 * checks the bounds before the pixels are read. Both directions take their sizes from the same row
 * and palette helpers, so a change to one of those changes what is written and what is accepted.
 * Failures come back as results with a reason, and no partial list is returned.
 */
#include "resources/icons/ico_image.h"

#include <array>
#include <string>

namespace cwrun {
namespace {

constexpr size_t kDirectoryHeader = 6, kDirectoryEntry = 16, kBitmapHeader = 40;
constexpr uint32_t kOpaque = 0xFF000000u;

// Colours are 0xRRGGBB and a pixel stores the position, so the order is part of the output. Black
// must stay first, because transparent pixels are written as index 0.
constexpr std::array<uint32_t, 2> kMonochrome = {0x000000, 0xFFFFFF};
constexpr std::array<uint32_t, 16> kStandard16 = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// Rows are padded to whole 32-bit words: 9 pixels of 4 bits are 36 bits, (36 + 31) / 32 = 2 words,
// 8 bytes.
size_t RowBytes(int width, int bits) { return (static_cast<size_t>(width) * bits + 31) / 32 * 4; }
size_t PaletteSize(int bits) { return size_t{1} << bits; }
// Header, four bytes per palette colour, then colour and mask rows. A 32 by 32 image of 4 bits
// takes 40 + 64 + (16 + 4) * 32 = 744 bytes.
size_t BitmapBytes(int width, int height, int bits) {
  return kBitmapHeader + 4 * PaletteSize(bits) + (RowBytes(width, bits) + RowBytes(width, 1)) * height;
}

// EncodeBitmap indexes the pixels and picks a palette without checks of its own, so this has to
// pass first. The sides are tested before the pixel count, which keeps negative values out of the
// multiplication.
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

// Appends one bitmap to out. On failure out already holds the header and palette, so the caller
// must drop it.
Status EncodeBitmap(const IconImage& image, std::vector<uint8_t>& out) {
  const uint32_t* palette = image.bits == 1 ? kMonochrome.data() : kStandard16.data();
  const size_t paletteSize = PaletteSize(image.bits);
  Put32(out, kBitmapHeader);
  Put32(out, image.width);
  Put32(out, image.height * 2);  // the colour bitmap and the mask
  Put16(out, 1);
  Put16(out, image.bits);
  Put32(out, 0);
  // The size covers the colour rows and the mask rows, without header or palette.
  Put32(out, (RowBytes(image.width, image.bits) + RowBytes(image.width, 1)) * image.height);
  // The third of these zeros is the count of colours used; zero stands for the full palette, as
  // DecodeBitmap also reads it.
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  for (size_t i = 0; i < paletteSize; ++i) Put32(out, palette[i]);
  std::vector<uint8_t> colours, mask;
  // The last row goes first, since the file stores rows from the bottom up.
  for (int y = image.height - 1; y >= 0; --y) {
    std::vector<uint8_t> colourRow(RowBytes(image.width, image.bits)), maskRow(RowBytes(image.width, 1));
    for (int x = 0; x < image.width; ++x) {
      const uint32_t pixel = image.pixels[static_cast<size_t>(y) * image.width + x];
      unsigned index = 0;  // transparent pixels are black under a set mask bit
      if ((pixel >> 24) == 0) {
        // The leftmost pixel is the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1.
        maskRow[x / 8] |= 0x80 >> (x % 8);
      } else {
        // One past the palette marks "not found". Alpha is ignored in the comparison, so a partly
        // transparent pixel counts as opaque.
        index = paletteSize;
        for (size_t i = 0; i < paletteSize; ++i)
          if (palette[i] == (pixel & 0xFFFFFF)) index = i;
        if (index == paletteSize) return Failure("a colour is not among the " + std::to_string(paletteSize) +
                                                 " colours of a " + std::to_string(image.bits) + "-bit image");
      }
      // With 4 bits the even pixel takes the high half of the byte: x = 5 lands in the low half of
      // byte 2.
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

// Little-endian reads with no bounds check: the caller must know that the bytes are there.
struct Reader {
  const uint8_t* bytes;
  size_t size;
  uint32_t U8(size_t at) const { return bytes[at]; }
  uint32_t U16(size_t at) const { return bytes[at] | uint32_t{bytes[at + 1]} << 8; }
  uint32_t U32(size_t at) const { return U16(at) | U16(at + 2) << 16; }
};

// The bitmap of one entry, which lies in bytes [offset, offset + length).
Result<IconImage> DecodeBitmap(const Reader& file, size_t offset, size_t length) {
  if (length < kBitmapHeader) return Failure("an image is shorter than its header");
  // Positions from here on count from the start of the bitmap, not of the file.
  const Reader at{file.bytes + offset, length};
  const uint32_t headerSize = at.U32(0), width = at.U32(4), doubleHeight = at.U32(8);
  const uint32_t planes = at.U16(12), bits = at.U16(14), compression = at.U32(16), coloursUsed = at.U32(32);
  if (headerSize != kBitmapHeader) return Failure("an image has a header of " + std::to_string(headerSize) + " bytes");
  if (width < 1 || width > kLargestIconSide || doubleHeight % 2 != 0 || doubleHeight < 2 ||
      doubleHeight > 2 * kLargestIconSide)
    return Failure("an image is not 1 to 256 pixels wide and high");
  if (planes != 1 || (bits != 1 && bits != 4)) return Failure("an image has " + std::to_string(bits) + " bits a pixel");
  if (compression != 0) return Failure("an image is compressed");
  // The depth is known to be 1 or 4 by now, which keeps the shift in PaletteSize in range.
  if (coloursUsed != 0 && coloursUsed != PaletteSize(bits)) return Failure("an image has a short palette");
  IconImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(doubleHeight / 2);
  image.bits = static_cast<int>(bits);
  // This one check covers the palette, colour and mask reads below. Spare bytes after the mask are
  // accepted.
  if (BitmapBytes(image.width, image.height, image.bits) > length)
    return Failure("an image's pixels reach past its entry");
  const size_t palette = kBitmapHeader, colourRows = palette + 4 * PaletteSize(bits);
  const size_t maskRows = colourRows + RowBytes(image.width, image.bits) * image.height;
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (int row = 0; row < image.height; ++row) {
    const size_t colourRow = colourRows + RowBytes(image.width, image.bits) * row;
    const size_t maskRow = maskRows + RowBytes(image.width, 1) * row;
    // Undoes the bottom-up order: with height 32, stored row 0 fills image row 31.
    uint32_t* target = image.pixels.data() + static_cast<size_t>(image.height - 1 - row) * image.width;
    for (int x = 0; x < image.width; ++x) {
      // A set mask bit wins over whatever colour is stored there.
      if (at.U8(maskRow + x / 8) & (0x80 >> (x % 8))) {
        target[x] = 0;
        continue;
      }
      const uint32_t index = image.bits == 1 ? (at.U8(colourRow + x / 8) >> (7 - x % 8)) & 1
                                             : (at.U8(colourRow + x / 2) >> (x % 2 ? 0 : 4)) & 0xF;
      // The colour comes from the file's own palette, not from the fixed tables above.
      target[x] = kOpaque | (at.U32(palette + 4 * index) & 0xFFFFFF);
    }
  }
  return image;
}

}  // namespace

Result<std::vector<uint8_t>> EncodeIcon(const std::vector<IconImage>& images) {
  if (images.empty() || images.size() > 0xFFFF) return Failure("an icon holds 1 to 65535 images");
  // All bitmaps are built before the directory, which needs their sizes.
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
  // The first bitmap follows the directory: with two images it starts at 6 + 32 = 38. Even 65535
  // images of the largest size, 41064 bytes each, keep the offsets within 32 bits.
  size_t offset = kDirectoryHeader + kDirectoryEntry * images.size();
  for (size_t i = 0; i < images.size(); ++i) {
    // A side of 256 does not fit in a byte and is stored as 0; DecodeIcon turns it back.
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

Result<std::vector<IconImage>> DecodeIcon(const uint8_t* bytes, size_t size) {
  const Reader file{bytes, size};
  // The pointer and size tests stand first so that the reads after them are within the bytes.
  if (bytes == nullptr || size < kDirectoryHeader || file.U16(0) != 0 || file.U16(2) != 1)
    return Failure("not an icon file");
  const size_t count = file.U16(4);
  if (count == 0) return Failure("the icon holds no image");
  if (kDirectoryHeader + kDirectoryEntry * count > size) return Failure("the icon's directory is cut off");
  std::vector<IconImage> images;
  for (size_t i = 0; i < count; ++i) {
    const size_t entry = kDirectoryHeader + kDirectoryEntry * i;
    const size_t length = file.U32(entry + 8), offset = file.U32(entry + 12);
    // Written as a subtraction because offset + length could wrap around where size_t has 32 bits;
    // the first test keeps the difference from going below zero.
    if (offset > size || length > size - offset) return Failure("an image lies outside the file");
    auto image = DecodeBitmap(file, offset, length);
    if (!image) return Failure("image " + std::to_string(i + 1) + ": " + image.Reason());
    const int listedWidth = file.U8(entry) ? file.U8(entry) : kLargestIconSide;
    const int listedHeight = file.U8(entry + 1) ? file.U8(entry + 1) : kLargestIconSide;
    // Only the sides are compared with the entry; its colour count, planes and depth are not
    // looked at.
    if (listedWidth != image.Value().width || listedHeight != image.Value().height)
      return Failure("image " + std::to_string(i + 1) + " is not the size its entry gives");
    images.push_back(std::move(image).Value());
  }
  return images;
}

// Null for an empty list. The result points into the caller's vector and lasts only as long as its
// elements stay in place.
const IconImage* RichestIconImage(const std::vector<IconImage>& images) {
  const IconImage* richest = nullptr;
  for (const auto& image : images)
    if (!richest || image.bits > richest->bits) richest = &image;
  return richest;
}

}  // namespace cwrun
