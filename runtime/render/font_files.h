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
};

// Null when no file can be found for the face.
const std::optional<FontFile>& FontFileFor(const std::string& face, bool bold);

// Whether fontconfig has been started in this process (a test's probe).
bool FontconfigStarted();

}  // namespace cwrun
