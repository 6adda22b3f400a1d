#pragma once
// The one connection to the X server, and what the driver learns of the
// server while it connects: the atoms, the desktop, the extensions it uses.
#include <xcb/xcb.h>

#include <optional>
#include <string>

#include "runtime/drivers/screen/placement.h"
#include "runtime/drivers/x11/x11_atoms.h"

namespace cwrun {

struct X11Display {
  X11Display() = default;
  X11Display(const X11Display&) = delete;
  X11Display& operator=(const X11Display&) = delete;
  ~X11Display();

  xcb_connection_t* connection = nullptr;  // owned: closed with the record
  xcb_screen_t* screen = nullptr;
  std::string name;  // as DISPLAY gives it, for messages
  Atoms atoms;
  DesktopLayout layout;
  std::optional<double> xftDpi;   // from the resource database
  bool sharedMemory = false;      // MIT-SHM, on a server of this machine
  uint8_t shmOpcode = 0;          // the extension's major opcode, to tell its errors
  bool silent = false;            // left a request unanswered past the answer limit
};

// The connection, made on the first call and again after the last one was
// lost; null with the reason when the server cannot be reached or serves no
// window the driver can draw into.
X11Display* ConnectX11(std::string* reason);
// Whether the connection broke, or the server stopped answering; then the
// driver's wait ends with LostText().
bool X11Lost(const X11Display& display);
void MarkX11Silent(X11Display& display);
std::string LostText(const X11Display& display);
// Drops a broken connection, so that the next ConnectX11 makes a new one.
void ForgetLostX11();

}  // namespace cwrun
