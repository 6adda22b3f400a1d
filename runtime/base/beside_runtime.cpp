/*
 * Finds the runtime's directory by asking the dynamic linker which file holds one of its own
 * functions.
 */
#include "runtime/base/beside_runtime.h"

#include <dlfcn.h>

#include <string_view>

namespace cwrun {

std::optional<std::filesystem::path> RuntimeDirectory() {
  Dl_info info{};
  // A name without a slash has no directory part, so it counts as not found.
  if (dladdr(reinterpret_cast<void*>(&RuntimeDirectory), &info) == 0 || info.dli_fname == nullptr ||
      std::string_view(info.dli_fname).find('/') == std::string_view::npos)
    return std::nullopt;
  return std::filesystem::path(info.dli_fname).parent_path();
}

std::string FileBesideRuntime(const std::string& file) {
  const std::optional<std::filesystem::path> directory = RuntimeDirectory();
  return directory ? (*directory / file).string() : file;
}

}  // namespace cwrun
