/*
 * Writes the title straight into the X11 window's properties, or leaves it to SDL when the window
 * is not on X11 or the Xlib calls cannot be had. NameX11Window returns false in those cases before
 * it has written anything.
 */
#include "runtime/drivers/screen/window_title.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

#include "runtime/base/code_page.h"
#include "runtime/drivers/screen/xlib.h"

namespace cwrun {
namespace {

void SetTextProperty(const XlibCalls& x, Display* display, ::Window window, const char* name, const char* type,
                     std::string_view value) {
  // False makes the server create an atom it does not know yet.
  const Atom property = x.InternAtom(display, name, False);
  const Atom encoding = x.InternAtom(display, type, False);
  // The 8 is the item size in bits, so the length counts bytes.
  x.ChangeProperty(display, window, property, encoding, 8, PropModeReplace,
                   reinterpret_cast<const unsigned char*>(value.data()), static_cast<int>(value.size()));
}

bool NameX11Window(SDL_Window* window, std::string_view utf8, std::string_view latin1) {
  SDL_SysWMinfo info;
  // SDL refuses the query unless the version is filled in first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  const XlibCalls* x = LoadedXlib();
  if (x == nullptr) return false;
  Display* display = info.info.x11.display;
  const ::Window xWindow = info.info.x11.window;
  SetTextProperty(*x, display, xWindow, "_NET_WM_NAME", "UTF8_STRING", utf8);
  SetTextProperty(*x, display, xWindow, "WM_NAME", "STRING", latin1);
  // Xlib buffers requests; without the flush the title could wait for later traffic.
  x->Flush(display);
  return true;
}

}  // namespace

void ShowWindowTitle(SDL_Window* window, std::string_view cp1252Title) {
  const std::string utf8 = Cp1252ToUtf8(cp1252Title);
  if (!NameX11Window(window, utf8, Cp1252ToLatin1(cp1252Title))) SDL_SetWindowTitle(window, utf8.c_str());
}

}  // namespace cwrun
