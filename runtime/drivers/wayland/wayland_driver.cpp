#include "runtime/drivers/wayland/wayland_driver.h"

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "runtime/accessibility/accessibility.h"
#include "runtime/drivers/screen/cancel_wake.h"
#include "runtime/drivers/screen/click_count.h"
#include "runtime/drivers/screen/first_frame.h"
#include "runtime/drivers/screen/frame_presenter.h"
#include "runtime/drivers/screen/held_arrow.h"
#include "runtime/drivers/screen/key_input.h"
#include "runtime/drivers/screen/scale_fit.h"
#include "runtime/drivers/screen/parent_window.h"
#include "runtime/drivers/screen/server_wait.h"
#include "runtime/drivers/wayland/bar_input.h"
#include "runtime/drivers/wayland/connection.h"
#include "runtime/drivers/wayland/event_read.h"
#include "runtime/drivers/wayland/foreign_parent.h"
#include "runtime/drivers/wayland/keyboard.h"
#include "runtime/drivers/wayland/pointer.h"
#include "runtime/drivers/wayland/title_bar.h"
#include "runtime/drivers/wayland/toplevel.h"
#include "runtime/render/render.h"
#include "runtime/windows/dialog_call.h"
#include "runtime/windows/input.h"

namespace cwrun {
namespace {

using wayland::Connection;
using wayland::SeatEvent;
using wayland::SeatEventKind;

struct Screen {
  Driver driver;
  std::unique_ptr<Connection> connection;
  wayland::SeatEvents events;
  std::unique_ptr<wayland::Keyboard> keyboard;
  std::unique_ptr<wayland::Pointer> pointer;
  std::unique_ptr<wayland::Toplevel> toplevel;
  std::unique_ptr<wayland::ForeignParent> parent;  // the host's window, when one was given
  Window* shown = nullptr;  // the window the toplevel shows
  ShownFrame frame;
  std::string shownTitle;  // a window text, as the toplevel was last given it
  bool frameWaiting = false;  // drawn, but not yet handed to the compositor
  // The render scale this driver advised or set: while the renderer draws at
  // it, the window follows the scale of the outputs it is on. 0: never advised.
  double followedScale = 0;
  HeldArrow held;
  ClickCounter clicks;
  wayland::BarButton bar;  // the close box of the title bar drawn here
  std::chrono::steady_clock::time_point configureDeadline;  // for the toplevel's first configure
  std::string failure;  // set once the window cannot be served
};

Screen& TheScreen();

void Fail(Screen& screen, const std::string& why) {
  if (screen.failure.empty()) screen.failure = why;
}

std::string LostText(const Connection& connection) {
  const int error = wl_display_get_error(connection.display);
  const std::string where = "the Wayland compositor at " + connection.displayName;
  if (error == EPROTO) return where + " ended the connection over a protocol error";
  if (error == EPIPE || error == ECONNRESET || error == 0) return where + " closed the connection";
  return where + " closed the connection: " + std::strerror(error);
}

void SeatChanged(void* self, uint32_t capabilities) {
  Screen& screen = *static_cast<Screen*>(self);
  Connection& c = *screen.connection;
  const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  if (keyboard && !screen.keyboard) screen.keyboard = std::make_unique<wayland::Keyboard>(c.seat, screen.events);
  if (!keyboard) screen.keyboard.reset();
  if (pointer && !screen.pointer)
    screen.pointer = std::make_unique<wayland::Pointer>(c.seat, c.seatVersion, c.compositor, c.shm, screen.events);
  if (!pointer) screen.pointer.reset();
}

void OutputsChanged(void* self) {
  Screen& screen = *static_cast<Screen*>(self);
  if (screen.toplevel) screen.toplevel->OutputsChanged();
}

void Forget(Screen& screen) {
  if (screen.shown) AccessibilityWindowClosed(*screen.shown);
  screen.parent.reset();
  screen.toplevel.reset();
  if (screen.connection) wl_display_flush(screen.connection->display);
  screen.shown = nullptr;
  screen.frame = {};
  screen.frameWaiting = false;
  screen.held = {};
  screen.clicks = {};
  screen.bar = {};
  screen.events.clear();
}

void Disconnect(Screen& screen) {
  screen.keyboard.reset();
  screen.pointer.reset();
  wayland::Disconnect(screen.connection);
}

bool Connected(Screen& screen, std::string* reason) {
  if (screen.connection && wl_display_get_error(screen.connection->display) == 0) return true;
  Forget(screen);
  Disconnect(screen);
  screen.connection = wayland::Connect(reason);
  if (!screen.connection) return false;
  screen.connection->listener = &screen;
  screen.connection->outputsChanged = OutputsChanged;
  screen.connection->seatChanged = SeatChanged;
  SeatChanged(&screen, screen.connection->seatCapabilities);
  return true;
}

void Attach(void* self, Window& window) {
  Screen& screen = *static_cast<Screen*>(self);
  if (screen.shown == &window && screen.toplevel) return;
  Forget(screen);
  screen.failure.clear();
  std::string reason;
  if (!Connected(screen, &reason)) {
    Fail(screen, reason);
    return;
  }
  // The window is drawn for the output of the largest scale, so it fits there;
  // the compositor places it: a Wayland client cannot.
  if (const wayland::Output* output = wayland::SharpestOutput(*screen.connection))
    FitRenderScale(window, {output->width, output->height});
  auto parent = ChosenParentWindow();
  if (!parent) {
    Fail(screen, parent.Reason());
    return;
  }
  screen.toplevel = std::make_unique<wayland::Toplevel>(*screen.connection, TitlesOf(window).utf8);
  if (parent.Value()) {
    auto tied = wayland::ForeignParent::Tie(*screen.connection, screen.toplevel->Surface(), *parent.Value());
    if (!tied) {
      screen.toplevel.reset();
      Fail(screen, tied.Reason());
      return;
    }
    screen.parent = std::move(tied).Value();
  }
  screen.configureDeadline = std::chrono::steady_clock::now() + kServerAnswerLimit;
  screen.shownTitle = window.title.value_or(std::string());
  screen.shown = &window;
  AccessibilityWindowOpened(window);
}

void Detach(void* self, Window& window) {
  Screen& screen = *static_cast<Screen*>(self);
  if (screen.shown == &window) Forget(screen);
}

// Follows the scale of the outputs under the window, unless the render scale
// was chosen by someone else (the command's --scale).
void FollowOutputScale(Screen& screen) {
  if (!screen.toplevel->TakeScaleChange()) return;
  const double surfaceScale = screen.toplevel->Scale();
  const double wanted = wayland::DrawingScaleFor(surfaceScale, screen.toplevel->Viewported());
  if (screen.pointer) screen.pointer->SetCursorScale(wayland::DrawingScale(surfaceScale));
  if (screen.followedScale == 0 || RenderScale() != screen.followedScale || wanted == screen.followedScale) return;
  SetRenderScale(wanted);
  screen.followedScale = wanted;
  screen.frame.drawn = false;  // drawn again at the new scale
}

void Present(Screen& screen, Window& window) {
  const bool configured = screen.toplevel->Configured();
  if (configured) {
    FollowOutputScale(screen);
  } else if (!screen.frame.drawn) {
    // The first frame is drawn while the compositor answers the new surface.
    wl_display_flush(screen.connection->display);
  }
  if (RefreshFrame(screen.frame, window)) {
    // The procedure may title the window after it opened, before its first frame.
    if (screen.frame.title != screen.shownTitle) {
      screen.toplevel->SetTitle(TitlesOf(window).utf8);
      screen.shownTitle = screen.frame.title;
    }
    screen.frameWaiting = true;
  }
  // The bar drawn here comes or goes with the compositor's word.
  if (screen.toplevel->TakeDecorationChange() && screen.frame.drawn) screen.frameWaiting = true;
  if (!screen.frameWaiting || !configured) return;
  const int scale = wayland::DrawingScale(RenderScale());
  const PixelBuffer* pixels = &screen.frame.pixels;
  PixelBuffer withBar;
  if (!screen.toplevel->ServerDecorated()) {
    withBar = wayland::WithTitleBar(screen.frame.pixels, TitlesOf(window).text, scale);
    pixels = &withBar;
  }
  const double presented =
      wayland::PresentedScale(RenderScale(), screen.toplevel->Scale(), screen.toplevel->Viewported());
  // Without a free buffer the frame waits for the compositor to release one.
  if (screen.toplevel->Present(*pixels, presented)) screen.frameWaiting = false;
}

wayland::SurfaceLayout LayoutOf(const Screen& screen) {
  wayland::SurfaceLayout layout;
  layout.pixelsPerLogical = screen.toplevel->PixelsPerLogical();
  layout.frameWidth = screen.frame.pixels.width;
  layout.barScale = wayland::DrawingScale(RenderScale());
  layout.ownBar = !screen.toplevel->ServerDecorated();
  layout.units = screen.frame.units;
  return layout;
}

wayland::WindowPoint PointOf(const Screen& screen, double logicalX, double logicalY) {
  return wayland::PointInWindow(LayoutOf(screen), logicalX, logicalY);
}

// A press in the title bar drawn here: the close box, or a move; false below it.
bool TakeBarPress(Screen& screen, const wayland::WindowPoint& point, uint32_t serial) {
  switch (wayland::BarPress(screen.bar, point.part)) {
    case wayland::BarAction::Move:
      screen.toplevel->Move(screen.connection->seat, serial);
      return true;
    case wayland::BarAction::Held:
    case wayland::BarAction::Close:
      return true;
    case wayland::BarAction::Content:
      return false;
  }
  return false;
}

// True when the event was handed over as input.
bool TakeSeatEvent(Screen& screen, Window& window, const SeatEvent& event) {
  switch (event.kind) {
    case SeatEventKind::Key:
      return HandleKey(window, {event.pressed, event.keysym, event.keycode, event.modifiers, event.text, event.timeMs});
    case SeatEventKind::ButtonDown: {
      const wayland::WindowPoint point = PointOf(screen, event.x, event.y);
      if (TakeBarPress(screen, point, event.serial)) return false;
      const int count =
          CountClick(screen.clicks, event.timeMs, static_cast<int>(point.pixelX), static_cast<int>(point.pixelY));
      screen.held = PressArrow(window, point.unitsX, point.unitsY, MonotonicMs());
      InputMouseDown(window, point.unitsX, point.unitsY, count);
      return true;
    }
    case SeatEventKind::ButtonUp: {
      const wayland::WindowPoint point = PointOf(screen, event.x, event.y);
      switch (wayland::BarRelease(screen.bar, point.part)) {
        case wayland::BarAction::Close:
          InputCloseRequest(window);
          return true;
        case wayland::BarAction::Held:
        case wayland::BarAction::Move:
          return false;
        case wayland::BarAction::Content:
          break;
      }
      screen.held = {};
      InputMouseUp(window, point.unitsX, point.unitsY);
      return true;
    }
    case SeatEventKind::Wheel: {
      const wayland::WindowPoint point = PointOf(screen, event.x, event.y);
      InputWheel(window, point.unitsX, point.unitsY, event.notches);
      return true;
    }
    case SeatEventKind::KeyboardLeft:
      screen.held = {};
      return false;
    case SeatEventKind::PointerLeft:
      return false;
  }
  return false;
}

// The queued events until one is handed over as input.
bool TakeSeatEvents(Screen& screen, Window& window) {
  // Input before the first frame belongs to no window the user has seen.
  if (!screen.frame.drawn) return false;
  while (!screen.events.empty()) {
    const SeatEvent event = std::move(screen.events.front());
    screen.events.pop_front();
    if (TakeSeatEvent(screen, window, event)) return true;
  }
  return false;
}

bool HeldArrowStepped(Screen& screen, Window& window) {
  if (!screen.pointer) return false;
  const wayland::WindowPoint point = PointOf(screen, screen.pointer->X(), screen.pointer->Y());
  return RepeatHeldArrow(screen.held, window, point.unitsX, point.unitsY, MonotonicMs());
}

int Sooner(int a, int b) { return a < 0 ? b : b < 0 ? a : std::min(a, b); }

int WaitTimeout(const Screen& screen) {
  int timeout = MsUntilRepeat(screen.held, MonotonicMs());
  if (screen.keyboard) timeout = Sooner(timeout, screen.keyboard->MsUntilRepeat());
  // The window is drawn once the compositor has configured it; one that does not is lost.
  if (!screen.toplevel->Configured()) timeout = Sooner(timeout, MsUntil(screen.configureDeadline));
  return timeout;
}

// Reads what the compositor sent, waiting up to the timeout for it, for a
// cancel request or for the bus; false once the connection is gone.
bool Dispatch(Screen& screen, int timeoutMs, bool accessible, bool& busInput) {
  wl_display* display = screen.connection->display;
  if (!wayland::PrepareRead(display)) return false;
  // Something dispatched just now is taken before any wait.
  if (!screen.events.empty()) timeoutMs = 0;
  ServerWake woke;
  const bool read = wayland::WaitAndRead(display, timeoutMs, accessible, woke);
  busInput = woke.busInput;
  return read;
}

WaitResult Wait(void* self, Window& window) {
  Screen& screen = *static_cast<Screen*>(self);
  if (screen.failure.empty() && (screen.shown != &window || !screen.toplevel)) Attach(self, window);
  const bool accessible = screen.failure.empty() && AccessibilityActive();
  if (accessible) AccessibilityAnnounce(window);
  while (screen.failure.empty()) {
    if (ScreenCancelled()) {
      InputCloseDown(window);
      return WaitResult::Input;
    }
    Present(screen, window);
    if (screen.toplevel->FirstFrameShown()) {
      ReportFirstFrame();
      // After the first frame, so that it is not held up.
      if (screen.keyboard) screen.keyboard->LoadKeymap();
    }
    if (screen.toplevel->TakeCloseRequest()) {
      InputCloseRequest(window);
      return WaitResult::Input;
    }
    if (TakeSeatEvents(screen, window)) return WaitResult::Input;
    if (screen.keyboard) screen.keyboard->Repeat();
    if (TakeSeatEvents(screen, window)) return WaitResult::Input;
    if (HeldArrowStepped(screen, window)) return WaitResult::Input;
    if (!screen.toplevel->Configured() && MsUntil(screen.configureDeadline) == 0) {
      Fail(screen, "the Wayland compositor at " + screen.connection->displayName + " " + DidNotAnswer());
      break;
    }
    // A screen reader's requests come over the bus, served in the same wait.
    bool busInput = false;
    if (!Dispatch(screen, WaitTimeout(screen), accessible, busInput)) Fail(screen, LostText(*screen.connection));
    if (busInput) return WaitResult::Input;
  }
  SetCallError(screen.failure);
  Forget(screen);
  if (screen.connection && wl_display_get_error(screen.connection->display) != 0) Disconnect(screen);
  return WaitResult::Failed;
}

Screen& TheScreen() {
  static Screen* screen = [] {
    auto* made = new Screen;
    made->driver = Driver{made, Attach, Detach, Wait};
    return made;
  }();
  return *screen;
}

}  // namespace

Driver* OpenWaylandDriver(std::string* reason) {
  Screen& screen = TheScreen();
  if (!Connected(screen, reason)) return nullptr;
  screen.failure.clear();
  return &screen.driver;
}

double WaylandDisplayScale() {
  Screen& screen = TheScreen();
  std::string reason;
  if (!Connected(screen, &reason)) return 1.0;
  screen.followedScale = std::min(wayland::LargestOutputScale(*screen.connection), kLastRenderScale);
  return screen.followedScale;
}

}  // namespace cwrun
