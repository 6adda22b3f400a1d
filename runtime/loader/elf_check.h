#pragma once
// A file handed to the system loader is checked first: the loader maps a
// shared object's segments as the file's headers say, and touching a page
// past the end of a truncated file ends the process with SIGBUS.
#include <string>

#include "runtime/base/result.h"

namespace cwrun {

// Success when `path` is a whole shared object for this machine: its ELF
// header, program headers and every loadable segment's bytes lie inside the
// file. The reason names what is wrong, without the path.
Status CheckSharedObject(const std::string& path);

}  // namespace cwrun
