/*
 * Plays the other clients a dialog meets on an X server: a screenshot tool, a window manager and a
 * host program. The free functions each open a connection for one call and close it on return,
 * while ActivatingManager and HostWindow keep theirs for as long as the object lives, because
 * their windows and event selections end with it. Requests are buffered and answered
 * asynchronously, so the code asks for a reply or flushes wherever the server must have acted
 * before the test goes on. Waits poll in steps of 20 ms up to a deadline.
 */
#include "tests/drivers/screen/x_client.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace screen_test {
namespace {

// Owns one server connection. xcb_connect returns an object even when it fails, so the destructor
// disconnects in either case; a null screen is what marks the failure, and callers test Usable()
// before sending anything.
struct Connection {
  xcb_connection_t* c = nullptr;
  xcb_screen_t* screen = nullptr;
  explicit Connection(const std::string& display) {
    c = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(c) == 0) screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  }
  ~Connection() { xcb_disconnect(c); }
  bool Usable() const { return screen != nullptr; }
};

// XCB hands out replies, errors and events as malloc'd memory the caller must free. A null pointer
// may be passed in: the result is then empty and frees nothing.
template <class Reply>
std::unique_ptr<Reply, decltype(&std::free)> Own(Reply* reply) {
  return {reply, &std::free};
}

xcb_atom_t Atom(const Connection& x, const char* name) {
  // The 0 lets the server create a name it does not know yet, so NONE comes back only when the
  // request itself fails.
  auto reply = Own(xcb_intern_atom_reply(x.c, xcb_intern_atom(x.c, 0, std::strlen(name), name), nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// True means the server accepted the event, not that the window's client has acted on it. The
// window is repeated in the third data word because a ping's answer is matched by it.
bool SendProtocol(const Connection& x, xcb_window_t window, xcb_atom_t protocol, uint32_t time) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = Atom(x, "WM_PROTOCOLS");
  message.data.data32[0] = protocol;
  message.data.data32[1] = time;
  message.data.data32[2] = window;
  // With an empty event mask the server delivers to the client that created the window, whatever
  // events that client selected.
  const auto cookie = xcb_send_event_checked(x.c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  auto error = Own(xcb_request_check(x.c, cookie));
  return !error;
}

}  // namespace

cwrun::PixelBuffer WindowPixels(const std::string& display, unsigned long window) {
  cwrun::PixelBuffer pixels;
  Connection x(display);
  if (!x.Usable()) return pixels;
  const auto id = static_cast<xcb_window_t>(window);
  auto geometry = Own(xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, id), nullptr));
  if (!geometry) return pixels;
  auto image = Own(xcb_get_image_reply(
      x.c, xcb_get_image(x.c, XCB_IMAGE_FORMAT_Z_PIXMAP, id, 0, 0, geometry->width, geometry->height, ~0u), nullptr));
  const size_t count = static_cast<size_t>(geometry->width) * geometry->height;
  // Only four bytes per pixel are accepted, since the copy below fills 32-bit pixels: a 300 by 200
  // window must give 240000 bytes. Otherwise the buffer stays empty.
  if (!image || static_cast<size_t>(xcb_get_image_data_length(image.get())) != count * 4) return pixels;
  pixels.width = geometry->width;
  pixels.height = geometry->height;
  pixels.pixels.resize(count);
  std::memcpy(pixels.pixels.data(), xcb_get_image_data(image.get()), count * 4);
  // A window of depth 24 has no alpha in its top byte. Setting it makes 0x00336699 into
  // 0xFF336699, comparable with the renderer's opaque pixels.
  for (uint32_t& pixel : pixels.pixels) pixel |= 0xFF000000u;
  return pixels;
}

bool SendCloseRequest(const std::string& display, unsigned long window) {
  Connection x(display);
  return x.Usable() && SendProtocol(x, static_cast<xcb_window_t>(window), Atom(x, "WM_DELETE_WINDOW"), XCB_CURRENT_TIME);
}

bool PingAnswered(const std::string& display, unsigned long window, int timeoutMs) {
  Connection x(display);
  if (!x.Usable()) return false;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  // Selected before the ping is sent, because the answer goes to the root window and a quick one
  // would otherwise be missed.
  xcb_change_window_attributes(x.c, x.screen->root, XCB_CW_EVENT_MASK, &mask);
  const xcb_atom_t ping = Atom(x, "_NET_WM_PING");
  constexpr uint32_t kTime = 12345;
  if (!SendProtocol(x, static_cast<xcb_window_t>(window), ping, kTime)) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    // The queue is emptied before sleeping: XCB may already have read events off the socket, and
    // poll would not report those.
    while (auto event = Own(xcb_poll_for_event(x.c))) {
      // The top bit marks an event sent by another client, so it is masked off: 161 becomes 33, a
      // client message.
      if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) continue;
      const auto& answer = *reinterpret_cast<const xcb_client_message_event_t*>(event.get());
      if (answer.window == x.screen->root && answer.data.data32[0] == ping && answer.data.data32[1] == kTime &&
          answer.data.data32[2] == window)
        return true;
    }
    pollfd ready{xcb_get_file_descriptor(x.c), POLLIN, 0};
    poll(&ready, 1, 20);
  }
  return false;
}

struct ActivatingManager::State {
  Connection x;
  xcb_window_t check = XCB_NONE;
  xcb_atom_t active = XCB_ATOM_NONE;
  bool running = false;
  explicit State(const std::string& display) : x(display) {}
};

ActivatingManager::ActivatingManager(const std::string& display, bool honest) : state_(new State(display)) {
  Connection& x = state_->x;
  if (!x.Usable()) return;
  state_->active = Atom(x, "_NET_ACTIVE_WINDOW");
  const xcb_atom_t checkAtom = Atom(x, "_NET_SUPPORTING_WM_CHECK"), supported = Atom(x, "_NET_SUPPORTED");
  state_->check = xcb_generate_id(x.c);
  // Never mapped; it exists so that the root property has a window to name.
  xcb_create_window(x.c, XCB_COPY_FROM_PARENT, state_->check, x.screen->root, -1, -1, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  // A client trusts the root's word only if the named window carries the same property naming
  // itself. Without it the window still exists here, but the claim reads as a leftover.
  if (honest)
    xcb_change_property(x.c, XCB_PROP_MODE_REPLACE, state_->check, checkAtom, XCB_ATOM_WINDOW, 32, 1, &state_->check);
  xcb_change_property(x.c, XCB_PROP_MODE_REPLACE, x.screen->root, checkAtom, XCB_ATOM_WINDOW, 32, 1, &state_->check);
  const xcb_atom_t offered[] = {checkAtom, state_->active};
  xcb_change_property(x.c, XCB_PROP_MODE_REPLACE, x.screen->root, supported, XCB_ATOM_ATOM, 32, 2, offered);
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  // Activation requests are sent to the root window and reach those who select this. Redirection
  // is not selected, so other clients' windows are still mapped without this manager's help.
  xcb_change_window_attributes(x.c, x.screen->root, XCB_CW_EVENT_MASK, &mask);
  // A round trip: the desktop says so before any client looks.
  state_->running = Own(xcb_get_input_focus_reply(x.c, xcb_get_input_focus(x.c), nullptr)) != nullptr;
}

ActivatingManager::~ActivatingManager() {
  Connection& x = state_->x;
  if (x.Usable()) {
    // The server may outlive this manager, and a later dialog must not find its claim on the root
    // window.
    xcb_delete_property(x.c, x.screen->root, Atom(x, "_NET_SUPPORTING_WM_CHECK"));
    xcb_delete_property(x.c, x.screen->root, Atom(x, "_NET_SUPPORTED"));
    xcb_destroy_window(x.c, state_->check);
    // Waits for a reply, so the removal has been processed before the connection closes.
    Own(xcb_get_input_focus_reply(x.c, xcb_get_input_focus(x.c), nullptr));
  }
  delete state_;
}

bool ActivatingManager::Running() const { return state_->running; }

unsigned long ActivatingManager::NextActivation(int timeoutMs) {
  Connection& x = state_->x;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    while (auto event = Own(xcb_poll_for_event(x.c))) {
      if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) continue;
      const auto& message = *reinterpret_cast<const xcb_client_message_event_t*>(event.get());
      // Returns at the first match and leaves later requests queued, so a second call can tell
      // whether the window asked again. Other events are dropped.
      if (message.type == state_->active) return message.window;
    }
    pollfd ready{xcb_get_file_descriptor(x.c), POLLIN, 0};
    poll(&ready, 1, 20);
  }
  return 0;
}

}  // namespace screen_test

namespace screen_test {

HostWindow::HostWindow(const std::string& display, int x, int y, int width, int height) {
  connection_ = xcb_connect(display.c_str(), nullptr);
  if (xcb_connection_has_error(connection_) != 0) return;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  const xcb_window_t id = xcb_generate_id(connection_);
  const uint32_t values[] = {screen->white_pixel};
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, id, screen->root, static_cast<int16_t>(x),
                    static_cast<int16_t>(y), static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
  const std::string name = "Host window";
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      static_cast<uint32_t>(name.size()), name.data());
  // Where the test put it: a window manager keeps a program-given position.
  uint32_t hints[18] = {1 | 4, static_cast<uint32_t>(x), static_cast<uint32_t>(y)};
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                      18, hints);
  xcb_map_window(connection_, id);
  xcb_flush(connection_);
  // Set last: after a failed connection it stays 0, and both waits then return at once.
  id_ = id;
}

HostWindow::~HostWindow() {
  // Closing the connection also makes the server destroy the window.
  if (connection_ != nullptr) xcb_disconnect(connection_);
}

unsigned long HostWindow::WaitViewable() const {
  if (id_ == 0) return 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    auto attributes = Own(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, static_cast<xcb_window_t>(id_)), nullptr));
    // Viewable requires every ancestor to be mapped too, so under a framing window manager this
    // also waits for the frame.
    if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) return id_;
    poll(nullptr, 0, 20);
  }
  return 0;
}

bool HostWindow::WaitFramed() const {
  if (id_ == 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    auto tree = Own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, static_cast<xcb_window_t>(id_)),
                                         nullptr));
    // A top-level window starts as a child of the root; another parent means it was put into a
    // frame. With no window manager this runs the full 5 s and gives false.
    if (tree && tree->parent != tree->root) return true;
    poll(nullptr, 0, 20);
  }
  return false;
}

}  // namespace screen_test
