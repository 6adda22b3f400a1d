/*
 * Turns wl_pointer events into queued SeatEvents and shows the cursor. Enter and motion update the
 * stored position, which button and wheel events copy because the protocol sends those without
 * one. Wheel input gathers in OnAxis and OnAxisDiscrete until QueueWheel makes notches of it, at
 * the frame event or, on seats too old for frames, at once. ShowCursor needs the serial of the
 * latest enter, so it runs from OnEnter and, while the pointer is inside, from SetCursorScale.
 */
#include "runtime/drivers/wayland/pointer.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>
#include <wayland-cursor.h>

#include <cmath>
#include <cstdlib>

namespace cwrun::wayland {
namespace {

// The distance compositors give for one step of a wheel that does not count steps.
constexpr double kDistancePerStep = 10.0;
// In logical pixels; the theme is loaded at this times the scale, so 48 at scale 2.
constexpr int kCursorSize = 24;

Pointer& Of(void* data) { return *static_cast<Pointer*>(data); }

void Enter(void* data, wl_pointer*, uint32_t serial, wl_surface*, wl_fixed_t x, wl_fixed_t y) {
  // Coordinates come in 24.8 fixed point: a raw 2688 is 10.5.
  Of(data).OnEnter(serial, wl_fixed_to_double(x), wl_fixed_to_double(y));
}
void Leave(void* data, wl_pointer*, uint32_t, wl_surface*) { Of(data).OnLeave(); }
void Motion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
  Of(data).OnMotion(wl_fixed_to_double(x), wl_fixed_to_double(y));
}
void Button(void* data, wl_pointer*, uint32_t serial, uint32_t time, uint32_t button, uint32_t state) {
  Of(data).OnButton(serial, time, button, state == WL_POINTER_BUTTON_STATE_PRESSED);
}
void Axis(void* data, wl_pointer*, uint32_t time, uint32_t axis, wl_fixed_t value) {
  Of(data).OnAxis(time, axis, wl_fixed_to_double(value));
}
void Frame(void* data, wl_pointer*) { Of(data).OnFrame(); }
void AxisSource(void*, wl_pointer*, uint32_t) {}
void AxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void AxisDiscrete(void* data, wl_pointer*, uint32_t axis, int32_t discrete) { Of(data).OnAxisDiscrete(axis, discrete); }
// Later versions of the protocol add events, which the version bound never sends.
const wl_pointer_listener kPointerListener = [] {
  // Setting the fields by name leaves later events null and still compiles against headers whose
  // struct has more of them.
  wl_pointer_listener listener{};
  listener.enter = Enter;
  listener.leave = Leave;
  listener.motion = Motion;
  listener.button = Button;
  listener.axis = Axis;
  listener.frame = Frame;
  listener.axis_source = AxisSource;
  listener.axis_stop = AxisStop;
  listener.axis_discrete = AxisDiscrete;
  return listener;
}();

}  // namespace

// seatVersion must be the version the seat was bound at: the pointer inherits it, and framed_
// decides when the wheel is queued. The compositor, shm and events are borrowed and must outlive
// this object.
Pointer::Pointer(wl_seat* seat, uint32_t seatVersion, wl_compositor* compositor, wl_shm* shm, SeatEvents& events)
    : framed_(seatVersion >= WL_POINTER_FRAME_SINCE_VERSION), compositor_(compositor), shm_(shm), events_(events) {
  pointer_ = wl_seat_get_pointer(seat);
  wl_pointer_add_listener(pointer_, &kPointerListener, this);
}

Pointer::~Pointer() {
  // The surface goes before the theme, whose buffer it may still show.
  if (cursorSurface_) wl_surface_destroy(cursorSurface_);
  if (theme_) wl_cursor_theme_destroy(theme_);
  if (wl_pointer_get_version(pointer_) >= WL_POINTER_RELEASE_SINCE_VERSION)
    wl_pointer_release(pointer_);
  else
    wl_pointer_destroy(pointer_);
}

void Pointer::SetCursorScale(int scale) {
  if (scale == cursorScale_) return;
  cursorScale_ = scale;
  // The images were loaded for the old scale. Clearing the pointer makes ShowCursor load them
  // anew, now or at the next enter.
  if (theme_) wl_cursor_theme_destroy(theme_);
  theme_ = nullptr;
  if (inside_) ShowCursor();
}

void Pointer::ShowCursor() {
  // An unset XCURSOR_THEME passes null, which selects the default theme.
  if (theme_ == nullptr) theme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), kCursorSize * cursorScale_, shm_);
  if (theme_ == nullptr) return;  // no theme: the compositor's cursor stays
  wl_cursor* cursor = wl_cursor_theme_get_cursor(theme_, "default");
  if (cursor == nullptr) cursor = wl_cursor_theme_get_cursor(theme_, "left_ptr");
  if (cursor == nullptr || cursor->image_count == 0) return;
  // Just the first image is shown, so an animated cursor stands still.
  wl_cursor_image* image = cursor->images[0];
  // The buffer belongs to the theme and must not be destroyed here.
  wl_buffer* buffer = wl_cursor_image_get_buffer(image);
  if (buffer == nullptr) return;
  if (cursorSurface_ == nullptr) cursorSurface_ = wl_compositor_create_surface(compositor_);
  if (wl_surface_get_version(cursorSurface_) >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION)
    wl_surface_set_buffer_scale(cursorSurface_, cursorScale_);
  wl_surface_attach(cursorSurface_, buffer, 0, 0);
  wl_surface_damage(cursorSurface_, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_commit(cursorSurface_);
  // The hotspot is in image pixels, but the request takes surface coordinates: 8 at scale 2
  // becomes 4.
  wl_pointer_set_cursor(pointer_, enterSerial_, cursorSurface_, static_cast<int32_t>(image->hotspot_x) / cursorScale_,
                        static_cast<int32_t>(image->hotspot_y) / cursorScale_);
}

void Pointer::OnEnter(uint32_t serial, double x, double y) {
  enterSerial_ = serial;
  inside_ = true;
  x_ = x;
  y_ = y;
  ShowCursor();
}

void Pointer::OnLeave() {
  // x_ and y_ keep their last values, so Inside() has to be asked before they are taken as
  // current.
  inside_ = false;
  SeatEvent left;
  left.kind = SeatEventKind::PointerLeft;
  events_.push_back(left);
}

void Pointer::OnMotion(double x, double y) {
  x_ = x;
  y_ = y;
}

void Pointer::OnButton(uint32_t serial, uint32_t timeMs, uint32_t button, bool pressed) {
  if (button != BTN_LEFT) return;
  SeatEvent event;
  event.serial = serial;
  event.kind = pressed ? SeatEventKind::ButtonDown : SeatEventKind::ButtonUp;
  event.timeMs = timeMs;
  event.x = x_;
  event.y = y_;
  events_.push_back(event);
}

void Pointer::OnAxis(uint32_t timeMs, uint32_t axis, double value) {
  if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL) return;
  wheelDistance_ += value;
  wheelTime_ = timeMs;
  // Without frame events nothing else would queue the wheel.
  if (!framed_) QueueWheel();
}

void Pointer::OnAxisDiscrete(uint32_t axis, int32_t discrete) {
  if (axis == WL_POINTER_AXIS_VERTICAL_SCROLL) wheelSteps_ += discrete;
}

// Frames also close groups without wheel input; QueueWheel then finds no whole step and queues
// nothing.
void Pointer::OnFrame() { QueueWheel(); }

// The compositor's positive values scroll toward the user; notches count away.
void Pointer::QueueWheel() {
  // Counted steps win, and the distance sent with them is dropped so one turn is not counted
  // twice. Without steps, a distance of 25 gives 2 steps, leaves 5 for later and queues notches of
  // -2; a distance of -4 gives no step and waits.
  int steps = wheelSteps_;
  if (steps == 0 && wheelDistance_ != 0) {
    steps = static_cast<int>(std::trunc(wheelDistance_ / kDistancePerStep));
    // What a smooth wheel has not yet made a step of waits for the rest.
    wheelDistance_ -= steps * kDistancePerStep;
  } else {
    wheelDistance_ = 0;
  }
  wheelSteps_ = 0;
  if (steps == 0) return;
  SeatEvent event;
  event.kind = SeatEventKind::Wheel;
  event.timeMs = wheelTime_;
  event.x = x_;
  event.y = y_;
  event.notches = -steps;
  events_.push_back(event);
}

}  // namespace cwrun::wayland
