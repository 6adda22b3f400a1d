/*
 * Checks the translation from X keysyms to the key codes the dialogs handle. Several keysyms may
 * lead to one code, and 0 is the answer for a key without a mapping.
 */
#include "runtime/drivers/screen/key_map.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace cwrun {
namespace {

// The keymap applies Num Lock: a keypad digit key gives KP_7 with it on and
// KP_Home with it off.
TEST(VirtualKeyOf, MapsTheKeysTheDialogsUse) {
  struct KeyCase {
    uint32_t keysym;
    KeyCode expected;
  };
  // Shift+Tab arrives as a keysym of its own, ISO_Left_Tab, and still has to give kKeyTab. Digit
  // codes are consecutive, so 9 is kKeyDigit0 + 9, and keypad digits share the codes of the main
  // row.
  const KeyCase cases[] = {
      {XKB_KEY_Return, kKeyEnter},          {XKB_KEY_KP_Enter, kKeyEnter},      {XKB_KEY_Escape, kKeyEscape},
      {XKB_KEY_Tab, kKeyTab},               {XKB_KEY_ISO_Left_Tab, kKeyTab},    {XKB_KEY_Home, kKeyHome},
      {XKB_KEY_Left, kKeyLeft},             {XKB_KEY_Right, kKeyRight},         {XKB_KEY_Up, kKeyUp},
      {XKB_KEY_Down, kKeyDown},             {XKB_KEY_Page_Up, kKeyPageUp},      {XKB_KEY_Page_Down, kKeyPageDown},
      {XKB_KEY_KP_Add, kKeyPadAdd},         {XKB_KEY_KP_Subtract, kKeyPadSubtract},
      {XKB_KEY_BackSpace, kKeyBackspace},   {XKB_KEY_0, kKeyDigit0},            {XKB_KEY_9, kKeyDigit0 + 9},
      {XKB_KEY_KP_0, kKeyDigit0},           {XKB_KEY_KP_7, kKeyDigit0 + 7},     {XKB_KEY_KP_Up, kKeyUp},
      {XKB_KEY_KP_Page_Down, kKeyPageDown}, {XKB_KEY_KP_Begin, 0},              {XKB_KEY_space, kKeySpace},
      {XKB_KEY_a, 0},                       {XKB_KEY_F1, 0},                    {0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(VirtualKeyOf(c.keysym), c.expected) << "keysym 0x" << std::hex << c.keysym;
}

}  // namespace
}  // namespace cwrun
