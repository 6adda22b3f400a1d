#pragma once
// The xkbcommon calls the window-system modules make, looked up in a library
// opened only once the first frame is shown (or a key comes before that), so
// that the start does not wait for it to be mapped.
#include <xkbcommon/xkbcommon.h>

namespace cwrun {

struct XkbLibrary {
  void* handle = nullptr;
  decltype(&xkb_context_new) contextNew = nullptr;
  decltype(&xkb_context_unref) contextUnref = nullptr;
  decltype(&xkb_context_set_log_fn) contextSetLogFn = nullptr;
  decltype(&xkb_keymap_new_from_buffer) keymapNewFromBuffer = nullptr;
  decltype(&xkb_keymap_unref) keymapUnref = nullptr;
  decltype(&xkb_keymap_key_repeats) keymapKeyRepeats = nullptr;
  decltype(&xkb_state_new) stateNew = nullptr;
  decltype(&xkb_state_unref) stateUnref = nullptr;
  decltype(&xkb_state_update_mask) stateUpdateMask = nullptr;
  decltype(&xkb_state_key_get_one_sym) keyGetOneSym = nullptr;
  decltype(&xkb_state_key_get_utf8) keyGetUtf8 = nullptr;
  decltype(&xkb_state_mod_name_is_active) modNameIsActive = nullptr;
};

// Opened on the first call and kept for the process; null when libxkbcommon
// is missing or lacks a call (keys then do nothing).
const XkbLibrary* LoadXkbLibrary();

}  // namespace cwrun
