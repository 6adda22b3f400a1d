/*
 * Bounds the wait for X server replies in two ways. AwaitAnswer alternates between polling xcb and
 * sleeping on its descriptor. RunBoundedX11 covers calls that block by themselves, with a second
 * thread that shuts the socket. Running out of time marks the display silent in both, and later
 * calls then return at once.
 */
#include "runtime/drivers/x11/x11_await.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcbext.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "runtime/drivers/screen/cancel_wake.h"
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
    // A cancel leaves the display unmarked, so the connection stays usable.
    if (WaitForServer(xcb_get_file_descriptor(c), left, false).cancelled) return false;
  }
}

bool SyncX11(X11Display& display) {
  // Asked for its reply alone: the server takes requests in order, so this answer follows all
  // earlier ones.
  return Await<xcb_get_input_focus_reply_t>(display, xcb_get_input_focus(display.connection)) != nullptr;
}

void RunBoundedX11(X11Display& display, void (*call)(void* context), void* context) {
  if (X11Lost(display)) return;
  int done[2];
  if (pipe2(done, O_CLOEXEC) != 0) {
    call(context);
    return;
  }
  const int socket = xcb_get_file_descriptor(display.connection);
  bool silent = false;
  // The watcher reads the cancel descriptor without draining it: the wait
  // that follows sees the same cancel.
  std::thread watcher([&] {
    pollfd ready[2] = {{done[0], POLLIN, 0}, {ScreenCancelDescriptor(), POLLIN, 0}};
    const int count = ready[1].fd >= 0 ? 2 : 1;
    const auto deadline = std::chrono::steady_clock::now() + kServerAnswerLimit;
    for (;;) {
      const int woke = ::poll(ready, count, MsUntil(deadline));
      if (woke < 0 && errno == EINTR) continue;
      // Looked at before the cancel: a call that has already finished keeps its connection.
      if (woke > 0 && (ready[0].revents & POLLIN)) return;
      // Only a timeout counts as silence, not a cancel. Shutting the socket wakes the blocked
      // call, while the descriptor stays xcb's to close.
      silent = woke == 0;
      ::shutdown(socket, SHUT_RDWR);
      return;
    }
  });
  call(context);
  const char byte = 0;
  while (::write(done[1], &byte, 1) < 0 && errno == EINTR) {
  }
  // Joined first, since the watcher still uses the pipe and writes `silent` without a lock.
  watcher.join();
  ::close(done[0]);
  ::close(done[1]);
  if (silent) MarkX11Silent(display);
}

}  // namespace cwrun
