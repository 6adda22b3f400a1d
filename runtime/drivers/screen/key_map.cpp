#include "runtime/drivers/screen/key_map.h"

#include <SDL_keyboard.h>

namespace cwrun {
namespace {

struct KeyEntry {
  SDL_Keycode key;
  KeyCode virtualKey;
};

constexpr KeyEntry kKeys[] = {
    {SDLK_RETURN, kKeyEnter},       {SDLK_KP_ENTER, kKeyEnter},      {SDLK_ESCAPE, kKeyEscape},
    {SDLK_TAB, kKeyTab},            {SDLK_BACKSPACE, kKeyBackspace}, {SDLK_HOME, kKeyHome},
    {SDLK_PAGEUP, kKeyPageUp},      {SDLK_PAGEDOWN, kKeyPageDown},   {SDLK_LEFT, kKeyLeft},
    {SDLK_RIGHT, kKeyRight},        {SDLK_UP, kKeyUp},               {SDLK_DOWN, kKeyDown},
    {SDLK_KP_PLUS, kKeyPadAdd},     {SDLK_KP_MINUS, kKeyPadSubtract}, {SDLK_SPACE, kKeySpace},
};

// The keypad's digit keys move the cursor while Num Lock is off, as they do
// on the system the dialogs come from.
constexpr KeyEntry kKeypadMoves[] = {
    {SDLK_KP_7, kKeyHome}, {SDLK_KP_8, kKeyUp},   {SDLK_KP_9, kKeyPageUp},   {SDLK_KP_4, kKeyLeft},
    {SDLK_KP_6, kKeyRight}, {SDLK_KP_2, kKeyDown}, {SDLK_KP_3, kKeyPageDown},
};

int KeypadDigit(SDL_Keycode key) {
  if (key == SDLK_KP_0) return 0;
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 1 + static_cast<int>(key - SDLK_KP_1);
  return -1;
}

}  // namespace

KeyCode VirtualKeyOf(int32_t sdlKey, uint16_t modifiers) {
  const auto key = static_cast<SDL_Keycode>(sdlKey);
  if (key >= SDLK_0 && key <= SDLK_9) return kKeyDigit0 + static_cast<int>(key - SDLK_0);
  if (const int digit = KeypadDigit(key); digit >= 0) {
    if (modifiers & KMOD_NUM) return kKeyDigit0 + digit;
    for (const auto& entry : kKeypadMoves)
      if (entry.key == key) return entry.virtualKey;
    return 0;
  }
  for (const auto& entry : kKeys)
    if (entry.key == key) return entry.virtualKey;
  return 0;
}

}  // namespace cwrun
