#include "runtime/screen/x11_guard.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>


namespace cwrun {
namespace {

// SDL loads libX11 itself when video starts; its functions are taken from there.
using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IOErrorHandler = int (*)(Display*);
using IOErrorExitHandler = void (*)(Display*, void*);
struct Xlib {
  ErrorHandler (*setErrorHandler)(ErrorHandler) = nullptr;
  IOErrorHandler (*setIOErrorHandler)(IOErrorHandler) = nullptr;
  void (*setIOErrorExitHandler)(Display*, IOErrorExitHandler, void*) = nullptr;
  char* (*displayString)(Display*) = nullptr;
  int (*putBackEvent)(Display*, XEvent*) = nullptr;
};

struct Guarded {
  Display* display = nullptr;
  unsigned long window = 0;
  std::string displayName;
  std::string failure;
  bool connectionLost = false;
};

Guarded gGuarded;

const Xlib* LoadedXlib() {
  static const Xlib xlib = [] {
    Xlib loaded;
    void* handle = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) return loaded;
    loaded.setErrorHandler = reinterpret_cast<decltype(loaded.setErrorHandler)>(dlsym(handle, "XSetErrorHandler"));
    loaded.setIOErrorHandler =
        reinterpret_cast<decltype(loaded.setIOErrorHandler)>(dlsym(handle, "XSetIOErrorHandler"));
    loaded.setIOErrorExitHandler =
        reinterpret_cast<decltype(loaded.setIOErrorExitHandler)>(dlsym(handle, "XSetIOErrorExitHandler"));
    loaded.displayString = reinterpret_cast<decltype(loaded.displayString)>(dlsym(handle, "XDisplayString"));
    loaded.putBackEvent = reinterpret_cast<decltype(loaded.putBackEvent)>(dlsym(handle, "XPutBackEvent"));
    return loaded;
  }();
  return xlib.setErrorHandler != nullptr ? &xlib : nullptr;
}

void Fail(const std::string& what) {
  if (gGuarded.failure.empty()) gGuarded.failure = what;
}

// Requests on a window that someone else destroyed fail one by one; only the
// first says so, and nothing is printed.
int OnError(Display* display, XErrorEvent* error) {
  constexpr unsigned char kBadWindow = 3, kBadDrawable = 9;
  if (display == gGuarded.display && (error->error_code == kBadWindow || error->error_code == kBadDrawable) &&
      error->resourceid == gGuarded.window)
    Fail("the window on display " + gGuarded.displayName + " was destroyed");
  return 0;
}

// Returning from here leaves the connection marked broken: Xlib's later
// calls on it return at once instead of ending the process.
void OnIOErrorExit(Display*, void*) {}

// SDL keeps more than one connection to the server; each learns that it is
// gone by itself, and is kept from ending the process as it does.
int OnIOError(Display* display) {
  if (display == gGuarded.display) {
    Fail("the connection to display " + gGuarded.displayName + " was lost");
    gGuarded.connectionLost = true;
  }
  if (const Xlib* xlib = LoadedXlib(); xlib != nullptr && xlib->setIOErrorExitHandler != nullptr)
    xlib->setIOErrorExitHandler(display, OnIOErrorExit, nullptr);
  return 0;
}

}  // namespace

void GuardX11Connection(SDL_Window* window) {
  gGuarded.failure.clear();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  const Xlib* xlib = LoadedXlib();
  if (xlib == nullptr) return;
  gGuarded.display = info.info.x11.display;
  gGuarded.window = info.info.x11.window;
  const char* name = xlib->displayString != nullptr ? xlib->displayString(gGuarded.display) : nullptr;
  gGuarded.displayName = name != nullptr && *name != '\0' ? name : "(unnamed)";
  xlib->setErrorHandler(OnError);
  if (xlib->setIOErrorHandler != nullptr) xlib->setIOErrorHandler(OnIOError);
  if (xlib->setIOErrorExitHandler != nullptr) xlib->setIOErrorExitHandler(gGuarded.display, OnIOErrorExit, nullptr);
}

const std::string& X11Failure() { return gGuarded.failure; }
bool X11ConnectionLost() { return gGuarded.connectionLost; }

// Hiding a window waits for the server's word that it is unmapped, which a
// lost server or a destroyed window never sends; that word is queued here.
void PrepareDestroyAfterFailure() {
  const Xlib* xlib = LoadedXlib();
  if (gGuarded.failure.empty() || gGuarded.display == nullptr || xlib == nullptr || xlib->putBackEvent == nullptr)
    return;
  XEvent unmapped{};
  unmapped.xunmap.type = UnmapNotify;
  unmapped.xunmap.display = gGuarded.display;
  unmapped.xunmap.event = gGuarded.window;
  unmapped.xunmap.window = gGuarded.window;
  xlib->putBackEvent(gGuarded.display, &unmapped);
}

}  // namespace cwrun
