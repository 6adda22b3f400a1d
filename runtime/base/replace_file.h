#pragma once
// Writing a file so that a failure leaves whatever was at its path before:
// the contents go to a new file beside it, which is renamed over it.
#include <cstdio>
#include <functional>
#include <string>

#include "runtime/base/result.h"

namespace cwrun {

// The file that writing `path` replaces: the regular file it names, through
// symbolic links, or the path itself when nothing is there yet. Refuses, saying
// why, a path that names anything else (a directory, device, FIFO, a link to
// nothing), a file the caller may not write or one with other hard links
// (replacing it would split it from them), or whose directory cannot take a
// new file.
Result<std::string> ReplaceableFile(const std::string& path);

// Writes the file with `write` and puts it in place whole. A failure removes
// nothing but the new file; a replaced file's permissions are kept.
Status ReplaceFile(const std::string& path, const std::function<Status(std::FILE*)>& write);

}  // namespace cwrun
