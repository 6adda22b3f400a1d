#pragma once
// The host's window that the dialog belongs to: an X11 window id (decimal or
// 0x-hex), or a handle in the form desktop portals write, "x11:HEX" or
// "wayland:HANDLE" (a handle the parent's client exported with xdg-foreign).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/base/result.h"

namespace cwrun {

enum class ParentSystem { X11, Wayland };

struct ParentWindow {
  ParentSystem system = ParentSystem::X11;
  uint32_t x11Window = 0;
  std::string waylandHandle;
  std::string given;  // as the caller wrote it, for messages
};

Result<ParentWindow> ParseParentWindow(std::string_view text);

// The parent of the dialogs opened from now on; nullopt gives the default,
// $VELDRIN_PARENT when it is set and not empty.
void SetParentWindowSetting(std::optional<ParentWindow> parent);

// The parent in force: the setting, else $VELDRIN_PARENT (a malformed value
// is an error, never a dialog without its parent), else none.
Result<std::optional<ParentWindow>> ChosenParentWindow();

// "the parent window 0x1e00004 (given as 31457284)", for messages.
std::string DescribeParent(const ParentWindow& parent);

}  // namespace cwrun
