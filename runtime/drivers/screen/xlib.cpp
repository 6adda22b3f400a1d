/*
 * Fills one process-wide table of Xlib function pointers from the libX11 already loaded, and hands
 * it out once every entry is found. Until then LoadedXlib returns null and the next call tries
 * again, so callers check the result at each use.
 */
#include <dlfcn.h>

#include "runtime/drivers/screen/xlib.h"

#include "runtime/base/resolve_symbol.h"

namespace cwrun {
namespace {

// Stops at the first missing name and leaves the later entries null, so the table may be used only
// when this returns true.
bool ResolveAll(void* library, XlibCalls& calls) {
  return ResolveSymbol(library, "XOpenDisplay", calls.OpenDisplay) &&
         ResolveSymbol(library, "XCloseDisplay", calls.CloseDisplay) &&
         ResolveSymbol(library, "XInternAtom", calls.InternAtom) &&
         ResolveSymbol(library, "XChangeProperty", calls.ChangeProperty) &&
         ResolveSymbol(library, "XFlush", calls.Flush) &&
         ResolveSymbol(library, "XResourceManagerString", calls.ResourceManagerString) &&
         ResolveSymbol(library, "XDefaultScreen", calls.DefaultScreenNumber) &&
         ResolveSymbol(library, "XDisplayWidth", calls.ScreenWidthPixels) &&
         ResolveSymbol(library, "XDisplayWidthMM", calls.ScreenWidthMillimetres) &&
         ResolveSymbol(library, "XDisplayString", calls.NameOfDisplay) &&
         ResolveSymbol(library, "XPutBackEvent", calls.PutBackEvent) &&
         ResolveSymbol(library, "XSetErrorHandler", calls.SetErrorHandler) &&
         ResolveSymbol(library, "XSetIOErrorHandler", calls.SetIOErrorHandler) &&
         ResolveSymbol(library, "XSetIOErrorExitHandler", calls.SetIOErrorExitHandler) &&
         ResolveSymbol(library, "XLookupString", calls.LookupString);
}

}  // namespace

const XlibCalls* LoadedXlib() {
  static XlibCalls calls{};
  static bool resolved = false;
  if (resolved) return &calls;
  // Not loaded yet is asked again later: SDL loads the library when video starts.
  void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  // RTLD_NOLOAD gives null instead of loading the library.
  if (library == nullptr) return nullptr;
  resolved = ResolveAll(library, calls);
  if (!resolved) {
    // Even with RTLD_NOLOAD a successful dlopen adds a reference; it is given back here so that
    // repeated attempts do not pile them up.
    dlclose(library);
    return nullptr;
  }
  return &calls;  // the handle stays open for as long as the calls are used
}

}  // namespace cwrun
