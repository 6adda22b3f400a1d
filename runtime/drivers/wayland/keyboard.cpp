/*
 * Turns the compositor's keyboard events into entries of the event queue given to the constructor.
 * The listener functions find the object through their data pointer and pass each event on. A
 * keymap comes as a file descriptor and waits unread until LoadKeymap compiles it; the state made
 * from it then gives each key its symbol and text. Key repeat is timed on this side: a press arms
 * it, MsUntilRepeat tells how long to wait, and Repeat queues the next press.
 */
#include "runtime/drivers/wayland/keyboard.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <ctime>

#include "runtime/drivers/screen/xkb_library.h"

namespace cwrun::wayland {
namespace {

Keyboard& Of(void* data) { return *static_cast<Keyboard*>(data); }

void Keymap(void* data, wl_keyboard*, uint32_t format, int fd, uint32_t size) { Of(data).OnKeymap(format, fd, size); }
// Nothing is queued for keys already down when focus arrives; only later key events count.
void Enter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void Leave(void* data, wl_keyboard*, uint32_t, wl_surface*) { Of(data).OnLeave(); }
void Key(void* data, wl_keyboard*, uint32_t, uint32_t time, uint32_t key, uint32_t state) {
  Of(data).OnKey(time, key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
}
void Modifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
               uint32_t group) {
  Of(data).OnModifiers(depressed, latched, locked, group);
}
void RepeatInfo(void* data, wl_keyboard*, int32_t rate, int32_t delay) { Of(data).OnRepeatInfo(rate, delay); }
// The entries stand in the protocol's event order, since libwayland calls them by position.
const wl_keyboard_listener kKeyboardListener = {Keymap, Enter, Leave, Key, Modifiers, RepeatInfo};

// X's eight real modifiers, in the order of their bits in a state mask.
constexpr const char* kRealModifiers[] = {"Shift", "Lock", "Control", "Mod1", "Mod2", "Mod3", "Mod4", "Mod5"};

// evdev codes are X keycodes less 8.
constexpr uint32_t kEvdevToX = 8;

}  // namespace

uint64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // For example, 5 s and 250,000,000 ns give 5250.
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

Keyboard::Keyboard(wl_seat* seat, SeatEvents& events) : events_(events) {
  keyboard_ = wl_seat_get_keyboard(seat);
  wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
}

Keyboard::~Keyboard() {
  // The release request tells the compositor too, but older versions of the interface lack it; for
  // those only the local proxy goes.
  if (wl_keyboard_get_version(keyboard_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
    wl_keyboard_release(keyboard_);
  else
    wl_keyboard_destroy(keyboard_);
  ForgetPendingKeymap();
  // Made only through the library, so it is open when they are there.
  if (const XkbLibrary* xkb = context_ != nullptr ? LoadXkbLibrary() : nullptr) {
    if (state_) xkb->stateUnref(state_);
    if (keymap_) xkb->keymapUnref(keymap_);
    xkb->contextUnref(context_);
  }
}

// The -1 marks that no descriptor is held, so a second call closes nothing.
void Keyboard::ForgetPendingKeymap() {
  if (pendingFd_ >= 0) close(pendingFd_);
  pendingFd_ = -1;
  pendingSize_ = 0;
}

void Keyboard::OnKeymap(uint32_t format, int fd, uint32_t size) {
  // A keymap still unread is replaced, and its descriptor would leak if it were not closed here.
  ForgetPendingKeymap();
  // The descriptor is ours even when the keymap is refused, so it is closed. A zero size would
  // also make `size - 1` wrap round in LoadKeymap.
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || size == 0) {
    close(fd);
    return;
  }
  pendingFd_ = fd;
  pendingSize_ = size;
  // Once xkbcommon is open, a new keymap is read as it comes.
  if (context_ != nullptr) LoadKeymap();
}

void Keyboard::LoadKeymap() {
  if (pendingFd_ < 0) return;
  const XkbLibrary* xkb = LoadXkbLibrary();
  if (xkb != nullptr && context_ == nullptr) context_ = xkb->contextNew(XKB_CONTEXT_NO_FLAGS);
  const int fd = pendingFd_;
  const uint32_t size = pendingSize_;
  // From here the local `fd` owns the descriptor, and each path below closes it once.
  pendingFd_ = -1;
  if (context_ == nullptr) {
    close(fd);
    return;
  }
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  // The mapping outlives its descriptor.
  close(fd);
  if (text == MAP_FAILED) return;
  // The text ends in a NUL within `size`.
  xkb_keymap* keymap = xkb->keymapNewFromBuffer(context_, static_cast<const char*>(text), size - 1,
                                                XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  // A keymap that fails to compile leaves the earlier keymap and state in use.
  if (keymap == nullptr) return;
  if (state_) xkb->stateUnref(state_);
  if (keymap_) xkb->keymapUnref(keymap_);
  keymap_ = keymap;
  state_ = xkb->stateNew(keymap_);
  // A new state knows no modifiers, so those last sent are put back; a Shift reported before
  // xkbcommon was opened still counts.
  if (state_) xkb->stateUpdateMask(state_, modifiers_[0], modifiers_[1], modifiers_[2], 0, 0, modifiers_[3]);
  // The repeating keycode was judged by the old keymap.
  repeat_ = {};
}

// Needs a non-null `state_`, which OnKey and Repeat check first.
SeatEvent Keyboard::KeyEventFor(uint32_t keycode, bool pressed, uint32_t timeMs) const {
  SeatEvent event;
  event.kind = SeatEventKind::Key;
  event.pressed = pressed;
  event.timeMs = timeMs;
  event.keycode = keycode;
  const XkbLibrary& xkb = *LoadXkbLibrary();
  event.keysym = xkb.keyGetOneSym(state_, keycode);
  // Each name's index is its bit: Control, at index 2, sets 4. A negative answer, for a name the
  // keymap lacks, counts as inactive.
  for (uint32_t bit = 0; bit < std::size(kRealModifiers); ++bit)
    if (xkb.modNameIsActive(state_, kRealModifiers[bit], XKB_STATE_MODS_EFFECTIVE) > 0)
      event.modifiers |= 1u << bit;
  event.shift = (event.modifiers & 1u) != 0;
  event.ctrl = (event.modifiers & 4u) != 0;
  char text[16] = {};
  if (xkb.keyGetUtf8(state_, keycode, text, sizeof text) > 0) event.text = text;
  return event;
}

void Keyboard::OnKey(uint32_t timeMs, uint32_t key, bool pressed) {
  // A key before the first frame waits for the keymap.
  if (state_ == nullptr) LoadKeymap();
  if (state_ == nullptr) return;
  // The evdev code 30 becomes keycode 38.
  const uint32_t keycode = key + kEvdevToX;
  events_.push_back(KeyEventFor(keycode, pressed, timeMs));
  // The latest repeating key takes over from the one before. A key that does not repeat leaves a
  // running repeat alone, as does the release of any key but the repeating one.
  if (pressed && rate_ > 0 && LoadXkbLibrary()->keymapKeyRepeats(keymap_, keycode)) {
    repeat_ = {keycode, NowMs() + static_cast<uint64_t>(delayMs_)};
  } else if (!pressed && repeat_.keycode == keycode) {
    repeat_ = {};
  }
}

void Keyboard::OnModifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group) {
  modifiers_[0] = depressed;
  modifiers_[1] = latched;
  modifiers_[2] = locked;
  modifiers_[3] = group;
  // The zeros are the depressed and latched layouts; the group goes in as the locked one.
  if (state_) LoadXkbLibrary()->stateUpdateMask(state_, depressed, latched, locked, 0, 0, group);
}

void Keyboard::OnRepeatInfo(int32_t rate, int32_t delay) {
  rate_ = std::max(0, rate);
  delayMs_ = std::max(0, delay);
  // Rate 0 turns repeat off, including one under way.
  if (rate_ == 0) repeat_ = {};
}

void Keyboard::OnLeave() {
  // The held key's release will not come here once focus is gone, so its repeat must end now.
  repeat_ = {};
  SeatEvent left;
  left.kind = SeatEventKind::KeyboardLeft;
  events_.push_back(left);
}

int Keyboard::MsUntilRepeat() const {
  if (repeat_.keycode == 0) return -1;
  const uint64_t now = NowMs();
  // The comparison comes first because the unsigned difference would wrap for a time already past.
  return repeat_.nextAt > now ? static_cast<int>(repeat_.nextAt - now) : 0;
}

void Keyboard::Repeat() {
  if (repeat_.keycode == 0 || state_ == nullptr || NowMs() < repeat_.nextAt) return;
  // Counted from now and not from the missed time, so a late call queues one press and no burst. A
  // rate of 25 gives 40 ms, and 30 gives 33.
  repeat_.nextAt = NowMs() + static_cast<uint64_t>(1000 / std::max(1, rate_));
  // A repeat is a press without its release, as the server's own repeat is.
  SeatEvent again = KeyEventFor(repeat_.keycode, true, static_cast<uint32_t>(NowMs()));
  events_.push_back(again);
}

}  // namespace cwrun::wayland
