/*
 * Passes a key on in a fixed order: the screen reader is offered releases and unmapped keys too,
 * so its call stands before those two tests, and a true answer from it keeps the key from the
 * window.
 */
#include "runtime/drivers/screen/key_input.h"

#include "runtime/accessibility/accessibility.h"
#include "runtime/drivers/screen/key_map.h"
#include "runtime/windows/input.h"

namespace cwrun {

bool HandleKey(Window& window, const WindowSystemKey& key) {
  if (AccessibilityKeyEvent({key.pressed, key.keysym, key.keycode, key.state, key.text, key.timeMs})) return false;
  if (!key.pressed) return false;
  const KeyCode virtualKey = VirtualKeyOf(key.keysym);
  if (virtualKey == 0) return false;
  InputKey(window, virtualKey, KeyModifiers{(key.state & kControlMask) != 0, (key.state & kShiftMask) != 0});
  return true;
}

}  // namespace cwrun
