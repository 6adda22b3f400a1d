/*
 * Finds where a host's window stands on the screen and marks a dialog as belonging to it.
 * ParentRectangle waits for the server's answers and reports a lost connection, a missing window
 * or a wrong screen as an error; TieToParent just queues property changes and waits for nothing.
 */
#include "runtime/drivers/x11/x11_parent.h"

#include <cstdlib>

#include "runtime/base/hex.h"
#include "runtime/drivers/x11/x11_await.h"

namespace cwrun {

// The size comes from the geometry reply, but the corner from translating the parent's (0, 0) to
// the root, because geometry gives a position relative to the window's own parent, which may be a
// window manager's frame.
Result<ScreenRect> ParentRectangle(X11Display& display, xcb_window_t parent) {
  xcb_connection_t* c = display.connection;
  // Both asked at once: one round trip.
  const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(c, parent);
  const xcb_translate_coordinates_cookie_t originCookie =
      xcb_translate_coordinates(c, parent, display.screen->root, 0, 0);
  void* geometryReply = nullptr;
  void* originReply = nullptr;
  xcb_generic_error_t* geometryError = nullptr;
  xcb_generic_error_t* originError = nullptr;
  const bool answered = AwaitAnswer(display, geometryCookie.sequence, &geometryReply, &geometryError) &&
                        AwaitAnswer(display, originCookie.sequence, &originReply, &originError);
  const OwnedReply<xcb_get_geometry_reply_t> geometry(static_cast<xcb_get_geometry_reply_t*>(geometryReply),
                                                      &std::free);
  const OwnedReply<xcb_translate_coordinates_reply_t> origin(
      static_cast<xcb_translate_coordinates_reply_t*>(originReply), &std::free);
  const bool missing = geometryError != nullptr || originError != nullptr;
  // Freed before the first return, so that no error path leaks them; the replies free themselves.
  std::free(geometryError);
  std::free(originError);
  if (!answered) return Failure(LostText(display));
  if (missing || !geometry || !origin)
    return Failure("the parent window " + Hex(parent) + " does not exist on display " + display.name);
  // A window of another screen has no place on this one.
  if (geometry->root != display.screen->root)
    return Failure("the parent window " + Hex(parent) + " is on another screen of display " + display.name);
  return ScreenRect{origin->dst_x, origin->dst_y, geometry->width, geometry->height};
}

void TieToParent(const X11Display& display, xcb_window_t id, xcb_window_t parent) {
  xcb_connection_t* c = display.connection;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &parent);
  const xcb_atom_t modal = display.atoms[kAtomNetWmStateModal];
  // Replaces the whole state list, so a state set on the window earlier is lost.
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, display.atoms[kAtomNetWmState], XCB_ATOM_ATOM, 32, 1, &modal);
}

}  // namespace cwrun
