/*
 * Finds the library and turns it into two callable procedures. LocateLibrary without arguments
 * gathers the environment value and the executable's path, and the overload with three parameters
 * ranks the candidates. The chosen path is meant for LoadVeldrin, which loads it and yields either
 * both procedures or a failure.
 */
#include "host/library.h"

#include <cstdlib>
#include <system_error>

#include "runtime/base/message_text.h"
#include "runtime/loader/loader.h"

#ifndef VELDRIN_INSTALLED_LIBRARY
#define VELDRIN_INSTALLED_LIBRARY "/usr/local/lib/libveldrin.so.1"
#endif
#ifndef VELDRIN_LIBRARY_DIRECTORY
#define VELDRIN_LIBRARY_DIRECTORY "lib"
#endif

namespace veldrin_host {

std::filesystem::path LocateLibrary(const std::optional<std::string>& fromEnvironment,
                                    const std::filesystem::path& executable,
                                    const std::filesystem::path& installed) {
  // Taken without a look at the disk, so a mistyped path shows up as a load failure and not as a
  // silent switch to another library. An empty value counts as unset.
  if (fromEnvironment && !fromEnvironment->empty()) return *fromEnvironment;
  if (!executable.empty()) {
    // The build tree, then an installed tree whose library directory is not "lib".
    const std::filesystem::path up = executable.parent_path() / "..";
    for (const std::filesystem::path& beside :
         {up / "lib" / "libveldrin.so", up / VELDRIN_LIBRARY_DIRECTORY / "libveldrin.so.1"}) {
      // With an error code, exists does not throw: a path that cannot be examined counts as absent
      // and the search goes on.
      std::error_code error;
      // Normalising drops the "..": /opt/v/bin/veldrin yields /opt/v/lib/libveldrin.so.
      if (std::filesystem::exists(beside, error)) return beside.lexically_normal();
    }
  }
  return installed;
}

std::filesystem::path LocateLibrary() {
  std::optional<std::string> fromEnvironment;
  if (const char* value = std::getenv("VELDRIN_LIBRARY")) fromEnvironment = value;
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  // An unreadable link becomes an empty path, which skips the lookup beside the executable.
  return LocateLibrary(fromEnvironment, error ? std::filesystem::path() : executable, VELDRIN_INSTALLED_LIBRARY);
}

cwrun::Result<VeldrinProcedures> LoadVeldrin(const std::filesystem::path& library) {
  // Its reason names the path, once and escaped.
  auto loaded = cwrun::LoadModule(library.string());
  if (!loaded) return cwrun::Failure(loaded.Reason());
  const cwrun::Module& module = *loaded.Value();

  VeldrinProcedures procedures;
  // The cast checks nothing, so the function types must match what the library exports under these
  // ordinals.
  procedures.calendar =
      reinterpret_cast<VeldrinCalendarFunction>(cwrun::GetProcAddress(module, VELDRIN_ORDINAL_CALENDAR));
  procedures.calendar1 =
      reinterpret_cast<VeldrinCalendar1Function>(cwrun::GetProcAddress(module, VELDRIN_ORDINAL_CALENDAR1));
  if (procedures.calendar == nullptr || procedures.calendar1 == nullptr) {
    return cwrun::Failure("cannot load the library " + cwrun::QuoteForMessage(library.string(), '\'') +
                          ": it does not export CALENDAR and CALENDAR1 as ordinals 1 and 2");
  }
  return procedures;
}

}  // namespace veldrin_host
