#include "runtime/drivers/x11/x11_connect.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "runtime/drivers/screen/server_wait.h"

namespace cwrun {
namespace {

// xcb_connect reads the server's setup with no time limit, so it runs on a
// thread of its own. A thread the server keeps waiting is left behind, and
// closes the connection itself should the setup ever come.
struct Pending {
  ~Pending() {
    if (doneRead >= 0) ::close(doneRead);
    if (doneWrite >= 0) ::close(doneWrite);
  }
  std::mutex lock;
  bool finished = false, abandoned = false;
  xcb_connection_t* connection = nullptr;
  int screenNumber = 0;
  int doneRead = -1, doneWrite = -1;
};

void RunConnect(std::shared_ptr<Pending> pending) {
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  std::lock_guard held(pending->lock);
  if (pending->abandoned) {
    xcb_disconnect(connection);
    return;
  }
  pending->connection = connection;
  pending->screenNumber = screenNumber;
  pending->finished = true;
  if (::write(pending->doneWrite, "!", 1) < 0) {
  }
}

// The cancel signals go to the thread that waits for them.
std::thread StartWithSignalsHeld(std::shared_ptr<Pending> pending) {
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  std::thread thread;
  try {
    thread = std::thread(RunConnect, std::move(pending));
  } catch (...) {
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return thread;
}

}  // namespace

X11Connect ConnectX11Within() {
  X11Connect made;
  auto pending = std::make_shared<Pending>();
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return made;
  pending->doneRead = ends[0];
  pending->doneWrite = ends[1];
  std::thread thread = StartWithSignalsHeld(pending);
  if (!thread.joinable()) return made;
  const auto deadline = std::chrono::steady_clock::now() + kServerAnswerLimit;
  for (;;) {
    {
      std::lock_guard held(pending->lock);
      if (pending->finished) break;
    }
    const int left = MsUntil(deadline);
    const ServerWake woke = left > 0 ? WaitForServer(pending->doneRead, left, false) : ServerWake{};
    if (!woke.cancelled && left > 0) continue;
    std::lock_guard held(pending->lock);
    if (pending->finished) break;
    pending->abandoned = true;
    thread.detach();
    made.outcome = woke.cancelled ? ConnectOutcome::Cancelled : ConnectOutcome::Silent;
    return made;
  }
  thread.join();
  made.outcome = ConnectOutcome::Made;
  made.connection = pending->connection;
  made.screenNumber = pending->screenNumber;
  return made;
}

}  // namespace cwrun
