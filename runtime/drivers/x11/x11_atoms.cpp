/*
 * Interns a fixed table of names in two halves, one sending and one collecting, with the array
 * index tying name, cookie and atom together.
 */
#include "runtime/drivers/x11/x11_atoms.h"

#include <cstring>

#include "runtime/drivers/x11/x11_await.h"

namespace cwrun {
namespace {

// In the order of AtomName, which indexes it: a name out of place would yield another name's atom.
constexpr const char* kNames[kAtomCount] = {
    "WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_WM_PING", "_NET_WM_NAME", "UTF8_STRING", "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_ICON", "_NET_WM_PID", "_NET_WORKAREA",
    "_NET_WM_STATE", "_NET_WM_STATE_MODAL", "_NET_ACTIVE_WINDOW", "_NET_SUPPORTED",
    "_NET_SUPPORTING_WM_CHECK",
};

}  // namespace

AtomCookies RequestAtoms(xcb_connection_t* connection) {
  AtomCookies cookies;
  for (int name = 0; name < kAtomCount; ++name)
    cookies.cookie[name] =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(kNames[name])), kNames[name]);
  return cookies;
}

bool ReceiveAtoms(X11Display& display, const AtomCookies& cookies, Atoms& atoms) {
  bool all = true;
  for (int name = 0; name < kAtomCount; ++name) {
    // A missing reply does not end the loop; the remaining cookies are still collected.
    const auto reply = Await<xcb_intern_atom_reply_t>(display, cookies.cookie[name]);
    all = all && reply != nullptr;
    atoms.atom[name] = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }
  return all;
}

}  // namespace cwrun
