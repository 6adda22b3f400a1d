/*
 * Turns X11 key events into keysyms and text through xkbcommon, which is loaded at run time.
 * SetUpKeyboard starts the XKB extension, fetches the core keyboard's keymap and asks for change
 * events; KeyOf then reads each key against the one state object in X11Keyboard, and
 * TakeKeyboardEvent fetches the keymap again after a change. Both the setup and the later fetch
 * run inside RunBoundedX11. Until `ready` is set, KeyOf passes on just the raw event fields and
 * TakeKeyboardEvent claims no event.
 */
#include "runtime/drivers/x11/x11_keyboard.h"

#include <dlfcn.h>

// `explicit` is a C++ keyword, so the C header would not compile without the rename; it is undone
// at once so that later headers keep the keyword.
#define explicit explicit_  // the XKB protocol header names a field so
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>

#include <cstdarg>

#include "runtime/base/resolve_symbol.h"
#include "runtime/drivers/screen/xkb_library.h"
#include "runtime/drivers/x11/x11_await.h"
#include "runtime/drivers/x11/x11_display.h"

namespace cwrun {
namespace {

// The X11 half of xkbcommon and the XKB protocol, opened with the keymap
// after the first frame; the module does not link them.
struct XkbX11Calls {
  decltype(&xkb_x11_setup_xkb_extension) setUpExtension = nullptr;
  decltype(&xkb_x11_get_core_keyboard_device_id) coreKeyboard = nullptr;
  decltype(&xkb_x11_keymap_new_from_device) keymapFromDevice = nullptr;
  decltype(&xkb_x11_state_new_from_device) stateFromDevice = nullptr;
  decltype(&xcb_xkb_select_events) selectEvents = nullptr;
};

// The static initialiser runs the loading once; a failure is kept as null and not tried again. The
// table is given out only with all five functions found, so callers test the table and not its
// entries.
const XkbX11Calls* LoadXkbX11() {
  static const XkbX11Calls* loaded = []() -> const XkbX11Calls* {
    static XkbX11Calls calls;
    // libxkbcommon-x11 brings libxcb-xkb with it; both stay open.
    void* x11 = dlopen("libxkbcommon-x11.so.0", RTLD_NOW | RTLD_LOCAL);
    void* protocol = x11 != nullptr ? dlopen("libxcb-xkb.so.1", RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (protocol == nullptr) return nullptr;
    const bool found = ResolveSymbol(x11, "xkb_x11_setup_xkb_extension", calls.setUpExtension) &&
                       ResolveSymbol(x11, "xkb_x11_get_core_keyboard_device_id", calls.coreKeyboard) &&
                       ResolveSymbol(x11, "xkb_x11_keymap_new_from_device", calls.keymapFromDevice) &&
                       ResolveSymbol(x11, "xkb_x11_state_new_from_device", calls.stateFromDevice) &&
                       ResolveSymbol(protocol, "xcb_xkb_select_events", calls.selectEvents);
    return found ? &calls : nullptr;
  }();
  return loaded;
}

// A keymap that cannot be had leaves keys without meaning; the dialog says
// nothing of it on stderr, which belongs to the host.
void Quiet(xkb_context*, xkb_log_level, const char*, va_list) {}

// Builds the new keymap and state in full before it releases the old pair, so a failed fetch
// leaves the keyboard with what it had. Both libraries are used without a null test: call it only
// after SetUpKeyboardNow has found them.
bool LoadKeymap(X11Keyboard& keyboard, xcb_connection_t* connection) {
  const XkbLibrary& xkb = *LoadXkbLibrary();
  const XkbX11Calls& x11 = *LoadXkbX11();
  xkb_keymap* keymap = x11.keymapFromDevice(keyboard.context, connection, keyboard.device,
                                            XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (keymap == nullptr) return false;
  xkb_state* state = x11.stateFromDevice(keymap, connection, keyboard.device);
  if (state == nullptr) {
    xkb.keymapUnref(keymap);
    return false;
  }
  if (keyboard.state != nullptr) xkb.stateUnref(keyboard.state);
  if (keyboard.keymap != nullptr) xkb.keymapUnref(keyboard.keymap);
  keyboard.keymap = keymap;
  keyboard.state = state;
  return true;
}

// The event mask is passed both as the events affected and as those selected whole, so no list of
// details follows and the last argument is null.
void FollowKeymapChanges(const X11Keyboard& keyboard, xcb_connection_t* connection) {
  constexpr uint16_t kEvents = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
  constexpr uint16_t kMapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS |
                                 XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS |
                                 XCB_XKB_MAP_PART_KEY_ACTIONS | XCB_XKB_MAP_PART_VIRTUAL_MODS |
                                 XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
  LoadXkbX11()->selectEvents(connection, static_cast<xcb_xkb_device_spec_t>(keyboard.device), kEvents, 0, kEvents,
                             kMapParts, kMapParts, nullptr);
}

// Each step needs the one before: the extension before the device is asked for, and device and
// context before the keymap.
bool SetUpKeyboardNow(X11Keyboard& keyboard, xcb_connection_t* connection) {
  const XkbLibrary* xkb = LoadXkbLibrary();
  const XkbX11Calls* x11 = xkb != nullptr ? LoadXkbX11() : nullptr;
  if (x11 == nullptr) return false;
  uint8_t eventBase = 0;
  if (!x11->setUpExtension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                           XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &eventBase, nullptr))
    return false;
  keyboard.eventBase = eventBase;
  keyboard.device = x11->coreKeyboard(connection);
  if (keyboard.device < 0) return false;
  if (keyboard.context == nullptr) {
    // The keymap comes from the server, so the context needs neither include paths nor rule names
    // from the environment.
    keyboard.context = xkb->contextNew(static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    if (keyboard.context != nullptr) xkb->contextSetLogFn(keyboard.context, Quiet);
  }
  if (keyboard.context == nullptr || !LoadKeymap(keyboard, connection)) return false;
  FollowKeymapChanges(keyboard, connection);
  // Set last, since KeyOf and TakeKeyboardEvent take it as proof that state, keymap and event code
  // are there.
  keyboard.ready = true;
  return true;
}

}  // namespace

// Answers with `ready` and not with the absence of `failed`, so true means that the setup ran to
// its end.
bool SetUpKeyboard(X11Keyboard& keyboard, X11Display& display) {
  if (keyboard.ready) return true;
  if (keyboard.failed) return false;
  RunBoundedX11(display, [&] { keyboard.failed = !SetUpKeyboardNow(keyboard, display.connection); });
  return keyboard.ready;
}

WindowSystemKey KeyOf(X11Keyboard& keyboard, const xcb_key_press_event_t& event, bool pressed) {
  WindowSystemKey key;
  key.pressed = pressed;
  key.keycode = event.detail;
  key.state = event.state;
  key.timeMs = event.time;
  if (!keyboard.ready) return key;
  const XkbLibrary& xkb = *LoadXkbLibrary();
  // The event's own modifiers and group, so that the key reads as it did
  // when it was pressed, whatever came after.
  constexpr uint32_t kRealModifiers = 0xFF;
  // Bits 13 and 14 of the event's state hold the group, the low eight the modifiers: 0x2001 is
  // group 1 with Shift down.
  const uint32_t group = (event.state >> 13) & 3;
  // Replaces the whole state: the modifiers go in as held down and the group as locked, with
  // nothing carried over from the last key.
  xkb.stateUpdateMask(keyboard.state, event.state & kRealModifiers, 0, 0, 0, 0, group);
  key.keysym = xkb.keyGetOneSym(keyboard.state, event.detail);
  char text[16] = {};
  if (pressed && xkb.keyGetUtf8(keyboard.state, event.detail, text, sizeof text) > 0) key.text = text;
  return key;
}

// The mask 0x7F drops the bit that marks an event sent by another client. An XKB event of another
// kind is still claimed, though nothing is done for it; a failed fetch keeps the old keymap.
bool TakeKeyboardEvent(X11Keyboard& keyboard, X11Display& display, const xcb_generic_event_t& event) {
  if (!keyboard.ready || (event.response_type & 0x7F) != keyboard.eventBase) return false;
  // Every XKB event shares the first fields; the second byte names its kind.
  const uint8_t kind = reinterpret_cast<const uint8_t*>(&event)[1];
  if (kind == XCB_XKB_NEW_KEYBOARD_NOTIFY || kind == XCB_XKB_MAP_NOTIFY)
    RunBoundedX11(display, [&] { LoadKeymap(keyboard, display.connection); });
  return true;
}

}  // namespace cwrun
