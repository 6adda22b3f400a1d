#pragma once
// Answers from the X server, awaited in the screen's one wait: the request is
// sent, the connection's descriptor and the cancel descriptor polled up to
// the server's answer limit, and the answer taken without blocking. A server
// silent that long is a lost display (X11Lost says so from then on).
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace cwrun {

struct X11Display;

template <class Reply>
using OwnedReply = std::unique_ptr<Reply, decltype(&std::free)>;

// True with the reply (or the error) once the server answered request
// `sequence`; false when it did not answer in time, a cancel was requested,
// or the connection broke.
bool AwaitAnswer(X11Display& display, unsigned int sequence, void** reply, xcb_generic_error_t** error);

// The reply to `cookie`, null when there is none (see AwaitAnswer); an error
// the server gave is dropped.
template <class Reply, class Cookie>
OwnedReply<Reply> Await(X11Display& display, Cookie cookie) {
  void* reply = nullptr;
  xcb_generic_error_t* error = nullptr;
  AwaitAnswer(display, cookie.sequence, &reply, &error);
  std::free(error);
  return OwnedReply<Reply>(static_cast<Reply*>(reply), &std::free);
}

// A round trip: true once the server has answered every request sent before.
bool SyncX11(X11Display& display);

// Runs `call`, code of a library that awaits its own replies (xkbcommon's),
// under the same limit: when the server is silent that long, or a cancel is
// requested first, the connection is shut, so that the call returns at once
// with the connection broken.
void RunBoundedX11(X11Display& display, void (*call)(void* context), void* context);

template <class Call>
void RunBoundedX11(X11Display& display, Call&& call) {
  RunBoundedX11(display, [](void* context) { (*static_cast<Call*>(context))(); }, &call);
}

}  // namespace cwrun
