#pragma once
// SDL keys as the Windows virtual-key codes the runtime's input handling takes.
#include <SDL_keyboard.h>

#include "runtime/codes.h"

namespace cwrun {

// 0 for a key the dialogs have no use for.
KeyCode VirtualKeyOf(SDL_Keycode key, Uint16 modifiers);

}  // namespace cwrun
