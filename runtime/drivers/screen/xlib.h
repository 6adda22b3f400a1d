#pragma once
// The few Xlib calls the screen makes itself, taken from the libX11 that SDL's
// X11 video driver has loaded: the runtime links no X library of its own, and
// where SDL runs without X11 there is nothing to call.
//
// Xlib's header defines Status and Bool as macros; include this only in the
// files that speak to X, after every other header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Status
#undef Bool

namespace cwrun {

struct XlibCalls {
  decltype(&::XOpenDisplay) OpenDisplay;
  decltype(&::XCloseDisplay) CloseDisplay;
  decltype(&::XInternAtom) InternAtom;
  decltype(&::XChangeProperty) ChangeProperty;
  decltype(&::XFlush) Flush;
  decltype(&::XResourceManagerString) ResourceManagerString;
  decltype(&::XDefaultScreen) DefaultScreenNumber;  // Xlib has macros by the plain names
  decltype(&::XDisplayWidth) ScreenWidthPixels;
  decltype(&::XDisplayWidthMM) ScreenWidthMillimetres;
  decltype(&::XDisplayString) NameOfDisplay;  // Xlib has a macro by the plain name
  decltype(&::XPutBackEvent) PutBackEvent;
  decltype(&::XSetErrorHandler) SetErrorHandler;
  decltype(&::XSetIOErrorHandler) SetIOErrorHandler;
  decltype(&::XSetIOErrorExitHandler) SetIOErrorExitHandler;
  decltype(&::XLookupString) LookupString;
};

// Null unless libX11 is already in the process and has every call.
const XlibCalls* LoadedXlib();

}  // namespace cwrun
