#pragma once
// Which window system serves the screen: Wayland where a compositor is named
// (WAYLAND_DISPLAY, or a wayland-0 socket in XDG_RUNTIME_DIR), else X11 where
// DISPLAY names a display; VELDRIN_WINDOW_SYSTEM=x11|wayland forces one.
#include <string>
#include <vector>

#include "runtime/base/result.h"

namespace cwrun {

inline constexpr const char* kWindowSystemVariable = "VELDRIN_WINDOW_SYSTEM";

struct WindowSystemChoice {
  std::string name;        // "x11" or "wayland"
  std::string moduleFile;  // libcwx11.so.1, libcwwayland.so.1
  std::string display;     // what names the display, for messages: "DISPLAY=:1"
};

// The environment as it matters for the choice.
struct WindowSystemEnvironment {
  std::string forced;          // VELDRIN_WINDOW_SYSTEM
  std::string x11Display;      // DISPLAY
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  bool waylandSocket = false;  // $XDG_RUNTIME_DIR/wayland-0 exists
};

WindowSystemEnvironment ReadWindowSystemEnvironment();

// Why XDG_RUNTIME_DIR (`value`, null when unset) cannot be where a
// compositor's socket is found by name: "XDG_RUNTIME_DIR is unset", or "... is
// not an absolute path"; empty when it can. Checked before libwayland sees
// it, which would say so on standard error itself.
std::string RuntimeDirFault(const char* value);
// The systems to try, in order: Wayland and then X11 (through the compositor's
// X server) when both are named and none is forced. Fails naming what was
// looked for, e.g. "no Wayland compositor (...) and no X display (DISPLAY is unset)".
// `forcedBy` names what forced the choice in messages, when not the variable
// ("--window-system wayland").
Result<std::vector<WindowSystemChoice>> ChooseWindowSystems(const WindowSystemEnvironment& environment,
                                                            const std::string& forcedBy = {});

}  // namespace cwrun
