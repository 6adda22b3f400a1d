#pragma once
// The seat's pointer: where it is over the window, the left button, the wheel,
// and the cursor from the cursor theme.
#include <cstdint>

#include "runtime/drivers/wayland/seat_events.h"

struct wl_compositor;
struct wl_cursor_theme;
struct wl_pointer;
struct wl_seat;
struct wl_shm;
struct wl_surface;

namespace cwrun::wayland {

class Pointer {
 public:
  Pointer(wl_seat* seat, uint32_t seatVersion, wl_compositor* compositor, wl_shm* shm, SeatEvents& events);
  ~Pointer();
  Pointer(const Pointer&) = delete;
  Pointer& operator=(const Pointer&) = delete;

  // The cursor is drawn for this whole scale (the window's).
  void SetCursorScale(int scale);
  // Where the pointer last was over the window, in logical pixels.
  double X() const { return x_; }
  double Y() const { return y_; }
  bool Inside() const { return inside_; }

  // For the listeners.
  void OnEnter(uint32_t serial, double x, double y);
  void OnLeave();
  void OnMotion(double x, double y);
  void OnButton(uint32_t serial, uint32_t timeMs, uint32_t button, bool pressed);
  void OnAxis(uint32_t timeMs, uint32_t axis, double value);
  void OnAxisDiscrete(uint32_t axis, int32_t discrete);
  void OnFrame();

 private:
  void ShowCursor();
  void QueueWheel();
  wl_pointer* pointer_ = nullptr;
  bool framed_ = false;  // the compositor ends each group of events with a frame
  wl_compositor* compositor_;
  wl_shm* shm_;
  SeatEvents& events_;
  wl_cursor_theme* theme_ = nullptr;
  wl_surface* cursorSurface_ = nullptr;
  int cursorScale_ = 1;
  uint32_t enterSerial_ = 0;
  bool inside_ = false;
  double x_ = 0, y_ = 0;
  // The wheel within one frame: steps where the compositor counts them, else
  // the distance scrolled.
  int wheelSteps_ = 0;
  double wheelDistance_ = 0;
  uint32_t wheelTime_ = 0;
};

}  // namespace cwrun::wayland
