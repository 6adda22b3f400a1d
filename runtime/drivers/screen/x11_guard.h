#pragma once
// Xlib ends the process when its connection breaks, and prints a raw report
// for a request on a window that is gone. A dialog instead ends as a cancel,
// with a reason, and the host goes on.
#include <cstdint>
#include <string>

struct SDL_Window;

namespace cwrun {

// Takes over Xlib's error handling for the connection SDL opened; does
// nothing when SDL does not use X11.
void GuardX11Connection(SDL_Window* window);

// Set once the connection broke or the guarded window was destroyed; says
// which, naming the display. Cleared by GuardX11Connection.
const std::string& X11Failure();
bool X11ConnectionLost();  // the failure is the connection's, not the window's

// Called after a failure and before the SDL window is destroyed, which would
// otherwise wait for an answer that never comes.
void PrepareDestroyAfterFailure();

}  // namespace cwrun
