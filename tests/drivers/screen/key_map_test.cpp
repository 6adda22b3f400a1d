#include "runtime/drivers/screen/key_map.h"

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

namespace cwrun {
namespace {

struct KeyCase {
  SDL_Keycode key;
  uint16_t modifiers;
  KeyCode expected;
};

TEST(VirtualKeyOf, MapsTheKeysTheDialogsUse) {
  const KeyCase cases[] = {
      {SDLK_RETURN, 0, kKeyEnter},         {SDLK_KP_ENTER, 0, kKeyEnter},      {SDLK_ESCAPE, 0, kKeyEscape},
      {SDLK_TAB, 0, kKeyTab},              {SDLK_HOME, 0, kKeyHome},           {SDLK_LEFT, 0, kKeyLeft},
      {SDLK_RIGHT, 0, kKeyRight},          {SDLK_UP, 0, kKeyUp},               {SDLK_DOWN, 0, kKeyDown},
      {SDLK_PAGEUP, KMOD_LCTRL, kKeyPageUp}, {SDLK_PAGEDOWN, 0, kKeyPageDown}, {SDLK_KP_PLUS, 0, kKeyPadAdd},
      {SDLK_KP_MINUS, 0, kKeyPadSubtract}, {SDLK_BACKSPACE, 0, kKeyBackspace}, {SDLK_0, 0, kKeyDigit0},
      {SDLK_9, 0, kKeyDigit0 + 9},         {SDLK_KP_0, KMOD_NUM, kKeyDigit0},  {SDLK_KP_7, KMOD_NUM, kKeyDigit0 + 7},
      {SDLK_KP_8, 0, kKeyUp},              {SDLK_KP_3, 0, kKeyPageDown},       {SDLK_KP_5, 0, 0},
      {SDLK_SPACE, 0, kKeySpace},          {SDLK_a, 0, 0},                     {SDLK_F1, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VirtualKeyOf(c.key, c.modifiers), c.expected) << "SDL key " << c.key;
}

}  // namespace
}  // namespace cwrun
