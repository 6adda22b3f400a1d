#include "runtime/render/font_files.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cstdio>
#include <map>

#include "runtime/base/resolve_symbol.h"
#include "runtime/render/font_file_cache.h"

namespace cwrun {
namespace {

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

// The windows' texts are Western European whatever the locale says; naming
// the language also keeps fontconfig from reading (and complaining about) a
// locale variable it cannot parse.
constexpr const char* kTextLanguage = "en";

// Fontconfig is loaded only when the cache cannot answer: parsing its
// configuration is most of a start's font work.
struct FontconfigCalls {
  decltype(&FcInit) Init = nullptr;
  decltype(&FcPatternCreate) PatternCreate = nullptr;
  decltype(&FcPatternDestroy) PatternDestroy = nullptr;
  decltype(&FcPatternAddString) PatternAddString = nullptr;
  decltype(&FcPatternAddInteger) PatternAddInteger = nullptr;
  decltype(&FcPatternAddBool) PatternAddBool = nullptr;
  decltype(&FcPatternGetString) PatternGetString = nullptr;
  decltype(&FcPatternGetInteger) PatternGetInteger = nullptr;
  decltype(&FcConfigSubstitute) ConfigSubstitute = nullptr;
  decltype(&FcDefaultSubstitute) DefaultSubstitute = nullptr;
  decltype(&FcFontMatch) FontMatch = nullptr;
  decltype(&FcGetDefaultLangs) GetDefaultLangs = nullptr;
  decltype(&FcStrSetDestroy) StrSetDestroy = nullptr;
};

bool gFontconfigStarted = false;

// Fontconfig reads the locale variables once, as the languages the user
// reads, and warns on stderr about a value that names none (LC_ALL=/tmp)
// before it takes English, which the windows' texts are anyway. That one
// reading is done with stderr closed to it, so that a dialog that works
// prints nothing; its configuration's own complaints still show.
void ReadLanguagesQuietly(const FontconfigCalls& fc) {
  std::fflush(stderr);
  const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const bool quiet = saved >= 0 && null >= 0 && dup2(null, STDERR_FILENO) >= 0;
  if (FcStrSet* languages = fc.GetDefaultLangs()) fc.StrSetDestroy(languages);
  if (quiet) dup2(saved, STDERR_FILENO);
  if (null >= 0) close(null);
  if (saved >= 0) close(saved);
}

const FontconfigCalls* StartFontconfig() {
  static const FontconfigCalls* started = [] () -> const FontconfigCalls* {
    void* library = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    auto* calls = new FontconfigCalls;
    const bool resolved =
        ResolveSymbol(library, "FcInit", calls->Init) && ResolveSymbol(library, "FcPatternCreate", calls->PatternCreate) &&
        ResolveSymbol(library, "FcPatternDestroy", calls->PatternDestroy) &&
        ResolveSymbol(library, "FcPatternAddString", calls->PatternAddString) &&
        ResolveSymbol(library, "FcPatternAddInteger", calls->PatternAddInteger) &&
        ResolveSymbol(library, "FcPatternAddBool", calls->PatternAddBool) &&
        ResolveSymbol(library, "FcPatternGetString", calls->PatternGetString) &&
        ResolveSymbol(library, "FcPatternGetInteger", calls->PatternGetInteger) &&
        ResolveSymbol(library, "FcConfigSubstitute", calls->ConfigSubstitute) &&
        ResolveSymbol(library, "FcDefaultSubstitute", calls->DefaultSubstitute) &&
        ResolveSymbol(library, "FcFontMatch", calls->FontMatch) &&
        ResolveSymbol(library, "FcGetDefaultLangs", calls->GetDefaultLangs) &&
        ResolveSymbol(library, "FcStrSetDestroy", calls->StrSetDestroy);
    if (!resolved || !calls->Init()) {
      delete calls;
      return nullptr;
    }
    ReadLanguagesQuietly(*calls);
    gFontconfigStarted = true;
    return calls;
  }();
  return started;
}

std::optional<FontFile> MatchFontFile(const std::string& face, bool bold) {
  const FontconfigCalls* fc = StartFontconfig();
  if (!fc) return std::nullopt;
  FcPattern* pattern = fc->PatternCreate();
  fc->PatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
  for (const auto& alias : kFaceAliases)
    if (strcasecmp(alias.face, face.c_str()) == 0)
      fc->PatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(alias.alike));
  fc->PatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  fc->PatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  fc->PatternAddBool(pattern, FC_SCALABLE, FcTrue);
  fc->PatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(kTextLanguage));
  fc->ConfigSubstitute(nullptr, pattern, FcMatchPattern);
  fc->DefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = fc->FontMatch(nullptr, pattern, &result);
  fc->PatternDestroy(pattern);
  if (!match) return std::nullopt;
  std::optional<FontFile> file;
  FcChar8* path = nullptr;
  if (fc->PatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
    file = FontFile{reinterpret_cast<const char*>(path), 0, false};
    int index = 0, weight = FC_WEIGHT_REGULAR;
    if (fc->PatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) file->index = index;
    if (fc->PatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch)
      file->syntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
  }
  fc->PatternDestroy(match);
  return file;
}

struct Resolver {
  std::string cachePath = FontCachePath();
  FontAnswers cached = ReadFontCache(cachePath);
  std::map<FontQuery, std::optional<FontFile>> answered;
};

}  // namespace

const std::optional<FontFile>& FontFileFor(const std::string& face, bool bold) {
  static auto* resolver = new Resolver;
  const FontQuery query{face, bold};
  if (auto found = resolver->answered.find(query); found != resolver->answered.end()) return found->second;
  if (auto cached = resolver->cached.find(query); cached != resolver->cached.end())
    return resolver->answered.emplace(query, cached->second).first->second;
  auto file = MatchFontFile(face, bold);
  if (file && CacheableFontFile(*file)) {
    resolver->cached[query] = *file;
    WriteFontCache(resolver->cachePath, resolver->cached);
  }
  return resolver->answered.emplace(query, std::move(file)).first->second;
}

bool FontconfigStarted() { return gFontconfigStarted; }

}  // namespace cwrun
