/*
 * Creates the dialog's window and writes the properties by which a window manager names, places,
 * sizes and pings it. CreateDialogWindow queues the creation and then the properties, and leaves
 * mapping to the caller; titles and size can be set again later through the same functions. These
 * requests wait for no answer. OriginOnScreen is the exception: it makes a round trip to the
 * server.
 */
#include "runtime/drivers/x11/x11_window.h"

#include <errno.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/drivers/x11/x11_await.h"
#include "runtime/render/render_testing.h"

namespace cwrun {
namespace {

// `count` is in items of `format` bits, not in bytes: two atoms of format 32 are a count of 2. An
// earlier value of the property is replaced.
void SetProperty(const X11Display& display, xcb_window_t id, xcb_atom_t property, xcb_atom_t type, uint8_t format,
                 const void* data, size_t count) {
  xcb_change_property(display.connection, XCB_PROP_MODE_REPLACE, id, property, type, format,
                      static_cast<uint32_t>(count), data);
}

void SetText(const X11Display& display, xcb_window_t id, xcb_atom_t property, xcb_atom_t type, const std::string& text) {
  SetProperty(display, id, property, type, 8, text.data(), text.size());
}

void SetClass(const X11Display& display, xcb_window_t id) {
  // Instance and class, each ended by a zero byte.
  const std::string instance = program_invocation_short_name;
  // The zero bytes are added as characters, and SetText sends size() bytes, so they reach the
  // server: a three-letter instance gives 3 + 1 + 7 + 1 = 12 bytes.
  std::string value = instance + '\0' + "Veldrin" + '\0';
  SetText(display, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, value);
}

void SetProtocols(const X11Display& display, xcb_window_t id) {
  const Atoms& atoms = display.atoms;
  const xcb_atom_t protocols[] = {atoms[kAtomWmDeleteWindow], atoms[kAtomNetWmPing]};
  SetProperty(display, id, atoms[kAtomWmProtocols], XCB_ATOM_ATOM, 32, protocols, 2);
  const xcb_atom_t type = atoms[kAtomNetWmWindowTypeDialog];
  SetProperty(display, id, atoms[kAtomNetWmWindowType], XCB_ATOM_ATOM, 32, &type, 1);
  // A ping is answered only by a client known to run: its process and machine.
  const uint32_t pid = static_cast<uint32_t>(getpid());
  SetProperty(display, id, atoms[kAtomNetWmPid], XCB_ATOM_CARDINAL, 32, &pid, 1);
  // One byte is held back from gethostname, so the name ends in a zero even where it was cut
  // short.
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) SetText(display, id, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, host);
  // Takes the focus the window manager gives.
  const uint32_t hints[9] = {1, 1};  // InputHint, input
  SetProperty(display, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, hints, 9);
}

// The property holds width, height and then the pixels in one list, so a 16 by 16 icon makes 258
// values. A window without an icon file, or with an icon of no size, gets no property.
void SetIcon(const X11Display& display, xcb_window_t id, const Window& window) {
  if (!window.iconFile) return;
  const PixelBuffer icon = IconPixels(*window.iconFile);
  if (icon.width <= 0 || icon.height <= 0) return;
  std::vector<uint32_t> value;
  value.reserve(icon.pixels.size() + 2);
  value.push_back(static_cast<uint32_t>(icon.width));
  value.push_back(static_cast<uint32_t>(icon.height));
  value.insert(value.end(), icon.pixels.begin(), icon.pixels.end());
  SetProperty(display, id, display.atoms[kAtomNetWmIcon], XCB_ATOM_CARDINAL, 32, value.data(), value.size());
}

}  // namespace

xcb_window_t CreateDialogWindow(const X11Display& display, const Window& window, ScreenPoint corner, int width,
                                int height, Gravity gravity) {
  xcb_connection_t* c = display.connection;
  const xcb_window_t id = xcb_generate_id(c);
  constexpr uint32_t kEvents = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                               XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                               XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                               XCB_EVENT_MASK_FOCUS_CHANGE;
  // No background: the frame covers the window, and nothing flashes before it.
  const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, display.screen->black_pixel, kEvents};
  // The server reads the values in ascending order of the mask's bits, whatever order the mask is
  // written in: back pixmap, border pixel, event mask. A new attribute must take its place in that
  // order.
  xcb_create_window(c, XCB_COPY_FROM_PARENT, id, display.screen->root, static_cast<int16_t>(corner.x),
                    static_cast<int16_t>(corner.y), static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, display.screen->root_visual,
                    XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK, values);
  SetWindowTitles(display, id, TitlesOf(window));
  SetClass(display, id);
  SetProtocols(display, id);
  SetFixedSize(display, id, corner, width, height, gravity);
  SetIcon(display, id, window);
  return id;
}

// The name is written twice: as UTF-8 for window managers that read the newer property, and as
// Latin-1 because the type STRING holds no other encoding.
void SetWindowTitles(const X11Display& display, xcb_window_t id, const WindowTitles& titles) {
  SetText(display, id, display.atoms[kAtomNetWmName], display.atoms[kAtomUtf8String], titles.utf8);
  SetText(display, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, titles.latin1);
}

// Fixes the size by giving the same width and height as minimum and maximum. The 18 words are the
// flags, corner, size, minimum and maximum, then unused zeros, and the gravity last. The flags add
// up to 1 + 4 + 8 + 16 + 32 = 61, or 573 with a gravity.
void SetFixedSize(const X11Display& display, xcb_window_t id, ScreenPoint corner, int width, int height,
                  Gravity gravity) {
  enum : uint32_t {
    kUserPosition = 1, kProgramPosition = 4, kProgramSize = 8, kMinSize = 16, kMaxSize = 32, kWindowGravity = 512
  };
  const auto w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
  uint32_t hints[18] = {kUserPosition | kProgramPosition | kProgramSize | kMinSize | kMaxSize,
                        static_cast<uint32_t>(corner.x), static_cast<uint32_t>(corner.y), w, h, w, h, w, h};
  // North-west is what a window manager assumes when the flag is absent, so that case leaves the
  // last word zero.
  if (gravity != Gravity::NorthWest) {
    hints[0] |= kWindowGravity;
    hints[17] = static_cast<uint32_t>(gravity);
  }
  // The hints go before the resize: a window manager that gets the request first would hold it
  // against the old minimum and maximum.
  SetProperty(display, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, hints, 18);
  const uint32_t size[] = {w, h};
  xcb_configure_window(display.connection, id, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
}

// Asks for the window's own (0, 0) in root coordinates, so the answer holds whatever frame the
// window has been put into.
std::optional<ScreenPoint> OriginOnScreen(X11Display& display, xcb_window_t id) {
  auto cookie = xcb_translate_coordinates(display.connection, id, display.screen->root, 0, 0);
  const auto reply = Await<xcb_translate_coordinates_reply_t>(display, cookie);
  if (reply == nullptr) return std::nullopt;
  return ScreenPoint{reply->dst_x, reply->dst_y};
}

}  // namespace cwrun
