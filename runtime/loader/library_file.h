#pragma once
// A library file opened once: the descriptor that was checked is the one the
// system loader maps, through its /proc/self/fd name, so that a file swapped
// under the path after the check is never mapped.
#include <string>

#include "runtime/base/result.h"

namespace cwrun {

// Opens and checks the library at `path` (a name with a '/'; a bare name is
// refused, since the system loader's own search would pick the file). Gives
// the name to hand to dlopen for what was checked.
Result<std::string> OpenCheckedLibrary(const std::string& path);

// dlopen remembers every name a library was opened by, so the descriptor
// behind a /proc/self/fd name stays open while any library may answer to
// that name; this closes those whose library has gone. Called after dlclose.
void CloseUnusedLibraryFiles();

}  // namespace cwrun
