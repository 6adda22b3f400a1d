#include <dlfcn.h>

#include "runtime/drivers/screen/xlib.h"

namespace cwrun {
namespace {

template <typename Call>
bool Resolve(void* library, const char* name, Call& call) {
  call = reinterpret_cast<Call>(dlsym(library, name));
  return call != nullptr;
}

bool ResolveAll(void* library, XlibCalls& calls) {
  return Resolve(library, "XOpenDisplay", calls.OpenDisplay) &&
         Resolve(library, "XCloseDisplay", calls.CloseDisplay) &&
         Resolve(library, "XInternAtom", calls.InternAtom) &&
         Resolve(library, "XChangeProperty", calls.ChangeProperty) &&
         Resolve(library, "XFlush", calls.Flush) &&
         Resolve(library, "XResourceManagerString", calls.ResourceManagerString) &&
         Resolve(library, "XDefaultScreen", calls.DefaultScreenNumber) &&
         Resolve(library, "XDisplayWidth", calls.ScreenWidthPixels) &&
         Resolve(library, "XDisplayWidthMM", calls.ScreenWidthMillimetres) &&
         Resolve(library, "XDisplayString", calls.NameOfDisplay) &&
         Resolve(library, "XPutBackEvent", calls.PutBackEvent) &&
         Resolve(library, "XSetErrorHandler", calls.SetErrorHandler) &&
         Resolve(library, "XSetIOErrorHandler", calls.SetIOErrorHandler) &&
         Resolve(library, "XSetIOErrorExitHandler", calls.SetIOErrorExitHandler);
}

}  // namespace

const XlibCalls* LoadedXlib() {
  static XlibCalls calls{};
  static bool resolved = false;
  if (resolved) return &calls;
  // Not loaded yet is asked again later: SDL loads the library when video starts.
  void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return nullptr;
  resolved = ResolveAll(library, calls);
  if (!resolved) {
    dlclose(library);
    return nullptr;
  }
  return &calls;  // the handle stays open for as long as the calls are used
}

}  // namespace cwrun
