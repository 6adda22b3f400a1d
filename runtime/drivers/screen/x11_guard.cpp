#include "runtime/drivers/screen/x11_guard.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "runtime/drivers/screen/xlib.h"

namespace cwrun {
namespace {

struct Guarded {
  Display* display = nullptr;
  unsigned long window = 0;
  std::string displayName;
  std::string failure;
  bool connectionLost = false;
};

Guarded gGuarded;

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
  if (const XlibCalls* xlib = LoadedXlib(); xlib != nullptr)
    xlib->SetIOErrorExitHandler(display, OnIOErrorExit, nullptr);
  return 0;
}

}  // namespace

void GuardX11Connection(SDL_Window* window) {
  gGuarded.failure.clear();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  const XlibCalls* xlib = LoadedXlib();
  if (xlib == nullptr) return;
  gGuarded.display = info.info.x11.display;
  gGuarded.window = info.info.x11.window;
  const char* name = xlib->NameOfDisplay(gGuarded.display);
  gGuarded.displayName = name != nullptr && *name != '\0' ? name : "(unnamed)";
  xlib->SetErrorHandler(OnError);
  xlib->SetIOErrorHandler(OnIOError);
  xlib->SetIOErrorExitHandler(gGuarded.display, OnIOErrorExit, nullptr);
}

const std::string& X11Failure() { return gGuarded.failure; }
bool X11ConnectionLost() { return gGuarded.connectionLost; }

// Hiding a window waits for the server's word that it is unmapped, which a
// lost server or a destroyed window never sends; that word is queued here.
void PrepareDestroyAfterFailure() {
  const XlibCalls* xlib = LoadedXlib();
  if (gGuarded.failure.empty() || gGuarded.display == nullptr || xlib == nullptr)
    return;
  XEvent unmapped{};
  unmapped.xunmap.type = UnmapNotify;
  unmapped.xunmap.display = gGuarded.display;
  unmapped.xunmap.event = gGuarded.window;
  unmapped.xunmap.window = gGuarded.window;
  xlib->PutBackEvent(gGuarded.display, &unmapped);
}

}  // namespace cwrun
