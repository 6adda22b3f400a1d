#pragma once
// The cache file of resolved font files, ${XDG_CACHE_HOME:-~/.cache}/veldrin/font-files.
// An answer counts only while what it was drawn from is unchanged: the font
// file itself and the times of fontconfig's configuration, its caches and the
// font folders, each folder fontconfig scanned below them included, and the
// fontconfig variables it was found under. Whatever else the file holds is not believed: a damaged or
// foreign file, or an answer naming a file outside the font folders, is
// resolved afresh.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/render/font_files.h"

namespace cwrun {

using FontQuery = std::pair<std::string, bool>;  // face, bold
using FontAnswers = std::map<FontQuery, FontFile>;

// The face that draws a character a window's face lacks, for a language
// ("-" for none) and weight; none when no font has the character.
struct FallbackQuery {
  std::string language;
  char32_t character = 0;
  bool bold = false;
  auto operator<=>(const FallbackQuery&) const = default;
};
using FallbackAnswers = std::map<FallbackQuery, std::optional<FontFile>>;

// What the cache's stamps and folders are drawn from in the environment,
// read at once, so that the file can be written on another thread.
struct FontCacheEnvironment {
  std::optional<std::string> variables;  // fontconfig's own, as stamped; none when they cannot be
  std::string home, config, cache, data;  // absolute, or empty when there is none
};
FontCacheEnvironment CurrentFontCacheEnvironment();

// What the cache file lacks of the answers found since it was last written.
struct PendingFontCache {
  std::string path;  // empty: nothing to write
  FontAnswers answers;
  FallbackAnswers fallbacks;
  std::vector<std::string> scanned;  // what fontconfig reported reading
  FontCacheEnvironment environment;
};

std::string FontCachePath();  // empty when there is no home to put it in, or no way to stamp fontconfig's variables

// The answers of the file that still hold; empty when none does.
struct FontCacheAnswers {
  FontAnswers faces;
  FallbackAnswers fallbacks;
};
FontCacheAnswers ReadFontCacheAnswers(const std::string& path);
inline FontAnswers ReadFontCache(const std::string& path) { return ReadFontCacheAnswers(path).faces; }

// Replaces the file whole (a new file renamed over it); a failure leaves the
// old one or none, and is not an error for the caller: the cache is an aid.
// `scanned` are the folders and files fontconfig reported reading, stamped
// beside the fixed ones.
void WriteFontCache(const std::string& path, const FontAnswers& answers,
                    const std::vector<std::string>& scanned = {});
void WriteFontCache(const std::string& path, const FontAnswers& answers, const std::vector<std::string>& scanned,
                    const FontCacheEnvironment& environment, const FallbackAnswers& fallbacks = {});

// An answer may be kept: its file lies in a font folder and is a regular file.
bool CacheableFontFile(const FontFile& file);
bool CacheableIn(const FontFile& file, const FontCacheEnvironment& environment);

}  // namespace cwrun
