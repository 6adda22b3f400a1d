// Real input through a Wayland compositor, for the tests: a virtual keyboard
// and a virtual pointer on the compositor's seat, kept alive while the test
// feeds commands on standard input, one a line:
//   keys NAME...       presses and releases each key (keysym names; Shift+NAME and
//                      Ctrl+NAME hold Shift or Ctrl, Ctrl+Shift+NAME both)
//   hold NAME MS       holds a key down for MS milliseconds
//   move X Y           puts the pointer at X, Y of the layout (logical pixels)
//   click N            N clicks of the left button, 60 ms apart
//   button down|up     presses or releases the left button
//   wheel N            N wheel steps, away from the user when N > 0
// Each command is answered "ok" once the compositor has taken it, or
// "error ..."; "ready" comes first, once both devices exist.
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "virtual-keyboard-unstable-v1-client.h"
#include "wlr-virtual-pointer-unstable-v1-client.h"

namespace {

// Turns text commands into virtual keyboard and pointer requests, one reply line for each command
// line. The registry callback fills Globals, main makes the two devices from it, and ShareKeymap
// must upload the keymap before a key is sent. Each command function receives the shared Devices
// and the rest of its line, and returns an empty string or an error text. Requests may still be
// queued when it returns; main's roundtrip pushes them through before answering ok.
struct Globals {
  wl_seat* seat = nullptr;
  zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
  zwlr_virtual_pointer_manager_v1* pointers = nullptr;
};

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto& g = *static_cast<Globals*>(data);
  // With several seats the first one announced is kept, so keyboard and pointer are both created
  // on that one.
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && !g.seat)
    g.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
    g.keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
  else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
    g.pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

// Event timestamps in milliseconds: 12 s and 345678901 ns give 12345. The clock's origin is
// arbitrary and the value wraps at 32 bits, so only differences between stamps mean anything.
uint32_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The keymap here is the one the compositor receives, and the state tracks the keys sent under it,
// so names, key codes and modifier masks agree on both sides.
struct Devices {
  wl_display* display = nullptr;
  zwp_virtual_keyboard_v1* keyboard = nullptr;
  zwlr_virtual_pointer_v1* pointer = nullptr;
  xkb_keymap* keymap = nullptr;
  xkb_state* state = nullptr;
  // The layout size from the command line, against which absolute pointer positions are measured;
  // main replaces the 1s before a command can run.
  uint32_t extentWidth = 1, extentHeight = 1;
};

// The evdev code of the first key whose first level types the keysym.
bool EvdevCodeOf(xkb_keymap* keymap, xkb_keysym_t keysym, uint32_t& code) {
  for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap); key <= xkb_keymap_max_keycode(keymap); ++key) {
    const xkb_keysym_t* syms = nullptr;
    // Looks at layout 0, level 0 only, so a keysym that needs Shift is not found: on a US layout
    // "a" has a key but "A" has none and must be written Shift+a.
    const int count = xkb_keymap_key_get_syms_by_level(keymap, key, 0, 0, &syms);
    for (int i = 0; i < count; ++i) {
      if (syms[i] != keysym) continue;
      // XKB key codes lie 8 above the evdev codes that the virtual keyboard sends: the A key is 38
      // here and 30 there. SendKey adds the 8 back for its own state.
      code = key - 8;
      return true;
    }
  }
  return false;
}

// The key request alone does not tell the compositor which modifiers are in force. The key is
// therefore also fed to the local state, and the resulting masks are sent after it: once Shift_L
// is pressed, the depressed mask contains Shift, and the next key is read with it.
void SendKey(Devices& d, uint32_t code, bool pressed) {
  zwp_virtual_keyboard_v1_key(d.keyboard, NowMs(), code,
                              pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
  xkb_state_update_key(d.state, code + 8, pressed ? XKB_KEY_DOWN : XKB_KEY_UP);
  zwp_virtual_keyboard_v1_modifiers(d.keyboard, xkb_state_serialize_mods(d.state, XKB_STATE_MODS_DEPRESSED),
                                    xkb_state_serialize_mods(d.state, XKB_STATE_MODS_LATCHED),
                                    xkb_state_serialize_mods(d.state, XKB_STATE_MODS_LOCKED),
                                    xkb_state_serialize_layout(d.state, XKB_STATE_LAYOUT_EFFECTIVE));
}

// The modifiers a key name may begin with, held around its key.
struct Modifier {
  const char* prefix;
  xkb_keysym_t keysym;
};
constexpr Modifier kModifiers[] = {{"Shift+", XKB_KEY_Shift_L}, {"Ctrl+", XKB_KEY_Control_L}};

// Types the names in order and stops at the first it cannot resolve; keys before that one have
// been typed already. A name's modifiers and key are all looked up before the first press, so a
// failed name leaves nothing held down.
std::string Keys(Devices& d, std::istringstream& names) {
  std::string name;
  while (names >> name) {
    std::vector<uint32_t> held;
    // Strips prefixes until a pass finds none, so their order is free. Ctrl+Shift+Tab loses Ctrl+
    // in the first pass and Shift+ in the second, leaving Tab with Control and Shift held in that
    // order.
    for (bool found = true; found;) {
      found = false;
      for (const Modifier& modifier : kModifiers) {
        if (name.rfind(modifier.prefix, 0) != 0) continue;
        uint32_t modifierCode = 0;
        if (!EvdevCodeOf(d.keymap, modifier.keysym, modifierCode)) return std::string("no key for ") + modifier.prefix;
        held.push_back(modifierCode);
        name = name.substr(std::strlen(modifier.prefix));
        found = true;
      }
    }
    const xkb_keysym_t keysym = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
    uint32_t code = 0;
    if (keysym == XKB_KEY_NoSymbol || !EvdevCodeOf(d.keymap, keysym, code)) return "no key " + name;
    for (const uint32_t modifierCode : held) SendKey(d, modifierCode, true);
    SendKey(d, code, true);
    wl_display_flush(d.display);
    Pause(20);
    SendKey(d, code, false);
    // Releases in reverse order of pressing, after the key itself, so the modifiers cover the
    // whole stroke.
    for (auto it = held.rbegin(); it != held.rend(); ++it) SendKey(d, *it, false);
    wl_display_flush(d.display);
    Pause(30);
  }
  return "";
}

// Takes a plain key name without modifier prefixes. The press is flushed before the sleep so that
// the compositor sees the key down for that time; the release goes out with main's roundtrip.
std::string Hold(Devices& d, std::istringstream& arguments) {
  std::string name;
  int ms = 0;
  if (!(arguments >> name >> ms) || ms < 0) return "hold needs a key and milliseconds";
  uint32_t code = 0;
  const xkb_keysym_t keysym = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
  if (keysym == XKB_KEY_NoSymbol || !EvdevCodeOf(d.keymap, keysym, code)) return "no key " + name;
  SendKey(d, code, true);
  wl_display_flush(d.display);
  Pause(ms);
  SendKey(d, code, false);
  return "";
}

// A lone press or release: after "down" the button stays pressed across later commands, which
// allows a drag with "move" in between. A missing word reads as empty and is refused.
std::string Button(Devices& d, std::istringstream& arguments) {
  std::string state;
  arguments >> state;
  if (state != "down" && state != "up") return "button needs down or up";
  zwlr_virtual_pointer_v1_button(d.pointer, NowMs(), BTN_LEFT,
                                 state == "down" ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
  zwlr_virtual_pointer_v1_frame(d.pointer);
  return "";
}

std::string Move(Devices& d, std::istringstream& arguments) {
  uint32_t x = 0, y = 0;
  if (!(arguments >> x >> y)) return "move needs X Y";
  // The position is a fraction of the extents: with a layout 1280 wide, X 640 means the middle.
  // The frame that follows marks the event as complete.
  zwlr_virtual_pointer_v1_motion_absolute(d.pointer, NowMs(), x, y, d.extentWidth, d.extentHeight);
  zwlr_virtual_pointer_v1_frame(d.pointer);
  return "";
}

std::string Click(Devices& d, std::istringstream& arguments) {
  int count = 0;
  if (!(arguments >> count) || count < 1) return "click needs a count";
  for (int i = 0; i < count; ++i) {
    // The gap runs from one release to the next press; with the 20 ms hold below, presses start
    // about 80 ms apart.
    if (i > 0) Pause(60);
    zwlr_virtual_pointer_v1_button(d.pointer, NowMs(), BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(d.pointer);
    wl_display_flush(d.display);
    Pause(20);
    zwlr_virtual_pointer_v1_button(d.pointer, NowMs(), BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(d.pointer);
    wl_display_flush(d.display);
  }
  return "";
}

std::string Wheel(Devices& d, std::istringstream& arguments) {
  int steps = 0;
  if (!(arguments >> steps) || steps == 0) return "wheel needs a count";
  const int direction = steps > 0 ? -1 : 1;  // the compositor's positive values scroll toward the user
  // Each step is a frame of its own with one notch and a distance of 15: "wheel 2" sends -15 and
  // -1 twice, 30 ms apart.
  for (int i = 0; i < (steps > 0 ? steps : -steps); ++i) {
    zwlr_virtual_pointer_v1_axis_source(d.pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
    zwlr_virtual_pointer_v1_axis_discrete(d.pointer, NowMs(), WL_POINTER_AXIS_VERTICAL_SCROLL,
                                          wl_fixed_from_int(15 * direction), direction);
    zwlr_virtual_pointer_v1_frame(d.pointer);
    wl_display_flush(d.display);
    Pause(30);
  }
  return "";
}

bool ShareKeymap(Devices& d, xkb_context* context) {
  // Null names select libxkbcommon's default rules and layout, which its XKB_DEFAULT_ environment
  // variables can change.
  d.keymap = xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!d.keymap) return false;
  d.state = xkb_state_new(d.keymap);
  char* text = xkb_keymap_get_as_string(d.keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
  // The terminating null byte counts, since the compositor reads the mapped file as a C string.
  const size_t size = std::strlen(text) + 1;
  const int fd = memfd_create("keymap", MFD_CLOEXEC);
  const bool written = fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size);
  std::free(text);
  if (!written) return false;
  zwp_virtual_keyboard_v1_keymap(d.keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<uint32_t>(size));
  close(fd);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Devices d;
  if (argc == 3) {
    d.extentWidth = static_cast<uint32_t>(std::stoul(argv[1]));
    d.extentHeight = static_cast<uint32_t>(std::stoul(argv[2]));
  } else {
    std::cerr << "usage: wayland_input_tool LAYOUT_WIDTH LAYOUT_HEIGHT\n";
    return 2;
  }
  d.display = wl_display_connect(nullptr);
  if (!d.display) {
    std::cout << "error no compositor" << std::endl;
    return 1;
  }
  Globals g;
  wl_registry* registry = wl_display_get_registry(d.display);
  wl_registry_add_listener(registry, &kRegistryListener, &g);
  wl_display_roundtrip(d.display);
  if (!g.seat || !g.keyboards || !g.pointers) {
    std::cout << "error the compositor offers no virtual keyboard or pointer" << std::endl;
    return 1;
  }
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  d.keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(g.keyboards, g.seat);
  d.pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g.pointers, g.seat);
  // The roundtrip makes sure the compositor has handled both device requests and the keymap before
  // "ready" is printed.
  if (!context || !ShareKeymap(d, context) || wl_display_roundtrip(d.display) < 0) {
    std::cout << "error cannot set up the keyboard" << std::endl;
    return 1;
  }
  std::cout << "ready" << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    std::string error;
    if (command == "keys") error = Keys(d, words);
    else if (command == "hold") error = Hold(d, words);
    else if (command == "button") error = Button(d, words);
    else if (command == "move") error = Move(d, words);
    else if (command == "click") error = Click(d, words);
    else if (command == "wheel") error = Wheel(d, words);
    else error = "unknown command " + command;
    // A roundtrip returns after the compositor has handled all earlier requests, so "ok" means
    // taken, not merely sent. It does not show that the window under test has reacted yet.
    if (error.empty() && wl_display_roundtrip(d.display) < 0) error = "the compositor went away";
    // The flush in endl matters: on a pipe the answer would otherwise stay buffered while the test
    // waits for it.
    std::cout << (error.empty() ? "ok" : "error " + error) << std::endl;
  }
  zwp_virtual_keyboard_v1_destroy(d.keyboard);
  zwlr_virtual_pointer_v1_destroy(d.pointer);
  // Lets the compositor process the removal of both devices before the connection closes.
  wl_display_roundtrip(d.display);
  xkb_state_unref(d.state);
  xkb_keymap_unref(d.keymap);
  xkb_context_unref(context);
  zwp_virtual_keyboard_manager_v1_destroy(g.keyboards);
  zwlr_virtual_pointer_manager_v1_destroy(g.pointers);
  wl_seat_destroy(g.seat);
  wl_registry_destroy(registry);
  wl_display_disconnect(d.display);
  return 0;
}
