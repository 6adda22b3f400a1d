#include "runtime/drivers/x11/x11_display.h"

#include <xcb/bigreq.h>
#include <xcb/randr.h>
#include <xcb/shm.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "runtime/drivers/screen/cancel_wake.h"
#include "runtime/drivers/screen/desktop_scale.h"
#include "runtime/drivers/screen/server_wait.h"
#include "runtime/drivers/x11/x11_await.h"
#include "runtime/drivers/x11/x11_connect.h"

namespace cwrun {
namespace {

// A server on another machine cannot map this machine's shared memory.
bool ServerIsLocal(const std::string& name) {
  // ":0" gives an empty host and "unix:0" gives "unix", both local; "localhost:10.0" gives
  // "localhost", which counts as remote and so goes without shared memory.
  const size_t colon = name.rfind(':');
  const std::string host = colon == std::string::npos ? name : name.substr(0, colon);
  return host.empty() || host == "unix" || host.rfind("/", 0) == 0;
}

std::string ResourceText(xcb_get_property_reply_t* reply) {
  if (reply == nullptr || reply->format != 8) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<size_t>(xcb_get_property_value_length(reply)));
}

// Null for a missing or malformed property. Four 32-bit values make the 16 bytes the check asks
// for: x, y, width and height of the first desktop.
std::optional<ScreenRect> WorkAreaOf(xcb_get_property_reply_t* reply) {
  // One rectangle for each desktop; they are the same where panels are.
  if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply) < 16) return std::nullopt;
  const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply));
  const ScreenRect area{static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
                        static_cast<int>(values[3])};
  if (area.width <= 0 || area.height <= 0) return std::nullopt;
  return area;
}

std::vector<ScreenRect> MonitorsOf(xcb_randr_get_monitors_reply_t* reply) {
  std::vector<ScreenRect> outputs;
  if (reply == nullptr) return outputs;
  for (auto it = xcb_randr_get_monitors_monitors_iterator(reply); it.rem > 0; xcb_randr_monitor_info_next(&it)) {
    const ScreenRect output{it.data->x, it.data->y, it.data->width, it.data->height};
    if (output.width <= 0 || output.height <= 0) continue;
    // The primary monitor first: it takes what no monitor holds.
    if (it.data->primary) outputs.insert(outputs.begin(), output);
    else outputs.push_back(output);
  }
  return outputs;
}

// The frame's uint32_t pixels go to the server unconverted, so depth 24 must be stored as 32 bits
// for each pixel, low byte first.
bool DrawableFormat(const xcb_setup_t* setup, const xcb_screen_t* screen) {
  if (screen->root_depth != 24) return false;
  for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem > 0; xcb_format_next(&it))
    if (it.data->depth == 24) return it.data->bits_per_pixel == 32 && setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
  return false;
}

std::string DisplayName() {
  const char* name = std::getenv("DISPLAY");
  return name != nullptr && *name != '\0' ? name : "(unnamed)";
}

std::string SilentText(const X11Display& display) {
  return "the X server on display " + display.name + " " + DidNotAnswer();
}

// The wait for an answer ended without one.
bool Unanswered(const X11Display& display) { return X11Lost(display) || ScreenCancelled(); }

// Two round trips: the atoms, the resources and the extensions; then the work
// area and the monitors, which need the atom and the extension. RandR's
// version goes ahead of its monitors in the same batch; a server older than
// 1.5 answers the monitors with an error, and the whole screen serves.
// xcb learns of extensions, and of the longest request, with replies it
// would wait for without a limit; they are asked for here, in the batches
// that are awaited, so that xcb finds them answered later.
bool LearnServer(X11Display& display, std::string* reason) {
  xcb_connection_t* c = display.connection;
  const xcb_window_t root = display.screen->root;
  xcb_prefetch_extension_data(c, &xcb_shm_id);
  xcb_prefetch_extension_data(c, &xcb_randr_id);
  xcb_prefetch_extension_data(c, &xcb_big_requests_id);
  const AtomCookies atoms = RequestAtoms(c);
  const auto resources = xcb_get_property(c, 0, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 16);
  if (!ReceiveAtoms(display, atoms, display.atoms)) {
    *reason = display.silent ? SilentText(display) : "the X server on display " + display.name + " did not answer";
    return false;
  }
  display.xftDpi = XftDpiOf(ResourceText(Await<xcb_get_property_reply_t>(display, resources).get()));
  // The resources were asked after the extensions: once they are answered, so are those.
  if (Unanswered(display)) return false;
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
  const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
  display.sharedMemory = shm != nullptr && shm->present && ServerIsLocal(display.name);
  display.shmOpcode = shm != nullptr ? shm->major_opcode : 0;
  const bool hasRandr = randr != nullptr && randr->present;
  xcb_prefetch_maximum_request_length(c);

  const auto workArea = xcb_get_property(c, 0, root, display.atoms[kAtomNetWorkarea], XCB_ATOM_CARDINAL, 0, 4);
  xcb_randr_query_version_cookie_t version{};
  xcb_randr_get_monitors_cookie_t monitors{};
  if (hasRandr) {
    version = xcb_randr_query_version(c, 1, 5);
    monitors = xcb_randr_get_monitors(c, root, 1);
  }
  display.layout.screen = {0, 0, display.screen->width_in_pixels, display.screen->height_in_pixels};
  display.layout.workArea = WorkAreaOf(Await<xcb_get_property_reply_t>(display, workArea).get());
  if (hasRandr) {
    Await<xcb_randr_query_version_reply_t>(display, version);
    display.layout.outputs = MonitorsOf(Await<xcb_randr_get_monitors_reply_t>(display, monitors).get());
  }
  if (Unanswered(display)) return false;
  // Asked before the work area: xcb takes its answer without waiting.
  xcb_get_maximum_request_length(c);
  return true;
}

std::unique_ptr<X11Display> gDisplay;
std::string gLost;  // how the last connection ended, when it broke

}  // namespace

X11Display::~X11Display() {
  if (connection != nullptr) xcb_disconnect(connection);
}

X11Display* ConnectX11(std::string* reason) {
  if (gDisplay && !X11Lost(*gDisplay)) return gDisplay.get();
  ForgetLostX11();
  auto display = std::make_unique<X11Display>();
  display->name = DisplayName();
  const X11Connect made = ConnectX11Within();
  display->connection = made.connection;
  switch (made.outcome) {
    case ConnectOutcome::Made:
      break;
    case ConnectOutcome::Silent:
      *reason = SilentText(*display);
      return nullptr;
    case ConnectOutcome::Cancelled:
      *reason = "the connection to display " + display->name + " was cancelled";
      return nullptr;
    case ConnectOutcome::Failed:
      *reason = "cannot open the display " + display->name + ": no thread to connect on";
      return nullptr;
  }
  if (xcb_connection_has_error(display->connection)) {
    *reason = gLost.empty() ? "cannot open the display " + display->name
                            : gLost + ", and it cannot be opened again";
    return nullptr;
  }
  const xcb_setup_t* setup = xcb_get_setup(display->connection);
  auto screens = xcb_setup_roots_iterator(setup);
  for (int skip = 0; skip < made.screenNumber && screens.rem > 0; ++skip) xcb_screen_next(&screens);
  display->screen = screens.rem > 0 ? screens.data : nullptr;
  if (display->screen == nullptr || !DrawableFormat(setup, display->screen)) {
    *reason = "display " + display->name + " has no 24-bit true-colour screen";
    return nullptr;
  }
  if (!LearnServer(*display, reason)) {
    if (reason->empty()) *reason = LostText(*display);
    return nullptr;
  }
  gDisplay = std::move(display);
  gLost.clear();
  return gDisplay.get();
}

bool X11Lost(const X11Display& display) {
  return display.silent || xcb_connection_has_error(display.connection) != 0;
}

void MarkX11Silent(X11Display& display) { display.silent = true; }

std::string LostText(const X11Display& display) {
  if (display.silent) return SilentText(display);
  return "the connection to display " + display.name + " was lost";
}

void ForgetLostX11() {
  if (!gDisplay || !X11Lost(*gDisplay)) return;
  // The text needs the record's name, so it is made before the record goes.
  gLost = LostText(*gDisplay);
  gDisplay.reset();
}

}  // namespace cwrun
