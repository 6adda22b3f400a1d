/*
 * Opens libxkbcommon at run time and fills one table with its functions, handing that table out
 * only when every lookup succeeded.
 */
#include "runtime/drivers/screen/xkb_library.h"

#include <dlfcn.h>

#include "runtime/base/resolve_symbol.h"

namespace cwrun {
namespace {

// The && chain stops at the first symbol that fails and leaves the later pointers unset, so a
// caller must not use the table after false.
bool Resolve(XkbLibrary& x) {
  void* h = x.handle;
  return ResolveSymbol(h, "xkb_context_new", x.contextNew) && ResolveSymbol(h, "xkb_context_unref", x.contextUnref) &&
         ResolveSymbol(h, "xkb_context_set_log_fn", x.contextSetLogFn) &&
         ResolveSymbol(h, "xkb_keymap_new_from_buffer", x.keymapNewFromBuffer) &&
         ResolveSymbol(h, "xkb_keymap_unref", x.keymapUnref) &&
         ResolveSymbol(h, "xkb_keymap_key_repeats", x.keymapKeyRepeats) &&
         ResolveSymbol(h, "xkb_state_new", x.stateNew) && ResolveSymbol(h, "xkb_state_unref", x.stateUnref) &&
         ResolveSymbol(h, "xkb_state_update_mask", x.stateUpdateMask) &&
         ResolveSymbol(h, "xkb_state_key_get_one_sym", x.keyGetOneSym) &&
         ResolveSymbol(h, "xkb_state_key_get_utf8", x.keyGetUtf8) &&
         ResolveSymbol(h, "xkb_state_mod_name_is_active", x.modNameIsActive);
}

}  // namespace

const XkbLibrary* LoadXkbLibrary() {
  // The lambda runs once, under the lock of the static's initialisation, so a failed load is
  // remembered as null and not tried again.
  static const XkbLibrary* loaded = [] () -> const XkbLibrary* {
    static XkbLibrary library;
    library.handle = dlopen("libxkbcommon.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library.handle == nullptr) return nullptr;
    // Kept open: the keymaps made by it live as long as the connection.
    return Resolve(library) ? &library : nullptr;
  }();
  return loaded;
}

}  // namespace cwrun
