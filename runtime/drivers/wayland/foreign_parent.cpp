/*
 * Imports a window handle exported by another client and makes it the parent of the dialog's
 * surface. Tie checks the window system and the importer, sends its requests and awaits a round
 * trip, during which Destroyed may set the flag that marks the handle as unknown. The same flag
 * later tells of a parent that went away.
 */
#include "runtime/drivers/wayland/foreign_parent.h"

#include <wayland-client.h>

#include "runtime/drivers/wayland/connection.h"
#include "xdg-foreign-unstable-v2-client.h"

namespace cwrun::wayland {
namespace {

void Destroyed(void* data, zxdg_imported_v2*) { static_cast<ForeignParent*>(data)->OnDestroyed(); }
const zxdg_imported_v2_listener kImportedListener = {Destroyed};

}  // namespace

ForeignParent::~ForeignParent() {
  // Must run while the display is still connected, since the proxy belongs to it.
  if (imported_) zxdg_imported_v2_destroy(imported_);
}

Result<std::unique_ptr<ForeignParent>> ForeignParent::Tie(Connection& connection, wl_surface* surface,
                                                          const ParentWindow& parent) {
  if (parent.system != ParentSystem::Wayland)
    return Failure(DescribeParent(parent) + " is an X11 window, but the dialog is shown on the Wayland compositor at " +
                   connection.displayName);
  if (!connection.importer)
    return Failure(DescribeParent(parent) + " cannot be imported: the Wayland compositor at " +
                   connection.displayName + " offers no zxdg_importer_v2");
  // Owned from the start, so the early returns below destroy the import, and the address given to
  // the listener stays fixed.
  std::unique_ptr<ForeignParent> tied(new ForeignParent);
  tied->imported_ = zxdg_importer_v2_import_toplevel(connection.importer, parent.waylandHandle.c_str());
  zxdg_imported_v2_add_listener(tied->imported_, &kImportedListener, tied.get());
  zxdg_imported_v2_set_parent_of(tied->imported_, surface);
  // The compositor says at once when it knows no such handle.
  if (const RoundTrip answered = AwaitRoundTrip(connection.display); answered != RoundTrip::Done)
    return Failure(RoundTripFailure(answered, connection.displayName));
  if (tied->gone_)
    return Failure(DescribeParent(parent) + " cannot be imported: the Wayland compositor at " +
                   connection.displayName + " knows no such handle");
  return tied;
}

}  // namespace cwrun::wayland
