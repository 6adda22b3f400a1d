#include "runtime/render/font_files.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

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
  decltype(&FcConfigGetFonts) ConfigGetFonts = nullptr;
  decltype(&FcFontSetCreate) FontSetCreate = nullptr;
  decltype(&FcFontSetAdd) FontSetAdd = nullptr;
  decltype(&FcFontSetDestroy) FontSetDestroy = nullptr;
  decltype(&FcFontSetMatch) FontSetMatch = nullptr;
  decltype(&FcPatternReference) PatternReference = nullptr;
  decltype(&FcConfigGetFontDirs) ConfigGetFontDirs = nullptr;
  decltype(&FcConfigGetConfigFiles) ConfigGetConfigFiles = nullptr;
  decltype(&FcConfigGetCacheDirs) ConfigGetCacheDirs = nullptr;
  decltype(&FcStrListNext) StrListNext = nullptr;
  decltype(&FcStrListDone) StrListDone = nullptr;
  decltype(&FcCharSetCreate) CharSetCreate = nullptr;
  decltype(&FcCharSetAddChar) CharSetAddChar = nullptr;
  decltype(&FcCharSetHasChar) CharSetHasChar = nullptr;
  decltype(&FcCharSetDestroy) CharSetDestroy = nullptr;
  decltype(&FcPatternAddCharSet) PatternAddCharSet = nullptr;
  decltype(&FcPatternGetCharSet) PatternGetCharSet = nullptr;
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
        ResolveSymbol(library, "FcStrSetDestroy", calls->StrSetDestroy) &&
        ResolveSymbol(library, "FcConfigGetFonts", calls->ConfigGetFonts) &&
        ResolveSymbol(library, "FcFontSetCreate", calls->FontSetCreate) &&
        ResolveSymbol(library, "FcFontSetAdd", calls->FontSetAdd) &&
        ResolveSymbol(library, "FcFontSetDestroy", calls->FontSetDestroy) &&
        ResolveSymbol(library, "FcFontSetMatch", calls->FontSetMatch) &&
        ResolveSymbol(library, "FcPatternReference", calls->PatternReference) &&
        ResolveSymbol(library, "FcConfigGetFontDirs", calls->ConfigGetFontDirs) &&
        ResolveSymbol(library, "FcConfigGetConfigFiles", calls->ConfigGetConfigFiles) &&
        ResolveSymbol(library, "FcConfigGetCacheDirs", calls->ConfigGetCacheDirs) &&
        ResolveSymbol(library, "FcStrListNext", calls->StrListNext) &&
        ResolveSymbol(library, "FcStrListDone", calls->StrListDone) &&
        ResolveSymbol(library, "FcCharSetCreate", calls->CharSetCreate) &&
        ResolveSymbol(library, "FcCharSetAddChar", calls->CharSetAddChar) &&
        ResolveSymbol(library, "FcCharSetHasChar", calls->CharSetHasChar) &&
        ResolveSymbol(library, "FcCharSetDestroy", calls->CharSetDestroy) &&
        ResolveSymbol(library, "FcPatternAddCharSet", calls->PatternAddCharSet) &&
        ResolveSymbol(library, "FcPatternGetCharSet", calls->PatternGetCharSet);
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

using FileKey = std::pair<std::string, int>;  // path, face index

std::optional<FontFile> FileOfPattern(const FontconfigCalls& fc, FcPattern* match, bool bold) {
  FcChar8* path = nullptr;
  if (fc.PatternGetString(match, FC_FILE, 0, &path) != FcResultMatch || !path) return std::nullopt;
  FontFile file{reinterpret_cast<const char*>(path), 0, false};
  int index = 0, weight = FC_WEIGHT_REGULAR;
  if (fc.PatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) file.index = index;
  if (fc.PatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch)
    file.syntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
  return file;
}

// Fontconfig's fonts without the rejected files, so that the match is the
// one fontconfig would make if they were not there.
FcFontSet* FontsWithout(const FontconfigCalls& fc, const std::set<FileKey>& rejected) {
  FcFontSet* kept = fc.FontSetCreate();
  if (!kept) return nullptr;
  for (FcSetName name : {FcSetSystem, FcSetApplication}) {
    const FcFontSet* fonts = fc.ConfigGetFonts(nullptr, name);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
      FcChar8* path = nullptr;
      int index = 0;
      if (fc.PatternGetString(fonts->fonts[i], FC_FILE, 0, &path) == FcResultMatch && path) {
        fc.PatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
        if (rejected.count({reinterpret_cast<const char*>(path), index})) continue;
      }
      fc.PatternReference(fonts->fonts[i]);
      if (!fc.FontSetAdd(kept, fonts->fonts[i])) fc.PatternDestroy(fonts->fonts[i]);
    }
  }
  return kept;
}

std::optional<FontFile> MatchFontFile(const std::string& face, bool bold, const std::set<FileKey>& rejected) {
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
  FcPattern* match = nullptr;
  if (rejected.empty()) {
    match = fc->FontMatch(nullptr, pattern, &result);
  } else if (FcFontSet* fonts = FontsWithout(*fc, rejected)) {
    if (fonts->nfont > 0) match = fc->FontSetMatch(nullptr, &fonts, 1, pattern, &result);
    fc->FontSetDestroy(fonts);
  }
  fc->PatternDestroy(pattern);
  if (!match) return std::nullopt;
  std::optional<FontFile> file = FileOfPattern(*fc, match, bold);
  fc->PatternDestroy(match);
  return file;
}

// The best face for the character in the language, as fontconfig ranks
// them; none unless it really has the character. Nullopt when fontconfig
// could not be asked.
std::optional<std::optional<FontFile>> MatchFallbackFile(const FallbackQuery& query) {
  const FontconfigCalls* fc = StartFontconfig();
  if (!fc) return std::nullopt;
  FcCharSet* characters = fc->CharSetCreate();
  FcPattern* pattern = fc->PatternCreate();
  if (!characters || !pattern) {
    if (characters) fc->CharSetDestroy(characters);
    if (pattern) fc->PatternDestroy(pattern);
    return std::nullopt;
  }
  fc->CharSetAddChar(characters, query.character);
  fc->PatternAddCharSet(pattern, FC_CHARSET, characters);
  fc->CharSetDestroy(characters);
  fc->PatternAddInteger(pattern, FC_WEIGHT, query.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  fc->PatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  fc->PatternAddBool(pattern, FC_SCALABLE, FcTrue);
  const char* language = query.language == "-" ? kTextLanguage : query.language.c_str();
  fc->PatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
  fc->ConfigSubstitute(nullptr, pattern, FcMatchPattern);
  fc->DefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = fc->FontMatch(nullptr, pattern, &result);
  fc->PatternDestroy(pattern);
  std::optional<FontFile> file;
  if (!match) return std::make_optional(file);
  FcCharSet* has = nullptr;
  if (fc->PatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && has &&
      fc->CharSetHasChar(has, query.character))
    file = FileOfPattern(*fc, match, query.bold);
  fc->PatternDestroy(match);
  return std::make_optional(file);
}

// The language of the dates' locale as fontconfig names one ("ja", "zh-cn"),
// so that a character shared by several scripts is drawn as that locale
// writes it; "-" when the locale names none.
std::string DatesLanguage() {
  std::string locale;
  if (const char* set = setlocale(LC_TIME, nullptr)) locale = set;
  if (locale.empty() || locale == "C" || locale == "POSIX") {
    locale.clear();
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"})
      if (const char* value = std::getenv(name); value && *value) {
        locale = value;
        break;
      }
  }
  std::string language;
  for (const char c : locale.substr(0, locale.find_first_of(".@"))) {
    if (c == '_' || c == '-') {
      language.push_back('-');
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      language.push_back(static_cast<char>(c | 0x20));
    } else {
      return "-";
    }
  }
  const size_t letters = language.find('-') == std::string::npos ? language.size() : language.find('-');
  if (letters < 2 || letters > 3 || language.size() > 16 || language.back() == '-') return "-";
  return language;
}

void AddPaths(const FontconfigCalls& fc, FcStrList* list, std::vector<std::string>& paths) {
  if (!list) return;
  while (const FcChar8* path = fc.StrListNext(list)) paths.emplace_back(reinterpret_cast<const char*>(path));
  fc.StrListDone(list);
}

// What fontconfig itself looks at to see whether its answers still hold:
// every font folder it scans (subfolders too), its configuration files and
// its cache folders.
std::vector<std::string> ScannedByFontconfig() {
  std::vector<std::string> paths;
  if (const FontconfigCalls* fc = StartFontconfig()) {
    AddPaths(*fc, fc->ConfigGetFontDirs(nullptr), paths);
    AddPaths(*fc, fc->ConfigGetConfigFiles(nullptr), paths);
    AddPaths(*fc, fc->ConfigGetCacheDirs(nullptr), paths);
  }
  return paths;
}

struct Resolver {
  std::string cachePath = FontCachePath();
  FontCacheAnswers read = ReadFontCacheAnswers(cachePath);
  FontAnswers& cached = read.faces;
  FallbackAnswers& fallbacks = read.fallbacks;  // what was asked, found or not
  std::map<FontQuery, std::optional<FontFile>> answered;
  std::optional<std::string> language;  // read at the first character missing, when the locale is set
  std::set<FileKey> rejected;
  bool unsaved = false;  // the cache file holds less than `cached`, or more
};

// What a run that never draws a frame found is kept as well.
struct SaveAtExit {
  ~SaveAtExit() { WritePendingFontCache(TakePendingFontCache()); }
} gSaveAtExit;

Resolver* gResolver = nullptr;  // made by the first question, kept for the process

Resolver& TheResolver() {
  static auto* resolver = gResolver = new Resolver;
  return *resolver;
}

}  // namespace

const std::optional<FontFile>& FontFileFor(const std::string& face, bool bold) {
  Resolver& resolver = TheResolver();
  const FontQuery query{face, bold};
  if (auto found = resolver.answered.find(query); found != resolver.answered.end()) return found->second;
  if (auto cached = resolver.cached.find(query); cached != resolver.cached.end())
    return resolver.answered.emplace(query, cached->second).first->second;
  auto file = MatchFontFile(face, bold, resolver.rejected);
  if (file && CacheableFontFile(*file)) {
    resolver.cached[query] = *file;
    resolver.unsaved = true;
  }
  return resolver.answered.emplace(query, std::move(file)).first->second;
}

const std::optional<FontFile>& FallbackFontFileFor(char32_t character, bool bold) {
  Resolver& resolver = TheResolver();
  if (!resolver.language) resolver.language = DatesLanguage();
  FallbackQuery query{*resolver.language, character, bold};
  if (auto found = resolver.fallbacks.find(query); found != resolver.fallbacks.end()) return found->second;
  std::optional<std::optional<FontFile>> asked = MatchFallbackFile(query);
  static const std::optional<FontFile> kUnasked;  // not remembered, so that a later start asks
  if (!asked) return kUnasked;
  resolver.unsaved = true;
  return resolver.fallbacks.emplace(std::move(query), std::move(*asked)).first->second;
}

void RejectFontFile(const std::string& face, bool bold, const FontFile& file) {
  Resolver& resolver = TheResolver();
  const FontQuery query{face, bold};
  resolver.rejected.insert({file.path, file.index});
  resolver.answered.erase(query);
  // Every answer naming the file goes, so that a later run does not meet it either.
  const size_t before = resolver.cached.size();
  std::erase_if(resolver.cached, [&](const auto& answer) {
    return answer.second.path == file.path && answer.second.index == file.index;
  });
  if (resolver.cached.size() != before) resolver.unsaved = true;
}

PendingFontCache TakePendingFontCache() {
  if (!gResolver) return {};
  Resolver& resolver = *gResolver;
  if (!resolver.unsaved || resolver.cachePath.empty()) return {};
  resolver.unsaved = false;
  return {resolver.cachePath, resolver.cached, resolver.fallbacks, ScannedByFontconfig(),
          CurrentFontCacheEnvironment()};
}

void WritePendingFontCache(const PendingFontCache& pending) {
  if (!pending.path.empty()) WriteFontCache(pending.path, pending.answers, pending.scanned, pending.environment, pending.fallbacks);
}

bool FontconfigStarted() { return gFontconfigStarted; }

}  // namespace cwrun
