#pragma once
// A key as a window system reports it, handed first to the screen reader and
// then, pressed and known to the dialogs, to the input handling.
#include <cstdint>
#include <string>

#include "runtime/windows/window_model.h"

namespace cwrun {

struct WindowSystemKey {
  bool pressed = true;
  uint32_t keysym = 0, keycode = 0;
  uint32_t state = 0;  // X modifier mask
  std::string text;    // UTF-8
  uint32_t timeMs = 0;
};

inline constexpr uint32_t kShiftMask = 1, kControlMask = 4;

// True when it was handed to the window as input.
bool HandleKey(Window& window, const WindowSystemKey& key);

}  // namespace cwrun
