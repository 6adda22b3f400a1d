/*
 * Gets the keyboard focus for a window without waiting for a reply. AskAboutWindowManager sends
 * two property questions about the root, and each AdvanceFocus polls for answers and moves the
 * FocusRequest on, through a second check when the root names a manager window. The focus goes out
 * once the step is Known and the window is viewable, in whichever order the two happen. The
 * request holds cookies of open questions, so one given up early goes through ForgetFocusRequest.
 */
#include "runtime/drivers/x11/x11_focus.h"

#include <xcb/xcbext.h>

#include <cstdlib>

#include "runtime/drivers/x11/x11_await.h"

namespace cwrun {
namespace {

// Counted in 32-bit units, as xcb_get_property takes it: at most 16384 bytes. An atom listed
// beyond that counts as unsupported.
constexpr uint32_t kSupportedLimit = 4096;  // atoms read of _NET_SUPPORTED
constexpr uint32_t kSourceApplication = 1;

using Reply = OwnedReply<xcb_get_property_reply_t>;

// The reply when it has come; `arrived` false while it has not. An error is
// an answer too: an empty one.
Reply Poll(const X11Display& display, xcb_get_property_cookie_t cookie, bool& arrived) {
  void* reply = nullptr;
  xcb_generic_error_t* error = nullptr;
  // Nonzero for a reply or an error alike; after an error `reply` stays null, which WindowIn and
  // Lists read as no window and an empty list.
  arrived = xcb_poll_for_reply(display.connection, cookie.sequence, &reply, &error) != 0;
  std::free(error);
  return Reply(static_cast<xcb_get_property_reply_t*>(reply), &std::free);
}

xcb_window_t WindowIn(const xcb_get_property_reply_t* reply) {
  if (reply == nullptr || reply->type != XCB_ATOM_WINDOW || reply->format != 32 ||
      xcb_get_property_value_length(reply) < 4)
    return XCB_NONE;
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
}

bool Lists(const xcb_get_property_reply_t* reply, xcb_atom_t atom) {
  if (reply == nullptr || reply->type != XCB_ATOM_ATOM || reply->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
  // The length is in bytes and an atom takes four: 12 bytes are 3 atoms.
  const int count = xcb_get_property_value_length(reply) / 4;
  for (int i = 0; i < count; ++i)
    if (atoms[i] == atom) return true;
  return false;
}

xcb_get_property_cookie_t AskCheck(const X11Display& display, xcb_window_t window) {
  return xcb_get_property(display.connection, 0, window, display.atoms[kAtomNetSupportingWmCheck], XCB_ATOM_WINDOW,
                          0, 1);
}

void Activate(const X11Display& display, xcb_window_t window) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = display.atoms[kAtomNetActiveWindow];
  message.data.data32[0] = kSourceApplication;
  message.data.data32[1] = XCB_CURRENT_TIME;
  // Sent to the root with the substructure masks, because the window manager listens there, not on
  // the window itself.
  xcb_send_event(display.connection, 0, display.screen->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
}

// Each step that can be taken with the answers there are.
bool TakeAnswers(FocusRequest& request, const X11Display& display) {
  bool arrived = false;
  switch (request.step) {
    case FocusRequest::Step::AskingRoot: {
      // The later question first: once it is answered, so is the earlier one.
      const Reply supported = Poll(display, request.supported, arrived);
      if (!arrived) return false;
      // `arrived` needs no second look here, since replies come in the order of the requests.
      const Reply check = Poll(display, request.rootCheck, arrived);
      request.manager = WindowIn(check.get());
      request.managerActivates = Lists(supported.get(), display.atoms[kAtomNetActiveWindow]);
      if (request.manager == XCB_NONE) {
        request.step = FocusRequest::Step::Known;
        return true;
      }
      // A manager that has gone leaves its word on the root: its window must say it too.
      request.managerCheck = AskCheck(display, request.manager);
      xcb_flush(display.connection);
      request.step = FocusRequest::Step::CheckingManager;
      return true;
    }
    case FocusRequest::Step::CheckingManager: {
      const Reply check = Poll(display, request.managerCheck, arrived);
      if (!arrived) return false;
      // If the window no longer exists, the error reads as XCB_NONE, which differs from the
      // manager and so also rules out activation.
      if (WindowIn(check.get()) != request.manager) request.managerActivates = false;
      request.step = FocusRequest::Step::Known;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

FocusRequest AskAboutWindowManager(const X11Display& display) {
  FocusRequest request;
  request.rootCheck = AskCheck(display, display.screen->root);
  // Must stay behind the rootCheck request: TakeAnswers takes this answer as proof that the other
  // has come.
  request.supported = xcb_get_property(display.connection, 0, display.screen->root, display.atoms[kAtomNetSupported],
                                       XCB_ATOM_ATOM, 0, kSupportedLimit);
  request.step = FocusRequest::Step::AskingRoot;
  return request;
}

void AdvanceFocus(FocusRequest& request, const X11Display& display, xcb_window_t window) {
  while (TakeAnswers(request, display)) {
  }
  // X refuses the focus to a window that is not viewable. Step Done also stops here, so later
  // calls send nothing.
  if (request.step != FocusRequest::Step::Known || !request.viewable) return;
  if (request.managerActivates)
    Activate(display, window);
  else
    xcb_set_input_focus(display.connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
  xcb_flush(display.connection);
  request.step = FocusRequest::Step::Done;
}

void ForgetFocusRequest(FocusRequest& request, const X11Display& display) {
  if (request.step == FocusRequest::Step::AskingRoot) {
    // Both are still open in this step, as TakeAnswers leaves it only after taking both;
    // undiscarded replies would stay queued in the connection.
    xcb_discard_reply(display.connection, request.rootCheck.sequence);
    xcb_discard_reply(display.connection, request.supported.sequence);
  }
  if (request.step == FocusRequest::Step::CheckingManager)
    xcb_discard_reply(display.connection, request.managerCheck.sequence);
  request = {};
}

void WindowViewable(FocusRequest& request, const X11Display& display, xcb_window_t window) {
  request.viewable = true;
  AdvanceFocus(request, display, window);
}

}  // namespace cwrun
