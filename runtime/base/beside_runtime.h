#pragma once
// Files installed beside the runtime library (the modules it loads itself),
// and built beside it in the build tree.
#include <filesystem>
#include <optional>
#include <string>

namespace cwrun {

// The directory that holds the runtime library; nullopt when it cannot be
// found.
std::optional<std::filesystem::path> RuntimeDirectory();

// The path of `file` in that directory; the bare name when it cannot be found.
std::string FileBesideRuntime(const std::string& file);

}  // namespace cwrun
