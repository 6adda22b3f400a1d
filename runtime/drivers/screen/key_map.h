#pragma once
// Keys as the display servers give them (X keysyms, which xkbcommon and
// Wayland share) turned into the Windows virtual-key codes the runtime's
// input handling takes.
#include <cstdint>

#include "runtime/base/codes.h"

namespace cwrun {

// 0 for a key the dialogs have no use for. The keymap has already applied
// Num Lock: a keypad digit key gives a digit keysym with it on, a cursor
// keysym with it off, and both are taken as the system the dialogs come from
// takes them.
KeyCode VirtualKeyOf(uint32_t keysym);

}  // namespace cwrun
