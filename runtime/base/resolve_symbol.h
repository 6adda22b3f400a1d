#pragma once
// A function taken by name from a library opened with dlopen.
#include <dlfcn.h>

namespace cwrun {

// False, with a null function, when the library has no such name.
template <class Function>
bool ResolveSymbol(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace cwrun
