#pragma once
// A small X client of the tests' own, speaking to the session's server as a
// window manager or a screenshot tool would.
#include <xcb/xcb.h>

#include <optional>
#include <string>

#include "runtime/render/render.h"

namespace screen_test {

// What the server shows of a mapped window, as the renderer's pixels
// (opaque); empty when the window cannot be read.
cwrun::PixelBuffer WindowPixels(const std::string& display, unsigned long window);

// Sends WM_DELETE_WINDOW, as a window manager's close box does.
bool SendCloseRequest(const std::string& display, unsigned long window);

// Sends _NET_WM_PING and waits up to `timeoutMs` for the answer on the root
// window; true when the window answered with the same timestamp.
bool PingAnswered(const std::string& display, unsigned long window, int timeoutMs);

// Says on the root window that a window manager runs which activates windows
// through _NET_ACTIVE_WINDOW, and hears the requests for it. `honest` false:
// the window it names is gone, as when a manager died.
class ActivatingManager {
 public:
  ActivatingManager(const std::string& display, bool honest);
  ~ActivatingManager();
  ActivatingManager(const ActivatingManager&) = delete;
  ActivatingManager& operator=(const ActivatingManager&) = delete;

  bool Running() const;
  // The window a request asked to activate within `timeoutMs`; 0 when none came.
  unsigned long NextActivation(int timeoutMs);

 private:
  struct State;
  State* state_;
};

}  // namespace screen_test

namespace screen_test {

// A mapped top-level window of the test's own, as a host program's main
// window: it lives as long as this object.
class HostWindow {
 public:
  HostWindow(const std::string& display, int x, int y, int width, int height);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;
  // 0 until the window is viewable (waits up to 5 s).
  unsigned long WaitViewable() const;
  // True once a window manager has put the window into a frame of its own (waits up to 5 s).
  bool WaitFramed() const;

 private:
  xcb_connection_t* connection_ = nullptr;
  unsigned long id_ = 0;
};

}  // namespace screen_test
