#pragma once
// A driver feeds a window's event loop with input. The screen driver
// and the script driver both fill this small table.
#include <string>

#include "runtime/windows/window_model.h"

namespace cwrun {

enum class WaitResult { Input, Ended, Failed };

struct Driver {
  void* self = nullptr;
  // The window became visible (ActivateWindow) or closes; either may be null.
  void (*attach)(void* self, Window& window) = nullptr;
  void (*detach)(void* self, Window& window) = nullptr;
  // Blocks until some input has been handed to the input handling (Input),
  // or there is no more input (Ended: the runtime then requests a close), or
  // the driver can no longer serve the window (Failed: the procedure resumes).
  WaitResult (*wait)(void* self, Window& window) = nullptr;
};

// The driver that windows opened from now on use; null means headless with no
// input (the loop gets a close request at once).
void SetDriver(Driver* driver);
// Until a host chooses, windows get the default driver: the script in
// $VELDRIN_EVENTS when it is set, else the screen when a display is named,
// else none (and the call's error says why).
void UseDefaultDriver();
Driver* CurrentDriver();
// The choice above, made by the drivers themselves (runtime/drivers); null
// with the call's error set when there is none.
Driver* DefaultDriver();

inline constexpr const char* kEventsVariable = "VELDRIN_EVENTS";

}  // namespace cwrun
