#pragma once
// Finding and loading libveldrin.so the way the system loader would.
#include <filesystem>
#include <optional>
#include <string>

#include "runtime/base/result.h"
#include "veldrin/veldrin.h"

namespace veldrin_host {

// $VELDRIN_LIBRARY when set, else ../lib/libveldrin.so beside the executable
// when it exists, else the installed one.
std::filesystem::path LocateLibrary(const std::optional<std::string>& fromEnvironment,
                                    const std::filesystem::path& executable,
                                    const std::filesystem::path& installed);
std::filesystem::path LocateLibrary();  // from the environment and /proc/self/exe

struct VeldrinProcedures {
  VeldrinCalendarFunction calendar = nullptr;
  VeldrinCalendar1Function calendar1 = nullptr;
};

// Loads the library (entry, then the module initialiser with 0) and finds
// the two procedures by ordinal.
cwrun::Result<VeldrinProcedures> LoadVeldrin(const std::filesystem::path& library);

}  // namespace veldrin_host
