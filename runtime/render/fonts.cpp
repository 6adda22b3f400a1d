#include "runtime/render/fonts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cmath>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "runtime/base/message_text.h"
#include "runtime/render/font_file_cache.h"
#include "runtime/render/font_files.h"
#include "runtime/render/freetype_calls.h"
#include "runtime/render/glyph_cache.h"
#include "runtime/render/render_testing.h"

namespace cwrun {
namespace {

constexpr int kBoldWeight = 600;
constexpr int kMostFontFilesTried = 8;

std::atomic<bool> gWithoutFonts{false};
std::atomic<bool> gFontAskedFor{false};

bool StartNow() {
  // Reads the cache of font files (or starts fontconfig) here, off the caller's path.
  FontFileFor(Font{}.face, false);
  // A start that had to ask fontconfig will find no glyphs cached either.
  if (FontconfigStarted()) FreeType();
  return true;
}

// Fonts start once, on a thread of their own when asked for ahead of time;
// every later font call waits for that start and runs here.
std::mutex gStartMutex;
std::shared_future<bool> gStart;
void (*gWhenStarted)() = nullptr;  // for the first wait after a start ahead

int CeilPixels(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }

// A font file is read whole once and shared by every size opened from it:
// mapped, a file cut short while a window is open would end the process at
// the next glyph drawn.
constexpr size_t kLargestFontFile = 64u << 20;

const std::vector<uint8_t>* FontBytes(const std::string& path) {
  static auto* read = new std::map<std::string, std::unique_ptr<std::vector<uint8_t>>>;
  if (auto found = read->find(path); found != read->end()) return found->second.get();
  std::unique_ptr<std::vector<uint8_t>> bytes;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
      static_cast<uint64_t>(info.st_size) <= kLargestFontFile) {
    bytes = std::make_unique<std::vector<uint8_t>>(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes->size()) {
      const ssize_t got = ::read(fd, bytes->data() + done, bytes->size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    bytes->resize(done);  // cut short meanwhile: FreeType judges what there is
    if (done == 0) bytes.reset();
  }
  if (fd >= 0) close(fd);
  auto& kept = (*read)[path];
  kept = std::move(bytes);
  return kept.get();
}

// Sizes in whole pixels per em, as a 72 DPI point size of that many points.
FT_Face OpenFreeTypeFace(const FreeTypeCalls& ft, const std::string& path, int index, int pixels) {
  const std::vector<uint8_t>* bytes = FontBytes(path);
  if (!bytes) return nullptr;
  FT_Face face = nullptr;
  if (ft.NewMemoryFace(ft.library, bytes->data(), static_cast<FT_Long>(bytes->size()), index, &face) != 0)
    return nullptr;
  if (!FT_IS_SCALABLE(face) || ft.SetCharSize(face, 0, pixels * 64, 0, 0) != 0) {
    ft.DoneFace(face);
    return nullptr;
  }
  return face;
}

// FreeType for what the cached tables lack; false, once and for all, when
// the file no longer opens (cut short or changed since): what is missing
// stays blank rather than drawn from another font.
bool NeedFace(OpenFace& open) {
  if (open.face) return true;
  if (open.faceFailed) return false;
  const FreeTypeCalls* ft = FreeType();
  if (ft && FontFileStamp(open.path) == open.fileStamp)
    open.face = OpenFreeTypeFace(*ft, open.path, open.index, open.pixels);
  open.faceFailed = !open.face;
  return open.face != nullptr;
}

std::unique_ptr<OpenFace> OpenFaceFile(const FontFile& file, int pixels) {
  auto open = std::make_unique<OpenFace>();
  if (ReadGlyphCache(GlyphCachePath(file, pixels), file, pixels, *open)) {
    open->path = file.path;
    open->index = file.index;
    open->pixels = pixels;
    return open;
  }
  const FreeTypeCalls* ft = FreeType();
  if (!ft) return nullptr;
  open->fileStamp = FontFileStamp(file.path);
  FT_Face face = OpenFreeTypeFace(*ft, file.path, file.index, pixels);
  if (!face) return nullptr;
  open->path = file.path;
  open->index = file.index;
  open->pixels = pixels;
  open->face = face;
  open->changed = true;
  const FT_Fixed yScale = face->size->metrics.y_scale;
  open->ascent = CeilPixels(ft->MulFix(face->ascender, yScale));
  open->height = CeilPixels(ft->MulFix(face->ascender - face->descender, yScale));
  // Kerning is scaled from font units without rounding to whole pixels.
  const int64_t emScale = (static_cast<int64_t>(face->size->metrics.x_scale) * face->units_per_EM + (1 << 15)) >> 16;
  open->kerningScale = (emScale << 16) / face->units_per_EM;
  if (file.syntheticBold) open->emboldening = face->size->metrics.y_ppem / 10;
  open->hasKerning = FT_HAS_KERNING(face);
  return open;
}

int PixelsOfPoints(int points, double scale) {
  return std::max(1, static_cast<int>(std::lround(points * kScreenDpi / 72.0 * scale)));
}

// Strokes widened to the right by the given pixels, coverage added and clamped.
void Embolden(Glyph& glyph, int by) {
  if (by <= 0 || glyph.width == 0) return;
  const int width = glyph.width + by;
  std::vector<uint8_t> wider(static_cast<size_t>(width) * glyph.rows, 0);
  for (int row = 0; row < glyph.rows; ++row) {
    uint8_t* line = wider.data() + static_cast<size_t>(row) * width;
    std::copy_n(glyph.coverage.data() + static_cast<size_t>(row) * glyph.width, glyph.width, line);
    for (int pass = 0; pass < by; ++pass)
      for (int column = width - 1; column > 0; --column)
        line[column] = static_cast<uint8_t>(std::min(255, line[column] + line[column - 1]));
  }
  glyph.width = width;
  glyph.coverage = std::move(wider);
}

Glyph Rasterise(const FreeTypeCalls& ft, OpenFace& open, uint32_t index) {
  Glyph glyph;
  FT_Face face = open.face;
  if (ft.LoadGlyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) return glyph;
  // The font's own advance at this size (16.16 to 26.6), not rounded to a
  // whole pixel per glyph: rounded, the small sizes lose up to a third of a
  // pixel a letter, and texts laid out for these metrics drift off the
  // places they were set for.
  glyph.advance = static_cast<int>((face->glyph->linearHoriAdvance + (1 << 9)) >> 10);
  if (ft.RenderGlyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return glyph;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  glyph.left = face->glyph->bitmap_left;
  glyph.top = face->glyph->bitmap_top;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0) return glyph;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.rows = static_cast<int>(bitmap.rows);
  glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.rows);
  for (int row = 0; row < glyph.rows; ++row)
    std::copy_n(bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch, glyph.width,
                glyph.coverage.data() + static_cast<size_t>(row) * glyph.width);
  Embolden(glyph, open.emboldening);
  return glyph;
}

// Kept for the process, a failure too, so that it is not retried on every frame.
using FaceKey = std::tuple<std::string, int, int, bool>;  // path, index, pixels, synthetic bold
std::map<FaceKey, std::unique_ptr<OpenFace>>& OpenedFaces() {
  static auto* opened = new std::map<FaceKey, std::unique_ptr<OpenFace>>;
  return *opened;
}

// The files are written beside the frame being shown, not before it; the
// last batch is waited for when the process ends, so that it is not cut off.
class GlyphWriter {
 public:
  ~GlyphWriter() { Wait(); }
  void Store(PendingFontCache fontCache, std::vector<std::pair<std::string, std::string>> files) {
    Wait();
    try {
      writing_ = std::thread([fontCache = std::move(fontCache), files = std::move(files)] {
        WritePendingFontCache(fontCache);
        for (const auto& [path, contents] : files) StoreGlyphCache(path, contents);
      });
    } catch (const std::system_error&) {
      // No thread to spare: the next start asks and draws these again.
    }
  }

 private:
  void Wait() {
    if (writing_.joinable()) writing_.join();
  }
  std::thread writing_;
};

GlyphWriter& TheGlyphWriter() {
  static GlyphWriter writer;
  return writer;
}

// Opened once for each file, face and size, whichever text asked first.
OpenFace* OpenedFace(const FontFile& file, int pixels) {
  auto& opened = OpenedFaces();
  FaceKey key{file.path, file.index, pixels, file.syntheticBold};
  auto found = opened.find(key);
  if (found == opened.end()) found = opened.emplace(key, OpenFaceFile(file, pixels)).first;
  return found->second.get();
}

}  // namespace

bool StartFonts() {
  std::shared_future<bool> start;
  void (*whenStarted)() = nullptr;
  {
    std::lock_guard lock(gStartMutex);
    if (!gStart.valid()) gStart = std::async(std::launch::deferred, StartNow).share();
    start = gStart;
  }
  const bool started = start.get();
  {
    std::lock_guard lock(gStartMutex);
    std::swap(whenStarted, gWhenStarted);
  }
  if (whenStarted) whenStarted();
  return started;
}

bool StartFontsAhead(void (*whenStarted)()) {
  std::lock_guard lock(gStartMutex);
  if (gStart.valid()) return false;
  try {
    gStart = std::async(std::launch::async, StartNow).share();
  } catch (const std::system_error&) {
    return false;  // no thread to spare: the first font starts them
  }
  gWhenStarted = whenStarted;
  return true;
}

bool DrawWithoutFonts() {
  if (gFontAskedFor) return false;
  gWithoutFonts = true;
  return true;
}

OpenFace* OpenFont(const Font& font, double scale) {
  if (gWithoutFonts) return nullptr;
  gFontAskedFor = true;
  if (!StartFonts()) return nullptr;
  const bool bold = font.weight >= kBoldWeight;
  const int pixels = PixelsOfPoints(font.points > 0 ? font.points : 9, scale);
  // A file that does not open is rejected and fontconfig's next best tried,
  // a few times at most: a folder of damaged fonts must not stall a frame.
  for (int tries = 0; tries < kMostFontFilesTried; ++tries) {
    const std::optional<FontFile>& file = FontFileFor(font.face, bold);
    if (!file) return nullptr;
    if (OpenFace* face = OpenedFace(*file, pixels)) {
      face->bold = bold;
      return face;
    }
    RejectFontFile(font.face, bold, FontFile(*file));
  }
  return nullptr;
}

Status FontsUsable() {
  if (gWithoutFonts || OpenFont(Font{}, 1.0)) return Success();
  std::string reason = "no font can be drawn: fontconfig finds no font file that opens";
  if (const char* config = std::getenv("FONTCONFIG_FILE"); config && *config)
    reason += " (FONTCONFIG_FILE=" + EscapeUnprintableBytes(config) + ")";
  return Failure(reason);
}

const Glyph& GlyphOf(OpenFace& open, char32_t character, uint32_t* index) {
  auto known = open.indices.find(character);
  if (known == open.indices.end()) {
    const uint32_t found = NeedFace(open) ? FreeType()->GetCharIndex(open.face, character) : 0;
    known = open.indices.emplace(character, found).first;
    open.changed = open.changed || open.face;
  }
  *index = known->second;
  auto drawn = open.glyphs.find(*index);
  if (drawn == open.glyphs.end()) {
    Glyph glyph = NeedFace(open) ? Rasterise(*FreeType(), open, *index) : Glyph{};
    open.changed = open.changed || open.face;
    drawn = open.glyphs.emplace(*index, std::move(glyph)).first;
  }
  return drawn->second;
}

OpenFace* FallbackFace(OpenFace& face, char32_t character) {
  if (auto known = face.fallbacks.find(character); known != face.fallbacks.end()) return known->second;
  OpenFace* found = nullptr;
  if (const std::optional<FontFile>& file = FallbackFontFileFor(character, face.bold)) {
    found = OpenedFace(*file, face.pixels);
    uint32_t index = 0;
    if (found) GlyphOf(*found, character, &index);
    if (index == 0) found = nullptr;
    if (found) found->bold = face.bold;
  }
  face.fallbacks.emplace(character, found);
  return found;
}

int KerningOf(OpenFace& open, uint32_t left, uint32_t right) {
  if (!open.hasKerning || left == 0 || right == 0) return 0;
  const uint64_t key = (static_cast<uint64_t>(left) << 32) | right;
  if (auto known = open.kerning.find(key); known != open.kerning.end()) return known->second;
  int kerning = 0;
  FT_Vector delta{};
  if (NeedFace(open) && FreeType()->GetKerning(open.face, left, right, FT_KERNING_UNSCALED, &delta) == 0)
    kerning = static_cast<int>((static_cast<int64_t>(delta.x) * open.kerningScale + 32768) >> 16);
  if (open.face) {
    open.kerning.emplace(key, kerning);
    open.changed = true;
  }
  return kerning;
}

void SaveGlyphCaches() {
  PendingFontCache fontCache = TakePendingFontCache();
  std::vector<std::pair<std::string, std::string>> files;  // path, contents
  for (auto& [key, open] : OpenedFaces()) {
    if (!open || !open->changed || !open->face) continue;
    const FontFile file{std::get<0>(key), std::get<1>(key), std::get<3>(key)};
    files.emplace_back(GlyphCachePath(file, std::get<2>(key)),
                       GlyphCacheContents(file, std::get<2>(key), *open, FreeType()->stamp));
    open->changed = false;
  }
  if (!files.empty() || !fontCache.path.empty()) TheGlyphWriter().Store(std::move(fontCache), std::move(files));
}

}  // namespace cwrun
