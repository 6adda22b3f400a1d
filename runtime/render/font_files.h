#pragma once
// Which font file draws a window face: asked of fontconfig once and kept in a
// small cache file, so that a start whose fonts and font configuration have
// not changed since does not start fontconfig at all.
#include <optional>
#include <string>

namespace cwrun {

struct FontFile {
  std::string path;
  int index = 0;
  bool syntheticBold = false;  // the face has no bold cut of its own
  bool operator==(const FontFile&) const = default;
};

// Null when no file can be found for the face.
const std::optional<FontFile>& FontFileFor(const std::string& face, bool bold);

// The face fontconfig chooses to draw a character that a window's face
// lacks, in the language of the dates' locale; null when no font has it.
const std::optional<FontFile>& FallbackFontFileFor(char32_t character, bool bold);

// The file that FontFileFor gave does not open as a font (damaged, cut short,
// no such face in it): it is dropped from the cache, and the next FontFileFor
// asks fontconfig for its best match among the files not rejected.
void RejectFontFile(const std::string& face, bool bold, const FontFile& file);

// What the font-file cache lacks (font_file_cache.h), taken off to be
// written beside the first frame, not before it; what is still pending when
// the process ends is written then.
struct PendingFontCache;
PendingFontCache TakePendingFontCache();
void WritePendingFontCache(const PendingFontCache& pending);  // from any thread

// Whether fontconfig has been started in this process (a test's probe).
bool FontconfigStarted();

}  // namespace cwrun
