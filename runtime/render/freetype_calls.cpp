/*
 * Loads the FreeType shared library when FreeType() is first called and hands out a table of its
 * functions. Loading also builds a stamp, a tab-separated line that ties the library's version to
 * its file and the loader's search path. FreeTypeStampHolds rebuilds such a line from the file
 * system and environment alone, so a stored stamp can be checked without loading the library.
 */
#include "runtime/render/freetype_calls.h"

#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <vector>

#include "runtime/base/resolve_symbol.h"

namespace cwrun {
namespace {

constexpr const char* kFreeTypeLibrary = "libfreetype.so.6";

std::atomic<bool> gLoaded{false};

std::string RealPath(const std::string& path) {
  char real[PATH_MAX];
  return realpath(path.c_str(), real) ? real : "";
}

// Size and modification time, such as "1000:5.7" for 1000 bytes changed at 5 s and 7 ns; "-" when
// stat fails, as it does for an empty path.
std::string FileStamp(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return "-";
  return std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
         std::to_string(info.st_mtim.tv_nsec);
}

// The search path the loader is given decides which file the name finds.
std::string SearchPath() {
  const char* value = std::getenv("LD_LIBRARY_PATH");
  return value ? value : "";
}

// FreeTypeStampHolds relies on this field order and count. An empty search path still leaves its
// tab, so there are five fields; a tab inside a path adds one and the stamp never holds.
std::string StampOfLibrary(const std::string& loadedAs, const std::string& version) {
  const std::string real = RealPath(loadedAs);
  return version + "\t" + loadedAs + "\t" + real + "\t" + FileStamp(real) + "\t" + SearchPath();
}

const FreeTypeCalls* Load() {
  void* library = dlopen(kFreeTypeLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  auto* calls = new FreeTypeCalls;
  decltype(&FT_Init_FreeType) init = nullptr;
  decltype(&FT_Library_Version) version = nullptr;
  const bool resolved =
      ResolveSymbol(library, "FT_Init_FreeType", init) && ResolveSymbol(library, "FT_Library_Version", version) &&
      ResolveSymbol(library, "FT_New_Memory_Face", calls->NewMemoryFace) &&
      ResolveSymbol(library, "FT_Done_Face", calls->DoneFace) &&
      ResolveSymbol(library, "FT_Set_Char_Size", calls->SetCharSize) &&
      ResolveSymbol(library, "FT_Get_Char_Index", calls->GetCharIndex) &&
      ResolveSymbol(library, "FT_Load_Glyph", calls->LoadGlyph) &&
      ResolveSymbol(library, "FT_Render_Glyph", calls->RenderGlyph) &&
      ResolveSymbol(library, "FT_Get_Kerning", calls->GetKerning) && ResolveSymbol(library, "FT_MulFix", calls->MulFix);
  if (!resolved || init(&calls->library) != 0) {
    delete calls;
    return nullptr;
  }
  FT_Int major = 0, minor = 0, patch = 0;
  version(calls->library, &major, &minor, &patch);
  Dl_info where {};
  // Asks the loader which file init came from; without an absolute path the stamp gets no value
  // here.
  const std::string loadedAs = dladdr(reinterpret_cast<void*>(init), &where) && where.dli_fname ? where.dli_fname : "";
  if (!loadedAs.empty() && loadedAs[0] == '/')
    calls->stamp = StampOfLibrary(loadedAs, std::to_string(major) + "." + std::to_string(minor) + "." +
                                                std::to_string(patch));
  gLoaded = true;
  return calls;
}

std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> fields;
  for (size_t start = 0;;) {
    const size_t tab = text.find('\t', start);
    // Without a further tab the count is huge and substr clips it to the end, so "a\t" gives "a"
    // and "".
    fields.push_back(text.substr(start, tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

}  // namespace

const FreeTypeCalls* FreeType() {
  // Runs once even with several threads calling; a null result is kept too, so a failed load is
  // not retried.
  static const FreeTypeCalls* calls = Load();
  return calls;
}

bool FreeTypeLoaded() { return gLoaded; }

std::string FreeTypeStamp() {
  const FreeTypeCalls* calls = FreeType();
  return calls ? calls->stamp : "";
}

bool FreeTypeStampHolds(std::string_view stamp) {
  const auto fields = Fields(stamp);
  if (fields.size() != 5 || fields[0].empty() || !fields[1].starts_with('/')) return false;
  // The version is copied from the stamp, so only the paths, size, time and search path are really
  // compared.
  return StampOfLibrary(std::string(fields[1]), std::string(fields[0])) == stamp;
}

}  // namespace cwrun
