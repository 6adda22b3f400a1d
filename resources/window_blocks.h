#pragma once
// The stored window definitions embedded in the library (written at build time
// from the tables in resources/windows/), as resources of type 0x4002.
#include <cstddef>

#include "runtime/loader/module_header.h"

namespace veldrin {

extern const cwrun::ModuleResource kWindowResources[];
extern const size_t kWindowResourceCount;

}  // namespace veldrin
