#pragma once
// Which font file draws a window face: asked of fontconfig once and kept in a
// small cache file, so that a start whose fonts and font configuration have
// not changed since does not start fontconfig at all.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cwrun {

struct FontFile {
  std::string path;
  int index = 0;
  bool syntheticBold = false;  // the face has no bold cut of its own
};

// Null when no file can be found for the face.
const std::optional<FontFile>& FontFileFor(const std::string& face, bool bold);

// The file that FontFileFor gave does not open as a font (damaged, cut short,
// no such face in it): it is dropped from the cache, and the next FontFileFor
// asks fontconfig for its best match among the files not rejected.
void RejectFontFile(const std::string& face, bool bold, const FontFile& file);

// What the cache file lacks of the answers found since it was last written,
// taken off to be written (beside the first frame, not before it); an empty
// path when there is nothing to write. What is still pending when the
// process ends is written then.
struct PendingFontCache {
  std::string path;
  std::map<std::pair<std::string, bool>, FontFile> answers;
  std::vector<std::string> scanned;  // what fontconfig reported reading
};
PendingFontCache TakePendingFontCache();
void WritePendingFontCache(const PendingFontCache& pending);  // from any thread

// Whether fontconfig has been started in this process (a test's probe).
bool FontconfigStarted();

}  // namespace cwrun
