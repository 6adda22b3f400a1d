/*
 * Asks the dynamic loader which file holds this very function and joins the given name to that
 * file's directory.
 */
#include "runtime/base/beside_runtime.h"

#include <dlfcn.h>

#include <filesystem>

namespace cwrun {

std::string FileBesideRuntime(const std::string& file) {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&FileBesideRuntime), &info) == 0 || info.dli_fname == nullptr) return file;
  return (std::filesystem::path(info.dli_fname).parent_path() / file).string();
}

}  // namespace cwrun
