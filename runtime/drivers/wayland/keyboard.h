#pragma once
// The seat's keyboard: the compositor's keymap read through xkbcommon, keys
// and the compositor's repeat rate. xkbcommon is opened after the first frame
// (LoadKeymap); a key that comes before that opens it then.
#include <cstdint>

#include "runtime/drivers/wayland/seat_events.h"

struct wl_keyboard;
struct wl_seat;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace cwrun::wayland {

struct KeyRepeat {
  uint32_t keycode = 0;  // 0: no key repeats
  uint64_t nextAt = 0;
};

class Keyboard {
 public:
  Keyboard(wl_seat* seat, SeatEvents& events);
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // Milliseconds until a held key repeats; -1 when none is held.
  int MsUntilRepeat() const;
  // Queues the held key again when its time has come.
  void Repeat();
  // Reads the keymap the compositor sent, opening xkbcommon first.
  void LoadKeymap();

  // For the listeners.
  void OnKeymap(uint32_t format, int fd, uint32_t size);
  void OnKey(uint32_t timeMs, uint32_t key, bool pressed);
  void OnModifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);
  void OnRepeatInfo(int32_t rate, int32_t delay);
  void OnLeave();

 private:
  SeatEvent KeyEventFor(uint32_t keycode, bool pressed, uint32_t timeMs) const;
  void ForgetPendingKeymap();
  wl_keyboard* keyboard_ = nullptr;
  SeatEvents& events_;
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  int pendingFd_ = -1;  // the keymap sent, not yet read
  uint32_t pendingSize_ = 0;
  uint32_t modifiers_[4] = {};  // depressed, latched, locked, group: as last sent
  int rate_ = 25, delayMs_ = 600;  // until the compositor says
  KeyRepeat repeat_;
};

}  // namespace cwrun::wayland
