#include "runtime/drivers/screen/cancel_wake.h"

#include <SDL.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <thread>

#include "runtime/windows/cancel.h"

namespace cwrun {
namespace {

void PushQuit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

void WatchForCancel(int descriptor) {
  for (;;) {
    if (CancelRequested()) PushQuit();
    pollfd ready{descriptor, POLLIN, 0};
    if (::poll(&ready, 1, -1) < 0 && errno != EINTR) return;
    char drained[64];
    while (::read(descriptor, drained, sizeof drained) > 0) {
    }
  }
}

}  // namespace

void WakeScreenOnCancel() {
  static std::once_flag started;
  std::call_once(started, [] {
    const int descriptor = CancelWakeDescriptor();
    if (descriptor < 0) return;
    // It waits for the life of the process; at exit it is simply gone.
    std::thread(WatchForCancel, descriptor).detach();
  });
}

}  // namespace cwrun
