#pragma once
// The keyboard for a newly mapped window. A window manager that supports
// _NET_ACTIVE_WINDOW is asked to activate it; without one nobody would give
// it the focus, so it takes the focus itself once it is viewable.
#include <xcb/xcb.h>

#include "runtime/drivers/x11/x11_display.h"

namespace cwrun {

struct FocusRequest {
  enum class Step { Idle, AskingRoot, CheckingManager, Known, Done };
  Step step = Step::Idle;
  xcb_get_property_cookie_t rootCheck{}, supported{}, managerCheck{};
  xcb_window_t manager = XCB_NONE;  // the window that says a manager runs
  bool managerActivates = false;     // _NET_ACTIVE_WINDOW is in _NET_SUPPORTED
  bool viewable = false;
};

// Sends the questions about the window manager; no answer is waited for.
FocusRequest AskAboutWindowManager(const X11Display& display);
// Takes the answers that have come, and once they are known and the window
// is viewable gives it the focus, once. Never blocks.
void AdvanceFocus(FocusRequest& request, const X11Display& display, xcb_window_t window);
// Drops the questions still unanswered, with the window.
void ForgetFocusRequest(FocusRequest& request, const X11Display& display);
// The window has been mapped (a MapNotify of its own).
void WindowViewable(FocusRequest& request, const X11Display& display, xcb_window_t window);

}  // namespace cwrun
