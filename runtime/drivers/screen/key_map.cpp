/*
 * Maps keysyms to virtual keys, digits by arithmetic and the others by a search through a small
 * table. Several keysyms can share one virtual key, so the mapping cannot be turned back. A key
 * that is not found gives 0, which HandleKey takes as no input.
 */
#include "runtime/drivers/screen/key_map.h"

#include <xkbcommon/xkbcommon-keysyms.h>

namespace cwrun {
namespace {

struct KeyEntry {
  uint32_t keysym;
  KeyCode virtualKey;
};

// Shift with Tab commonly arrives as XKB_KEY_ISO_Left_Tab; it maps to the plain tab key because
// HandleKey passes Shift separately.
constexpr KeyEntry kKeys[] = {
    {XKB_KEY_Return, kKeyEnter},       {XKB_KEY_KP_Enter, kKeyEnter},       {XKB_KEY_Escape, kKeyEscape},
    {XKB_KEY_Tab, kKeyTab},            {XKB_KEY_ISO_Left_Tab, kKeyTab},     {XKB_KEY_BackSpace, kKeyBackspace},
    {XKB_KEY_Home, kKeyHome},          {XKB_KEY_Page_Up, kKeyPageUp},       {XKB_KEY_Page_Down, kKeyPageDown},
    {XKB_KEY_Left, kKeyLeft},          {XKB_KEY_Right, kKeyRight},          {XKB_KEY_Up, kKeyUp},
    {XKB_KEY_Down, kKeyDown},          {XKB_KEY_KP_Add, kKeyPadAdd},        {XKB_KEY_KP_Subtract, kKeyPadSubtract},
    {XKB_KEY_space, kKeySpace},        {XKB_KEY_KP_Space, kKeySpace},
    // The keypad's digit keys with Num Lock off.
    {XKB_KEY_KP_Home, kKeyHome},       {XKB_KEY_KP_Up, kKeyUp},             {XKB_KEY_KP_Page_Up, kKeyPageUp},
    {XKB_KEY_KP_Left, kKeyLeft},       {XKB_KEY_KP_Right, kKeyRight},       {XKB_KEY_KP_Down, kKeyDown},
    {XKB_KEY_KP_Page_Down, kKeyPageDown},
};

}  // namespace

KeyCode VirtualKeyOf(uint32_t keysym) {
  // Digit keysyms are consecutive, so XKB_KEY_7 minus XKB_KEY_0 is 7 and gives kKeyDigit0 + 7.
  if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9) return kKeyDigit0 + static_cast<int>(keysym - XKB_KEY_0);
  if (keysym >= XKB_KEY_KP_0 && keysym <= XKB_KEY_KP_9) return kKeyDigit0 + static_cast<int>(keysym - XKB_KEY_KP_0);
  for (const auto& entry : kKeys)
    if (entry.keysym == keysym) return entry.virtualKey;
  return 0;
}

}  // namespace cwrun
