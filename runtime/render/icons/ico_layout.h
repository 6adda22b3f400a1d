#pragma once
// The sizes of an icon file's parts, shared by its reader and its writer.
#include <cstddef>

namespace cwrun::ico {

constexpr size_t kDirectoryHeader = 6, kDirectoryEntry = 16, kBitmapHeader = 40;

// Rows are padded to 32 bits.
constexpr size_t RowBytes(int width, int bits) { return (static_cast<size_t>(width) * bits + 31) / 32 * 4; }
constexpr size_t PaletteSize(int bits) { return size_t{1} << bits; }
// Header, palette, colour rows and mask rows.
constexpr size_t BitmapBytes(int width, int height, int bits) {
  return kBitmapHeader + 4 * PaletteSize(bits) + (RowBytes(width, bits) + RowBytes(width, 1)) * height;
}

}  // namespace cwrun::ico
