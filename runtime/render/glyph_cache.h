#pragma once
// The glyphs a window font drew, kept on disk beside the font-file cache
// (${XDG_CACHE_HOME:-~/.cache}/veldrin/glyphs-*), one file for each font
// file, face and pixel size, so that a later start draws them without
// FreeType. A file counts only while the font file and the FreeType it was
// drawn with are as they were; any file that is damaged, cut short, foreign
// or stale is not believed in any part.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/render/font_files.h"
#include "runtime/render/fonts.h"

namespace cwrun {

// Size and modification time of the font file, as the cache stamps it; "-"
// when it is not there.
std::string FontFileStamp(const std::string& path);

// Empty when there is no cache folder to put it in.
std::string GlyphCachePath(const FontFile& file, int pixels);

// Fills the face's metrics and tables when the file holds for this font
// file (as stamped now), face and size; false, and the face untouched, when not.
bool ReadGlyphCache(const std::string& path, const FontFile& file, int pixels, OpenFace& face);

// The file's contents for the face, its fileStamp and the FreeType stamp
// written as its stamps; empty when the face cannot be stored.
std::string GlyphCacheContents(const FontFile& file, int pixels, const OpenFace& face, std::string_view freeTypeStamp);

// The last 8 bytes of a file: of all the bytes before them, little-endian.
uint64_t GlyphCacheChecksum(const uint8_t* data, size_t size);

// Replaces the file whole (a new file renamed over it). A failure leaves the
// old file or none and is not the caller's concern: the cache is an aid.
void StoreGlyphCache(const std::string& path, const std::string& contents);

inline void WriteGlyphCache(const std::string& path, const FontFile& file, int pixels, const OpenFace& face,
                            std::string_view freeTypeStamp) {
  StoreGlyphCache(path, GlyphCacheContents(file, pixels, face, freeTypeStamp));
}

}  // namespace cwrun
