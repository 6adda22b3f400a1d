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

std::string FontCachePath();  // empty when there is no home to put it in, or no way to stamp fontconfig's variables

// The answers of the file that still hold; empty when none does.
FontAnswers ReadFontCache(const std::string& path);

// Replaces the file whole (a new file renamed over it); a failure leaves the
// old one or none, and is not an error for the caller: the cache is an aid.
// `scanned` are the folders and files fontconfig reported reading, stamped
// beside the fixed ones.
void WriteFontCache(const std::string& path, const FontAnswers& answers,
                    const std::vector<std::string>& scanned = {});

// An answer may be kept: its file lies in a font folder and is a regular file.
bool CacheableFontFile(const FontFile& file);

}  // namespace cwrun
