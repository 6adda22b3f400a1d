#include "runtime/drivers/screen/screen_driver.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "runtime/accessibility/accessibility.h"
#include "runtime/windows/input.h"
#include "runtime/render/render.h"
#include "runtime/render/fonts.h"
#include "runtime/render/icons.h"
#include "runtime/windows/dialog_call.h"
#include "runtime/drivers/screen/desktop_scale.h"
#include "runtime/drivers/screen/first_frame.h"
#include "runtime/drivers/screen/key_map.h"
#include "runtime/drivers/screen/placement.h"
#include "runtime/drivers/screen/reader_keys.h"
#include "runtime/drivers/screen/window_title.h"
#include "runtime/drivers/screen/x11_guard.h"

namespace cwrun {
namespace {

// A spin arrow held down steps again after a pause, then steadily.
constexpr Uint64 kRepeatDelayMs = 400;
constexpr Uint64 kRepeatIntervalMs = 80;
constexpr int kConnectionCheckMs = 500;

struct HeldArrow {
  ControlNumber spin = 0;  // 0: none held
  bool up = false;
  Uint64 nextAt = 0;
};

struct Screen {
  Driver driver;
  SDL_Window* sdlWindow = nullptr;
  const Window* shown = nullptr;  // the window the SDL window shows
  bool drawn = false;
  uint64_t drawnRevision = 0;
  std::string drawnTitle;
  PixelBuffer frame;
  DialogUnits units;
  HeldArrow held;
  int mouseX = 0, mouseY = 0;
  bool failed = false;
};

Screen& TheScreen();

bool DisplayNamedIn(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Left to itself SDL falls back to an off-screen driver when the named display
// cannot be opened, and the dialog would wait, unseen, for input that never
// comes. Only the displays that are named may serve, unless the user chose
// (SDL_VIDEODRIVER outranks a hint).
void KeepToNamedDisplays() {
  const bool x11 = DisplayNamedIn("DISPLAY"), wayland = DisplayNamedIn("WAYLAND_DISPLAY");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && wayland ? "x11,wayland" : x11 ? "x11" : "wayland");
}

int InitVideo() {
  KeepToNamedDisplays();
  // Fontconfig reads its configuration while SDL starts and the window is
  // read; the first font waits for it.
  StartFontsAhead(nullptr);
  return SDL_InitSubSystem(SDL_INIT_VIDEO);
}

// Video starts once. SDL keeps connections to the display that nothing here
// can reach, and closing one whose server is gone ends the process; so once
// the display is lost, the screen stays closed for the rest of the process.
struct VideoState {
  bool started = false;
  std::string lost;
};
VideoState gVideo;

Result<Done> StartVideo() {
  if (!gVideo.lost.empty()) return Failure(gVideo.lost + "; the screen cannot be opened again in this process");
  if (gVideo.started) return Success();
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The close box is a close request of the window; only a signal or the
  // session's end quits.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  AccessibilityPrepare();
  if (InitVideo() != 0) return Failure(std::string("cannot open the display: ") + SDL_GetError());
  SDL_StopTextInput();  // keys arrive as keys; no input method
  gVideo.started = true;
  return Success();
}

std::string TitleOf(const Window& window) { return window.title.value_or(std::string()); }

void Forget(Screen& screen) {
  if (screen.shown) AccessibilityWindowClosed(*screen.shown);
  if (screen.sdlWindow) {
    PrepareDestroyAfterFailure();
    SDL_DestroyWindow(screen.sdlWindow);
  }
  screen.sdlWindow = nullptr;
  screen.shown = nullptr;
  screen.drawn = false;
  screen.held = {};
}

bool Present(Screen& screen, const Window& window, bool force) {
  const bool changed = !screen.drawn || window.revision != screen.drawnRevision;
  if (!changed && !force) return true;
  if (changed) {
    screen.frame = RenderWindow(window);
    screen.units = DialogUnitsOf(window);
    screen.drawnRevision = window.revision;
    if (const std::string title = TitleOf(window); title != screen.drawnTitle) {
      ShowWindowTitle(screen.sdlWindow, title);
      screen.drawnTitle = title;
    }
    int width = 0, height = 0;
    SDL_GetWindowSize(screen.sdlWindow, &width, &height);
    if (width != screen.frame.width || height != screen.frame.height)
      SDL_SetWindowSize(screen.sdlWindow, screen.frame.width, screen.frame.height);
  }
  if (!screen.drawn) SDL_ShowWindow(screen.sdlWindow);
  SDL_Surface* target = SDL_GetWindowSurface(screen.sdlWindow);
  if (!target) return false;
  // The frame is opaque, so where the window has no alpha channel its pixels
  // can be read as the window's own format and copied without conversion.
  const Uint32 format =
      target->format->format == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(screen.frame.pixels.data(), screen.frame.width,
                                                           screen.frame.height, 32, screen.frame.width * 4, format);
  if (!source) return false;
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  const bool copied = SDL_BlitSurface(source, nullptr, target, nullptr) == 0;
  SDL_FreeSurface(source);
  if (!copied || SDL_UpdateWindowSurface(screen.sdlWindow) != 0) return false;
  if (!screen.drawn) {
    SDL_PumpEvents();  // the frame has reached the display server
    ReportFirstFrame();
  }
  screen.drawn = true;
  return true;
}

void Attach(void* self, Window& window) {
  Screen& screen = *static_cast<Screen*>(self);
  if (screen.shown == &window && screen.sdlWindow) return;
  Forget(screen);
  if (Status started = StartVideo(); !started) {
    screen.failed = true;
    SetCallError(started.Reason());
    return;
  }
  const PixelSize size = RenderedSize(window);
  const DialogUnits units = DialogUnitsOf(window);
  screen.drawnTitle = TitleOf(window);
  const ScreenPoint corner = PlaceOnDisplay(window, units.x, units.y, size.width, size.height);
  screen.sdlWindow = SDL_CreateWindow("", corner.x, corner.y, size.width, size.height, SDL_WINDOW_HIDDEN);
  if (!screen.sdlWindow) {
    screen.failed = true;
    SetCallError(std::string("cannot open the window: ") + SDL_GetError());
    return;
  }
  GuardX11Connection(screen.sdlWindow);
  ShowWindowTitle(screen.sdlWindow, screen.drawnTitle);
  if (window.iconFile)
    if (SDL_Surface* icon = LoadIconImage(*window.iconFile)) SDL_SetWindowIcon(screen.sdlWindow, icon);
  // The procedure prepares its controls after it activates the window; the
  // window appears with its first wait, when there is something to see.
  screen.shown = &window;
  AccessibilityWindowOpened(window);
  ListenForReaderKeys();
}

void Detach(void* self, Window& window) {
  Screen& screen = *static_cast<Screen*>(self);
  if (screen.shown == &window) Forget(screen);
}

double UnitsX(const Screen& screen, int pixels) { return pixels / screen.units.x; }
double UnitsY(const Screen& screen, int pixels) { return pixels / screen.units.y; }

// The spin arrow under a point, if any: the one the mouse may hold down.
HeldArrow ArrowAt(Window& window, double x, double y) {
  const Control* control = HitTest(window, x, y);
  if (!control || control->kind != ControlKind::Spin) return {};
  const SpinArrows arrows = SpinArrowsOf(*control);
  if (x < arrows.x) return {};
  return {control->number, y < arrows.downY, 0};
}

bool ForThisWindow(const Screen& screen, Uint32 windowId) {
  return screen.sdlWindow && windowId == SDL_GetWindowID(screen.sdlWindow);
}

// True when the event was handed over as input.
bool HandleEvent(Screen& screen, Window& window, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      InputCloseDown(window);
      return true;
    case SDL_WINDOWEVENT:
      if (!ForThisWindow(screen, event.window.windowID)) return false;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          InputCloseRequest(window);
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          screen.held = {};
          return false;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
          screen.failed = !Present(screen, window, true);
          return false;
        default:
          return false;
      }
    case SDL_MOUSEMOTION:
      if (ForThisWindow(screen, event.motion.windowID)) {
        screen.mouseX = event.motion.x;
        screen.mouseY = event.motion.y;
      }
      return false;
    case SDL_MOUSEBUTTONDOWN: {
      if (event.button.button != SDL_BUTTON_LEFT || !ForThisWindow(screen, event.button.windowID)) return false;
      screen.mouseX = event.button.x;
      screen.mouseY = event.button.y;
      const double x = UnitsX(screen, event.button.x), y = UnitsY(screen, event.button.y);
      screen.held = ArrowAt(window, x, y);
      screen.held.nextAt = SDL_GetTicks64() + kRepeatDelayMs;
      InputMouseDown(window, x, y, event.button.clicks);
      return true;
    }
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT || !ForThisWindow(screen, event.button.windowID)) return false;
      screen.held = {};
      InputMouseUp(window, UnitsX(screen, event.button.x), UnitsY(screen, event.button.y));
      return true;
    case SDL_SYSWMEVENT:
      OfferKeyToReader(event);
      return false;
    case SDL_KEYDOWN: {
      if (!ForThisWindow(screen, event.key.windowID) || ReaderTookLastKey()) return false;
      const KeyCode key = VirtualKeyOf(event.key.keysym.sym, event.key.keysym.mod);
      if (key == 0) return false;
      InputKey(window, key, (event.key.keysym.mod & KMOD_CTRL) != 0);
      return true;
    }
    default:
      return false;
  }
}

// Steps the held arrow when its time has come and the mouse is still on it.
bool RepeatHeldArrow(Screen& screen, Window& window) {
  if (screen.held.spin == 0 || SDL_GetTicks64() < screen.held.nextAt) return false;
  screen.held.nextAt = SDL_GetTicks64() + kRepeatIntervalMs;
  const HeldArrow under = ArrowAt(window, UnitsX(screen, screen.mouseX), UnitsY(screen, screen.mouseY));
  if (under.spin != screen.held.spin || under.up != screen.held.up) return false;
  InputSpinArrow(window, screen.held.spin, screen.held.up);
  return true;
}

WaitResult Wait(void* self, Window& window) {
  Screen& screen = *static_cast<Screen*>(self);
  if (!screen.failed && (screen.shown != &window || !screen.sdlWindow)) Attach(self, window);
  const bool accessible = AccessibilityActive();
  if (accessible) AccessibilityAnnounce(window);
  while (!screen.failed && X11Failure().empty()) {
    if (!Present(screen, window, false)) {
      screen.failed = true;
      break;
    }
    // Xlib learns that its server went away only when it reads, so the wait
    // looks in now and then.
    int timeout = kConnectionCheckMs;
    if (screen.held.spin != 0) {
      const Uint64 now = SDL_GetTicks64();
      timeout = screen.held.nextAt > now ? static_cast<int>(screen.held.nextAt - now) : 0;
    }
    // A screen reader's requests come over the bus, which this wait serves.
    if (accessible) {
      if (AccessibilityServe()) return WaitResult::Input;
      timeout = std::min(timeout, AccessibilityWakeMs());
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout) == 1) {
      if (HandleEvent(screen, window, event)) return WaitResult::Input;
    } else if (RepeatHeldArrow(screen, window)) {
      return WaitResult::Input;
    }
  }
  if (!X11Failure().empty()) {
    SetCallError(X11Failure());
    if (X11ConnectionLost()) gVideo.lost = X11Failure();
  } else {
    SetCallError("the display stopped serving the window");
  }
  Forget(screen);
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

bool DisplayNamed() { return DisplayNamedIn("DISPLAY") || DisplayNamedIn("WAYLAND_DISPLAY"); }

Result<Driver*> OpenScreenDriver() {
  if (!DisplayNamed()) return Failure("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
  if (Status started = StartVideo(); !started) return Error{started.Reason()};
  Screen& screen = TheScreen();
  screen.failed = false;
  return &screen.driver;
}

bool ScreenOriginOf(const Window& window, int& x, int& y) {
  const Screen& screen = TheScreen();
  if (screen.shown != &window || screen.sdlWindow == nullptr) return false;
  SDL_GetWindowPosition(screen.sdlWindow, &x, &y);
  return true;
}

double DisplayScale() {
  if (!StartVideo()) return 1.0;
  return ScaleForDesktop(ReadDesktopSettings());
}

}  // namespace cwrun
