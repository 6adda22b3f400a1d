#include "runtime/render/fonts.h"
#include "runtime/render/render_testing.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <fcntl.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>

namespace cwrun {
namespace {

constexpr int kBoldWeight = 600;

std::atomic<bool> gWithoutFonts{false};
std::atomic<bool> gFontAskedFor{false};

struct FontFile {
  std::string path;
  int index = 0;
  bool syntheticBold = false;  // the face has no bold cut of its own
};

bool StartNow() {
  if (!FcInit()) return false;
  return TTF_WasInit() > 0 || TTF_Init() == 0;
}

// Fontconfig and FreeType start once, on a thread of their own when asked for
// ahead of time; every later font call waits for that start and runs here.
std::mutex gStartMutex;
std::shared_future<bool> gStart;
void (*gWhenStarted)() = nullptr;  // for the first wait after a start ahead

// Faces of the dialogs' system that fontconfig's own aliases may not cover,
// each with a face of like metrics to try after it.
struct FaceAlias {
  const char* face;
  const char* alike;
};
constexpr FaceAlias kFaceAliases[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
};

std::optional<FontFile> MatchFontFile(const std::string& face, bool bold) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
  for (const auto& alias : kFaceAliases)
    if (strcasecmp(alias.face, face.c_str()) == 0)
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(alias.alike));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;
  std::optional<FontFile> file;
  FcChar8* path = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
    file = FontFile{reinterpret_cast<const char*>(path), 0, false};
    int index = 0, weight = FC_WEIGHT_REGULAR;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) file->index = index;
    if (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch)
      file->syntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
  }
  FcPatternDestroy(match);
  return file;
}

const std::optional<FontFile>& FontFileFor(const std::string& face, bool bold) {
  static auto* files = new std::map<std::pair<std::string, bool>, std::optional<FontFile>>;
  auto key = std::make_pair(face, bold);
  auto found = files->find(key);
  if (found == files->end()) found = files->emplace(key, MatchFontFile(face, bold)).first;
  return found->second;
}

// A font file is mapped once and shared by every size opened from it, so
// that FreeType reads it as memory instead of seeking through a file stream.
struct MappedFile {
  const void* data = nullptr;
  int size = 0;
};

MappedFile MapFontFile(const std::string& path) {
  static auto* mapped = new std::map<std::string, MappedFile>;
  if (auto found = mapped->find(path); found != mapped->end()) return found->second;
  MappedFile file;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 && info.st_size <= INT_MAX) {
    void* data = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (data != MAP_FAILED) file = {data, static_cast<int>(info.st_size)};
  }
  if (fd >= 0) close(fd);
  (*mapped)[path] = file;
  return file;
}

TTF_Font* OpenFontFile(const std::string& path, int pixels, int index) {
  const MappedFile mapped = MapFontFile(path);
  if (!mapped.data) return TTF_OpenFontIndex(path.c_str(), pixels, index);
  return TTF_OpenFontIndexRW(SDL_RWFromConstMem(mapped.data, mapped.size), 1, pixels, index);
}

int PixelsOfPoints(int points, double scale) {
  return std::max(1, static_cast<int>(std::lround(points * kScreenDpi / 72.0 * scale)));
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

TTF_Font* OpenFont(const Font& font, double scale) {
  if (gWithoutFonts) return nullptr;
  gFontAskedFor = true;
  if (!StartFonts()) return nullptr;
  const bool bold = font.weight >= kBoldWeight;
  const auto& file = FontFileFor(font.face, bold);
  if (!file) return nullptr;
  const int pixels = PixelsOfPoints(font.points > 0 ? font.points : 9, scale);
  using Key = std::tuple<std::string, int, int, bool>;
  static auto* opened = new std::map<Key, TTF_Font*>;
  Key key{file->path, file->index, pixels, file->syntheticBold};
  if (auto found = opened->find(key); found != opened->end()) return found->second;
  TTF_Font* ttf = OpenFontFile(file->path, pixels, file->index);
  if (ttf && file->syntheticBold) TTF_SetFontStyle(ttf, TTF_STYLE_BOLD);
  (*opened)[key] = ttf;  // a failure is remembered too, so it is not retried on every frame
  return ttf;
}

}  // namespace cwrun
