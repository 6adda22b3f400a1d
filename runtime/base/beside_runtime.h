#pragma once
// Files installed beside the runtime library (the modules it loads itself),
// and built beside it in the build tree.
#include <string>

namespace cwrun {

// The path of `file` in the directory that holds the runtime library; the bare
// name when that directory cannot be found.
std::string FileBesideRuntime(const std::string& file);

}  // namespace cwrun
