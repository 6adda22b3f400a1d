#include "runtime/drivers/x11/x11_await.h"

#include <xcb/xcbext.h>

#include <chrono>

#include "runtime/drivers/screen/server_wait.h"
#include "runtime/drivers/x11/x11_display.h"

namespace cwrun {

bool AwaitAnswer(X11Display& display, unsigned int sequence, void** reply, xcb_generic_error_t** error) {
  *reply = nullptr;
  *error = nullptr;
  xcb_connection_t* c = display.connection;
  if (X11Lost(display)) return false;
  xcb_flush(c);
  const auto deadline = std::chrono::steady_clock::now() + kServerAnswerLimit;
  for (;;) {
    // Reads what has come without blocking; a broken connection answers at once, with nothing.
    if (xcb_poll_for_reply(c, sequence, reply, error) != 0) return *reply != nullptr || *error != nullptr;
    const int left = MsUntil(deadline);
    if (left == 0) {
      MarkX11Silent(display);
      return false;
    }
    if (WaitForServer(xcb_get_file_descriptor(c), left, false).cancelled) return false;
  }
}

bool SyncX11(X11Display& display) {
  return Await<xcb_get_input_focus_reply_t>(display, xcb_get_input_focus(display.connection)) != nullptr;
}

}  // namespace cwrun
