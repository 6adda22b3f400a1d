#include "runtime/drivers/x11/x11_driver.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include "runtime/accessibility/accessibility.h"
#include "runtime/drivers/screen/cancel_wake.h"
#include "runtime/drivers/screen/click_count.h"
#include "runtime/drivers/screen/desktop_scale.h"
#include "runtime/drivers/screen/first_frame.h"
#include "runtime/drivers/screen/frame_presenter.h"
#include "runtime/drivers/screen/held_arrow.h"
#include "runtime/drivers/screen/parent_window.h"
#include "runtime/drivers/screen/placement.h"
#include "runtime/drivers/screen/scale_fit.h"
#include "runtime/drivers/screen/server_wait.h"
#include "runtime/drivers/x11/x11_display.h"
#include "runtime/drivers/x11/x11_focus.h"
#include "runtime/drivers/x11/x11_image.h"
#include "runtime/drivers/x11/x11_keyboard.h"
#include "runtime/drivers/x11/x11_parent.h"
#include "runtime/drivers/x11/x11_window.h"
#include "runtime/windows/dialog_call.h"
#include "runtime/windows/input.h"

namespace cwrun {
namespace {

constexpr uint8_t kBadWindow = 3, kBadDrawable = 9;
constexpr uint8_t kButtonLeft = 1, kWheelUp = 4, kWheelDown = 5;

struct Screen {
  Driver driver;
  X11Display* display = nullptr;
  X11Keyboard keyboard;
  X11Image image;
  xcb_window_t id = 0;
  Window* shown = nullptr;  // the window the X window shows
  ScreenPoint corner;
  Gravity gravity = Gravity::NorthWest;
  std::string windowTitle;  // what the X window's names say, as a window text
  PixelSize windowSize;
  bool mapped = false, exposed = false, presented = false;
  bool originMoved = false;  // asked for once the events at hand are taken
  ShownFrame frame;
  HeldArrow held;
  ClickCounter clicks;
  FocusRequest focus;
  int mouseX = 0, mouseY = 0;
  std::string failure;  // set once the window cannot be served
};

Screen& TheScreen();

// Keeps the first reason: a destroyed window can bring both an error and a DestroyNotify, and
// later reports must not replace the cause.
void Fail(Screen& screen, const std::string& why) {
  if (screen.failure.empty()) screen.failure = why;
}

void Forget(Screen& screen) {
  if (screen.shown) {
    AccessibilityWindowClosed(*screen.shown);
    screen.shown->screenOrigin.reset();
  }
  if (screen.display != nullptr) {
    if (!X11Lost(*screen.display)) ForgetFocusRequest(screen.focus, *screen.display);
    ReleaseImage(*screen.display, screen.image);
    if (screen.id != 0 && !X11Lost(*screen.display)) {
      xcb_destroy_window(screen.display->connection, screen.id);
      xcb_flush(screen.display->connection);
    }
  }
  screen.image = {};
  screen.id = 0;
  screen.shown = nullptr;
  screen.mapped = screen.exposed = screen.presented = screen.originMoved = false;
  screen.frame = {};
  screen.held = {};
  screen.clicks = {};
  screen.focus = {};
}

struct X11Parent {
  xcb_window_t id = 0;
  std::optional<ScreenRect> rect;  // none: no parent asked for
};

// The parent the host asked for, looked up on this display; a handle of the
// other window system or a window that does not exist is an error.
Result<X11Parent> ParentOnX11(X11Display& display) {
  auto chosen = ChosenParentWindow();
  if (!chosen) return Failure(chosen.Reason());
  if (!chosen.Value()) return X11Parent{};
  const ParentWindow& parent = *chosen.Value();
  if (parent.system != ParentSystem::X11)
    return Failure(DescribeParent(parent) + " is a Wayland handle, but the dialog is shown on X11 display " +
                   display.name);
  auto rect = ParentRectangle(display, parent.x11Window);
  if (!rect) return Failure(rect.Reason());
  return X11Parent{parent.x11Window, rect.Value()};
}

size_t FrameBytes(PixelSize size) { return static_cast<size_t>(size.width) * size.height * sizeof(uint32_t); }

// frame.units is the pixels in one dialog unit: at 2 pixels, pixel 30 becomes unit 15.
double UnitsX(const Screen& screen, int pixels) { return pixels / screen.frame.units.x; }
double UnitsY(const Screen& screen, int pixels) { return pixels / screen.frame.units.y; }

void Attach(void* self, Window& window) {
  Screen& screen = *static_cast<Screen*>(self);
  if (screen.shown == &window && screen.id != 0) return;
  Forget(screen);
  screen.failure.clear();
  std::string reason;
  screen.display = ConnectX11(&reason);
  if (screen.display == nullptr) {
    Fail(screen, reason);
    return;
  }
  auto parent = ParentOnX11(*screen.display);
  if (!parent) {
    Fail(screen, parent.Reason());
    return;
  }
  const DesktopLayout& layout = screen.display->layout;
  const DialogUnits asked = DialogUnitsOf(window);
  const std::optional<ScreenRect>& parentRect = parent.Value().rect;
  const ScreenRect usable = parentRect ? UsableAreaAt(layout, parentRect->x + parentRect->width / 2,
                                                      parentRect->y + parentRect->height / 2)
                                       : UsableAreaFor(window, asked.x, asked.y, layout);
  const ScreenRect& whole = layout.screen;
  FitRenderScale(window, {usable.width, usable.height}, {whole.width, whole.height});
  const PixelSize size = RenderedSize(window);
  const DialogUnits units = DialogUnitsOf(window);
  screen.corner = parentRect ? PlaceOverParent(*parentRect, size.width, size.height, layout)
                             : PlaceOnDisplay(window, units.x, units.y, size.width, size.height, layout);
  screen.gravity = parentRect ? Gravity::Static : Gravity::NorthWest;
  screen.id = CreateDialogWindow(*screen.display, window, screen.corner, size.width, size.height, screen.gravity);
  // Attached while the procedure prepares its controls, so that the first
  // frame is drawn into it with no wait.
  PrepareImage(*screen.display, screen.image, screen.id, FrameBytes(size));
  if (parentRect) TieToParent(*screen.display, screen.id, parent.Value().id);
  screen.windowTitle = window.title.value_or(std::string());
  screen.windowSize = size;
  screen.focus = AskAboutWindowManager(*screen.display);
  // The procedure prepares its controls after it activates the window; the
  // window appears with its first wait, when there is something to see.
  screen.shown = &window;
  AccessibilityWindowOpened(window);
}

void Detach(void* self, Window& window) {
  Screen& screen = *static_cast<Screen*>(self);
  // A window that is no longer the shown one must not take down its successor.
  if (screen.shown == &window) Forget(screen);
}

// Frames are drawn where the server reads them.
uint32_t* SegmentFor(void* self, PixelSize size) {
  Screen& screen = *static_cast<Screen*>(self);
  return SegmentMemory(*screen.display, screen.image, FrameBytes(size));
}

void Show(Screen& screen) {
  if (!PutFrame(*screen.display, screen.image, screen.id, screen.frame.pixels, screen.frame.inDriverMemory)) return;
  // A segment the server refused took the frame with it: it is drawn again, in memory of its own.
  if (screen.frame.inDriverMemory && screen.image.sharedFailed) screen.frame.drawn = false;
  if (!screen.presented) ReportFirstFrame();  // the server has taken the first frame
  screen.presented = true;
}

// Draws again when the window changed; shows the new frame once the window
// can show it.
void Present(Screen& screen, Window& window) {
  if (!RefreshFrameInto(screen.frame, window, SegmentFor, &screen)) return;
  if (screen.frame.title != screen.windowTitle) {
    SetWindowTitles(*screen.display, screen.id, TitlesOf(window));
    screen.windowTitle = screen.frame.title;
  }
  const PixelSize size{screen.frame.pixels.width, screen.frame.pixels.height};
  if (size.width != screen.windowSize.width || size.height != screen.windowSize.height) {
    SetFixedSize(*screen.display, screen.id, screen.corner, size.width, size.height, screen.gravity);
    screen.windowSize = size;
  }
  if (!screen.mapped) {
    PrepareImage(*screen.display, screen.image, screen.id, FrameBytes(size));
    xcb_map_window(screen.display->connection, screen.id);
    screen.mapped = true;
  }
  if (screen.exposed) Show(screen);
}

// The message is taken by value because the reply is the same message with its window changed to
// the root, sent to the root where the window manager listens.
void AnswerPing(const Screen& screen, xcb_client_message_event_t message) {
  message.window = screen.display->screen->root;
  xcb_send_event(screen.display->connection, 0, screen.display->screen->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
}

// A ConfigureNotify can carry a position relative to the window manager's frame, so the origin is
// asked for and not read from the event.
void UpdateOrigin(Screen& screen) {
  if (screen.shown) screen.shown->screenOrigin = OriginOnScreen(*screen.display, screen.id);
}

bool TakeButtonPress(Screen& screen, Window& window, const xcb_button_press_event_t& press) {
  screen.mouseX = press.event_x;
  screen.mouseY = press.event_y;
  const double x = UnitsX(screen, press.event_x), y = UnitsY(screen, press.event_y);
  if (press.detail == kWheelUp || press.detail == kWheelDown) {
    InputWheel(window, x, y, press.detail == kWheelUp ? 1 : -1);
    return true;
  }
  if (press.detail != kButtonLeft) return false;
  // Clicks are counted on the server's time stamps, while the held arrow starts on MonotonicMs,
  // the clock that Wait and WaitTimeout compare it with.
  const int count = CountClick(screen.clicks, press.time, press.event_x, press.event_y);
  screen.held = PressArrow(window, x, y, MonotonicMs());
  InputMouseDown(window, x, y, count);
  return true;
}

bool TakeClientMessage(Screen& screen, Window& window, const xcb_client_message_event_t& message) {
  const Atoms& atoms = screen.display->atoms;
  if (message.type != atoms[kAtomWmProtocols] || message.format != 32) return false;
  if (message.data.data32[0] == atoms[kAtomNetWmPing]) {
    AnswerPing(screen, message);
    return false;
  }
  if (message.data.data32[0] != atoms[kAtomWmDeleteWindow]) return false;
  InputCloseRequest(window);
  return true;
}

void TakeError(Screen& screen, const xcb_generic_error_t& error) {
  // Errors of unchecked requests arrive as events. One that names this window means it is gone;
  // others are ignored.
  if ((error.error_code == kBadWindow || error.error_code == kBadDrawable) && error.resource_id == screen.id)
    Fail(screen, "the window on display " + screen.display->name + " was destroyed");
}

// True when the event was handed over as input.
bool TakeEvent(Screen& screen, Window& window, const xcb_generic_event_t& event) {
  if (TakeKeyboardEvent(screen.keyboard, *screen.display, event)) return false;
  switch (event.response_type & 0x7F) {
    case 0:
      TakeError(screen, reinterpret_cast<const xcb_generic_error_t&>(event));
      return false;
    case XCB_EXPOSE:
      if (reinterpret_cast<const xcb_expose_event_t&>(event).count == 0 && screen.frame.drawn) {
        screen.exposed = true;
        Show(screen);
      }
      return false;
    case XCB_MAP_NOTIFY:
      if (reinterpret_cast<const xcb_map_notify_event_t&>(event).window == screen.id)
        WindowViewable(screen.focus, *screen.display, screen.id);
      UpdateOrigin(screen);
      return false;
    case XCB_CONFIGURE_NOTIFY:
    case XCB_REPARENT_NOTIFY:
      // Its round trip waits until the exposure that came with it is answered.
      screen.originMoved = true;
      return false;
    case XCB_DESTROY_NOTIFY:
      if (reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == screen.id)
        Fail(screen, "the window on display " + screen.display->name + " was destroyed");
      return false;
    case XCB_FOCUS_OUT:
      screen.held = {};
      return false;
    case XCB_MOTION_NOTIFY: {
      const auto& motion = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
      screen.mouseX = motion.event_x;
      screen.mouseY = motion.event_y;
      return false;
    }
    case XCB_BUTTON_PRESS:
      return TakeButtonPress(screen, window, reinterpret_cast<const xcb_button_press_event_t&>(event));
    case XCB_BUTTON_RELEASE: {
      const auto& release = reinterpret_cast<const xcb_button_release_event_t&>(event);
      if (release.detail != kButtonLeft) return false;
      screen.held = {};
      InputMouseUp(window, UnitsX(screen, release.event_x), UnitsY(screen, release.event_y));
      return true;
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
      const bool pressed = (event.response_type & 0x7F) == XCB_KEY_PRESS;
      // A key that came in the same batch as the first exposure still finds the keymap.
      if (!screen.keyboard.ready) SetUpKeyboard(screen.keyboard, *screen.display);
      return HandleKey(window, KeyOf(screen.keyboard, reinterpret_cast<const xcb_key_press_event_t&>(event), pressed));
    }
    case XCB_CLIENT_MESSAGE:
      return TakeClientMessage(screen, window, reinterpret_cast<const xcb_client_message_event_t&>(event));
    default:
      return false;
  }
}

// Every event the connection holds; true when one was handed over as input.
bool TakeEvents(Screen& screen, Window& window) {
  bool input = false;
  while (!input && screen.failure.empty()) {
    std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(screen.display->connection),
                                                                     &std::free);
    if (!event) break;
    input = TakeEvent(screen, window, *event);
  }
  // The window manager's answers come in with the events.
  if (screen.failure.empty()) AdvanceFocus(screen.focus, *screen.display, screen.id);
  if (screen.originMoved && screen.failure.empty()) {
    screen.originMoved = false;
    UpdateOrigin(screen);
  }
  return input;
}

WaitResult Wait(void* self, Window& window) {
  Screen& screen = *static_cast<Screen*>(self);
  if (screen.failure.empty() && (screen.shown != &window || screen.id == 0)) Attach(self, window);
  const bool accessible = screen.failure.empty() && AccessibilityActive();
  if (accessible) AccessibilityAnnounce(window);
  while (screen.failure.empty()) {
    // First: a cancel may have shut a connection that a library's own wait held.
    if (ScreenCancelled()) {
      InputCloseDown(window);
      return WaitResult::Input;
    }
    if (X11Lost(*screen.display)) {
      Fail(screen, LostText(*screen.display));
      break;
    }
    Present(screen, window);
    // After the first frame, so that it is not held up: a key cannot come
    // before the window is there.
    if (screen.presented && !screen.keyboard.ready) SetUpKeyboard(screen.keyboard, *screen.display);
    if (TakeEvents(screen, window)) return WaitResult::Input;
    if (!screen.failure.empty() || X11Lost(*screen.display)) continue;
    if (RepeatHeldArrow(screen.held, window, UnitsX(screen, screen.mouseX), UnitsY(screen, screen.mouseY),
                        MonotonicMs()))
      return WaitResult::Input;
    xcb_flush(screen.display->connection);  // what the events asked for goes out before the wait
    // A screen reader's requests come over the bus, served in the same wait.
    const ServerWake woke = WaitForServer(xcb_get_file_descriptor(screen.display->connection),
                                          MsUntilRepeat(screen.held, MonotonicMs()), accessible);
    if (woke.busInput) return WaitResult::Input;
  }
  SetCallError(screen.failure);
  if (screen.display != nullptr && X11Lost(*screen.display)) {
    Forget(screen);
    ForgetLostX11();
    screen.display = nullptr;
  } else {
    Forget(screen);
  }
  return WaitResult::Failed;
}

Screen& TheScreen() {
  static Screen* screen = [] {
    // Never freed, so the Driver handed out stays valid until the process ends; its self pointer
    // is the Screen that holds it.
    auto* made = new Screen;
    made->driver = Driver{made, Attach, Detach, Wait};
    return made;
  }();
  return *screen;
}

}  // namespace

Driver* OpenX11Driver(std::string* reason) {
  Screen& screen = TheScreen();
  X11Display* display = ConnectX11(reason);
  if (display == nullptr) return nullptr;
  if (screen.display != display) {
    screen.keyboard.ready = screen.keyboard.failed = false;  // a new connection has its own keyboard
    screen.image = {};
  }
  screen.display = display;
  screen.failure.clear();
  return &screen.driver;
}

// Connects if needed. Without a server the reason is dropped and the environment alone sets the
// scale.
double X11DisplayScale() {
  std::string reason;
  const X11Display* display = ConnectX11(&reason);
  DesktopSettings settings = DesktopSettingsFromEnvironment();
  if (display != nullptr) {
    settings.xftDpi = display->xftDpi;
    settings.screenDpi = ScreenDpi(display->screen->width_in_pixels, display->screen->width_in_millimeters);
  }
  return ScaleForDesktop(settings);
}

}  // namespace cwrun
