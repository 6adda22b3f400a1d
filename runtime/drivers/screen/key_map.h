#pragma once
// SDL keys as the Windows virtual-key codes the runtime's input handling takes.
#include <cstdint>

#include "runtime/base/codes.h"

namespace cwrun {

// 0 for a key the dialogs have no use for.
// SDL key codes (SDL_Keycode) and modifier bits (SDL_Keymod) as SDL gives them.
KeyCode VirtualKeyOf(int32_t sdlKey, uint16_t sdlModifiers);

}  // namespace cwrun
