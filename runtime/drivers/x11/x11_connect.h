#pragma once
// xcb_connect under the server's answer limit and the cancel descriptor.
#include <xcb/xcb.h>

namespace cwrun {

enum class ConnectOutcome {
  Made,       // `connection` is set; it may carry an error (no server, refused)
  Silent,     // the server took the connection but sent no setup in time
  Cancelled,  // a cancel was requested while waiting
  Failed,     // no thread or pipe could be had
};

struct X11Connect {
  ConnectOutcome outcome = ConnectOutcome::Failed;
  xcb_connection_t* connection = nullptr;  // the caller's to disconnect
  int screenNumber = 0;
};

// Connects to the display DISPLAY names.
X11Connect ConnectX11Within();

}  // namespace cwrun
