#pragma once
// The atoms the driver names, interned together: every request is sent
// before the first reply is read, so the batch costs one round trip.
#include <xcb/xcb.h>

namespace cwrun {

struct X11Display;

enum AtomName {
  kAtomWmProtocols,
  kAtomWmDeleteWindow,
  kAtomNetWmPing,
  kAtomNetWmName,
  kAtomUtf8String,
  kAtomNetWmWindowType,
  kAtomNetWmWindowTypeDialog,
  kAtomNetWmIcon,
  kAtomNetWmPid,
  kAtomNetWorkarea,
  kAtomNetWmState,
  kAtomNetWmStateModal,
  kAtomNetActiveWindow,
  kAtomNetSupported,
  kAtomNetSupportingWmCheck,
  kAtomCount
};

struct Atoms {
  xcb_atom_t atom[kAtomCount] = {};
  xcb_atom_t operator[](AtomName name) const { return atom[name]; }
};

struct AtomCookies {
  xcb_intern_atom_cookie_t cookie[kAtomCount];
};

AtomCookies RequestAtoms(xcb_connection_t* connection);
// False when the server did not answer every one.
bool ReceiveAtoms(X11Display& display, const AtomCookies& cookies, Atoms& atoms);

}  // namespace cwrun
