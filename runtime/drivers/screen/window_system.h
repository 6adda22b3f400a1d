#pragma once
// The table a window-system module (libcwx11.so.1, libcwwayland.so.1) hands the
// runtime. The runtime loads a module only when a window is to be shown, so the
// headless run maps no display library.
#include <string>

#include "runtime/windows/driver.h"

namespace cwrun {

struct WindowSystemModule {
  int version = 0;
  const char* name = nullptr;                       // "x11", "wayland"
  Driver* (*open)(std::string* reason) = nullptr;   // connects; null + reason when it cannot
  double (*displayScale)() = nullptr;               // whole render scale the desktop asks for
};

inline constexpr const char* kWindowSystemSymbol = "cwrun_window_system";
inline constexpr int kWindowSystemVersion = 1;
// The module exports kWindowSystemSymbol as a function of this type.
using WindowSystemEntry = const WindowSystemModule* (*)();

}  // namespace cwrun
