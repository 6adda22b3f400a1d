#pragma once
// Where a script's dump lines go when the host names no stream.
#include <ostream>

namespace cwrun {

// The process's standard output, written as std::cout writes it (through C's
// stdout), made on first use: a library that includes <iostream> builds the
// C++ streams and their locale at load, which a window never needs.
std::ostream& ScriptOutput();

}  // namespace cwrun
