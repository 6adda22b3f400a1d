#pragma once
// Keys through xkbcommon, opened when the keyboard is set up: the core
// keyboard's keymap fetched once, and again when the server says it changed.
#include <xcb/xcb.h>

#include <cstdint>

#include "runtime/drivers/screen/key_input.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace cwrun {

struct X11Keyboard {
  xkb_context* context = nullptr;
  xkb_keymap* keymap = nullptr;
  xkb_state* state = nullptr;
  int32_t device = -1;
  uint8_t eventBase = 0;  // the XKB extension's first event code
  bool ready = false;
  bool failed = false;  // the setup was tried and cannot succeed on this connection
};

struct X11Display;

// Sets the keyboard up, once; false when the server has no XKB (keys then do
// nothing). xkbcommon awaits the server's answers itself, so the setup runs
// under the server's answer limit and ends at a cancel.
bool SetUpKeyboard(X11Keyboard& keyboard, X11Display& display);
// A core key event as the key the screen layer takes.
WindowSystemKey KeyOf(X11Keyboard& keyboard, const xcb_key_press_event_t& event, bool pressed);
// Takes an XKB event: a new keymap is fetched. False when it is no XKB event.
bool TakeKeyboardEvent(X11Keyboard& keyboard, X11Display& display, const xcb_generic_event_t& event);

}  // namespace cwrun
