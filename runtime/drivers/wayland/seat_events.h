#pragma once
// What the seat's listeners saw, queued for the driver's wait to hand over
// one at a time outside the compositor's dispatch.
#include <cstdint>
#include <deque>
#include <string>

namespace cwrun::wayland {

enum class SeatEventKind { Key, ButtonDown, ButtonUp, Wheel, KeyboardLeft, PointerLeft };

struct SeatEvent {
  SeatEventKind kind = SeatEventKind::Key;
  uint32_t timeMs = 0;  // the compositor's timestamp
  uint32_t serial = 0;  // of a button, for a move the press starts
  // Keys
  bool pressed = false;
  uint32_t keysym = 0;
  uint32_t keycode = 0;    // X keycode (evdev code + 8)
  uint32_t modifiers = 0;  // X modifier mask
  bool ctrl = false, shift = false;
  std::string text;
  // Pointer, in the surface's logical pixels
  double x = 0, y = 0;
  int notches = 0;  // > 0: away from the user
};

using SeatEvents = std::deque<SeatEvent>;

// Milliseconds of the monotonic clock, which key repeat and held arrows count in.
uint64_t NowMs();

}  // namespace cwrun::wayland
