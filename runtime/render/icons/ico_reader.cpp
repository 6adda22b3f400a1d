/*
 * Decodes one image of an icon file held in memory into 32-bit pixels. ReadDirectory first proves
 * that each entry lies within the file, ChooseIconImage picks one by the depth its entry gives,
 * and DecodeBitmap checks that bitmap's header and total size before it touches a pixel. The inner
 * Reader checks nothing itself, so these checks must stay ahead of the reads they cover. Failures
 * travel up as reasons, and DecodeIconImage adds the image's number.
 */
#include "runtime/render/icons/ico_reader.h"

#include <string>

#include "runtime/render/icons/ico_layout.h"

namespace cwrun {
namespace {

using ico::BitmapBytes;
using ico::kBitmapHeader;
using ico::kDirectoryEntry;
using ico::kDirectoryHeader;
using ico::PaletteSize;
using ico::RowBytes;

constexpr uint32_t kOpaque = 0xFF000000u;

// Every read is within `size`: the callers check each range before they read it.
struct Reader {
  const uint8_t* bytes;
  size_t size;
  uint32_t U8(size_t at) const { return bytes[at]; }
  uint32_t U16(size_t at) const { return bytes[at] | uint32_t{bytes[at + 1]} << 8; }
  uint32_t U32(size_t at) const { return U16(at) | U16(at + 2) << 16; }
};

struct Entry {
  int width, height, bits;
  size_t offset, length;
};

Entry EntryAt(const Reader& file, size_t index) {
  const size_t at = kDirectoryHeader + kDirectoryEntry * index;
  // A side is stored in one byte, which cannot hold 256, so 0 stands for it.
  return {file.U8(at) ? static_cast<int>(file.U8(at)) : kLargestIconSide,
          file.U8(at + 1) ? static_cast<int>(file.U8(at + 1)) : kLargestIconSide, static_cast<int>(file.U16(at + 6)),
          file.U32(at + 12), file.U32(at + 8)};
}

// The number of entries, once the header and every entry's range are checked.
Result<size_t> ReadDirectory(const Reader& file) {
  if (file.bytes == nullptr || file.size < kDirectoryHeader || file.U16(0) != 0 || file.U16(2) != 1)
    return Failure("not an icon file");
  const size_t count = file.U16(4);
  if (count == 0) return Failure("the icon holds no image");
  // Two images need 6 + 2 * 16 = 38 bytes. EntryAt may be called only after this has passed.
  if (kDirectoryHeader + kDirectoryEntry * count > file.size) return Failure("the icon's directory is cut off");
  for (size_t i = 0; i < count; ++i) {
    const Entry entry = EntryAt(file, i);
    // The offset is tested first, so the subtraction cannot wrap; a sum of offset and length is
    // avoided.
    if (entry.offset > file.size || entry.length > file.size - entry.offset)
      return Failure("image " + std::to_string(i + 1) + " lies outside the file");
  }
  return count;
}

// The bitmap of one entry, which lies in bytes [offset, offset + length).
Result<IconImage> DecodeBitmap(const Reader& file, const Entry& entry) {
  if (entry.length < kBitmapHeader) return Failure("it is shorter than its header");
  // Offsets from here on count from the start of this bitmap, not of the file.
  const Reader at{file.bytes + entry.offset, entry.length};
  const uint32_t headerSize = at.U32(0), width = at.U32(4), doubleHeight = at.U32(8);
  const uint32_t planes = at.U16(12), bits = at.U16(14), compression = at.U32(16), coloursUsed = at.U32(32);
  if (headerSize != kBitmapHeader) return Failure("it has a header of " + std::to_string(headerSize) + " bytes");
  // The stored height counts the colour rows and the mask rows together, so 32 pixels are stored
  // as 64. A negative height reads as a huge unsigned number and is refused here.
  if (width < 1 || width > kLargestIconSide || doubleHeight % 2 != 0 || doubleHeight < 2 ||
      doubleHeight > 2 * kLargestIconSide)
    return Failure("it is not 1 to 256 pixels wide and high");
  if (planes != 1 || (bits != 1 && bits != 4)) return Failure("it has " + std::to_string(bits) + " bits a pixel");
  if (compression != 0) return Failure("it is compressed");
  if (coloursUsed != 0 && coloursUsed != PaletteSize(bits)) return Failure("it has a short palette");
  IconImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(doubleHeight / 2);
  image.bits = static_cast<int>(bits);
  if (image.width != entry.width || image.height != entry.height || image.bits != entry.bits)
    return Failure("it is not the size and depth its entry gives");
  // An image of 32 by 32 at 4 bits needs 40 + 64 + (16 + 4) * 32 = 744 bytes. Once this holds, the
  // reads in the loop below need no checks of their own.
  if (BitmapBytes(image.width, image.height, image.bits) > entry.length)
    return Failure("its pixels reach past its entry");
  const size_t palette = kBitmapHeader, colourRows = palette + 4 * PaletteSize(bits);
  const size_t maskRows = colourRows + RowBytes(image.width, image.bits) * image.height;
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (int row = 0; row < image.height; ++row) {
    const size_t colourRow = colourRows + RowBytes(image.width, image.bits) * row;
    const size_t maskRow = maskRows + RowBytes(image.width, 1) * row;
    // The file's first row is the lowest one, so row 0 goes to the last row of pixels.
    uint32_t* target = image.pixels.data() + static_cast<size_t>(image.height - 1 - row) * image.width;
    for (int x = 0; x < image.width; ++x) {
      // The leftmost pixel is the highest bit: x = 10 tests 0x20 in byte 1 of the row.
      if (at.U8(maskRow + x / 8) & (0x80 >> (x % 8))) {
        target[x] = 0;
        continue;
      }
      // At 4 bits the even pixel is the high half of its byte: x = 5 takes the low half of byte 2.
      // The index is at most 1 or 15, so it stays within the palette.
      const uint32_t index = image.bits == 1 ? (at.U8(colourRow + x / 8) >> (7 - x % 8)) & 1
                                             : (at.U8(colourRow + x / 2) >> (x % 2 ? 0 : 4)) & 0xF;
      // A palette entry is blue, green, red and a spare byte, which read as one number is
      // 0xRRGGBB; the spare byte is masked off and replaced by full alpha.
      target[x] = kOpaque | (at.U32(palette + 4 * index) & 0xFFFFFF);
    }
  }
  return image;
}

}  // namespace

Result<size_t> ChooseIconImage(const uint8_t* bytes, size_t size) {
  const Reader file{bytes, size};
  const auto count = ReadDirectory(file);
  if (!count) return Failure(count.Reason());
  size_t chosen = 0;
  // Strictly greater, so the first wins a tie: depths 1, 4, 4 choose index 1. The depth is only
  // what the entry claims; DecodeBitmap refuses the image if its header differs.
  for (size_t i = 1; i < count.Value(); ++i)
    if (EntryAt(file, i).bits > EntryAt(file, chosen).bits) chosen = i;
  return chosen;
}

Result<IconImage> DecodeIconImage(const uint8_t* bytes, size_t size, size_t index) {
  const Reader file{bytes, size};
  const auto count = ReadDirectory(file);
  if (!count) return Failure(count.Reason());
  // Indexes count from 0, the numbers in messages from 1.
  if (index >= count.Value()) return Failure("the icon has no image " + std::to_string(index + 1));
  auto image = DecodeBitmap(file, EntryAt(file, index));
  if (!image) return Failure("image " + std::to_string(index + 1) + ": " + image.Reason());
  return image;
}

Result<IconImage> DecodeIcon(const uint8_t* bytes, size_t size) {
  const auto chosen = ChooseIconImage(bytes, size);
  if (!chosen) return Failure(chosen.Reason());
  return DecodeIconImage(bytes, size, chosen.Value());
}

}  // namespace cwrun
