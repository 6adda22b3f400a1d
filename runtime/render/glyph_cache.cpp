/*
 * Turns an OpenFace's metrics, character indices, glyph bitmaps and kerning into one string of
 * bytes and back, and keeps that string in a file. The layout is the magic, the format number, a
 * length-prefixed block of stamps, the tables, then an 8-byte checksum. GlyphCacheContents builds
 * it with Writer, and StoreGlyphCache puts it on disk. ReadGlyphCache goes the other way and
 * checks in a fixed order: size, magic, checksum, format, stamps, then tables. Writer and Reader,
 * like WriteTables and ReadTables, are pairs that must change together, with kFormat raised.
 */
#include "runtime/render/glyph_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "runtime/render/font_file_cache.h"
#include "runtime/render/freetype_stamp.h"

namespace cwrun {
namespace {

constexpr char kMagic[8] = {'V', 'L', 'D', 'G', 'L', 'Y', 'P', 'H'};
// Raised whenever what is drawn, or how it is stored, changes.
constexpr uint32_t kFormat = 1;
// Holds in both directions: ReadOwnFile refuses a larger file and GlyphCacheContents returns
// nothing rather than produce one.
constexpr size_t kLargestFile = 16u << 20;
// The limit for each of the three tables on its own. ReadTables checks a count against it before
// looping, and Storable applies it before writing.
constexpr uint32_t kMostEntries = 1u << 16;
// Small enough that a side fits the 16 bits it is stored in, and that one glyph's coverage is at
// most 2048 * 2048 bytes, 4 MiB.
constexpr int kLargestSide = 2048;
constexpr char32_t kLastCodePoint = 0x10FFFF;

}  // namespace

// 64 bits at a time, so that checking a cache costs little beside reading it.
uint64_t GlyphCacheChecksum(const uint8_t* data, size_t size) {
  // The size goes into the starting value, so inputs that differ only in length start from
  // different states.
  uint64_t hash = 0xcbf29ce484222325ull ^ size;
  size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    uint64_t word;
    // Copied rather than read through a cast pointer, since data need not be aligned for a 64-bit
    // load.
    std::memcpy(&word, data + at, 8);
    hash = (hash ^ word) * 0x100000001b3ull;
    // A multiplication carries changes only towards the higher bits; the shift brings them back
    // down before the next word.
    hash ^= hash >> 29;
  }
  // The 0 to 7 bytes left over: 13 bytes are one word and then five single steps.
  for (; at < size; ++at) hash = (hash ^ data[at]) * 0x100000001b3ull;
  return hash ^ (hash >> 32);
}

namespace {

struct Writer {
  std::string bytes;
  void Unsigned(uint64_t value, int width) {
    // Lowest byte first, whatever the machine's own order: 0x1234 with a width of 2 becomes 34 12.
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
  void U8(uint8_t value) { Unsigned(value, 1); }
  void U16(uint16_t value) { Unsigned(value, 2); }
  void U32(uint32_t value) { Unsigned(value, 4); }
  void I32(int32_t value) { Unsigned(static_cast<uint32_t>(value), 4); }
  void I64(int64_t value) { Unsigned(static_cast<uint64_t>(value), 8); }
  void Text(std::string_view text) {
    U32(static_cast<uint32_t>(text.size()));
    bytes.append(text);
  }
};

// Every read is bounded; the first one past the end fails all later ones.
struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool ok = true;
  uint64_t Unsigned(int width) {
    // Subtracting cannot wrap, because at moves only after this check and so stays within size. A
    // failed read gives 0 and leaves at where it was, so callers may read several fields and test
    // ok once.
    if (!ok || size - at < static_cast<size_t>(width)) {
      ok = false;
      return 0;
    }
    uint64_t value = 0;
    for (int i = width; i-- > 0;) value = (value << 8) | data[at + i];
    at += width;
    return value;
  }
  uint8_t U8() { return static_cast<uint8_t>(Unsigned(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Unsigned(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Unsigned(4)); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  int64_t I64() { return static_cast<int64_t>(Unsigned(8)); }
  // The result points into the reader's data and lasts only as long as that buffer. A count of 0
  // succeeds even at the very end, so a glyph without pixels is not taken for a failure.
  const uint8_t* Bytes(size_t count) {
    if (!ok || size - at < count) {
      ok = false;
      return nullptr;
    }
    const uint8_t* bytes = data + at;
    at += count;
    return bytes;
  }
};

// What the tables were drawn from. Compared byte for byte on reading.
std::string Stamps(const FontFile& file, int pixels, std::string_view fileStamp, std::string_view freeTypeStamp) {
  // ReadGlyphCache walks these fields by position to reach the last one, so their order and widths
  // are part of the format. The length before each text keeps neighbouring fields from running
  // into each other.
  Writer stamps;
  stamps.Text(file.path);
  stamps.U32(static_cast<uint32_t>(file.index));
  stamps.U8(file.syntheticBold ? 1 : 0);
  stamps.U32(static_cast<uint32_t>(pixels));
  stamps.Text(fileStamp);
  stamps.Text(freeTypeStamp);
  return stamps.bytes;
}

std::optional<std::vector<uint8_t>> ReadOwnFile(const std::string& path) {
  // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link. The checks
  // below use the open descriptor, so they describe the very file that is then read.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  std::optional<std::vector<uint8_t>> contents;
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
      static_cast<uint64_t>(info.st_size) <= kLargestFile) {
    std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (got < 0 && errno == EINTR) continue;
      // An end of file here means the file shrank after fstat; done then stays short and nothing
      // is returned.
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    if (done == bytes.size()) contents = std::move(bytes);
  }
  close(fd);
  return contents;
}

bool ReadTables(Reader& in, OpenFace& face) {
  face.ascent = in.I32();
  face.height = in.I32();
  face.kerningScale = in.I64();
  face.emboldening = in.I32();
  face.hasKerning = in.U8() != 0;
  const uint32_t characters = in.U32();
  // The count is tested before the loop, so a huge number in the file cannot drive it.
  if (!in.ok || characters > kMostEntries) return false;
  for (uint32_t i = 0; i < characters && in.ok; ++i) {
    const char32_t character = in.U32();
    if (character > kLastCodePoint) return false;
    face.indices[character] = in.U32();
  }
  const uint32_t glyphs = in.U32();
  if (!in.ok || glyphs > kMostEntries) return false;
  for (uint32_t i = 0; i < glyphs && in.ok; ++i) {
    const uint32_t index = in.U32();
    Glyph glyph;
    glyph.left = in.I32();
    glyph.top = in.I32();
    glyph.width = in.U16();
    glyph.rows = in.U16();
    glyph.advance = in.I32();
    // The sides come from 16-bit fields and can reach 65535, so they are limited before their
    // product is used as a length. Coverage is one byte a pixel.
    if (glyph.width > kLargestSide || glyph.rows > kLargestSide) return false;
    const size_t size = static_cast<size_t>(glyph.width) * glyph.rows;
    const uint8_t* coverage = in.Bytes(size);
    if (!coverage) return false;
    glyph.coverage.assign(coverage, coverage + size);
    face.glyphs[index] = std::move(glyph);
  }
  const uint32_t pairs = in.U32();
  if (!in.ok || pairs > kMostEntries) return false;
  for (uint32_t i = 0; i < pairs && in.ok; ++i) {
    const uint64_t key = in.Unsigned(8);
    face.kerning[key] = in.I32();
  }
  // The loops stop quietly when a read fails, so ok is tested once more for a last pair that was
  // cut short.
  return in.ok && face.ascent >= 0 && face.height >= 0 && face.height <= 4 * kLargestSide;
}

// Writes the fields in exactly the order and widths in which ReadTables takes them.
void WriteTables(Writer& out, const OpenFace& face) {
  out.I32(face.ascent);
  out.I32(face.height);
  out.I64(face.kerningScale);
  out.I32(face.emboldening);
  out.U8(face.hasKerning ? 1 : 0);
  // In order, so that the same tables give the same file.
  std::vector<std::pair<char32_t, uint32_t>> indices(face.indices.begin(), face.indices.end());
  std::sort(indices.begin(), indices.end());
  out.U32(static_cast<uint32_t>(indices.size()));
  for (const auto& [character, index] : indices) {
    out.U32(character);
    out.U32(index);
  }
  std::vector<uint32_t> glyphs;
  for (const auto& entry : face.glyphs) glyphs.push_back(entry.first);
  std::sort(glyphs.begin(), glyphs.end());
  out.U32(static_cast<uint32_t>(glyphs.size()));
  for (const uint32_t index : glyphs) {
    const Glyph& glyph = face.glyphs.at(index);
    out.U32(index);
    out.I32(glyph.left);
    out.I32(glyph.top);
    out.U16(static_cast<uint16_t>(glyph.width));
    out.U16(static_cast<uint16_t>(glyph.rows));
    out.I32(glyph.advance);
    out.bytes.append(reinterpret_cast<const char*>(glyph.coverage.data()), glyph.coverage.size());
  }
  std::vector<std::pair<uint64_t, int>> pairs(face.kerning.begin(), face.kerning.end());
  std::sort(pairs.begin(), pairs.end());
  out.U32(static_cast<uint32_t>(pairs.size()));
  for (const auto& [key, value] : pairs) {
    out.Unsigned(key, 8);
    out.I32(value);
  }
}

// Applies the limits ReadTables has for counts and sides, before the casts in WriteTables could
// cut a value. Coverage must be exactly width * rows bytes, because its length is not stored and
// the reader works it out from the sides.
bool Storable(const OpenFace& face) {
  if (face.indices.size() > kMostEntries || face.glyphs.size() > kMostEntries || face.kerning.size() > kMostEntries)
    return false;
  return std::all_of(face.glyphs.begin(), face.glyphs.end(), [](const auto& entry) {
    const Glyph& glyph = entry.second;
    return glyph.width >= 0 && glyph.rows >= 0 && glyph.width <= kLargestSide && glyph.rows <= kLargestSide &&
           glyph.coverage.size() == static_cast<size_t>(glyph.width) * glyph.rows;
  });
}

}  // namespace

// A file of 1000 bytes, changed at 5 s and 7 ns, with inode 42 gives "1000:5.7:42". The inode
// tells apart a replacement that has the same size and time.
std::string FontFileStamp(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return "-";
  return std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
         std::to_string(info.st_mtim.tv_nsec) + ":" + std::to_string(info.st_ino);
}

std::string GlyphCachePath(const FontFile& file, int pixels) {
  const std::string fontCache = FontCachePath();
  if (fontCache.empty()) return "";
  // The zero bytes keep the parts separate: path "a1" with index 2 and path "a" with index 12 hash
  // different strings. Two fonts that still share a name only displace each other's file, since
  // the stamps hold the path, index, boldness and size.
  const size_t hash = std::hash<std::string>{}(file.path + '\0' + std::to_string(file.index) + '\0' +
                                               std::to_string(pixels) + (file.syntheticBold ? "b" : ""));
  char name[32];
  std::snprintf(name, sizeof name, "glyphs-%016zx", hash);
  // Keeps the font cache's folder with its slash. Without a slash, npos + 1 is 0 and the bare name
  // is left.
  return fontCache.substr(0, fontCache.rfind('/') + 1) + name;
}

bool ReadGlyphCache(const std::string& path, const FontFile& file, int pixels, OpenFace& face) {
  if (path.empty()) return false;
  const auto contents = ReadOwnFile(path);
  // Magic, format and checksum take 20 bytes; anything shorter would make the subtraction and the
  // reads below run out of range.
  if (!contents || contents->size() < sizeof kMagic + 4 + 8) return false;
  const uint8_t* data = contents->data();
  const size_t body = contents->size() - 8;
  uint64_t stored = 0;
  for (int i = 8; i-- > 0;) stored = (stored << 8) | data[body + i];
  if (std::memcmp(data, kMagic, sizeof kMagic) != 0 || stored != GlyphCacheChecksum(data, body)) return false;
  // Starts after the magic and ends before the checksum, so no field can be read out of either.
  Reader in{data, body, sizeof kMagic};
  if (in.U32() != kFormat) return false;
  const uint32_t stampSize = in.U32();
  const uint8_t* stamps = in.Bytes(stampSize);
  if (!stamps) return false;
  // The FreeType stamp is the last field: checked by looking at the library, not by loading it.
  Reader stampReader{stamps, stampSize};
  stampReader.Bytes(stampReader.U32());
  // Steps over the face index, the bold flag and the pixel size.
  stampReader.Bytes(4 + 1 + 4);
  stampReader.Bytes(stampReader.U32());
  const uint32_t freeTypeSize = stampReader.U32();
  const uint8_t* freeType = stampReader.Bytes(freeTypeSize);
  if (!freeType || stampReader.at != stampSize) return false;
  const std::string_view freeTypeStamp(reinterpret_cast<const char*>(freeType), freeTypeSize);
  const std::string fileStamp = FontFileStamp(file.path);
  // The file's own FreeType stamp goes into the expected block, so this comparison decides on the
  // font fields alone; FreeTypeStampHolds judges the library separately.
  const std::string expected = Stamps(file, pixels, fileStamp, freeTypeStamp);
  if (expected.size() != stampSize || std::memcmp(expected.data(), stamps, stampSize) != 0) return false;
  if (fileStamp == "-" || !FreeTypeStampHolds(freeTypeStamp)) return false;
  OpenFace read;
  // Read into a face of its own, so that a failure halfway leaves the caller's untouched. Bytes
  // left over after the last table also refuse the file.
  if (!ReadTables(in, read) || in.at != body) return false;
  read.fileStamp = fileStamp;
  face = std::move(read);
  return true;
}

std::string GlyphCacheContents(const FontFile& file, int pixels, const OpenFace& face, std::string_view freeTypeStamp) {
  // The stamp is the one the face carries, not a new look at the file: if the font file has
  // changed since, the result no longer matches on reading.
  if (freeTypeStamp.empty() || face.fileStamp == "-" || !Storable(face)) return "";
  Writer out;
  out.bytes.append(kMagic, sizeof kMagic);
  out.U32(kFormat);
  const std::string stamps = Stamps(file, pixels, face.fileStamp, freeTypeStamp);
  out.U32(static_cast<uint32_t>(stamps.size()));
  out.bytes.append(stamps);
  WriteTables(out, face);
  out.Unsigned(GlyphCacheChecksum(reinterpret_cast<const uint8_t*>(out.bytes.data()), out.bytes.size()), 8);
  return out.bytes.size() > kLargestFile ? "" : std::move(out.bytes);
}

void StoreGlyphCache(const std::string& path, const std::string& contents) {
  if (path.empty() || contents.empty()) return;
  // Makes each parent folder in turn: /a/b/c needs /a, then /a/b. The search starts at 1 to pass
  // over the root slash.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    if (mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) return;
  // No fsync: a file cut short by a crash fails its checksum and is drawn afresh.
  std::string temporary = path + ".XXXXXX";
  // The temporary file lies in the same folder, so the rename stays within one file system and
  // swaps the file in one step. Its unique name keeps two processes from writing into each
  // other's.
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return;
  size_t done = 0;
  while (done < contents.size()) {
    const ssize_t put = write(fd, contents.data() + done, contents.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<size_t>(put);
  }
  // close stands first so that it runs even after a short write; its own failure also counts as
  // not written.
  const bool written = close(fd) == 0 && done == contents.size();
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) unlink(temporary.c_str());
}

}  // namespace cwrun
