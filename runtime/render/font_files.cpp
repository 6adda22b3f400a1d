#include "runtime/render/font_files.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <map>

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

bool gFontconfigStarted = false;

std::optional<FontFile> MatchFontFile(const std::string& face, bool bold) {
  if (!gFontconfigStarted && !FcInit()) return std::nullopt;
  gFontconfigStarted = true;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
  for (const auto& alias : kFaceAliases)
    if (strcasecmp(alias.face, face.c_str()) == 0)
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(alias.alike));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(kTextLanguage));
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
