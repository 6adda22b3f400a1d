/*
 * Puts an ostream over C's stdout; neither object is ever destroyed, so the reference stays valid
 * through exit.
 */
#include "runtime/drivers/script/standard_output.h"

#include <ext/stdio_sync_filebuf.h>

#include <cstdio>

namespace cwrun {

std::ostream& ScriptOutput() {
  static auto* buffer = new __gnu_cxx::stdio_sync_filebuf<char>(stdout);
  static auto* out = new std::ostream(buffer);
  return *out;
}

}  // namespace cwrun
